// Render resources: PNG pictures, sprites, material documents, render textures, built-in meshes.
#include <cstdio>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Pictures and JSON documents are written into the asset folder and loaded back as textures,
// sprites, materials and render textures; built-in meshes are checked beside them. The tests share
// one rule for failures: a missing file gives null, while a damaged one throws an error naming the
// file. The exception is a picture with a sound header and a damaged body, which loads and logs
// its error when its pixels are first asked for.
class RenderResources : public testing_support::EngineTest {
protected:
    // A 3 x 2 picture with distinct pixels, rows from the top.
    static std::vector<uint8_t> Pixels() {
        std::vector<uint8_t> p;
        // All values stay within a byte: the last pixel, i = 5, is (200, 105, 5, 105). Alpha is
        // neither 0 nor 255 anywhere, so losing or forcing the alpha channel would show up in a
        // comparison.
        for (int i = 0; i < 6; ++i) p.insert(p.end(), {uint8_t(i * 40), uint8_t(255 - i * 30), uint8_t(i), uint8_t(100 + i)});
        return p;
    }
    std::string WritePicture(const std::string& relative) {
        std::string file = assets_.path() + "/" + relative;
        // This has to come before WritePng, which fails when the folder does not exist. The empty
        // file is then overwritten by the picture.
        WriteAsset(relative, "");  // makes the folders
        EXPECT_TRUE(WritePng(file, 3, 2, Pixels()));
        return file;
    }
    // Loading that must fail: the message names the file and holds `fragment`.
    template <class T>
    void ExpectError(const std::string& path, const std::string& file, const std::string& fragment) {
        // The type parameter chooses the loader, so one helper serves sprites, textures, materials
        // and render textures. Only a ResourceError counts as the expected failure; a load that
        // returns, even with null, is reported.
        try {
            e().resources().Load<T>(path);
            ADD_FAILURE() << path << " loaded";
        } catch (const ResourceError& err) {
            std::string what = err.what();
            EXPECT_NE(what.find(file), std::string::npos) << what;
            EXPECT_NE(what.find(fragment), std::string::npos) << what;
        }
    }
};

TEST_F(RenderResources, PngRoundTripAndSpriteOfTheWholePicture) {
    WritePicture("Textures/JinDu/Item1.png");
    auto t = e().resources().Load<Texture>("Textures/JinDu/Item1");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->width(), 3);
    EXPECT_EQ(t->height(), 2);
    EXPECT_EQ(t->pixels(), Pixels());
    EXPECT_EQ(e().resources().Load<Texture>("Textures/JinDu/Item1"), t) << "loaded once, then cached";

    // The same path gives a texture or a sprite depending on the requested type. With no sidecar
    // file the sprite covers the whole 3 x 2 picture and its pivot is the middle.
    auto s = e().resources().Load<Sprite>("Textures/JinDu/Item1");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->texture(), t) << "the sprite shares the texture";
    EXPECT_EQ(s->rect(), glm::vec4(0, 0, 3, 2));
    EXPECT_EQ(s->pivot(), glm::vec2(0.5f, 0.5f));
}

TEST_F(RenderResources, SpriteSidecarSetsRectAndPivot) {
    WritePicture("UI/Icons.png");
    // The sidecar shares the picture's folder and base name. Its rect is x, y, width, height:
    // starting at 1 with width 2 ends at 3, exactly the picture's width.
    WriteAsset("UI/Icons.sprite.json", R"({ "rect": [1, 0, 2, 1], "pivot": [0, 1] })");
    auto s = e().resources().Load<Sprite>("UI/Icons");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->rect(), glm::vec4(1, 0, 2, 1));
    EXPECT_EQ(s->pivot(), glm::vec2(0, 1));

    WritePicture("UI/Bad.png");
    // Starting at 2 with width 5 ends at 7, past the picture's width of 3. The error must name the
    // sidecar, where the wrong number is, and not the picture.
    std::string sidecar = WriteAsset("UI/Bad.sprite.json", R"({ "rect": [2, 0, 5, 1] })");
    ExpectError<Sprite>("UI/Bad", sidecar, "\"rect\"");
}

