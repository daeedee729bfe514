/*
 * Gives each camera kind a readable name, which NotifyValue::ToText uses.
 */
#include "core/RTCameraType.h"

namespace Quillon::Core {

std::string RTCameraTypeName(RTCameraType type) {
    switch (type) {
        case RTCameraType::None: return "None";
        case RTCameraType::Main: return "Main";
        case RTCameraType::LevelCom: return "LevelCom";
        case RTCameraType::LevelEnter: return "LevelEnter";
        case RTCameraType::Workshop: return "Workshop";
    }
    // Reached by numbers without an enumerator: 7 gives "7".
    return std::to_string(static_cast<int32_t>(type));
}

}  // namespace Quillon::Core
