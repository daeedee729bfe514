// Platform: the device services the game asks for: target frame rate, screen size and safe
// area, sleep and background settings, the device identifier, the writable data directory,
// haptics, and the phone-side vibration bridge (absent off the phone).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/platform/FolderLock.h"

namespace engine {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Rect&) const = default;
    bool Contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
};

// The application's activity on a phone; the game's vibration requests go to it. There is none
// on the desktop; tests install a stand-in to see what would be sent.
class PhoneActivity {
public:
    virtual ~PhoneActivity() = default;
    virtual void Vibrate(int64_t milliseconds, int32_t amplitude) = 0;
};

enum class SleepTimeout { SystemSetting, NeverSleep };

class Platform {
public:
    explicit Platform(std::string dataDir);

    int targetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }  // <= 0: as fast as possible
    // Frame-rate cap switched off (benchmarks), whatever the game asks for.
    bool uncapped() const { return uncapped_; }
    void SetUncapped(bool on) { uncapped_ = on; }

    glm::ivec2 screenSize() const { return screen_; }
    int screenWidth() const { return screen_.x; }
    int screenHeight() const { return screen_.y; }
    void SetScreenSize(glm::ivec2 size);  // by the backend
    // The part of the screen not covered by notches and rounded corners (pixels, bottom-left).
    Rect safeArea() const { return safeArea_; }
    void SetSafeArea(Rect r) { safeArea_ = r; customSafeArea_ = true; }

    SleepTimeout sleepTimeout() const { return sleep_; }
    void SetSleepTimeout(SleepTimeout s);

    // The screen kept on while play runs. The game asks for it when a level is under way and lets
    // it go when play stops (paused, left, won, the level-enter screen), so that the phone dims and
    // sleeps there as it likes. It is passed on only where the sleep timeout is NeverSleep (what
    // the game sets at start-up); with SystemSetting the system alone decides. The backend maps
    // it: the browser's screen wake lock, the desktop's screensaver switch; headless: nothing.
    void KeepScreenAwake(bool on);
    bool screenAwakeAsked() const { return awakeAsked_; }  // what the game asks for now
    bool screenKeptAwake() const { return awakeAsked_ && sleep_ == SleepTimeout::NeverSleep; }
    // By the backend: called at once with screenKeptAwake(), then on every change of it.
    void SetScreenAwakeHandler(std::function<void(bool)> fn);
    bool runInBackground() const { return runInBackground_; }
    void SetRunInBackground(bool on) { runInBackground_ = on; }

    // The writable data directory (created when first asked for).
    const std::string& dataDir() const;
    // Made once per data directory and kept there ("device-id").
    const std::string& deviceUniqueIdentifier() const;
    // One game per data directory: takes the lock on the file of that name in it (see FolderLock;
    // the engine does when its configuration asks). Held, taken by another game, or unavailable.
    const FolderLock& LockDataDir(const std::string& lockFileName);
    const FolderLock& dataDirLock() const { return dataDirLock_; }
    // The data directory is this game's to write: its lock is held, or there is no lock to be had
    // (then two games are not told apart, but never share a temporary file).
    bool ownsDataDir() const { return dataDirLock_.state() != FolderLock::State::TakenByAnother; }

    // Haptics: switched on by the game at start-up; a medium impact is one short buzz.
    bool hapticsEnabled() const { return haptics_; }
    void SetHapticsEnabled(bool on) { haptics_ = on; }
    void PlayMediumImpact();
    int hapticImpacts() const { return impacts_; }
    void SetHapticHandler(std::function<void()> fn) { hapticHandler_ = std::move(fn); }

    // After the game has saved a file in the data directory: makes it last where the directory
    // is only a copy in memory (a browser's page writes it to the browser's storage). Nothing to
    // do on the desktop, whose saves are on disk when they return.
    void CommitStorage() { if (storageCommitHandler_) storageCommitHandler_(); }
    void SetStorageCommitHandler(std::function<void()> fn) { storageCommitHandler_ = std::move(fn); }

    // A word for the player from outside the game's own screens, for what the game cannot say
    // through its windows at the time (a record that could not be read at start, saves that do
    // not last). A browser's page shows each text once over the game; elsewhere it is logged.
    void TellPlayer(const std::string& text);
    void SetPlayerNoticeHandler(std::function<void(const std::string&)> fn) { noticeHandler_ = std::move(fn); }

    // The phone's activity, or null on the desktop.
    PhoneActivity* currentActivity() const { return activity_.get(); }
    void SetActivity(std::unique_ptr<PhoneActivity> a) { activity_ = std::move(a); }

    // Default per-user data directory: $<envPrefix>_DATA_DIR, else $XDG_DATA_HOME/<folder>, else
    // ~/.local/share/<folder> (the names are the application's, see AppIdentity).
    static std::string DefaultDataDir(const std::string& folder, const std::string& envPrefix);

private:
    int targetFrameRate_ = -1;
    bool uncapped_ = false;
    glm::ivec2 screen_{540, 960};
    Rect safeArea_{0, 0, 540, 960};
    bool customSafeArea_ = false;
    SleepTimeout sleep_ = SleepTimeout::SystemSetting;
    bool awakeAsked_ = false;
    bool awakeTold_ = false;  // what the backend's handler was last told
    std::function<void(bool)> awakeHandler_;
    bool runInBackground_ = false;
    std::string dataDir_;
    mutable bool dataDirMade_ = false;
    mutable std::string deviceId_;
    FolderLock dataDirLock_;
    bool haptics_ = false;
    int impacts_ = 0;
    std::function<void()> hapticHandler_;
    std::function<void()> storageCommitHandler_;
    std::function<void(const std::string&)> noticeHandler_;
    std::unique_ptr<PhoneActivity> activity_;
};

}  // namespace engine
