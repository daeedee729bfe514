// The level-complete window on its shipped layout, over a small level-complete scene of the
// test's own: the result with its stars and count-up, the packing hand-over, the unlock step and
// its progress display, the continue button, and the win reaching the save file when it is won.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/SaveExcelManager.h"
#include "data/TableManager.h"
#include "data/UserManager.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "press/LevelCom.h"
#include "press/UI_LevelCom.h"
#include "support/LevelComFixture.h"
#include "ui/AudioManager.h"
#include "ui/RTCamera.h"
#include "ui/UIManager.h"

using namespace engine;
using Quillon::Core::RTCamera;
using Quillon::Core::RTCameraType;
using Quillon::Core::UPunch;
using Quillon::UI::UI_LevelComLogic;

namespace {

using Id = CLIENT_NOTIFI_ID;

// Wins levels through the fixture and compares what the window shows with the player's record, the
// scene's objects and the save file. Several tests rewrite the record between Start() and Win(),
// because the win itself scores the level and takes the unlock step.
class LevelComWindow : public testing_support::LevelComTest {
protected:
    // The target press of the unlock under way (0 without one).
    int Target() { return owner().LockPunchTimes.empty() ? 0 : owner().LockPunchTimes.front().Id; }
    // Looks at the id alone, so a press counts as owned whether or not it is the one in use.
    bool Owns(int id) {
        const auto& list = owner().PunchList;
        return std::any_of(list.begin(), list.end(), [id](const UPunch& p) { return p.Id == id; });
    }
    // Adds one for each of the three stars whose sprite is the lit one. It tells how many are lit,
    // not which.
    int StarsShown() {
        int n = 0;
        for (int i = 1; i <= 3; ++i) n += SpriteOf("Image/m_Star/star" + std::to_string(i)) == "Textures/UI/star_have";
        return n;
    }
    // Rebuilds the list in ascending id order with press 1 in use. Press 1 must not be among those
    // left out, or usedPunchId would name a press that is not owned. OwnAllBut({14}) leaves 1, 2,
    // 3, 7, 13 and 15; OwnAllBut({}) owns all seven, with 15 last.
    void OwnAllBut(std::vector<int> left) {
        owner().PunchList.clear();
        for (int id : {1, 2, 3, 7, 13, 14, 15})
            if (std::find(left.begin(), left.end(), id) == left.end()) owner().PunchList.push_back({id, id == 1 ? 1 : 0});
        owner().usedPunchId = 1;
    }
};

// Walks the whole way from the win to the next customer. The waits add up, so each block of checks
// depends on the time spent by those before it.
TEST_F(LevelComWindow, HelloWorld_AWonLevelShowsItsResultPacksAndLeadsToTheNextCustomer) {
    Start();
    // 25 pieces against thresholds of 10, 20 and 30 earn two stars, which the star count, the
    // verdict and the packing request below all go back to.
    Win(25);
    EXPECT_TRUE(log::Matching("不存在请检查").empty()) << "every widget path is in the layout";
    EXPECT_EQ(TextOf("Image/m_LevelText"), "第 1 单\n完成！") << "the title names the level just won";
    EXPECT_EQ(TextOf("m_CountRoot/m_ItemCount"), "25");
    EXPECT_EQ(TextOf("m_CountRoot/m_specialCount"), "×1");
    EXPECT_EQ(SpriteOf("m_CountRoot/m_Image"), "Textures/JinDu/Star") << "the piece of the press in use";
    EXPECT_EQ(StarsShown(), 0) << "the stars light one by one";
    EXPECT_FALSE(W("m_BtnRec").activeSelf()) << "no way on before the unlock step";
    EXPECT_FALSE(W("m_UnlockProgress").activeSelf());
    RTCamera& cam = RTCamera::Get(RTCameraType::LevelCom);
    EXPECT_TRUE(cam.Camera->enabled());
    EXPECT_FLOAT_EQ(cam.Camera->depth, -1.0f);
    EXPECT_EQ(SentArgs(Id::CAMERA_OPENED), std::vector<std::string>{"LevelCom"});
    ASSERT_NE(window().transform().Find("Celebrate(Clone)"), nullptr) << "the celebration plays";

    // Inside the count-up the exact number depends on the frame, so just the two ends are ruled
    // out.
    Seconds(0.5);
    const std::string halfway = TextOf("m_CountRoot/m_Count");
    EXPECT_NE(halfway, "×0");
    EXPECT_NE(halfway, "×25") << "the count is still counting up";
    // 1.1 seconds after the win: the count has arrived and both stars are lit.
    Seconds(0.6);
    EXPECT_EQ(TextOf("m_CountRoot/m_Count"), "×25");
    EXPECT_EQ(StarsShown(), 2);
    // 2.1 seconds in, past the celebration's two, while the packing has still not been asked for.
    Seconds(1.0);
    EXPECT_EQ(TextOf("Image/m_Verdict"), "不错！") << "the words match two stars";
    EXPECT_EQ(window().transform().Find("Celebrate(Clone)"), nullptr) << "gone after two seconds";
    EXPECT_TRUE(W("m_CountRoot").activeSelf());
    EXPECT_EQ(Sent(Id::LEVEL_COM_ANIME), 0);
    Seconds(1.0);  // two seconds after the count-up
    EXPECT_FALSE(W("m_CountRoot").activeSelf());
    EXPECT_EQ(SentArgs(Id::LEVEL_COM_ANIME), std::vector<std::string>{"2"});

    // Runs on until the continue button shows. By then the pieces are packed and the scene has
    // called for the unlock step.
    ASSERT_TRUE(PlayOut());
    EXPECT_EQ(Area("ItemSlot").transform().childCount(), 6u) << "two stars of three pieces";
    EXPECT_EQ(Sent(Id::LEVEL_COM_PROGRESS), 1);
    EXPECT_TRUE(W("m_UnlockProgress").activeSelf());
    // The text must be read after the fill has run its time. One win of three ends at 33%.
    Seconds(UI_LevelComLogic::kFillSeconds);  // the progress fills from where it stood
    EXPECT_EQ(TextOf("m_UnlockProgress/m_Text"), "33%");
    // The shelf is hidden when the progress is shown, by a notification whose argument is recorded
    // as text.
    EXPECT_EQ(SentArgs(Id::LEVEL_COM_BOX), std::vector<std::string>{"False"});
    EXPECT_FALSE(Area("Shelf").activeSelf());

    // Leaving the window sends LEVEL_COM_CLOSR, which brings back the shelf and resets the box for
    // the next customer.
    Continue();
    EXPECT_FALSE(ui().CheckWndOpened("LevelComWnd"));
    EXPECT_TRUE(ui().CheckWndOpened("LevelEnterWnd"));
    EXPECT_EQ(Sent(Id::LEVEL_COM_CLOSR), 1);
    EXPECT_TRUE(Area("Shelf").activeSelf());
    EXPECT_EQ(Area("Box").GetComponent<Animator>()->GetInteger("State"), 0);
    // Still 2 after the packing: the scene's run has not raised the level a second time.
    EXPECT_EQ(owner().Level, 2);
    for (const auto& line : log::Captured()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

// Compares with the state found at the start, so it holds whether the music begins muted or not;
// the second click must restore it.
TEST_F(LevelComWindow, TheMusicButtonSwitchesTheBackgroundMusic) {
    Start();
    Win(25);
    AudioManager* audio = AudioManager::Instance();
    ASSERT_NE(audio, nullptr);
    const bool before = audio->isMute;
    Click(W("m_Button"));
    EXPECT_NE(audio->isMute, before);
    Click(W("m_Button"));
    EXPECT_EQ(audio->isMute, before);
}

// One win and the stars it should earn, for a given level and press in use.
struct StarCase {
    const char* name;
    int count;
    int level = 1;         // 4 has no stage row: the level's boards were drawn
    int press = 1;         // 7 punches two pieces at a time
    int stars;
};
// Google Test finds PrintTo by the argument's namespace and uses it to show the case by name in
// messages, where it would otherwise print the struct's raw bytes.
void PrintTo(const StarCase& c, std::ostream* os) { *os << c.name; }

class Stars : public LevelComWindow, public ::testing::WithParamInterface<StarCase> {};

// Checks the result twice: the number earned, which is known as soon as the level is won, and the
// stars, which light up one after another.
TEST_P(Stars, EachThresholdReachedLightsOneStar) {
    const StarCase& c = GetParam();
    Start();
    owner().Level = c.level;
    // The in-use flags and usedPunchId have to agree, so press 1 is owned but not flagged when the
    // case plays another press. For press 7 the list becomes 13, 1, 7 with just the last flagged.
    owner().PunchList = {{13, 0}, {1, c.press == 1 ? 1 : 0}};
    if (c.press != 1) owner().PunchList.push_back({c.press, 1});
    owner().usedPunchId = c.press;
    // Counts in the cases at level 4, where the two boards hold 16 stars together and the
    // thresholds are 2, 8 and 13: 10 pieces pass two of them, 13 pieces all three.
    Quillon::Core::SaveExcelManager::Instance().CubeNum = "1,2";  // two drawn boards of 8 stars each
    Win(c.count);
    EXPECT_EQ(window().StarCount, c.stars) << "earned at once";
    // Then lit one by one, each with its own chime, a step higher; then the words.
    auto lit = [&](int i) { return W("Image/m_Star/star" + std::to_string(i)).transform().GetChild(0)->gameObject().activeSelf(); };
    // Waits between one star and the next, not times from the start: star 3 lights after
    // kFirstStar plus twice kStarGap.
    const double times[] = {UI_LevelComLogic::kFirstStar, UI_LevelComLogic::kStarGap, UI_LevelComLogic::kStarGap};
    std::vector<std::string> chimes;
    for (int i = 1; i <= c.stars; ++i) {
        // Looked at right before and right after the wait, so a star that lights early fails as
        // well as one that lights late. With no stars the loop does not run.
        EXPECT_FALSE(lit(i)) << "star " << i << " before its time";
        Seconds(times[i - 1]);
        EXPECT_TRUE(lit(i)) << "star " << i << " at its time";
    }
    // The list holds other sounds too, so clips are picked by name: rfind with position 0 matches
    // at the beginning of the name alone.
    for (const auto& shot : e().audio().recentOneShots())  // one per live camera: twice in a row
        if (shot.clip && shot.clip->name().rfind("StarChime", 0) == 0) chimes.push_back(shot.clip->name());
    // Folds neighbouring repeats only: 1, 1, 2, 2 becomes 1, 2, while a chime played again out of
    // turn, as in 1, 2, 1, stays and fails the comparison.
    chimes.erase(std::unique(chimes.begin(), chimes.end()), chimes.end());
    const std::vector<std::string> rising = {"StarChime1", "StarChime2", "StarChime3"};
    // The first c.stars chimes in rising order; an empty list when no star is earned.
    EXPECT_EQ(chimes, std::vector<std::string>(rising.begin(), rising.begin() + c.stars));
    // One more gap brings the words, and would also let a star too many show itself.
    Seconds(UI_LevelComLogic::kStarGap);
    for (int i = 1; i <= 3; ++i) {
        const std::string star = "Image/m_Star/star" + std::to_string(i);
        const bool on = i <= c.stars;
        EXPECT_EQ(SpriteOf(star), on ? "Textures/UI/star_have" : "Textures/UI/star_nohave") << star;
        // The sprite and the lit state are separate signs: the sprite sits on the star, the lit
        // state is whether its first child is active.
        EXPECT_EQ(lit(i), on) << star << "'s lit state";
    }
    EXPECT_EQ(TextOf("Image/m_Verdict"), c.stars == 3 ? "完美！" : c.stars >= 1 ? "不错！" : "下次小心手和钉子");
    // Enough for the hand-over to the packing, which gets the number of stars even when it is 0.
    Seconds(3.1);
    EXPECT_EQ(SentArgs(Id::LEVEL_COM_ANIME), std::vector<std::string>{std::to_string(c.stars)});
}

// With press 7 the thresholds are 20, 40 and 60, so 25 pieces earn one star where press 1 would
// earn two.
INSTANTIATE_TEST_SUITE_P(
    Cases, Stars,
    ::testing::Values(StarCase{"TwentyFiveOfTenTwentyThirty", 25, 1, 1, 2}, StarCase{"OnAThreshold", 20, 1, 1, 2},
                      StarCase{"AllThree", 30, 1, 1, 3},
                      // Below every threshold: the stars stay as laid out (grey, not lit).
                      StarCase{"BelowEveryThreshold", 5, 1, 1, 0},
                      // Each punch of press 7 drops two pieces: the thresholds double.
                      StarCase{"DoubleCountPress", 25, 1, 7, 1},
                      // Two drawn boards of 8 stars: thresholds 2, 8 and 13.
                      StarCase{"DrawnLevel", 10, 4, 1, 2}, StarCase{"DrawnLevelFull", 13, 4, 1, 3}),
    [](const auto& param) { return std::string(param.param.name); });

// A record in which the win changes the press in use, with the result expected from the press that
// was played.
struct PlayedPressCase {
    const char* name;
    std::vector<UPunch> owned;   // the press in use (User 1) is the one the level was played with
    int target = 0;              // the unlock under way, two of three wins done (0: none)
    int count;
    int stars;                   // against 10, 20 and 30 pieces times the played press's punch
    const char* look;            // the played press's picture and packed piece
};
void PrintTo(const PlayedPressCase& c, std::ostream* os) { *os << c.name; }

class PlayedPress : public LevelComWindow, public ::testing::WithParamInterface<PlayedPressCase> {};

// The win's unlock step runs as the result opens; the result is still the played press's.
TEST_P(PlayedPress, AWinThatPutsAnotherPressInUseIsScoredPicturedAndPackedWithThePlayedOne) {
    const PlayedPressCase& c = GetParam();
    Start();
    owner().PunchList = c.owned;
    // Taken from the list's flag, so each case must flag one press; at() throws if none is.
    const int played = InUse().at(0);
    owner().usedPunchId = played;
    // Two wins are already counted, so the coming one is the third and unlocks the target. With
    // target 0 the record's unlock entry is left alone.
    if (c.target) owner().LockPunchTimes = {{c.target, 2}};
    Win(c.count);
    // Stops here if the press did not change, since the checks below could then not tell the
    // played press from the new one.
    ASSERT_NE(owner().usedPunchId, played) << "the case must change the press in use";
    if (c.target) {
        EXPECT_EQ(owner().usedPunchId, c.target);
    }
    EXPECT_EQ(Saved()["usedPunchId"], owner().usedPunchId) << "the next press is saved as before";

    // Scoring with the new press would show: 25 pieces earn two stars with press 1 but one with
    // press 7, and the other way round when press 7 was played and press 3 unlocked.
    EXPECT_EQ(window().StarCount, c.stars);
    EXPECT_EQ(SpriteOf("m_CountRoot/m_Image"), std::string("Textures/JinDu/") + c.look);
    Seconds(1.5);  // the stars have lit one by one
    EXPECT_EQ(StarsShown(), c.stars);
    ASSERT_TRUE(PlayOut());
    EXPECT_EQ(SentArgs(Id::LEVEL_COM_ANIME), std::vector<std::string>{std::to_string(c.stars)});
    Transform& slot = Area("ItemSlot").transform();
    // Three pieces a star and at least one star's worth: two stars give 6, one gives 3.
    EXPECT_EQ(slot.childCount(), size_t(std::max(c.stars, 1) * 3));
    for (Transform* piece : slot.children())
        EXPECT_EQ(piece->gameObject().name(), std::string("Exhibition_") + c.look + "(Clone)");

    // Once the result is left, a packing of its own uses the press now in use.
    Continue();
    // The packing is now asked for directly, without a win before it. One frame later its first
    // piece alone is in the slot, and the earlier ones are gone.
    Frames(1);
    Send(Id::LEVEL_COM_ANIME, 1);
    Frames(1);
    ASSERT_EQ(slot.childCount(), 1u);
    // The expected piece is looked up in the table, because in the case with every press owned the
    // new press is drawn at random.
    const PPunch* now = Quillon::Core::TableManager::Instance().GetPPunchByKey(owner().usedPunchId);
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(slot.GetChild(0)->gameObject().name(), "Exhibition_" + now->Image_clip + "(Clone)");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlayedPress,
    ::testing::Values(
        // Played with press 1 (one piece a punch); the win unlocks press 7 (two a punch).
        PlayedPressCase{"UnlockOfADoublePress", {{1, 1}, {13, 0}}, 7, 25, 2, "Star"},
        // Played with press 7; the win unlocks press 3 (one a punch): 25 of 20, 40, 60.
        PlayedPressCase{"UnlockOfASinglePress", {{7, 1}, {13, 0}}, 3, 25, 1, "Moon"},
        // Every press owned: the win puts a random other press in use.
        PlayedPressCase{"EveryPressOwned", {{1, 0}, {2, 0}, {3, 0}, {7, 1}, {13, 0}, {14, 0}, {15, 0}}, 0, 40, 2,
                        "Moon"}),
    [](const auto& param) { return std::string(param.param.name); });

// 5 pieces stay below the first threshold of 10. The request carries 0 and the scene makes it one
// star's worth.
TEST_F(LevelComWindow, NoStarsStillPacksOneStarsWorthOfPieces) {
    Start();
    Win(5);
    ASSERT_TRUE(PlayOut());
    EXPECT_EQ(SentArgs(Id::LEVEL_COM_ANIME), std::vector<std::string>{"0"});
    EXPECT_EQ(Area("ItemSlot").transform().childCount(), 3u);
}

// Follows one target from its draw to its unlock, and on to the draw of the next.
TEST_F(LevelComWindow, ThreeWinsUnlockTheTargetAndTheFourthPicksANewOne) {
    Start();
    struct Step {
        const char* text;
        float fill;
        bool back;
        const char* fillLook;
    };
    // The share is cut to whole percent, not rounded: two thirds show as 66%. At the full mark the
    // back picture goes and the fill changes its look.
    const Step steps[] = {{"33%", 1.0f / 3.0f, true, "FillA"}, {"66%", 2.0f / 3.0f, true, "FillA"}, {"100%", 1.0f, false, "FillB"}};
    int target = 0;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(steps[i].text);
        Win(20);
        // The first win draws the target and counts as its first step; the next two must leave it
        // as it is.
        if (i == 0) {
            target = Target();
            // Candidates in table order 2, 3, 7, 14, 15: the last one is never drawn.
            EXPECT_TRUE(target == 2 || target == 3 || target == 7 || target == 14) << target;
        }
        // Holds after the third win too: the finished entry stays at the front of the record until
        // the following win replaces it.
        EXPECT_EQ(Target(), target);
        ASSERT_TRUE(PlayOut());
        Seconds(UI_LevelComLogic::kFillSeconds);
        EXPECT_EQ(TextOf("m_UnlockProgress/m_Text"), steps[i].text);
        EXPECT_NEAR(W("m_UnlockProgress/m_Fill").GetComponent<Image>()->fillAmount(), steps[i].fill, 1e-5);
        EXPECT_EQ(W("m_UnlockProgress/m_back").activeSelf(), steps[i].back);
        const std::string look = SpriteOf("m_UnlockProgress/m_Fill");
        EXPECT_NE(look.find(steps[i].fillLook), std::string::npos) << look;
        // The press is owned from the third win on, not while it is still being worked towards.
        EXPECT_EQ(Owns(target), i == 2);
        Continue();
        Frames(1);
    }
    EXPECT_EQ(InUse(), std::vector<int>{target}) << "the new press is in use from the next level";
    EXPECT_EQ(owner().usedPunchId, target);

    // The finished target is not drawn again. The new one starts at its own first step, in place
    // of the old entry and not beside it.
    Win(20);
    const int next = Target();
    EXPECT_NE(next, target);
    EXPECT_FALSE(Owns(next));
    ASSERT_TRUE(PlayOut());
    Seconds(UI_LevelComLogic::kFillSeconds);  // the progress fills from where it stood
    EXPECT_EQ(TextOf("m_UnlockProgress/m_Text"), "33%");
    EXPECT_EQ(owner().LockPunchTimes.size(), 1u);
    // Begun at level 1 and raised once by each of the four wins.
    EXPECT_EQ(owner().Level, 5);
}

// Presses 2 and 14 belong together, as do 7 and 15; the cases unlock each from both sides.
struct PairCase {
    const char* name;
    int id;
    int partner;           // 0: none
    bool partnerOwned;     // owned before the unlock
};
void PrintTo(const PairCase& c, std::ostream* os) { *os << c.name; }

class Pairs : public LevelComWindow, public ::testing::WithParamInterface<PairCase> {};

// The unlock must add whatever the pair still lacks and leave exactly one press in use, the one
// that was the target.
TEST_P(Pairs, UnlockingOneOfAPairOwnsBothWithTheUnlockedOneInUse) {
    const PairCase& c = GetParam();
    Start();
    // Owned beforehand but not in use, so a second copy of the partner would show up in the count.
    if (c.partnerOwned) owner().PunchList.push_back({c.partner, 0});
    owner().LockPunchTimes = {{c.id, 2}};  // two of three wins done
    Win(20);
    ASSERT_TRUE(PlayOut());
    Seconds(UI_LevelComLogic::kFillSeconds);  // the progress fills from where it stood
    EXPECT_EQ(TextOf("m_UnlockProgress/m_Text"), "100%");
    EXPECT_EQ(InUse(), std::vector<int>{c.id});
    EXPECT_EQ(owner().usedPunchId, c.id);
    auto count = [&](int id) {
        return std::count_if(owner().PunchList.begin(), owner().PunchList.end(), [id](const UPunch& p) { return p.Id == id; });
    };
    EXPECT_EQ(count(c.id), 1);
    if (c.partner) {
        EXPECT_EQ(count(c.partner), 1) << "the partner is owned once, not in use";
    }
    // Two presses owned at the start, the unlocked one, and the partner if there is one: 4 for
    // press 7, 3 for press 3. A partner owned already gives 4 as well, since it is not added
    // twice.
    EXPECT_EQ(owner().PunchList.size(), 2u + 1u + (c.partner ? 1u : 0u));
    // And so in the file.
    nlohmann::json saved = Saved();
    EXPECT_EQ(saved["usedPunchId"], c.id);
    EXPECT_EQ(saved["PunchList"].size(), owner().PunchList.size());
}

INSTANTIATE_TEST_SUITE_P(Cases, Pairs,
                         ::testing::Values(PairCase{"Two", 2, 14, false}, PairCase{"Fourteen", 14, 2, false},
                                           PairCase{"Seven", 7, 15, false}, PairCase{"Fifteen", 15, 7, false},
                                           PairCase{"ThreeHasNoPartner", 3, 0, false},
                                           PairCase{"PartnerOwnedAlready", 2, 14, true}),
                         [](const auto& param) { return std::string(param.param.name); });

// The presses still missing and the one the win must choose among them.
struct PickCase {
    const char* name;
    std::vector<int> notOwned;
    int target;
};
void PrintTo(const PickCase& c, std::ostream* os) { *os << c.name; }

class Pick : public LevelComWindow, public ::testing::WithParamInterface<PickCase> {};

// The draw leaves out the last candidate unless it is the sole one, so of 3 and 14 it can give
// just 3, and 14 comes up when nothing else is left.
TEST_P(Pick, TheTargetIsAlwaysTheOnlyOneOrTheFirstOfTwo) {
    const PickCase& c = GetParam();
    // Each seed gets an engine of its own, made before Start(), so the same target five times over
    // is the rule at work and not a lucky draw.
    for (uint64_t seed : {1u, 2u, 3u, 17u, 4242u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        engine::EngineConfig config;
        config.seed = seed;
        MakeEngine(config);
        Start();
        OwnAllBut(c.notOwned);
        // With no unlock under way the win has to pick a target.
        owner().LockPunchTimes.clear();
        Win(20);
        EXPECT_EQ(Target(), c.target);
        ASSERT_TRUE(PlayOut());
        Seconds(UI_LevelComLogic::kFillSeconds);
        EXPECT_EQ(TextOf("m_UnlockProgress/m_Text"), "33%");
        // The picture behind the progress follows the target: one for press 3, another for press
        // 14.
        EXPECT_NE(SpriteOf("m_UnlockProgress/m_back").find(c.target == 3 ? "Square" : "Clover"), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Pick,
                         ::testing::Values(PickCase{"OneLeft", {14}, 14}, PickCase{"TwoLeft", {3, 14}, 3}),
                         [](const auto& param) { return std::string(param.param.name); });

// With nothing left to unlock the win swaps the press in use instead. The packing still runs and
// the continue button still shows, but the progress step is passed over.
TEST_F(LevelComWindow, WithEveryPressOwnedAWinPutsAnOwnedPressInUseAndShowsNoProgress) {
    Start();
    OwnAllBut({});
    Win(20);
    ASSERT_TRUE(PlayOut());
    EXPECT_FALSE(W("m_UnlockProgress").activeSelf());
    // Without a progress display the shelf is not asked to make room.
    EXPECT_EQ(Sent(Id::LEVEL_COM_BOX), 0);
    ASSERT_EQ(InUse().size(), 1u);
    EXPECT_EQ(owner().usedPunchId, InUse().front());
    EXPECT_TRUE(owner().LockPunchTimes.empty());
    EXPECT_EQ(Saved()["usedPunchId"], owner().usedPunchId);
}

// Unlike the draw of an unlock target, this one must be able to reach the last entry of the list.
TEST_F(LevelComWindow, WithEveryPressOwnedEachOwnedPressComesBackIntoUseTheLastOneToo) {
    Start();
    OwnAllBut({});
    std::vector<int> seen;
    // If the draws were even over the seven presses, a given one would be missed in 60 wins about
    // once in ten thousand runs.
    for (int win = 0; win < 60; ++win) {
        Win(20);
        ASSERT_EQ(InUse().size(), 1u);
        seen.push_back(owner().usedPunchId);
        // The window is closed without playing it out, because the press has already been swapped
        // when the win is scored.
        ui().CloseWndBy("LevelComWnd");
        Frames(1);
    }
    for (const UPunch& p : owner().PunchList)
        EXPECT_NE(std::find(seen.begin(), seen.end(), p.Id), seen.end())
            << "press " << p.Id << (p.Id == owner().PunchList.back().Id ? " (the last owned)" : "")
            << " never came back into use in 60 wins";
}

// An ownership list that breaks the rule of exactly one press in use, and the press that should be
// in use once it is mended.
struct BrokenCase {
    const char* name;
    std::vector<UPunch> owned;
    int inUse;  // the one press in use afterwards
};
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }

class BrokenRecord : public LevelComWindow, public ::testing::WithParamInterface<BrokenCase> {};

// The win has to mend the record and still carry the player through to the next customer.
TEST_P(BrokenRecord, StillEndsWithTheContinueButtonAndOnePressInUse) {
    const BrokenCase& c = GetParam();
    Start();
    owner().PunchList = c.owned;
    Win(20);
    ASSERT_TRUE(PlayOut()) << "the continue button shows";
    EXPECT_EQ(InUse(), std::vector<int>{c.inUse});
    EXPECT_EQ(owner().usedPunchId, c.inUse);
    // Either message will do: one belongs to a wrong number of presses in use, the other to an
    // empty list.
    EXPECT_FALSE(log::Matching("presses in use").empty() && log::Matching("owned no press").empty())
        << "the mended record is logged";
    Continue();
    EXPECT_TRUE(ui().CheckWndOpened("LevelEnterWnd"));
}

// With none or two flagged, press 13, the first in the list, ends up in use; with nothing owned,
// press 1 does.
INSTANTIATE_TEST_SUITE_P(Cases, BrokenRecord,
                         ::testing::Values(BrokenCase{"NoneInUse", {{13, 0}, {1, 0}}, 13},
                                           BrokenCase{"TwoInUse", {{13, 1}, {1, 1}}, 13},
                                           BrokenCase{"NothingOwned", {}, 1}),
                         [](const auto& param) { return std::string(param.param.name); });

// Reads the file right after the win, before any time is stepped, and then again through a new
// start of the game.
TEST_F(LevelComWindow, TheWinIsInTheSaveFileAsSoonAsTheResultShows) {
    Start();
    Win(25);
    // Nothing has been animated yet: quitting now must not lose the level.
    nlohmann::json saved = Saved();
    EXPECT_EQ(saved["Level"], 2);
    ASSERT_EQ(saved["LockPunchTimes"].size(), 1u);
    EXPECT_EQ(saved["LockPunchTimes"][0]["Times"], 1);
    // The target is drawn at random, so it is taken from the file and compared after the restart.
    const int target = saved["LockPunchTimes"][0]["Id"];

    // The game is quit on the result screen and started again.
    ResetEngine();
    // The old engine is gone by now, so the record read below comes from the save and not from
    // memory.
    MakeEngine();
    StartServices();
    EXPECT_EQ(owner().Level, 2);
    ASSERT_EQ(owner().LockPunchTimes.size(), 1u);
    EXPECT_EQ(owner().LockPunchTimes.front().Id, target);
    // Loading must not take the unlock step again: still one win counted.
    EXPECT_EQ(owner().LockPunchTimes.front().Times, 1);
}

// On its own the scene raises the level when the packing ends; under the window the win has
// already done so, and the packing must not add another.
TEST_F(LevelComWindow, TheLevelIsRaisedOnceEvenAfterThePacking) {
    Start();
    Win(25);
    ASSERT_TRUE(PlayOut());
    EXPECT_EQ(owner().Level, 2);
    EXPECT_EQ(Saved()["Level"], 2);
    Continue();
    Frames(1);
    // A second win gives level 3 and two unlock steps. Counting a win again at its packing would
    // push both higher.
    WinThrough(25);
    EXPECT_EQ(owner().Level, 3);
    EXPECT_EQ(Saved()["Level"], 3);
    EXPECT_EQ(owner().LockPunchTimes.front().Times, 2) << "one unlock step a win";
}

}  // namespace
