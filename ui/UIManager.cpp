/*
 * Keeps the open windows in two records that have to agree: mExistMediators maps a name to its
 * object, and mAllMediators holds the names in opening order. Startup must run first, because it
 * makes the layers that windows are hung under. An open goes through OpenWnd, which finds, revives
 * or instantiates the object and records it; then WakeUp or Show runs the window's own code. A
 * close runs Sleep, destroys the object or parks it in mPreloadingMediators, and drops both
 * records. Separately, OnFrame compares the safe area and calls UpdateUIFit when it differs.
 */
#include "ui/UIManager.h"

#include <algorithm>
#include <stdexcept>

#include "data/Texts.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Template.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "ui/UIBase.h"

namespace Quillon::Core {

namespace {

std::shared_ptr<engine::Template> LoadTemplate(const std::string& path) {
    return engine::Engine::Current().resources().Load<engine::Template>(path);
}

// A layout the window manager cannot do without, read with every fault counted.
std::shared_ptr<engine::Template> LoadWholeLayout(const std::string& path, const std::string& what) {
    engine::Resources& resources = engine::Engine::Current().resources();
    // The watch has to exist before the load, so that faults met while reading are seen. A layout
    // that loads with faults is refused, and the first fault goes into the message.
    engine::Resources::FaultWatch watch(resources);
    std::shared_ptr<engine::Template> layout;
    try {
        layout = resources.Load<engine::Template>(path);
    } catch (const std::exception& e) {
        throw std::runtime_error(what + ": " + e.what());
    }
    if (!layout) throw std::runtime_error(what + ": there is no layout " + path);
    if (!watch.faults().empty()) {
        // Faults of a layout read earlier in the run are not seen again: the cached copy is dropped.
        resources.ReleaseUnused();
        throw std::runtime_error(what + ": " + watch.faults().front());
    }
    return layout;
}

// Throws instead of returning null, so a canvas without one of its layers stops the start-up
// rather than a later open.
engine::RectTransform* Layer(engine::GameObject& canvas, const char* name) {
    engine::Transform* t = canvas.transform().Find(name);
    if (!t) throw std::runtime_error(std::string("the canvas layout has no layer \"") + name + "\"");
    auto* rect = t->gameObject().GetComponent<engine::RectTransform>();
    if (!rect) throw std::runtime_error(std::string("the canvas layer \"") + name + "\" is not a user-interface rectangle");
    return rect;
}

}  // namespace

UIManager* UIManager::Existing() { return detail::ServiceSlot<UIManager>().mInstance.get(); }

void UIManager::Startup() {
    SingletonForMono<UIManager>::Startup();
    // Window texts named by a key come from the game's text table.
    engine().ui().SetTextSource([](const std::string& key) { return Texts::Get(key); });
    auto canvasTemplate = LoadWholeLayout("Canvas", "the window manager cannot start");
    engine::GameObject& canvas = engine::Instantiate(*canvasTemplate);
    canvas.SetName("Canvas");
    mRootA = Layer(canvas, "RootA");
    mRootB = Layer(canvas, "RootB");
    mRootC = Layer(canvas, "RootC");
    // Unlike a missing layer, a missing camera is only logged; UICamera then returns null and
    // callers have to allow for that.
    if (engine::Transform* cam = canvas.transform().Find("UICamera")) mUICamera = cam->gameObject().GetComponent<engine::Camera>();
    if (!mUICamera) engine::log::Error("the canvas layout has no camera on its child \"UICamera\"");
    auto eventTemplate = LoadWholeLayout("EventSystem", "the window manager cannot start");
    engine::GameObject& events = engine::Instantiate(*eventTemplate);
    events.SetName("EventSystem");
    // The layers are looked up only once, in this method, so the canvas has to outlive scene
    // changes for the references to stay good.
    engine::DontDestroyOnLoad(canvas);
    engine::DontDestroyOnLoad(events);
    UpdateUIFit();
}

engine::Camera* UIManager::UICamera() const { return mUICamera.get(); }

// A name is remembered only after it passes every test, so a faulty layout is read again, and
// fails again, at the next open. The tests look at the template's root; no window is made.
void UIManager::CheckLayout(const std::string& name) {
    if (std::find(mCheckedLayouts.begin(), mCheckedLayouts.end(), name) != mCheckedLayouts.end()) return;
    const std::string path = "UI/Windows/" + name;
    const std::string what = "window \"" + name + "\" cannot open";
    auto layout = LoadWholeLayout(path, what);
    auto* base = layout->root().GetComponent<Quillon::UI::UIBase>();
    if (!base) throw std::runtime_error(what + ": the root of " + path + " carries no window behaviour");
    if (!layout->root().GetComponent<engine::RectTransform>())
        throw std::runtime_error(what + ": the root of " + path + " is not a user-interface rectangle");
    // A number such as 5 matches no case of the switch in OpenWnd, so it is refused here before
    // anything is instantiated.
    if (!IsRootFlag(base->CustomFlag))
        throw std::runtime_error(what + ": its CustomFlag " + std::to_string(int(base->CustomFlag)) +
                                 " is no window layer (1 back, 2 middle, 3 front)");
    mCheckedLayouts.push_back(name);
}

engine::GameObject* UIManager::OpenWndBy(const std::string& name) { return OpenWndByRootFlag(name); }

engine::GameObject* UIManager::OpenWndByRootFlag(const std::string& name) {
    bool wasOpen = false;
    engine::GameObject* window = OpenWnd(name, wasOpen);
    if (!window) return nullptr;
    // A window kept from an earlier close was deactivated by CloseWnd, so it is switched on before
    // its set-up runs.
    window->SetActive(true);
    auto* base = window->GetComponent<Quillon::UI::UIBase>();
    if (wasOpen) {
        // Only the drawing order changes, not mAllMediators: after opening A, B and A again, A
        // lies on top within its layer but is still the first that CloseAllWnd closes.
        window->transform().SetAsLastSibling();
        base->Show();
        return window;
    }
    // The window is already parented and recorded when its hooks run, so a failure has to take
    // back both records as well as the object.
    try {
        base->WakeUp();
    } catch (const std::exception& e) {
        // Half set up, it would stay open with its buttons dead: it goes again.
        mExistMediators.erase(name);
        if (auto pos = std::find(mAllMediators.begin(), mAllMediators.end(), name); pos != mAllMediators.end())
            mAllMediators.erase(pos);
        // Sleep undoes what WakeUp got done. A second error from a half-built window is swallowed,
        // so that the caller gets the first one.
        try {
            base->Sleep();
        } catch (const std::exception&) {
        }
        engine::Destroy(window);
        throw std::runtime_error("window \"" + name + "\" cannot open: " + e.what());
    }
    return window;
}

// Returns the window placed in its layer and recorded, but runs none of its set-up; wasOpen tells
// the caller whether to call Show or WakeUp.
engine::GameObject* UIManager::OpenWnd(const std::string& name, bool& wasOpen) {
    if (auto it = mExistMediators.find(name); it != mExistMediators.end()) {
        if (it->second) {
            wasOpen = true;
            return it->second.get();
        }
        // Its object went with something else (a scene it was moved into): forget it.
        mExistMediators.erase(it);
        if (auto pos = std::find(mAllMediators.begin(), mAllMediators.end(), name); pos != mAllMediators.end())
            mAllMediators.erase(pos);
    }
    wasOpen = false;
    engine::GameObject* window = nullptr;
    // A kept window leaves this map as it reopens, so it is never listed as both parked and open.
    // If its object has been destroyed meanwhile, window stays null and a new one is made below.
    if (auto it = mPreloadingMediators.find(name); it != mPreloadingMediators.end()) {
        window = it->second.get();
        mPreloadingMediators.erase(it);
    }
    if (!window) {
        CheckLayout(name);
        std::string path = "UI/Windows/" + name;
        // CheckLayout returns at once for a name that passed earlier in the run, so the result of
        // this load is tested again before it is used.
        auto layout = LoadTemplate(path);
        if (!layout) throw std::runtime_error("window \"" + name + "\" cannot open: there is no layout " + path);
        if (!layout->root().GetComponent<Quillon::UI::UIBase>())
            throw std::runtime_error("window \"" + name + "\" cannot open: the root of " + path +
                                     " carries no window behaviour");
        if (!layout->root().GetComponent<engine::RectTransform>())
            throw std::runtime_error("window \"" + name + "\" cannot open: the root of " + path +
                                     " is not a user-interface rectangle");
        window = &engine::Instantiate(*layout);
    }
    window->SetName(name);
    auto* base = window->GetComponent<Quillon::UI::UIBase>();
    engine::RectTransform* layer = nullptr;
    // CustomFlag 1 goes to RootA, 2 to RootB and 3 to RootC. Any other number leaves layer null.
    switch (base->CustomFlag) {
        case RootFlag::FRONT: layer = mRootC.get(); break;
        case RootFlag::MIDDLE: layer = mRootB.get(); break;
        case RootFlag::BACK: layer = mRootA.get(); break;
    }
    if (!layer) {
        // Left where it was made, the window would be drawn by nothing and never be closed.
        engine::Destroy(window);
        throw std::runtime_error("window \"" + name + "\" cannot open: its CustomFlag " +
                                 std::to_string(int(base->CustomFlag)) + " is no window layer (1 back, 2 middle, 3 front)");
    }
    window->transform().SetParent(&layer->transform(), false);
    window->transform().SetAsLastSibling();
    // Recorded after the last throw of this method, so an open that fails here leaves neither
    // record behind.
    mExistMediators[name] = engine::Ref<engine::GameObject>(window);
    mAllMediators.push_back(name);
    return window;
}

void UIManager::CloseWndBy(const std::string& name) { CloseWnd(name); }

// A window stopped by HideWnd still counts as open, since hiding leaves the records alone.
bool UIManager::CheckWndOpened(const std::string& name) const { return mExistMediators.count(name) > 0; }

// Asks each window afresh, because CoversPlay may change while a window is open. Entries whose
// object is gone are passed over.
bool UIManager::PlayCovered() const {
    for (const auto& [name, window] : mExistMediators) {
        const engine::GameObject* g = window.get();
        const auto* base = g ? g->GetComponent<Quillon::UI::UIBase>() : nullptr;
        if (base && base->CoversPlay()) return true;
    }
    return false;
}

// Null means either that the name is not recorded or that its object has been destroyed.
engine::GameObject* UIManager::FindOpen(const std::string& name) const {
    auto it = mExistMediators.find(name);
    return it == mExistMediators.end() ? nullptr : it->second.get();
}

void UIManager::CloseWnd(const std::string& name) {
    auto it = mExistMediators.find(name);
    if (it == mExistMediators.end()) return;
    // A copy of the reference, and the records are later erased by name rather than through the
    // iterator, because Sleep runs window code that may itself open or close windows.
    engine::Ref<engine::GameObject> window = it->second;
    if (engine::GameObject* g = window.get()) {
        // Sleep comes before the object is deactivated or destroyed, so OnClear can still reach
        // the widgets.
        if (auto* base = g->GetComponent<Quillon::UI::UIBase>()) base->Sleep();
        if (std::find(mDontDestory.begin(), mDontDestory.end(), name) != mDontDestory.end()) {
            mPreloadingMediators[name] = window;
            g->SetActive(false);
        } else {
            engine::Destroy(g);
        }
    }
    mExistMediators.erase(name);
    if (auto pos = std::find(mAllMediators.begin(), mAllMediators.end(), name); pos != mAllMediators.end())
        mAllMediators.erase(pos);
}

void UIManager::CloseAllWnd() {
    while (!mAllMediators.empty()) {
        // Copied, because CloseWnd erases this element from the vector while still using the name
        // it was given.
        std::string first = mAllMediators.front();
        size_t before = mAllMediators.size();
        CloseWnd(first);
        if (mAllMediators.size() == before) mAllMediators.erase(mAllMediators.begin());  // never loop forever
    }
}

void UIManager::HideWnd(const std::string& name) {
    auto it = mExistMediators.find(name);
    if (it == mExistMediators.end() || !it->second) return;
    if (auto* base = it->second->GetComponent<Quillon::UI::UIBase>()) base->Hide();
}

// If y goes from 0 to 40, one refit runs and stores 40, and the next frame finds no difference.
void UIManager::OnFrame(float) {
    engine::Rect now = engine().platform().safeArea();
    if (now.x != mLastSafeArea.x || now.y != mLastSafeArea.y || now.width != mLastSafeArea.width ||
        now.height != mLastSafeArea.height)
        UpdateUIFit();
}

void UIManager::UpdateUIFit() {
    // Stored on each refit; otherwise OnFrame would see the same difference, and refit, on every
    // frame.
    mLastSafeArea = engine().platform().safeArea();
    ++mFitCount;
    for (auto* root : {mRootA.get(), mRootB.get(), mRootC.get()})
        if (root) root->SetOffsetMax({0.0f, 0.0f});
}

}  // namespace Quillon::Core
