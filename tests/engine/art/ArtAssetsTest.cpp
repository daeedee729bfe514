// The game's pictures (painted by tools/artgen): each one the game or its layouts name is in
// assets/Textures, decodes as a PNG of the size the layouts expect, and shows something.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

// Decoding only, kept private to this file so it cannot clash with another user of the library.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

namespace {

// Holds the list of pictures with their sizes and checks the files on disk against it.
// ExpectedPictures puts the fixed entries first and then adds those derived from the piece names.
// The test walks the list, decodes each file and looks for a pixel that isn't fully transparent. A
// fault in one picture is recorded and the walk goes on, so one run reports all of them.
struct ExpectedPicture {
    std::string path;  // below assets/Textures
    int width;
    int height;
};

// A picture whose size changes must change here too, since the test compares width and height
// exactly. The order of the entries doesn't matter.
std::vector<ExpectedPicture> ExpectedPictures() {
    std::vector<ExpectedPicture> list{
        {"UI/btn_green.png", 480, 160},         {"UI/btn_orange.png", 480, 160},
        {"UI/btn_blue.png", 480, 160},          {"UI/btn_round_blue.png", 160, 160},
        {"UI/panel.png", 640, 640},             {"UI/panel_header.png", 600, 140},
        {"UI/pill.png", 600, 120},              {"UI/icon_gear.png", 128, 128},
        {"UI/icon_close.png", 112, 112},        {"UI/icon_hand.png", 256, 256},
        {"UI/icon_go.png", 360, 360},           {"UI/go_ring.png", 360, 360},
        {"UI/star_have.png", 128, 128},         {"UI/star_nohave.png", 128, 128},
        {"UI/fx_sparkle.png", 64, 64},          {"UI/white.png", 8, 8},
        {"UI/circle_soft.png", 64, 64},
        {"SetUp/T_Sound.png", 160, 160},        {"SetUp/T_Sound_A.png", 160, 160},
        {"SetUp/T_ZhengDong.png", 160, 160},    {"SetUp/T_ZhengDong_A.png", 160, 160},
        {"Scene/asphalt.png", 256, 256},        {"Scene/road_lines.png", 256, 64},
        {"Scene/brick.png", 256, 256},          {"Scene/wood.png", 256, 256},
        {"Scene/metal.png", 256, 256},          {"Scene/board_wood.png", 256, 256},
        {"Scene/board_steel.png", 256, 256},    {"Scene/board_plastic.png", 256, 256},
        {"Scene/window_shop.png", 256, 256},    {"Scene/sky.png", 64, 256},
        {"Scene/grass.png", 256, 256},          {"Scene/minibus_paint_white.png", 128, 128},
        {"Scene/minibus_paint_yellow.png", 128, 128}, {"Scene/minibus_paint_blue.png", 128, 128},
        {"Scene/minibus_paint_red.png", 128, 128},    {"Scene/face_1.png", 128, 128},
        {"Scene/face_2.png", 128, 128},         {"Scene/face_3.png", 128, 128},
        {"Scene/face_4.png", 128, 128},         {"Scene/driver_face.png", 128, 128},
        {"Splash/splash_bg.png", 270, 480},     {"Splash/logo_press.png", 400, 400},
        {"Splash/logo_head.png", 200, 120},     {"Splash/logo_star.png", 160, 160},
        {"Splash/logo_board.png", 500, 100},
        {"Hint/hint_hand.png", 220, 260},       {"Hint/hint_button.png", 300, 300},
        {"Hint/hint_glow.png", 360, 360},
    };
    // Every press head's piece has a token, three progress pictures and a projected shadow.
    for (const char* piece : {"Circle", "Square", "Star", "Heart", "Gear", "Moon", "Triangle", "Hexagon", "Flower",
                              "Diamond", "Bolt", "Clover"}) {
        const std::string name = piece;
        // The empty form is the token itself. "Star" gives JinDu/Star.png, Star_Back.png,
        // Star_FillA.png and Star_FillB.png at 256 by 256, and the next line adds
        // TouYing/Star_Shadow.png at 128 by 128. With twelve pieces that makes 60 entries, so a
        // new piece name calls for five new files.
        for (const char* form : {"", "_Back", "_FillA", "_FillB"}) list.push_back({"JinDu/" + name + form + ".png", 256, 256});
        list.push_back({"TouYing/" + name + "_Shadow.png", 128, 128});
    }
    return list;
}

TEST(ArtAssets, EveryPictureExistsDecodesAtItsSizeAndIsNotBlank) {
    // The asset folder is a macro from the build, so the result doesn't depend on the working
    // directory as long as that path is absolute.
    const std::filesystem::path root = std::filesystem::path(STAMPSHOP_DEFAULT_ASSETS) / "Textures";
    for (const ExpectedPicture& want : ExpectedPictures()) {
        // Adds the picture's path to any failure inside this pass of the loop; the size checks
        // below don't name the file themselves.
        SCOPED_TRACE(want.path);
        const std::filesystem::path file = root / want.path;
        if (!std::filesystem::is_regular_file(file)) {
            // A non-fatal failure followed by continue, so a missing file neither ends the test
            // nor reaches the decoder.
            ADD_FAILURE() << "missing: " << file;
            continue;
        }
        int width = 0, height = 0, channels = 0;
        // The final 4 asks for four bytes per pixel whatever the file holds, while channels
        // receives the file's own count. A picture stored without alpha gets 255 there and so
        // counts as visible.
        stbi_uc* pixels = stbi_load(file.string().c_str(), &width, &height, &channels, 4);
        if (pixels == nullptr) {
            ADD_FAILURE() << "cannot decode " << file << ": " << stbi_failure_reason();
            continue;
        }
        EXPECT_EQ(width, want.width);
        EXPECT_EQ(height, want.height);
        bool visible = false;
        // Byte 3 of each four is alpha. The bounds are the decoded size, not the expected one, so
        // a picture of the wrong size is still read within its buffer. The search stops at the
        // first visible pixel.
        for (int i = 0; i < width * height && !visible; ++i) visible = pixels[i * 4 + 3] > 0;
        // The size checks above are EXPECTs, which don't return, so the buffer is released even
        // when they fail.
        stbi_image_free(pixels);
        EXPECT_TRUE(visible) << "fully transparent: " << file;
    }
}

}  // namespace
