// Sound output: the SDL queue under the dummy driver, and the silent device that stands in for a
// missing sound card (its queue drains with the clock).
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SdlTestSupport.h"
#include "engine/backend/sdl/SdlAudioDevice.h"

using namespace engine;

namespace {

TEST(SdlAudio, DummyDriverAcceptsStereoFloatFrames) {
    sdl_test::UseOffscreenDrivers();
    auto device = SdlAudioDevice::TryOpen();
    ASSERT_TRUE(device);
    EXPECT_EQ(device->driverName(), "dummy");
    EXPECT_EQ(device->sampleRate(), 48000);
    std::vector<float> second(48000 * 2, 0.25f);
    device->Submit(second.data(), 48000);
    size_t queued = device->queuedFrames();
    EXPECT_GT(queued, 0u);
    EXPECT_LE(queued, 48000u);
    device->Submit(nullptr, 10);  // harmless
    EXPECT_LE(device->queuedFrames(), 48000u);
}

TEST(SdlAudio, AMissingDriverGivesASilentDeviceNotAFailure) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    auto device = OpenSdlAudio(true);
    sdl_test::UseOffscreenDrivers();
    ASSERT_TRUE(device);
    EXPECT_TRUE(dynamic_cast<SilentAudioDevice*>(device.get()));
    EXPECT_EQ(device->sampleRate(), 48000);
    EXPECT_TRUE(dynamic_cast<SilentAudioDevice*>(OpenSdlAudio(false).get())) << "sound switched off";
}

TEST(SdlAudio, SilentDeviceDrainsInRealTime) {
    double now = 10.0;
    SilentAudioDevice device(48000, [&] { return now; });
    std::vector<float> frames(4800 * 2, 0.0f);
    device.Submit(frames.data(), 4800);
    EXPECT_EQ(device.queuedFrames(), 4800u);
    now += 0.05;
    EXPECT_EQ(device.queuedFrames(), 2400u);
    now += 1.0;
    EXPECT_EQ(device.queuedFrames(), 0u);
    device.Submit(frames.data(), 100);  // time spent empty is no credit
    EXPECT_EQ(device.queuedFrames(), 100u);
}

}  // namespace
