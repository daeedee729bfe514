// stampshop: the game. See README for the options and the automation scripts.
#include "app/App.h"
#include "app/Options.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

#ifdef __EMSCRIPTEN__
EM_JS(void, PageRunEnded, (int status), {
    if (Module.onGameEnd) Module.onGameEnd(status);
});
#endif

// The page learns that the run is over (a run that got to its frames tells it when they end).
int Ended(int status) {
#ifdef __EMSCRIPTEN__
    PageRunEnded(status);
#endif
    return status;
}

}  // namespace

int main(int argc, char** argv) {
#if defined(__GLIBC__)
    // Large blocks (decoded pictures, the GL driver's shader builds) come from the system and go
    // back to it when freed, instead of staying in the heap: the peak resident memory is 4 to 5 MB
    // lower. A fixed threshold, since glibc's own moves up with every large block freed.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    // The heap's top is given back only past 8 MB free: a frame's small blocks come and go by a
    // few megabytes, and at 1 MB the heap shrank and grew again every frame, each new page a
    // fault (a sixth of the workshop's frame rate on two cores, about 1 MB of peak memory).
    mallopt(M_TRIM_THRESHOLD, 8 * 1024 * 1024);
#endif
    app::Options options;
    if (auto exit = app::ParseOptions(argc, argv, options)) return Ended(*exit);
    return Ended(app::RunGame(options));
}
