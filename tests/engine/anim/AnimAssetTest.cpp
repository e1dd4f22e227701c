// Clips, controllers, override controllers and timelines as JSON data assets
// (tests/support/fixtures/anim), used by animators and directors authored in
// scenes.
#include <gtest/gtest.h>

#include <string>

#include "AnimTestSupport.h"
#include "engine/anim/AnimatorOverrideController.h"
#include "engine/anim/PlayableDirector.h"
#include "engine/anim/TimelineAsset.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Transform.h"

namespace sky {
namespace {

using animtest::AnimAssetFixture;
using animtest::JumpBehaviour;
using animtest::ReferringBehaviour;
using animtest::Receiver;

using AnimAssetTest = AnimAssetFixture;

// Loads animation data from JSON and checks it as shared assets, as animators and directors
// playing in scenes, and as broken files whose errors must name the faulty spot. Tests of good
// scenes go through this helper, which records a failure and returns null, so callers assert on
// the result before touching the roots. Playback moves only by StepFrames, 0.1 s a frame, so
// expected poses and events follow from the frame count. Assets are compared by pointer because
// the store keeps one instance for each path.
Scene* LoadScene(World& world, const char* path) {
    std::string error;
    Scene* scene = SceneLoader::LoadSceneFile(world, path, path, error);
    // EXPECT and not ASSERT, because GoogleTest's fatal assertions work only in functions that
    // return void.
    EXPECT_NE(scene, nullptr) << error;
    return scene;
}

TEST_F(AnimAssetTest, AssetsLoadOnceAndReferToEachOther) {
    Ref<AnimationClip> run = AssetDatabase::Load<AnimationClip>("anim/clips/Run.json");
    ASSERT_TRUE(run);
    EXPECT_EQ(run->name(), "Run");
    EXPECT_FLOAT_EQ(run->length(), 1.0f);
    EXPECT_TRUE(run->loop());
    ASSERT_EQ(run->events().size(), 1u);
    // The same 7 arrives at the Receiver when the clip plays in the scene test below.
    EXPECT_EQ(run->events()[0].Argument(), MessageArg(7));

    Ref<AnimatorController> hero = AssetDatabase::Load<AnimatorController>("anim/controllers/Hero.json");
    ASSERT_TRUE(hero);
    ASSERT_EQ(hero->layerCount(), 1);
    const AnimatorControllerLayer& base = hero->layers()[0];
    ASSERT_NE(base.FindState("Run"), nullptr);
    // Pointer equality shows that the controller's reference led to the clip already loaded above,
    // not to a second copy.
    EXPECT_EQ(base.FindState("Run")->motion.Get(), run.Get());
    EXPECT_EQ(base.FindState("Idle")->motion.Get(), AssetDatabase::Load<AnimationClip>("anim/clips/Idle.json").Get());
    // A state may have no clip; Jump is still entered by its trigger in the scene test.
    EXPECT_FALSE(base.FindState("Jump")->motion);

    // Loaded through the base class, the override shares the same controller and clips.
    Ref<RuntimeAnimatorController> fast = AssetDatabase::Load<RuntimeAnimatorController>("anim/controllers/HeroFast.json");
    // The load above asked only for the base class, so the cast proves that the file itself
    // decides which class is made.
    auto* over = dynamic_cast<AnimatorOverrideController*>(fast.Get());
    ASSERT_NE(over, nullptr);
    EXPECT_EQ(over->runtimeAnimatorController(), hero.Get());
    // The override has no graph of its own: states and transitions come from the base controller,
    // and only clips are exchanged.
    EXPECT_EQ(over->stateMachine(), hero.Get());
    EXPECT_EQ(over->GetOverride("Run"), AssetDatabase::Load<AnimationClip>("anim/clips/RunFast.json").Get());
    EXPECT_EQ(over->ClipFor(*base.FindState("Run")), over->GetOverride("Run"));
    // Idle has no entry among the overrides, so ClipFor falls back to the state's own motion.
    EXPECT_EQ(over->ClipFor(*base.FindState("Idle")), base.FindState("Idle")->motion.Get());

    Ref<TimelineAsset> intro = AssetDatabase::Load<TimelineAsset>("anim/timelines/Intro.json");
    ASSERT_TRUE(intro);
    EXPECT_FLOAT_EQ(intro->duration(), 2.0f);
    ASSERT_EQ(intro->animationTracks().size(), 1u);
    ASSERT_EQ(intro->animationTracks()[0].clips.size(), 1u);
    EXPECT_EQ(intro->animationTracks()[0].clips[0].clip.Get(),
              AssetDatabase::Load<AnimationClip>("anim/clips/Wave.json").Get());

    // Each path is one instance, whatever the spelling and the class asked for.
    EXPECT_EQ(AssetDatabase::Load<RuntimeAnimatorController>("anim/controllers/./Hero.json").Get(), hero.Get());
    // The seven are Run, Idle, Hero, HeroFast, RunFast, Intro and Wave. Spelling the Hero path
    // with "./" or loading it by its base class must not add an eighth.
    EXPECT_EQ(AssetDatabase::LoadedCount(), 7u);
}

TEST_F(AnimAssetTest, AnimatorsInASceneRunTheControllerAssets) {
    Scene* scene = LoadScene(*world, "anim/scenes/Heroes.json");
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->roots().size(), 2u);
    GameObject& hero = *scene->roots()[0];
    GameObject& sprinter = *scene->roots()[1];
    auto* anim = hero.GetComponent<Animator>();
    auto* fastAnim = sprinter.GetComponent<Animator>();
    ASSERT_NE(anim, nullptr);
    ASSERT_NE(fastAnim, nullptr);
    EXPECT_EQ(anim->runtimeAnimatorController(),
              AssetDatabase::Load<RuntimeAnimatorController>("anim/controllers/Hero.json").Get());
    // No frame has been stepped yet, so loading the scene is enough to initialize both animators.
    EXPECT_TRUE(anim->isInitialized());
    EXPECT_TRUE(fastAnim->isInitialized());
    EXPECT_EQ(anim->parameterCount(), 2);
    Transform* body = hero.transform().Find("body");
    Transform* fastBody = sprinter.transform().Find("body");
    ASSERT_NE(body, nullptr);
    ASSERT_NE(fastBody, nullptr);
    auto* rx = hero.GetComponent<Receiver>();
    ASSERT_NE(rx, nullptr);

