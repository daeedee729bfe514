// The workshop's content as the game's code meets it: every resource a table row names loads;
// every board, press head, groove, marker, piece, reward and obstacle model carries the children,
// tags, volumes and behaviours that the workshop controller, the board mover and the press look
// up; the lobby's workshop area holds what the controller's fields and the press find by name;
// and a level played on the shipped content punches, bleeds and ends as a player expects.
//
// Every check names the model (and the table row that names it) and what is wrong, so that one
// run lists all the faults of a broken model.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CommonData.h"
#include "core/Const.h"
#include "core/ExNotify.h"
#include "data/TableManager.h"
#include "data/TableResources.h"
#include "data/UserManager.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Volume.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Projector.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "press/Punch.h"
#include "support/GameFixture.h"
#include "ui/AudioManager.h"
#include "ui/RTCamera.h"
#include "workshop/BlobShadow.h"
#include "workshop/Game.h"
#include "workshop/MouseCube.h"
#include "workshop/SpecialBoard.h"

using Quillon::Core::Const;
using Quillon::Core::RTCamera;
using Quillon::Core::RTCameraType;
using Quillon::Core::TableManager;

namespace {

// Where the controller and the press put things (world units).
constexpr float kMarkerY = 0.009f;     // markers' height
constexpr float kPunchSpacing = 0.25f; // punches land at least this far apart while GO is held
// Half the greatest width in x allowed to a head's volume. CheckHead holds the heads to twice
// this, CheckMarker uses it for the gap to the next punch, and the hand test uses it for the point
// where the head meets the hand, so a change here moves three checks.
constexpr float kHeadHalfWidthMax = 0.11f;

// An axis-aligned box given by its lowest and highest corners. It starts as a point at the origin
// and stays so when WorldBoxOf fails, because that function writes its result only on success.
struct Box {
    glm::vec3 lo{0.0f}, hi{0.0f};
};

// The world box of a volume (the models' volumes are upright boxes).
bool WorldBoxOf(const engine::Volume& v, Box& out) {
    engine::WorldBox w;
    if (!v.ComputeWorldBox(w)) return false;
    // The three axes are taken as vectors from the centre to the faces, so the sum of their
    // absolute values is the half size of the enclosing upright box. Half axes (0.1, 0, 0), (0,
    // 0.05, 0) and (0, 0, 0.2) give (0.1, 0.05, 0.2). For a tilted volume the result would be
    // larger than the volume itself.
    glm::vec3 half = glm::abs(w.axes[0]) + glm::abs(w.axes[1]) + glm::abs(w.axes[2]);
    out = {w.center - half, w.center + half};
    return true;
}

// Rounds to thousandths so that fault lines stay readable: 0.12345 becomes 123.45, then 123, then
// "0.123". The checks themselves compare the unrounded values, so a printed number can look equal
// to the limit it misses.
std::string Num(float v) {
    std::ostringstream s;
    s << std::round(v * 1000.0f) / 1000.0f;
    return s.str();
}

// The faults found in one model, each a line naming the model and its source.
class Faults {
public:
    Faults(std::string model, std::string source) : model_(std::move(model)), source_(std::move(source)) {}
    void Add(const std::string& what) { lines_.push_back(model_ + " (" + source_ + "): " + what); }
    // Records a fault and carries on, so later checks still run. It does not guard what follows: a
    // caller that is about to use a missing component must return by itself. The message is built
    // even when the check holds, so whatever it reads must be valid in both cases.
    void Expect(bool ok, const std::string& what) {
        if (!ok) Add(what);
    }
    const std::vector<std::string>& lines() const { return lines_; }

private:
    std::string model_, source_;
    std::vector<std::string> lines_;
};

// Looks one level down only and returns the first child of that name, or null. The checks use it
// where the object must hang directly under the root, so a match deeper in the model does not
// count.
engine::GameObject* DirectChild(engine::GameObject& g, const std::string& name) {
    for (engine::Transform* c : g.transform().children())
        if (c->gameObject().name() == name) return &c->gameObject();
    return nullptr;
}

// Visits the object itself first, then its children depth first, so tags and layers on the root
// are seen as well as those on nested parts.
void Walk(engine::GameObject& g, const std::function<void(engine::GameObject&)>& visit) {
    visit(g);
    for (engine::Transform* c : g.transform().children()) Walk(c->gameObject(), visit);
}

// One renderer with both a mesh and a first material is enough. The material list is tested for
// emptiness before its first entry is asked for.
bool DrawsSomething(engine::GameObject& g) {
    for (engine::Renderer* r : g.GetComponentsInChildren<engine::Renderer>(true))
        if (r->drawnMesh() && !r->sharedMaterials().empty() && r->sharedMaterial()) return true;
    return false;
}

// A template's root, or null with a fault.
engine::GameObject* Root(const std::shared_ptr<engine::Template>& t, Faults& f) {
    // A load that throws also arrives here as null, since Model turns the exception into a test
    // failure. Such a model is therefore reported twice: once with the cause and once as a fault
    // line that names the table row.
    if (!t) {
        f.Add("there is no such model");
        return nullptr;
    }
    return &t->root();
}

// The base of the fixtures here: it starts the game's services on a portrait screen and offers
// loading and reporting helpers that gather faults rather than stop at the first one.
class WorkshopContent : public testing_support::GameTest {
protected:
    WorkshopContent() {
        // The size is set before the services start. The framing test relies on it, as it expects
        // the workshop camera's aspect to be 540 / 960, that is 0.5625.
        e().platform().SetScreenSize({540, 960});
        StartServices();
        // Drops what starting the services logged, so that LogFaults later returns only lines
        // logged after this point.
        engine::log::ClearCaptured();
    }

    // Catches the exception of a failed load so that one broken file does not end the test before
    // the other models are checked. Callers must be ready for null.
    std::shared_ptr<engine::Template> Model(const std::string& path) {
        try {
            return e().resources().Load<engine::Template>(path);
        } catch (const std::exception& err) {
            ADD_FAILURE() << path << ": " << err.what();
            return nullptr;
        }
    }

    // Joins the lines into a single expectation, so that a run shows the whole list under one
    // failure. An empty list passes.
    static void Report(const std::vector<std::string>& faults) {
        std::string all;
        for (const auto& line : faults) all += line + "\n";
        EXPECT_TRUE(faults.empty()) << all;
    }

