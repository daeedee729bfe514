// The two outside services that start-up initialises, as small stand-ins of ours: a social
// network kit and an analytics kit. Neither talks to a server. The social kit reports its
// completion on the main thread in the frame after Init was called (as the real kit would from
// its own callback); the analytics kit only records that it was initialised.
#pragma once

#include <functional>
#include <string>

namespace Quillon {

class SocialSdk {
public:
    static const char* Name() { return "SocialLink"; }
    // Calls onComplete once, on the main thread, in the next frame.
    static void Init(std::function<void()> onComplete);
    static int initCount();
};

class AnalyticsSdk {
public:
    static const char* Name() { return "PlayMetrics"; }
    static void Init();
    static bool initialised();
};

}  // namespace Quillon
