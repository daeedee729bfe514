/*
 * Keeps the device settings the game asks for and passes changes to installed handlers. Whether
 * the screen stays awake depends on the game's request and the sleep timeout, so both setters end
 * in KeepScreenAwake. The data directory is made on first use, and the device identifier and the
 * folder lock reach it through dataDir().
 */
#include "engine/platform/Platform.h"

#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/platform/SafeFile.h"

namespace engine {

namespace fs = std::filesystem;

Platform::Platform(std::string dataDir) : dataDir_(std::move(dataDir)) {}

void Platform::SetScreenSize(glm::ivec2 size) {
    screen_ = size;
    // Follows the whole screen until SetSafeArea has been called; after that a resize leaves the
    // area alone.
    if (!customSafeArea_) safeArea_ = Rect{0, 0, float(size.x), float(size.y)};
}

std::string Platform::DefaultDataDir(const std::string& folder, const std::string& envPrefix) {
    const std::string variable = envPrefix + "_DATA_DIR";
    // An empty variable counts as unset. This one is taken as the whole path, while
    // XDG_DATA_HOME=/x with folder demo gives /x/demo.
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
        // Set after a failure too, so the error is logged once and later calls do not retry.
        dataDirMade_ = true;
    }
    return dataDir_;
}

const std::string& Platform::deviceUniqueIdentifier() const {
    if (!deviceId_.empty()) return deviceId_;
    const std::string file = dataDir() + "/device-id";
    try {
        // The cut drops the newline written after the 32 digits; a missing file gives an empty
        // text, which fails the length check.
        const std::string id = ReadWholeFile(file).value_or("").substr(0, 32);
        if (id.size() == 32 && id.find_first_not_of("0123456789abcdef") == std::string::npos) {
            deviceId_ = id;
            return deviceId_;
        }
    } catch (const std::exception& e) {
        log::Warning(std::string("the device identifier cannot be read: ") + e.what() + "; a new one is made");
    }
    std::random_device rd;
    std::mt19937_64 rng((uint64_t(rd()) << 32) ^ rd());
    std::ostringstream ss;
    static const char* hex = "0123456789abcdef";
    for (int i = 0; i < 32; ++i) ss << hex[rng() & 15];
    deviceId_ = ss.str();
    // A second game on the folder (which never writes) keeps its identifier in memory only.
    if (!ownsDataDir()) return deviceId_;
    try {
        ReplaceFileAtomically(file, deviceId_ + "\n");
    } catch (const std::exception& e) {
        log::Warning(std::string("the device identifier could not be kept: ") + e.what());
    }
    return deviceId_;
}

void Platform::SetSleepTimeout(SleepTimeout s) {
    sleep_ = s;
    KeepScreenAwake(awakeAsked_);
}

void Platform::KeepScreenAwake(bool on) {
    awakeAsked_ = on;
    const bool now = screenKeptAwake();
    // Under SystemSetting a request stops here; switching to NeverSleep later turns the result
    // true and tells the handler once.
    if (now == awakeTold_) return;
    awakeTold_ = now;
    log::Info(now ? "Platform: the screen is kept awake" : "Platform: the screen may sleep");
    if (awakeHandler_) awakeHandler_(now);
}

void Platform::SetScreenAwakeHandler(std::function<void(bool)> fn) {
    awakeHandler_ = std::move(fn);
    awakeTold_ = screenKeptAwake();
    if (awakeHandler_) awakeHandler_(awakeTold_);
}

void Platform::TellPlayer(const std::string& text) {
    log::Info("for the player: " + text);
    if (noticeHandler_) noticeHandler_(text);
}

const FolderLock& Platform::LockDataDir(const std::string& lockFileName) {
    // dataDir() makes the folder first, since the lock file is created inside it.
    dataDirLock_.Take(dataDir() + "/" + lockFileName);
    return dataDirLock_;
}

void Platform::PlayMediumImpact() {
    // Impacts are counted even without a handler, but not while haptics are off.
    if (!haptics_) return;
    ++impacts_;
    if (hapticHandler_) hapticHandler_();
}

}  // namespace engine
