/*
 * Keeps a call count, a flag and a host object per engine, and defers the social kit's completions
 * through a queue on that host. Init appends to the queue, and the host's OnFrame empties it.
 */
#include "core/PlatformSdks.h"

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace Quillon {

namespace {

struct SdkState {
    int socialInits = 0;
    bool analytics = false;
    engine::Ref<engine::GameObject> host;
};

// Delivers the social kit's completions on the main thread, one frame after they were asked for.
class SdkCallbacks : public engine::Behaviour {
public:
    std::vector<std::function<void()>> pending;

protected:
    void OnFrame(float) override {
        // The queue is taken out before the loop, so a completion that calls Init again appends to
        // the fresh queue and waits for a later frame instead of growing the vector being walked.
        auto due = std::move(pending);
        pending.clear();
        for (auto& fn : due) engine().Guard("social kit completion", fn);
    }
};

SdkCallbacks& Callbacks() {
    SdkState& s = engine::Engine::Current().ClassData<SdkState>();
    // Creates the host on first use, and again if the earlier one was destroyed.
    if (!s.host) {
        engine::GameObject& g = engine::GameObject::Create(std::string(SocialSdk::Name()) + "(Kit)");
        g.AddComponent<SdkCallbacks>();
        engine::DontDestroyOnLoad(g);
        s.host = &g;
    }
    return *s.host->GetComponent<SdkCallbacks>();
}

}  // namespace

void SocialSdk::Init(std::function<void()> onComplete) {
    // Counts calls, not completions.
    ++engine::Engine::Current().ClassData<SdkState>().socialInits;
    Callbacks().pending.push_back(std::move(onComplete));
}

int SocialSdk::initCount() { return engine::Engine::Current().ClassData<SdkState>().socialInits; }

void AnalyticsSdk::Init() { engine::Engine::Current().ClassData<SdkState>().analytics = true; }

bool AnalyticsSdk::initialised() { return engine::Engine::Current().ClassData<SdkState>().analytics; }

}  // namespace Quillon
