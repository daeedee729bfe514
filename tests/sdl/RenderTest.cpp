// The OpenGL device draws hand-made draw lists offscreen; the tests read the screen back and
// look at pixels (y from the bottom). The first test is the tour: a lit box filmed into a render
// texture, shown on the screen through a quad, with a Chinese text and two overlapping quads.
#include <algorithm>
#include <cmath>
#include <set>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "SdlTestSupport.h"
#include "engine/backend/sdl/GlRenderDevice.h"
#include "engine/backend/sdl/GlResources.h"
#include "engine/backend/sdl/LetterBox.h"
#include "engine/backend/sdl/Screenshot.h"
#include "engine/core/Log.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

using namespace engine;
using sdl_test::Picture;

namespace {

const Color kSky{0.19f, 0.30f, 0.47f, 1.0f};

// The engine's cameras: a left-handed look-at, mirrored in z for GL.
CameraPass Filming(glm::vec3 eye, glm::vec3 at, glm::ivec2 size, const RenderTexture* target) {
    CameraPass pass;
    pass.target = target;
    pass.viewport = {0, 0, size.x, size.y};
    pass.clearColor = kSky;
    pass.cameraPosition = eye;
    pass.view = glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) * glm::lookAtLH(eye, at, glm::vec3(0, 1, 0));
    pass.projection = glm::perspective(glm::radians(45.0f), float(size.x) / float(size.y), 0.3f, 100.0f);
    return pass;
}

UIQuad Quad(glm::vec2 lo, glm::vec2 hi, Color c, const Texture* texture = nullptr, glm::vec4 uv = {0, 0, 1, 1}) {
    UIQuad q;
    q.corners[0] = {lo.x, lo.y};
    q.corners[1] = {hi.x, lo.y};
    q.corners[2] = {hi.x, hi.y};
    q.corners[3] = {lo.x, hi.y};
    q.uvs[0] = {uv.x, uv.y};
    q.uvs[1] = {uv.z, uv.y};
    q.uvs[2] = {uv.z, uv.w};
    q.uvs[3] = {uv.x, uv.w};
    q.color = c;
    q.texture = texture;
    return q;
}

// A camera's picture (or any picture) shown as it is: white, opaque, so not blended.
UIQuad Shown(glm::vec2 lo, glm::vec2 hi, const Texture* picture) {
    UIQuad q = Quad(lo, hi, Color(1, 1, 1), picture);
    q.opaque = true;
    return q;
}

// Limits the items after it to the rectangle (canvas units), until a UIClip{} ends it.
UIClip ClipTo(glm::vec2 lo, glm::vec2 hi) {
    UIClip c;
    c.enabled = true;
    c.min = lo;
    c.max = hi;
    return c;
}

UIText Text(std::string s, glm::vec2 lo, glm::vec2 hi, float size, Color c, TextAlign align = TextAlign::MiddleCenter) {
    UIText t;
    t.text = std::move(s);
    t.min = lo;
    t.max = hi;
    t.fontSize = size;
    t.color = c;
    t.align = align;
    return t;
}

CameraPass ScreenPass(Color clear = {0.1f, 0.1f, 0.1f, 1.0f}) {
    CameraPass pass;
    pass.viewport = {0, 0, 540, 960};
    pass.clearColor = clear;
    return pass;
}

// A camera pass that only clears a render texture (items may be added to its canvas).
CameraPass Into(const RenderTexture& rt, Color clear) {
    CameraPass pass;
    pass.target = &rt;
    pass.viewport = {0, 0, rt.width(), rt.height()};
    pass.clearColor = clear;
    return pass;
}

// A material of one colour, unlit: its pixels are that colour wherever it shows.
Material Unlit(Color c) {
    Material m;
    m.shader = ShaderKind::Unlit;
    m.color = c;
    return m;
}

bool Near(glm::ivec4 p, glm::ivec3 want, int tolerance = 12) {
    return std::abs(p.r - want.r) <= tolerance && std::abs(p.g - want.g) <= tolerance && std::abs(p.b - want.b) <= tolerance;
}

bool Whitish(glm::ivec4 p) { return p.r > 190 && p.g > 190 && p.b > 190; }

int Luma(glm::ivec4 p) { return (p.r * 3 + p.g * 6 + p.b) / 10; }

struct TextPixels {
    int inside = 0, outside = 0;
    glm::ivec2 lo{100000}, hi{-1};
};

TextPixels CountWhitish(const Picture& pic, glm::ivec2 lo, glm::ivec2 hi) {
    TextPixels t;
    for (int y = 0; y < pic.height; ++y)
        for (int x = 0; x < pic.width; ++x) {
            if (!Whitish(pic.At(x, y))) continue;
            bool in = x >= lo.x && x < hi.x && y >= lo.y && y < hi.y;
            (in ? t.inside : t.outside)++;
            if (in) {
                t.lo = glm::min(t.lo, glm::ivec2(x, y));
                t.hi = glm::max(t.hi, glm::ivec2(x, y));
            }
        }
    return t;
}

class GlRender : public ::testing::Test {
protected:
    void SetUp() override {
        backend_ = sdl_test::MakeHiddenBackend();
        ASSERT_TRUE(backend_) << "no offscreen OpenGL 3.3 window";
    }
    GlRenderDevice& device() { return backend_->glDevice(); }
    Picture Draw(const DrawList& list) {
        device().Render(list);
        return sdl_test::ReadScreen(device());
    }
    static DrawList Frame(std::vector<CameraPass> passes) {
        DrawList list;
        list.screen = {540, 960};
        list.passes = std::move(passes);
        return list;
    }
    std::unique_ptr<SdlBackend> backend_;
};

TEST_F(GlRender, LitBoxThroughRenderTextureWithChineseTextAndOverlappingQuads) {
    auto box = sdl_test::MakeBox();
    Material orange;
    orange.color = Color(1.0f, 0.55f, 0.2f);
    RenderTexture view(540, 960);

    CameraPass film = Filming({0, 3.0f, -6.0f}, {0, 0, 0}, {540, 960}, &view);
    glm::mat4 model = glm::rotate(glm::mat4(1.0f), glm::radians(35.0f), glm::vec3(0, 1, 0)) * glm::scale(glm::mat4(1.0f), glm::vec3(1.5f));
    film.meshes.push_back({box.get(), &orange, model});
    LightDraw sun;
    sun.direction = glm::normalize(glm::vec3(0.5f, -1.0f, 0.8f));
    LightDraw lamp;
    lamp.directional = false;
    lamp.position = {-2, 2, -2};
    lamp.color = Color(0.6f, 0.7f, 1.0f);
    lamp.range = 8;
    film.lights = {sun, lamp};

    CameraPass screen = ScreenPass();
    screen.ui.push_back(Quad({0, 0}, {540, 960}, Color(1, 1, 1), &view));
    screen.ui.push_back(Text("第1关 冲床等级上限！", {20, 820}, {520, 900}, 40, Color(1, 1, 1)));
    screen.ui.push_back(Quad({100, 20}, {300, 120}, Color(1, 0, 0)));
    screen.ui.push_back(Quad({200, 70}, {400, 170}, Color(0, 1, 0)));

    Picture pic = Draw(Frame({film, screen}));
    ASSERT_EQ(pic.width, 540);
    ASSERT_EQ(pic.height, 960);
    EXPECT_TRUE(SaveRgbaPng(sdl_test::OutputPath("sdl_render_tour.png"), pic.width, pic.height, pic.rgba));

    // The box: many pixels unlike the sky, in several shades (its faces are lit differently).
    glm::ivec3 sky(int(kSky.r * 255 + 0.5f), int(kSky.g * 255 + 0.5f), int(kSky.b * 255 + 0.5f));
    EXPECT_TRUE(Near(pic.At(10, 500), sky, 3)) << "the render texture's clear colour shows around the box";
    int boxPixels = 0, darkest = 255, brightest = 0;
    std::set<int> shades;
    for (int y = 300; y < 700; ++y)
        for (int x = 100; x < 440; ++x) {
            glm::ivec4 p = pic.At(x, y);
            if (Near(p, sky, 30)) continue;
            ++boxPixels;
            darkest = std::min(darkest, Luma(p));
            brightest = std::max(brightest, Luma(p));
            shades.insert(Luma(p) / 16);
        }
    EXPECT_GT(boxPixels, 20000);
    EXPECT_GT(brightest - darkest, 40) << "the faces are shaded, not one flat colour";
    EXPECT_GE(shades.size(), 3u);

    // The text: plenty of white inside its rectangle, spread over its width; hardly any outside.
    TextPixels text = CountWhitish(pic, {20, 820}, {520, 900});
    EXPECT_GT(text.inside, 1500);
    EXPECT_LT(text.outside, 100);
    EXPECT_GT(text.hi.x - text.lo.x, 300) << "ten characters at 40 px";
    EXPECT_NEAR((text.lo.x + text.hi.x) / 2, 270, 12) << "centred";

    // The quads: the front one (green, drawn later) covers the back one where they overlap.
    EXPECT_TRUE(Near(pic.At(150, 40), {255, 0, 0}, 2));
    EXPECT_TRUE(Near(pic.At(250, 95), {0, 255, 0}, 2));
    EXPECT_TRUE(Near(pic.At(350, 150), {0, 255, 0}, 2));
}

