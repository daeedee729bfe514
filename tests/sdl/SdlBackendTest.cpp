// The backend in an engine: the screen size it reports, SDL events as engine input in screen
// points, pause and quit from the window, and the engine's camera matrices drawn the right way up.
#include <gtest/gtest.h>

#include <SDL.h>
#include <glm/gtc/matrix_transform.hpp>

#include "SdlTestSupport.h"
#include "engine/backend/sdl/GlRenderDevice.h"
#include "engine/backend/sdl/LetterBox.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/core/Log.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Keeps every pause call in order, not just the last state, so that a doubled pause shows up as an
// extra entry.
class PauseProbe : public Behaviour {
public:
    void OnApplicationPause(bool p) override { pauses.push_back(p); }
    void OnApplicationQuit() override { ++quits; }
    std::vector<bool> pauses;
    int quits = 0;
};

// The base constructor has already built an engine when SetUp puts a hidden SDL backend into it.
// The tests then push made-up SDL events and run a frame, and look at the engine's state only
// after that frame.
class SdlInEngine : public testing_support::EngineTest {
protected:
    void SetUp() override {
        // Has to come before the backend is installed, because SDL reads the driver names from the
        // environment when it starts.
        sdl_test::UseOffscreenDrivers();
        SdlOptions options;
        options.hidden = true;
        options.vsync = false;
        options.audio = false;
        ASSERT_TRUE(InstallSdlBackend(e(), options));
        // Done after the install, since only libraries that are already loaded can be pinned.
        sdl_test::PinLoadedLibraries();
        backend_ = dynamic_cast<SdlBackend*>(&e().backend());
        ASSERT_TRUE(backend_);
        // Drops whatever start-up left in the queue, so that a test begins with the events it
        // pushes itself.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override { ResetEngine(); }  // the window goes before SDL's event queue does

    // SDL copies the event into its queue, so a caller may change the same struct and push it
    // again. The result is 1 when queued, 0 when a filter dropped it and negative on an error. A
    // failed ASSERT leaves only this helper, not the test that called it.
    void Push(SDL_Event ev) { ASSERT_EQ(SDL_PushEvent(&ev), 1) << SDL_GetError(); }
    // Takes x and y as SDL gives them: window pixels from the top left, side bars included.
    void Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event ev{};
        ev.type = type;
        ev.button.windowID = backend_->windowId();
        ev.button.which = which;
        ev.button.button = SDL_BUTTON_LEFT;
        ev.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        ev.button.x = x;
        ev.button.y = y;
        Push(ev);
    }
    void Window(Uint8 what) {
        SDL_Event ev{};
        ev.type = SDL_WINDOWEVENT;
        ev.window.windowID = backend_->windowId();
        ev.window.event = what;
        Push(ev);
    }
    // Points into the engine, so it must not be used after ResetEngine.
    SdlBackend* backend_ = nullptr;
};

TEST_F(SdlInEngine, TellsTheEngineTheLetterBoxSizeOnStartAndResize) {
    EXPECT_STREQ(e().backend().name(), "sdl");
    EXPECT_EQ(e().platform().screenSize(), glm::ivec2(540, 960));
    EXPECT_TRUE(e().backend().renderDevice());
    EXPECT_TRUE(e().backend().audioDevice());
    // The height decides here: 1200 * 9 / 16 = 675, which fits into 1080. The new size is looked
    // up after a frame has run.
    backend_->SetWindowSize(1080, 1200);
    e().Frame(1.0 / 60);
    EXPECT_EQ(e().platform().screenSize(), glm::ivec2(675, 1200));
    // 960 * 9 / 16 = 540, which leaves 60 pixels, a bar of 30 on each side. The mouse and finger
    // tests use this window too, so that a forgotten bar offset gives wrong numbers.
    backend_->SetWindowSize(600, 960);
    e().Frame(1.0 / 60);
    EXPECT_EQ(e().platform().screenSize(), glm::ivec2(540, 960));
}

TEST_F(SdlInEngine, MouseClicksArriveInScreenPointsAndTouchMadeMiceAreSkipped) {
    backend_->SetWindowSize(600, 960);
    Mouse(SDL_MOUSEBUTTONDOWN, 300, 480);
    e().Frame(1.0 / 60);
    EXPECT_TRUE(e().input().GetMouseButtonDown(0));
    // x loses the left bar, 300 - 30 = 270; y is turned to count from the bottom, 960 - 480 = 480.
    EXPECT_EQ(e().input().mousePosition(), glm::vec2(270, 480));

    Mouse(SDL_MOUSEBUTTONUP, 130, 60, SDL_TOUCH_MOUSEID);  // made up by SDL from a finger
    e().Frame(1.0 / 60);
    EXPECT_FALSE(e().input().GetMouseButtonUp(0));
    // The skipped release must leave the button held from the first click; a lost press would also
    // pass the check above.
    EXPECT_TRUE(e().input().GetMouseButton(0));

    Mouse(SDL_MOUSEBUTTONUP, 130, 60);
    e().Frame(1.0 / 60);
    EXPECT_TRUE(e().input().GetMouseButtonUp(0));
    // 130 - 30 = 100 and 960 - 60 = 900. Unlike the middle of the window, this y would differ if
    // it were not flipped.
    EXPECT_EQ(e().input().mousePosition(), glm::vec2(100, 900));

    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.windowID = backend_->windowId();
    wheel.wheel.y = 1;
    wheel.wheel.preciseY = 1.0f;
    Push(wheel);
    Push(wheel);
    e().Frame(1.0 / 60);
    EXPECT_EQ(e().input().mouseScrollDelta(), glm::vec2(0, 2)) << "away from the person is up; a frame's turns add up";
}

