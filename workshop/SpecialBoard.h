// SpecialBoard: on the root of every board model. When the board first runs (the frame after the
// controller made it, before it is brought in) it scatters rewards, then obstacles, along x
// between its children "Min" and "Max", and then sends WORKSHOP_MOVECUBE.
//
// Placement walks one cursor NowPosX (from 0) to the right: a reward goes at max(Min, cursor) +
// 0.1 and takes up its RewardCount length; an obstacle at max(Min, cursor) + 0.2 or 0.3. A reward
// that would end past "Max" is skipped (the first is always placed), an obstacle past "Max" too;
// the cursor moves on either way. The same reward never follows itself (the controller keeps the
// last one placed, RewIndex, across boards and levels), except in a set of one, which would
// otherwise never be drawn again. The draws come from the level's own stream (Game::LevelRandom).
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Random;
class Template;
}
namespace Quillon::Logic {
class Game;
}

// A reward set, as the board model carries it.
struct Reward {
    int MaxCount = 3;  // excluded upper bound of the rewards tried
    int MinCount = 0;  // included lower bound
    std::vector<std::shared_ptr<engine::Template>> AllReward;
    std::vector<float> RewardCount;  // the length each reward takes up along x
};

// The obstacle count range.
struct Hider {
    int MaxCount = 3;
    int MinCount = 0;
};

class SpecialBoard : public engine::Behaviour {
public:
    // The most rewards or obstacles a board's counts may ask for; more is read as this (logged).
    static constexpr int kMaxPlaced = 50;

    Hider HiderVer;
    Reward RewardVer;   // for press heads of cube_type other than 1
    Reward RewardVerA;  // for press heads of cube_type 1

    engine::Ref<engine::GameObject> Min, Max;
    float MinPosX = 0.0f, MaxPosX = 0.0f, NowPosX = 0.0f;

    void VisitFields(engine::FieldVisitor& f) override;

protected:
    void OnStart() override;

private:
    void SetRewardFun();
    void SetHiderFun();
    int Rand(const Reward& set, int last);
    void SetMesh(engine::GameObject& placed, float x);
    void ParentGame();
    // The level's own stream when a workshop controller runs the board, else the random source.
    engine::Random& Random();

    engine::Ref<Quillon::Logic::Game> mGame;  // the controller below the workshop root
};
