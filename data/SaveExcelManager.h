// SaveExcelManager: the board ids of a level with drawn boards, as "4,7,2" text in the form of a
// stage row's cube_num (the workshop controller empties CubeNum on entering a game and appends
// each board it draws), and a generator of whole stage rows: GetSaveRandExcel() draws between
// "MinCubeCount" and "MaxCubeCount" boards (both included), always with a reward board (kind 2),
// and star thresholds from the boards' star values: "{boards},{half},{four fifths}".
#pragma once

#include <string>

#include "core/SingletonForMono.h"
#include "data/ConfigRows.h"

namespace Quillon::Core {

class SaveExcelManager : public SingletonForMono<SaveExcelManager> {
public:
    std::string CubeNum;  // board ids, comma-separated, in order
    std::string StarNum;  // star thresholds of the generated level
    std::string cubeId;   // the last board id drawn ("0" after a reset)

    void AddCubeNum(const std::string& cubeId);
    // StarCount += the star_count of that board kind; throws when the kind has no row.
    void AddStarNum(int cubeId);
    // StarNum = cubeCount, StarCount x 0.5 and x 0.8 rounded half to even; logs the three.
    void SetStarNum();
    // A new stage row with freshly drawn boards (throws when a setting or row is missing).
    PStage GetSaveRandExcel();
    // A new stage row from CubeNum and StarNum: id = stage rows + 1, click_move 1.
    PStage GetSaveExcel() const;

    int GetCubeCount() const { return cubeCount; }
    int GetStarCount() const { return StarCount; }
    bool GetRewCube() const { return rewCube; }

private:
    void Init();
    void CubeCount();
    void InstanceCubeNum();
    int GetRandomWeightedIndex();

    int cubeCount = 0;
    int currentCubeNum = 0;
    bool rewCube = false;
    int StarCount = 0;
};

}  // namespace Quillon::Core
