// Hand: names the worker's two hands on a model; it has no behaviour of its own.
#pragma once

#include "engine/core/Component.h"

class Hand : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> hand_l, hand_r;
    void VisitFields(engine::FieldVisitor& f) override;
};
