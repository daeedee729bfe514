/*
 * Turns material, sprite, render texture and mesh documents into resources, and ties each resource
 * type to its file endings or built-in names. RegisterRenderLoaders is the way in: its callbacks
 * receive a file and a resource path and pass them to one load function per type. Materials and
 * sprites ask Resources for their textures in turn, so the texture loader has to be registered by
 * the time they load. Wrong content ends in a ResourceError that starts with the file's name,
 * while unknown keys in materials and meshes, and textures a material cannot find, are only
 * logged.
 */
#include "engine/render/RenderLoaders.h"

#include <cctype>
#include <cmath>
#include <filesystem>
#include <set>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "engine/resources/JsonDocument.h"
#include "engine/resources/Resources.h"

namespace engine {

using nlohmann::json;

namespace {

// The names the built-in lookup below accepts. A shape missing from this list gets null there,
// even if Mesh::Builtin can make it.
constexpr const char* kBuiltinMeshes[] = {"Box", "Cylinder", "Plane", "Sphere", "Quad"};

// Names the JSON kind of the wrong value, not the value itself. It does not return, so callers
// read the value right after the check without an else.
[[noreturn]] void Bad(const std::string& file, const std::string& field, const std::string& expected, const json& got) {
    throw ResourceError(file + ": \"" + field + "\" must be " + expected + ", not " + JsonKindName(got));
}

// Takes six or eight hex digits after '#', in either case. On false, out is left as it was.
bool ParseHexColour(const std::string& s, Color& out) {
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    uint32_t value = 0;
    for (size_t i = 1; i < s.size(); ++i) {
        // tolower is undefined for negative values, which a plain char from non-ASCII text can
        // have, hence the cast.
        char c = char(std::tolower(static_cast<unsigned char>(s[i])));
        uint32_t digit;
        if (c >= '0' && c <= '9') digit = uint32_t(c - '0');
        else if (c >= 'a' && c <= 'f') digit = uint32_t(c - 'a' + 10);
        else return false;
        value = value * 16 + digit;
    }
    // Six digits carry no alpha, so full alpha is appended: "#FFAA00" gives 0xFFAA00, then
    // 0xFFAA00FF. Eight digits fill the 32 bits already.
    if (s.size() == 7) value = (value << 8) | 0xFF;
    out = Color::FromHex(value);
    return true;
}

Color ReadColour(const std::string& file, const std::string& field, const json& j) {
    const char* expected = "a colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b(, a)] in 0..1";
    Color c;
    if (j.is_string()) {
        // A string of the wrong form is quoted in the error, since naming its kind would only say
        // that it is a string.
        if (!ParseHexColour(j.get<std::string>(), c))
            throw ResourceError(file + ": \"" + field + "\" must be " + expected + ", not \"" + j.get<std::string>() + "\"");
        return c;
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) Bad(file, field, expected, j);
    // Alpha starts at 1 and keeps that value when the array has three numbers.
    float v[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) Bad(file, field, expected, j[i]);
        v[i] = j[i].get<float>();
    }
    return Color(v[0], v[1], v[2], v[3]);
}

ShaderKind ReadShader(const std::string& file, const json& j) {
    static const std::pair<const char*, ShaderKind> kinds[] = {{"Lit", ShaderKind::Lit},
                                                               {"Unlit", ShaderKind::Unlit},
                                                               {"Transparent", ShaderKind::Transparent},
                                                               {"UnlitTransparent", ShaderKind::UnlitTransparent}};
    // Names must match exactly, including case. A value that is no string skips the search and
    // reaches the same error.
    if (j.is_string())
        for (auto& [name, kind] : kinds)
            if (j.get<std::string>() == name) return kind;
    throw ResourceError(file + ": \"shader\" must be \"Lit\", \"Unlit\", \"Transparent\" or \"UnlitTransparent\", not " +
                        (j.is_string() ? "\"" + j.get<std::string>() + "\"" : std::string(JsonKindName(j))));
}

// A texture named by a material: absent is logged (the material draws without it); a damaged
// picture is an error of the material too.
std::shared_ptr<Texture> ReadTexture(Resources& res, const std::string& file, const std::string& field, const json& j) {
    // An explicit null means no texture and is not logged, unlike a path that leads nowhere.
    if (j.is_null()) return nullptr;
    if (!j.is_string()) Bad(file, field, "a texture path", j);
    std::string path = j.get<std::string>();
    std::shared_ptr<Texture> t;
    try {
        t = res.Load<Texture>(path);
    } catch (const ResourceError& e) {
        // The texture's own message is kept behind the material's file and field, so the error
        // shows both the damaged picture and who asked for it.
        throw ResourceError(file + ": \"" + field + "\": " + e.what());
    }
    if (!t) log::Error(file + ": \"" + field + "\": there is no texture \"" + path + "\"; the material draws without it");
    return t;
}

// "Materials/Pieces/Gold" gives "Gold"; a path without a slash comes back whole.
std::string LastPart(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::shared_ptr<Material> LoadMaterial(Resources& res, const std::string& file, const std::string& path) {
    json j = ReadJsonDocument(file);
    if (!j.is_object()) throw ResourceError(file + ": a material document must be { \"shader\": ..., ... }");
    static const std::set<std::string> known = {"shader", "color", "mainTexture", "textures", "floats"};
    for (auto it = j.begin(); it != j.end(); ++it)
        if (!known.count(it.key())) log::Warning(file + ": unknown key \"" + it.key() + "\" is ignored");
    // Keys the document leaves out keep the defaults of a new Material.
    auto m = std::make_shared<Material>();
    m->name = LastPart(path);
    if (auto it = j.find("shader"); it != j.end()) m->shader = ReadShader(file, *it);
    if (auto it = j.find("color"); it != j.end()) m->color = ReadColour(file, "color", *it);
    if (auto it = j.find("mainTexture"); it != j.end()) m->mainTexture = ReadTexture(res, file, "mainTexture", *it);
    if (auto it = j.find("textures"); it != j.end()) {
        if (!it->is_object()) Bad(file, "textures", "{ \"_Property\": \"Textures/...\" }", *it);
        // SetTexture, not the map itself, so that a "_MainTex" entry here also sets mainTexture.
        // As "textures" is read after "mainTexture", such an entry wins over it.
        for (auto t = it->begin(); t != it->end(); ++t)
            m->SetTexture(t.key(), ReadTexture(res, file, "textures." + t.key(), *t));
    }
    if (auto it = j.find("floats"); it != j.end()) {
        if (!it->is_object()) Bad(file, "floats", "{ \"_Property\": number }", *it);
        for (auto f = it->begin(); f != it->end(); ++f) {
            if (!f->is_number()) Bad(file, "floats." + f.key(), "a number", *f);
            m->floats[f.key()] = f->get<float>();
        }
    }
    return m;
}

// Reads exactly n numbers, where n is 2 or 4 because the error text knows just these two forms.
// Unused parts stay 0: [0.5, 1] gives (0.5, 1, 0, 0), of which the pivot keeps the first two.
glm::vec4 ReadNumbers(const std::string& file, const char* field, const json& j, size_t n) {
    std::string expected = n == 4 ? "[x, y, width, height]" : "[x, y]";
    if (!j.is_array() || j.size() != n) Bad(file, field, expected, j);
    glm::vec4 v(0.0f);
    for (size_t i = 0; i < n; ++i) {
        if (!j[i].is_number()) Bad(file, field, expected + " of numbers", j[i]);
        v[int(i)] = j[i].get<float>();
    }
    return v;
}

std::shared_ptr<Sprite> LoadSprite(Resources& res, const std::string& file, const std::string& path) {
    auto texture = res.Load<Texture>(path);
    if (!texture) throw ResourceError(file + ": cannot be read as a texture");
    // Without a sidecar, or with one that lacks a key, these defaults stand: the whole picture and
    // its centre.
    glm::vec4 rect(0, 0, float(texture->width()), float(texture->height()));
    glm::vec2 pivot(0.5f);
    // Cutting four characters relies on the file ending in ".png", the one ending this loader is
    // registered for.
    std::string sidecar = file.substr(0, file.size() - 4) + ".sprite.json";  // "X.png" -> "X.sprite.json"
    std::error_code ec;
    // With an error code passed in, a failed check gives false instead of throwing, and the sprite
    // is then made without a sidecar.
    if (std::filesystem::is_regular_file(sidecar, ec)) {
        json j = ReadJsonDocument(sidecar);
        if (!j.is_object()) throw ResourceError(sidecar + ": a sprite document must be { \"rect\": ..., \"pivot\": ... }");
        if (auto it = j.find("rect"); it != j.end()) {
            rect = ReadNumbers(sidecar, "rect", *it, 4);
            // z and w hold width and height. In a 64 x 64 picture [32, 0, 32, 64] just fits, as 32
            // + 32 = 64, while [40, 0, 32, 64] reaches 72 and is refused.
            if (rect.x < 0 || rect.y < 0 || rect.z <= 0 || rect.w <= 0 || rect.x + rect.z > float(texture->width()) ||
                rect.y + rect.w > float(texture->height()))
                throw ResourceError(sidecar + ": \"rect\" must lie inside the " + std::to_string(texture->width()) +
                                    " x " + std::to_string(texture->height()) + " picture");
        }
        if (auto it = j.find("pivot"); it != j.end()) pivot = glm::vec2(ReadNumbers(sidecar, "pivot", *it, 2));
    }
    return std::make_shared<Sprite>(texture, rect, pivot);
}

std::shared_ptr<RenderTexture> LoadRenderTexture(const std::string& file) {
    json j = ReadJsonDocument(file);
    if (!j.is_object()) throw ResourceError(file + ": a render texture document must be { \"width\": ..., \"height\": ... }");
    // Reads one whole number within lo..hi. The fallback is for an absent key and is returned
    // without a range check.
    auto side = [&](const char* field, int fallback, int lo, int hi) {
        auto it = j.find(field);
        if (it == j.end()) return fallback;
        if (!it->is_number_integer() || it->get<int>() < lo || it->get<int>() > hi)
            throw ResourceError(file + ": \"" + field + "\" must be a whole number from " + std::to_string(lo) + " to " +
                                std::to_string(hi));
        return it->get<int>();
    };
    // Checked first, so the fallback 0 for width and height below is not reached. Only "depthBits"
    // may be left out, and is then 24.
    if (!j.contains("width") || !j.contains("height"))
        throw ResourceError(file + ": a render texture needs \"width\" and \"height\"");
    return std::make_shared<RenderTexture>(side("width", 0, 1, 8192), side("height", 0, 1, 8192), side("depthBits", 24, 0, 32));
}

// A mesh file: "vertices", "normals" (one per vertex, [x, y, z] each), optional "uvs" ([u, v]
// each) and "indices" (three per triangle). Every count, index and number is checked, so that a
// damaged file names itself here rather than drawing garbage or reading past the vertex list.
std::shared_ptr<Mesh> LoadMeshFile(const std::string& file, const std::string& path) {
    json j = ReadJsonDocument(file);
    if (!j.is_object())
        throw ResourceError(file + ": a mesh document must be { \"vertices\": ..., \"normals\": ..., \"indices\": ... }");
    static const std::set<std::string> known = {"vertices", "normals", "uvs", "indices"};
    for (auto it = j.begin(); it != j.end(); ++it)
        if (!known.count(it.key())) log::Warning(file + ": unknown key \"" + it.key() + "\" is ignored");
    // The pointer returned points into j, so j must stay alive and unchanged while the lists are
    // read. Null means an optional list is absent.
    auto list = [&](const char* field, bool required) -> const json* {
        auto it = j.find(field);
        if (it == j.end()) {
            if (required) throw ResourceError(file + ": a mesh needs \"" + field + "\"");
            return nullptr;
        }
        if (!it->is_array()) Bad(file, field, "an array", *it);
        return &*it;
    };
    // Entry i of a list of n-number arrays, as finite floats.
    auto numbers = [&](const char* field, const json& item, size_t i, size_t n, float* out) {
        // Gives the error an exact place, such as "vertices[3]".
        std::string where = std::string(field) + "[" + std::to_string(i) + "]";
        const char* expected = n == 3 ? "[x, y, z] of numbers" : "[u, v] of numbers";
        if (!item.is_array() || item.size() != n) Bad(file, where, expected, item);
        for (size_t k = 0; k < n; ++k) {
            if (!item[k].is_number()) Bad(file, where, expected, item[k]);
            out[k] = item[k].get<float>();
            // JSON cannot spell infinity, but a number too large for a float, such as 1e39,
            // becomes infinite when converted.
            if (!std::isfinite(out[k])) throw ResourceError(file + ": \"" + where + "\" holds a number that is not finite");
        }
    };
    const json& positions = *list("vertices", true);
    const json& normals = *list("normals", true);
    const json* uvs = list("uvs", false);
    const json& indices = *list("indices", true);
    // The counts must agree before the loop below, which uses one i for all the lists; operator[]
    // on a const JSON array does not check its bounds.
    if (normals.size() != positions.size())
        throw ResourceError(file + ": \"normals\" has " + std::to_string(normals.size()) + " entries for " +
                            std::to_string(positions.size()) + " vertices");
    // An empty "uvs" list counts as present, so it fails here unless there are no vertices either.
    if (uvs && uvs->size() != positions.size())
        throw ResourceError(file + ": \"uvs\" has " + std::to_string(uvs->size()) + " entries for " +
                            std::to_string(positions.size()) + " vertices");
    // Needs its own test, because 0 % 3 is 0 and an empty list would pass the next one.
    if (indices.empty()) throw ResourceError(file + ": a mesh needs at least one triangle in \"indices\"");
    if (indices.size() % 3 != 0)
        throw ResourceError(file + ": \"indices\" has " + std::to_string(indices.size()) +
                            " entries, which is not three per triangle");
    std::vector<Vertex> vertices(positions.size());
    for (size_t i = 0; i < positions.size(); ++i) {
        Vertex& v = vertices[i];
        // Passes the first component's address; the lambda fills the x, y and z that lie behind
        // one another in the vector.
        numbers("vertices", positions[i], i, 3, &v.position.x);
        numbers("normals", normals[i], i, 3, &v.normal.x);
        // A mesh without "uvs" gets (0, 0) at each vertex.
        v.uv = glm::vec2(0.0f);
        if (uvs) numbers("uvs", (*uvs)[i], i, 2, &v.uv.x);
    }
    std::vector<uint32_t> triangles(indices.size());
    for (size_t i = 0; i < indices.size(); ++i) {
        const json& x = indices[i];
        // The kind is tested first, so 2.0 is refused as not whole. Signed 64-bit comparison keeps
        // -1 negative instead of a huge index. With 8 vertices 7 passes and 8 fails; with none, no
        // index passes.
        if (!x.is_number_integer() || x.get<int64_t>() < 0 || x.get<int64_t>() >= int64_t(vertices.size()))
            throw ResourceError(file + ": \"indices[" + std::to_string(i) + "]\" must be a vertex number from 0 to " +
                                std::to_string(int64_t(vertices.size()) - 1) + ", not " + x.dump());
        triangles[i] = uint32_t(x.get<int64_t>());
    }
    // The Mesh constructor works out the bounds from these vertices.
    return std::make_shared<Mesh>(LastPart(path), std::move(vertices), std::move(triangles));
}

}  // namespace

void RegisterRenderLoaders(Engine&, Resources& resources) {
    // A texture field may name a render texture: it is the very same object the camera draws into.
    resources.RegisterLoader<Texture>({".png", ".rendertexture.json"}, [&resources](const std::string& file, const std::string& path) {
        const std::string rt = ".rendertexture.json";
        // The length test keeps the subtraction from wrapping below zero on short names. The
        // ending decides which of the two kinds of file this is.
        if (file.size() > rt.size() && file.compare(file.size() - rt.size(), rt.size(), rt) == 0)
            return std::static_pointer_cast<Texture>(resources.Load<RenderTexture>(path));
        return LoadPngTexture(file);
    });
    // ".png" serves both Texture and Sprite; the type asked for picks the loader, and the sprite's
    // own Load<Texture> therefore does not come back here.
    resources.RegisterLoader<Sprite>({".png"}, [&resources](const std::string& file, const std::string& path) {
        return LoadSprite(resources, file, path);
    });
    resources.RegisterLoader<Material>({".mat.json"}, [&resources](const std::string& file, const std::string& path) {
        return LoadMaterial(resources, file, path);
    });
    resources.RegisterLoader<RenderTexture>({".rendertexture.json"}, [](const std::string& file, const std::string&) {
        return LoadRenderTexture(file);
    });
    // Built-in shapes have no file; their paths are the bare names and "Meshes/<name>". Any
    // other mesh is a file "<path>.mesh.json".
    resources.RegisterBuiltins(typeid(Mesh), [](const std::string& path) -> std::shared_ptr<Resource> {
        // rfind with start 0 matches only at the beginning, and 7 is the length of "Meshes/".
        // "Meshes/Box" becomes "Box" and is found; "Meshes/Pieces/Star" becomes "Pieces/Star" and
        // gives null.
        std::string name = path.rfind("Meshes/", 0) == 0 ? path.substr(7) : path;
        for (const char* builtin : kBuiltinMeshes)
            if (name == builtin) return Mesh::Builtin(name);
        return nullptr;
    });
    resources.RegisterLoader<Mesh>({".mesh.json"}, [](const std::string& file, const std::string& path) {
        return LoadMeshFile(file, path);
    });
}

}  // namespace engine