TEST_F(RenderResources, DamagedPicturesNameTheFile) {
    struct Case {
        const char* what;
        // A std::string, because the garbage case is put together at run time.
        std::string bytes;
        const char* fragment;
    };
    // These are the eight signature bytes that start a PNG file. None of them is zero, so building
    // a string from the literal keeps them all.
    std::string header = "\x89PNG\r\n\x1a\n";
    // Two stages are told apart: bytes without the signature are "not a PNG", and a good signature
    // with nothing usable behind it is a "damaged PNG".
    const Case cases[] = {
        {"not a PNG", "GIF89a....", "not a PNG"},
        {"empty", "", "not a PNG"},
        {"cut after the signature", header, "damaged PNG"},
        {"garbage chunks", header + std::string(64, 'x'), "damaged PNG"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string name = "Textures/Bad" + std::to_string(n++);
        std::string file = WriteAsset(name + ".png", c.bytes);
        ExpectError<Texture>(name, file, c.fragment);
    }
    // A 4 x 4 picture needs 4 x 4 x 4 = 64 bytes, so 10 are refused. WritePng reports this and the
    // missing folder below by returning false.
    EXPECT_FALSE(WritePng(assets_.path() + "/short.png", 4, 4, std::vector<uint8_t>(10)));
    EXPECT_FALSE(WritePng(assets_.path() + "/no/such/folder/x.png", 3, 2, Pixels()));
    EXPECT_EQ(e().resources().Load<Texture>("Textures/Missing"), nullptr);
}

// Pictures are decoded on first use: loading reads the header only, so a picture nothing draws
// holds no pixels, and a body damaged behind a sound header is logged when first drawn, not thrown
// into whatever frame draws it.
TEST_F(RenderResources, PicturesDecodeOnFirstUse) {
    std::string file = WritePicture("Textures/Later.png");
    auto t = e().resources().Load<Texture>("Textures/Later");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->width(), 3);
    EXPECT_EQ(t->height(), 2);
    // Reading the size must not decode, and neither does asking whether the pixels are decoded;
    // the pixels() call below does.
    EXPECT_FALSE(t->pixelsDecoded());
    std::remove(file.c_str());  // the picture was read when loaded: it does not depend on the file staying
    EXPECT_EQ(t->pixels(), Pixels());
    EXPECT_TRUE(t->pixelsDecoded());
    // Taken after the decode, so the later comparison measures only what SetPixels does. The
    // version must grow when the content changes.
    uint32_t version = t->version();
    t->SetPixels(1, 1, {1, 2, 3, 4});
    EXPECT_EQ(t->pixels(), (std::vector<uint8_t>{1, 2, 3, 4}));
    EXPECT_GT(t->version(), version);

    // Cut inside the pixel data: the header still reads.
    std::string whole = Resources::ReadFile(WritePicture("Textures/Cut.png"));
    // The closing chunk of a PNG takes 12 bytes, so dropping 16 also cuts into the chunk before
    // it. The file keeps its path and its sound header.
    std::string cut = WriteAsset("Textures/Cut.png", whole.substr(0, whole.size() - 16));
    // Cleared before the load because the test counts the decode errors afterwards.
    log::ClearCaptured();
    auto damaged = e().resources().Load<Texture>("Textures/Cut");
    ASSERT_TRUE(damaged);
    EXPECT_EQ(damaged->width(), 3);
    // A failed decode gives an empty list and no exception, so callers must be ready for a texture
    // that has a width and height but no pixels.
    EXPECT_TRUE(damaged->pixels().empty());
    EXPECT_TRUE(damaged->pixels().empty()) << "decoded once, not again at every draw";
    EXPECT_FALSE(damaged->ReleaseDecodedPixels()) << "nothing to free, and no second try of a failed decode";
    EXPECT_TRUE(damaged->pixels().empty());
    auto errors = log::Matching("damaged PNG");
    // One error line in spite of several pixels() calls and a release attempt: the failure is
    // remembered.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(cut), std::string::npos) << errors[0];


    // Freed once the render device holds them: read again, the same bytes from the file's kept bytes.
    EXPECT_FALSE(t->ReleaseDecodedPixels()) << "pixels set in memory are their only copy";
    EXPECT_EQ(t->pixels(), (std::vector<uint8_t>{1, 2, 3, 4}));
    std::string again = WritePicture("Textures/Again.png");
    auto a = e().resources().Load<Texture>("Textures/Again");
    ASSERT_TRUE(a);
    EXPECT_FALSE(a->ReleaseDecodedPixels()) << "not decoded yet";
    EXPECT_EQ(a->pixels(), Pixels());
    // Read again after decoding, so that the check below shows what the release alone does to the
    // version.
    version = a->version();
    EXPECT_TRUE(a->ReleaseDecodedPixels());
    EXPECT_FALSE(a->pixelsDecoded());
    EXPECT_EQ(a->version(), version) << "the same picture: nothing to upload again";
    // With the file gone, the second decode can only come from the bytes kept in memory since
    // loading.
    std::remove(again.c_str());
    EXPECT_EQ(a->pixels(), Pixels());
}

