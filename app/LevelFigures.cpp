#include "app/LevelFigures.h"

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "core/CommonData.h"
#include "core/ExNotify.h"
#include "data/ConfigRows.h"
#include "data/TableManager.h"
#include "data/UserManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/ProcessMemory.h"
#include "press/UI_LevelCom.h"

namespace app {

LevelFigures::LevelFigures(engine::Engine& e) : engine_(e), start_(std::chrono::steady_clock::now()) {
    // The level-complete window is opened with the count; that is the moment a level is won. This
    // handler is registered at start-up, before the window's own, so it hears the count while the
    // record still holds the level played and the press it was played with.
    ExNotify::Instance().RegisterNotify(CLIENT_NOTIFI_ID::LEVEL_COM_INIT, this, &LevelFigures::OnLevelWon);
}

// The registration holds this object's address, so it must go before the object does.
LevelFigures::~LevelFigures() { ExNotify::Instance().UnRegisterNotify(CLIENT_NOTIFI_ID::LEVEL_COM_INIT, this); }

void LevelFigures::OnLevelWon(const NotifyArgs& args) {
    ++won_;
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    const auto& owner = Quillon::Core::UserManager::Instance().Owner();
    const std::string count = args.Args.ToText();
    std::string stars = "n/a", thresholds = "n/a";
    try {
        const PPunch* press = Quillon::Core::TableManager::Instance().GetPPunchByKey(owner.usedPunchId);
        std::vector<int> list = Quillon::UI::UI_LevelComLogic::ThresholdsFor(owner.Level, press ? press->cube_count : 1);
        const long long task = std::stoll(count) * CommonData::Instance().Special_count;
        int earned = 0;
        thresholds.clear();
        for (size_t i = 0; i < list.size(); ++i) {
            earned += task >= list[i];
            thresholds += (i ? "/" : "") + std::to_string(list[i]);
        }
        if (list.empty()) thresholds = "none";
        stars = std::to_string(earned) + " of " + std::to_string(list.size());
    } catch (const std::exception& e) {
        // A broken threshold list is the window's to report; the line still goes out.
        thresholds = "n/a (" + std::string(e.what()) + ")";
    }
    char text[320];
    std::snprintf(text, sizeof text,
                  "figures: level %d won, played %d, count %s, stars %s, thresholds %s, game %.2f s, wall %.3f s, resident %s",
                  won_, owner.Level, count.c_str(), stars.c_str(), thresholds.c_str(), engine_.time().unscaledTime(), wall,
                  engine::ResidentText().c_str());
    engine::log::Info(text);
}

}  // namespace app
