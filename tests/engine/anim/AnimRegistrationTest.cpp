#include <gtest/gtest.h>

#include "AnimTestSupport.h"
#include "engine/anim/PlayableDirector.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/anim/TimelineAsset.h"
#include "engine/core/LoadContext.h"

namespace sky {
namespace {

using animtest::AnimWorld;

class JumpCounter : public StateMachineBehaviour {
public:
    int jumps = 0;
    float height = 0.0f;
    void OnStateEnter(Animator&, const AnimatorStateInfo&, int) override { ++jumps; }
    static void Describe(TypeBuilder<JumpCounter>& t) {
        t.Base<StateMachineBehaviour>();
        t.Field("height", &JumpCounter::height);
    }
};

// Reads an asset the way the loaders do: a new object of the named class,
// then each JSON member through the class's field table.
std::unique_ptr<Object> Load(const char* type, const char* text, LoadContext& ctx) {
    const TypeInfo* info = TypeRegistry::Global().Find(type);
    if (!info || !info->create) return nullptr;
    std::unique_ptr<Object> o = info->create();
    const Json j = Json::parse(text);
    for (auto it = j.begin(); it != j.end(); ++it) {
        const FieldInfo* f = info->FindField(it.key());
        if (!f) {
            ctx.Error("unknown field " + it.key());
            return nullptr;
        }
        auto scope = ctx.Push(it.key());
        if (!f->read(dynamic_cast<void*>(o.get()), it.value(), ctx)) return nullptr;
    }
    return o;
}

constexpr const char* kController = R"({
  "parameters": [ {"name": "Speed", "type": "Float"}, {"name": "Jump", "type": "Trigger"} ],
  "layers": [ {
    "name": "Base", "defaultState": "Idle",
    "states": [
      {"name": "Idle", "loop": true,
       "transitions": [ {"destinationState": "Run", "conditions": [ {"mode": "Greater", "parameter": "Speed", "threshold": 0.1} ]} ]},
      {"name": "Run", "tag": "Moving", "loop": true},
      {"name": "Jump", "length": 0.5, "behaviours": [ {"type": "TestJumpCounter", "height": 2.5} ],
       "transitions": [ {"destinationState": "Idle", "hasExitTime": true} ]}
    ],
    "anyStateTransitions": [ {"destinationState": "Jump", "conditions": [ {"mode": "If", "parameter": "Jump"} ]} ]
  } ]
})";

TEST(AnimRegistrationTest, ControllerFromJsonDrivesAnAnimator) {
    AnimWorld w;
    TypeRegistry::Global().Register<JumpCounter>("TestJumpCounter");
    LoadContext ctx("bot.controller.json");
    auto obj = Load("AnimatorController", kController, ctx);
    ASSERT_TRUE(obj) << ctx.ErrorText();
    auto* ctrl = dynamic_cast<AnimatorController*>(obj.get());
    ASSERT_NE(ctrl, nullptr);

    auto& go = GameObject::Create("bot");
    auto& anim = go.AddComponent<Animator>();
    anim.SetRuntimeAnimatorController(ctrl);
    ASSERT_NE(anim.GetBehaviour<JumpCounter>(), nullptr);
    EXPECT_FLOAT_EQ(anim.GetBehaviour<JumpCounter>()->height, 2.5f);
    anim.SetFloat("Speed", 1.0f);
    w.world.StepFrames(1);
    EXPECT_TRUE(anim.GetCurrentAnimatorStateInfo(0).IsTag("Moving"));
    // Authored listeners reach the animator by name.
    EXPECT_EQ(go.SendMessage("SetTrigger", std::string("Jump")), 1);
    w.world.StepFrames(1);
    EXPECT_TRUE(anim.GetCurrentAnimatorStateInfo(0).IsName("Jump"));
    EXPECT_EQ(anim.GetBehaviour<JumpCounter>()->jumps, 1);
    anim.SetFloat("Speed", 0.0f);
    w.world.StepFrames(6);  // 0.5 s of jump, then back by exit time
    EXPECT_TRUE(anim.GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}

struct BadCase {
    const char* name;
    const char* type;
    const char* json;
    const char* path;  // expected in the message
};

class AnimBadJson : public ::testing::TestWithParam<BadCase> {};

TEST_P(AnimBadJson, ErrorNamesThePath) {
    AnimWorld w;
    TypeRegistry::Global().Register<JumpCounter>("TestJumpCounter");
    const BadCase& c = GetParam();
    LoadContext ctx("bad.json");
    EXPECT_EQ(Load(c.type, c.json, ctx), nullptr);
    EXPECT_NE(ctx.ErrorText().find(c.path), std::string::npos) << ctx.ErrorText();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AnimBadJson,
    ::testing::Values(
        BadCase{"ConditionMode", "AnimatorController",
                R"({"layers":[{"states":[{"name":"A","transitions":[{"conditions":[{"mode":"Bigger"}]}]}]}]})",
                "$.layers[0].states[0].transitions[0].conditions[0].mode"},
        BadCase{"BehaviourType", "AnimatorController",
                R"({"layers":[{"states":[{"name":"A","behaviours":[{"type":"Nope"}]}]}]})",
                "$.layers[0].states[0].behaviours[0].type"},
        BadCase{"BehaviourField", "AnimatorController",
                R"({"layers":[{"states":[{"name":"A","behaviours":[{"type":"TestJumpCounter","height":"tall"}]}]}]})",
                "$.layers[0].states[0].behaviours[0].height"},
        BadCase{"StateField", "AnimatorController", R"({"layers":[{"states":[{"nmae":"A"}]}]})", "$.layers[0].states[0]"},
        BadCase{"ClipProperty", "AnimationClip",
                R"({"curves":[{"path":"arm","property":"Position","curve":{}}]})", "$.curves[0].property"},
        BadCase{"TrackClip", "TimelineAsset", R"({"activationTracks":[{"clips":[{"start":"soon"}]}]})",
                "$.activationTracks[0].clips[0].start"}),
    [](const ::testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

TEST(AnimRegistrationTest, ComponentsAndAssetsAreRegistered) {
    AnimWorld w;
    const TypeRegistry& r = TypeRegistry::Global();
    for (const char* name : {"Animator", "PlayableDirector", "AnimationClip", "AnimatorController",
                             "AnimatorOverrideController", "TimelineAsset", "StateMachineBehaviour", "AnimationCurve"})
        EXPECT_NE(r.Find(name), nullptr) << name;
    const TypeInfo* animator = r.Find("Animator");
    ASSERT_NE(animator, nullptr);
    EXPECT_TRUE(animator->isComponent);
    EXPECT_NE(animator->FindField("speed"), nullptr);
    EXPECT_NE(animator->base, nullptr);
    EXPECT_NE(r.Find("PlayableDirector")->FindMethod("Stop"), nullptr);
    EXPECT_TRUE(r.Find("TimelineAsset")->isAsset);
}

}  // namespace
}  // namespace sky
