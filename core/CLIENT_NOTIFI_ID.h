// CLIENT_NOTIFI_ID: every notification of the game's bus (ExNotify), in the game's own spelling
// (WORKSHOP_HORIZONTAL_M0VE with a digit zero, LEVEL_COM_CLOSR), with the kind of argument each
// one is sent with. The one table below makes the enumeration, the names and the kinds; the bus
// checks every send against it in builds and runs that check (ExNotify::CheckArgumentKinds).
//
// Kinds: None (sent without an argument), Integer, Float, Boolean, CameraType (an RTCameraType),
// Text, Array (a list of values), NeverSent (no one may send it).
//
// A new notification is one row: X(NAME, value, kind, "what the argument holds").
#pragma once

#include <cstdint>
#include <string_view>

// clang-format off
#define STAMPSHOP_NOTIFICATIONS(X) \
    X(MIN,                        100000, NeverSent,  "lower bound of the range") \
    X(C_SCENE_LOADING_PROGRESS,   102000, Integer,    "progress (the scene loader sends 1)") \
    X(C_SCENE_LOAD_FINISHED,      102001, None,       "") \
    X(WORKSHOP_ENTER_GAME,        103000, None,       "") \
    X(WORKSHOP_START_GAME,        103001, None,       "") \
    X(WORKSHOP_CLOSE,             103002, None,       "") \
    X(WORKSHOP_START_CAMERA,      103003, None,       "") \
    X(WORKSHOP_HORIZONTAL_M0VE,   103004, None,       "") \
    X(WORKSHOP_VERTICAL_M0VE,     103005, None,       "") \
    X(WORKSHOP_LEFT_M0VE,         103006, Float,      "the move's duration in seconds") \
    X(WORKSHOP_RIGHT_M0VE,        103007, Float,      "the move's duration in seconds") \
    X(WORKSHOP_UP_M0VE,           103008, Float,      "the move's duration in seconds") \
    X(WORKSHOP_DOWN_M0VE,         103009, Float,      "the move's duration in seconds") \
    X(WORKSHOP_TURN_M0VE,         103010, None,       "") \
    X(WORKSHOP_DOTCAN_M0VE,       103011, Integer,    "the refused move's kind, 3 or 4") \
    X(WORKSHOP_SHOW_QTE,          103012, None,       "") \
    X(WORKSHOP_HIDE_QTE,          103013, None,       "") \
    X(WORKSHOP_HIDE,              103014, None,       "") \
    X(WORKSHOP_PROGRESS_Show,     103015, None,       "") \
    X(WORKSHOP_PROGRESS_Hide,     103016, None,       "") \
    X(WORKSHOP_PROGRESS_SetMax,   103017, None,       "") \
    X(WORKSHOP_PROGRESS_GO,       103018, None,       "") \
    X(WORKSHOP_PROGRESS_Reset,    103019, None,       "") \
    X(WORKSHOP_PROGRESS_VER,      103020, None,       "") \
    X(WORKSHOP_PROGRESS_VER_SHOW, 103021, None,       "") \
    X(WORKSHOP_PROGRESS_VER_HIDE, 103022, None,       "") \
    X(WORKSHOP_GAME_MOVEHAND,     103023, None,       "") \
    X(WORKSHOP_TOBLOOD,           103024, None,       "") \
    X(WORKSHOP_RESETIMER,         103025, None,       "") \
    X(WORKSHOP_TIMERCOME,         103026, None,       "") \
    X(WORKSHOP_LOSE,              103027, NeverSent,  "") \
    X(WORKSHOP_MOVECUBE,          103028, None,       "") \
    X(WORKSHOP_HINDER_ANIM,       103029, None,       "") \
    X(WORKSHOP_COLLIDER,          103030, Integer,    "1 = the hand effect set, 0 = the miss effect set") \
    X(WORKSHOP_LIHUA_VFX,         103031, None,       "") \
    X(WORKSHOP_END_M0VE,          103032, None,       "") \
    X(WORKSHOP_WAKEUP_BTN,        103033, None,       "") \
    X(WORKSHOP_SLEEP_BTN,         103034, None,       "") \
    X(WORKSHOP_GAME_REFRESH,      103035, Integer,    "1 = the board is finished") \
    X(WORKSHOP_GAME_OVER,         103036, None,       "") \
    X(WORKSHOP_GAME_BEGIN,        103037, None,       "") \
    X(WORKSHOP_GAME_STOP,         103038, None,       "") \
    X(WORKSHOP_CREATEOBJECT,      103039, Array,      "[0] the \"FallSlot\" object, [1] the integer count to add") \
    X(WS_BRUSH_UPGRADE,           103040, None,       "") \
    X(TIP_OPEN,                   107000, Text,       "the tip to show") \
    X(LEVEL_COM_INIT,             107001, Integer,    "the level's task count") \
    X(LEVEL_COM_ANIME,            107002, Integer,    "the stars earned") \
    X(LEVEL_ENTER_ANIME_END,      107003, None,       "") \
    X(LEVEL_COM_CLOSR,            107004, None,       "") \
    X(LEVEL_COM_PROGRESS,         107005, None,       "") \
    X(LEVEL_ENTER_CLOSR_BUBBLE,   107006, None,       "") \
    X(SOUND_CHANGE,               107007, None,       "") \
    X(LEVEL_COM_BOX,              107008, Boolean,    "") \
    X(LEVEL_CAN_CLICK,            107009, None,       "") \
    X(CAMERA_OPENED,              107010, CameraType, "the camera just opened") \
    /* The game's own, past the range above. */ \
    X(WORKSHOP_BOARD_SET_UP,      108000, Integer,    "the id of the board the controller just set up")
// clang-format on

enum class CLIENT_NOTIFI_ID : int32_t {
#define STAMPSHOP_NOTIFICATION_VALUE(name, value, kind, argument) name = value,
    STAMPSHOP_NOTIFICATIONS(STAMPSHOP_NOTIFICATION_VALUE)
#undef STAMPSHOP_NOTIFICATION_VALUE
};

// The kind of argument a notification is sent with.
enum class NotifyArgKind { None, Integer, Float, Boolean, CameraType, Text, Array, NeverSent };

// One row of the table.
struct NotificationInfo {
    CLIENT_NOTIFI_ID id;
    std::string_view name;
    NotifyArgKind kind;
    std::string_view argument;  // what the argument holds; empty for none
};

inline constexpr NotificationInfo kNotifications[] = {
#define STAMPSHOP_NOTIFICATION_ROW(name, value, kind, argument) \
    {CLIENT_NOTIFI_ID::name, #name, NotifyArgKind::kind, argument},
    STAMPSHOP_NOTIFICATIONS(STAMPSHOP_NOTIFICATION_ROW)
#undef STAMPSHOP_NOTIFICATION_ROW
};

// The row of an identifier; null for a number the table does not have.
constexpr const NotificationInfo* FindNotification(CLIENT_NOTIFI_ID id) {
    for (const NotificationInfo& row : kNotifications)
        if (row.id == id) return &row;
    return nullptr;
}

const char* NotifyArgKindName(NotifyArgKind kind);
