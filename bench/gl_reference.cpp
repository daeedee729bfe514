// gl_reference: the least a frame of ours can cost, as a yardstick for the game's frame rate,
// memory and launch time on the same machine in the same minute. An SDL2 window (540x960 unless
// told) with
// the game's kind of context (OpenGL 3.3 core, double-buffered, 24-bit depth), and a frame loop
// like the game's with the cap off: poll events, clear, draw one full-screen textured quad, swap.
// Nothing of the game is linked in.
//   gl_reference [frames] [warm-up frames] [WIDTHxHEIGHT]
// Prints "first-frame EPOCH" (wall-clock seconds when the first frame was swapped), then
// "fps RATE" over `frames` frames after the warm-up, and exits.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <GL/glcorearb.h>
#include <SDL.h>

namespace {

// One list, expanded twice: DECLARE makes a pointer per row and LOAD fills it, so a new GL call
// needs one new row here and nothing else. The second column serves both as the variable's name
// and, turned into a string, as the name looked up in the driver.
#define REFERENCE_GL(X)                                          \
    X(PFNGLVIEWPORTPROC, glViewport)                             \
    X(PFNGLCLEARPROC, glClear)                                   \
    X(PFNGLCLEARCOLORPROC, glClearColor)                         \
    X(PFNGLGENTEXTURESPROC, glGenTextures)                       \
    X(PFNGLBINDTEXTUREPROC, glBindTexture)                       \
    X(PFNGLTEXIMAGE2DPROC, glTexImage2D)                         \
    X(PFNGLTEXPARAMETERIPROC, glTexParameteri)                   \
    X(PFNGLGENBUFFERSPROC, glGenBuffers)                         \
    X(PFNGLBINDBUFFERPROC, glBindBuffer)                         \
    X(PFNGLBUFFERDATAPROC, glBufferData)                         \
    X(PFNGLGENVERTEXARRAYSPROC, glGenVertexArrays)               \
    X(PFNGLBINDVERTEXARRAYPROC, glBindVertexArray)               \
    X(PFNGLVERTEXATTRIBPOINTERPROC, glVertexAttribPointer)       \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, glEnableVertexAttribArray) \
    X(PFNGLCREATESHADERPROC, glCreateShader)                     \
    X(PFNGLSHADERSOURCEPROC, glShaderSource)                     \
    X(PFNGLCOMPILESHADERPROC, glCompileShader)                   \
    X(PFNGLGETSHADERIVPROC, glGetShaderiv)                       \
    X(PFNGLCREATEPROGRAMPROC, glCreateProgram)                   \
    X(PFNGLATTACHSHADERPROC, glAttachShader)                     \
    X(PFNGLLINKPROGRAMPROC, glLinkProgram)                       \
    X(PFNGLGETPROGRAMIVPROC, glGetProgramiv)                     \
    X(PFNGLUSEPROGRAMPROC, glUseProgram)                         \
    X(PFNGLDRAWARRAYSPROC, glDrawArrays)

#define DECLARE(type, name) type name = nullptr;
// These pointers stay null until Load has run, so no gl call may come before it in main.
REFERENCE_GL(DECLARE)
#undef DECLARE

bool Load() {
    // A missing function clears the flag but doesn't stop the loading, so one run names everything
    // the driver lacks.
    bool ok = true;
#define LOAD(type, name)                                                   \
    name = reinterpret_cast<type>(SDL_GL_GetProcAddress(#name));           \
    if (!name) {                                                           \
        std::fprintf(stderr, "gl_reference: the driver lacks %s\n", #name); \
        ok = false;                                                        \
    }
    // Needs a current GL context, because on some platforms the addresses belong to the context.
    REFERENCE_GL(LOAD)
#undef LOAD
    return ok;
}

// The corners run from -1 to 1, and the shader turns them into texture coordinates from 0 to 1: -1
// * 0.5 + 0.5 = 0 and 1 * 0.5 + 0.5 = 1. Location 0 has to match the attribute index main sets up.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 a_position;
out vec2 v_uv;
void main() { v_uv = a_position * 0.5 + 0.5; gl_Position = vec4(a_position, 0.0, 1.0); })";

// u_texture is never set from main: a sampler starts at unit 0, which is also the unit active when
// main binds the texture.
const char* kFragment = R"(#version 330 core
in vec2 v_uv;
uniform sampler2D u_texture;
out vec4 o_color;
void main() { o_color = texture(u_texture, v_uv); })";

// Returns 0 when the source doesn't compile; GL never gives a real shader that name, so main can
// test for it.
GLuint Shader(GLenum kind, const char* source) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    return ok ? s : 0;
}

