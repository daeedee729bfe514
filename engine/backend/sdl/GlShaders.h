// GlShaders: the backend's GLSL programs. Every source starts with kGlslVersion and uses nothing
// desktop-only (explicit attribute and output locations, precision statements, separate
// projector samplers), so swapping that line for "#version 300 es" ports them to OpenGL ES 3.
// Private to engine/backend/sdl.
#pragma once

#include <string>

#include "engine/backend/sdl/GlApi.h"

namespace engine::gl {

#ifdef __EMSCRIPTEN__
inline constexpr const char* kGlslVersion = "#version 300 es\n";
#else
inline constexpr const char* kGlslVersion = "#version 330 core\n";
#endif
inline constexpr int kMaxLights = 8;
inline constexpr int kMaxProjectors = 4;

// Mesh programs: one variant per number of projectors (0..kMaxProjectors), with or without a
// picture; the number of lights (0..kMaxLights) is the uniform u_lightCount. The uniform u_lit (1 or 0) picks lit drawing
// (ambient, half-Lambert diffuse and a little specular) or the plain colour, per draw: lit and
// unlit meshes share a program, and a mesh without a picture samples none.
std::string MeshVertexSource(int projectors, bool textured);
std::string MeshFragmentSource(int projectors, bool textured);
// Canvas programs: pictures (texture x colour; a plain quad is the white texture x its colour)
// or two-channel text (fill and outline coverage), which also draws plain quads among texts.
std::string UiVertexSource();
std::string UiFragmentSource(bool text);
// A camera's picture stretched onto the screen: the texture alone, untinted.
std::string UiStretchFragmentSource();

// Compiles and links; 0 (and an error log naming `what` with the driver's message) on failure.
GLuint BuildProgram(const char* what, const std::string& vertex, const std::string& fragment);

}  // namespace engine::gl