TEST_F(RenderResources, MaterialDocument) {
    WritePicture("Textures/Wood.png");
    WritePicture("Textures/TouYing/Shadow.png");
    // The pictures are written first, since loading the material loads the textures it names.
    WriteAsset("Materials/BanCai/Wood.mat.json", R"({
      "shader": "Transparent", "color": "#FFAA0080", "mainTexture": "Textures/Wood",
      "textures": { "_ShadowTex": "Textures/TouYing/Shadow" }, "floats": { "_Glossiness": 0.25 }
    })");
    auto m = e().resources().Load<Material>("Materials/BanCai/Wood");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->shader, ShaderKind::Transparent);
    EXPECT_EQ(m->color, Color::FromHex(0xFFAA0080));
    // Pointer equality: the material holds the same cached texture that a direct load returns, not
    // a second one.
    EXPECT_EQ(m->mainTexture, e().resources().Load<Texture>("Textures/Wood"));
    EXPECT_EQ(m->GetTexture("_ShadowTex"), e().resources().Load<Texture>("Textures/TouYing/Shadow"));
    EXPECT_FLOAT_EQ(m->floats.at("_Glossiness"), 0.25f);
    EXPECT_EQ(m->name, "Wood");

    WriteAsset("Materials/Plain.mat.json", R"({ "color": [0.5, 0.25, 1] })");
    auto plain = e().resources().Load<Material>("Materials/Plain");
    ASSERT_TRUE(plain);
    // Without a "shader" key the material is Lit, and a colour of three numbers gets alpha 1.
    EXPECT_EQ(plain->shader, ShaderKind::Lit);
    EXPECT_EQ(plain->color, Color(0.5f, 0.25f, 1, 1));
}