// Seconds from a counter with an arbitrary start: only the difference of two readings means
// anything.
double Now() { return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency()); }

}  // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::atoi(argv[1]) : 600;
    const int warmUp = argc > 2 ? std::atoi(argv[2]) : 30;
    int width = 540, height = 960;
    // Both numbers must be read and lie in 1 to 8192, which holds the picture below to 8192 * 8192
    // * 4 bytes, 256 MiB. Bad usage exits with 2, a failure of the machine's video or GL with 1.
    if (argc > 3 && (std::sscanf(argv[3], "%dx%d", &width, &height) != 2 || width < 1 || height < 1 || width > 8192 ||
                     height > 8192)) {
        std::fprintf(stderr, "gl_reference: the size must be WIDTHxHEIGHT, not \"%s\"\n", argv[3]);
        return 2;
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "gl_reference: no video: %s\n", SDL_GetError());
        return 1;
    }
    // The attributes only affect windows and contexts made after them, so they come before
    // SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    // macOS gives a core context of this version only when it is forward-compatible.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_Window* window = SDL_CreateWindow("gl_reference", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    // Creating the context also makes it current, which Load in the next condition relies on.
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context || !Load()) {
        std::fprintf(stderr, "gl_reference: no OpenGL 3.3 core context: %s\n", SDL_GetError());
        return 1;
    }
    // Without this the swap may wait for the display, and the rate would show the refresh rate
    // instead of the cost of a frame.
    SDL_GL_SetSwapInterval(0);

    GLuint program = glCreateProgram();
    GLuint vs = Shader(GL_VERTEX_SHADER, kVertex), fs = Shader(GL_FRAGMENT_SHADER, kFragment);
    if (!vs || !fs) {
        std::fprintf(stderr, "gl_reference: the shaders do not build\n");
        return 1;
    }
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    GLint linked = 0;
    // Shaders that compile alone can still disagree about v_uv, and that shows only at the link.
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        std::fprintf(stderr, "gl_reference: the program does not link\n");
        return 1;
    }
    glUseProgram(program);

    // A picture the size of the window, so that every pixel samples its own texel.
    std::vector<unsigned char> pixels(size_t(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            unsigned char* p = &pixels[(size_t(y) * width + x) * 4];
            // The casts keep the low eight bits, so the ramps repeat every 256 texels: x = 300, y
            // = 5 stores 44, 5, 41.
            p[0] = static_cast<unsigned char>(x);
            p[1] = static_cast<unsigned char>(y);
            p[2] = static_cast<unsigned char>((x ^ y) & 0xFF);
            p[3] = 255;
        }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // A row is width * 4 bytes, so it meets GL's default four-byte row alignment at any width.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // Only level 0 is uploaded. The default minifying filter expects mipmaps, and without this
    // line the texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    // Two triangles sharing a diagonal: six corners of two floats, the six that glDrawArrays asks
    // for.
    const float quad[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
    GLuint vao = 0, vbo = 0;
    glGenVertexArrays(1, &vao);
    // A core profile draws nothing without a bound vertex array, and this one records the
    // attribute set-up below.
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    // Takes its data from the buffer bound at this moment, so the bind must come first; the null
    // is an offset of 0 into it.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);

    double begin = 0.0;
    bool quit = false;
    for (int frame = 0; frame < warmUp + frames && !quit; ++frame) {
        // Read before the frame's own work, so the timed span holds exactly `frames` passes: by
        // default frames 30 to 629.
        if (frame == warmUp) begin = Now();
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (e.type == SDL_QUIT) quit = true;
        int dw = 0, dh = 0;
        // The viewport counts pixels, which on a high-density display can differ from the window's
        // own units.
        SDL_GL_GetDrawableSize(window, &dw, &dh);
        glViewport(0, 0, dw, dh);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDrawArrays(GL_TRIANGLES, 0, 6);
        SDL_GL_SwapWindow(window);
        if (frame == 0) {
            // Wall-clock time, unlike Now, can be compared with a time taken in another process,
            // such as the moment of launch.
            const double epoch = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
            std::printf("first-frame %.6f\n", epoch);
            // Output to a pipe is held back in a buffer, so the flush lets a reader have the line
            // while the loop still runs.
            std::fflush(stdout);
        }
    }
    const double seconds = Now() - begin;
    // 600 frames in 0.5 seconds print as 1200.0.
    std::printf("fps %.1f\n", seconds > 0 ? frames / seconds : 0.0);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