TEST_F(GlRender, TextureRowsFromTheTopShowUprightAndSpritesPickTheirPart) {
    // 2x2: top row red, bottom row blue (rows from the top in memory).
    Texture tex(2, 2, {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255});
    tex.filterLinear = false;
    auto shared = std::make_shared<Texture>(tex);
    Sprite topHalf(shared, {0, 1, 2, 1});  // y from the bottom: the upper row
    CameraPass screen = ScreenPass();
    screen.ui.push_back(Quad({0, 0}, {200, 200}, Color(1, 1, 1), shared.get()));
    screen.ui.push_back(Quad({300, 0}, {400, 100}, Color(1, 1, 1), shared.get(), topHalf.uv()));
    Picture pic = Draw(Frame({screen}));
    EXPECT_TRUE(Near(pic.At(100, 180), {255, 0, 0}, 2)) << "the picture's top row is at the quad's top";
    EXPECT_TRUE(Near(pic.At(100, 20), {0, 0, 255}, 2));
    EXPECT_TRUE(Near(pic.At(350, 10), {255, 0, 0}, 2)) << "the sprite of the upper row is red all over";
    EXPECT_TRUE(Near(pic.At(350, 90), {255, 0, 0}, 2));
}

TEST_F(GlRender, ChangedPixelsAreUploadedAgain) {
    auto tex = std::make_shared<Texture>(1, 1, std::vector<uint8_t>{255, 0, 0, 255});
    CameraPass screen = ScreenPass();
    screen.ui.push_back(Quad({0, 0}, {100, 100}, Color(1, 1, 1), tex.get()));
    EXPECT_TRUE(Near(Draw(Frame({screen})).At(50, 50), {255, 0, 0}, 2));
    tex->SetPixels(1, 1, {0, 0, 255, 255});
    EXPECT_TRUE(Near(Draw(Frame({screen})).At(50, 50), {0, 0, 255}, 2));
}

// A picture read from a file gives its pixels back once GL has them, and decodes them again only
// when it must be uploaded again; pixels set in memory are their only copy and stay.
TEST_F(GlRender, PicturesFreeTheirPixelsOnceUploadedAndDecodeAgainWhenNeeded) {
    int decodes = 0;
    auto picture = std::make_shared<Texture>();
    picture->SetDeferredPixels(1, 1, [&decodes] {
        ++decodes;
        return std::vector<uint8_t>{0, 255, 0, 255};
    });
    auto inMemory = std::make_shared<Texture>(1, 1, std::vector<uint8_t>{255, 0, 0, 255});
    CameraPass screen = ScreenPass();
    screen.ui.push_back(Quad({0, 0}, {100, 100}, Color(1, 1, 1), picture.get()));
    screen.ui.push_back(Quad({200, 0}, {300, 100}, Color(1, 1, 1), inMemory.get()));
    for (int frame = 0; frame < 2; ++frame) {
        Picture pic = Draw(Frame({screen}));
        EXPECT_TRUE(Near(pic.At(50, 50), {0, 255, 0}, 2)) << "frame " << frame;
        EXPECT_TRUE(Near(pic.At(250, 50), {255, 0, 0}, 2)) << "frame " << frame;
    }
    EXPECT_EQ(decodes, 1) << "an uploaded picture is not decoded again to be drawn";
    EXPECT_FALSE(picture->pixelsDecoded());
    EXPECT_EQ(inMemory->pixels(), (std::vector<uint8_t>{255, 0, 0, 255}));

    picture->filterLinear = !picture->filterLinear;  // uploaded again, from its decoded pixels
    EXPECT_TRUE(Near(Draw(Frame({screen})).At(50, 50), {0, 255, 0}, 2));
    EXPECT_EQ(decodes, 2);
    EXPECT_EQ(picture->pixels(), (std::vector<uint8_t>{0, 255, 0, 255})) << "whoever reads them gets the same bytes";
    EXPECT_EQ(decodes, 3);
}

TEST_F(GlRender, ClipLimitsTheItemsThatFollowUntilItEnds) {
    CameraPass screen = ScreenPass({0, 0, 0, 1});
    screen.ui.push_back(ClipTo({100, 100}, {200, 200}));
    screen.ui.push_back(Quad({0, 0}, {540, 960}, Color(1, 0, 0)));
    screen.ui.push_back(UIClip{});
    screen.ui.push_back(Quad({300, 300}, {400, 400}, Color(0, 1, 0)));
    Picture pic = Draw(Frame({screen}));
    EXPECT_TRUE(Near(pic.At(150, 150), {255, 0, 0}, 2));
    EXPECT_TRUE(Near(pic.At(250, 150), {0, 0, 0}, 2)) << "clipped away";
    EXPECT_TRUE(Near(pic.At(150, 250), {0, 0, 0}, 2));
    EXPECT_TRUE(Near(pic.At(350, 350), {0, 255, 0}, 2)) << "an empty clip ends clipping";
}

TEST_F(GlRender, TransparentMeshesBlendBackToFrontWhateverTheirOrder) {
    auto square = sdl_test::MakeSquare();
    Material nearGreen, farBlue;
    nearGreen.shader = farBlue.shader = ShaderKind::UnlitTransparent;
    nearGreen.color = Color(0, 1, 0, 0.5f);
    farBlue.color = Color(0, 0, 1, 0.5f);
    CameraPass film = Filming({0, 0, -5}, {0, 0, 0}, {540, 960}, nullptr);
    film.clearColor = Color(0, 0, 0, 1);
    glm::mat4 big = glm::scale(glm::mat4(1.0f), glm::vec3(3.0f));
    // Submitted near first: unsorted, the far one would land on top.
    film.meshes.push_back({square.get(), &nearGreen, glm::translate(glm::mat4(1.0f), {0, 0, -1}) * big});
    film.meshes.push_back({square.get(), &farBlue, glm::translate(glm::mat4(1.0f), {0, 0, 1}) * big});
    glm::ivec4 p = Draw(Frame({film})).At(270, 480);
    EXPECT_NEAR(p.g, 128, 6);
    EXPECT_NEAR(p.b, 64, 6);
}

TEST_F(GlRender, OpaqueMeshesHideWhatIsBehindThem) {
    auto square = sdl_test::MakeSquare();
    Material red = Unlit(Color(1, 0, 0)), green = Unlit(Color(0, 1, 0));
    CameraPass film = Filming({0, 0, -5}, {0, 0, 0}, {540, 960}, nullptr);
    glm::mat4 big = glm::scale(glm::mat4(1.0f), glm::vec3(2.0f));
    film.meshes.push_back({square.get(), &green, glm::translate(glm::mat4(1.0f), {0, 0, -1}) * big});  // nearer, first
    film.meshes.push_back({square.get(), &red, glm::translate(glm::mat4(1.0f), {0, 0, 1}) * big});
    EXPECT_TRUE(Near(Draw(Frame({film})).At(270, 480), {0, 255, 0}, 2));
}

