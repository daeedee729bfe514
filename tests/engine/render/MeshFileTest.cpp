// Mesh files ("Meshes/.../X.mesh.json"): the shapes the built-ins cannot give (a star-shaped die,
// a heart), read with their counts, indices and numbers checked.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Volume.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// A wedge: one triangle on the floor and one standing, with texture coordinates.
constexpr const char* kWedge = R"({
  "vertices": [[0, 0, 0], [1, 0, 0], [0, 0, 2], [0, 0.5, 0]],
  "normals": [[0, 1, 0], [0, 1, 0], [0, 1, 0], [-1, 0, 0]],
  "uvs": [[0, 0], [1, 0], [0, 1], [0.5, 0.5]],
  "indices": [0, 1, 2, 0, 2, 3]
})";

// Tests write small mesh documents into the asset folder and load them through the resource system
// by path without the extension. A sound file gives a cached mesh, a missing one gives null, a
// damaged one throws a ResourceError, and an unknown key only logs a warning.
class MeshFiles : public testing_support::EngineTest {
protected:
    // Passes only if loading throws a ResourceError whose message holds both the file name and the
    // fragment. The checks are not fatal, so a caller looping over cases goes on after a failure.
    // Another exception type is not caught here and fails the whole test.
    void ExpectError(const std::string& path, const std::string& file, const std::string& fragment) {
        try {
            e().resources().Load<Mesh>(path);
            ADD_FAILURE() << path << " loaded";
        } catch (const ResourceError& err) {
            std::string what = err.what();
            EXPECT_NE(what.find(file), std::string::npos) << what;
            EXPECT_NE(what.find(fragment), std::string::npos) << what;
        }
    }
};