    // One frame with Speed untouched shows the default state before the parameter moves both
    // animators on.
    world->StepFrames(1);
    EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    anim->SetFloat("Speed", 1.0f);
    fastAnim->SetFloat("Speed", 1.0f);
    world->StepFrames(1);  // switches to Run and poses it at 0
    EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsTag("Moving"));
    EXPECT_FLOAT_EQ(anim->GetCurrentAnimatorStateInfo(0).length, 1.0f);
    // The override plays the same graph with its own clip for Run.
    EXPECT_TRUE(fastAnim->GetCurrentAnimatorStateInfo(0).IsName("Run"));
    // Half of Run's 1.0 s: the state is still called Run, but the length comes from the clip that
    // replaces it.
    EXPECT_FLOAT_EQ(fastAnim->GetCurrentAnimatorStateInfo(0).length, 0.5f);

    // Three frames of 0.1 s bring both clips to 0.3 s. The replacement has moved its body 2.4,
    // four times the 0.6 of the plain Run, so each animator must be sampling its own clip.
    world->StepFrames(3);  // 0.3 s into Run
    EXPECT_NEAR(body->localPosition().z, 0.6f, 1e-3f);
    EXPECT_NEAR(fastBody->localPosition().z, 2.4f, 1e-3f);
    EXPECT_EQ(rx->Count("Step"), 0);
    world->StepFrames(4);  // 0.7 s: the clip's event at 0.5 s has reached the hero
    // Exactly one: 0.7 s is past the event at 0.5 s, but the looping 1 s clip has not come round
    // to it again.
    EXPECT_EQ(rx->Count("Step"), 1);
    EXPECT_EQ(rx->ints, std::vector<int>{7});