    // Takes any captured line that is not plain information as a fault. It leaves the capture as
    // it is, so a caller that wants the lines of one step alone must clear the capture before that
    // step.
    static std::vector<std::string> LogFaults() {
        std::vector<std::string> out;
        for (const auto& line : engine::log::Captured())
            if (line.level != engine::LogLevel::Info) out.push_back(line.text);
        return out;
    }
};

// --- every resource named by a table row ---------------------------------------------------------

TEST_F(WorkshopContent, EveryResourceTheTablesNameLoads) {
    auto resources = Quillon::Core::TableResources();
    // Without this an empty list would let the loop below pass without having checked anything.
    ASSERT_FALSE(resources.empty());
    std::vector<std::string> faults;
    for (const auto& r : resources) {
        // Cleared for each resource so that a line logged during its load is reported under its
        // own path and table row, not under those of the next one.
        engine::log::ClearCaptured();
        bool found = false;
        try {
            // There is no default case: a kind added to the enum but not here leaves found false
            // and is reported as missing, so it cannot pass unnoticed.
            switch (r.kind) {
                case Quillon::Core::TableResourceKind::Model: found = bool(e().resources().Load<engine::Template>(r.path)); break;
                case Quillon::Core::TableResourceKind::Sprite: found = bool(e().resources().Load<engine::Sprite>(r.path)); break;
                case Quillon::Core::TableResourceKind::Texture: found = bool(e().resources().Load<engine::Texture>(r.path)); break;
                case Quillon::Core::TableResourceKind::Material: found = bool(e().resources().Load<engine::Material>(r.path)); break;
            }
        } catch (const std::exception& err) {
            faults.push_back(r.path + " (" + r.source + "): " + err.what());
            // The exception already tells what went wrong, so the "no such" line and the log lines
            // are left out for this resource.
            continue;
        }
        if (!found) faults.push_back(r.path + " (" + r.source + "): there is no such " +
                                     Quillon::Core::TableResourceKindName(r.kind));
        // A resource that was found can still fail here, when its load logged something above
        // plain information.
        for (const auto& line : LogFaults()) faults.push_back(r.path + " (" + r.source + "): " + line);
    }
    Report(faults);
}

// The mesh files (the pieces' shapes, the plates): every triangle faces where its normals point,
// or back-face culling would hide it (the engine's winding, Mesh.h).
TEST_F(WorkshopContent, EveryMeshFileLoadsWithItsFacesOutward) {
    namespace fs = std::filesystem;
    const fs::path assets = STAMPSHOP_DEFAULT_ASSETS;
    const std::string ending = ".mesh.json";
    std::vector<std::string> faults;
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(assets / "Meshes")) {
        // The path is made relative to the assets folder and written with forward slashes on every
        // platform, because the loader below is given such a path.
        std::string rel = fs::relative(entry.path(), assets).generic_string();
        // The size test comes before substr because the subtraction is unsigned and would wrap
        // around for a name shorter than the ending. It also skips a path that consists of the
        // ending alone.
        if (!entry.is_regular_file() || rel.size() <= ending.size() || rel.substr(rel.size() - ending.size()) != ending) continue;
        // Resources are asked for without the ending: "Meshes/Star.mesh.json" has 21 characters,
        // the ending has 10, and the first 11, "Meshes/Star", are passed on.
        std::string path = rel.substr(0, rel.size() - ending.size());
        ++files;
        std::shared_ptr<engine::Mesh> mesh;
        try {
            mesh = e().resources().Load<engine::Mesh>(path);
        } catch (const std::exception& err) {
            faults.push_back(path + ": " + err.what());
            continue;
        }
        if (!mesh) {
            faults.push_back(path + ": does not load as a mesh");
            continue;
        }
        int inward = 0;
        const auto& v = mesh->vertices();
        const auto& idx = mesh->indices();
        // Written as i + 2 < size rather than i < size - 2, which would wrap around for an empty
        // index list. One or two indices left over at the end are not read.
        for (size_t i = 0; i + 2 < idx.size(); i += 3) {
            const engine::Vertex &a = v[idx[i]], &b = v[idx[i + 1]], &c = v[idx[i + 2]];
            glm::vec3 n = glm::cross(b.position - a.position, c.position - a.position);
            if (glm::length(n) < 1e-9f) continue;  // a corner closed up by the bevel
            // In this winding the cross product of a visible triangle points against its normals.
            // Corners (0,0,0), (1,0,0), (0,1,0) give a cross product along +z: with normals along
            // +z the dot product is positive and the triangle counts as inward, while swapping the
            // last two corners makes it negative and correct. Zero counts as wrong too.
            if (glm::dot(n, a.normal + b.normal + c.normal) >= 0.0f) ++inward;
        }
        if (inward) faults.push_back(path + ": " + std::to_string(inward) + " triangles face away from their normals");
        for (const engine::Vertex& x : v)
            if (std::abs(glm::length(x.normal) - 1.0f) > 1e-3f) {
                faults.push_back(path + ": a normal is not of unit length");
                // One line per file is enough, since a badly exported mesh could otherwise repeat
                // it for thousands of vertices.
                break;
            }
    }
    // Guards against passing with nothing checked when the folder holds no mesh files.
    EXPECT_GT(files, 0);
    Report(faults);
}

// --- the models --------------------------------------------------------------------------------

