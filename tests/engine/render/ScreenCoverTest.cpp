// A camera's picture covering the screen: what lies under it leaves the draw list, and its camera
// films straight onto the screen when nothing else needs the picture; once it stops, it fills
// its texture one last time.
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ScreenCover.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "../ui/UIFixture.h"

using namespace engine;

namespace {

// Checks how ShortenCoveredScreen rewrites a draw list when a camera's picture fills the screen,
// first on lists built by hand and then through the render step. Frame holds a fresh list of three
// passes; each case changes one thing in it, runs the function and looks at the returned textures
// and the remaining passes. The last fixture builds the same situation from real cameras and a raw
// image, to follow what happens from one build to the next.
constexpr glm::ivec2 kScreen{540, 960};

// Corners and texture coordinates go round in the same order, starting at lo, so the whole texture
// is shown once and unturned. The cases below spoil one of these values at a time.
UIQuad Quad(const Texture* texture, glm::vec2 lo, glm::vec2 hi, bool opaque = true) {
    UIQuad q;
    q.corners[0] = lo;
    q.corners[1] = {hi.x, lo.y};
    q.corners[2] = hi;
    q.corners[3] = {lo.x, hi.y};
    q.uvs[0] = {0, 0};
    q.uvs[1] = {1, 0};
    q.uvs[2] = {1, 1};
    q.uvs[3] = {0, 1};
    q.texture = texture;
    q.opaque = opaque;
    return q;
}

// Built in place: GCC 12 takes copies of a variant with a string inside for out-of-bounds writes.
void Add(CameraPass& pass, const UIQuad& q) { pass.ui.emplace_back(std::in_place_type<UIQuad>, q); }

// The game's shape of frame: a street camera filming into its texture, a screen camera under
// everything, and the window camera whose canvas shows the street full screen under a button.
struct Frame {
    // As large as the screen, which is one of the conditions for filming straight onto it.
    std::shared_ptr<RenderTexture> street = std::make_shared<RenderTexture>(kScreen.x, kScreen.y);
    std::shared_ptr<Texture> button = std::make_shared<Texture>(1, 1, std::vector<uint8_t>{255, 255, 255, 255});
    // The passes keep plain pointers to this material and to the textures above, so a Frame must
    // outlive the use of its list. A copied list would still point into the first Frame.
    Material wood;
    DrawList list;

