// Shader sources and program building.
#include "engine/backend/sdl/GlShaders.h"

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"

namespace engine::gl {

namespace {
std::string Defines(int projectors, bool textured) {
    return "#define MAX_LIGHTS " + std::to_string(kMaxLights) + "\n#define PROJECTORS " + std::to_string(projectors) +
           "\n#define TEXTURED " + (textured ? "1" : "0") + "\n";
}
}  // namespace

std::string MeshVertexSource(int projectors, bool textured) {
    // Per-instance attributes: draws of one mesh with one texture go out as one instanced call.
    // Lighting is worked out per vertex and interpolated: on a software rasteriser the pixels
    // are what costs, and the game's faceted, softly lit shapes look the same. Projector
    // coordinates are linear in the world position, so they are computed here too.
    // The projector count is compiled in (a variant per count): a software rasteriser runs both
    // sides of a branch and every turn of an unrolled loop, and projectors tint every pixel. The
    // light count and lit or not are uniforms: per vertex they cost next to nothing, and one
    // program serves cameras with any number of lights (each program holds about a megabyte of
    // the driver's memory).
    // Without a picture a surface's colour is the same over each triangle, so its lit colour is
    // worked out here whole and the pixels only interpolate it: the same sums (interpolation is
    // linear), one varying instead of two and no arithmetic per pixel.
    return std::string(kGlslVersion) + Defines(projectors, textured) + R"(
precision highp float;
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 i_model0;
layout(location = 4) in vec4 i_model1;
layout(location = 5) in vec4 i_model2;
layout(location = 6) in vec4 i_model3;
layout(location = 7) in vec3 i_normal0;
layout(location = 8) in vec3 i_normal1;
layout(location = 9) in vec3 i_normal2;
layout(location = 10) in vec4 i_color;
layout(location = 11) in float i_gloss;
uniform mat4 u_viewProjection;
uniform float u_lit;  // 1: lit, 0: the plain colour
uniform vec3 u_ambient;
uniform int u_lightCount;  // at most MAX_LIGHTS
uniform vec3 u_cameraPosition;
uniform vec4 u_lightVector[MAX_LIGHTS];  // xyz: towards the light (w 0) or its position (w 1)
uniform vec4 u_lightColor[MAX_LIGHTS];   // rgb: colour x intensity, a: range (huge for the sun)
#if PROJECTORS > 0
uniform mat4 u_projectorMatrix[PROJECTORS];
out vec4 v_projector[PROJECTORS];
#endif
// Invariant: a mesh drawn a second time with a projector over part of it lands on exactly the
// depths of its first draw.
invariant gl_Position;
out vec3 v_normal;
flat out vec4 v_color;
#if TEXTURED
out vec2 v_uv;
out vec3 v_diffuse;
out vec3 v_specular;
#else
out vec3 v_shade;  // the lit colour
#endif
void main() {
    mat4 model = mat4(i_model0, i_model1, i_model2, i_model3);
    vec4 world = model * vec4(a_position, 1.0);
    vec3 n = normalize(mat3(i_normal0, i_normal1, i_normal2) * a_normal);
    v_normal = n;
    v_color = i_color;
    vec3 diffuse = u_ambient;
    vec3 specular = vec3(0.0);
    vec3 toEye = normalize(u_cameraPosition - world.xyz);
    float shininess = mix(8.0, 96.0, clamp(i_gloss, 0.0, 1.0));
    for (int i = 0; i < u_lightCount; ++i) {
        // One formula for both kinds: a directional light's w is 0, so d is its direction.
        vec3 d = u_lightVector[i].xyz - world.xyz * u_lightVector[i].w;
        float dist = length(d);
        vec3 l = d / max(dist, 1e-4);
        float k = clamp(1.0 - dist * u_lightVector[i].w / max(u_lightColor[i].a, 1e-4), 0.0, 1.0);
        float fade = k * k;
        float ndl = dot(n, l);
        float wrap = ndl * 0.5 + 0.5;  // half-Lambert: the far side shades off instead of going flat
        diffuse += u_lightColor[i].rgb * (wrap * wrap * fade);
        // Blinn-Phong highlight with a rational stand-in for pow (cheaper, looks the same).
        float x = max(dot(n, normalize(l + toEye)), 0.0);
        float highlight = x / (shininess - shininess * x + x);
        specular += u_lightColor[i].rgb * (highlight * 0.25 * i_gloss * fade * step(0.0, ndl));
    }
    // Unlit: exactly 1 and 0, so that the sum leaves the colour as it is.
    diffuse = u_lit > 0.5 ? diffuse : vec3(1.0);
    specular = u_lit > 0.5 ? specular : vec3(0.0);
#if TEXTURED
    v_uv = a_uv;
    v_diffuse = diffuse;
    v_specular = specular;
#else
    v_shade = i_color.rgb * diffuse + specular;
#endif
#if PROJECTORS > 0
    for (int i = 0; i < PROJECTORS; ++i) v_projector[i] = u_projectorMatrix[i] * world;
#endif
    gl_Position = u_viewProjection * world;
}
)";
}