TEST_F(SdlInEngine, FingersBecomeTouchesWithSmallIds) {
    backend_->SetWindowSize(600, 960);
    SDL_Event ev{};
    ev.type = SDL_FINGERDOWN;
    ev.tfinger.touchId = 7;
    ev.tfinger.fingerId = 123456;
    // SDL gives finger positions as fractions of the window, from 0 to 1 with y downwards: 0.5 *
    // 600 - 30 = 270 and 960 - 0.25 * 960 = 720.
    ev.tfinger.x = 0.5f;
    ev.tfinger.y = 0.25f;
    Push(ev);
    e().Frame(1.0 / 60);
    ASSERT_EQ(e().input().touchCount(), 1);
    // SDL's own finger id can be any large number; the engine hands out small ones, starting with
    // 0 for the first finger down.
    EXPECT_EQ(e().input().touches()[0].fingerId, 0);
    EXPECT_EQ(e().input().touches()[0].position, glm::vec2(270, 720));
    EXPECT_EQ(e().input().touches()[0].phase, TouchPhase::Began);

    // The struct keeps its touch and finger ids, which is what ties this release to the finger
    // that went down.
    ev.type = SDL_FINGERUP;
    ev.tfinger.y = 0.5f;
    Push(ev);
    e().Frame(1.0 / 60);
    // A lifted finger is still listed in the frame in which it ends, so that game code can see the
    // Ended phase.
    ASSERT_EQ(e().input().touchCount(), 1);
    EXPECT_EQ(e().input().touches()[0].phase, TouchPhase::Ended);
    EXPECT_EQ(e().input().touches()[0].position, glm::vec2(270, 480));
}

TEST_F(SdlInEngine, KeysArriveByNameAndRepeatsAreNotNewPresses) {
    SDL_Event ev{};
    ev.type = SDL_KEYDOWN;
    ev.key.windowID = backend_->windowId();
    ev.key.keysym.sym = SDLK_SPACE;
    Push(ev);
    e().Frame(1.0 / 60);
    EXPECT_TRUE(e().input().GetKeyDown("space"));
    // SDL marks the key-downs it makes for a held key with a non-zero repeat. Such an event must
    // leave the key held without counting as a fresh press.
    ev.key.repeat = 1;
    Push(ev);
    e().Frame(1.0 / 60);
    EXPECT_FALSE(e().input().GetKeyDown("space"));
    EXPECT_TRUE(e().input().GetKey("space"));
    ev.type = SDL_KEYUP;
    ev.key.repeat = 0;
    Push(ev);
    e().Frame(1.0 / 60);
    EXPECT_TRUE(e().input().GetKeyUp("space"));
}

TEST_F(SdlInEngine, MinimiseAndFocusPauseRestoreResumesCloseQuits) {
    auto& probe = GameObject::Create("Probe").AddComponent<PauseProbe>();
    e().Frame(1.0 / 60);
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    Window(SDL_WINDOWEVENT_MINIMIZED);  // already paused: no second call
    e().Frame(1.0 / 60);
    Window(SDL_WINDOWEVENT_RESTORED);   // still without focus
    e().Frame(1.0 / 60);
    Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    e().Frame(1.0 / 60);
    // Four window events give just two calls: losing focus pauses, and only getting it back
    // resumes. Minimising and restoring in between add nothing.
    EXPECT_EQ(probe.pauses, (std::vector<bool>{true, false}));
    Window(SDL_WINDOWEVENT_CLOSE);
    e().Frame(1.0 / 60);
    EXPECT_TRUE(e().quitRequested());
    EXPECT_EQ(probe.quits, 1);
}

