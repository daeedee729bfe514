// Leaks on purpose: run under the sanitizer build's leak suppressions it must still be reported.
// Made and forgotten in calls of their own, so that no register or stack slot of main still
// holds the pointer when the leak checker looks.
#include <cstdio>

#include "engine/core/Color.h"

engine::Color* volatile gLost = nullptr;

__attribute__((noinline)) void Make() { gLost = new engine::Color(1, 0, 0); }
__attribute__((noinline)) void Forget() { gLost = nullptr; }

int main() {
    Make();
    Forget();
    std::printf("leaked one colour\n");
    return 0;
}
