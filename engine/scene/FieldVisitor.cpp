/*
 * Unpacks a 32-bit colour, red in the top byte: 0xFF8000FF gives (1, 0.502, 0, 1).
 */
#include "engine/scene/FieldVisitor.h"

namespace engine {

Color Color::FromHex(uint32_t rgba) {
    return Color(float((rgba >> 24) & 0xFF) / 255.0f, float((rgba >> 16) & 0xFF) / 255.0f,
                 float((rgba >> 8) & 0xFF) / 255.0f, float(rgba & 0xFF) / 255.0f);
}

}  // namespace engine
