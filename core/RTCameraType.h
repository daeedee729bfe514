// RTCameraType: the kinds of render-texture camera that film the game's 3D areas. Windows send
// the kind they open with CAMERA_OPENED; each scene controller switches its own camera off when
// another kind opens.
#pragma once

#include <cstdint>
#include <string>

namespace Quillon::Core {

enum class RTCameraType : int32_t {
    None = 0,
    Main = 1,        // the main camera; nothing looks it up
    LevelCom = 2,    // the level-complete scene
    LevelEnter = 3,  // the level-enter scene
    Workshop = 4,    // the workshop
};

// "None", "Main", "LevelCom", "LevelEnter", "Workshop"; the number for any other value.
std::string RTCameraTypeName(RTCameraType type);

}  // namespace Quillon::Core
