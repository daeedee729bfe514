#include "data/UserManager.h"

#include <charconv>
#include <stdexcept>

#include "core/Util.h"
#include "data/PlayerRecordFile.h"
#include "data/StageProxy.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

namespace Quillon::Core {

namespace {
// What the player is told (once, over the game) when the record cannot be kept as it was.
constexpr const char* kCannotSave = "进度无法保存";
constexpr const char* kStartedAfresh = "存档损坏，已从头开始，损坏的存档已保留";
}  // namespace

UPlayer& UserManager::Owner() {
    if (!mSelf) throw std::logic_error("the player record is not loaded yet (UserManager::Startup has not run)");
    return *mSelf;
}

std::string UserManager::SavePath() const { return engine().platform().dataDir() + kSaveFileName; }

void UserManager::Startup() {
    SingletonForMono<UserManager>::Startup();
    LoadUserData();
    StageProxy::Instance().LoadStageData();
}

void UserManager::LoadUserData() {
    engine::log::Info(engine().platform().dataDir());
    const std::string path = SavePath();
    std::string text;
    try {
        text = ReadWholeFile(path).value_or("");
    } catch (const std::exception& e) {
        // The progress may well be intact behind a passing fault: keep the file exactly as it is.
        mLeaveFileAlone = true;
        engine::log::Error("player record " + path + " cannot be read (" + e.what() +
                           "); playing on with a new player in memory; the file is left as it is and "
                           "nothing is saved to it in this run");
        engine().platform().TellPlayer(kCannotSave);
        CreateDefaultUser();
        return;
    }
    if (text.empty()) {
        CreateDefaultUser();
        MaybeChanged();
        return;
    }
    SalvagedRecord read;
    bool nothingRead = false;
    try {
        read = SalvagePlayerRecord(text, UPlayer());
        if (read.damage.empty()) {
            mSelf = std::move(read.player);
            return;
        }
        // Members missing from a damaged record come from a new player, as the damaged ones do.
        read = SalvagePlayerRecord(text, NewPlayer());
    } catch (const std::exception& e) {
        read = SalvagedRecord{NewPlayer(), {e.what()}};
        nothingRead = true;
    }
    std::string kept;
    try {
        kept = "kept a copy as " + KeepDamagedCopy(path);
    } catch (const std::exception& e) {
        // Without a copy the damaged file is the only one: it is not written over.
        mLeaveFileAlone = true;
        kept = std::string("could not keep a copy (") + e.what() + "), so the file is left as it is";
    }
    const size_t faults = read.damage.size();
    std::string summary = read.damage.front();
    if (faults > 1) summary += "; and " + std::to_string(faults - 1) + " more";
    engine::log::Error("player record " + path + " holds no valid record (" + summary + "); " + kept + "; " +
                       (nothingRead ? "starting a new player"
                                    : "keeping the members that read correctly, the rest from a new player"));
    if (!nothingRead)
        for (const std::string& fault : read.damage) engine::log::Warning("player record " + path + ": " + fault);
    // Salvaged or not, a record that no longer holds the player's level starts them afresh.
    if (nothingRead || read.player.Level == NewPlayer().Level) engine().platform().TellPlayer(kStartedAfresh);
    if (mLeaveFileAlone) engine().platform().TellPlayer(kCannotSave);
    mSelf = std::move(read.player);
    MaybeChanged();
}

UPlayer UserManager::NewPlayer() const {
    UPlayer player;
    player.Id = engine().platform().deviceUniqueIdentifier();
    return player;
}

void UserManager::CreateDefaultUser() { mSelf = NewPlayer(); }

void UserManager::MaybeChanged() {
    UPlayer& player = Owner();
    player.LastLoginTime = Util::NowUnixTime();
    if (mLeaveFileAlone) return;
    const std::string path = SavePath();
    try {
        ReplaceFileAtomically(path, WritePlayerRecord(player), mBeforeReplace);
        engine().platform().CommitStorage();
    } catch (const std::exception& e) {
        engine::log::Error("player record not saved to " + path + ": " + e.what());
        if (!mToldCannotSave) engine().platform().TellPlayer(kCannotSave);
        mToldCannotSave = true;
    }
}

void UserManager::UpgradeBrush(float value) {
    // The level goes through its decimal text, so only a whole number is accepted.
    const std::string text = engine::FormatArg(value).Render("");
    int level = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), level);
    if (ec != std::errc() || end != text.data() + text.size())
        throw std::invalid_argument("UpgradeBrush: " + text + " is not a whole press level");
    Owner().BrushLevel = level;
    MaybeChanged();
}

void UserManager::OnApplicationQuit() {
    if (mSelf) MaybeChanged();
}

void UserManager::OnApplicationPause(bool paused) {
    if (paused && mSelf) MaybeChanged();
}

}  // namespace Quillon::Core