TEST_F(GlRender, OpaqueSurfacesStayOpaqueWhenTheirPictureHasHoles) {
    auto square = sdl_test::MakeSquare();
    auto holes = std::make_shared<Texture>(1, 1, std::vector<uint8_t>{255, 255, 255, 0});
    Material green;
    green.shader = ShaderKind::Unlit;
    green.color = Color(0, 1, 0);
    green.mainTexture = holes;
    RenderTexture view(540, 960);
    CameraPass film = Filming({0, 0, -5}, {0, 0, 0}, {540, 960}, &view);
    film.clearColor = Color(0, 0, 0, 0);  // around the square the picture is see-through
    film.meshes.push_back({square.get(), &green, glm::scale(glm::mat4(1.0f), glm::vec3(2.0f))});
    CameraPass screen = ScreenPass(Color(1, 0, 0, 1));
    screen.ui.push_back(Quad({0, 0}, {540, 960}, Color(1, 1, 1), &view));
    Picture pic = Draw(Frame({film, screen}));
    EXPECT_TRUE(Near(pic.At(270, 480), {0, 255, 0}, 2));
    EXPECT_TRUE(Near(pic.At(10, 10), {255, 0, 0}, 2));
}

// A camera's picture shown at exactly its size is copied, not drawn: the copy must land where the
// drawn picture would, the right way up, keep to a clip, and leave later items on top of it.
TEST_F(GlRender, PictureShownAtItsSizeLooksTheSameCopiedAsDrawn) {
    RenderTexture view(200, 100);
    CameraPass film = Into(view, Color(0, 0, 1, 1));
    film.ui.push_back(Quad({0, 0}, {50, 25}, Color(1, 0, 0)));       // bottom left: red
    film.ui.push_back(Quad({150, 75}, {200, 100}, Color(0, 1, 0)));  // top right: green
    CameraPass screen = ScreenPass(Color(0.5f, 0.5f, 0.5f, 1));
    UIQuad copied = Shown({100, 200}, {300, 300}, &view);
    UIQuad drawn = Quad({100, 500}, {300, 600}, Color(1, 1, 1), &view);  // blended: always drawn
    screen.ui.push_back(copied);
    screen.ui.push_back(drawn);
    screen.ui.push_back(Quad({280, 200}, {300, 220}, Color(1, 1, 0)));  // over the copy
    screen.ui.push_back(ClipTo({100, 700}, {200, 800}));
    screen.ui.push_back(Shown({100, 700}, {300, 800}, &view));
    screen.ui.push_back(UIClip{});
    Picture pic = Draw(Frame({film, screen}));

    for (int y = 0; y < 100; y += 3)
        for (int x = 0; x < 200; x += 3) {
            if (x >= 180 && y < 20) continue;  // under the yellow square
            ASSERT_TRUE(Near(pic.At(100 + x, 200 + y), glm::ivec3(pic.At(100 + x, 500 + y)), 2)) << x << "," << y;
        }
    EXPECT_TRUE(Near(pic.At(110, 205), {255, 0, 0}, 2)) << "the picture's bottom left stays bottom left";
    EXPECT_TRUE(Near(pic.At(290, 295), {0, 255, 0}, 2));
    EXPECT_TRUE(Near(pic.At(200, 250), {0, 0, 255}, 2));
    EXPECT_TRUE(Near(pic.At(290, 210), {255, 255, 0}, 2)) << "what follows the copy lies over it";
    EXPECT_TRUE(Near(pic.At(110, 705), {255, 0, 0}, 2));
    EXPECT_TRUE(Near(pic.At(250, 750), {128, 128, 128}, 2)) << "the clip holds for the copy";
}

TEST_F(GlRender, ProjectorDarkensOnlyWhatLiesInsideItsFrustum) {
    auto floor = sdl_test::MakeFloor();
    Material white;
    white.shader = ShaderKind::Unlit;
    CameraPass film = Filming({0, 6, -0.01f}, {0, 0, 0}, {540, 960}, nullptr);  // looking down
    film.meshes.push_back({floor.get(), &white, glm::scale(glm::mat4(1.0f), glm::vec3(8.0f))});
    Texture shadow(1, 1, {0, 0, 0, 255});
    ProjectorDraw projector;
    glm::mat4 projectorView = glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) *
                              glm::lookAtLH(glm::vec3(0, 3, 0), glm::vec3(0, 0, 0), glm::vec3(0, 0, 1));
    projector.viewProjection = glm::ortho(-0.5f, 0.5f, -0.5f, 0.5f, 0.1f, 10.0f) * projectorView;
    projector.texture = &shadow;
    projector.color = Color(1, 1, 1, 0.5f);  // half strength
    film.projectors.push_back(projector);
    Picture pic = Draw(Frame({film}));
    EXPECT_TRUE(Near(pic.At(270, 480), {128, 128, 128}, 6)) << "under the projector";
    EXPECT_TRUE(Near(pic.At(60, 480), {255, 255, 255}, 2)) << "outside its frustum";
}

// Meshes beyond a projector's frustum are drawn without it; each of the others must still get the
// right projector's picture when two projectors share a program slot or a texture unit in turn.
TEST_F(GlRender, EachMeshIsTintedByTheProjectorsThatReachIt) {
    auto floor = sdl_test::MakeFloor();
    const float unit = floor->bounds().size.x;
    Material white;
    white.shader = ShaderKind::Unlit;
    CameraPass film = Filming({0, 10, -0.01f}, {0, 0, 0}, {540, 960}, nullptr);  // looking down
    auto tile = [&](glm::vec3 at, glm::vec2 size) {
        film.meshes.push_back({floor.get(), &white,
                               glm::scale(glm::translate(glm::mat4(1.0f), at), glm::vec3(size.x / unit, 1, size.y / unit))});
    };
    tile({-1.5f, 0, 1}, {0.8f, 0.8f});  // under the red projector
    tile({0, 0, 1}, {0.8f, 0.8f});      // under none
    tile({1.5f, 0, 1}, {0.8f, 0.8f});   // under the blue one
    tile({0, 0, -1}, {4.0f, 0.8f});     // a strip under both
    Texture red(1, 1, {255, 0, 0, 255}), blue(1, 1, {0, 0, 255, 255});
    auto projector = [&](float x, const Texture& t) {
        ProjectorDraw p;
        glm::mat4 view = glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) *
                         glm::lookAtLH(glm::vec3(x, 3, 0), glm::vec3(x, 0, 0), glm::vec3(0, 0, 1));
        p.viewProjection = glm::ortho(-0.5f, 0.5f, -2.0f, 2.0f, 0.1f, 10.0f) * view;
        p.texture = &t;
        p.color = Color(1, 1, 1, 1);
        film.projectors.push_back(p);
    };
    projector(-1.5f, red);
    projector(1.5f, blue);
    Picture pic = Draw(Frame({film}));
    auto at = [&](glm::vec3 world) {
        glm::vec4 clip = film.projection * film.view * glm::vec4(world, 1.0f);
        glm::vec2 px = (glm::vec2(clip) / clip.w * 0.5f + 0.5f) * glm::vec2(540, 960);
        return pic.At(int(px.x), int(px.y));
    };
    EXPECT_TRUE(Near(at({-1.5f, 0, 1}), {255, 0, 0}, 2));
    EXPECT_TRUE(Near(at({0, 0, 1}), {255, 255, 255}, 2));
    EXPECT_TRUE(Near(at({1.5f, 0, 1}), {0, 0, 255}, 2));
    EXPECT_TRUE(Near(at({-1.5f, 0, -1}), {255, 0, 0}, 2));
    EXPECT_TRUE(Near(at({0, 0, -1}), {255, 255, 255}, 2));
    EXPECT_TRUE(Near(at({1.5f, 0, -1}), {0, 0, 255}, 2));
}

TEST_F(GlRender, TextSitsWhereItsAlignmentPutsIt) {
    struct Case {
        TextAlign align;
        bool left, top;
    } cases[] = {{TextAlign::UpperLeft, true, true}, {TextAlign::LowerRight, false, false}, {TextAlign::UpperRight, false, true},
                 {TextAlign::LowerLeft, true, false}};
    for (const Case& c : cases) {
        CameraPass screen = ScreenPass({0, 0, 0, 1});
        screen.ui.push_back(Text("Go", {100, 100}, {440, 500}, 30, Color(1, 1, 1), c.align));
        TextPixels t = CountWhitish(Draw(Frame({screen})), {100, 100}, {440, 500});
        ASSERT_GT(t.inside, 50) << int(c.align);
        EXPECT_EQ(t.outside, 0) << int(c.align);
        EXPECT_TRUE(c.left ? t.lo.x < 110 : t.hi.x > 430) << int(c.align);
        EXPECT_TRUE(c.top ? t.hi.y > 470 : t.lo.y < 110) << int(c.align);
    }
}

