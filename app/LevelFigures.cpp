/*
 * Listens for the level-complete notification for as long as the object lives and logs running
 * totals when it arrives. The wall clock starts with the object, so loading done earlier is not
 * counted.
 */
#include "app/LevelFigures.h"

#include <cstdio>

#include "core/ExNotify.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/ProcessMemory.h"

namespace app {

LevelFigures::LevelFigures(engine::Engine& e) : engine_(e), start_(std::chrono::steady_clock::now()) {
    // The level-complete window is opened with the count; that is the moment a level is won.
    ExNotify::Instance().RegisterNotify(CLIENT_NOTIFI_ID::LEVEL_COM_INIT, this, &LevelFigures::OnLevelWon);
}

// The registration holds this object's address, so it must go before the object does.
LevelFigures::~LevelFigures() { ExNotify::Instance().UnRegisterNotify(CLIENT_NOTIFI_ID::LEVEL_COM_INIT, this); }

void LevelFigures::OnLevelWon(const NotifyArgs& args) {
    ++won_;
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    char text[160];
    // snprintf cuts an overlong line to 159 characters and its terminator.
    std::snprintf(text, sizeof text, "figures: level %d won, count %s, game %.2f s, wall %.3f s, resident %s", won_,
                  args.Args.ToText().c_str(), engine_.time().unscaledTime(), wall, engine::ResidentText().c_str());
    engine::log::Info(text);
}

}  // namespace app
