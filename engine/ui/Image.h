// Image and RawImage: pictures in a rectangle.
//
// Image draws a sprite (or plain colour without one): Simple (stretched, optionally keeping the
// sprite's aspect), Sliced (nine parts; `border` gives left, bottom, right, top in sprite pixels,
// since sprites carry no border of their own) or Filled (fillAmount 0..1 along fillMethod from
// fillOrigin). RawImage draws a texture (render textures included) with a uvRect.
#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Sprite;
class Texture;

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
// fillOrigin values: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top;
// Radial360 0 bottom, 1 right, 2 top, 3 left.

class Image : public Graphic {
public:
    std::shared_ptr<Sprite> sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;
    glm::vec4 border{0.0f};  // sliced: left, bottom, right, top (sprite pixels)

    // Document fields: Graphic's, "sprite", "imageType" ("Simple", "Sliced", "Filled"), "fillMethod"
    // ("Horizontal", "Vertical", "Radial360"), "fillOrigin", "fillClockwise", "fillAmount",
    // "preserveAspect", "border".
    void VisitFields(FieldVisitor& f) override;

    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float v);  // clamped to 0..1
    // Sets the rectangle to the sprite's pixel size (anchors collapse to anchorMin).
    void SetNativeSize();

    void Populate(UIDrawContext& ctx) override;

private:
    void PopulateFilled(UIDrawContext& ctx, const UIRect& r, glm::vec4 uv, Color c, const Texture* tex);
    void PopulateSliced(UIDrawContext& ctx, const UIRect& r, glm::vec4 uv, Color c, const Texture* tex);
    float fillAmount_ = 1.0f;
};

class RawImage : public Graphic {
public:
    std::shared_ptr<Texture> texture;
    glm::vec4 uvRect{0, 0, 1, 1};  // x, y, width, height in texture coordinates

    // Document fields: Graphic's, "texture", "uvRect".
    void VisitFields(FieldVisitor& f) override;
    void SetNativeSize();
    void Populate(UIDrawContext& ctx) override;
};

}  // namespace engine
