/*
 * Gives the fuzz targets one pair of scratch folders per process, for assets and for data, and
 * engines built over them. A target calls SetUpProcess first, writes its input, then pairs
 * MakeEngine with EndEngine. The folders are made on first use and deleted when the static holder
 * is destroyed at exit.
 */
#include "fuzz/FuzzSupport.h"

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "app/DemoScene.h"
#include "app/GameComponents.h"
#include "engine/EngineComponents.h"
#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace fuzz {

namespace {

std::string MakeScratch(const char* tag) {
    const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    // The process id keeps fuzzers running in parallel apart; the removal below clears leftovers
    // from an earlier process with the same id.
    const fs::path dir = base / ("stampshop-fuzz-" + std::string(tag) + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir.string();
}

struct Scratch {
    std::string assets = MakeScratch("assets");
    std::string data = MakeScratch("data");
    // The error_code overloads keep a failed removal from throwing out of a destructor.
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(assets, ec);
        fs::remove_all(data, ec);
    }
};

Scratch& Folders() {
    static Scratch scratch;
    return scratch;
}

}  // namespace

void SetUpProcess() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::log::SetConsoleEnabled(false);
    engine::RegisterEngineComponents();
    Quillon::RegisterGameComponents();
    app::RegisterDemoComponents();
    Folders();
}

const std::string& ScratchAssets() { return Folders().assets; }
const std::string& ScratchData() { return Folders().data; }

std::string WriteScratch(const std::string& relative, const uint8_t* data, size_t size) {
    const fs::path p = fs::path(ScratchAssets()) / relative;
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    return p.string();
}

std::unique_ptr<engine::Engine> MakeEngine() {
    // Only the data folder is emptied; a scratch asset stays until an input is written to the same
    // path.
    for (const auto& entry : fs::directory_iterator(ScratchData())) fs::remove_all(entry.path());
    engine::EngineConfig config;
    config.assetRoots = {ScratchAssets(), STAMPSHOP_DEFAULT_ASSETS};
    config.dataDir = ScratchData();
    auto e = std::make_unique<engine::Engine>(config);
    engine::log::ClearCaptured();
    return e;
}

void EndEngine(std::unique_ptr<engine::Engine>& e) {
    e.reset();
    engine::log::ClearCaptured();
}

}  // namespace fuzz
