/*
 * Fills one board with rewards and obstacles when it starts. The field visit reads the counts and
 * reward lists; the start then finds the two end markers, looks up the controller, places rewards,
 * places obstacles and sends the notification. Both placing steps share the cursor NowPosX, so
 * obstacles continue from where the rewards ended. The controller has to be looked up before
 * either step, because it supplies the random stream and the index of the last reward.
 */
#include "workshop/SpecialBoard.h"

#include <algorithm>
#include <stdexcept>

#include "core/Const.h"
#include "core/ExNotify.h"
#include "data/TableManager.h"
#include "data/UserManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Template.h"
#include "ui/BundleManager.h"
#include "workshop/Game.h"

namespace {

// A board holds a handful of rewards and obstacles; a count far past that (a damaged model) would
// only spend memory and time placing what no board has room for.
void Bound(int& count, const char* what) {
    // Only the upper side is limited, so zero and negative counts pass unchanged.
    if (count <= SpecialBoard::kMaxPlaced) return;
    engine::log::Warning(std::string("a board's ") + what + " " + std::to_string(count) + " is more than " +
                         std::to_string(SpecialBoard::kMaxPlaced) + "; " + std::to_string(SpecialBoard::kMaxPlaced) +
                         " is used");
    count = SpecialBoard::kMaxPlaced;
}

void VisitReward(engine::FieldVisitor& f, const char* name, Reward& set) {
    f.Record(name, [&set, name](engine::FieldVisitor& r) {
        r.Int("MaxCount", set.MaxCount);
        r.Int("MinCount", set.MinCount);
        // Runs after both reads, so it limits the values just visited. A MaxCount of 80 becomes 50
        // and, being an excluded bound, allows at most 49 tries.
        Bound(set.MaxCount, (std::string(name) + ".MaxCount").c_str());
        Bound(set.MinCount, (std::string(name) + ".MinCount").c_str());
        r.List("AllReward", set.AllReward);
        r.List("RewardCount", set.RewardCount);
    });
}

engine::GameObject& Child(engine::GameObject& root, const char* name) {
    engine::Transform* t = root.transform().Find(name);
    // Throwing here lets callers use the returned reference without a null check.
    if (!t) throw std::runtime_error("the board \"" + root.name() + "\" has no child \"" + name + "\"");
    return t->gameObject();
}

}  // namespace

void SpecialBoard::VisitFields(engine::FieldVisitor& f) {
    f.Record("HiderVer", [this](engine::FieldVisitor& r) {
        r.Int("MaxCount", HiderVer.MaxCount);
        r.Int("MinCount", HiderVer.MinCount);
        Bound(HiderVer.MaxCount, "HiderVer.MaxCount");
        Bound(HiderVer.MinCount, "HiderVer.MinCount");
    });
    VisitReward(f, "RewardVer", RewardVer);
    VisitReward(f, "RewardVerA", RewardVerA);
}

void SpecialBoard::OnStart() {
    Min = &Child(gameObject(), "Min");
    Max = &Child(gameObject(), "Max");
    // The ends are read once as x positions; moving the markers later does not change the range.
    MinPosX = Min->transform().position().x;
    MaxPosX = Max->transform().position().x;
    ParentGame();
    SetRewardFun();
    SetHiderFun();
    // Sent last, so listeners find the board already filled; if a step above throws, it is not
    // sent.
    ExNotify::Instance().SendNotification(CLIENT_NOTIFI_ID::WORKSHOP_MOVECUBE);
}

void SpecialBoard::SetRewardFun() {
    int id = Quillon::Core::UserManager::Instance().Owner().usedPunchId;
    const PPunch* row = Quillon::Core::TableManager::Instance().GetPPunchByKey(id);
    if (!row) throw std::runtime_error("the special board: there is no press row " + std::to_string(id));
    const Reward& verCube = row->cube_type == 1 ? RewardVerA : RewardVer;
    if (verCube.AllReward.empty() || verCube.MaxCount < 1) return;
    // One index reads both lists, so each reward needs a length. Extra lengths do no harm.
    if (verCube.RewardCount.size() < verCube.AllReward.size())
        throw std::runtime_error("the board \"" + gameObject().name() + "\" gives " +
                                 std::to_string(verCube.RewardCount.size()) + " reward lengths for " +
                                 std::to_string(verCube.AllReward.size()) + " rewards");
    engine::Random& random = Random();
    int n = random.Range(verCube.MinCount, verCube.MaxCount);
    for (int i = 0; i < n; ++i) {
        // Without a controller this is -1, which equals no index, so the first draw stands.
        int last = mGame ? mGame->RewIndex : -1;
        int a = Rand(verCube, last);
        // With Min at -1 and the cursor at 0, the first reward goes to 0.1; a length of 0.5 moves
        // the cursor to 0.6, and the next goes to 0.7.
        float x = std::max(MinPosX, NowPosX) + 0.1f;
        NowPosX = x + verCube.RewardCount[size_t(a)];
        if (i != 0 && NowPosX > MaxPosX) continue;
        const auto& reward = verCube.AllReward[size_t(a)];
        if (!reward) continue;
        SetMesh(engine::Instantiate(*reward, &transform()), x);
        // Stored only after placing, so a skipped reward does not block its own index next time.
        if (mGame) mGame->RewIndex = a;
    }
}

int SpecialBoard::Rand(const Reward& set, int last) {
    int count = int(set.AllReward.size());
    engine::Random& random = Random();
    int a = random.Range(0, count);
    // A set of one would otherwise never be drawn again once placed.
    while (count > 1 && a == last) a = random.Range(0, count);
    return a;
}

void SpecialBoard::SetHiderFun() {
    if (HiderVer.MaxCount < 1) return;
    engine::Random& random = Random();
    int n = random.Range(HiderVer.MinCount, HiderVer.MaxCount);
    for (int i = 0; i < n; ++i) {
        float x = std::max(MinPosX, NowPosX) + float(random.Range(2, 4)) * 0.1f;
        NowPosX = x;
        // The cursor never moves back here, so once one obstacle is past the end, the later ones
        // are too.
        if (x > MaxPosX) continue;
        auto model = Quillon::Core::BundleManager::Instance().LoadAssetBundle<engine::Template>(
            std::string(Quillon::Core::Const::PREFAB_HINDER_PATH) + "/ZhangAiWu");
        if (!model) continue;
        SetMesh(engine::Instantiate(*model, &transform()), x);
    }
}

void SpecialBoard::SetMesh(engine::GameObject& placed, float x) {
    glm::vec3 p = placed.transform().position();
    // Only x changes; y and z stay as instantiation left them.
    p.x = x;
    placed.transform().SetPosition(p);
}

engine::Random& SpecialBoard::Random() { return mGame ? mGame->LevelRandom() : engine().random(); }

void SpecialBoard::ParentGame() {
    // Cleared first, so a board with no parent runs without a controller.
    mGame = nullptr;
    if (engine::GameObject* root = gameObject().ParentObject())
        mGame = root->GetComponentInChildren<Quillon::Logic::Game>();
}