    // The behaviour authored in the controller file, one instance per animator.
    anim->SetTrigger("Jump");
    // The trigger was set on the first animator alone; the sprinter stays out of Jump, which the
    // entry counts below rely on.
    world->StepFrames(1);
    EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsName("Jump"));
    auto* jump = anim->GetBehaviour<JumpBehaviour>();
    ASSERT_NE(jump, nullptr);
    EXPECT_EQ(jump->entries, 1);
    // Height and label are the values written in the controller file, so they show that the
    // authored fields reach the instance made for this animator.
    EXPECT_FLOAT_EQ(jump->height, 2.5f);
    EXPECT_EQ(jump->label, "hop");
    ASSERT_NE(fastAnim->GetBehaviour<JumpBehaviour>(), nullptr);
    EXPECT_NE(fastAnim->GetBehaviour<JumpBehaviour>(), jump);
    // Still 0 after the hero's jump: were the behaviour shared through the controller asset, this
    // would read 1.
    EXPECT_EQ(fastAnim->GetBehaviour<JumpBehaviour>()->entries, 0);
    // Asset references are resolved in each animator's own instance.
    const AnimationClip* wave = AssetDatabase::Load<AnimationClip>("anim/clips/Wave.json").Get();
    // An asset reference names a file, so both instances can reach the very same Wave clip. The
    // target stays empty here, and the BehaviourLocalRef cases below show that a behaviour cannot
    // point at an object by local id.
    for (Animator* a : {anim, fastAnim}) {
        auto* referring = a->GetBehaviour<ReferringBehaviour>();
        ASSERT_NE(referring, nullptr);
        ASSERT_EQ(referring->clips.size(), 1u);
        EXPECT_EQ(referring->clips[0].Get(), wave);
        EXPECT_FALSE(referring->target);
    }
}

TEST_F(AnimAssetTest, CopiesShareTheAssetsAndUnloadingThemLeavesPlayersEmpty) {
    Scene* heroes = LoadScene(*world, "anim/scenes/Heroes.json");
    Scene* intro = LoadScene(*world, "anim/scenes/Intro.json");
    ASSERT_TRUE(heroes && intro);
    GameObject& hero = *heroes->roots()[0];
    GameObject* copy = Instantiate(hero);
    ASSERT_NE(copy, nullptr);
    auto* copied = copy->GetComponent<Animator>();
    ASSERT_NE(copied, nullptr);
    // Copying an object copies the reference to its controller, not the controller, and the copy
    // is ready to play without a frame in between.
    EXPECT_EQ(copied->runtimeAnimatorController(), hero.GetComponent<Animator>()->runtimeAnimatorController());
    EXPECT_TRUE(copied->isInitialized());

    auto* director = intro->roots()[0]->GetComponent<PlayableDirector>();
    ASSERT_NE(director, nullptr);
    // Two frames are 0.2 s of a 2 s timeline, so the director must still be playing here.
    world->StepFrames(2);
    EXPECT_TRUE(director->isPlaying());

    // The asset store owns the assets: once dropped, players read empty and carry on.
    AssetDatabase::UnloadAll();
    // The references read null as soon as the store is emptied, before any frame runs. Code that
    // keeps a raw pointer to an asset across UnloadAll gets no such notice.
    EXPECT_EQ(hero.GetComponent<Animator>()->runtimeAnimatorController(), nullptr);
    EXPECT_EQ(director->playableAsset(), nullptr);
    // The players are checked for giving up their state only after further frames. By then the
    // timeline has had just 0.4 s of its 2 s, so the Stopped below comes from the lost asset and
    // not from reaching the end.
    world->StepFrames(2);
    EXPECT_FALSE(hero.GetComponent<Animator>()->isInitialized());
    EXPECT_FALSE(copied->isInitialized());
    EXPECT_EQ(director->state(), PlayState::Stopped);
}

TEST_F(AnimAssetTest, DirectorInASceneBindsTracksAndPlaysTheTimelineAsset) {
    Scene* scene = LoadScene(*world, "anim/scenes/Intro.json");
    ASSERT_NE(scene, nullptr);
    GameObject& holder = *scene->roots()[0];
    GameObject& banner = *scene->roots()[1];
    auto* director = holder.GetComponent<PlayableDirector>();
    auto* rx = holder.GetComponent<Receiver>();
    Transform* flag = holder.transform().Find("flag");
    ASSERT_TRUE(director && rx && flag);
    EXPECT_EQ(director->playableAsset(), AssetDatabase::Load<TimelineAsset>("anim/timelines/Intro.json").Get());
    // The track is found by its name, and its target is another root of the scene, not a child of
    // the director's object.
    EXPECT_EQ(director->GetGenericBinding("Banner"), &banner);
    EXPECT_TRUE(director->isPlaying());  // playOnAwake
    EXPECT_FALSE(banner.activeSelf());

    world->StepFrames(6);  // 0.6 s
    // The bound object is switched, not the director's own (the track has no target path).
    EXPECT_TRUE(banner.activeSelf());
    EXPECT_TRUE(holder.activeSelf());
    // 54 degrees after 0.6 s is 90 degrees for each second played.
    EXPECT_NEAR(flag->localEulerAngles().y, 54.0f, 0.05f);  // the clip asset on the Flag track
    EXPECT_EQ(rx->Count("Hit"), 0);
    // Checking at 0.6 s and again at 1.1 s brackets the Hit event: it must fire between the two,
    // and once only.
    world->StepFrames(5);  // 1.1 s
    EXPECT_EQ(rx->Count("Hit"), 1);
    // 6 + 5 + 9 = 20 frames, the full 2.0 s duration. The Done event must still be delivered
    // although the director stops at that same point.
    world->StepFrames(9);  // 2.0 s: the end
    EXPECT_EQ(rx->Count("Done"), 1);
    EXPECT_EQ(director->state(), PlayState::Stopped);
    EXPECT_FALSE(banner.activeSelf());  // post-playback state Inactive
    EXPECT_TRUE(holder.activeSelf());
}

