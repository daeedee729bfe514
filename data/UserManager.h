// UserManager: owns the player record (Owner) and its save file, the data directory followed by
// "/player.dt". Startup() loads it (a new player when there is no file) and builds the stage
// list; MaybeChanged() stamps LastLoginTime and replaces the whole file; every screen that
// changes the record calls it. The record is also saved when the application quits or goes to
// the background, so the settings switches (which do not save) are not lost.
// A file that holds no valid record is logged, kept beside it as "player.dt.damaged-{time}",
// and what it still holds is salvaged (data/PlayerRecordFile.h): the members that read
// correctly, the rest from a new player, each replaced member logged. A file that cannot be read
// at all (no permission, an I/O error, not a regular file) is not damage: it is logged, a new
// player plays on in memory, and the file is neither renamed nor written over for the rest of
// the run. A save that fails is logged; the record in memory stays as it is. The player is told
// (engine::Platform::TellPlayer) when a damaged record leaves them at the first level, and when
// the progress cannot be saved.
#pragma once

#include <optional>
#include <string>

#include "core/SingletonForMono.h"
#include "data/PlayerRecord.h"
#include "data/SafeFile.h"

namespace Quillon::Core {

class UserManager : public SingletonForMono<UserManager> {
public:
    static constexpr const char* kSaveFileName = "/player.dt";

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

    // The save file's full path.
    std::string SavePath() const;
    // False for the rest of the run once the save file could not be read: it is left alone.
    bool SavesToFile() const { return !mLeaveFileAlone; }

    // Runs after a save's temporary file is written and before it replaces the save; tests use
    // it to stand for a crash at that moment.
    void SetBeforeReplaceHook(BeforeReplaceHook hook) { mBeforeReplace = std::move(hook); }

protected:
    void OnApplicationQuit() override;
    void OnApplicationPause(bool paused) override;

private:
    void LoadUserData();
    void CreateDefaultUser();

    UPlayer NewPlayer() const;

    std::optional<UPlayer> mSelf;
    BeforeReplaceHook mBeforeReplace;
    bool mLeaveFileAlone = false;
    bool mToldCannotSave = false;
};

}  // namespace Quillon::Core