// The board models (one per cfg_pcube row): root, plate, anchors, reward sets. Collects the reward
// templates with their lengths, and whether a nail comes on the "DisappointedSound" layer.
void CheckBoard(engine::GameObject& root, Faults& f, int groanLayer, std::map<std::string, float>& rewards,
                bool& groanNail) {
    f.Expect(root.GetComponent<SpecialBoard>() != nullptr, "its root has no SpecialBoard");
    for (const char* name : {"Min", "Max", "ColliderParent"})
        f.Expect(DirectChild(root, name) != nullptr, std::string("no child \"") + name + "\"");
    // Counts only direct children that carry a MouseCube. The checks after this one all measure
    // the plate, so with none or several of them there is nothing definite to measure and the
    // function returns.
    std::vector<engine::GameObject*> movers;
    for (engine::Transform* c : root.transform().children())
        if (c->gameObject().GetComponent<MouseCube>()) movers.push_back(&c->gameObject());
    if (movers.size() != 1) {
        f.Add("has " + std::to_string(movers.size()) + " direct children with a MouseCube, not one");
        return;
    }
    engine::GameObject& plate = *movers.front();
    // Compares the component found by the search with the plate's own. A second MouseCube nested
    // deeper in the model escapes the count above, yet it could come first in the search.
    f.Expect(root.GetComponentInChildren<MouseCube>() == plate.GetComponent<MouseCube>(),
             "the first MouseCube below the root is not the plate's (the controller takes the first)");
    f.Expect(plate.tag() == Const::plane_tag, "the plate \"" + plate.name() + "\" is tagged \"" + plate.tag() + "\", not planetag");
    f.Expect(plate.GetComponent<MouseCube>()->special == 1, "the plate's special is not 1");
    // An exact comparison, which also covers scale inherited from the root. A scaled plate would
    // stretch the objects that become its children.
    f.Expect(plate.transform().lossyScale() == glm::vec3(1.0f), "the plate is scaled (the hands and markers ride on it)");
    auto* volume = plate.GetComponent<engine::BoxVolume>();
    auto* filter = plate.GetComponent<engine::MeshFilter>();
    f.Expect(plate.GetComponent<engine::MeshRenderer>() != nullptr, "the plate has no MeshRenderer (the board material goes there)");
    if (!volume || volume->isTrigger || !filter || !filter->mesh) {
        f.Add("the plate needs a solid BoxVolume and a MeshFilter with a mesh");
        return;
    }
    engine::Bounds mesh = filter->mesh->bounds();
    // Both boxes are in the plate's local space, so its position does not matter here. The limit
    // applies to the length of the difference, not to each axis, so small errors on several axes
    // add up.
    f.Expect(glm::length(volume->size - mesh.size) < 0.01f && glm::length(volume->center - mesh.center) < 0.01f,
             "the plate's volume does not match its mesh");
    Box plateBox;
    // The result is not tested. If no box could be computed, plateBox stays a point at the origin
    // and the check on the punching line below reports the plate.
    WorldBoxOf(*volume, plateBox);
    f.Expect(std::abs(plateBox.hi.y) < 0.005f, "the plate's top lies at y " + Num(plateBox.hi.y) + ", not at the board top 0");
    f.Expect(plateBox.lo.z < -0.15f && plateBox.hi.z > 0.15f, "the plate does not cover the punching line z 0");
    f.Expect(plateBox.lo.x > -0.4f && plateBox.lo.x < -0.15f,
             "the plate's left end starts at x " + Num(plateBox.lo.x) + ", not just left of the press (-0.4 .. -0.15)");
    engine::Transform* right = plate.transform().Find("RightHand");
    engine::Transform* left = plate.transform().Find("LeftHand");
    if (!right || !left) {
        f.Add("the plate lacks the anchor \"RightHand\" or \"LeftHand\"");
        return;
    }
    float rx = right->position().x, lx = left->position().x;
    // The anchor must lie within the last 0.4 of the plate: for a plate that ends at x 3.0 it must
    // be above 2.6 and below 3.0.
    f.Expect(rx > 1.0f && rx < plateBox.hi.x && plateBox.hi.x - rx < 0.4f,
             "\"RightHand\" at x " + Num(rx) + " is not near the plate's right end " + Num(plateBox.hi.x));
    // Two upper limits apply and the smaller one decides. With the plate starting at -0.3 the
    // anchor must lie between -0.31 and -0.15; with a start at -0.25 it must lie between -0.26 and
    // -0.12, because the fixed limit is then the tighter one.
    f.Expect(lx > plateBox.lo.x - 0.01f && lx - plateBox.lo.x < 0.15f && lx < -0.12f,
             "\"LeftHand\" at x " + Num(lx) + " is not at the plate's left end, left of the press");
    engine::GameObject* mn = DirectChild(root, "Min");
    engine::GameObject* mx = DirectChild(root, "Max");
    // Missing children were already reported by name at the top, so they are only skipped here.
    if (mn && mx) {
        float a = mn->transform().position().x, b = mx->transform().position().x;
        f.Expect(a < b, "\"Min\" is not left of \"Max\"");
        // Keeps the range between the two markers away from the right hand: with the anchor at x
        // 3.0, "Max" must lie below 2.65.
        f.Expect(b < rx - 0.35f, "\"Max\" at x " + Num(b) + " reaches the right hand's area (anchor at " + Num(rx) + ")");
        f.Expect(a >= plateBox.lo.x - 0.01f, "\"Min\" lies left of the plate");
    }
    if (auto* special = root.GetComponent<SpecialBoard>()) {
        const std::pair<const Reward*, const char*> sets[] = {{&special->RewardVer, "RewardVer"}, {&special->RewardVerA, "RewardVerA"}};
        for (const auto& [set, name] : sets) {
            // The two lists are read in parallel: RewardCount[i] is the length of AllReward[i].
            // Extra lengths do no harm, but a reward without one would have no length to be
            // checked against.
            f.Expect(set->RewardCount.size() >= set->AllReward.size(), std::string(name) + " has fewer lengths than rewards");
            if (set->MaxCount >= 1 && !set->AllReward.empty())
                f.Expect(set->AllReward.size() >= 2, std::string(name) + " can place rewards but holds fewer than two");
            for (size_t i = 0; i < set->AllReward.size(); ++i) {
                if (!set->AllReward[i]) {
                    f.Add(std::string(name) + ".AllReward[" + std::to_string(i) + "] names no model");
                    continue;
                }
                // Keyed by path, so a reward that several boards offer is checked once. A path met
                // again takes the later length, so boards that share a reward must agree on it.
                if (i < set->RewardCount.size()) rewards[set->AllReward[i]->path()] = set->RewardCount[i];
            }
        }
    }
    Walk(root, [&](engine::GameObject& g) {
        // The flag is only ever set, never reset, because the caller passes the same one for every
        // board and asks for such a nail on at least one of them.
        if (g.tag() == Const::Hinder_Tag && g.layer() == groanLayer) groanNail = true;
    });
}

