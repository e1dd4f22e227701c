#include <gtest/gtest.h>

#include <memory>
#include <utility>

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

// A 2 s timeline whose clips end between frames: "arm" turns 0..90 deg over
// 0.3..1.33 s, "flag" moves 0..1 over the short span 1.3..1.38 s (inside one
// long frame), "spinner" loops a 0.4 s clip twice from 0.6 s (ends on a whole
// pass), "door" turns 0..90 deg up to the timeline's end, and "lamp" is on
// during 0.3..1.07 s. Nothing acts before 0.3 s.
struct ClipEnds : AnimWorld {
    std::unique_ptr<AnimationClip> turn = animtest::LineClip("turn", 1.03f, "", ClipProperty::LocalEulerY, 0, 90);
    std::unique_ptr<AnimationClip> slide = animtest::LineClip("slide", 0.08f, "", ClipProperty::LocalPositionX, 0, 1);
    std::unique_ptr<AnimationClip> spin =
        animtest::LineClip("spin", 0.4f, "", ClipProperty::LocalPositionZ, 0, 1, true);
    std::unique_ptr<AnimationClip> open = animtest::LineClip("open", 1.45f, "", ClipProperty::LocalEulerY, 0, 90);
    TimelineAsset timeline;
    GameObject* arm = nullptr;
    GameObject* flag = nullptr;
    GameObject* spinner = nullptr;
    GameObject* door = nullptr;
    GameObject* lamp = nullptr;
    PlayableDirector* director = nullptr;

    static AnimationTrackClip Place(AnimationClip& clip, float start, float duration = 0.0f) {
        AnimationTrackClip c;
        c.start = start;
        c.duration = duration;
        c.clip = &clip;
        return c;
    }

    explicit ClipEnds(float frame) {
        world.SetFrameDelta(frame);
        timeline.AddAnimationTrack("Arm", "arm").clips.push_back(Place(*turn, 0.3f));
        timeline.AddAnimationTrack("Flag", "flag").clips.push_back(Place(*slide, 1.3f));
        timeline.AddAnimationTrack("Spinner", "spinner").clips.push_back(Place(*spin, 0.6f, 0.8f));
        timeline.AddAnimationTrack("Door", "door").clips.push_back(Place(*open, 0.55f));
        timeline.AddActivationTrack("Lamp", "lamp").clips.push_back(TimelineClip{0.3f, 0.77f});

        auto& holder = GameObject::Create("cutscene");
        arm = &GameObject::Create("arm", &holder.transform());
        flag = &GameObject::Create("flag", &holder.transform());
        spinner = &GameObject::Create("spinner", &holder.transform());
        door = &GameObject::Create("door", &holder.transform());
        lamp = &GameObject::Create("lamp", &holder.transform());
        lamp->SetActive(false);
        director = &holder.AddComponent<PlayableDirector>();
        director->SetPlayOnAwake(false);
        director->SetPlayableAsset(&timeline);
    }

    float Yaw(const GameObject& g) const { return g.transform().localEulerAngles().y; }
};

// Whatever the frame length, each clip ends on its last keys and the lamp
// goes off with its clip: at the stop (None), on the held end (Hold) and on
// the first frame after a wrap (Loop), which lands before any span starts.
TEST(TimelineTest, ClipEndsDoNotDependOnTheFrameLength) {
    const float frames[] = {1.0f / 30.0f, 1.0f / 60.0f, 0.07f, 0.25f};
    const std::pair<DirectorWrapMode, const char*> modes[] = {
        {DirectorWrapMode::None, "None"}, {DirectorWrapMode::Hold, "Hold"}, {DirectorWrapMode::Loop, "Loop"}};
    for (const auto& [mode, modeName] : modes)
        for (float frame : frames) {
            SCOPED_TRACE(testing::Message() << modeName << ", frame " << frame);
            ClipEnds t(frame);
            t.director->SetExtrapolationMode(mode);
            t.director->Play();
            double last = 0.0;
            bool lampSeen = false;
            for (int i = 0; i < 1000; ++i) {
                t.world.StepFrames(1);
                lampSeen = lampSeen || t.lamp->activeSelf();
                if (!t.director->isPlaying() || t.director->time() < last) break;
                if (mode == DirectorWrapMode::Hold && t.director->time() >= t.director->duration()) break;
                last = t.director->time();
            }
            switch (mode) {
                case DirectorWrapMode::None: EXPECT_EQ(t.director->state(), PlayState::Stopped); break;
                case DirectorWrapMode::Hold: EXPECT_TRUE(t.director->isPlaying()); break;
                case DirectorWrapMode::Loop: EXPECT_LT(t.director->time(), 0.3); break;
            }
            EXPECT_NEAR(t.Yaw(*t.arm), 90.0f, 1e-3f);
            EXPECT_NEAR(t.flag->transform().localPosition().x, 1.0f, 1e-5f);
            EXPECT_NEAR(t.spinner->transform().localPosition().z, 1.0f, 1e-5f);
            EXPECT_NEAR(t.Yaw(*t.door), 90.0f, 1e-3f);
            EXPECT_TRUE(lampSeen);
            EXPECT_FALSE(t.lamp->activeSelf());
        }
}

// After a clip's span the track leaves its object alone; scrubbing onto the
// end shows the last pose, and a step that crosses the end applies it once.
TEST(TimelineTest, ClipEndAppliesOnceThenLeavesTheObjectAlone) {
    ClipEnds t(0.25f);
    const auto& tracks = t.timeline.animationTracks();
    t.director->SetTime(tracks[2].clips[0].end());
    t.director->Evaluate();
    EXPECT_NEAR(t.spinner->transform().localPosition().z, 1.0f, 1e-5f);  // the second pass ends on its last key
    EXPECT_NEAR(t.Yaw(*t.arm), 0.0f, 1e-3f);                            // a span already over is not sampled
    t.director->SetTime(tracks[0].clips[0].end());
    t.director->Evaluate();
    EXPECT_NEAR(t.Yaw(*t.arm), 90.0f, 1e-3f);

    t.arm->transform().SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
    t.director->SetTime(1.2);
    t.director->Play();
    t.world.StepFrames(1);  // 1.2 -> 1.45: the arm's span ends inside the step
    EXPECT_NEAR(t.Yaw(*t.arm), 90.0f, 1e-3f);
    t.arm->transform().SetLocalEulerAngles({0.0f, 10.0f, 0.0f});
    t.world.StepFrames(1);
    EXPECT_NEAR(t.Yaw(*t.arm), 10.0f, 1e-3f);
    EXPECT_NEAR(t.flag->transform().localPosition().x, 1.0f, 1e-5f);  // the whole span lay inside the step

    // A looping frame longer than the timeline ends the spans of the pass it skips.
    t.director->Stop();
    t.director->SetExtrapolationMode(DirectorWrapMode::Loop);
    t.flag->transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    t.director->SetTime(1.5);
    t.director->Play();
    t.director->Step(3.7f);  // 1.5 -> 2.0, a whole pass, then 0 -> 1.2: only the whole pass holds the flag's span
    EXPECT_NEAR(t.director->time(), 1.2, 1e-5);
    EXPECT_NEAR(t.flag->transform().localPosition().x, 1.0f, 1e-5f);
}

}  // namespace
}  // namespace sky
