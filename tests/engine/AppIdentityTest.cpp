// The application's names in EngineConfig pick the engine's folders, files and environment
// variables; nothing of the kind is fixed inside the engine.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/resources/Resources.h"
#include "support/EngineFixture.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Sets (or clears) an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied into a string because a later setenv or unsetenv may invalidate
        // the pointer getenv returned.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~ScopedEnv() {
        // An empty old value is set again as empty; only a variable that was absent before is
        // removed.
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive this object; the tests pass string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(AppIdentity, DataFolderFollowsTheApplicationsNames) {
    struct Case {
        const char* dataDirVar;  // $TOY_DATA_DIR
        const char* xdg;
        const char* home;
        std::string expected;
    };
    // The rows go down the order of preference: the variable is used as it stands, then
    // XDG_DATA_HOME plus "/toy", then HOME plus "/.local/share/toy", then "./toy-data". The third
    // row shows that empty variables count as unset.
    const Case cases[] = {
        {"/saves/here", "/xdg", "/home/p", "/saves/here"},
        {nullptr, "/xdg", "/home/p", "/xdg/toy"},
        {"", "", "/home/p", "/home/p/.local/share/toy"},
        {nullptr, nullptr, nullptr, "./toy-data"},
    };
    for (const Case& c : cases) {
        ScopedEnv var("TOY_DATA_DIR", c.dataDirVar), xdg("XDG_DATA_HOME", c.xdg), home("HOME", c.home);
        EXPECT_EQ(Platform::DefaultDataDir("toy", "TOY"), c.expected) << c.expected;
    }
}

TEST(AppIdentity, AssetsVariableAndLogFileCarryTheApplicationsNames) {
    testing_support::TempDir data("identity"), assets("identity-assets");
    ScopedEnv var("TOY_ASSETS", assets.path().c_str());
    EngineConfig config;
    // The lower-case name gives "toy.log" below, and the upper-case one gives the TOY_ASSETS
    // variable.
    config.app = {"Toy", "toy", "TOY"};
    config.dataDir = data.path();
    config.logToFile = true;
    {
        // The inner block destroys the engine before the log file is looked for.
        Engine e(config);
        EXPECT_EQ(e.resources().roots(), std::vector<std::string>{assets.path()});
    }
    EXPECT_TRUE(fs::exists(fs::path(data.path()) / "toy.log"));
}

TEST(AppIdentity, WithoutAVariableTheBuildsAssetsAreFound) {
    ScopedEnv var("GAME_ASSETS", nullptr);
    testing_support::TempDir data("identity");
    EngineConfig config;
    config.dataDir = data.path();
    Engine e(config);
    EXPECT_EQ(e.resources().roots(), std::vector<std::string>{STAMPSHOP_DEFAULT_ASSETS});
}

}  // namespace