// A press head: the Punch behaviour and a trigger on its root, narrow enough not to reach the
// next punch, dipping just below the board top at the bottom of the stroke and clearing
// everything that lies on a board at the top of it.
void CheckHead(engine::GameObject& root, Faults& f, float clearance) {
    // Both components must sit on the root itself, since the search does not go into the children.
    auto* punch = root.GetComponent<Punch>();
    auto* volume = root.GetComponent<engine::Volume>();
    if (!punch || !volume) {
        f.Add("its root lacks the Punch behaviour or a volume");
        return;
    }
    f.Expect(volume->isTrigger, "its root's volume is not a trigger");
    f.Expect(punch->fEndY < -0.15f && punch->fEndY > -0.25f, "fEndY " + Num(punch->fEndY) + " is not a stroke of about 0.2");
    Box head;
    if (!WorldBoxOf(*volume, head)) {
        f.Add("its volume has no box");
        return;
    }
    // The head comes in under the carriage, whose local height runs from 0 (top) to fEndY.
    f.Expect(head.hi.x - head.lo.x <= 2 * kHeadHalfWidthMax + 1e-4f,
             "its volume is " + Num(head.hi.x - head.lo.x) + " wide in x, more than 0.22");
    // The box must reach past both sides of x 0 and z 0. It need not be centred there.
    f.Expect(head.lo.x < 0 && head.hi.x > 0 && head.lo.z < 0 && head.hi.z > 0, "its volume is not around the press axis");
    // fEndY is negative, so adding it to the lower edge at rest gives the lowest point of the
    // stroke. A head whose volume starts at 0.19 with fEndY -0.2 ends at -0.01, inside the allowed
    // -0.05 .. 0.
    float bottom = head.lo.y + punch->fEndY;
    f.Expect(bottom < 0.0f && bottom > -0.05f, "at the bottom of the stroke its volume ends at y " + Num(bottom) +
                                                   ", not just below the board top");
    // With a clearance of 0.16 the lower edge must be above 0.18 at rest. As it must also end
    // below 0, fEndY has in effect to be below -0.18, which is tighter than the range tested
    // above.
    f.Expect(head.lo.y > clearance + 0.02f, "at the top of the stroke its volume (bottom at y " + Num(head.lo.y) +
                                               ") does not clear what lies on a board (up to " + Num(clearance) + ")");
    f.Expect(DrawsSomething(root), "it draws nothing");
}

// A marker the controller leaves on a punched spot (placed at y 0.009).
void CheckMarker(engine::GameObject& root, Faults& f) {
    f.Expect(root.tag() == Const::Collider_Tag, "its root is tagged \"" + root.tag() + "\", not Collider");
    auto* volume = root.GetComponent<engine::BoxVolume>();
    if (!volume || volume->isTrigger) {
        f.Add("its root has no solid BoxVolume");
        return;
    }
    // Worked out from the local centre and size, since the template has not been placed in the
    // scene. The height is added by hand: a volume 0.02 high and centred at y 0 comes to span
    // -0.001 .. 0.019, which passes. This reading assumes that the root carries no scale or
    // rotation.
    glm::vec3 lo = volume->center - volume->size * 0.5f + glm::vec3(0, kMarkerY, 0);
    glm::vec3 hi = volume->center + volume->size * 0.5f + glm::vec3(0, kMarkerY, 0);
    float width = hi.x - lo.x;
    f.Expect(width >= 0.15f && width <= 0.2f, "its volume is " + Num(width) + " wide, not about 0.18");
    // A marker of the greatest allowed width gives 0.1 + 0.11 = 0.21, below the spacing of 0.25.
    // The check ties the three numbers together, so that changing one of them alone shows up here.
    f.Expect(width / 2 + kHeadHalfWidthMax < kPunchSpacing, "its volume reaches into the next punch");
    f.Expect(lo.y > -0.006f && lo.y < 0.004f && hi.y > 0.012f && hi.y < 0.03f,
             "placed at y 0.009 its volume spans y " + Num(lo.y) + " .. " + Num(hi.y) + ", not about 0 .. 0.02");
    f.Expect(DrawsSomething(root), "it draws no punched hole");
}

// A falling piece: its first clip drops it (and times the fall sound); it is drawn in the fallen
// piece material of its press.
void CheckFall(engine::GameObject& root, Faults& f, const std::string& material) {
    // Only the first clip of the root's animator is looked at; further clips may have any length.
    auto* animator = root.GetComponent<engine::Animator>();
    if (!animator || animator->clips().empty() || !animator->clips().front()) {
        f.Add("its root has no animator with a clip");
    } else {
        float length = animator->clips().front()->length;
        f.Expect(length > 0.2f && length < 1.0f, "its first clip lasts " + Num(length) + " s, not a short fall");
    }
    // Materials are compared by resource path, and one match in any slot of any renderer is
    // enough. Other parts of the piece may use other materials.
    bool uses = false;
    for (engine::Renderer* r : root.GetComponentsInChildren<engine::Renderer>(true))
        for (const auto& m : r->sharedMaterials()) uses = uses || (m && m->path() == material);
    f.Expect(uses, "no part of it is drawn in " + material);
}

// Used for models with few demands. The flag is false for grooves and the clip model, which may
// stand still. The animator may sit on any object of the model, not just on its root.
void CheckDrawnAndAnimated(engine::GameObject& root, Faults& f, bool animated) {
    f.Expect(DrawsSomething(root), "it draws nothing");
    if (animated) {
        auto* animator = root.GetComponentInChildren<engine::Animator>(true);
        f.Expect(animator && !animator->clips().empty(), "it has no animator with a clip");
    }
}

// A reward: the press reads its tag and its mover's special; the mover must not repaint it.
void CheckReward(engine::GameObject& root, Faults& f, float length, float clearance) {
    f.Expect(root.tag() == Const::Reward_Tag, "its root is tagged \"" + root.tag() + "\", not Reward");
    auto* mover = root.GetComponent<MouseCube>();
    f.Expect(mover && (mover->special == 2 || mover->special == 3), "its root has no MouseCube with special 2 or 3");
    // Only the root is tested. The visible parts must be children, which is why the next check
    // searches the whole model.
    f.Expect(root.GetComponent<engine::Renderer>() == nullptr, "its root has a renderer, which the board mover would repaint");
    f.Expect(DrawsSomething(root), "it draws nothing");
    auto* volume = root.GetComponent<engine::BoxVolume>();
    Box b;
    // The order of the tests matters: the box is computed only after the volume is known to exist,
    // and b is filled as a side effect of the last test.
    if (!volume || volume->isTrigger || !WorldBoxOf(*volume, b)) {
        f.Add("its root has no solid BoxVolume");
        return;
    }
    f.Expect(std::abs(b.lo.y) < 0.006f, "it does not sit on the board (bottom at y " + Num(b.lo.y) + ")");
    f.Expect(b.hi.y <= clearance, "it stands " + Num(b.hi.y) + " high, into the press at rest");
    f.Expect(b.lo.z < 0 && b.hi.z > 0, "it is not on the punching line z 0");
    // Compares the model's real extent in x with the length its board declares. A reward given as
    // 0.5 may measure from just over 0.45 to just under 0.55.
    f.Expect(std::abs((b.hi.x - b.lo.x) - length) < 0.05f,
             "it is " + Num(b.hi.x - b.lo.x) + " long but its board gives it " + Num(length));
    // The model's origin must be at its left end, not in its middle, so that a reward placed at
    // some x covers the stretch from there to x plus its length.
    f.Expect(b.lo.x > -0.01f && b.lo.x < 0.05f, "it does not start at its placement (x 0)");
}

