// UISystem: the frame loop's user-interface steps: layout of the canvases, pointer routing
// through the current event system, and the canvases' draw items for the render step.
//
// Layout (before input, and again before render): each root canvas is sized and placed, then
// every rectangle follows its parent, layout groups arrange and fitters resize (top down), and
// scroll views clamp their content.
//
// Pointer routing (input step), for the mouse and each touch, in the order of Input's pointer
// steps (a press and a release in one frame are both handled):
//   - the object hit is the topmost raycast-target graphic under the point: canvases in draw
//     order, then depth first with later siblings on top; inactive or disabled graphics,
//     CanvasGroup.blocksRaycasts false, clipping by RectMask2D and canvases whose camera is off
//     or draws into a texture are skipped;
//   - each event goes to the nearest object with an enabled-and-active handler, going up from the
//     hit object; a press selects the nearest SelectHandler (the old selection is deselected);
//   - the release goes to the object that took the press, wherever the pointer is; a click
//     follows only when the release is over that same object; enter and exit follow the chain of
//     objects under the pointer (a touch leaves everything when it lifts); a drag begins after
//     EventSystem.pixelDragThreshold of movement (handing the press over: the pressed object gets
//     its release and no click), drag events follow the pointer, the drag ends at the release.
//   Handler exceptions are logged through Engine::Guard. Without an enabled EventSystem nothing
//   is delivered.
//
// Drawing: AppendCanvasItems(camera, pass) adds the canvases drawn by that camera; overlay
// canvases are added to the pass of the last camera (in depth order) that draws to the screen.
// With no camera drawing to the screen, overlays are not drawn unless the render step calls
// AppendOverlayItems for a screen pass of its own.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <glm/glm.hpp>

namespace engine {

class Engine;
class Camera;
class RectTransform;
class GameObject;
class Resources;
class PointerRouter;
struct CameraPass;

class UISystem {
public:
    explicit UISystem(Engine& engine);
    ~UISystem();
    // Input step: pointer events of this frame to the widgets under the pointer.
    void ProcessInput();
    // Brings every canvas's rectangles in line with the screen (before input and before render).
    void Layout();
    // Runs the layout pass over one subtree now (after building a list in code, for example).
    void RebuildLayout(RectTransform& root);
    // Render step: adds the items of the canvases that `camera` draws to its pass (and the
    // overlays when it is the last camera drawing to the screen).
    void AppendCanvasItems(const Camera& camera, CameraPass& pass);
    // Adds the overlay canvases to a screen pass (for a render step without a screen camera).
    void AppendOverlayItems(CameraPass& pass);

    // The topmost raycast-target object under a screen point, or null; `camera` gets its canvas's
    // camera (null for an overlay).
    GameObject* Raycast(glm::vec2 screenPoint, const Camera** camera = nullptr);

    // Whether a press at this screen point would go to a widget: an event system is current and
    // the topmost raycast target there, or one of its parents, has a live press, click or drag
    // handler. A picture that only catches rays (a raw image showing a camera) takes nothing.
    bool IsPointerOverUI(glm::vec2 screenPoint);
    // Whether the press of this pointer went to a widget: from the press until its release (a
    // touch lifted this frame still counts in this frame). Mouse buttons are the pointers -1
    // (left), -2 (right), -3 (middle); a touch is its finger id.
    bool PointerPressTaken(int pointerId) const;

    // Canvas trees walked by the layout pass so far (a figure for tests and measurements).
    uint64_t layoutSyncs() const { return layoutSyncs_; }
    // Where texts named by a key come from (the game's text table); none by default, and then a
    // Text keeps the text its document gives.
    using TextSource = std::function<std::string(const std::string& key)>;
    void SetTextSource(TextSource source) { textSource_ = std::move(source); }
    const TextSource& textSource() const { return textSource_; }
    // Layout groups, size fitters and scroll views count themselves in while live: with none,
    // the layout pass has no widget to look for.
    void NoteLayoutComponent(bool live) { liveLayoutComponents_ += live ? 1 : -1; }
    int liveLayoutComponents() const { return liveLayoutComponents_; }

private:
    Engine& engine_;
    std::unique_ptr<PointerRouter> router_;
    uint64_t syncedAt_ = 0;
    bool syncedOnce_ = false;
    uint64_t layoutSyncs_ = 0;
    int liveLayoutComponents_ = 0;
    TextSource textSource_;
};

// Registers the user-interface resource loaders (SkeletonData); called by Engine's constructor.
void RegisterUILoaders(Engine& engine, Resources& resources);

}  // namespace engine
