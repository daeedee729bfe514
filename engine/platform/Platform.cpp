#include "engine/platform/Platform.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

Platform::Platform(std::string dataDir) : dataDir_(std::move(dataDir)) {}

void Platform::SetScreenSize(glm::ivec2 size) {
    screen_ = size;
    if (!customSafeArea_) safeArea_ = Rect{0, 0, float(size.x), float(size.y)};
}

std::string Platform::DefaultDataDir(const std::string& folder, const std::string& envPrefix) {
    const std::string variable = envPrefix + "_DATA_DIR";
    if (const char* env = std::getenv(variable.c_str()); env && *env) return env;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/" + folder;
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/" + folder;
    return "./" + folder + "-data";
}

const std::string& Platform::dataDir() const {
    if (!dataDirMade_) {
        std::error_code ec;
        fs::create_directories(dataDir_, ec);
        if (ec) log::Error("the data directory " + dataDir_ + " cannot be created: " + ec.message());
        dataDirMade_ = true;
    }
    return dataDir_;
}

const std::string& Platform::deviceUniqueIdentifier() const {
    if (!deviceId_.empty()) return deviceId_;
    std::string file = dataDir() + "/device-id";
    {
        std::ifstream in(file);
        std::string id;
        if (in && std::getline(in, id) && id.size() == 32 &&
            id.find_first_not_of("0123456789abcdef") == std::string::npos) {
            deviceId_ = id;
            return deviceId_;
        }
    }
    std::random_device rd;
    std::mt19937_64 rng((uint64_t(rd()) << 32) ^ rd());
    std::ostringstream ss;
    static const char* hex = "0123456789abcdef";
    for (int i = 0; i < 32; ++i) ss << hex[rng() & 15];
    deviceId_ = ss.str();
    std::ofstream out(file, std::ios::trunc);
    out << deviceId_ << "\n";
    if (!out) log::Warning("the device identifier could not be kept in " + file);
    return deviceId_;
}

void Platform::TellPlayer(const std::string& text) {
    log::Info("for the player: " + text);
    if (noticeHandler_) noticeHandler_(text);
}

void Platform::PlayMediumImpact() {
    if (!haptics_) return;
    ++impacts_;
    if (hapticHandler_) hapticHandler_();
}

}  // namespace engine
