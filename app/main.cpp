// stampshop: starts the game. (For now: a small demo scene, run headless.)
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

int main() {
    engine::Engine e;
    engine::GameObject::Create("Hello");
    e.RunFrames(3);
    std::printf("ran %llu frames with %zu objects\n", (unsigned long long)e.frame(), e.objectCount());
    return 0;
}