// Broken files: the message names the file and the JSON path.
struct BrokenFile {
    // Becomes the last part of the test's name, so it must be unique and hold only characters
    // GoogleTest accepts there; it is also the scene name when the file is a scene.
    const char* name;
    // Relative to anim/errors/.
    const char* file;
    // Compared in full, from the "$" to the last key, so it must be written exactly as the loader
    // prints it.
    const char* where;    // JSON path in that file
    const char* message;  // part of the message after it
};

// Builds on the same fixture as the tests above, so each broken file gets the same set-up as a
// good one.
class AnimBrokenFile : public AnimAssetFixture, public ::testing::WithParamInterface<BrokenFile> {};

TEST_P(AnimBrokenFile, ErrorNamesFileAndPath) {
    const BrokenFile& c = GetParam();
    const std::string path = std::string("anim/errors/") + c.file;
    std::string error;
    // Measured and compared at the end rather than assumed to be zero, so the check holds whatever
    // the fixture has loaded.
    const std::size_t before = AssetDatabase::LoadedCount();
    Json doc;
    // The files are well-formed JSON; what is wrong is their content, so a failure to read one is
    // a mistake in the fixture and ends the case here.
    ASSERT_TRUE(AssetDatabase::ReadJson(path, doc, error)) << error;
    // A top-level "objects" marks a scene, which needs the scene loader and a world; any other
    // document is loaded as a single asset.
    if (doc.contains("objects")) {
        const std::size_t scenes = world->scenes().size();
        EXPECT_EQ(SceneLoader::LoadSceneFile(*world, path, c.name, error), nullptr);
        // A failed load must not leave a half-built scene behind in the world.
        EXPECT_EQ(world->scenes().size(), scenes);
    } else {
        EXPECT_EQ(AssetDatabase::TryLoadObject(path, error), nullptr);
    }
    // The ": " after the path matters: it makes the path end there. An error at
    // "$.fields.layers[0].states[0].motion" would not satisfy a case that expects
    // "$.fields.layers[0].states[0]".
    EXPECT_NE(error.find(AssetDatabase::DisplayName(path) + ": " + c.where + ": "), std::string::npos) << error;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    // Nothing it pulled in stays cached.
    EXPECT_EQ(AssetDatabase::LoadedCount(), before);
}