// Unlike a reward, an obstacle may use any kind of solid volume, not only a box. It must rise more
// than 0.05 above the board and still stay within the clearance.
void CheckObstacle(engine::GameObject& root, Faults& f, float clearance) {
    f.Expect(root.tag() == Const::Hinder_Tag, "its root is tagged \"" + root.tag() + "\", not Hinder");
    f.Expect(DrawsSomething(root), "it draws nothing");
    auto* volume = root.GetComponent<engine::Volume>();
    Box b;
    if (!volume || volume->isTrigger || !WorldBoxOf(*volume, b)) {
        f.Add("its root has no solid volume");
        return;
    }
    f.Expect(b.hi.y > 0.05f && b.hi.y <= clearance, "it stands " + Num(b.hi.y) + " high (it must stick up, under the press at rest)");
    f.Expect(b.lo.z < 0 && b.hi.z > 0, "it is not on the punching line z 0");
}

TEST_F(WorkshopContent, ModelsCarryWhatTheWorkshopLooksUp) {
    const TableManager& tables = TableManager::Instance();
    // Both tables are dereferenced in the loops below, so a missing one has to end the test here.
    ASSERT_NE(tables.GetPPunchData(), nullptr);
    ASSERT_NE(tables.GetPCubeData(), nullptr);
    int groanLayer = e().layers().Define("DisappointedSound");

    // Boards first: they name the rewards.
    std::map<std::string, float> rewards;
    bool groanNail = false;
    std::vector<std::string> faults;
    // Copies the lines out, because each Faults object lives only for the checks of one model.
    auto collect = [&](const Faults& f) { faults.insert(faults.end(), f.lines().begin(), f.lines().end()); };
    for (const auto& c : *tables.GetPCubeData()) {
        std::string path = std::string(Const::PREFAB_STAGE_PATH) + "/Stage" + std::to_string(c->id);
        Faults f(path, "cfg_pcube row " + std::to_string(c->id));
        if (engine::GameObject* root = Root(Model(path), f)) CheckBoard(*root, f, groanLayer, rewards, groanNail);
        collect(f);
    }
    EXPECT_FALSE(rewards.empty()) << "no board offers rewards";
    EXPECT_TRUE(groanNail) << "no board brings a nail on the layer \"DisappointedSound\"";

    // What lies on a board, and the right hand, must stay under the press at rest.
    float tallest = 0.0f;
    // Measures only the volume on the model's root. A model that is missing or has no volume is
    // passed over, as the checks further down report it.
    auto top = [&](const std::string& path) {
        auto t = Model(path);
        if (!t) return;
        if (auto* v = t->root().GetComponent<engine::Volume>()) {
            Box b;
            if (WorldBoxOf(*v, b)) tallest = std::max(tallest, b.hi.y);
        }
    };
    for (const auto& [path, length] : rewards) top(path);
    top(std::string(Const::PREFAB_HINDER_PATH) + "/ZhangAiWu");
    // The height shared by both sides: rewards and the obstacle must stay at or below it, and the
    // heads must rest more than 0.02 above it. Raising it for a taller reward therefore also
    // demands heads that rest higher.
    const float clearance = 0.16f;
    EXPECT_LE(tallest, clearance);

    // Pairs a kind of model with a function that turns one table row into model paths and the
    // checks to run on them. A new model column needs only a new entry in the list below.
    struct Case {
        const char* kind;
        std::function<void(const PPunch&, std::vector<std::pair<std::string, std::function<void(engine::GameObject&, Faults&)>>>&)> each;
    };
    const Case cases[] = {
        {"press head", [&](const PPunch& p, auto& out) {
             out.push_back({std::string(Const::PREFAB_BRUSH_PATH) + "/" + p.model_punch,
                            [&](engine::GameObject& g, Faults& f) { CheckHead(g, f, clearance); }});
         }},
        {"groove", [&](const PPunch& p, auto& out) {
             out.push_back({std::string(Const::PREFAB_AOCAO_PATH) + "/" + p.model_groove,
                            [](engine::GameObject& g, Faults& f) { CheckDrawnAndAnimated(g, f, false); }});
         }},
        {"marker", [&](const PPunch& p, auto& out) {
             out.push_back({std::string(Const::PREFAB_COLLIDER_PATH) + "/" + p.model_clip, CheckMarker});
         }},
        {"falling piece", [&](const PPunch& p, auto& out) {
             // The check keeps its own copy of this string, because it runs after the function
             // that builds it has returned. A reference would no longer be valid by then.
             std::string material = std::string(Const::SPRITE_FALL_MATER) + "/" + p.mater_cube;
             out.push_back({std::string(Const::PREFAB_FALL_PATH) + "/" + p.model_item,
                            [material](engine::GameObject& g, Faults& f) { CheckFall(g, f, material); }});
         }},
        {"packed piece", [&](const PPunch& p, auto& out) {
             out.push_back({std::string(Const::PREFAB_EXHIBITION_PATH) + "/" + p.model_packing,
                            [](engine::GameObject& g, Faults& f) { CheckDrawnAndAnimated(g, f, true); }});
         }},
    };
    for (const Case& c : cases) {
        for (const auto& row : *tables.GetPPunchData()) {
            std::vector<std::pair<std::string, std::function<void(engine::GameObject&, Faults&)>>> models;
            c.each(*row, models);
            for (const auto& [path, check] : models) {
                Faults f(path, std::string(c.kind) + " of cfg_ppunch row " + std::to_string(row->id));
                if (engine::GameObject* root = Root(Model(path), f)) check(*root, f);
                collect(f);
            }
        }
    }
    for (const auto& [path, length] : rewards) {
        // The map holds only path and length, so the fault line cannot name the board row that
        // offers the reward.
        Faults f(path, "a reward of the boards");
        if (engine::GameObject* root = Root(Model(path), f)) CheckReward(*root, f, length, clearance);
        collect(f);
    }
    {
        std::string path = std::string(Const::PREFAB_HINDER_PATH) + "/ZhangAiWu";
        Faults f(path, "the obstacle the special boards scatter");
        if (engine::GameObject* root = Root(Model(path), f)) CheckObstacle(*root, f, clearance);
        collect(f);
    }
    {
        std::string path = std::string(Const::PREFAB_CLIP_PATH) + "/clip4";
        Faults f(path, "the clip model");
        if (engine::GameObject* root = Root(Model(path), f)) CheckDrawnAndAnimated(*root, f, false);
        collect(f);
    }
    Report(faults);
    // The capture has not been cleared since the fixture was set up, so this covers the loads of
    // all the models above and the faults are not tied to one model.
    Report(LogFaults());
}

