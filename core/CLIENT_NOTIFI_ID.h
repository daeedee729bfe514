// CLIENT_NOTIFI_ID: every notification of the game's bus (ExNotify), in the game's own spelling
// (WORKSHOP_HORIZONTAL_M0VE with a digit zero, LEVEL_COM_CLOSR). The comment after each value
// says what the argument holds; "none" means it is sent without one.
#pragma once

#include <cstdint>

enum class CLIENT_NOTIFI_ID : int32_t {
    MIN = 100000,                         // lower bound of the range; never sent
    C_SCENE_LOADING_PROGRESS = 102000,    // integer progress (the scene loader sends 1)
    C_SCENE_LOAD_FINISHED = 102001,       // none
    WORKSHOP_ENTER_GAME = 103000,         // none
    WORKSHOP_START_GAME = 103001,         // none
    WORKSHOP_CLOSE = 103002,              // none
    WORKSHOP_START_CAMERA = 103003,       // none
    WORKSHOP_HORIZONTAL_M0VE = 103004,    // none
    WORKSHOP_VERTICAL_M0VE = 103005,      // none
    WORKSHOP_LEFT_M0VE = 103006,          // float: the move's duration in seconds
    WORKSHOP_RIGHT_M0VE = 103007,         // float: the move's duration in seconds
    WORKSHOP_UP_M0VE = 103008,            // float: the move's duration in seconds
    WORKSHOP_DOWN_M0VE = 103009,          // float: the move's duration in seconds
    WORKSHOP_TURN_M0VE = 103010,          // none
    WORKSHOP_DOTCAN_M0VE = 103011,        // integer move kind, 3 or 4
    WORKSHOP_SHOW_QTE = 103012,           // none
    WORKSHOP_HIDE_QTE = 103013,           // none
    WORKSHOP_HIDE = 103014,               // none
    WORKSHOP_PROGRESS_Show = 103015,      // none
    WORKSHOP_PROGRESS_Hide = 103016,      // none
    WORKSHOP_PROGRESS_SetMax = 103017,    // none
    WORKSHOP_PROGRESS_GO = 103018,        // none
    WORKSHOP_PROGRESS_Reset = 103019,     // none
    WORKSHOP_PROGRESS_VER = 103020,       // none
    WORKSHOP_PROGRESS_VER_SHOW = 103021,  // none
    WORKSHOP_PROGRESS_VER_HIDE = 103022,  // none
    WORKSHOP_GAME_MOVEHAND = 103023,      // none
    WORKSHOP_TOBLOOD = 103024,            // none
    WORKSHOP_RESETIMER = 103025,          // none
    WORKSHOP_TIMERCOME = 103026,          // none
    WORKSHOP_LOSE = 103027,               // never sent
    WORKSHOP_MOVECUBE = 103028,           // none
    WORKSHOP_HINDER_ANIM = 103029,        // none
    WORKSHOP_COLLIDER = 103030,           // integer: 1 = the hand effect set, 0 = the miss effect set
    WORKSHOP_LIHUA_VFX = 103031,          // none
    WORKSHOP_END_M0VE = 103032,           // none
    WORKSHOP_WAKEUP_BTN = 103033,         // none
    WORKSHOP_SLEEP_BTN = 103034,          // none
    WORKSHOP_GAME_REFRESH = 103035,       // integer; 1 = the board is finished
    WORKSHOP_GAME_OVER = 103036,          // none
    WORKSHOP_GAME_BEGIN = 103037,         // none
    WORKSHOP_GAME_STOP = 103038,          // none
    WORKSHOP_CREATEOBJECT = 103039,       // array: [0] the "FallSlot" object, [1] integer count to add
    WS_BRUSH_UPGRADE = 103040,            // none
    TIP_OPEN = 107000,                    // text: the tip to show
    LEVEL_COM_INIT = 107001,              // integer: the level's task count
    LEVEL_COM_ANIME = 107002,             // integer: the stars earned
    LEVEL_ENTER_ANIME_END = 107003,       // none
    LEVEL_COM_CLOSR = 107004,             // none
    LEVEL_COM_PROGRESS = 107005,          // none
    LEVEL_ENTER_CLOSR_BUBBLE = 107006,    // none
    SOUND_CHANGE = 107007,                // none
    LEVEL_COM_BOX = 107008,               // boolean
    LEVEL_CAN_CLICK = 107009,             // none
    CAMERA_OPENED = 107010,               // RTCameraType: the camera just opened

    // The game's own, past the range above.
    WORKSHOP_BOARD_SET_UP = 108000,       // integer: the id of the board the controller just set up
};
