// Core services: one notification sent to 20 subscribers, and a whole save of a player record
// with 100 stages (serialise, write a temporary file, flush it to disk, rename it over the save).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/ExNotify.h"
#include "data/TableManager.h"
#include "data/UserManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace {

struct Counter {
    int calls = 0;
    void HandleNotification(const NotifyArgs&) { ++calls; }
};

// An engine on a fresh data folder, removed afterwards.
class BenchEngine {
public:
    BenchEngine() {
        char pattern[] = "/tmp/stampshop-bench-XXXXXX";
        dir_ = mkdtemp(pattern);
        engine::log::SetConsoleEnabled(false);
        engine::EngineConfig config;
        config.dataDir = dir_;
        engine_ = std::make_unique<engine::Engine>(config);
    }
    ~BenchEngine() {
        engine_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

private:
    std::string dir_;
    std::unique_ptr<engine::Engine> engine_;
};

void BM_SendNotificationTo20Subscribers(benchmark::State& state) {
    BenchEngine engine;
    std::vector<Counter> counters(20);
    for (Counter& c : counters)
        ExNotify::Instance().RegisterNotify(CLIENT_NOTIFI_ID::WORKSHOP_CREATEOBJECT, &c, &Counter::HandleNotification);
    ExNotify& bus = ExNotify::Instance();
    for (auto _ : state) bus.SendNotification(CLIENT_NOTIFI_ID::WORKSHOP_CREATEOBJECT, 6);
    benchmark::DoNotOptimize(counters.front().calls);
}
BENCHMARK(BM_SendNotificationTo20Subscribers);

void BM_SaveRecordWith100Stages(benchmark::State& state) {
    BenchEngine engine;
    Quillon::Core::TableManager::Instance().LoadTableData();
    auto& users = Quillon::Core::UserManager::Instance();
    users.Startup();
    auto& stages = users.Owner().StageList;
    stages.clear();
    for (int id = 1; id <= 100; ++id) stages.push_back({id, id <= 30});
    for (auto _ : state) users.MaybeChanged();
}
BENCHMARK(BM_SaveRecordWith100Stages)->Unit(benchmark::kMicrosecond);

}  // namespace
