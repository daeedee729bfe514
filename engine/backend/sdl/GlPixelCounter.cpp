/*
 * Measures draws by bracketing their GL calls with sample queries and summing the results per
 * draw. Begin and BeginSeen queue a query with the draw's index and kind of count, and EndFrame
 * adds each result to that draw. All queries use one GL target, so one must end before the next
 * begins.
 */
#include "engine/backend/sdl/GlPixelCounter.h"

namespace engine {

using namespace gl;

#ifdef __EMSCRIPTEN__
constexpr GLenum kSamplesPassed = GL_ANY_SAMPLES_PASSED;  // never used there: the device refuses the mode
#else
constexpr GLenum kSamplesPassed = GL_SAMPLES_PASSED;
#endif

GlPixelCounter::~GlPixelCounter() {
    if (!pool_.empty()) glDeleteQueries(GLsizei(pool_.size()), pool_.data());
}

// Query names are reused across frames: with two in the pool and both used, a third is generated.
GLuint GlPixelCounter::Query() {
    if (used_ == pool_.size()) {
        GLuint q = 0;
        glGenQueries(1, &q);
        pool_.push_back(q);
    }
    return pool_[used_++];
}

void GlPixelCounter::BeginFrame(int screenPixels) {
    used_ = 0;
    pending_.clear();
    counted_.clear();
    frame_ = Frame{};
    frame_.screenPixels = screenPixels;
}

size_t GlPixelCounter::Begin(std::string what, int pass) {
    frame_.draws.push_back(Draw{std::move(what), pass, 0, 0, 0});
    counted_.push_back(false);
    const size_t index = frame_.draws.size() - 1;
    pending_.push_back({Query(), index, Count::Drawn});
    glBeginQuery(kSamplesPassed, pending_.back().query);
    return index;
}

void GlPixelCounter::End() { glEndQuery(kSamplesPassed); }

void GlPixelCounter::BeginSeen(size_t index, bool covered) {
    // Set even if no sample then passes, so a seen count of zero stays zero instead of becoming
    // the drawn count.
    counted_[index] = true;
    pending_.push_back({Query(), index, covered ? Count::Covered : Count::Seen});
    glBeginQuery(kSamplesPassed, pending_.back().query);
}

void GlPixelCounter::EndSeen() { glEndQuery(kSamplesPassed); }

void GlPixelCounter::Add(std::string what, int pass, uint64_t pixels) {
    frame_.draws.push_back(Draw{std::move(what), pass, pixels, pixels, pixels});
    counted_.push_back(true);
}

void GlPixelCounter::EndFrame() {
    for (const Pending& p : pending_) {
        GLuint samples = 0;
        glGetQueryObjectuiv(p.query, GL_QUERY_RESULT, &samples);
        Draw& d = frame_.draws[p.draw];
        (p.count == Count::Seen ? d.seen : p.count == Count::Covered ? d.covered : d.drawn) += samples;
    }
    // Must follow the loop above, as it copies the finished drawn sums.
    for (size_t i = 0; i < frame_.draws.size(); ++i)
        if (!counted_[i]) frame_.draws[i].seen = frame_.draws[i].covered = frame_.draws[i].drawn;
    last_ = std::move(frame_);
    frame_ = Frame{};
}

}  // namespace engine