    Frame() {
        list.screen = kScreen;
        CameraPass film;
        film.target = street.get();
        film.viewport = {0, 0, kScreen.x, kScreen.y};
        film.clearColor = Color(0.5f, 0.7f, 1.0f, 1.0f);
        // There is no mesh behind the draw; the tests here just count the draws and never look
        // into them.
        film.meshes.push_back(MeshDraw{nullptr, &wood, glm::mat4(1.0f)});
        CameraPass under;  // a screen camera the picture hides
        under.meshes.push_back(MeshDraw{nullptr, &wood, glm::mat4(1.0f)});
        CameraPass window;
        window.meshes.push_back(MeshDraw{nullptr, &wood, glm::mat4(1.0f)});
        Add(window, Quad(button.get(), {0, 0}, {100, 100}, false));  // under the picture
        Add(window, Quad(street.get(), {0, 0}, glm::vec2(kScreen)));
        Add(window, Quad(button.get(), {20, 20}, {200, 80}, false));
        // The cases rely on this order: passes[0] films the street, passes[1] is the hidden screen
        // camera and passes[2] is the window, whose ui[1] is the covering picture.
        list.passes.push_back(std::move(film));
        list.passes.push_back(std::move(under));
        list.passes.push_back(std::move(window));
    }
};

TEST(ScreenCover, TheCoveringCameraFilmsOntoTheScreenAndWhatLayUnderItGoes) {
    Frame f;
    // Returns the textures whose cameras now film onto the screen, and changes the list in place.
    const auto straight = ShortenCoveredScreen(f.list);
    ASSERT_EQ(straight, std::vector<const RenderTexture*>{f.street.get()});
    ASSERT_EQ(f.list.passes.size(), 2u) << "the screen camera under the picture is left out";
    const CameraPass& film = f.list.passes[0];
    EXPECT_EQ(film.target, nullptr);
    EXPECT_EQ(film.viewport, glm::ivec4(0, 0, kScreen.x, kScreen.y));
    EXPECT_EQ(film.clear, ClearMode::SolidColor);
    EXPECT_EQ(film.clearColor, Color(0.5f, 0.7f, 1.0f, 1.0f));
    EXPECT_EQ(film.meshes.size(), 1u);
    const CameraPass& window = f.list.passes[1];
    EXPECT_EQ(window.clear, ClearMode::Nothing) << "clearing would wipe the street";
    EXPECT_TRUE(window.meshes.empty());
    ASSERT_EQ(window.ui.size(), 1u) << "only the button over the picture is left";
    // The button over the picture ends at (200, 80) and the one under it at (100, 100), so this
    // tells which of the two was kept.
    EXPECT_EQ(std::get<UIQuad>(window.ui[0]).corners[2], glm::vec2(200, 80));
}

// Cases where the picture still covers the screen (what lies under it goes) but its camera
// must keep filming into the texture: the cover is drawn as before.
TEST(ScreenCover, TheCameraKeepsItsTextureWhenThePictureIsNeededAsItIs) {
    // Each change gets a Frame of its own and alters it before the function runs; what names the
    // case in a failure.
    struct Case {
        const char* what;
        std::function<void(Frame&)> change;
    };
    const Case cases[] = {
        {"tinted", [](Frame& f) { std::get<UIQuad>(f.list.passes[2].ui[1]).color = Color(1, 0.5f, 0.5f, 1); }},
        {"shown again as a thumbnail",
         [](Frame& f) { Add(f.list.passes[2], Quad(f.street.get(), {0, 0}, {54, 96})); }},
        {"a mesh's texture", [](Frame& f) {
             // The street camera's own mesh uses wood too, so the picture is still needed after
             // the passes under the cover have been emptied.
             f.wood.mainTexture = f.street;
         }},
        {"projected", [](Frame& f) { f.list.passes[0].projectors.push_back(ProjectorDraw{glm::mat4(1.0f), f.street.get(), Color()}); }},
        {"not the screen's size", [](Frame& f) {
             // Replacing the shared pointer frees the old texture, so the target and the covering
             // quad must be pointed at the new one as well.
             f.street = std::make_shared<RenderTexture>(270, 480);
             f.list.passes[0].target = f.street.get();
             f.list.passes[0].viewport = {0, 0, 270, 480};
             std::get<UIQuad>(f.list.passes[2].ui[1]).texture = f.street.get();
         }},
        {"part of its viewport", [](Frame& f) { f.list.passes[0].viewport = {0, 0, 270, 960}; }},
        {"not cleared with a colour", [](Frame& f) { f.list.passes[0].clear = ClearMode::DepthOnly; }},
        {"filmed after it is shown", [](Frame& f) { std::swap(f.list.passes[0], f.list.passes[2]); }},
        {"filmed by two cameras", [](Frame& f) { f.list.passes.insert(f.list.passes.begin(), f.list.passes[0]); }},
    };
    for (const Case& c : cases) {
        // Built anew for each case, so changes do not pile up.
        Frame f;
        c.change(f);
        EXPECT_TRUE(ShortenCoveredScreen(f.list).empty()) << c.what;
        int covers = 0;
        // Some cases reorder or insert passes, so the cover is searched for instead of being read
        // from a fixed index.
        for (const CameraPass& pass : f.list.passes) {
            // The cover must now be the first item of its pass. If the button under it were still
            // there, the front would hold another texture and the count below would be 0.
            const auto* cover = pass.ui.empty() ? nullptr : std::get_if<UIQuad>(&pass.ui.front());
            if (!cover || cover->texture != f.street.get()) continue;
            ++covers;
            EXPECT_TRUE(pass.meshes.empty()) << c.what << ": its pass draws the cover first";
        }
        EXPECT_EQ(covers, 1) << c.what;
    }
    // An unchanged Frame would be filmed straight onto the screen; naming its texture in the
    // second argument is enough to prevent that.
    Frame f;
    EXPECT_TRUE(ShortenCoveredScreen(f.list, {f.street.get()}).empty()) << "a picture wanted afterwards";
}

TEST(ScreenCover, APictureThatDoesNotCoverTheWholeScreenChangesNothing) {
    struct Case {
        const char* what;
        std::function<void(Frame&)> change;
    };
    const Case cases[] = {
        {"blended", [](Frame& f) { std::get<UIQuad>(f.list.passes[2].ui[1]).opaque = false; }},
        {"smaller", [](Frame& f) { std::get<UIQuad>(f.list.passes[2].ui[1]).corners[2] = {540, 900}; }},
        {"cropped", [](Frame& f) { std::get<UIQuad>(f.list.passes[2].ui[1]).uvs[2] = {1, 0.5f}; }},
        {"upside down", [](Frame& f) { std::swap(std::get<UIQuad>(f.list.passes[2].ui[1]).uvs[0], std::get<UIQuad>(f.list.passes[2].ui[1]).uvs[3]); }},
        {"clipped", [](Frame& f) {
             // The clip ends at 480 of 960, so half of the picture's height is cut off. It goes in
             // at the front because a clip applies to the items that follow it.
             UIClip clip;
             clip.enabled = true;
             clip.max = {540, 480};
             auto& ui = f.list.passes[2].ui;
             ui.emplace(ui.begin(), std::in_place_type<UIClip>, clip);
         }},
        {"a plain picture", [](Frame& f) { std::get<UIQuad>(f.list.passes[2].ui[1]).texture = f.button.get(); }},
    };
    for (const Case& c : cases) {
        Frame f;
        c.change(f);
        // Counted after the change, since the clip case adds an item: 4 there and 3 in the others.
        const size_t items = f.list.passes[2].ui.size();
        EXPECT_TRUE(ShortenCoveredScreen(f.list).empty()) << c.what;
        EXPECT_EQ(f.list.passes.size(), 3u) << c.what;
        EXPECT_EQ(f.list.passes[2].ui.size(), items) << c.what;
        // The window's own mesh lies under the picture and must survive when the picture hides too
        // little.
        EXPECT_EQ(f.list.passes[2].meshes.size(), 1u) << c.what;
    }
}

// Through the render step: a camera filming for a raw image that fills the screen.
class ScreenCoverInTheRenderStep : public ui_test::UITest {
protected:
    void SetUp() override {
        Camera& ui = GameObject::Create("UICamera").AddComponent<Camera>();
        MakeCanvas(&ui);
        street = &GameObject::Create("StreetCamera").AddComponent<Camera>();
        // Below the UI camera's depth, so the street is filmed before the canvas that shows it.
        street->depth = -1;
        street->targetTexture = picture;
        // Anchors from (0, 0) to (1, 1) with no extra size stretch the image over the whole
        // canvas.
        view = &AddRect(*canvasObject, "View", {0, 0}, {0, 0}, {0, 0}, {1, 1}).gameObject().AddComponent<RawImage>();
        view->texture = picture;
        // The image needs its final rectangle before a list is built, or it would not yet cover
        // the screen.
        e().ui().Layout();
    }
    // Counts the passes that film into the picture. Zero means that its camera films onto the
    // screen or not at all, so the tests also look at the number of passes or the view where that
    // matters.
    int PassesInto(const DrawList& list) const {
        int n = 0;
        for (const CameraPass& p : list.passes) n += p.target == picture.get();
        return n;
    }
    std::shared_ptr<RenderTexture> picture = std::make_shared<RenderTexture>(kScreen.x, kScreen.y);
    // The scene owns the camera and the image; these are plain pointers for the tests to switch
    // them with.
    Camera* street = nullptr;
    RawImage* view = nullptr;
};

TEST_F(ScreenCoverInTheRenderStep, AStoppedCameraFillsItsTextureOnceMoreWhileItIsShown) {
    const DrawList& running = e().render().BuildDrawList();
    ASSERT_EQ(running.passes.size(), 2u);
    EXPECT_EQ(PassesInto(running), 0) << "the street is filmed onto the screen";
    // Tells the first pass apart as the street camera's, which PassesInto alone cannot do.
    EXPECT_EQ(running.passes[0].view, street->viewMatrix());

    // While the camera filmed onto the screen its texture was not filled, so stopping it would
    // leave the raw image without the latest picture.
    street->SetEnabled(false);
    const DrawList& stopped = e().render().BuildDrawList();
    EXPECT_EQ(PassesInto(stopped), 1) << "its last picture, for the raw image still on show";
    EXPECT_EQ(PassesInto(e().render().BuildDrawList()), 0) << "once only";

    street->SetEnabled(true);
    EXPECT_EQ(PassesInto(e().render().BuildDrawList()), 0);
    // The image is hidden before the next build, so the camera stops at a moment when nobody shows
    // its picture.
    view->gameObject().SetActive(false);  // its window closes with it
    street->SetEnabled(false);
    EXPECT_EQ(PassesInto(e().render().BuildDrawList()), 0) << "a picture no longer shown is not filled";
    view->gameObject().SetActive(true);
    street->SetEnabled(true);
    // The result is not needed, but the build is: the camera has to have filmed onto the screen
    // once more before it is stopped and destroyed.
    e().render().BuildDrawList();
    street->SetEnabled(false);
    Destroy(&street->gameObject());
    // Lets the destruction take effect before the next build, which must not film through the
    // camera that is gone.
    Frames(1);
    EXPECT_EQ(PassesInto(e().render().BuildDrawList()), 0) << "a destroyed camera films nothing";
}

}  // namespace