// Full screen takes the whole display with the 9:16 screen letter-boxed in it; back in the window
// the size and the screen are what they were.
TEST_F(SdlInEngine, FullScreenLetterBoxesThePortraitScreenAndComesBackToTheWindow) {
    SDL_DisplayMode mode{};
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &mode), 0) << SDL_GetError();
    SDL_ShowWindow(SDL_GetWindowFromID(backend_->windowId()));  // SDL keeps a hidden window's switch for later
    EXPECT_FALSE(e().backend().fullscreen());
    ASSERT_TRUE(e().backend().SetFullscreen(true));
    e().Frame(1.0 / 60);
    EXPECT_TRUE(e().backend().fullscreen());
    // Compared with the desktop mode rather than fixed numbers, as the display's size depends on
    // the machine and driver.
    EXPECT_EQ(backend_->windowSize(), glm::ivec2(mode.w, mode.h));
    const LetterBox& box = backend_->letterBox();
    EXPECT_EQ(box.height, mode.h) << "a portrait screen on a landscape display fills its height";
    // The width is a whole number of pixels, so the ratio is only near 9:16. On a 1920 x 1080
    // display the exact width would be 607.5.
    EXPECT_NEAR(float(box.width) / float(box.height), 9.0f / 16.0f, 0.01f);
    EXPECT_NEAR(box.x, (mode.w - box.width) / 2, 1) << "bars on both sides alike";
    EXPECT_EQ(e().platform().screenSize(), glm::ivec2(box.width, box.height));
    EXPECT_TRUE(e().backend().SetFullscreen(true)) << "asking again changes nothing";

    ASSERT_TRUE(e().backend().SetFullscreen(false));
    e().Frame(1.0 / 60);
    EXPECT_FALSE(e().backend().fullscreen());
    EXPECT_EQ(backend_->windowSize(), glm::ivec2(540, 960));
    EXPECT_EQ(e().platform().screenSize(), glm::ivec2(540, 960));
}

TEST_F(SdlInEngine, TheWindowTakesAnIconAndRefusesAPictureWithoutPixels) {
    std::vector<uint8_t> rgba(32 * 32 * 4, 200);
    EXPECT_TRUE(e().backend().SetWindowIcon(Texture(32, 32, rgba)));
    // Empties the capture so that the count below holds only the message of the refused picture.
    log::ClearCaptured();
    EXPECT_FALSE(e().backend().SetWindowIcon(Texture()));
    EXPECT_EQ(log::Matching("the icon has no pixels").size(), 1u);
}

// The engine's camera (a left-handed world mirrored in z) films +x on the right and +y up.
TEST_F(SdlInEngine, EngineCameraShowsTheWorldTheRightWayRound) {
    GameObject& eye = GameObject::Create("Eye");
    // From z = -10 the camera looks along +z at the origin, towards the side of the squares that
    // faces -z.
    eye.transform().SetPosition({0, 0, -10});
    Camera& camera = eye.AddComponent<Camera>();
    e().Frame(1.0 / 60);
    auto square = sdl_test::MakeSquare();
    Material red, green, blue;
    // Unlit keeps light out of the colours, so the pixels can be compared exactly with 255 and 0.
    red.shader = green.shader = blue.shader = ShaderKind::Unlit;
    red.color = Color(1, 0, 0);
    green.color = Color(0, 1, 0);
    blue.color = Color(0, 0, 1);
    CameraPass pass;
    pass.viewport = {0, 0, 540, 960};
    pass.view = camera.viewMatrix();
    pass.projection = camera.projectionMatrix();
    pass.clearColor = Color(0, 0, 0, 1);
    auto at = [](glm::vec3 p) { return glm::translate(glm::mat4(1.0f), p); };
    // The meshes are passed as plain pointers, so the square and the three materials must outlive
    // the Render call. Red is right, green left and blue above: a picture mirrored in x would swap
    // red and green, and one turned upside down would miss blue.
    pass.meshes.push_back({square.get(), &red, at({2, 0, 0})});
    pass.meshes.push_back({square.get(), &green, at({-2, 0, 0})});
    pass.meshes.push_back({square.get(), &blue, at({0, 3, 0})});
    DrawList list;
    list.screen = {540, 960};
    list.passes.push_back(pass);
    backend_->glDevice().Render(list);
    sdl_test::Picture pic = sdl_test::ReadScreen(backend_->glDevice());
    for (const auto& [world, colour] : {std::pair{glm::vec3(2, 0, 0), glm::ivec3(255, 0, 0)},
                                        std::pair{glm::vec3(-2, 0, 0), glm::ivec3(0, 255, 0)},
                                        std::pair{glm::vec3(0, 3, 0), glm::ivec3(0, 0, 255)}}) {
        glm::vec3 s = camera.WorldToScreenPoint(world);
        // Both sides count y from the bottom, so no flip is needed. A point outside the picture
        // reads as -1 and fails the comparison.
        glm::ivec4 p = pic.At(int(s.x), int(s.y));
        EXPECT_EQ(glm::ivec3(p), colour) << "at " << s.x << "," << s.y;
    }
    // The loop only shows that picture and camera agree, which they would also do if both were
    // mirrored. This fixes the direction itself: 270 is the middle of 540.
    EXPECT_GT(camera.WorldToScreenPoint({2, 0, 0}).x, 270.0f) << "+x is on the right";
}

}  // namespace