TEST_F(MeshFiles, LoadsVerticesTrianglesAndBounds) {
    WriteAsset("Meshes/Test/Wedge.mesh.json", kWedge);
    // The requested type decides which file is looked for, since the path itself has no extension.
    EXPECT_TRUE(e().resources().Exists("Meshes/Test/Wedge", typeid(Mesh)));
    auto m = e().resources().Load<Mesh>("Meshes/Test/Wedge");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->name(), "Wedge");
    // Fatal, because the lines below index up to vertex 3.
    ASSERT_EQ(m->vertices().size(), 4u);
    EXPECT_EQ(m->indices(), (std::vector<uint32_t>{0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(m->vertices()[3].position, glm::vec3(0, 0.5f, 0));
    EXPECT_EQ(m->vertices()[3].normal, glm::vec3(-1, 0, 0));
    EXPECT_EQ(m->vertices()[2].uv, glm::vec2(0, 1));
    // The vertices span 0 to 1 in x, 0 to 0.5 in y and 0 to 2 in z, so the middle is (0.5, 0.25,
    // 1) and the size is (1, 0.5, 2).
    EXPECT_EQ(m->bounds().center, glm::vec3(0.5f, 0.25f, 1.0f));
    EXPECT_EQ(m->bounds().size, glm::vec3(1.0f, 0.5f, 2.0f));
    // Comparing shared pointers compares addresses, so this proves the same object came back and
    // not an equal mesh.
    EXPECT_EQ(e().resources().Load<Mesh>("Meshes/Test/Wedge"), m) << "loaded once, then cached";

    // Without "uvs" every vertex gets (0, 0).
    WriteAsset("Meshes/Test/Bare.mesh.json",
               R"({ "vertices": [[0, 0, 0], [1, 0, 0], [0, 0, 1]], "normals": [[0, 1, 0], [0, 1, 0], [0, 1, 0]],
                    "indices": [0, 1, 2] })");
    auto bare = e().resources().Load<Mesh>("Meshes/Test/Bare");
    ASSERT_TRUE(bare);
    for (const Vertex& v : bare->vertices()) EXPECT_EQ(v.uv, glm::vec2(0.0f));

    // A file named like a built-in does not replace it.
    WriteAsset("Meshes/Box.mesh.json", kWedge);
    // The wedge was written under the built-in's path, yet the built-in is found first.
    EXPECT_EQ(e().resources().Load<Mesh>("Meshes/Box"), Mesh::Builtin("Box"));
    // A missing file is reported by a null result, not by the exception that a damaged file
    // causes.
    EXPECT_EQ(e().resources().Load<Mesh>("Meshes/Test/Missing"), nullptr);
}

TEST_F(MeshFiles, MeshVolumeTakesTheBoundsOfAFileMesh) {
    WriteAsset("Meshes/Test/Wedge.mesh.json", kWedge);
    GameObject& g = GameObject::Create("Die");
    // The volume takes its box from the mesh of the MeshFilter on the same object.
    g.AddComponent<MeshFilter>().mesh = e().resources().Load<Mesh>("Meshes/Test/Wedge");
    auto& volume = g.AddComponent<MeshVolume>();
    glm::vec3 c, s;
    // LocalBox fills the centre and size through its arguments and returns whether there was a
    // box, so the values are read only after this fatal check.
    ASSERT_TRUE(volume.LocalBox(c, s));
    EXPECT_EQ(c, glm::vec3(0.5f, 0.25f, 1.0f));
    EXPECT_EQ(s, glm::vec3(1.0f, 0.5f, 2.0f));
}

TEST_F(MeshFiles, DamagedFilesNameTheFileAndWhatIsWrong) {
    // The label shows up in a failure's trace, the text becomes the file, and the fragment must
    // appear in the error message.
    struct Case {
        const char* what;
        const char* text;
        const char* fragment;
    };
    // The fragments pin down how exactly an error points at the fault. With three vertices the
    // valid indices are 0 to 2, so [0, 1, 3] is refused at "indices[2]", counted from zero. The
    // value 1e39 fits a double but exceeds the largest float, about 3.4e38, so it must be refused
    // and not turned into infinity.
    const Case cases[] = {
        {"not a record", R"([1, 2, 3])", "a mesh document"},
        {"broken JSON", R"({ "vertices": [[0, 0)", "line"},
        {"no vertices", R"({ "normals": [], "indices": [0, 1, 2] })", "needs \"vertices\""},
        {"no normals", R"({ "vertices": [[0, 0, 0]], "indices": [0, 0, 0] })", "needs \"normals\""},
        {"vertices not a list", R"({ "vertices": 3, "normals": [], "indices": [] })", "\"vertices\" must be an array"},
        {"fewer normals than vertices",
         R"({ "vertices": [[0, 0, 0], [1, 0, 0], [0, 0, 1]], "normals": [[0, 1, 0]], "indices": [0, 1, 2] })",
         "\"normals\" has 1 entries for 3 vertices"},
        {"fewer uvs than vertices",
         R"({ "vertices": [[0, 0, 0], [1, 0, 0], [0, 0, 1]], "normals": [[0, 1, 0], [0, 1, 0], [0, 1, 0]],
              "uvs": [[0, 0]], "indices": [0, 1, 2] })",
         "\"uvs\" has 1 entries for 3 vertices"},
        {"no triangle", R"({ "vertices": [[0, 0, 0]], "normals": [[0, 1, 0]], "indices": [] })", "at least one triangle"},
        {"indices not three a triangle",
         R"({ "vertices": [[0, 0, 0], [1, 0, 0]], "normals": [[0, 1, 0], [0, 1, 0]], "indices": [0, 1] })",
         "not three per triangle"},
        {"index past the vertices",
         R"({ "vertices": [[0, 0, 0], [1, 0, 0], [0, 0, 1]], "normals": [[0, 1, 0], [0, 1, 0], [0, 1, 0]],
              "indices": [0, 1, 3] })",
         "\"indices[2]\" must be a vertex number from 0 to 2, not 3"},
        {"negative index",
         R"({ "vertices": [[0, 0, 0], [1, 0, 0], [0, 0, 1]], "normals": [[0, 1, 0], [0, 1, 0], [0, 1, 0]],
              "indices": [0, -1, 2] })",
         "\"indices[1]\""},
        {"fractional index",
         R"({ "vertices": [[0, 0, 0], [1, 0, 0], [0, 0, 1]], "normals": [[0, 1, 0], [0, 1, 0], [0, 1, 0]],
              "indices": [0, 1.5, 2] })",
         "\"indices[1]\""},
        {"vertex of two numbers",
         R"({ "vertices": [[0, 0, 0], [1, 0], [0, 0, 1]], "normals": [[0, 1, 0], [0, 1, 0], [0, 1, 0]],
              "indices": [0, 1, 2] })",
         "\"vertices[1]\" must be [x, y, z]"},
        {"normal of texts",
         R"({ "vertices": [[0, 0, 0], [1, 0, 0], [0, 0, 1]], "normals": [[0, 1, 0], [0, "up", 0], [0, 1, 0]],
              "indices": [0, 1, 2] })",
         "\"normals[1]\""},
        {"number too large for a float",
         R"({ "vertices": [[0, 0, 0], [1e39, 0, 0], [0, 0, 1]], "normals": [[0, 1, 0], [0, 1, 0], [0, 1, 0]],
              "indices": [0, 1, 2] })",
         "the number 1e39 is out of range"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case gets its own path, Meshes/Bad0, Meshes/Bad1 and so on, so nothing left from
        // one case can answer for the next.
        std::string path = "Meshes/Bad" + std::to_string(n++);
        // WriteAsset returns the name of the written file, which the error message must contain.
        std::string file = WriteAsset(path + ".mesh.json", c.text);
        ExpectError(path, file, c.fragment);
    }
}

TEST_F(MeshFiles, UnknownKeysAreWarnedAboutAndIgnored) {
    std::string file = WriteAsset("Meshes/Test/Extra.mesh.json",
                                  R"({ "vertices": [[0, 0, 0], [1, 0, 0], [0, 0, 1]], "normals": [[0, 1, 0], [0, 1, 0], [0, 1, 0]],
                                       "indices": [0, 1, 2], "colours": [] })");
    // Drops earlier log lines so that the count below covers this load only.
    log::ClearCaptured();
    ASSERT_TRUE(e().resources().Load<Mesh>("Meshes/Test/Extra"));
    auto lines = log::Matching(file);
    // Exactly one warning is expected for the one unknown key; the check is fatal because lines[0]
    // is read next.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("unknown key \"colours\""), std::string::npos) << lines[0];
}

}  // namespace
