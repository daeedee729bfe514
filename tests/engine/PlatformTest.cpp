// The platform's screen-awake request: what the backend is told, and when.
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/Platform.h"

using namespace engine;

namespace {

TEST(ScreenAwakeSetting, LeftToTheSystemTheRequestIsKeptButNotPassedOn) {
    Platform platform("");
    std::vector<bool> told;
    platform.SetScreenAwakeHandler([&told](bool on) { told.push_back(on); });
    platform.KeepScreenAwake(true);
    EXPECT_TRUE(platform.screenAwakeAsked());
    EXPECT_FALSE(platform.screenKeptAwake()) << "SystemSetting, the default: the system decides";
    platform.SetSleepTimeout(SleepTimeout::NeverSleep);
    EXPECT_TRUE(platform.screenKeptAwake());
    platform.KeepScreenAwake(true);  // asked again: nothing new to tell
    platform.SetSleepTimeout(SleepTimeout::SystemSetting);
    EXPECT_EQ(told, (std::vector<bool>{false, true, false}));
}

}  // namespace