// --- the lobby's workshop area -----------------------------------------------------------------

class WorkshopArea : public WorkshopContent {
protected:
    // Loads the lobby and looks up its parts without judging them, because GoogleTest's fatal
    // assertions cannot be used in a constructor. Tests must therefore assert loaded_, root_ and
    // game_ before they use them.
    WorkshopArea() {
        loaded_ = e().scenes().LoadSceneNow("lobby");
        for (engine::GameObject* g : e().scenes().activeScene().roots())
            if (g->name() == "WorkshopArea") root_ = g;
        if (root_)
            for (Quillon::Logic::Game* g : root_->GetComponentsInChildren<Quillon::Logic::Game>(true)) game_ = g;
    }
    bool loaded_ = false;
    engine::GameObject* root_ = nullptr;
    Quillon::Logic::Game* game_ = nullptr;
};

TEST_F(WorkshopArea, HoldsWhatTheControllerAndThePressFindByName) {
    ASSERT_TRUE(loaded_);
    ASSERT_NE(root_, nullptr);
    ASSERT_NE(game_, nullptr);
    // Comes first so that warnings from loading the scene are shown even when a later fatal check
    // ends the test.
    Report(LogFaults());
    Quillon::Logic::Game& g = *game_;
    // The controller works in world coordinates: the area is the world's origin.
    EXPECT_EQ(root_->transform().position(), glm::vec3(0.0f));
    // The quaternion's arguments start with w, so this is the identity, meaning no rotation.
    EXPECT_EQ(root_->transform().rotation(), glm::quat(1, 0, 0, 0));
    EXPECT_EQ(root_->transform().lossyScale(), glm::vec3(1.0f));
    EXPECT_EQ(g.gameObject().ParentObject(), root_) << "the controller's parent is the workshop root";
    for (const char* name : {"ColliderParent", "ClipParent", "FallSlot"}) {
        engine::GameObject* child = DirectChild(*root_, name);
        ASSERT_NE(child, nullptr) << name;
        // FallSlot is the exception: it may have children from the start. The other two must be
        // empty.
        if (std::string(name) != "FallSlot") {
            EXPECT_EQ(child->transform().childCount(), 0u) << name;
        }
    }

    const std::pair<const char*, const engine::Ref<engine::GameObject>*> objects[] = {
        {"Punch", &g.Punch}, {"Hand_R", &g.Hand_R}, {"Hand_L", &g.Hand_L}, {"AudioManagerGameObj", &g.AudioManagerGameObj},
        {"Light", &g.Light}, {"DecalParent", &g.DecalParent}, {"new_rightblood", &g.new_rightblood}};
    // Fatal, unlike the checks on the models after it, because these references are dereferenced
    // directly further down.
    for (const auto& [name, ref] : objects) ASSERT_TRUE(*ref) << "Game." << name << " is not set";
    for (const auto& [name, t] : {std::pair{"Decal", &g.Decal}, std::pair{"VFX_Star", &g.VFX_Star}, std::pair{"VFX_LiHua", &g.VFX_LiHua}})
        EXPECT_TRUE(*t) << "Game." << name << " names no model";
    // Entries 0 and 1 of both lists are read with at() near the end of the test, which would throw
    // if a list were shorter.
    EXPECT_GE(g.VFX_Miss.size(), 2u);
    EXPECT_GE(g.VFX_Hand.size(), 2u);

    // The carriage, its frame (a child of the root) and what the press finds beside it.
    engine::GameObject& carriage = *g.Punch;
    engine::GameObject* frame = carriage.ParentObject();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->ParentObject(), root_) << "the press finds FallSlot under the carriage's grandparent";
    EXPECT_NE(frame->transform().Find("AoCaoSlot"), nullptr);
    for (const char* effect : {"SwordHitMagicRed", "VFX_LuoSi_Fire_01"}) {
        engine::Transform* t = frame->transform().Find(effect);
        ASSERT_NE(t, nullptr) << effect;
        EXPECT_FALSE(t->gameObject().activeSelf()) << effect << " shows at rest";
    }
    EXPECT_NEAR(glm::length(carriage.transform().position()), 0.0f, 1e-5f) << "the press axis is the world's x 0, z 0";
    EXPECT_EQ(carriage.GetComponent<engine::Animator>(), nullptr) << "an animator on the carriage would fight the stroke";
    // This search also covers the carriage itself, which is why the line before first asks for no
    // animator there: the one found here should be on a child.
    auto* jam = carriage.GetComponentInChildren<engine::Animator>();
    ASSERT_NE(jam, nullptr) << "the obstacle animation";
    EXPECT_FALSE(jam->enabled()) << "the obstacle animation runs only after a hit";

    // The right hand: the flinch, the volume the press hits, the red flash, the blood.
    engine::Transform* animated = g.Hand_R->transform().Find("hand_2/shou_you");
    ASSERT_NE(animated, nullptr);
    auto* flinch = animated->gameObject().GetComponent<engine::Animator>();
    ASSERT_NE(flinch, nullptr);
    // The flinch and the tint below each need a parameter of this name on their own animator,
    // since they are two separate components.
    EXPECT_TRUE(flinch->HasParameter("zhong"));
    EXPECT_EQ(animated->gameObject().tag(), Const::Hand_Tag);
    auto* handVolume = animated->gameObject().GetComponent<engine::Volume>();
    ASSERT_NE(handVolume, nullptr);
    EXPECT_FALSE(handVolume->isTrigger);
    engine::Transform* colour = animated->Find("shou_youColor");
    ASSERT_NE(colour, nullptr);
    auto* tint = colour->gameObject().GetComponent<engine::Animator>();
    ASSERT_NE(tint, nullptr);
    EXPECT_TRUE(tint->HasParameter("zhong"));
    EXPECT_FALSE(g.new_rightblood->activeSelf());
    EXPECT_TRUE(g.new_rightblood->transform().IsChildOf(g.Hand_R->transform())) << "the blood follows the hand";
    // Searches the whole hand for a volume of any kind, triggers included, so none may be added
    // even for other uses.
    EXPECT_EQ(g.Hand_L->GetComponentInChildren<engine::Volume>(true), nullptr) << "the left hand is never hit";
    // The head hits the right hand when its anchor comes within about 0.25 of the press axis.
    Box hand;
    ASSERT_TRUE(WorldBoxOf(*handVolume, hand));
    // The distance from the hand's origin to the left edge of its volume. Adding the head's half
    // width gives the origin's x at which the two first touch. With the origin at 1.0 and the edge
    // at 0.85 the reach is 0.15 and contact comes at 0.26, inside the allowed 0.18 .. 0.3.
    float reach = g.Hand_R->transform().position().x - hand.lo.x;
    EXPECT_GT(reach + kHeadHalfWidthMax, 0.18f);
    EXPECT_LT(reach + kHeadHalfWidthMax, 0.3f);
    EXPECT_GT(hand.hi.z, 0.0f);
    EXPECT_LT(hand.lo.z, 0.0f);

    // Light, machine sound, press shadow.
    auto* light = g.Light->GetComponent<engine::Light>();
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->type, engine::LightType::Point);
    auto* sound = g.AudioManagerGameObj->GetComponent<engine::AudioSource>();
    ASSERT_NE(sound, nullptr);
    EXPECT_NE(sound->clip, nullptr);
    EXPECT_TRUE(sound->loop);
    EXPECT_FALSE(sound->playOnAwake);
    ASSERT_NE(AudioManager::Instance(), nullptr);
    bool listed = false;
    // Compares addresses, so the list must hold this very source; another one that plays the same
    // clip would not do.
    for (const auto& s : AudioManager::Instance()->AudioArr) listed = listed || s.get() == sound;
    EXPECT_TRUE(listed) << "the audio manager mutes the machine's sound with the others";
    auto shadows = root_->GetComponentsInChildren<BlobShadow>(true);
    ASSERT_EQ(shadows.size(), 1u);
    auto* projector = shadows.front()->GetComponent<engine::Projector>();
    ASSERT_NE(projector, nullptr);
    ASSERT_NE(projector->sharedMaterial(), nullptr);
    EXPECT_NE(projector->sharedMaterial()->GetTexture("_ShadowTex"), nullptr);
    // A forward y of -0.99 allows a tilt of about eight degrees from the vertical.
    EXPECT_LT(projector->transform().forward().y, -0.99f) << "the shadow falls straight down";
    EXPECT_NEAR(projector->transform().position().x, 0.0f, 1e-4f);

    // The effects are bursts that are over when the controller destroys them.
    const std::pair<std::shared_ptr<engine::Template>, float> effects[] = {
        {g.VFX_Star, 1.0f}, {g.VFX_LiHua, 1.0f}, {g.Decal, 1.0f}, {g.VFX_Miss.at(0), 0.8f}, {g.VFX_Miss.at(1), 0.8f},
        {g.VFX_Hand.at(0), 0.8f}, {g.VFX_Hand.at(1), 0.8f}};
    for (const auto& [t, destroyedAfter] : effects) {
        ASSERT_TRUE(t);
        SCOPED_TRACE(t->path());
        auto* animator = t->root().GetComponent<engine::Animator>();
        ASSERT_TRUE(animator && !animator->clips().empty());
        float length = animator->clips().front()->length;
        EXPECT_GE(length, 0.3f);
        EXPECT_LE(length, destroyedAfter + 1e-4f);
        EXPECT_TRUE(DrawsSomething(t->root()));
    }
}

