// stampshop: the game. See README for the options and the automation scripts.
#include "app/App.h"
#include "app/Options.h"

int main(int argc, char** argv) {
    app::Options options;
    if (auto exit = app::ParseOptions(argc, argv, options)) return *exit;
    return app::RunGame(options);
}
