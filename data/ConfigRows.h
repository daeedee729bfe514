// The rows of the five configuration tables. Field names are the JSON member names; an int is a
// signed 32-bit integer, a float a 32-bit float, a text a string (an absent or null text reads
// as empty). VisitFields lists the fields for the table reader (data/TableData.h).
//
// Each row refuses the values the game cannot play with: an id below 1 (every row needs its id),
// a setting outside its kind and range (data/TableChecks.h), a board that does not move, a
// stroke or a move that takes longer than kMaxMoveSeconds.
#pragma once

#include <cstdio>
#include <string>

#include "data/TableChecks.h"

namespace table_rules {

inline std::string Shown(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", double(value));
    return text;
}

template <class V>
void Id(V& v, int id) {
    if (id < 1) v.Refuse("id", "must be 1 or more (every row needs its id), not " + std::to_string(id));
}
// Seconds of a stroke, a pause or a move: from `least` (0, or just above it) to the longest.
template <class V>
void Seconds(V& v, const char* name, float value, bool mayBeZero) {
    const bool low = mayBeZero ? value < 0.0f : value <= 0.0f;
    if (low || value > Quillon::Core::kMaxMoveSeconds)
        v.Refuse(name, std::string("must be a number of seconds ") + (mayBeZero ? "from 0" : "above 0") + " to " +
                           Shown(Quillon::Core::kMaxMoveSeconds) + ", not " + Shown(value));
}

}  // namespace table_rules

// One named setting; read by key with Quillon::Core::Util::GetPConfigByKey.
struct PConfig {
    int id = 0;
    std::string key;    // compared exactly
    std::string value;  // callers get the part before the first "f"

    template <class V> void VisitFields(V& v) {
        v.Int("id", id);
        v.Text("key", key);
        v.Text("value", value);
        table_rules::Id(v, id);
        if (auto why = Quillon::Core::CheckSetting(key, value)) v.Refuse("value", *why);
    }
};

// One level: the player's Level picks the content, StageProxy's Stage the board geometry.
struct PStage {
    int id = 0;                // level number
    std::string cube_num;      // PCube ids, one per board, in play order: "3,1,2"
    int click_move = 0;        // 1: each new board waits for GO; the idle check is on
    std::string star_count;    // task-count thresholds, one star each: "10,20,30"
    std::string tip;
    int unlock_default = 0;    // 1: unlocked from the start
    float stage_dis = 0.0f;    // length of one sideways board step
    int max_hor = 0;           // sideways steps per row
    int max_ver = 0;           // rows of the board
    float ver_num = 0.0f;      // length of one step between rows

    template <class V> void VisitFields(V& v) {
        v.Int("id", id);
        v.Text("cube_num", cube_num);
        v.Int("click_move", click_move);
        v.Text("star_count", star_count);
        v.Text("tip", tip);
        v.Int("unlock_default", unlock_default);
        v.Float("stage_dis", stage_dis);
        v.Int("max_hor", max_hor);
        v.Int("max_ver", max_ver);
        v.Float("ver_num", ver_num);
        table_rules::Id(v, id);
    }
};

// One upgrade level of the second press (id = the player's BrushLevel).
struct PBrush {
    int id = 0;
    float down_speed = 0.0f;  // seconds of the down-stroke
    float up_speed = 0.0f;    // seconds of the up-stroke
    float stop_time = 0.0f;   // seconds of rest
    float cube_distance = 0.0f;
    float cube_speed = 0.0f;
    float one_move_sp = 0.0f;
    float two_move_sp = 0.0f;
    float three_move_sp = 0.0f;
    float click_time = 0.0f;
    int need_cube = 0;        // punches that fill the speed meter for one speed step

    template <class V> void VisitFields(V& v) {
        v.Int("id", id);
        v.Float("down_speed", down_speed);
        v.Float("up_speed", up_speed);
        v.Float("stop_time", stop_time);
        v.Float("cube_distance", cube_distance);
        v.Float("cube_speed", cube_speed);
        v.Float("one_move_sp", one_move_sp);
        v.Float("two_move_sp", two_move_sp);
        v.Float("three_move_sp", three_move_sp);
        v.Float("click_time", click_time);
        v.Int("need_cube", need_cube);
        table_rules::Id(v, id);
        table_rules::Seconds(v, "down_speed", down_speed, false);
        table_rules::Seconds(v, "up_speed", up_speed, false);
        table_rules::Seconds(v, "stop_time", stop_time, true);
        if (need_cube < 1) v.Refuse("need_cube", "must be 1 or more, not " + std::to_string(need_cube));
    }
};