TEST_F(GlRender, TextOutlineSurroundsTheFill) {
    CameraPass screen = ScreenPass({0, 0, 0, 1});
    UIText t = Text("口", {0, 0}, {540, 960}, 120, Color(1, 1, 1));
    t.outline = Color(1, 0, 0, 1);
    screen.ui.push_back(t);
    Picture pic = Draw(Frame({screen}));
    int white = 0, red = 0;
    for (int y = 0; y < pic.height; ++y)
        for (int x = 0; x < pic.width; ++x) {
            glm::ivec4 p = pic.At(x, y);
            white += Whitish(p);
            red += p.r > 200 && p.g < 60 && p.b < 60;
        }
    EXPECT_GT(white, 500);
    EXPECT_GT(red, 300);
}

// Fully faded items are skipped, but only where that changes nothing: an opaque picture draws
// whatever its alpha, and a text with a clear fill may still have an outline.
TEST_F(GlRender, FadedOutItemsAreSkippedOnlyWhenInvisible) {
    CameraPass screen = ScreenPass({0, 0, 0, 1});
    screen.ui.push_back(Quad({0, 0}, {540, 960}, Color(0, 1, 0, 0)));  // faded out: nothing
    Texture plain(1, 1, {255, 255, 255, 255});
    UIQuad opaque = Quad({0, 0}, {100, 100}, Color(0, 0, 1, 0), &plain);
    opaque.opaque = true;
    screen.ui.push_back(opaque);
    UIText t = Text("口", {0, 200}, {540, 960}, 120, Color(1, 1, 1, 0));
    t.outline = Color(1, 0, 0, 1);
    screen.ui.push_back(t);
    Picture pic = Draw(Frame({screen}));
    EXPECT_TRUE(Near(pic.At(50, 50), {0, 0, 255}, 1));
    EXPECT_TRUE(Near(pic.At(270, 150), {0, 0, 0}, 1));
    int white = 0, red = 0;
    for (int y = 200; y < pic.height; ++y)
        for (int x = 0; x < pic.width; ++x) {
            glm::ivec4 p = pic.At(x, y);
            white += Whitish(p);
            red += p.r > 200 && p.g < 60 && p.b < 60;
        }
    EXPECT_EQ(white, 0);
    EXPECT_GT(red, 300);
}

TEST_F(GlRender, TextsAreRasterisedOnceAndReused) {
    CameraPass screen = ScreenPass();
    screen.ui.push_back(Text("金币 123", {0, 0}, {540, 100}, 32, Color(1, 1, 1)));
    screen.ui.push_back(Text("金币 123", {0, 200}, {540, 300}, 32, Color(1, 0, 0)));  // other colour, same picture
    device().Render(Frame({screen}));
    EXPECT_EQ(device().lastFrame().textsRasterised, 1);
    device().Render(Frame({screen}));
    EXPECT_EQ(device().lastFrame().textsRasterised, 0);
    EXPECT_EQ(device().lastFrame().cachedTexts, 1);
}

TEST_F(GlRender, ReleasedRenderTextureIsMadeAgainOnItsNextUse) {
    RenderTexture rt(64, 64);
    CameraPass film = Into(rt, Color(0, 0, 1, 1));
    CameraPass screen = ScreenPass();
    screen.ui.push_back(Quad({0, 0}, {100, 100}, Color(1, 1, 1), &rt));
    EXPECT_TRUE(Near(Draw(Frame({film, screen})).At(50, 50), {0, 0, 255}, 2));
    rt.Release();
    film.clearColor = Color(1, 1, 0, 1);
    EXPECT_TRUE(Near(Draw(Frame({film, screen})).At(50, 50), {255, 255, 0}, 2));
}

// Canvas pictures are drawn near their own size and go without mipmaps (crisp); the same picture
// on a distant surface gets them when the surface first uses it, and averages instead of
// flickering between its texels.
TEST_F(GlRender, APictureGetsMipmapsOnlyOnceASurfaceShowsIt) {
    std::vector<uint8_t> pixels(64 * 64 * 4, 255);  // checks two texels wide
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            if ((x / 2 + y / 2) % 2) std::fill_n(&pixels[size_t(y * 64 + x) * 4], 3, uint8_t(0));
    auto checks = std::make_shared<Texture>(64, 64, pixels);
    CameraPass screen = ScreenPass();
    screen.ui.push_back(Quad({0, 0}, {64, 64}, Color(1, 1, 1), checks.get()));
    auto crisp = [](const Picture& p) { return std::abs(Luma(p.At(10, 10)) - Luma(p.At(12, 10))) > 200; };
    EXPECT_TRUE(crisp(Draw(Frame({screen})))) << "one texel a pixel";

    Material far;
    far.shader = ShaderKind::Unlit;
    far.mainTexture = checks;
    auto square = sdl_test::MakeSquare();
    CameraPass film = Filming({0, 0, -5}, {0, 0, 0}, {540, 960}, nullptr);
    film.meshes.push_back({square.get(), &far, glm::scale(glm::mat4(1.0f), glm::vec3(0.05f))});  // about 12 pixels
    Picture surface = Draw(Frame({film}));
    int lo = 255, hi = 0;
    for (int y = 476; y < 485; ++y)
        for (int x = 266; x < 275; ++x) {
            lo = std::min(lo, Luma(surface.At(x, y)));
            hi = std::max(hi, Luma(surface.At(x, y)));
        }
    EXPECT_NEAR(lo, 128, 40) << "sixty-four texels over a dozen pixels average rather than flicker";
    EXPECT_NEAR(hi, 128, 40);
    EXPECT_TRUE(crisp(Draw(Frame({screen})))) << "still crisp flat";
}