TEST_F(WorkshopArea, FramesThePressTheBoardAndTheBinBetweenTheWindowsControls) {
    ASSERT_TRUE(loaded_ && root_ && game_);
    const engine::Camera& cam = *RTCamera::Get(RTCameraType::Workshop).Camera;
    EXPECT_NEAR(cam.aspect(), 540.0f / 960.0f, 1e-4f);
    // The window draws the task count over the top 12 % and GO over the bottom quarter.
    auto inside = [&](const glm::vec3& p) {
        // Viewport coordinates run from 0 to 1 with y upwards. The limits 0.26 and 0.87 leave a
        // margin of 0.01 to the button's 0.25 and the task count's 0.88. A positive z means in
        // front of the camera, which has to be tested because points behind it can also project
        // into the range.
        glm::vec3 v = cam.WorldToViewportPoint(p);
        return v.z > 0 && v.x > 0.02f && v.x < 0.98f && v.y > 0.26f && v.y < 0.87f;
    };
    engine::Transform* frame = game_->Punch->ParentObject() ? &game_->Punch->ParentObject()->transform() : nullptr;
    ASSERT_NE(frame, nullptr);
    for (engine::Renderer* r : frame->Find("Body")->gameObject().GetComponentsInChildren<engine::Renderer>(true)) {
        engine::Bounds b = r->bounds();
        EXPECT_TRUE(inside(b.max()) && inside(b.min())) << r->gameObject().Path() << " is not on screen";
    }
    engine::GameObject* slot = DirectChild(*root_, "FallSlot");
    ASSERT_NE(slot, nullptr);
    EXPECT_TRUE(inside(slot->transform().position())) << "the bin (and the +N over it)";
    EXPECT_TRUE(inside({0, 0, 0})) << "the punching spot";
    EXPECT_TRUE(inside({-0.2f, 0.05f, 0})) << "the left hand at its anchor";
    EXPECT_TRUE(inside({1.2f, 0.0f, 0})) << "the incoming board";
}

// --- a level on the shipped content --------------------------------------------------------

