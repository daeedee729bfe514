// Window points to screen points through the letter box, and SDL keys to the engine's names.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/backend/sdl/LetterBox.h"
#include "engine/backend/sdl/SdlKeys.h"

using namespace engine;

namespace {

TEST(LetterBox, KeepsNineBySixteenWithBarsOnTheLongSides) {
    struct Case {
        glm::ivec2 window;
        LetterBox want;
    } cases[] = {
        {{540, 960}, {0, 0, 540, 960}},    // exactly portrait: no bars
        {{600, 960}, {30, 0, 540, 960}},   // wider: bars left and right
        {{1920, 1080}, {656, 0, 608, 1080}},
        {{540, 1200}, {0, 120, 540, 960}}, // taller: bars top and bottom
        {{0, 0}, {0, 0, 1, 1}},            // a minimised window still gives a usable area
    };
    for (const Case& c : cases) {
        LetterBox b = FitLetterBox(c.window);
        EXPECT_EQ(b.x, c.want.x) << c.window.x << "x" << c.window.y;
        EXPECT_EQ(b.y, c.want.y) << c.window.x << "x" << c.window.y;
        EXPECT_EQ(b.width, c.want.width) << c.window.x << "x" << c.window.y;
        EXPECT_EQ(b.height, c.want.height) << c.window.x << "x" << c.window.y;
    }
}

TEST(LetterBox, WindowPointsBecomeScreenPointsWithYUp) {
    LetterBox wide = FitLetterBox({600, 960});
    struct Case {
        glm::vec2 window, screen;
    } cases[] = {
        {{300, 480}, {270, 480}},  // the window's centre is the screen's centre
        {{30, 0}, {0, 960}},       // the area's top-left corner is the screen's top
        {{30, 960}, {0, 0}},       // its bottom-left corner is the origin
        {{570, 100}, {540, 860}},
        {{10, 480}, {-20, 480}},   // over a bar: off the screen
    };
    for (const Case& c : cases) EXPECT_EQ(WindowToScreenPoint(wide, c.window), c.screen) << c.window.x << "," << c.window.y;

    LetterBox tall = FitLetterBox({540, 1200});
    EXPECT_EQ(WindowToScreenPoint(tall, {270, 600}), glm::vec2(270, 480));
    EXPECT_EQ(WindowToScreenPoint(tall, {0, 120}), glm::vec2(0, 960));
    EXPECT_EQ(glm::ivec2(tall.glBottom(1200)), glm::ivec2(120));
}

TEST(LetterBox, TouchesNormalisedToTheWindowLandOnTheScreen) {
    LetterBox wide = FitLetterBox({600, 960});
    EXPECT_EQ(NormalizedToScreenPoint(wide, {600, 960}, {0.5f, 0.5f}), glm::vec2(270, 480));
    EXPECT_EQ(NormalizedToScreenPoint(wide, {600, 960}, {0.05f, 0.25f}), glm::vec2(0, 720));
}

TEST(SdlKeys, NamesAreTheEnginesLowerCaseNames) {
    struct Case {
        SDL_Keycode code;
        const char* name;
    } cases[] = {
        {SDLK_a, "a"}, {SDLK_z, "z"}, {SDLK_0, "0"}, {SDLK_9, "9"}, {SDLK_SPACE, "space"}, {SDLK_ESCAPE, "escape"},
        {SDLK_RETURN, "return"}, {SDLK_BACKSPACE, "backspace"}, {SDLK_LEFT, "left"}, {SDLK_RIGHT, "right"},
        {SDLK_UP, "up"}, {SDLK_DOWN, "down"}, {SDLK_TAB, "tab"}, {SDLK_LSHIFT, "left shift"}, {SDLK_F1, "f1"},
        {SDLK_F2, "f2"}, {SDLK_F3, "f3"}, {SDLK_F11, "f11"},
        {SDLK_KP_5, "[5]"}, {SDLK_KP_ENTER, "enter"}, {SDLK_MINUS, "-"}, {SDLK_UNKNOWN, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(KeyNameForSdlKey(c.code), c.name) << c.name;
}

}  // namespace