// Each 2x2 block becomes one pixel, rounded to nearest, and the rows turn as every upload's do
// (the picture's top row last).
TEST(GlResourcesHalving, EachBlockIsAveragedAndTheRowsTurn) {
    // 4x4 RGBA: the top two rows' blocks hold 0,1,2,3 and 10,20,30,40 (left) and 255s (right);
    // the bottom blocks are all 8.
    std::vector<uint8_t> rows(4 * 4 * 4, 8);
    const uint8_t topLeft[4][4] = {{0, 0, 0, 0}, {1, 1, 1, 1}, {2, 2, 2, 2}, {3, 3, 3, 3}};
    const int at[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (int i = 0; i < 4; ++i) std::copy_n(topLeft[i], 4, &rows[size_t(at[i][1] * 4 + at[i][0]) * 4]);
    for (int y = 0; y < 2; ++y) std::fill_n(&rows[size_t(y * 4 + 2) * 4], 8, uint8_t(255));
    std::vector<uint8_t> out;
    engine::HalveRowsInto(rows.data(), 4, 4, out);
    ASSERT_EQ(out.size(), size_t(2 * 2 * 4));
    // Output rows from the bottom: row 0 is the picture's bottom (all 8), row 1 its top.
    EXPECT_EQ(out[0], 8);
    EXPECT_EQ(out[4 * 2 + 0], 2) << "(0 + 1 + 2 + 3) / 4, rounded";
    EXPECT_EQ(out[4 * 3 + 3], 255);
}

// In a small window the canvas draws its pictures at half their size: there each is held at half
// its size, which shows the same pixels; drawn larger, it is uploaded again at full size and stays
// so. A picture drawn pixel for pixel (nearest), of odd size or small keeps its full size.
TEST_F(GlRender, PicturesDrawnAtHalfTheirSizeAreHeldAtHalfUntilDrawnLarger) {
    auto checks = [](int w, int h) {  // one texel black, the next white
        std::vector<uint8_t> pixels(size_t(w * h) * 4, 255);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if ((x + y) % 2) std::fill_n(&pixels[size_t(y * w + x) * 4], 3, uint8_t(0));
        return std::make_shared<Texture>(w, h, pixels);
    };
    auto halved = [](const Texture& t) {
        auto data = std::static_pointer_cast<engine::GlTexture>(t.deviceData);
        return data && data->texture && data->halved;
    };
    auto drawnAt = [&](const std::shared_ptr<Texture>& t, float size) {
        CameraPass screen = ScreenPass();
        screen.ui.push_back(Quad({100, 100}, {100 + size, 100 + size}, Color(1, 1, 1), t.get()));
        return Draw(Frame({screen}));
    };
    auto spread = [](const Picture& p, glm::ivec2 lo, glm::ivec2 hi) {
        int least = 255, most = 0;
        for (int y = lo.y; y < hi.y; ++y)
            for (int x = lo.x; x < hi.x; ++x) {
                least = std::min(least, Luma(p.At(x, y)));
                most = std::max(most, Luma(p.At(x, y)));
            }
        return glm::ivec2(least, most);
    };
    auto picture = checks(128, 128);
    const Picture half = drawnAt(picture, 64);
    EXPECT_TRUE(halved(*picture)) << "drawn at half its size";
    const glm::ivec2 grey = spread(half, {104, 104}, {160, 160});
    EXPECT_NEAR(grey.x, 128, 12) << "each pixel the average of the four texels it covers";
    EXPECT_NEAR(grey.y, 128, 12);
    const Picture full = drawnAt(picture, 128);
    EXPECT_FALSE(halved(*picture)) << "drawn at its size: uploaded again at full size";
    EXPECT_GT(std::abs(Luma(full.At(150, 150)) - Luma(full.At(151, 150))), 200) << "one texel a pixel again";
    drawnAt(picture, 64);
    EXPECT_FALSE(halved(*picture)) << "and not halved again";

    const struct {
        const char* what;
        std::shared_ptr<Texture> texture;
        bool nearest;
    } kept[] = {{"drawn pixel for pixel", checks(128, 128), true},
                {"of odd width", checks(129, 128), false},
                {"small", checks(32, 32), false}};
    for (const auto& k : kept) {
        k.texture->filterLinear = !k.nearest;
        drawnAt(k.texture, float(k.texture->width()) / 2);
        EXPECT_FALSE(halved(*k.texture)) << k.what;
    }
}

// A render texture nobody draws into or shows gives its GL memory back after a while; one shown
// every frame keeps its picture, whether or not its camera still films.
TEST_F(GlRender, IdleRenderTexturesGiveTheirMemoryBackAndShownOnesKeepTheirPicture) {
    RenderTexture rt(64, 64);
    CameraPass film = Into(rt, Color(0, 0, 1, 1));
    CameraPass shown = ScreenPass();
    shown.ui.push_back(Quad({0, 0}, {100, 100}, Color(1, 1, 1), &rt));
    EXPECT_TRUE(Near(Draw(Frame({film, shown})).At(50, 50), {0, 0, 255}, 2));
    for (uint64_t i = 0; i < GlResources::kIdleFrames + 10; ++i) device().Render(Frame({shown}));
    EXPECT_TRUE(Near(Draw(Frame({shown})).At(50, 50), {0, 0, 255}, 2)) << "shown, so kept";
    for (uint64_t i = 0; i < GlResources::kIdleFrames + 2; ++i) device().Render(Frame({ScreenPass()}));
    EXPECT_TRUE(Near(Draw(Frame({shown})).At(50, 50), {26, 26, 26}, 2)) << "idle: freed, and made again cleared";
    EXPECT_TRUE(Near(Draw(Frame({film, shown})).At(50, 50), {0, 0, 255}, 2)) << "filmed into again";
}

// A picture left undrawn gives its GL copy back and is uploaded again (decoded again) when it is
// drawn once more; one drawn every frame stays.
TEST_F(GlRender, IdlePicturesGiveTheirCopyBackAndShowAgainWhenDrawn) {
    int decodes = 0;
    auto idle = std::make_shared<Texture>();
    idle->SetDeferredPixels(1, 1, [&decodes] {
        ++decodes;
        return std::vector<uint8_t>{0, 255, 0, 255};
    });
    auto busy = std::make_shared<Texture>(1, 1, std::vector<uint8_t>{255, 0, 0, 255});
    CameraPass both = ScreenPass(), busyOnly = ScreenPass();
    both.ui.push_back(Quad({0, 0}, {100, 100}, Color(1, 1, 1), idle.get()));
    both.ui.push_back(Quad({200, 0}, {300, 100}, Color(1, 1, 1), busy.get()));
    busyOnly.ui.push_back(both.ui[1]);
    EXPECT_TRUE(Near(Draw(Frame({both})).At(50, 50), {0, 255, 0}, 2));
    for (uint64_t i = 0; i < GlResources::kIdlePictureFrames - 5; ++i) device().Render(Frame({busyOnly}));
    EXPECT_TRUE(Near(Draw(Frame({both})).At(50, 50), {0, 255, 0}, 2));
    EXPECT_EQ(decodes, 1) << "not idle long enough: kept";
    for (uint64_t i = 0; i < GlResources::kIdlePictureFrames + 2; ++i) device().Render(Frame({busyOnly}));
    const Picture again = Draw(Frame({both}));
    EXPECT_TRUE(Near(again.At(50, 50), {0, 255, 0}, 2)) << "uploaded again";
    EXPECT_TRUE(Near(again.At(250, 50), {255, 0, 0}, 2)) << "drawn every frame: kept";
    EXPECT_EQ(decodes, 2);
}

// A camera's picture stretched opaque and untinted takes a program that samples it alone; a tint
// or blending must still take the picture's own program and show.
TEST_F(GlRender, AStretchedCameraPictureKeepsItsTintAndBlending) {
    RenderTexture view(16, 16);
    struct Case {
        const char* what;
        Color tint;
        bool opaque;
        glm::ivec3 want;
    } cases[] = {
        {"untinted, opaque", Color(1, 1, 1), true, {204, 153, 102}},
        {"tinted, opaque", Color(0.5f, 1, 0), true, {102, 153, 0}},
        {"half seen, blended over black", Color(1, 1, 1, 0.5f), false, {102, 77, 51}},
    };
    for (const Case& c : cases) {
        CameraPass film = Into(view, Color(0.8f, 0.6f, 0.4f, 1));
        CameraPass screen = ScreenPass(Color(0, 0, 0, 1));
        UIQuad picture = Quad({0, 0}, {540, 960}, c.tint, &view);
        picture.opaque = c.opaque;
        screen.ui.push_back(picture);
        Picture pic = Draw(Frame({film, screen}));
        EXPECT_TRUE(Near(pic.At(270, 480), c.want, 3)) << c.what;
        EXPECT_TRUE(Near(pic.At(3, 955), c.want, 3)) << c.what << ": the picture covers the screen";
    }
}

// The screen is drawn straight into the window between the bars. The offscreen video driver
// keeps the drawing surface it was made with, so the window starts wide and is then narrowed
// (a resize that stays inside that surface).
TEST_F(GlRender, WideWindowKeepsTheScreenAtNineBySixteen) {
    backend_ = sdl_test::MakeHiddenBackend(1000, 960);
    ASSERT_TRUE(backend_);
    RenderTexture view(40, 40);
    for (int windowWidth : {1000, 800, 1000}) {
        SCOPED_TRACE(windowWidth);
        backend_->SetWindowSize(windowWidth, 960);
        EXPECT_EQ(device().screenSize(), glm::ivec2(540, 960));
        // A white screen with a red square at its top-left corner and a blue one at its bottom-right;
        // a camera's green picture copied at its own size, and a clip: both placed past the bar.
        CameraPass film = Into(view, Color(0, 1, 0, 1));
        CameraPass screen = ScreenPass(Color(1, 1, 1, 1));
        screen.ui.push_back(Quad({0, 940}, {20, 960}, Color(1, 0, 0)));
        screen.ui.push_back(Quad({520, 0}, {540, 20}, Color(0, 0, 1)));
        screen.ui.push_back(Shown({100, 100}, {140, 140}, &view));
        screen.ui.push_back(ClipTo({300, 300}, {320, 320}));
        screen.ui.push_back(Quad({200, 200}, {400, 400}, Color(1, 0, 0)));
        screen.ui.push_back(UIClip{});
        Picture pic = Draw(Frame({film, screen}));
        ASSERT_EQ(pic.width, 540);
        ASSERT_EQ(pic.height, 960);
        EXPECT_TRUE(Near(pic.At(0, 959), {255, 0, 0}, 1));
        EXPECT_TRUE(Near(pic.At(25, 930), {255, 255, 255}, 1));
        EXPECT_TRUE(Near(pic.At(539, 0), {0, 0, 255}, 1));
        EXPECT_TRUE(Near(pic.At(514, 25), {255, 255, 255}, 1));
        EXPECT_TRUE(Near(pic.At(120, 120), {0, 255, 0}, 1));
        EXPECT_TRUE(Near(pic.At(95, 120), {255, 255, 255}, 1));
        EXPECT_TRUE(Near(pic.At(310, 310), {255, 0, 0}, 1));
        EXPECT_TRUE(Near(pic.At(290, 310), {255, 255, 255}, 1));
    }
}

// Screenshots come from a read-back before each swap (the window's buffer is undefined after it):
// always the frame shown last, never one from before, and nothing while the screen is not kept.
TEST_F(GlRender, ScreenIsReadBackOnlyWhileKept) {
    CameraPass red = ScreenPass(Color(1, 0, 0, 1)), blue = ScreenPass(Color(0, 0, 1, 1));
    EXPECT_TRUE(Near(Draw(Frame({red})).At(270, 480), {255, 0, 0}, 1));
    EXPECT_TRUE(Near(Draw(Frame({blue})).At(270, 480), {0, 0, 255}, 1));
    device().KeepScreen(false);
    device().Render(Frame({red}));
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    EXPECT_FALSE(device().ReadScreen(rgba, w, h));
    EXPECT_TRUE(engine::log::Contains("keeps no frame"));
    device().KeepScreen(true);
    EXPECT_FALSE(device().ReadScreen(rgba, w, h)) << "a frame from before the screen was kept again";
    EXPECT_TRUE(Near(Draw(Frame({red})).At(270, 480), {255, 0, 0}, 1));
}

TEST_F(GlRender, ScreenshotIsAPngFile) {
    CameraPass screen = ScreenPass(Color(0, 0.5f, 0, 1));
    device().Render(Frame({screen}));
    std::string file = sdl_test::OutputPath("sdl_screenshot_test.png");
    std::remove(file.c_str());
    ASSERT_TRUE(WriteScreenshotPng(device(), file));
    FILE* f = std::fopen(file.c_str(), "rb");
    ASSERT_TRUE(f);
    unsigned char magic[8] = {};
    EXPECT_EQ(std::fread(magic, 1, 8, f), 8u);
    std::fclose(f);
    EXPECT_EQ(magic[1], 'P');
    EXPECT_EQ(magic[2], 'N');
    EXPECT_EQ(magic[3], 'G');
}

// The debug mode's counts, draw by draw: a floor seen from above with a post standing on its far
// half. The post's middle lies farther than the floor's, but the floor's far corner farther
// still, so the post goes first: the floor covers the pixels behind the post and fails the depth
// test there (covered, not drawn), and nothing drawn is hidden afterwards. A canvas quad counts
// its own pixels exactly.
TEST_F(GlRender, PixelCountsTellCoveredFromDrawnFromSeen) {
    ASSERT_TRUE(device().CountPixels(true));
    Material floorMaterial, postMaterial;
    floorMaterial.shader = postMaterial.shader = ShaderKind::Unlit;
    floorMaterial.name = "floor";
    postMaterial.name = "post";
    auto plane = sdl_test::MakeFloor();
    auto square = sdl_test::MakeSquare();
    CameraPass film = Filming({0, 3, -6}, {0, 0, 0}, {540, 960}, nullptr);
    film.meshes.push_back({plane.get(), &floorMaterial, glm::scale(glm::mat4(1.0f), glm::vec3(8.0f))});
    film.meshes.push_back({square.get(), &postMaterial,
                           glm::translate(glm::mat4(1.0f), {0, 1, 1.5f}) * glm::scale(glm::mat4(1.0f), glm::vec3(2.0f))});
    film.ui.push_back(Quad({10, 10}, {110, 60}, Color(1, 1, 1, 0.5f)));
    device().Render(Frame({film}));

    const GlRenderDevice::PixelFrame& f = device().lastPixels();
    EXPECT_EQ(f.screenPixels, 540 * 960);
    auto find = [&](const std::string& what) -> const GlRenderDevice::PixelDraw* {
        for (const auto& d : f.draws)
            if (d.what.find(what) != std::string::npos) return &d;
        return nullptr;
    };
    const auto* floor = find("/ floor");
    const auto* post = find("/ post");
    const auto* quad = find("a plain quad");
    ASSERT_TRUE(floor && post && quad) << f.draws.size() << " draws";
    EXPECT_GT(post->drawn, 20000u);
    EXPECT_EQ(post->covered, post->drawn);
    EXPECT_EQ(post->seen, post->drawn);
    ASSERT_GE(floor->covered, floor->drawn);
    EXPECT_GT(floor->covered - floor->drawn, post->drawn / 4) << "behind the post: covered, not drawn";
    EXPECT_EQ(floor->seen, floor->drawn) << "nothing of the floor drawn is hidden later";
    EXPECT_EQ(quad->drawn, 100u * 50u);
    EXPECT_EQ(quad->seen, quad->drawn);
    uint64_t drawn = 0;
    for (const auto& d : f.draws) drawn += d.drawn;
    EXPECT_DOUBLE_EQ(f.drawnScreens(), double(drawn) / (540.0 * 960.0));
    // The counts do not change the picture: the floor is seen below the post.
    const Picture pic = sdl_test::ReadScreen(device());
    EXPECT_FALSE(Near(pic.At(270, 200), {0x30, 0x4C, 0x78}, 8)) << "the floor, not the sky";

    ASSERT_TRUE(device().CountPixels(false));
    device().Render(Frame({film}));
    EXPECT_TRUE(device().lastPixels().draws.empty());
}

// A 3D area at half the screen's pixels, stretched onto it under a text at the screen's own: the
// box looks as it does at full size (its edge within a pixel or two, its colour the same), each
// of its pixels a 2x2 square of the screen's, and the text keeps single-pixel steps.
TEST_F(GlRender, AThreeDAreaAtHalfScaleIsStretchedPixelForPixelUnderCrispText) {
    auto box = sdl_test::MakeBox();
    Material orange;
    orange.shader = ShaderKind::Unlit;
    orange.color = Color(1.0f, 0.55f, 0.2f);
    const glm::mat4 model = glm::rotate(glm::mat4(1.0f), glm::radians(35.0f), glm::vec3(0, 1, 0));
    auto shoot = [&](RenderTexture& view) {
        CameraPass film = Filming({0, 3.0f, -6.0f}, {0, 0, 0}, {view.width(), view.height()}, &view);
        film.meshes.push_back({box.get(), &orange, model});
        CameraPass screen = ScreenPass();
        screen.clear = ClearMode::DepthOnly;  // as the game's canvas camera: the picture paints it all
        screen.ui.push_back(Shown({0, 0}, {540, 960}, &view));
        screen.ui.push_back(Text("GO", {170, 60}, {370, 200}, 96, Color(1, 1, 1)));
        return Draw(Frame({film, screen}));
    };
    RenderTexture full(540, 960), half(16, 16);
    half.FollowScreen(0.5f);
    half.FitScreen({540, 960});
    ASSERT_EQ(half.width(), 270);
    const Picture sharp = shoot(full);
    const Picture scaled = shoot(half);
    EXPECT_TRUE(SaveRgbaPng(sdl_test::OutputPath("sdl_render_half_scale.png"), scaled.width, scaled.height, scaled.rgba));

    // Every 2x2 square of the 3D area above the text is one colour.
    int uneven = 0;
    for (int y = 300; y < 700; y += 2)
        for (int x = 100; x < 440; x += 2) {
            const glm::ivec4 p = scaled.At(x, y);
            if (scaled.At(x + 1, y) != p || scaled.At(x, y + 1) != p || scaled.At(x + 1, y + 1) != p) ++uneven;
        }
    EXPECT_EQ(uneven, 0);
    // The box covers nearly the same pixels in the same colour.
    int boxSharp = 0, boxScaled = 0, apart = 0;
    const glm::ivec3 box3(255, 140, 51);
    for (int y = 300; y < 700; ++y)
        for (int x = 100; x < 440; ++x) {
            const bool a = Near(sharp.At(x, y), box3, 4), b = Near(scaled.At(x, y), box3, 4);
            boxSharp += a;
            boxScaled += b;
            apart += a != b;
        }
    EXPECT_GT(boxSharp, 20000);
    EXPECT_LT(apart, boxSharp / 20) << "only along the box's edges";
    EXPECT_NEAR(boxScaled, boxSharp, boxSharp / 20);
    // The text is drawn at the screen's pixels: the same in both pictures.
    int textApart = 0;
    for (int y = 60; y < 200; ++y)
        for (int x = 170; x < 370; ++x)
            if (Whitish(sharp.At(x, y)) != Whitish(scaled.At(x, y))) ++textApart;
    EXPECT_EQ(textApart, 0);
    TextPixels text = CountWhitish(scaled, {170, 60}, {370, 200});
    EXPECT_GT(text.inside, 1500);
}

}  // namespace

