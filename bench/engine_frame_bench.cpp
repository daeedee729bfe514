// Engine frame costs (headless): a busy frame, the contact step, the render step's draw list,
// instantiating a model template, and the sound step with many one-shots playing.
// Goals: a frame of 2,000 stepping behaviours, 500 pending timed calls, 200 running tweens and
// 100 contact volumes in at most 0.25 ms; a 50-object template copied in at most 50 us.
#include <chrono>
#include <deque>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/EngineComponents.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Volume.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Template.h"

namespace {

namespace fs = std::filesystem;

// A scratch folder for the bench's assets and data, removed afterwards.
struct ScratchDir {
    fs::path path;
    ScratchDir() {
        path = fs::temp_directory_path() / ("stampshop-bench-" + std::to_string(std::random_device{}()));
        fs::create_directories(path);
    }
    ~ScratchDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    void Write(const std::string& relative, const std::string& text) const {
        fs::create_directories((path / relative).parent_path());
        std::ofstream(path / relative) << text;
    }
};

std::unique_ptr<engine::Engine> MakeEngine(const ScratchDir& dir) {
    static bool registered = false;
    if (!registered) {
        engine::RegisterEngineComponents();
        engine::log::SetConsoleEnabled(false);
        registered = true;
    }
    engine::EngineConfig config;
    config.assetRoots = {(dir.path / "assets").string()};
    config.dataDir = (dir.path / "data").string();
    return std::make_unique<engine::Engine>(config);
}

// A tiny frame step, as most of the game's behaviours have.
class Ticker final : public engine::Behaviour {
public:
    float elapsed = 0.0f;

protected:
    void OnFrame(float dt) override { elapsed += dt; }
};

// Keeps one timed call of its own pending at all times: each call schedules the next.
class Scheduler final : public engine::Behaviour {
public:
    float period = 1.0f;
    void Schedule() {
        Invoke("Tick", period, [this] { Schedule(); });
    }
};

// Swings its object along x, so that some contacts begin and end every few frames.
class Swinger final : public engine::Behaviour {
public:
    float phase = 0.0f;

protected:
    void OnFrame(float dt) override {
        phase += dt * 3.0f;
        glm::vec3 p = transform().localPosition();
        p.x = base + std::sin(phase) * 0.8f;
        transform().SetLocalPosition(p);
    }

public:
    float base = 0.0f;
};

void BM_FullFrame(benchmark::State& state) {
    ScratchDir dir;
    auto e = MakeEngine(dir);
    // 2,000 behaviours with a frame step, four to an object.
    std::vector<engine::GameObject*> holders;
    for (int i = 0; i < 500; ++i) {
        engine::GameObject& g = e->CreateObject("Holder" + std::to_string(i));
        for (int k = 0; k < 4; ++k) g.AddComponent<Ticker>();
        holders.push_back(&g);
    }
    // 500 pending timed calls, due one after another over about 8 seconds.
    engine::GameObject& clock = e->CreateObject("Clock");
    for (int i = 0; i < 500; ++i) {
        auto& s = clock.AddComponent<Scheduler>();
        s.SetEnabled(false);  // no frame step of their own: they only hold timed calls
        s.period = 8.0f + float(i) / 500.0f;
        s.Schedule();
    }
    // 200 tweens that run for the whole benchmark.
    for (int i = 0; i < 200; ++i) e->tweens().MoveLocalY(holders[size_t(i)]->transform(), 100.0f, 1e6f);
    // 100 volumes in a grid, a fifth of them triggers, some overlapping and ten swinging.
    for (int i = 0; i < 100; ++i) {
        engine::GameObject& g = e->CreateObject("Volume" + std::to_string(i));
        float x = float(i % 10) * 0.9f, z = float(i / 10) * 1.5f;
        g.transform().SetPosition({x, 0, z});
        auto& v = g.AddComponent<engine::BoxVolume>();
        v.isTrigger = i % 5 == 0;
        if (i % 10 == 3) {
            auto& s = g.AddComponent<Swinger>();
            s.base = x;
        }
    }
    e->RunFrames(3);  // starts and first contacts
    for (auto _ : state) e->Frame();
    state.counters["behaviours"] = double(e->behaviourCount());
    state.counters["contacts"] = double(e->physics().contactCount());
    state.counters["tweens"] = double(e->tweens().running());
}
BENCHMARK(BM_FullFrame)->Unit(benchmark::kMicrosecond);

// The contact step alone, for the same 100 volumes.
void BM_ContactStep(benchmark::State& state) {
    ScratchDir dir;
    auto e = MakeEngine(dir);
    for (int i = 0; i < 100; ++i) {
        engine::GameObject& g = e->CreateObject("Volume" + std::to_string(i));
        g.transform().SetPosition({float(i % 10) * 0.9f, 0, float(i / 10) * 1.5f});
        g.AddComponent<engine::BoxVolume>().isTrigger = i % 5 == 0;
    }
    e->RunFrames(1);
    for (auto _ : state) e->physics().Step();
    state.counters["contacts"] = double(e->physics().contactCount());
}
BENCHMARK(BM_ContactStep)->Unit(benchmark::kMicrosecond);

// The render step's draw list: two cameras over 500 boxes among 2,000 other behaviours.
void BM_BuildDrawList(benchmark::State& state) {
    ScratchDir dir;
    auto e = MakeEngine(dir);
    auto material = std::make_shared<engine::Material>();
    for (int i = 0; i < 500; ++i) {
        engine::GameObject& g = e->CreateObject("Box" + std::to_string(i));
        g.transform().SetPosition({float(i % 20), 0, float(i / 20)});
        g.AddComponent<engine::MeshFilter>().mesh = engine::Mesh::Builtin("Box");
        g.AddComponent<engine::MeshRenderer>().SetSharedMaterial(material);
        for (int k = 0; k < 4; ++k) g.AddComponent<Ticker>();
    }
    for (int c = 0; c < 2; ++c) {
        engine::GameObject& g = e->CreateObject("Camera" + std::to_string(c));
        g.transform().SetPosition({10, 10, -10});
        g.AddComponent<engine::Camera>().depth = float(c);
    }
    engine::GameObject& sun = e->CreateObject("Sun");
    sun.AddComponent<engine::Light>();
    e->RunFrames(1);
    size_t meshes = 0;
    for (auto _ : state) meshes = e->render().BuildDrawList().passes.at(0).meshes.size();
    state.counters["meshes"] = double(meshes);
}
BENCHMARK(BM_BuildDrawList)->Unit(benchmark::kMicrosecond);

// A board model: a root with 49 parts, each a box with a renderer and a contact volume.
std::string BoardTemplate() {
    std::string parts;
    for (int i = 0; i < 49; ++i) {
        if (i) parts += ",\n";
        parts += R"({ "name": "Part)" + std::to_string(i) + R"(", "position": [)" + std::to_string(i % 7) + ", 0, " +
                 std::to_string(i / 7) + R"(],
          "components": [ { "type": "MeshFilter", "mesh": "Box" },
                          { "type": "MeshRenderer", "materials": ["Materials/Wood"] },
                          { "type": "BoxVolume", "isTrigger": )" + (i % 3 == 0 ? "true" : "false") + " } ] }";
    }
    return R"({ "name": "Stage1", "components": [ { "type": "BoxVolume", "size": [7, 0.1, 7] } ],
               "children": [ )" + parts + " ] }";
}