std::string MeshFragmentSource(int projectors, bool textured) {
    std::string s = std::string(kGlslVersion) + Defines(projectors, textured);
    s += R"(
precision highp float;
in vec3 v_normal;
flat in vec4 v_color;
#if TEXTURED
in vec2 v_uv;
in vec3 v_diffuse;
in vec3 v_specular;
uniform sampler2D u_mainTex;
#else
in vec3 v_shade;
#endif
uniform float u_opaque;  // 1: opaque kinds write alpha 1 (a picture's holes do not show through)
#if PROJECTORS > 0
// Projectors: each multiplies its picture onto surfaces inside its frustum that face it.
in vec4 v_projector[PROJECTORS];
uniform vec4 u_projectorColor[PROJECTORS];
uniform vec3 u_projectorDirection[PROJECTORS];
uniform sampler2D u_projector0;
#endif
#if PROJECTORS > 1
uniform sampler2D u_projector1;
#endif
#if PROJECTORS > 2
uniform sampler2D u_projector2;
#endif
#if PROJECTORS > 3
uniform sampler2D u_projector3;
#endif
layout(location = 0) out vec4 o_color;
#if PROJECTORS > 0
vec3 projectorTint(sampler2D tex, vec4 clip, vec4 color, vec3 direction, vec3 normal) {
    vec3 ndc = clip.xyz / max(abs(clip.w), 1e-6);
    bool inside = clip.w > 0.0 && abs(ndc.x) <= 1.0 && abs(ndc.y) <= 1.0 && abs(ndc.z) <= 1.0 && dot(normal, direction) <= 0.0;
    vec4 t = texture(tex, clamp(ndc.xy * 0.5 + 0.5, 0.0, 1.0)) * color;
    return inside ? mix(vec3(1.0), t.rgb, t.a) : vec3(1.0);
}
#endif
void main() {
    // Without a picture no texture is read: most of the game's surfaces are plain colours, and
    // reading even a one-pixel texture is a good part of a software rasteriser's pixel.
#if TEXTURED
    vec4 albedo = texture(u_mainTex, v_uv) * v_color;
    vec3 rgb = albedo.rgb * v_diffuse + v_specular;
#else
    vec4 albedo = v_color;
    vec3 rgb = v_shade;
#endif
#if PROJECTORS > 0
    vec3 n = v_normal;
    rgb *= projectorTint(u_projector0, v_projector[0], u_projectorColor[0], u_projectorDirection[0], n);
#endif
#if PROJECTORS > 1
    rgb *= projectorTint(u_projector1, v_projector[1], u_projectorColor[1], u_projectorDirection[1], n);
#endif
#if PROJECTORS > 2
    rgb *= projectorTint(u_projector2, v_projector[2], u_projectorColor[2], u_projectorDirection[2], n);
#endif
#if PROJECTORS > 3
    rgb *= projectorTint(u_projector3, v_projector[3], u_projectorColor[3], u_projectorDirection[3], n);
#endif
    o_color = vec4(rgb, mix(albedo.a, 1.0, u_opaque));
}
)";
    return s;
}