// Still scenery (merged scenery that never moves) is drawn once, kept, and copied while it stays:
// each frame must look as the same scene drawn from scratch, whatever moved since, on the screen
// and in a render texture. What moves: a mesh in front of the scenery and one behind it (the
// copy's depth must still hide it), a projector over it, the camera; what changes: a colour.
TEST_F(GlRender, StillSceneryIsCopiedWhileItStaysAndDrawnAgainWhenItChanges) {
    ASSERT_TRUE(device().CountPixels(true));  // the counts name the copy
    auto plane = sdl_test::MakeFloor();
    auto box = sdl_test::MakeBox();
    auto square = sdl_test::MakeSquare();
    Material floor, wall, front, behind;
    floor.name = "floor";  // lit, so that the lights are part of what is kept
    wall.shader = front.shader = behind.shader = ShaderKind::Unlit;
    front.color = Color(0, 1, 0);
    behind.color = Color(0, 0, 1);
    Texture shadow(1, 1, {0, 0, 0, 255});
    RenderTexture view(540, 960);

    struct Step {
        const char* what;
        float frontX;   // the green square in front
        Color wallColor;
        float shadowX;  // the projector over the floor
        glm::vec3 eye;
        bool sceneryChanged;  // then its first frame draws it
    };
    const Color red(1, 0, 0), orange(1, 0.5f, 0);
    const glm::vec3 eye(0, 4, -6), lower(0, 3, -6.5f);
    const Step steps[] = {
        {"as first drawn", -0.5f, red, -0.6f, eye, true},
        {"the square in front moved", 0.5f, red, -0.6f, eye, false},
        {"the projector moved", 0.5f, red, 0.6f, eye, false},
        {"the wall's colour changed", 0.5f, orange, 0.6f, eye, true},
        {"the camera moved", 0.5f, orange, 0.6f, lower, true},
    };
    auto scene = [&](const Step& s, bool still, const RenderTexture* target) {
        wall.color = s.wallColor;
        CameraPass film = Filming(s.eye, {0, 0, 0}, {540, 960}, target);
        film.lights.push_back(LightDraw{true, glm::normalize(glm::vec3(0.3f, -1, 0.4f)), {}, Color(1, 1, 1), 0.8f, 10});
        film.meshes.push_back({plane.get(), &floor, glm::scale(glm::mat4(1.0f), glm::vec3(8.0f)), still});
        film.meshes.push_back({box.get(), &wall,
                               glm::translate(glm::mat4(1.0f), {0, 0.6f, 1}) * glm::scale(glm::mat4(1.0f), {3.0f, 1.2f, 0.4f}), still});
        film.meshes.push_back({square.get(), &front,
                               glm::translate(glm::mat4(1.0f), {s.frontX, 1.0f, -1.5f}) * glm::scale(glm::mat4(1.0f), glm::vec3(0.8f))});
        // Behind the wall and reaching above it: only its upper part shows.
        film.meshes.push_back({square.get(), &behind,
                               glm::translate(glm::mat4(1.0f), {0, 0.9f, 2.5f}) * glm::scale(glm::mat4(1.0f), glm::vec3(1.6f))});
        ProjectorDraw p;
        p.viewProjection = glm::ortho(-0.35f, 0.35f, -0.35f, 0.35f, 0.1f, 10.0f) *
                           glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) *
                           glm::lookAtLH(glm::vec3(s.shadowX, 3, -2.5f), glm::vec3(s.shadowX, 0, -2.5f), glm::vec3(0, 0, 1));
        p.texture = &shadow;
        p.color = Color(1, 1, 1, 0.6f);
        film.projectors.push_back(p);
        std::vector<CameraPass> passes{film};
        if (target) {
            CameraPass screen = ScreenPass();
            screen.ui.push_back(Shown({0, 0}, {540, 960}, target));
            passes.push_back(screen);
        }
        return Frame(passes);
    };
    auto copiedThisFrame = [&] {
        for (const auto& d : device().lastPixels().draws)
            if (d.what.find("kept picture") != std::string::npos) return true;
        return false;
    };
    for (const RenderTexture* target : std::vector<const RenderTexture*>{nullptr, &view}) {
        SCOPED_TRACE(target ? "into a render texture" : "onto the screen");
        for (const Step& s : steps) {
            SCOPED_TRACE(s.what);
            // The first frame of a changed scenery draws it; it is kept once it shows again.
            Draw(scene(s, true, target));
            EXPECT_EQ(copiedThisFrame(), !s.sceneryChanged);
            Draw(scene(s, true, target));
            const Picture copied = Draw(scene(s, true, target));
            EXPECT_TRUE(copiedThisFrame());
            const Picture drawn = Draw(scene(s, false, target));
            EXPECT_FALSE(copiedThisFrame());
            ASSERT_EQ(copied.rgba.size(), drawn.rgba.size());
            int differ = 0;
            for (size_t i = 0; i < copied.rgba.size(); ++i) differ += std::abs(int(copied.rgba[i]) - int(drawn.rgba[i])) > 2;
            // Edges may fall a pixel apart between the screen and a framebuffer of its own.
            EXPECT_LT(differ, 540 * 960 / 200) << "channels that differ from the scene drawn from scratch";
            auto atWorld = [&](const Picture& pic, glm::vec3 world) {
                CameraPass film = Filming(s.eye, {0, 0, 0}, {540, 960}, nullptr);
                glm::vec4 clip = film.projection * film.view * glm::vec4(world, 1.0f);
                glm::vec2 px = (glm::vec2(clip) / clip.w * 0.5f + 0.5f) * glm::vec2(540, 960);
                return pic.At(int(px.x), int(px.y));
            };
            EXPECT_TRUE(Near(atWorld(copied, {s.frontX, 1.0f, -1.5f}), {0, 255, 0}, 2)) << "the square in front, where it is";
            EXPECT_FALSE(Near(atWorld(copied, {-s.frontX, 1.0f, -1.5f}), {0, 255, 0}, 60)) << "and not where it was";
            const glm::ivec4 wallPixel = atWorld(copied, {0, 1.0f, 0.8f});  // the square lies behind it
            EXPECT_TRUE(Near(wallPixel, glm::ivec3(glm::vec3(s.wallColor.r, s.wallColor.g, s.wallColor.b) * 255.0f), 3))
                << "the wall, not the square behind it: " << wallPixel.r << "," << wallPixel.g << "," << wallPixel.b;
            EXPECT_TRUE(Near(atWorld(copied, {0, 1.6f, 2.5f}), {0, 0, 255}, 2)) << "the square behind shows above the wall";
            EXPECT_LT(Luma(atWorld(copied, {s.shadowX, 0, -2.5f})), Luma(atWorld(copied, {-s.shadowX, 0, -2.5f})) - 40)
                << "the shadow where the projector is now";
        }
    }
}

