#include "data/UserManager.h"

#include <stdexcept>

#include "data/PlayerRecordFile.h"
#include "data/StageProxy.h"
#include "data/TableManager.h"
#include "data/Util.h"
#include "engine/core/Format.h"
#include "engine/core/NumberText.h"
#include "engine/core/Log.h"
#include "engine/platform/FolderLock.h"
#include "engine/platform/Platform.h"

namespace Quillon::Core {

namespace {
// What the player is told once, over the game, when a damaged record started them afresh (a
// save that fails has the screens' own notice, SaveFailedNotice).
constexpr const char* kStartedAfresh = "存档损坏，已从头开始，损坏的存档已保留";
}  // namespace

UserManager* UserManager::Existing() { return detail::ServiceSlot<UserManager>().mInstance.get(); }

UPlayer& UserManager::Owner() {
    if (!mSelf) throw std::logic_error("the player record is not loaded yet (UserManager::Startup has not run)");
    return *mSelf;
}

std::string UserManager::SavePath() const { return engine().platform().dataDir() + kSaveFileName; }

void UserManager::Startup() {
    SingletonForMono<UserManager>::Startup();
    LoadUserData();
    // This edits the list inside the record, so the record must be loaded first. It also saves,
    // which is how a record that loaded without damage gets its new login time on disk.
    StageProxy::Instance().LoadStageData();
}

namespace {

constexpr const char* kNoPrevious = "there is no previous record";

// The ids the record's members may name; null while a table is not loaded (tests of the record
// alone), when nothing is checked.
std::optional<RecordTables> TablesOfTheRecord() {
    const TableManager& tables = TableManager::Instance();
    const auto* punches = tables.GetPPunchData();
    const auto* brushes = tables.GetPBrushData();
    const auto* stages = tables.GetPStageData();
    if (!punches || !brushes || !stages) return std::nullopt;
    RecordTables ids;
    for (const auto& row : *punches) ids.punches.insert(row->id);
    for (const auto& row : *brushes) ids.brushes.insert(row->id);
    for (const auto& row : *stages) ids.stages.insert(row->id);
    return ids;
}

}  // namespace

void UserManager::LoadUserData() {
    engine::Platform& platform = engine().platform();
    engine::log::Info(platform.dataDir());
    const std::string path = SavePath();
    if (platform.dataDirLock().state() == engine::FolderLock::State::Held) {
        engine::RemoveStaleTemporaries(path);
        engine::RemoveStaleTemporaries(PreviousPath());
    }
    std::optional<std::string> text;
    try {
        text = engine::ReadWholeFile(path, kMaxRecordBytes);
    } catch (const std::exception& e) {
        // The progress may well be intact behind a passing fault: keep the file exactly as it is.
        mLeaveFileAlone = true;
        engine::log::Error("player record " + path + " cannot be read (" + e.what() +
                           "); playing on with a new player in memory; the file is left as it is and "
                           "nothing is saved to it in this run");
        CreateDefaultUser();
        return;
    }
    if (!text || text->empty()) {
        // Missing is a first start, unless a previous record says otherwise.
        if (!TakePrevious(text ? "is empty" : "is missing") && text && mPreviousUsed == kNoPrevious)
            engine::log::Warning("player record " + path + " is empty and " + kNoPrevious + "; starting a new player");
        if (!mSelf) CreateDefaultUser();
        MaybeChanged();
        return;
    }
    const std::optional<RecordTables> tables = TablesOfTheRecord();
    const RecordTables* ids = tables ? &*tables : nullptr;
    SalvagedRecord read;
    bool nothingRead = false;
    try {
        read = SalvagePlayerRecord(*text, UPlayer(), ids);
        if (read.damage.empty()) {
            mSelf = std::move(read.player);
            mOnDisk = std::move(*text);
            return;
        }
        // Members missing from a damaged record come from a new player, as the damaged ones do.
        read = SalvagePlayerRecord(*text, NewPlayer(), ids);
    } catch (const std::exception& e) {
        read = SalvagedRecord{NewPlayer(), {e.what()}};
        nothingRead = true;
    }
    std::string kept;
    try {
        kept = "kept a copy as " + engine::KeepDamagedCopy(path, *text);
    } catch (const std::exception& e) {
        // Without a copy the damaged file is the only one: it is not written over.
        mLeaveFileAlone = true;
        kept = std::string("could not keep a copy (") + e.what() + "), so the file is left as it is";
    }
    const size_t faults = read.damage.size();
    std::string summary = read.damage.front();
    if (faults > 1) summary += "; and " + std::to_string(faults - 1) + " more";
    std::string outcome = "keeping the members that read correctly, the rest from a new player";
    if (nothingRead) outcome = TakePrevious("") ? mPreviousUsed : mPreviousUsed + "; starting a new player";
    engine::log::Error("player record " + path + " holds no valid record (" + summary + "); " + kept + "; " + outcome);
    if (!nothingRead) {
        for (const std::string& fault : read.damage) engine::log::Warning("player record " + path + ": " + fault);
        mSelf = std::move(read.player);
    }
    if (!mSelf) mSelf = std::move(read.player);
    // Salvaged, from the previous record or new, a record that no longer holds the player's
    // level has started them afresh.
    if (mSelf->Level == NewPlayer().Level) engine().platform().TellPlayer(kStartedAfresh);
    MaybeChanged();
}

bool UserManager::TakePrevious(const std::string& why) {
    const std::string previous = PreviousPath();
    const std::string current = "player record " + SavePath() + " " + why + "; ";
    std::optional<std::string> text;
    try {
        text = engine::ReadWholeFile(previous, kMaxRecordBytes);
    } catch (const std::exception& e) {
        mPreviousUsed = "the previous record cannot be read either (" + std::string(e.what()) + ")";
        if (!why.empty()) engine::log::Warning(current + mPreviousUsed + "; starting a new player");
        return false;
    }
    if (!text || text->empty()) {
        mPreviousUsed = kNoPrevious;
        return false;
    }
    const std::optional<RecordTables> tables = TablesOfTheRecord();
    try {
        SalvagedRecord read = SalvagePlayerRecord(*text, NewPlayer(), tables ? &*tables : nullptr);
        for (const std::string& fault : read.damage) engine::log::Warning("previous record " + previous + ": " + fault);
        // The next good save replaces it: what did not read stays in a copy.
        if (!read.damage.empty()) {
            try {
                engine::log::Warning("previous record " + previous + ": kept a copy as " +
                                     engine::KeepDamagedCopy(previous, *text));
            } catch (const std::exception& copyError) {
                engine::log::Warning("previous record " + previous + ": " + copyError.what());
            }
        }
        mSelf = std::move(read.player);
    } catch (const std::exception& e) {
        // It would become the copy of the next good save: keep it too.
        std::string kept;
        try {
            kept = "kept a copy as " + engine::KeepDamagedCopy(previous, *text);
        } catch (const std::exception& copyError) {
            kept = copyError.what();
        }
        mPreviousUsed = "the previous record " + previous + " holds none either (" + e.what() + "; " + kept + ")";
        if (!why.empty()) engine::log::Warning(current + mPreviousUsed + "; starting a new player");
        return false;
    }
    mPreviousUsed = "the previous record " + previous + " is used (level " + std::to_string(mSelf->Level) + ")";
    if (!why.empty()) engine::log::Warning(current + mPreviousUsed);
    return true;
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
    // A second game on the folder never writes (start-up stops it before it gets here).
    if (mLeaveFileAlone || !engine().platform().ownsDataDir()) return SaveFailed();
    const std::string path = SavePath();
    const std::string text = WritePlayerRecord(player);
    if (mOnDisk) {
        try {
            engine::KeepFileAs(path, PreviousPath(), *mOnDisk);
        } catch (const std::exception& e) {
            // An older previous record is still a good one; the save itself matters more.
            engine::log::Warning("the previous record " + PreviousPath() + " is not renewed: " + e.what());
        }
    }
    try {
        engine::ReplaceFileAtomically(path, text, mBeforeReplace);
    } catch (const std::exception& e) {
        engine::log::Error("player record not saved to " + path + ": " + e.what() + "; the next save tries again");
        return SaveFailed();
    }
    mOnDisk = text;
    mSaveFailing = false;
    engine().platform().CommitStorage();
}

void UserManager::SaveFailed() {
    if (mSaveFailing) return;
    mSaveFailing = true;
    mNoticeDue = true;
}

bool UserManager::TakeSaveFailedNotice() {
    const bool due = mNoticeDue;
    mNoticeDue = false;
    return due;
}

void UserManager::UpgradeBrush(float value) {
    // The level goes through its decimal text, so only a whole number is accepted.
    const std::string text = engine::FormatArg(value).Render("");
    int level = 0;
    if (!engine::ReadWholeNumber(text, level))
        throw std::invalid_argument("UpgradeBrush: " + text + " is not a whole press level");
    Owner().BrushLevel = level;
    MaybeChanged();
}

void UserManager::OnApplicationQuit() {
    // Quitting before the record is loaded must not reach Owner(), which would throw.
    if (mSelf) MaybeChanged();
}

void UserManager::OnApplicationPause(bool paused) {
    if (paused && mSelf) MaybeChanged();
}

}  // namespace Quillon::Core