// The mode travels with each vertex instead of in a uniform, so pictures, text and plain colour
// can share one draw call. It is interpolated like the other outputs, so all corners of a triangle
// must carry the same mode.
std::string UiVertexSource() {
    return std::string(kGlslVersion) + R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec4 a_outline;
layout(location = 4) in float a_mode;
uniform mat4 u_projection;
out vec2 v_uv;
out vec4 v_color;
out vec4 v_outline;
out float v_mode;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    v_outline = a_outline;
    v_mode = a_mode;
    gl_Position = u_projection * vec4(a_position, 0.0, 1.0);
}
)";
}

std::string UiFragmentSource(bool text) {
    // Pictures and texts have programs of their own: a software rasteriser works out both sides
    // of a choice, and a picture's program that is exactly "texture times colour" on an upright
    // rectangle is one it draws on a fast path of its own.
    if (!text) return std::string(kGlslVersion) + R"(
precision highp float;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
layout(location = 0) out vec4 o_color;
void main() { o_color = texture(u_texture, v_uv) * v_color; }
)";
    return std::string(kGlslVersion) + R"(
precision highp float;
in vec2 v_uv;
in vec4 v_color;
in vec4 v_outline;
in float v_mode;
uniform sampler2D u_texture;
layout(location = 0) out vec4 o_color;
void main() {
    // r is the fill's coverage, g the outline's; the fill lies over the outline.
    vec4 t = texture(u_texture, v_uv);
    float fill = t.r * v_color.a;
    float line = t.g * v_outline.a * (1.0 - fill);
    float a = fill + line;
    vec4 text = vec4((v_color.rgb * fill + v_outline.rgb * line) / max(a, 1e-4), a);
    // Mode 2: a plain quad among the texts, the colour alone.
    o_color = v_mode < 1.5 ? text : v_color;
}
)";
}

std::string UiStretchFragmentSource() {
    // The screen's largest picture where the 3D is drawn at a render scale: every pixel of the
    // screen samples it, and a software rasteriser pays for each varying it interpolates; its
    // colour is white, so leaving the tint out changes no pixel.
    return std::string(kGlslVersion) + R"(
precision highp float;
in vec2 v_uv;
uniform sampler2D u_texture;
layout(location = 0) out vec4 o_color;
void main() { o_color = texture(u_texture, v_uv); }
)";
}

namespace {
// The driver's message about a shader or a program (whichever pair of queries is given).
template <class GetIv, class GetLog>
std::string InfoLog(GLuint id, GetIv getIv, GetLog getLog) {
    GLint length = 0;
    getIv(id, GL_INFO_LOG_LENGTH, &length);
    // The length GL reports includes the closing zero and is 0 when there is no log. At least one
    // zeroed char keeps info.data() a valid, empty C string in that case.
    std::vector<char> info(size_t(std::max(length, 1)), '\0');
    getLog(id, GLsizei(info.size()), nullptr, info.data());
    return info.data();
}

// Returns a shader the caller must delete, or 0 with the error already logged, so callers only
// test for 0.
GLuint Compile(const char* what, GLenum kind, const std::string& source) {
    GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    // The null length array tells GL that the text ends at its zero byte.
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // The message is read before the delete below, as it belongs to the shader object.
        log::Error(std::string("OpenGL: the ") + what + (kind == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                   " shader does not compile: " + InfoLog(shader, glGetShaderiv, glGetShaderInfoLog));
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}
}  // namespace

// Compiles both stages, links them and hands the program to the caller, who deletes it. On each
// failing path the GL objects made so far are released before 0 is returned.
GLuint BuildProgram(const char* what, const std::string& vertex, const std::string& fragment) {
    GLuint vs = Compile(what, GL_VERTEX_SHADER, vertex);
    // The fragment stage is not tried after a failed vertex stage, so one broken program logs one
    // compile error.
    GLuint fs = vs ? Compile(what, GL_FRAGMENT_SHADER, fragment) : 0;
    if (!vs || !fs) {
        // Only the vertex shader can be left over here: Compile has already deleted a shader that
        // failed.
        if (vs) glDeleteShader(vs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Deleting an attached shader only marks it; GL frees it together with the program. Doing it
    // before the link check covers success and failure alike.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        log::Error(std::string("OpenGL: the ") + what + " program does not link: " +
                   InfoLog(program, glGetProgramiv, glGetProgramInfoLog));
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

}  // namespace engine::gl
