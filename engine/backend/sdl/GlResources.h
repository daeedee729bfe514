// GlResources: the GL copies of textures, render textures and meshes, made on first use and kept in
// the engine object's deviceData (a texture is uploaded again when its version changes; a picture
// read from a file then frees its CPU pixels, and decodes them again only if uploaded again).
// Notes: those objects may die anywhere (another context current, another thread), so their GL
// names go to a locked Garbage list that CollectGarbage deletes at the start of the next frame;
// once the device is gone, its context took them along. A texture without pixels draws white.
// A render texture nobody drew into or sampled for kIdleFrames frames gives its GL memory back
// (a colour picture and a depth buffer the size of the screen); used again, it starts cleared.
// A picture nobody drew for kIdlePictureFrames frames gives its GL copy back too (the street's
// while a level is played, the splash's for good); drawn again, it is uploaded again from its
// pixels (a picture from a file decodes them again: a few milliseconds as a screen comes back).
// Private to engine/backend/sdl.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/backend/sdl/GlApi.h"

namespace engine {

class GlState;
class Mesh;
class RenderTexture;
class Texture;

// GL names given up by textures and meshes that died while the device lived.
struct Garbage {
    std::mutex mutex;
    bool alive = true;
    std::vector<GLuint> textures, buffers, vertexArrays, framebuffers, renderbuffers;
};

struct GlTexture {
    std::shared_ptr<Garbage> owner;
    GLuint texture = 0, framebuffer = 0, depth = 0;  // framebuffer and depth: render textures only
    uint32_t version = 0;
    int width = 0, height = 0;  // the picture's own size (a halved copy holds a quarter of its pixels)
    bool linear = true, repeat = false, mipmapped = false, halved = false;
    uint64_t lastUsed = 0;  // the frame that last drew it (render textures: drew into or sampled it)
    ~GlTexture();
};

struct GlMesh {
    std::shared_ptr<Garbage> owner;
    GLuint vao = 0, vbo = 0, ebo = 0;  // the vertex array also carries the instance attributes 3..11
    GLsizei count = 0;
    bool indexed = false;
    ~GlMesh();
};

// Sets the bound texture's wrap and filters (mipmaps: its levels exist).
void ConfigureSampling(bool linear, bool repeat, bool mipmaps);
// Rows from the top (the engine's pictures) to rows from the bottom (GL) and back, into `out`.
void FlipRowsInto(const uint8_t* rows, int width, int height, int bytesPerPixel, std::vector<uint8_t>& out);
// Each 2x2 block of an RGBA picture of even size averaged into one pixel, rows flipped as above.
void HalveRowsInto(const uint8_t* rows, int width, int height, std::vector<uint8_t>& out);

class GlResources {
public:
    explicit GlResources(GlState& state);
    ~GlResources();  // collects the garbage, then lets later deaths go
    GlResources(const GlResources&) = delete;
    GlResources& operator=(const GlResources&) = delete;

    // At the start of each frame: deletes what died and frees idle render textures.
    void BeginFrame();
    void CollectGarbage();
    static constexpr uint64_t kIdleFrames = 90;
    static constexpr uint64_t kIdlePictureFrames = 300;
    GLuint white() const { return white_; }  // a 1x1 white texture
    // The texture's GL name (white when absent or broken); a render texture's picture too.
    // `mipmaps`: for surfaces, seen from afar; canvas pictures, drawn near their own size, go
    // without (a third less memory, and sharper).
    // `drawnScale` (canvas pictures): the screen's pixels per pixel of the picture where it is
    // drawn. A picture first drawn at kHalvedUpTo or less (the canvas of a small window: half its
    // size) is held at half its size, which is what sampling it there shows anyway, for a quarter
    // of the memory; drawn larger later, it is uploaded again at its full size, for good.
    static constexpr float kHalvedUpTo = 0.75f;
    GLuint TextureFor(const Texture* texture, bool mipmaps = true, float drawnScale = 1.0f);
    // A render texture's framebuffer, made on first use (cleared to transparent black); null
    // (warned once) for an empty size. Keeps the bound framebuffer.
    GlTexture* RenderTarget(const RenderTexture& target);
    // Null for a missing or empty mesh; a mesh with bad indices gets a count of 0 (logged).
    GlMesh* MeshFor(const Mesh* mesh);
    // FlipRowsInto a scratch buffer kept for uploads; valid until the next call.
    const uint8_t* FlipRows(const uint8_t* rows, int width, int height, int bytesPerPixel);

private:
    void WarnOnce(const void* what, const std::string& message);
    void FreeIdleTargets();
    void FreeIdlePictures();

    GlState& state_;
    std::shared_ptr<Garbage> garbage_ = std::make_shared<Garbage>();
    GLuint white_ = 0;
    std::vector<uint8_t> scratch_;
    std::unordered_set<const void*> warned_;
    uint64_t frame_ = 0;
    std::vector<std::weak_ptr<GlTexture>> targets_;
    std::vector<std::weak_ptr<GlTexture>> pictures_;
};

}  // namespace engine
