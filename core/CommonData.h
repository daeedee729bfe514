// CommonData: the flags and values that the workshop round's objects (window, controller, press,
// board mover) read and write between each other. Made on first access with the values below
// and never reset as a whole: a field keeps its last value from one level to the next unless a
// screen resets it. Main thread only, no lock.
#pragma once

#include <glm/vec3.hpp>

#include "core/Singleton.h"

class CommonData : public Singleton<CommonData> {
public:
    bool is_use_addap = true;        // the workshop window's speed-up step is applied while true
    float add_maxtimer = 2.0f;
    float sub_maxtimer = 1.0f;
    int reach_num = 0;
    int max_addsp = 5;               // upper bound of cur_addsp
    int min_addsp = 1;               // lower bound of cur_addsp
    int cur_addsp = 1;               // the current speed step
    bool is_click = true;            // GO is accepted while this and is_click_go are true
    bool is_click_go = true;         // cleared by the press while it strokes
    bool is_handmousecube_move_left = false;  // the board may slide on
    int cur_guan = 1;
    bool can_move = true;            // read by the idle check
    int stage_7_count = 0;           // sideways requests counted by the board mover
    bool is_ver_progress = false;
    bool IsCanMove = true;           // the board mover may turn or step
    bool is_prefect = false;         // set by the presses' timing-window operations
    bool is_too_slow = false;
    bool is_show = true;
    glm::vec3 nextpos{0.0f, 0.0f, 0.0f};  // target position of the board
    glm::vec3 lastpos{0.0f, 0.0f, 0.0f};
    float slider_progress = 0.0f;    // maximum of the workshop window's progress sliders
    float cy_progress = 0.0f;
    float cur_slider_progress = 0.0f;  // value of those sliders
    bool isCan_Punch = true;
    int Special_count = 1;           // multiplier shown on the level-complete window
    int ShiChang = 200;              // vibration duration typed in the workshop window
    int LiDu = 100;                  // vibration strength typed in the workshop window
};
