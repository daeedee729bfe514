// Small behaviours for tests: they record their lifecycle calls into a shared journal.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Sequence.h"
#include "engine/scene/FieldVisitor.h"

namespace testing_support {

// "name:Hook" lines, in call order.
std::vector<std::string>& Journal();

class Recorder : public engine::Behaviour {
public:
    std::string label = "r";
    int frames = 0;
    void VisitFields(engine::FieldVisitor& f) override { f.String("label", label); }

protected:
    void OnCreate() override { Journal().push_back(label + ":Create"); }
    void OnEnable() override { Journal().push_back(label + ":Enable"); }
    void OnStart() override { Journal().push_back(label + ":Start"); }
    void OnFrame(float) override { ++frames; Journal().push_back(label + ":Frame"); }
    void OnDisable() override { Journal().push_back(label + ":Disable"); }
    void OnDestroy() override { Journal().push_back(label + ":Destroy"); }
};

// A behaviour that starts switched off unless a document or the game switches it on (as a
// debugging tool left on a shipped object does); records like Recorder.
class Dormant : public engine::Behaviour {
public:
    Dormant() : engine::Behaviour(false) {}
    std::string label = "d";
    void VisitFields(engine::FieldVisitor& f) override { f.String("label", label); }

protected:
    void OnEnable() override { Journal().push_back(label + ":Enable"); }
    void OnFrame(float) override { Journal().push_back(label + ":Frame"); }
};

// Every kind of field, for document and copy tests.
class Sample : public engine::Behaviour {
public:
    bool flag = false;
    int count = 0;
    float speed = 0.0f;
    std::string text;
    glm::vec3 offset{0.0f};
    engine::Color tint;
    engine::Ref<engine::GameObject> target;
    engine::Ref<Recorder> recorder;
    std::vector<int> numbers;
    std::vector<engine::Ref<engine::GameObject>> targets;
    struct Range { int MinCount = 0, MaxCount = 3; } range;

    void VisitFields(engine::FieldVisitor& f) override {
        f.Bool("flag", flag);
        f.Int("count", count);
        f.Float("speed", speed);
        f.String("text", text);
        f.Vec3("offset", offset);
        f.Colour("tint", tint);
        f.Object("target", target);
        f.Component("recorder", recorder);
        f.List("numbers", numbers);
        f.List("targets", targets);
        f.Record("range", [&](engine::FieldVisitor& r) {
            r.Int("MinCount", range.MinCount);
            r.Int("MaxCount", range.MaxCount);
        });
    }
};

void RegisterTestComponents();

}  // namespace testing_support