// Paths that begin with "$.fields" belong to asset files, those with "$.objects" to scenes. A
// duplicate is reported at the later item and names the earlier one: DuplicateState points at
// states[2] and says item 0. A reference to the wrong kind of asset is reported at the field that
// refers to it, with the class found and the class expected. To add a case, put the file in the
// errors folder and a row here; the lambda at the end turns the row's name into the test's name.
INSTANTIATE_TEST_SUITE_P(
    Files, AnimBrokenFile,
    ::testing::Values(
        BrokenFile{"ConditionMode", "ConditionMode.json", "$.fields.layers[0].states[0].transitions[0].conditions[0].mode",
                   "unknown enumeration member \"Bigger\""},
        BrokenFile{"BehaviourType", "BehaviourType.json", "$.fields.layers[0].states[0].behaviours[0].type",
                   "unknown state behaviour type \"Nope\""},
        // "height" belongs to the behaviour's second base class.
        BrokenFile{"BehaviourField", "BehaviourField.json", "$.fields.layers[0].states[0].behaviours[0].height",
                   "expected a number"},
        // A behaviour is read into an instance that dies before ids resolve:
        // local ids are refused, in a controller and in a scene alike.
        BrokenFile{"BehaviourLocalRef", "BehaviourLocalRef.json",
                   "$.fields.layers[0].states[0].behaviours[0].clips[1]",
                   "{\"ref\": id} cannot be used here: a state behaviour is made anew for each animator"},
        BrokenFile{"BehaviourLocalRefInScene", "BehaviourLocalRefInScene.json",
                   "$.objects[0].components[0].fields.behaviours[0].target", "{\"ref\": id} cannot be used here"},
        BrokenFile{"StateField", "StateField.json", "$.fields.layers[0].states[0]", "unknown field \"nmae\""},
        BrokenFile{"MotionMissing", "MotionMissing.json", "$.fields.layers[0].states[0].motion",
                   "cannot load asset \"anim/clips/Nowhere.json\""},
        BrokenFile{"MotionWrongType", "MotionWrongType.json", "$.fields.layers[0].states[1].motion",
                   "is a AnimatorController, expected AnimationClip"},
        BrokenFile{"MotionLocalRef", "MotionLocalRef.json", "$.fields.layers[0].states[0].motion",
                   "no object or component has the id 3"},
        BrokenFile{"UnknownDestination", "UnknownDestination.json",
                   "$.fields.layers[0].states[1].transitions[1].destinationState", "no state \"Rnu\" in this layer"},
        BrokenFile{"UnknownAnyStateDestination", "UnknownAnyStateDestination.json",
                   "$.fields.layers[0].anyStateTransitions[0].destinationState", "no state \"Jump\""},
        BrokenFile{"UnknownDefaultState", "UnknownDefaultState.json", "$.fields.layers[0].defaultState",
                   "no state \"Sleep\""},
        BrokenFile{"DuplicateState", "DuplicateState.json", "$.fields.layers[0].states[2].name",
                   "\"Idle\" is already used by item 0"},
        BrokenFile{"DuplicateParameter", "DuplicateParameter.json", "$.fields.parameters[1].name",
                   "\"Speed\" is already used by item 0"},
        BrokenFile{"ClipProperty", "ClipProperty.json", "$.fields.curves[0].property",
                   "unknown enumeration member \"Position\""},
        BrokenFile{"ClipEventArgument", "ClipEventArgument.json", "$.fields.events[0].argument",
                   "unknown enumeration member \"Long\""},
        BrokenFile{"OverrideBaseWrongType", "OverrideBaseWrongType.json", "$.fields.runtimeAnimatorController",
                   "is a AnimationClip, expected AnimatorController"},
        BrokenFile{"OverrideWithoutClip", "OverrideWithoutClip.json", "$.fields.overrides[0].clip",
                   "expected the clip that replaces \"Run\""},
        BrokenFile{"OverrideDuplicate", "OverrideDuplicate.json", "$.fields.overrides[1].original",
                   "\"Run\" is already used by item 0"},
        BrokenFile{"TrackClipStart", "TrackClipStart.json", "$.fields.activationTracks[0].clips[0].start",
                   "expected a number"},
        BrokenFile{"TrackClipWrongType", "TrackClipWrongType.json", "$.fields.animationTracks[0].clips[0].clip",
                   "is a TimelineAsset, expected AnimationClip"},
        BrokenFile{"AnimatorControllerIsAClip", "AnimatorControllerIsAClip.json",
                   "$.objects[0].components[0].fields.runtimeAnimatorController",
                   "is a AnimationClip, expected RuntimeAnimatorController"},
        // The controller's own message (its file and path) comes along.
        BrokenFile{"AnimatorBrokenController", "AnimatorBrokenController.json",
                   "$.objects[0].components[0].fields.runtimeAnimatorController",
                   "UnknownDestination.json: $.fields.layers[0].states[1].transitions[1].destinationState"},
        BrokenFile{"DirectorTimelineIsAController", "DirectorTimelineIsAController.json",
                   "$.objects[0].components[0].fields.playableAsset", "is a AnimatorController, expected TimelineAsset"},
        BrokenFile{"DirectorBindingDangling", "DirectorBindingDangling.json",
                   "$.objects[0].components[0].fields.bindings[0].target", "no object or component has the id 99"},
        BrokenFile{"DirectorBindingNotAnObject", "DirectorBindingNotAnObject.json",
                   "$.objects[0].components[0].fields.bindings[0].target", "expected GameObject"},
        BrokenFile{"DirectorBindingDuplicate", "DirectorBindingDuplicate.json",
                   "$.objects[0].components[0].fields.bindings[1].track", "\"Banner\" is already used by item 0"},
        BrokenFile{"DirectorBindingWithoutTrack", "DirectorBindingWithoutTrack.json",
                   "$.objects[0].components[0].fields.bindings[0].track", "expected the name of a timeline track"}),
    [](const ::testing::TestParamInfo<BrokenFile>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sky
