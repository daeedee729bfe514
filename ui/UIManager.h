// UIManager: the window manager. It builds the one canvas (layers "RootA", "RootB", "RootC" and
// the "UICamera") and the event system, opens windows by name from the layouts "UI/Windows/{name}"
// into the layer their window behaviour asks for, keeps the open ones, closes them (oldest first
// for CloseAllWnd), and refits the layers whenever the screen's safe area changes.
//
// Windows never open or close one another directly; they ask the manager by name. A window's
// layout is checked before it first opens in a run (CheckLayout; start-up checks every window of
// the game that way): a name with no layout, a layout that cannot be read or leaves a field
// empty (a picture, a sound, an animation it names cannot be read), a root without a window
// behaviour or rectangle, fails the open with an error (a std::runtime_error naming the window
// and the file) before anything changes: nothing is recorded and the open windows stay as they
// are. A window whose own set-up fails while it opens is closed again, with the same error.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/SingletonForMono.h"
#include "engine/core/Object.h"
#include "engine/platform/Platform.h"

namespace engine {
class Camera;
class GameObject;
class RectTransform;
}  // namespace engine

namespace Quillon::UI {
class UIBase;
}

namespace Quillon::Core {

class UIManager : public SingletonForMono<UIManager> {
public:
    // The layer a window is placed in (its window behaviour's CustomFlag).
    enum class RootFlag { BACK = 1, MIDDLE = 2, FRONT = 3 };
    static bool IsRootFlag(RootFlag f) { return f == RootFlag::BACK || f == RootFlag::MIDDLE || f == RootFlag::FRONT; }

    // The window manager if one exists (never makes one), for tools such as scene dumps.
    static UIManager* Existing();

    // Builds the canvas and the event system; called once by start-up.
    void Startup() override;
    // Whether Startup has built the canvas.
    bool IsStarted() const { return bool(mRootA); }

    // Throws (as an open would) unless the window's layout is sound; each name is read once a run.
    void CheckLayout(const std::string& mediatorName);

    // Opens the window (or brings an open one to the top of its layer and re-subscribes it).
    engine::GameObject* OpenWndBy(const std::string& mediatorName);
    engine::GameObject* OpenWndByRootFlag(const std::string& mediatorName);
    void CloseWndBy(const std::string& mediatorName);
    bool CheckWndOpened(const std::string& mediatorName) const;
    void CloseAllWnd();
    // Stops an open window's notifications; it stays open and visible.
    void HideWnd(const std::string& mediatorName);

    engine::Camera* UICamera() const;
    engine::RectTransform* RootA() const { return mRootA.get(); }
    engine::RectTransform* RootB() const { return mRootB.get(); }
    engine::RectTransform* RootC() const { return mRootC.get(); }
    // The open windows in the order they were opened.
    const std::vector<std::string>& OpenWindows() const { return mAllMediators; }
    // The open window object of that name, or null.
    engine::GameObject* FindOpen(const std::string& mediatorName) const;
    // Whether an open window lies over the play now (UIBase::CoversPlay).
    bool PlayCovered() const;
    int fitCount() const { return mFitCount; }

    // Windows kept (deactivated) instead of destroyed when they close; the game adds none.
    std::vector<std::string> mDontDestory;

protected:
    void OnFrame(float dt) override;

private:
    engine::GameObject* OpenWnd(const std::string& name, bool& wasOpen);
    void CloseWnd(const std::string& name);
    void UpdateUIFit();

    engine::Ref<engine::Camera> mUICamera;
    engine::Ref<engine::RectTransform> mRootA, mRootB, mRootC;
    engine::Rect mLastSafeArea{0, 0, 0, 0};
    std::map<std::string, engine::Ref<engine::GameObject>> mExistMediators;
    std::map<std::string, engine::Ref<engine::GameObject>> mPreloadingMediators;
    std::vector<std::string> mAllMediators;
    std::vector<std::string> mCheckedLayouts;
    int mFitCount = 0;
};

}  // namespace Quillon::Core
