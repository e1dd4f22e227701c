#include <gtest/gtest.h>

#include "AnimTestSupport.h"
#include "engine/anim/PlayableDirector.h"
#include "engine/anim/TimelineAsset.h"
#include "engine/core/Transform.h"

namespace sky {
namespace {

using animtest::AnimWorld;
using animtest::Receiver;

SignalEmitter Signal(float time, const char* method) {
    SignalEmitter s;
    s.time = time;
    s.method = method;
    return s;
}

// A 2 s timeline: "banner" shown from 0.5 to 1.5 s, "Hit" at 0 and 1 s and
// "Done" at the end, "banner" moved along x from 0 to 4 over 2 s.
struct Intro : AnimWorld {
    TimelineAsset timeline;
    GameObject* holder = nullptr;
    GameObject* banner = nullptr;
    Receiver* rx = nullptr;
    PlayableDirector* director = nullptr;
    int stops = 0;

    explicit Intro(bool playOnAwake = false) {
        timeline.SetName("intro");
        auto& show = timeline.AddActivationTrack("Banner", "banner");
        show.clips.push_back(TimelineClip{0.5f, 1.0f});
        auto& signals = timeline.AddSignalTrack("Signals");
        signals.signals = {Signal(0.0f, "Hit"), Signal(1.0f, "Hit"), Signal(2.0f, "Done")};
        auto& move = timeline.AddAnimationTrack("Move", "banner");
        move.curves.push_back(ClipCurve{"", ClipProperty::LocalPositionX, AnimationCurve::Linear(0, 0, 2, 4)});

        holder = &GameObject::Create("intro");
        banner = &GameObject::Create("banner", &holder->transform());
        rx = &holder->AddComponent<Receiver>();
        director = &holder->AddComponent<PlayableDirector>();
        director->SetPlayOnAwake(playOnAwake);
        director->SetPlayableAsset(&timeline);
        director->stopped().Add(Callback<PlayableDirector&>::Free(1, [this](PlayableDirector&) { ++stops; }));
    }
};

TEST(TimelineTest, ActivationSignalsAndStopAtTheEnd) {
    Intro t;
    EXPECT_FLOAT_EQ(static_cast<float>(t.director->duration()), 2.0f);
    t.director->Play();
    t.world.StepFrames(1);
    EXPECT_EQ(t.rx->Count("Hit"), 1);  // the signal at 0 fires on the first step
    EXPECT_FALSE(t.banner->activeSelf());
    t.world.StepFrames(5);  // 0.6 s
    EXPECT_TRUE(t.banner->activeSelf());
    EXPECT_NEAR(t.banner->transform().localPosition().x, 1.2f, 1e-4f);
    t.world.StepFrames(10);  // 1.6 s
    EXPECT_FALSE(t.banner->activeSelf());
    EXPECT_EQ(t.rx->Count("Hit"), 2);
    EXPECT_TRUE(t.director->isPlaying());
    EXPECT_EQ(t.rx->Count("Done"), 0);
    t.world.StepFrames(4);  // reaches 2 s: the end signal fires, then the director stops
    EXPECT_EQ(t.rx->Count("Done"), 1);
    EXPECT_EQ(t.director->state(), PlayState::Stopped);
    EXPECT_EQ(t.stops, 1);
    EXPECT_DOUBLE_EQ(t.director->time(), 0.0);
    t.world.StepFrames(10);
    EXPECT_EQ(t.rx->Count("Done"), 1);
    EXPECT_EQ(t.rx->log.size(), 3u);
}

TEST(TimelineTest, ScrubbingAppliesTracksWithoutSignals) {
    Intro t;
    t.director->SetTime(1.0);
    t.director->Evaluate();  // stopped, evaluated by hand
    EXPECT_TRUE(t.banner->activeSelf());
    EXPECT_NEAR(t.banner->transform().localPosition().x, 2.0f, 1e-4f);
    EXPECT_TRUE(t.rx->log.empty());
    t.director->SetTime(0.2);
    t.director->Evaluate();
    EXPECT_FALSE(t.banner->activeSelf());

    // Scrubbing while playing skips what lies in between.
    t.director->SetTime(0.0);
    t.director->Play();
    t.world.StepFrames(2);
    t.director->SetTime(1.5);
    t.world.StepFrames(1);
    EXPECT_EQ(t.rx->Count("Hit"), 1);  // the one at 1 s was jumped over
    EXPECT_NEAR(t.director->time(), 1.6, 1e-6);
    EXPECT_NEAR(t.banner->transform().localPosition().x, 3.2f, 1e-4f);
    EXPECT_EQ(t.director->state(), PlayState::Playing);
}

TEST(TimelineTest, ReceiverStoppingTheDirectorEndsTheStep) {
    Intro t;
    t.rx->onHit = [&] { t.director->Stop(); };
    t.timeline.AddSignalTrack("More").signals = {Signal(0.0f, "Done")};
    t.director->Play();
    t.world.StepFrames(1);
    EXPECT_EQ(t.rx->Count("Hit"), 1);
    EXPECT_EQ(t.rx->Count("Done"), 0);  // due at the same time, after the stopping signal
    EXPECT_EQ(t.stops, 1);
    EXPECT_NEAR(t.banner->transform().localPosition().x, 0.0f, 1e-6f);  // the stopped step moved nothing
}

TEST(TimelineTest, HoldKeepsPlayingAndLoopRepeats) {
    {
        Intro t;
        t.director->SetExtrapolationMode(DirectorWrapMode::Hold);
        t.director->Play();
        t.world.StepFrames(30);
        EXPECT_TRUE(t.director->isPlaying());
        EXPECT_DOUBLE_EQ(t.director->time(), 2.0);
        EXPECT_EQ(t.rx->Count("Done"), 1);
        EXPECT_FALSE(t.banner->activeSelf());
        EXPECT_NEAR(t.banner->transform().localPosition().x, 4.0f, 1e-4f);
    }
    {
        Intro t;
        t.director->SetExtrapolationMode(DirectorWrapMode::Loop);
        t.director->Play();
        t.world.StepFrames(45);  // 4.5 s: two passes and a quarter
        EXPECT_TRUE(t.director->isPlaying());
        EXPECT_NEAR(t.director->time(), 0.5, 1e-5);
        EXPECT_EQ(t.rx->Count("Done"), 2);
        EXPECT_EQ(t.rx->Count("Hit"), 5);  // 0, 1 / 0, 1 / 0
        EXPECT_EQ(t.stops, 0);
    }
}

TEST(TimelineTest, PauseResumeAndUnscaledTime) {
    Intro t;
    int pauses = 0;
    t.director->paused().Add(Callback<PlayableDirector&>::Free(1, [&](PlayableDirector&) { ++pauses; }));
    t.director->Play();
    t.world.StepFrames(3);
    t.director->Pause();
    t.world.StepFrames(5);
    EXPECT_EQ(pauses, 1);
    EXPECT_NEAR(t.director->time(), 0.3, 1e-6);
    t.director->Resume();
    Time::SetTimeScale(0.0f);
    t.world.StepFrames(2);
    EXPECT_NEAR(t.director->time(), 0.3, 1e-6);  // game time stands still
    t.director->SetTimeUpdateMode(DirectorUpdateMode::UnscaledGameTime);
    t.world.StepFrames(2);
    EXPECT_NEAR(t.director->time(), 0.5, 1e-6);
    Time::SetTimeScale(1.0f);
}

TEST(TimelineTest, PlayOnActivationAndStopOnDeactivation) {
    Intro t(true);
    t.holder->SetActive(false);
    EXPECT_EQ(t.director->state(), PlayState::Stopped);
    t.director->SetTime(0.0);
    const int stopsBefore = t.stops;
    t.holder->SetActive(true);
    EXPECT_TRUE(t.director->isPlaying());
    t.world.StepFrames(12);
    t.holder->SetActive(false);  // mid-way
    EXPECT_EQ(t.director->state(), PlayState::Stopped);
    EXPECT_EQ(t.stops, stopsBefore + 1);
    t.holder->SetActive(true);   // starts over
    t.world.StepFrames(1);
    EXPECT_NEAR(t.director->time(), 0.1, 1e-6);
    EXPECT_EQ(t.rx->Count("Hit"), 3);  // 0 s and 1 s of the first play, 0 s of the second
}

TEST(TimelineTest, AnimatorParametersBindingsAndClipTracks) {
    AnimWorld w;
    AnimatorController ctrl;
    ctrl.AddParameter("Blend", AnimatorControllerParameterType::Float);
    ctrl.AddParameter("Kick", AnimatorControllerParameterType::Trigger);
    auto& layer = ctrl.AddLayer("Base");
    layer.AddState("Idle").AddTransition("Kick").AddCondition(AnimatorConditionMode::If, 0, "Kick");
    layer.AddState("Kick");
    auto clip = animtest::LineClip("lift", 1.0f, "", ClipProperty::LocalPositionY, 0, 1);

    TimelineAsset timeline;
    auto& blend = timeline.AddAnimatorParameterTrack("Blend", "hero", "Blend", AnimatorControllerParameterType::Float);
    blend.curve = AnimationCurve::Linear(0, 0, 1, 1);
    auto& kick = timeline.AddAnimatorParameterTrack("Kick", "hero", "Kick", AnimatorControllerParameterType::Trigger);
    kick.triggerTimes = {0.45f};
    timeline.AddSignalTrack("Signals").signals = {Signal(0.2f, "Hit")};
    auto& lift = timeline.AddAnimationTrack("Lift", "hero");
    AnimationTrackClip placed;
    placed.start = 0.5f;
    placed.clip = clip.get();
    lift.clips.push_back(placed);

    auto& stage = GameObject::Create("stage");
    auto& hero = GameObject::Create("hero", &stage.transform());
    auto& anim = hero.AddComponent<Animator>();
    anim.SetRuntimeAnimatorController(&ctrl);
    auto& listener = GameObject::Create("listener").AddComponent<Receiver>();
    auto& director = stage.AddComponent<PlayableDirector>();
    director.SetPlayOnAwake(false);
    director.SetGenericBinding("Signals", &listener.gameObject());
    director.Play(timeline);
    EXPECT_FLOAT_EQ(static_cast<float>(director.duration()), 1.5f);

    w.world.StepFrames(3);
    EXPECT_NEAR(anim.GetFloat("Blend"), 0.3f, 1e-5f);
    EXPECT_EQ(listener.Count("Hit"), 1);
    EXPECT_TRUE(anim.GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    w.world.StepFrames(2);  // 0.5 s: the trigger at 0.45 s was passed; the animator takes it this frame
    EXPECT_TRUE(anim.GetCurrentAnimatorStateInfo(0).IsName("Kick"));
    w.world.StepFrames(3);  // 0.8 s: 0.3 s into the clip placed at 0.5 s
    EXPECT_NEAR(hero.transform().localPosition().y, 0.3f, 1e-4f);
}

}  // namespace
}  // namespace sky
