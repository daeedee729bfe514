// stampshop: the game. See README for the options and the automation scripts.
#include "app/App.h"
#include "app/Options.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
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
    app::Options options;
    if (auto exit = app::ParseOptions(argc, argv, options)) return Ended(*exit);
    return Ended(app::RunGame(options));
}
