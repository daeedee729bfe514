// The SDL2 + OpenGL backend arrives here (window, renderer, sound).
namespace engine {}
