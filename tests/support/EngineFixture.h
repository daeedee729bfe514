// Test support: an engine per test (fresh class-wide state), a temporary asset root and data
// directory, and a log capture that starts empty.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace testing_support {

// A fresh directory under the system's temporary folder, removed when the object goes.
class TempDir {
public:
    explicit TempDir(const std::string& tag = "stampshop");
    ~TempDir();
    const std::string& path() const { return path_; }
    // Writes a file below the directory (making folders) and returns its full path.
    std::string Write(const std::string& relative, const std::string& text) const;

private:
    std::string path_;
};

class EngineTest : public ::testing::Test {
protected:
    EngineTest();
    ~EngineTest() override;
    // Builds the engine; called by the constructor with the defaults. Call again (after
    // ResetEngine) to change the configuration.
    void MakeEngine(engine::EngineConfig config = {});
    void ResetEngine();
    engine::Engine& e() { return *engine_; }
    // A document under the test's own asset root (searched before the game's assets).
    std::string WriteAsset(const std::string& relative, const std::string& text) { return assets_.Write(relative, text); }
    const std::string& dataDir() const { return data_.path(); }
    void Frames(int n) { engine_->RunFrames(n); }

    TempDir assets_{"assets"};
    TempDir data_{"data"};
    std::unique_ptr<engine::Engine> engine_;
};

// Registers the engine's own component types (and the test components) once per process.
void RegisterAllComponents();

}  // namespace testing_support
