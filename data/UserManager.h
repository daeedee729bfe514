// UserManager: owns the player record (Owner) and its save file, the data directory followed by
// "/player.dt". Startup() loads it (a new player when there is no file) and builds the stage
// list; MaybeChanged() stamps LastLoginTime and replaces the whole file; every screen that
// changes the record calls it. The record is also saved when the application quits or goes to
// the background, so the settings switches (which do not save) are not lost.
//
// Beside the record: "player.dt.previous", the record as it was before the last save (each save
// first makes the file on disk the previous one, then replaces it, both in one step each), and
// "player.dt.damaged-{time}", copies of damaged records.
//
// - A file that holds a record with damaged members is logged and kept as a damaged copy, and
//   what it still holds is salvaged (data/PlayerRecordFile.h): the members that read correctly,
//   the rest from a new player, each replaced member logged. The file is only replaced by the
//   salvaged record's save, so a save that fails leaves it in place.
// - A file that is missing, empty or not a record at all (not JSON, cut short) falls back on the
//   previous record when that one reads; the log says which was used. With neither, a new
//   player starts.
// - A file that cannot be read at all (no permission, an I/O error, not a regular file) is not
//   damage: it is logged, a new player plays on in memory, and the file is neither renamed nor
//   written over for the rest of the run.
// - A save that fails is logged and the record in memory stays as it is; the next save tries
//   again. The first failure after a good save (or a run that cannot save) raises the notice
//   the screens show the player once (TakeSaveFailedNotice).
// - A damaged record that leaves the player at the first level is told to them once
//   (engine::Platform::TellPlayer: logged on the desktop, shown by the browser's page).
// Only the game that holds the data folder's lock writes (engine FolderLock); it also clears the
// temporary files that killed games left behind.
#pragma once

#include <optional>
#include <string>

#include "core/SingletonForMono.h"
#include "data/PlayerRecord.h"
#include "engine/platform/SafeFile.h"

namespace Quillon::Core {

class UserManager : public SingletonForMono<UserManager> {
public:
    static constexpr const char* kSaveFileName = "/player.dt";
    static constexpr const char* kPreviousSuffix = ".previous";

    // The record manager if one exists (never makes one).
    static UserManager* Existing();

    // The record; throws std::logic_error before Startup() has run.
    UPlayer& Owner();
    bool HasOwner() const { return mSelf.has_value(); }

    // Loads the record, then StageProxy's LoadStageData (which saves). Call once, after the
    // tables are loaded.
    void Startup() override;
    // Sets LastLoginTime to now and writes the record over the save file.
    void MaybeChanged();
    // BrushLevel = value (a whole number; 2.5 throws std::invalid_argument and saves nothing).
    void UpgradeBrush(float value);

    // The save file's full path, and that of the previous record.
    std::string SavePath() const;
    std::string PreviousPath() const { return SavePath() + kPreviousSuffix; }
    // False for the rest of the run once the save file could not be read: it is left alone.
    bool SavesToFile() const { return !mLeaveFileAlone; }
    // True once each time saving has begun to fail: the player is to be told.
    bool TakeSaveFailedNotice();

    // Runs after a save's temporary file is written and before it replaces the save; tests use
    // it to stand for a crash at that moment.
    void SetBeforeReplaceHook(engine::BeforeReplaceHook hook) { mBeforeReplace = std::move(hook); }

protected:
    void OnApplicationQuit() override;
    void OnApplicationPause(bool paused) override;

private:
    void LoadUserData();
    void CreateDefaultUser();
    // Takes the previous record as the player when it reads. With `why` (what is wrong with
    // player.dt) the choice is logged here; without, the caller logs mPreviousUsed.
    bool TakePrevious(const std::string& why);
    void SaveFailed();

    UPlayer NewPlayer() const;

    std::optional<UPlayer> mSelf;
    engine::BeforeReplaceHook mBeforeReplace;
    bool mLeaveFileAlone = false;
    // What player.dt holds while it is a sound record of ours (it then becomes the previous
    // record at the next save); absent while it holds damage.
    std::optional<std::string> mOnDisk;
    bool mSaveFailing = false;
    bool mNoticeDue = false;
    std::string mPreviousUsed;  // what TakePrevious found, for the log line
};

}  // namespace Quillon::Core