TEST_F(RenderResources, MaterialDocumentErrorsNameFileAndField) {
    WritePicture("Textures/Ok.png");
    // The file exists but is not a picture. That is an error for the material, whereas a texture
    // that does not exist is only logged.
    WriteAsset("Textures/Broken.png", "junk");
    struct Case {
        const char* what;
        const char* text;
        const char* fragment;
    };
    // Most fragments are the quoted field name, with a nested value written as a dotted path such
    // as "floats._Cutoff". The two bad hex colours differ: "#12345G" has six places but G is no
    // hex digit, while "#FFF" has good digits but too few.
    const Case cases[] = {
        {"unknown shader", R"({ "shader": "Glass" })", "\"shader\""},
        {"shader not a text", R"({ "shader": 3 })", "\"shader\""},
        {"bad hex colour", R"({ "color": "#12345G" })", "\"color\""},
        {"short colour", R"({ "color": "#FFF" })", "\"color\""},
        {"colour of texts", R"({ "color": ["a", 1, 1] })", "\"color\""},
        {"texture not a path", R"({ "mainTexture": 7 })", "\"mainTexture\""},
        {"damaged texture", R"({ "mainTexture": "Textures/Broken" })", "\"mainTexture\""},
        {"textures not a record", R"({ "textures": ["Textures/Ok"] })", "\"textures\""},
        {"float not a number", R"({ "floats": { "_Cutoff": "half" } })", "\"floats._Cutoff\""},
        {"not a record", R"([1, 2])", "a material document"},
        {"broken JSON", R"({ "shader": )", "line"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string path = "Materials/Bad" + std::to_string(n++);
        std::string file = WriteAsset(path + ".mat.json", c.text);
        ExpectError<Material>(path, file, c.fragment);
    }
}

TEST_F(RenderResources, MaterialWithAMissingTextureLoadsAndSaysSo) {
    std::string file = WriteAsset("Materials/Lost.mat.json", R"({ "mainTexture": "Textures/Gone", "shading": 1 })");
    auto m = e().resources().Load<Material>("Materials/Lost");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->mainTexture, nullptr);
    // The log is filtered by this file's name, so lines about other assets do not count.
    auto lines = log::Matching(file);
    // Both problems are logged and neither stops the load. The order matters to the checks below:
    // the unknown key comes first, then the missing texture.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("unknown key \"shading\""), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("\"mainTexture\": there is no texture \"Textures/Gone\""), std::string::npos) << lines[1];
}

TEST_F(RenderResources, RenderTextureDocument) {
    WriteAsset("RT/Workshop.rendertexture.json", R"({ "width": 512, "height": 256 })");
    auto rt = e().resources().Load<RenderTexture>("RT/Workshop");
    ASSERT_TRUE(rt);
    EXPECT_EQ(rt->width(), 512);
    EXPECT_EQ(rt->height(), 256);
    // The document gives no depth, so this is the default.
    EXPECT_EQ(rt->depthBits(), 24);
    // A width of zero is refused as an error and not replaced by a default.
    std::string file = WriteAsset("RT/Bad.rendertexture.json", R"({ "width": 0, "height": 256 })");
    ExpectError<RenderTexture>("RT/Bad", file, "\"width\"");
}

TEST_F(RenderResources, BuiltinMeshesAreSharedUnitShapes) {
    // Flat shapes have a zero in the size: Plane has no height in y and Quad no depth in z. The
    // triangle count is a lower bound, so a rounder cylinder or sphere still passes; a box needs 6
    // faces x 2 = 12.
    struct Case {
        const char* name;
        glm::vec3 size;
        size_t minTriangles;
    };
    const Case cases[] = {
        {"Box", {1, 1, 1}, 12}, {"Cylinder", {1, 1, 1}, 24}, {"Plane", {1, 0, 1}, 2},
        {"Sphere", {1, 1, 1}, 100}, {"Quad", {1, 1, 0}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto m = Mesh::Builtin(c.name);
        ASSERT_TRUE(m);
        EXPECT_EQ(m->name(), c.name);
        EXPECT_EQ(Mesh::Builtin(c.name), m) << "one shared instance";
        EXPECT_NEAR(glm::distance(m->bounds().center, glm::vec3(0)), 0.0f, 1e-5f);
        EXPECT_NEAR(glm::distance(m->bounds().size, c.size), 0.0f, 1e-5f);
        // Fatal, because the loop below reads indices i, i + 1 and i + 2 and would run past the
        // end of an incomplete triangle.
        ASSERT_EQ(m->indices().size() % 3, 0u);
        EXPECT_GE(m->indices().size() / 3, c.minTriangles);
        for (size_t i = 0; i < m->indices().size(); i += 3) {
            // Using at() turns an index past the vertices into an exception instead of a read
            // outside the list.
            const Vertex& a = m->vertices().at(m->indices()[i]);
            const Vertex& b = m->vertices().at(m->indices()[i + 1]);
            const Vertex& d = m->vertices().at(m->indices()[i + 2]);
            EXPECT_NEAR(glm::length(a.normal), 1.0f, 1e-5f);
            EXPECT_GE(a.uv.x, 0.0f);
            EXPECT_LE(a.uv.y, 1.0f);
            // Seen from the front, counter-clockwise on the screen: a negative cross product in
            // the left-handed world.
            EXPECT_LT(glm::dot(glm::cross(b.position - a.position, d.position - a.position), a.normal + b.normal + d.normal), 0.0f)
                << "triangle " << i / 3;
        }
        // Built-ins answer to the bare name and to the name under "Meshes/", both giving the one
        // shared instance.
        EXPECT_EQ(e().resources().Load<Mesh>(c.name), m);
        EXPECT_EQ(e().resources().Load<Mesh>(std::string("Meshes/") + c.name), m);
    }
    // An unknown name gives null from the built-ins and from the resource system alike, and Exists
    // below agrees with what Load returns.
    EXPECT_EQ(Mesh::Builtin("Teapot"), nullptr);
    EXPECT_EQ(e().resources().Load<Mesh>("Meshes/Teapot"), nullptr);
    // The two flat shapes face different ways: Plane looks up along +y and Quad looks along -z.
    EXPECT_EQ(Mesh::Builtin("Plane")->vertices()[0].normal, glm::vec3(0, 1, 0));
    EXPECT_EQ(Mesh::Builtin("Quad")->vertices()[0].normal, glm::vec3(0, 0, -1));
    EXPECT_TRUE(e().resources().Exists("Meshes/Sphere", typeid(Mesh)));
    EXPECT_FALSE(e().resources().Exists("Meshes/Teapot", typeid(Mesh)));
}

}  // namespace