// The window has no depth of its own, so every camera with meshes draws on a stage, also one
// that keeps no picture: no still scenery, part of the screen, or a clear of depth alone over
// what earlier cameras painted. Each frame must look as drawn straight on a window with depth:
// a mesh behind another, drawn after it, stays hidden, and what lay on the window stays.
TEST_F(GlRender, CamerasThatKeepNothingDrawWithDepthOnAWindowWithoutIt) {
    auto square = sdl_test::MakeSquare();
    Material yellow = Unlit(Color(1, 1, 0)), cyan = Unlit(Color(0, 1, 1));
    const struct {
        const char* what;
        ClearMode clear;
        glm::ivec4 viewport;  // empty: the whole screen
        bool still;
    } cases[] = {
        {"no still scenery, the whole screen", ClearMode::SolidColor, {0, 0, 0, 0}, false},
        {"no still scenery, part of the screen", ClearMode::SolidColor, {40, 100, 300, 400}, false},
        {"depth cleared alone, the whole screen", ClearMode::DepthOnly, {0, 0, 0, 0}, false},
        {"depth cleared alone, part of the screen, still scenery", ClearMode::DepthOnly, {40, 100, 300, 400}, true},
        {"nothing cleared, part of the screen", ClearMode::Nothing, {40, 100, 300, 400}, false},
    };
    auto frame = [&](const auto& c) {
        CameraPass under = Filming({0, 0, -3}, {0, 0, 0}, {540, 960}, nullptr);  // paints the window first
        under.clearColor = Color(0.2f, 0.4f, 0.6f, 1);
        under.ui.push_back(Quad({0, 0}, {270, 960}, Color(1, 0, 0)));
        CameraPass film = Filming({0, 0, -3}, {0, 0, 0}, c.viewport.z > 0 ? glm::ivec2(c.viewport.z, c.viewport.w) : glm::ivec2(540, 960), nullptr);
        film.viewport = c.viewport;
        film.clear = c.clear;
        film.clearColor = Color(1, 0, 1, 1);
        film.meshes.push_back({square.get(), &yellow, glm::scale(glm::mat4(1.0f), glm::vec3(0.5f)), c.still});
        // Behind it, drawn after it (nearest first): only depth keeps it behind.
        film.meshes.push_back(
            {square.get(), &cyan, glm::translate(glm::mat4(1.0f), {0.3f, 0, 1.5f}) * glm::scale(glm::mat4(1.0f), glm::vec3(1.2f)), c.still});
        return Frame({under, film});
    };
    std::vector<Picture> staged;
    for (const auto& c : cases) {
        Draw(frame(c));
        staged.push_back(Draw(frame(c)));
    }
    backend_ = sdl_test::MakeHiddenBackend(540, 960, true);
    ASSERT_TRUE(backend_);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        const Picture drawn = Draw(frame(cases[i]));
        ASSERT_EQ(staged[i].rgba.size(), drawn.rgba.size());
        int differ = 0;
        for (size_t k = 0; k < drawn.rgba.size(); ++k) differ += std::abs(int(staged[i].rgba[k]) - int(drawn.rgba[k])) > 2;
        EXPECT_LT(differ, 540 * 960 / 200) << "channels that differ from the frame on a window with depth";
        const glm::ivec4 v = cases[i].viewport.z > 0 ? cases[i].viewport : glm::ivec4(0, 0, 540, 960);
        const glm::ivec2 middle(v.x + v.z / 2, v.y + v.w / 2);
        EXPECT_TRUE(Near(drawn.At(middle.x, middle.y), {255, 255, 0}, 3)) << "the nearer mesh, on the window with depth";
        EXPECT_TRUE(Near(staged[i].At(middle.x, middle.y), {255, 255, 0}, 3)) << "the nearer mesh, in front of the one behind";
    }
}

