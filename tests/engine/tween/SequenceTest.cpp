#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"

namespace sky {
namespace {

// x: 0 -> 1 over 1 s, joined by a scale to 2 over 0.5 s; 0.5 s pause; a
// callback; x -> 3 over 1 s; another callback inserted at 0.25 s. 2.5 s long.
struct SequenceWorld : ::testing::Test {
    World world;
    GameObject* go = nullptr;
    std::vector<std::string> calls;
    Sequence seq;
    void SetUp() override {
        world.SetFrameDelta(0.1f);
        go = &GameObject::Create("box");
        Transform& t = go->transform();
        seq = Tweens::Sequence();
        seq.Append(Tweens::DOMove(t, {1, 0, 0}, 1.0f).SetEase(Ease::Linear))
            .Join(Tweens::DOScale(t, 2.0f, 0.5f).SetEase(Ease::Linear))
            .AppendInterval(0.5f)
            .AppendCallback([this] { calls.push_back("A@" + Stamp()); })
            .Append(Tweens::DOMove(t, {3, 0, 0}, 1.0f).SetEase(Ease::Linear))
            .InsertCallback(0.25f, [this] { calls.push_back("B@" + Stamp()); });
        seq.OnComplete([this] { calls.push_back("end@" + Stamp()); });
    }
    std::string Stamp() const { return std::to_string(static_cast<int>(world.time().time * 10 + 0.5)); }
    float x() const { return go->transform().position().x; }
};

TEST_F(SequenceWorld, PlacesItemsAndFiresCallbacksInOrder) {
    EXPECT_FLOAT_EQ(seq.Duration(), 2.5f);
    world.StepFrames(5);
    EXPECT_NEAR(x(), 0.5f, 1e-4f);
    EXPECT_NEAR(go->transform().localScale().x, 2.0f, 1e-4f);
    world.StepFrames(7);  // 1.2 s: in the pause
    EXPECT_NEAR(x(), 1.0f, 1e-4f);
    world.StepFrames(8);  // 2.0 s: the second move started from where the first ended
    EXPECT_NEAR(x(), 2.0f, 1e-4f);
    world.StepFrames(10);
    EXPECT_NEAR(x(), 3.0f, 1e-4f);
    EXPECT_EQ(calls, (std::vector<std::string>{"B@3", "A@15", "end@25"}));
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceWorld, OneLongStepRunsEverythingInOrder) {
    world.SetFrameDelta(0.3f);
    world.time().maximumDeltaTime = 5.0f;
    world.SetFrameDelta(3.0f);
    world.StepFrames(1);
    EXPECT_NEAR(x(), 3.0f, 1e-4f);
    EXPECT_NEAR(go->transform().localScale().x, 2.0f, 1e-4f);
    EXPECT_EQ(calls, (std::vector<std::string>{"B@30", "A@30", "end@30"}));
}

TEST_F(SequenceWorld, RestartLoopsReplayAndYoyoRunsBack) {
    seq.SetLoops(2, LoopType::Restart);
    world.StepFrames(30);  // 3.0 s: 0.5 s into the second pass
    EXPECT_NEAR(x(), 0.5f, 1e-4f);
    world.StepFrames(20);
    EXPECT_EQ(calls, (std::vector<std::string>{"B@3", "A@15", "B@28", "A@40", "end@50"}));
    EXPECT_NEAR(x(), 3.0f, 1e-4f);
}

TEST_F(SequenceWorld, YoyoRunsBackwards) {
    seq.SetLoops(2, LoopType::Yoyo);
    world.StepFrames(30);  // 0.5 s back from the end: x on its way from 3 to 1
    EXPECT_NEAR(x(), 2.0f, 1e-4f);
    world.StepFrames(20);
    EXPECT_NEAR(x(), 0.0f, 1e-4f);
    EXPECT_NEAR(go->transform().localScale().x, 1.0f, 1e-4f);
    EXPECT_EQ(calls, (std::vector<std::string>{"B@3", "A@15", "A@35", "B@48", "end@50"}));
}

TEST_F(SequenceWorld, KillCompletingAndTargetsDyingInside) {
    auto& other = GameObject::Create("other");
    float v = 0.0f;
    Sequence s2 = Tweens::Sequence();
    s2.Append(Tweens::DOMove(other.transform(), {5, 5, 5}, 1.0f))
        .Append(Tweens::To([&] { return v; }, [&](float n) { v = n; }, 1.0f, 1.0f));
    world.StepFrames(3);
    DestroyImmediate(&other);
    world.StepFrames(10);  // the sequence goes on without the dead target
    EXPECT_TRUE(s2.IsActive());
    EXPECT_GT(v, 0.0f);

    seq.Kill(true);
    EXPECT_NEAR(x(), 3.0f, 1e-4f);
    EXPECT_EQ(calls.back(), "end@13");
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceWorld, StartedSequencesAndNestedTweensRefuseChanges) {
    world.StepFrames(1);
    Tween late = Tweens::DOMove(go->transform(), {9, 9, 9}, 1.0f);
    seq.Append(late);  // too late: the tween stays on its own
    EXPECT_FLOAT_EQ(seq.Duration(), 2.5f);
    late.Kill();
    Sequence other = Tweens::Sequence();
    Tween inner = Tweens::DOScale(go->transform(), 5.0f, 1.0f);
    other.Append(inner);
    inner.Kill();  // ends with its sequence only
    EXPECT_TRUE(inner.IsActive());
    EXPECT_FLOAT_EQ(other.Duration(), 1.0f);
}

}  // namespace
}  // namespace sky
