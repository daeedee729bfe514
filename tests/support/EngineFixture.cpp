/*
 * Gives each test its own engine on temporary asset and data directories. The EngineTest
 * constructor registers the components first and then calls MakeEngine, which drops the old engine
 * before it builds the next.
 */
#include "support/EngineFixture.h"

#include <atomic>
#include <fstream>
#include <random>

#include "engine/EngineComponents.h"
#include "support/TestComponents.h"

namespace fs = std::filesystem;

namespace testing_support {

TempDir::TempDir(const std::string& tag) {
    static std::atomic<int> counter{0};
    std::random_device rd;
    // The random number keeps test processes apart, the counter the directories within one
    // process.
    path_ = (fs::temp_directory_path() / ("stampshop-test-" + tag + "-" + std::to_string(rd()) + "-" +
                                          std::to_string(counter++)))
                .string();
    fs::create_directories(path_);
}

TempDir::~TempDir() {
    // With an error code remove_all reports failure without throwing a filesystem error out of the
    // destructor.
    std::error_code ec;
    fs::remove_all(path_, ec);
}

std::string TempDir::Write(const std::string& relative, const std::string& text) const {
    fs::path p = fs::path(path_) / relative;
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
    return p.string();
}

void RegisterAllComponents() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::RegisterEngineComponents();
    RegisterTestComponents();
}

EngineTest::EngineTest() {
    RegisterAllComponents();
    engine::log::SetConsoleLevel(engine::LogLevel::Error);
    MakeEngine();
}

// Ends the engine while its directories still exist.
EngineTest::~EngineTest() { ResetEngine(); }

void EngineTest::MakeEngine(engine::EngineConfig config) {
    ResetEngine();
    // Only empty settings are filled in; a test's own roots replace both defaults.
    if (config.assetRoots.empty()) config.assetRoots = {assets_.path(), STAMPSHOP_DEFAULT_ASSETS};
    if (config.dataDir.empty()) config.dataDir = data_.path();
    engine_ = std::make_unique<engine::Engine>(config);
    // Start-up messages are dropped, so tests count only their own.
    engine::log::ClearCaptured();
}

void EngineTest::ResetEngine() { engine_.reset(); }

}  // namespace testing_support
