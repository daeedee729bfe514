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
    std::string damage;
    try {
        text = ReadWholeFile(path).value_or("");
    } catch (const std::exception& e) {
        damage = e.what();
    }
    if (damage.empty() && !text.empty()) {
        try {
            mSelf = ReadPlayerRecord(text);
            return;
        } catch (const PlayerRecordError& e) {
            damage = e.what();
        }
    }
    if (!damage.empty()) {
        std::string kept;
        try {
            kept = "kept a copy as " + KeepDamagedCopy(path);
        } catch (const std::exception& e) {
            kept = std::string("could not keep a copy: ") + e.what();
        }
        engine::log::Error("player record " + path + " holds no valid record (" + damage + "); " + kept +
                           "; starting a new player");
    }
    CreateDefaultUser();
    MaybeChanged();
}

void UserManager::CreateDefaultUser() {
    UPlayer player;
    player.Id = engine().platform().deviceUniqueIdentifier();
    mSelf = std::move(player);
}

void UserManager::MaybeChanged() {
    UPlayer& player = Owner();
    player.LastLoginTime = Util::NowUnixTime();
    const std::string path = SavePath();
    try {
        ReplaceFileAtomically(path, WritePlayerRecord(player), mBeforeReplace);
    } catch (const std::exception& e) {
        engine::log::Error("player record not saved to " + path + ": " + e.what());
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
