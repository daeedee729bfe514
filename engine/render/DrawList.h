// DrawList: everything one frame draws, made by the render step from the scenes and canvases and
// handed to the backend's RenderDevice. Pointers in it are valid during RenderDevice::Render.
//
// Coordinates: camera passes carry view and projection matrices ready for a right-handed GL
// clip space (the engine's left-handed world is flipped in `view`). Canvas items are in the pixels
// of their pass's target (origin bottom-left).
#pragma once

#include <string>
#include <variant>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Color.h"

namespace engine {

class Mesh;
class Material;
class Texture;
class RenderTexture;

enum class ClearMode { SolidColor, DepthOnly, Nothing };

struct MeshDraw {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    glm::mat4 model{1.0f};
    // Merged scenery that never moves (Renderer::still): a device may keep its picture from one
    // frame to the next while this draw, its camera and its lights stay the same.
    bool still = false;
};

struct LightDraw {
    bool directional = true;
    glm::vec3 direction{0, -1, 0};  // world direction the light travels (directional)
    glm::vec3 position{0.0f};       // point lights
    Color color;
    float intensity = 1.0f;
    float range = 10.0f;
};

// A picture projected along a direction onto what lies under it (a shadow under the press).
struct ProjectorDraw {
    glm::mat4 viewProjection{1.0f};  // world to the projector's clip space
    const Texture* texture = nullptr;
    Color color;
};

struct UIQuad {
    glm::vec2 corners[4];  // bottom-left, bottom-right, top-right, top-left (pixels)
    glm::vec2 uvs[4];
    Color color;
    const Texture* texture = nullptr;  // null: plain colour
    bool opaque = false;  // covers its area completely (no blending needed), e.g. a camera's picture
};

enum class TextAlign { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight,
                       LowerLeft, LowerCenter, LowerRight };

struct UIText {
    std::string text;  // UTF-8; "\n" breaks lines
    glm::vec2 min{0.0f}, max{0.0f};  // the text's rectangle (pixels)
    float fontSize = 32.0f;          // pixels
    Color color;
    TextAlign align = TextAlign::MiddleCenter;
    bool bold = false;
    bool wrap = true;
    Color outline{0, 0, 0, 0};  // alpha 0: no outline
};

// Clips the items that follow to a rectangle (pixels); an empty rectangle ends clipping.
struct UIClip {
    glm::vec2 min{0.0f}, max{0.0f};
    bool enabled = false;
};

using UIItem = std::variant<UIQuad, UIText, UIClip>;

struct CameraPass {
    const RenderTexture* target = nullptr;  // null: the screen
    glm::ivec4 viewport{0, 0, 0, 0};        // pixels of the target
    ClearMode clear = ClearMode::SolidColor;
    Color clearColor{0.19f, 0.30f, 0.47f, 1.0f};
    glm::mat4 view{1.0f}, projection{1.0f};
    glm::vec3 cameraPosition{0.0f};
    Color ambient{0.45f, 0.47f, 0.52f, 1.0f};
    std::vector<MeshDraw> meshes;
    std::vector<LightDraw> lights;
    std::vector<ProjectorDraw> projectors;
    std::vector<UIItem> ui;  // a canvas this camera draws, after its meshes
};

struct DrawList {
    glm::ivec2 screen{0, 0};
    std::vector<CameraPass> passes;  // in the order they are drawn
};

}  // namespace engine