void BM_InstantiateTemplate50(benchmark::State& state) {
    ScratchDir dir;
    dir.Write("assets/Materials/Wood.mat.json", R"({ "shader": "Lit", "color": "#C08040" })");
    dir.Write("assets/Model/Stage/Stage1.json", BoardTemplate());
    auto e = MakeEngine(dir);
    auto t = e->resources().Load<engine::Template>("Model/Stage/Stage1");
    if (!t) {
        state.SkipWithError("the template did not load");
        return;
    }
    e->RunFrames(1);
    // A level keeps a few boards alive: each copy is made while the last four exist, and the
    // oldest is destroyed in a frame outside the timing. Only Instantiate itself is timed.
    std::deque<engine::GameObject*> alive;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        engine::GameObject& copy = engine::Instantiate(*t);
        auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        alive.push_back(&copy);
        if (alive.size() > 4) {
            e->Destroy(alive.front());
            alive.pop_front();
        }
        e->Frame();
    }
    state.counters["objects"] = double(t->root().transform().childCount() + 1);
}
BENCHMARK(BM_InstantiateTemplate50)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The sound step with N one-shots at points playing (each a temporary object that goes when it is
// silent, as the press's and the workshop's effects are): it should grow in step with N.
void BM_AudioUpdateOneShots(benchmark::State& state) {
    ScratchDir dir;
    auto e = MakeEngine(dir);
    const auto clip = std::make_shared<engine::AudioClip>("long", 1, 8000, std::vector<float>(8000, 0.0f));
    for (int64_t i = 0; i < state.range(0); ++i) engine::AudioSource::PlayClipAtPoint(clip, glm::vec3(float(i), 0, 0));
    e->RunFrames(1);
    for (auto _ : state) e->audio().Update(0.0, nullptr);  // no time passes: they go on playing
    state.counters["voices"] = double(e->audio().playingVoiceCount());
}
BENCHMARK(BM_AudioUpdateOneShots)->RangeMultiplier(4)->Range(16, 1024)->Unit(benchmark::kMicrosecond);

}  // namespace
