// CommonData: the flags and values that the workshop round's objects (window, controller, press,
// board mover) read and write between each other. Made on first access with the values below
// and never made again. Main thread only, no lock.
//
// Each field says how long its value lasts:
//   level  reset by ResetForLevel, the one place that resets them (the workshop window, as it
//          opens for a level);
//   board  reset by the controller as each board is finished;
//   run    kept from one level to the next for the whole run (the carry-overs: whoever needs a
//          fresh value sets it, as the controller clears the slide flag at a level's entry).
#pragma once

#include <glm/vec3.hpp>

#include "core/Singleton.h"

class CommonData : public Singleton<CommonData> {
public:
    bool is_use_addap = true;        // run: the workshop window's speed-up step is applied while true
    float add_maxtimer = 2.0f;       // run: nothing reads it
    float sub_maxtimer = 1.0f;       // run: nothing reads it
    int reach_num = 0;               // run: nothing reads it
    int max_addsp = 5;               // run: upper bound of cur_addsp
    int min_addsp = 1;               // run: lower bound of cur_addsp
    int cur_addsp = 1;               // level: the current speed step
    bool is_click = true;            // level: GO is accepted while this and is_click_go are true
    bool is_click_go = true;         // level: cleared by the press while it strokes
    bool is_handmousecube_move_left = false;  // run: the board may slide on
    int cur_guan = 1;                // run: nothing writes it
    bool can_move = true;            // run: read by the idle check
    int stage_7_count = 0;           // board: sideways requests counted by the board mover
    bool is_ver_progress = false;    // run: nothing reads it
    bool IsCanMove = true;           // run: the board mover may turn or step
    bool is_prefect = false;         // run: set by the presses' timing-window operations
    bool is_too_slow = false;        // run: set as the press starts down
    bool is_show = true;             // run: nothing reads it
    glm::vec3 nextpos{0.0f, 0.0f, 0.0f};  // run: target position of the board
    glm::vec3 lastpos{0.0f, 0.0f, 0.0f};  // run: nothing writes it
    float slider_progress = 0.0f;    // run: maximum of the workshop window's progress sliders
    float cy_progress = 0.0f;        // run: set with the press's speeds
    float cur_slider_progress = 0.0f;  // run: value of those sliders
    bool isCan_Punch = true;         // run: cleared while the board mover moves the board
    int Special_count = 1;           // level: multiplier shown on the level-complete window
    int ShiChang = 200;              // run: vibration duration typed in the workshop window
    int LiDu = 100;                  // run: vibration strength typed in the workshop window

    // The per-level fields back to their values for a new level.
    void ResetForLevel() {
        cur_addsp = 1;
        is_click = true;
        is_click_go = true;
        Special_count = 1;
    }
};