// A camera with still scenery over the whole screen hands its stage over: the canvas and the
// cameras after it are drawn on it, upside down, and it reaches the window turned the right way
// up (the window has no depth of its own). Everything placed by rows must land where it lands drawn straight on the window: a corner
// item, a clip, a camera's picture copied at its size, a text, a later camera in part of the
// screen with its own clear, a mesh above its middle and one behind it.
TEST_F(GlRender, AScreenDrawnOnAStageLooksAsDrawnOnTheWindow) {
    ASSERT_TRUE(device().CountPixels(true));  // the counts name the copies
    auto plane = sdl_test::MakeFloor();
    auto square = sdl_test::MakeSquare();
    Material floor, yellow = Unlit(Color(1, 1, 0)), cyan = Unlit(Color(0, 1, 1));
    RenderTexture picture(40, 40);
    auto scene = [&](bool still) {
        CameraPass film = Filming({0, 4, -6}, {0, 0, 0}, {540, 960}, nullptr);
        film.lights.push_back(LightDraw{true, glm::normalize(glm::vec3(0.3f, -1, 0.4f)), {}, Color(1, 1, 1), 0.8f, 10});
        film.meshes.push_back({plane.get(), &floor, glm::scale(glm::mat4(1.0f), glm::vec3(8.0f)), still});
        film.ui.push_back(Quad({0, 900}, {60, 960}, Color(1, 0, 0)));
        film.ui.push_back(Shown({100, 700}, {140, 740}, &picture));
        film.ui.push_back(ClipTo({300, 100}, {340, 140}));
        film.ui.push_back(Quad({200, 0}, {540, 300}, Color(0, 0, 1)));
        film.ui.push_back(UIClip{});
        film.ui.push_back(Text("停", {300, 800}, {500, 900}, 60, Color(1, 1, 1)));
        // A later camera on the lower left: its own clear, a mesh above the middle of its view.
        CameraPass inset = Filming({0, 0, -3}, {0, 0, 0}, {200, 200}, nullptr);
        inset.viewport = {20, 40, 200, 200};
        inset.clearColor = Color(1, 0, 1, 1);
        inset.meshes.push_back(
            {square.get(), &yellow, glm::translate(glm::mat4(1.0f), {0, 0.5f, 0}) * glm::scale(glm::mat4(1.0f), glm::vec3(0.4f))});
        // Behind it, drawn after it (nearest first): only depth keeps it behind.
        inset.meshes.push_back(
            {square.get(), &cyan, glm::translate(glm::mat4(1.0f), {0, 0.5f, 1.5f}) * glm::scale(glm::mat4(1.0f), glm::vec3(1.2f))});
        CameraPass filmed = Into(picture, Color(0, 1, 0, 1));  // green, its top half red
        filmed.ui.push_back(Quad({0, 20}, {40, 40}, Color(1, 0, 0)));
        return Frame({filmed, film, inset});
    };
    auto handedOver = [&] {
        for (const auto& d : device().lastPixels().draws)
            if (d.what.find("stage shown") != std::string::npos) return true;
        return false;
    };
    Draw(scene(true));
    Draw(scene(true));
    const Picture staged = Draw(scene(true));
    EXPECT_TRUE(handedOver());
    // The same frame straight on a window that has depth of its own (nothing kept, no stage).
    backend_ = sdl_test::MakeHiddenBackend(540, 960, true);
    ASSERT_TRUE(backend_ && device().CountPixels(true));
    const Picture drawn = Draw(scene(false));
    EXPECT_FALSE(handedOver());
    ASSERT_EQ(staged.rgba.size(), drawn.rgba.size());
    int differ = 0;
    for (size_t i = 0; i < staged.rgba.size(); ++i) differ += std::abs(int(staged.rgba[i]) - int(drawn.rgba[i])) > 2;
    EXPECT_LT(differ, 540 * 960 / 200) << "channels that differ from the screen drawn on the window";
    const struct {
        const char* what;
        glm::ivec2 at;
        glm::ivec3 color;
    } spots[] = {
        {"the corner item, top left", {30, 930}, {255, 0, 0}},
        {"the camera's picture, copied: its lower half", {120, 705}, {0, 255, 0}},
        {"and its upper half", {120, 735}, {255, 0, 0}},
        {"the clipped item, inside the clip", {320, 120}, {0, 0, 255}},
        {"the inset camera's clear", {40, 60}, {255, 0, 255}},
        {"the inset camera's mesh, in the upper half of its view", {120, 190}, {255, 255, 0}},
        {"a mesh behind it, where it shows", {120, 140}, {0, 255, 255}},
        {"below both", {120, 90}, {255, 0, 255}},
    };
    for (const auto& s : spots) {
        EXPECT_TRUE(Near(staged.At(s.at.x, s.at.y), s.color, 3)) << s.what;
        EXPECT_TRUE(Near(drawn.At(s.at.x, s.at.y), s.color, 3)) << s.what << " (drawn on the window)";
    }
    EXPECT_FALSE(Near(staged.At(250, 50), {0, 0, 255}, 60)) << "the clipped item, outside the clip";
    const TextPixels text = CountWhitish(staged, {300, 800}, {500, 900});
    EXPECT_GT(text.inside, 100) << "the text, in its rectangle";
}
