// The level-complete scene on a small scene of the test's own: packing max(stars, 1) times
// "PackingCubeTimes" pieces one every "PackingAnimTime", the box's states, the level-up and the
// call for the unlock step, the shelf shown and hidden, and the camera, light and sound going on
// and off with the camera kind that opens.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/ExNotify.h"
#include "data/UserManager.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "press/LevelCom.h"
#include "support/LevelComFixture.h"
#include "ui/RTCamera.h"

using namespace engine;
using Quillon::Core::RTCamera;
using Quillon::Core::RTCameraType;

namespace {

using Id = CLIENT_NOTIFI_ID;

// Drives the scene with notifications and stepped time, then reads it back through two objects the
// packing changes: the box's animator and the children of the item slot.
class LevelComScene : public testing_support::LevelComTest {
protected:
    // 1 while pieces are dropping in, 2 once the box has closed, 0 again after LEVEL_COM_CLOSR.
    int State() { return Area("Box").GetComponent<Animator>()->GetInteger("State"); }
    size_t Pieces() { return Area("ItemSlot").transform().childCount(); }
};

// The expected count is max(stars, 1) * 3: no stars still pack 3 pieces, as one star does, and
// three stars pack 9.
struct PackCase {
    int stars;
    size_t pieces;
};

class Packing : public LevelComScene, public ::testing::WithParamInterface<PackCase> {};

// Follows one run along its time line: open, drop the pieces, close and raise the level, then a
// second later ask for the unlock.
TEST_P(Packing, PacksOneStarsWorthAtLeastThenClosesRaisesAndAsksForTheUnlock) {
    const PackCase& c = GetParam();
    Start();
    const double start = Now();
    Send(Id::LEVEL_COM_ANIME, c.stars);
    EXPECT_EQ(State(), 1) << "the box opens";
    EXPECT_EQ(Pieces(), 1u) << "the first piece drops in at once";
    // Half a second a piece with the first at time 0: six pieces fall at 0 to 2.5, and the last
    // one's wait ends at 3.0.
    const double packing = 0.5 * double(c.pieces);
    // Looks 0.1 before the end and then 0.1 after it, so the closing is pinned down without
    // depending on the exact frame.
    Seconds(packing - 0.1);
    EXPECT_EQ(Pieces(), c.pieces);
    EXPECT_EQ(State(), 1);
    EXPECT_EQ(owner().Level, 1);
    Seconds(0.2);
    EXPECT_EQ(State(), 2) << "closed after the last piece's wait";
    EXPECT_EQ(owner().Level, 2) << "alone, the scene raises the level itself";
    EXPECT_EQ(Sent(Id::LEVEL_COM_PROGRESS), 0);
    Seconds(1.0);
    ASSERT_EQ(SentTimes(Id::LEVEL_COM_PROGRESS).size(), 1u);
    // The tolerance is one and a half frames at 60 a second. For six pieces the call is due 4.0
    // seconds after the start.
    EXPECT_NEAR(SentTimes(Id::LEVEL_COM_PROGRESS)[0] - start, packing + 1.0, 1.5 / 60.0);
    // Each piece keeps the model's own placement in the slot.
    Transform& first = *Area("ItemSlot").transform().GetChild(0);
    EXPECT_EQ(first.gameObject().name(), "Exhibition_Star(Clone)");
    EXPECT_NEAR(first.localPosition().x, 0.1f, 1e-5f);
    EXPECT_NEAR(first.localPosition().y, 0.02f, 1e-5f);
    Send(Id::LEVEL_COM_CLOSR);
    EXPECT_EQ(State(), 0);
}

INSTANTIATE_TEST_SUITE_P(Stars, Packing,
                         ::testing::Values(PackCase{0, 3}, PackCase{1, 3}, PackCase{2, 6}, PackCase{3, 9}),
                         [](const auto& param) { return std::to_string(param.param.stars) + "Stars"; });

// If the first run kept going beside the second, the level would be raised twice and the unlock
// step called for twice.
TEST_F(LevelComScene, ASecondRunClearsTheFirstRunsPiecesAndRaisesTheLevelOnce) {
    Start();
    Send(Id::LEVEL_COM_ANIME, 2);
    // Three of the six pieces are in by now, dropped at 0, 0.5 and 1.0, so the first run is cut
    // off halfway.
    Seconds(1.2);
    ASSERT_EQ(Pieces(), 3u);
    Send(Id::LEVEL_COM_ANIME, 0);
    Frames(1);
    EXPECT_EQ(Pieces(), 1u) << "the first run's pieces are gone; the second run's first is in";
    // Long enough for both runs to have ended: the second is over after 2.5 seconds, and the first
    // would have been within 3 more.
    Seconds(5.0);
    EXPECT_EQ(Pieces(), 3u);
    EXPECT_EQ(owner().Level, 2);
    EXPECT_EQ(Sent(Id::LEVEL_COM_PROGRESS), 1);
}

TEST_F(LevelComScene, TheShelfFollowsTheBoxNotificationAndComesBackWithTheNextCustomer) {
    Start();
    GameObject& shelf = Area("Shelf");
    ExNotify::Instance().SendNotification(Id::LEVEL_COM_BOX, false);
    EXPECT_FALSE(shelf.activeSelf());
    ExNotify::Instance().SendNotification(Id::LEVEL_COM_BOX, true);
    EXPECT_TRUE(shelf.activeSelf());
    // Hidden once more, so that the closing notification has something to bring back.
    ExNotify::Instance().SendNotification(Id::LEVEL_COM_BOX, false);
    Send(Id::LEVEL_COM_CLOSR);
    EXPECT_TRUE(shelf.activeSelf());
}

// The parameter is the camera kind opened in place of LevelCom.
class OtherCamera : public LevelComScene, public ::testing::WithParamInterface<RTCameraType> {};

TEST_P(OtherCamera, OpeningAnotherAreasCameraTurnsThisOneAndItsSoundOff) {
    Start();
    RTCamera::OpenCamera(RTCameraType::LevelCom);
    Frames(1);
    auto* sound = Area("Sound").GetComponent<AudioSource>();
    RTCamera& cam = RTCamera::Get(RTCameraType::LevelCom);
    EXPECT_TRUE(sound->isPlaying());
    EXPECT_FLOAT_EQ(Area("Light").GetComponent<Light>()->intensity, 1.28f);
    EXPECT_TRUE(cam.Camera->enabled());

    RTCamera::OpenCamera(GetParam());
    Frames(1);
    EXPECT_FALSE(sound->isPlaying()) << "the packing table's sound goes quiet with its camera";
    EXPECT_FALSE(cam.Camera->enabled());
    // A closed camera drops to depth -2; the window's tests see -1 while it is open.
    EXPECT_FLOAT_EQ(cam.Camera->depth, -2.0f);
    EXPECT_FALSE(cam.gameObject().GetComponent<AudioListener>()->enabled());
    EXPECT_TRUE(RTCamera::Get(GetParam()).Camera->enabled());

    RTCamera::OpenCamera(RTCameraType::LevelCom);
    Frames(1);
    EXPECT_TRUE(sound->isPlaying()) << "and plays again when it opens again";
}

// Google Test builds the test names from the last argument, which must give a distinct name for
// each value.
INSTANTIATE_TEST_SUITE_P(Kinds, OtherCamera, ::testing::Values(RTCameraType::Workshop, RTCameraType::LevelEnter),
                         [](const auto& param) { return Quillon::Core::RTCameraTypeName(param.param); });

}  // namespace
