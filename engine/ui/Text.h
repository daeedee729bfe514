// Text: a UTF-8 text in a rectangle, drawn by the backend's font (CJK-capable). fontSize is in
// canvas units; the draw item gets it in pixels. No measuring here: the rectangle is the layout's.
#pragma once

#include <string>

#include "engine/core/Color.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Text : public Graphic {
public:
    float fontSize = 32.0f;
    TextAlign alignment = TextAlign::UpperLeft;
    bool bold = false;
    bool wrap = true;
    Color outline{0, 0, 0, 0};  // alpha 0: none

    // Document fields: Graphic's, "text", "key", "fontSize", "alignment" ("UpperLeft" ...
    // "LowerRight"), "bold", "wrap", "outline". A "key" names the text in the texts the game gives
    // the user-interface system (UISystem::SetTextSource): the text is looked up when it is
    // first read or drawn, unless code has set one by then.
    void VisitFields(FieldVisitor& f) override;

    const std::string& text() const {
        Resolve();
        return text_;
    }
    void SetText(std::string t) {
        text_ = std::move(t);
        resolved_ = true;
    }
    const std::string& key() const { return key_; }

    void Populate(UIDrawContext& ctx) override;

private:
    void Resolve() const;

    mutable std::string text_;
    mutable bool resolved_ = false;
    std::string key_;
};

}  // namespace engine