// Plays stage 1 (two plain boards) with the Star press: GO is pressed whenever it is accepted and
// released either never (until the press stops on a hand hit) or when the right hand comes near.
class WorkshopPlay : public WorkshopArea {
protected:
    // What one played level produced: punches, bloods and the end are taken from notifications,
    // while the pieces are counted in the bin afterwards.
    struct Result {
        int punches = 0, bloods = 0, pieces = 0;
        bool over = false;
    };
    // Plays one level from entering to its end, deciding once per frame whether to press or
    // release GO. The frame limit stops a level that never ends; over then stays false and the
    // caller reports it.
    Result Play(float releaseAt, int frames) {
        Result out;
        auto& bus = ExNotify::Instance();
        // Only the addresses are used, as the identity under which each handler is registered and
        // later removed. Being static, they stay the same from one call to the next.
        static int tokens[3];
        bus.RegisterNotify(CLIENT_NOTIFI_ID::WORKSHOP_CREATEOBJECT,
                           NotificationEventHandler(&tokens[0], "count", [&](const NotifyArgs&) { ++out.punches; }), &tokens[0]);
        bus.RegisterNotify(CLIENT_NOTIFI_ID::WORKSHOP_TOBLOOD,
                           NotificationEventHandler(&tokens[1], "blood", [&](const NotifyArgs&) { ++out.bloods; }), &tokens[1]);
        bus.RegisterNotify(CLIENT_NOTIFI_ID::WORKSHOP_GAME_OVER,
                           NotificationEventHandler(&tokens[2], "over", [&](const NotifyArgs&) { out.over = true; }), &tokens[2]);
        RTCamera::OpenCamera(RTCameraType::Workshop);
        bus.SendNotification(CLIENT_NOTIFI_ID::WORKSHOP_ENTER_GAME);
        bus.SendNotification(CLIENT_NOTIFI_ID::WORKSHOP_START_CAMERA);
        bus.SendNotification(CLIENT_NOTIFI_ID::WORKSHOP_START_GAME);
        engine::GameObject* slot = DirectChild(*root_, "FallSlot");
        // Remembers whether GO is down, so that a press and a release are each sent once and not
        // again on every frame.
        bool held = false;
        for (int i = 0; i < frames && !out.over; ++i) {
            CommonData& shared = CommonData::Instance();
            // Stands for "no hand in sight" while there is no board or anchor. It is above both
            // release limits in use, so near stays false.
            float anchor = 99.0f;
            if (game_->pMouseCube) {
                if (engine::Transform* t = game_->pMouseCube->transform().Find("RightHand")) anchor = t->position().x;
            }
            bool near = anchor < releaseAt;
            // The test for near also keeps GO up after a release: without it the careful player
            // would press again at once, with the hand still under the press. Play goes on when
            // the anchor is out of range, as with the next board.
            if (!held && !near && shared.is_click && shared.is_click_go) {
                shared.can_move = true;
                bus.SendNotification(CLIENT_NOTIFI_ID::WORKSHOP_GAME_BEGIN);
                shared.is_handmousecube_move_left = true;
                held = true;
            } else if (held && (near || (game_->pBrush && !game_->pBrush->is_run_brush))) {
                // Sent when the hand comes near and also when the press has stopped by itself. In
                // the second case held must be reset too, or GO could not be pressed on the next
                // board.
                bus.SendNotification(CLIENT_NOTIFI_ID::WORKSHOP_GAME_STOP);
                held = false;
            }
            Frames(1);
        }
        out.pieces = int(slot->transform().childCount());
        // The handlers refer to the local out, so they must be removed before the function
        // returns. Each token goes with the notification it was registered for, in the same order
        // as above.
        for (int i = 0; i < 3; ++i) bus.UnRegisterNotify(i == 0 ? CLIENT_NOTIFI_ID::WORKSHOP_CREATEOBJECT
                                                          : i == 1 ? CLIENT_NOTIFI_ID::WORKSHOP_TOBLOOD
                                                                   : CLIENT_NOTIFI_ID::WORKSHOP_GAME_OVER, &tokens[i]);
        return out;
    }
};

TEST_F(WorkshopPlay, ACarefulPlayerPunchesEveryBoardAndAHeedlessOneHitsTheHand) {
    ASSERT_TRUE(loaded_ && root_ && game_);
    // Press and level are set before Play sends the notices that start the level.
    Quillon::Core::UserManager::Instance().Owner().usedPunchId = 1;
    Quillon::Core::UserManager::Instance().Owner().Level = 1;
    ASSERT_NE(TableManager::Instance().GetPStageByKey(1), nullptr);
    // The counts expected below hold only for two boards of this kind, so a changed table row
    // stops the test here with a plain cause.
    ASSERT_EQ(TableManager::Instance().GetPStageByKey(1)->cube_num, "1,1");
    const std::string thresholds = TableManager::Instance().GetPStageByKey(1)->star_count;
    // Takes the number after the last comma: in "8,12,16" that comma is at index 4, so the text
    // from index 5, "16", is read. Without a comma rfind gives npos, adding 1 wraps to 0, and the
    // whole text is read.
    const int third = std::stoi(thresholds.substr(thresholds.rfind(',') + 1));

    struct Case {
        const char* player;
        float releaseAt;  // the right anchor's x at which GO is let go
        bool bleeds;
    };
    // The careful limit of 0.35 lies above the 0.3 that the area test sets as the farthest point
    // of contact, so GO is let go before the head can meet the hand. The other limit of -99 is
    // below any anchor position on a board, so near never becomes true.
    const Case cases[] = {{"careful: lets go when the hand comes near", 0.35f, false},
                          {"heedless: holds GO until the press stops", -99.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.player);
        // At most 2400 frames for the level.
        Result r = Play(c.releaseAt, 60 * 40);
        EXPECT_TRUE(r.over) << "the level ends after its two boards";
        if (c.bleeds) {
            EXPECT_GE(r.bloods, 2) << "the press comes down on the hand at the end of each board";
        } else {
            EXPECT_EQ(r.bloods, 0);
            EXPECT_GE(r.punches, third) << "a careful player earns level 1's third star (" << thresholds << ")";
            // An upper bound of 22, eleven for each of the two boards, so that punches counted
            // twice or landing too close together would show.
            EXPECT_LE(r.punches, 2 * 11);
        }
        // Not an equality, because the bin may hold children besides the dropped pieces.
        EXPECT_GE(r.pieces, r.punches) << "every punch drops a piece into the bin";
        Report(LogFaults());
        // Keeps the first player's log lines from being reported again under the second one.
        engine::log::ClearCaptured();
    }
}

}  // namespace