// One press head (id = the player's usedPunchId). Texts are file names in the folders of Const.
struct PPunch {
    int id = 0;
    float cube_move_speed = 0.0f;  // board slide speed, units per second
    int cube_count = 0;            // pieces one punch counts
    float BrushDownSpeed = 0.0f;   // seconds of the down-stroke
    float BrushUpSpeed = 0.0f;     // seconds of the up-stroke
    float BrushStopTime = 0.0f;    // seconds of rest at the top
    std::string model_groove;      // Model/AoCao
    std::string model_punch;       // Model/Brush
    std::string model_clip;        // Model/Collider
    std::string Image_touying;     // Textures/TouYing
    std::string Image_clip;        // Textures/JinDu
    std::string model_packing;     // Model/exhibition
    std::string model_item;        // Model/Fall
    std::string Image_Progress;    // Textures/JinDu: unlock-progress background
    std::string Image_ProgressA;   // Textures/JinDu: unlock-progress fill below full
    std::string Image_ProgressB;   // Textures/JinDu: unlock-progress fill when full
    int cube_type = 0;             // 1 picks a special board's second reward set
    float HandDistance = 0.0f;     // compared with a squared distance by the hand reaction
    std::string mater_cube;        // Materials/BanCai and Materials/DiaoLuo
    std::string mater_chara;       // Character (may be empty)

    template <class V> void VisitFields(V& v) {
        v.Int("id", id);
        v.Float("cube_move_speed", cube_move_speed);
        v.Int("cube_count", cube_count);
        v.Float("BrushDownSpeed", BrushDownSpeed);
        v.Float("BrushUpSpeed", BrushUpSpeed);
        v.Float("BrushStopTime", BrushStopTime);
        v.Text("model_groove", model_groove);
        v.Text("model_punch", model_punch);
        v.Text("model_clip", model_clip);
        v.Text("Image_touying", Image_touying);
        v.Text("Image_clip", Image_clip);
        v.Text("model_packing", model_packing);
        v.Text("model_item", model_item);
        v.Text("Image_Progress", Image_Progress);
        v.Text("Image_ProgressA", Image_ProgressA);
        v.Text("Image_ProgressB", Image_ProgressB);
        v.Int("cube_type", cube_type);
        v.Float("HandDistance", HandDistance);
        v.Text("mater_cube", mater_cube);
        v.Text("mater_chara", mater_chara);
        table_rules::Id(v, id);
        // A board that follows the press at no speed never reaches it.
        if (!(cube_move_speed > 0.0f && cube_move_speed <= 100.0f))
            v.Refuse("cube_move_speed", "must be above 0 and at most 100, not " + table_rules::Shown(cube_move_speed));
        table_rules::Seconds(v, "BrushDownSpeed", BrushDownSpeed, false);
        table_rules::Seconds(v, "BrushUpSpeed", BrushUpSpeed, false);
        table_rules::Seconds(v, "BrushStopTime", BrushStopTime, true);
    }
};

// One board kind; its model is Model/Stage/Stage{id}. Kind 2 is the reward board.
struct PCube {
    int id = 0;
    float left_hand_move_time = 0.0f;  // seconds of the left hand's move
    float change_cube_time = 0.0f;     // seconds of the board's entrance
    std::string mater_cube;            // Materials/BanCai
    int star_count = 0;                // added to a drawn level's star tally
    int cube_weight = 0;               // weight in the random board choice
    std::string band_weight;           // its weight in each band of drawn levels (data/CubeDraw.h)

    template <class V> void VisitFields(V& v) {
        v.Int("id", id);
        v.Float("left_hand_move_time", left_hand_move_time);
        v.Float("change_cube_time", change_cube_time);
        v.Text("mater_cube", mater_cube);
        v.Int("star_count", star_count);
        v.Int("cube_weight", cube_weight);
        table_rules::Id(v, id);
        table_rules::Seconds(v, "left_hand_move_time", left_hand_move_time, true);
        table_rules::Seconds(v, "change_cube_time", change_cube_time, true);
        v.Text("band_weight", band_weight);
        // A negative weight would take its share away from the kinds after it in the draw.
        if (cube_weight < 0) v.Refuse("cube_weight", "must be 0 or more, not " + std::to_string(cube_weight));
    }
};

// Declared with the others; no table loads it.
struct PStar {
    int id = 0;
    int one_star = 0;
    int two_star = 0;
    int three_star = 0;

    template <class V> void VisitFields(V& v) {
        v.Int("id", id);
        v.Int("one_star", one_star);
        v.Int("two_star", two_star);
        v.Int("three_star", three_star);
    }
};
