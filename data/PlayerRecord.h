// The player's whole progress, one record kept by UserManager and saved as "/player.dt". Fields
// are in declaration order, which is also their order in the file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One stage of the stage table and whether the player may play it.
struct UStage {
    int Id = 1;
    bool IsUnlock = false;
    bool operator==(const UStage&) const = default;
};

namespace Quillon::Core {

// An owned press head; User 1 marks the one in use (exactly one has it).
struct UPunch {
    int Id = 1;
    int User = 1;
    bool operator==(const UPunch&) const = default;
};

// A board kind whose first appearance has been explained to the player.
struct USeenBoard {
    int Id = 1;
    bool operator==(const USeenBoard&) const = default;
};

// The press head being unlocked and the won levels counted toward it.
struct ULockPunch {
    int Id = 1;
    int Times = 1;
    bool operator==(const ULockPunch&) const = default;
};

struct UPlayer {
    UPlayer();  // StartTime = now

    std::string Id;                // the device's identifier, set when the player is created
    int64_t LastLoginTime = 0;     // Unix seconds of the last save
    int64_t LastLogoutTime = 0;    // never written
    int64_t LastUpdateTime = 0;    // never written
    int64_t StartTime = 0;         // Unix seconds when the player was created
    std::vector<UStage> StageList;  // one entry per stage row (StageProxy keeps it in step)
    std::vector<UPunch> PunchList{{13, 0}, {1, 1}};  // owned press heads
    int BrushLevel = 1;            // second-press upgrade level, a PBrush id
    int MaxStage = 1;              // the stage unlocked last
    int Level = 1;                 // current level, a PStage id; rises past the table's end
    int usedPunchId = 1;           // the press head in use, a PPunch id
    std::vector<ULockPunch> LockPunchTimes;  // at most one entry
    bool Teaching = false;         // the hold-to-play tutorial has been shown
    bool Sound = true;
    bool Vibrate = true;
    // The board kinds whose first appearance the workshop has explained (once per record). A
    // reader that does not know the member skips it, as the game skips members it does not know.
    std::vector<USeenBoard> SeenBoards;
    // How finely the 3D areas are drawn (ui/RenderQuality.h): 0 as the screen suits, 1 高清,
    // 2 流畅. Written last; a reader that does not know it passes it by.
    int Quality = 0;

    bool operator==(const UPlayer&) const = default;
};

}  // namespace Quillon::Core
