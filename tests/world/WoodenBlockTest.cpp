// Wooden blocks (the fire and the other deaths with their reports, the
// canvas floor of 1, the grab on its joint, undraggable blocks), the
// four-part structure's loosening, and the debris pieces' life.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bots/BotCanvas.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/Prefab.h"
#include "engine/core/World.h"
#include "engine/physics/SpringJoint.h"
#include "flow/DropInfo.h"
#include "framework/PoolSystem.h"
#include "tests/world/WorldTestSupport.h"
#include "world/DestroyedPart.h"
#include "world/DestroyedPartsThrower.h"
#include "world/ExplodableProps.h"
#include "world/ExplodablePropsHolder.h"
#include "world/WoodenBlock.h"

namespace sky::test {
namespace {

// A canvas that records the health values it is sent.
class RecordingCanvas : public BotCanvas {
public:
    static void Describe(TypeBuilder<RecordingCanvas>& t) { t.Base<BotCanvas>(); }
    std::vector<std::pair<float, float>> values;
    void SetHealthValues(float current, float maximum) override {
        values.emplace_back(current, maximum);
        // The base still runs, so HealthFraction, which other tests read, follows the values
        // recorded here.
        BotCanvas::SetHealthValues(current, maximum);
    }
};

class WoodenBlockTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        TypeRegistry::Global().Register<RecordingCanvas>("Test.RecordingCanvas");
        BootWorld();
    }

    // Turns a bare name into a typed template: "DebrisPlank" loads prefabs/world/DebrisPlank.json.
    PrefabTemplate<DestroyedPart> Debris(const std::string& name) {
        return PrefabTemplate<DestroyedPart>(AssetDatabase::Load<Prefab>("prefabs/world/" + name + ".json"));
    }

    // A block of `health` with a canvas, a debris thrower, loot and a death effect.
    WoodenBlock& Block(float health, const std::function<void(WoodenBlock&)>& configure = {}) {
        // The position matters: the debris test expects its pieces at exactly this point.
        WoodenBlock& block = Make<WoodenBlock>("Crate", Vector3(0, 0.5f, 4), [&](WoodenBlock& b) {
            b.maxHealth = health;
            // The loot table is a member of the fixture, so it outlives the block that refers to
            // it.
            b.dropInfo = Ref<DropInfo>(&table);
            b.gameObject().AddComponent<Rigidbody>().SetUseGravity(false);
            // The only mesh listed as a burn part, so a change of its material or colour shows
            // what the fire did.
            burnt = &AddMesh(b.transform());
            b.burnParts.emplace_back(burnt);
            GameObject& canvasObject = GameObject::Create("Canvas", &b.transform());
            canvas = &canvasObject.AddComponent<RecordingCanvas>();
            b.canvas = Ref<BotCanvas>(canvas);
            GameObject& poof = GameObject::Create("Poof", &b.transform());
            // Starts switched off, so finding it active later proves that the death turned it on.
            poof.SetActive(false);
            b.deathEffect = Ref<GameObject>(&poof);
            DestroyedPartsThrower& thrower = b.gameObject().AddComponent<DestroyedPartsThrower>();
            // Two templates, so a death that throws debris must give two pieces.
            thrower.destroyedParts = {Debris("DebrisPlank"), Debris("DebrisSplinter")};
            b.destroyedPartsThrower = Ref<DestroyedPartsThrower>(&thrower);
            // Runs last, so a test can replace anything set above, such as the burn material or
            // the death time.
            if (configure) configure(b);
        });
        Step();
        return block;
    }

    // Looks the name up without inserting it, so an event that was not reported counts as 0 and
    // leaves the map unchanged.
    int Reports(const std::string& name) const {
        auto it = quests->events.find(name);
        return it == quests->events.end() ? 0 : it->second;
    }

    DropInfo table;
    // This and the canvas pointer below belong to the newest block only; each call of Block()
    // overwrites them.
    MeshRenderer* burnt = nullptr;
    RecordingCanvas* canvas = nullptr;
};

TEST_F(WoodenBlockTest, ADeadBlockReportsThreeDestroyedEnvironmentsAndOneInteraction) {
    struct Case {
        MagicSchool school;
        bool burns;
    };
    // Fire is the death that burns. None stands for the others, which leave the block's own
    // material alone and switch it off at once.
    for (const Case& c : std::vector<Case>{{MagicSchool::Fire, true}, {MagicSchool::None, false}}) {
        SCOPED_TRACE(EnumToString(c.school));
        // Events and drops are cleared so that each school's counts start from zero.
        quests->events.clear();
        drops->log.Clear();
        auto burnMaterial = Material::Create("Unlit");
        WoodenBlock& block = Block(1.0f, [&](WoodenBlock& b) {
            b.burnMaterial = burnMaterial;
            // A death time of 1 s puts the two checks below, at 0.9 s and 1.1 s, on either side of
            // its end.
            b.deathTime = 1.0f;
        });
        // 5 damage against 1 health leaves -4, so the value sent to the canvas has to be raised to
        // 1.
        block.GetDamage(5, c.school, false);
        EXPECT_EQ(Reports("OnEnvironmentDestroyed"), 3);
        EXPECT_EQ(Reports("OnInteractQuestIncrease"), 1);
        EXPECT_EQ(drops->log.Count("SpawnLootOnPoint"), 1);
        EXPECT_TRUE(block.deathEffect->activeSelf());
        ASSERT_FALSE(canvas->values.empty());
        // The first entry is the one sent by the hit; a burning block adds lower ones while its
        // animation runs, so the last would not do.
        EXPECT_EQ(canvas->values.front(), std::make_pair(1.0f, 1.0f)) << "never below 1 of 1";
        // Compares two truths: the burn material is in place exactly when the block burns.
        EXPECT_EQ(burnt->sharedMaterial() == burnMaterial, c.burns);
        EXPECT_EQ(block.gameObject().activeSelf(), c.burns) << "a burning block stays until its animation ends";

        // The second hit lands on a dead block, which in the None case is already switched off.
        // The count must stay at 3.
        block.GetDamage(5, c.school, false);
        EXPECT_EQ(Reports("OnEnvironmentDestroyed"), 3) << "a dead block ignores hits";
        StepSeconds(0.9f);
        EXPECT_EQ(block.gameObject().activeSelf(), c.burns);
        // 0.9 + 0.2 = 1.1 s, past the death time, so the burning block must be off now too.
        StepSeconds(0.2f);
        EXPECT_FALSE(block.gameObject().activeSelf()) << "off once its death animation has ended";
        Destroy(&block.gameObject());
        Step();
    }
}

TEST_F(WoodenBlockTest, TheDeathAnimationDarkensTheBurnPartsWithoutABurnMaterialAndRunsTheCanvasDown) {
    // No burn material is set here, which is what makes the animation darken the parts' own
    // colour.
    WoodenBlock& block = Block(1.0f, [](WoodenBlock& b) { b.deathTime = 1.0f; });
    block.GetDamage(5, MagicSchool::Fire, false);
    // Half of the death time, so colour and canvas should both have run halfway, to about 0.5. The
    // tolerance covers about one frame.
    StepSeconds(0.5f);
    EXPECT_NEAR(burnt->material().color().r, 0.5f, 0.03f);
    EXPECT_NEAR(block.canvas->HealthFraction(), 0.5f, 0.03f);
    EXPECT_EQ(block.transform().localScale(), Vector3::one()) << "darkening, not shrinking";
}

TEST_F(WoodenBlockTest, ANonFireDeathThrowsOnePieceOfEachTemplateThatLivesFifteenSecondsUnlessHeld) {
    WoodenBlock& block = Block(1.0f);
    // Frost stands here for a death without fire, the kind that throws debris.
    block.GetDamage(5, MagicSchool::Frost, false);
    std::vector<DestroyedPart*> pieces;
    for (DestroyedPart* p : world->FindObjectsOfType<DestroyedPart>()) pieces.push_back(p);
    // The assertion stops the test before the two pieces are taken by index.
    ASSERT_EQ(pieces.size(), 2u);
    for (DestroyedPart* p : pieces) {
        // No frame has run since the hit, so the pieces are still where they appeared and their
        // time is still whole.
        EXPECT_EQ(p->transform().position(), Vector3(0, 0.5f, 4));
        EXPECT_FLOAT_EQ(p->TimeLeft(), 15.0f);
    }

    DestroyedPart& held = *pieces[0];
    DestroyedPart& loose = *pieces[1];
    GameObject& dragObject = GameObject::Create("Drag");
    Rigidbody& drag = dragObject.AddComponent<Rigidbody>();
    // A kinematic body is not moved by the joint's pull, so it serves as a fixed hand.
    drag.SetIsKinematic(true);
    // Leaves 3 of the 15 s for both pieces before one of them is picked up.
    StepSeconds(12.0f);
    held.StartDragging(&drag);
    ASSERT_TRUE(held.IsDragged());
    // 12 + 3.1 = 15.1 s, just past the limit: the loose piece goes while the held one stays.
    StepSeconds(3.1f);
    EXPECT_FALSE(loose.gameObject().activeSelf()) << "back in the pool at 15 s";
    EXPECT_TRUE(held.gameObject().activeSelf());
    StepSeconds(6.9f);
    // The piece has been held for 10 s. Letting go starts a full 15 s again: if the count had only
    // paused, the piece would vanish 3 s from here and fail the check at 14.9 s.
    held.Release();
    StepSeconds(14.9f);
    EXPECT_TRUE(held.gameObject().activeSelf());
    StepSeconds(0.2f);
    EXPECT_FALSE(held.gameObject().activeSelf()) << "15 s after its release";
    // The piece is parked for reuse and not destroyed, which is also why the reference to it can
    // still be read.
    EXPECT_TRUE(PoolSystem::Instance()->IsParked(held));
}

TEST_F(WoodenBlockTest, ZeroDamageChangesNothingAndTheCanvasNeverShowsLessThanOne) {
    WoodenBlock& block = Block(10.0f);
    // A hit of 0 must not count as a hit: the canvas stays hidden and no combat text appears.
    block.GetDamage(0, MagicSchool::None, false);
    EXPECT_FALSE(block.canvas->gameObject().activeSelf());
    EXPECT_TRUE(CombatTexts().empty());
    // Leaves 0.5 health, so the block lives, but the canvas is sent the floor of 1, and 1 / 10 =
    // 0.1.
    block.GetDamage(9.5f, MagicSchool::None, false);
    EXPECT_TRUE(block.canvas->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(block.canvas->HealthFraction(), 0.1f) << "1 of 10, not 0.5";
    EXPECT_EQ(quests->events["OnEnvironmentDestroyed"], 0);
}

TEST_F(WoodenBlockTest, TheGrabHangsTheBlockOnAStifferJointAndAnUndraggableBlockOnlyWakesOnPulls) {
    MakeHero(5.0f, Vector3(0, 0, -2));
    GameObject& dragObject = GameObject::Create("Drag");
    Rigidbody& drag = dragObject.AddComponent<Rigidbody>();
    // Kinematic, so the block is drawn to this body and not the other way round.
    drag.SetIsKinematic(true);
    // The block's level is the telekinesis level that a grab needs.
    WoodenBlock& block = Block(10.0f, [](WoodenBlock& b) { b.entityLevel = 2; });
    EXPECT_FALSE(block.IsDraggable()) << "static by default";

    // Refused, because the hero's telekinesis is still below 2: no joint appears, only the text
    // naming the level.
    block.StartDragging(&drag);
    EXPECT_EQ(block.GetJoint(), nullptr);
    EXPECT_EQ(StatusTexts(), (std::vector<std::string>{"TELEKINESIS Lvl 2 required"}));
    // Equal to the block's level, which is enough for the next grab.
    game->magicLevels[MagicSchool::Telekinesis] = 2;
    block.StartDragging(&drag);
    ASSERT_NE(block.GetJoint(), nullptr);
    EXPECT_FLOAT_EQ(block.GetJoint()->spring(), 1000.0f);
    EXPECT_FLOAT_EQ(block.GetJoint()->damper(), 50.0f);
    EXPECT_EQ(block.GetJoint()->connectedBody(), &drag);
    // The outline is checked for existence first, because the lines after it read its state.
    ASSERT_NE(block.GetOutline(), nullptr);
    EXPECT_TRUE(block.GetOutline()->activeSelf());
    // The joint is removed, while the outline object is kept and only switched off.
    block.EndDragging();
    EXPECT_EQ(block.GetJoint(), nullptr);
    EXPECT_FALSE(block.GetOutline()->activeSelf());

    // The static flag is turned off so that notDraggable alone can explain why this block stays
    // where it is.
    WoodenBlock& fixed = Block(10.0f, [](WoodenBlock& b) {
        b.notDraggable = true;
        b.isStaticObject = false;
    });
    // Disabled by hand, so the pull has something to wake.
    fixed.SetEnabled(false);
    fixed.Pull(50.0f, Vector3(0, 0.5f, 10), false);
    EXPECT_TRUE(fixed.enabled()) << "a pull wakes it";
    fixed.StartDragging(&drag);
    // A strong push after a grab attempt. The step that follows gives physics a frame to turn any
    // force or joint into speed, and there must be none.
    fixed.Push(100.0f, Vector3(0, 0, 0), 10.0f, 0, 0, nullptr);
    Step();
    EXPECT_EQ(fixed.GetJoint(), nullptr);
    EXPECT_LT(fixed.GetComponent<Rigidbody>()->velocity().sqrMagnitude(), 1e-6f);
    fixed.EndPulling();
    EXPECT_FALSE(fixed.enabled()) << "the end of a pull puts it to sleep";
}

// --- Structure ----------------------------------------------------------------------------

class StructureTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        BootWorld();
        GameObject& root = GameObject::Create("Structure");
        // The structure is put together while inactive and switched on only when all four parts
        // are in place, so that nothing starts on a half-built one.
        root.SetActive(false);
        holder = &root.AddComponent<ExplodablePropsHolder>();
        for (int i = 0; i < 4; ++i) {
            GameObject& go = GameObject::Create("Part " + std::to_string(i), &root.transform());
            // The parts stand 2 m apart, at x = 0, 2, 4 and 6. The explosion tests rely on these
            // distances.
            go.transform().SetPosition(Vector3(2.0f * static_cast<float>(i), 0.5f, 0));
            go.AddComponent<BoxCollider>();
            // Kinematic bodies hold the structure together until a push loosens them. With gravity
            // off as well, any speed seen later comes from the explosion.
            go.AddComponent<Rigidbody>().SetIsKinematic(true);
            go.GetComponent<Rigidbody>()->SetUseGravity(false);
            parts.push_back(&go.AddComponent<ExplodableProps>());
        }
        root.SetActive(true);
        Step();
    }

    ExplodablePropsHolder* holder = nullptr;
    std::vector<ExplodableProps*> parts;
};

TEST_F(StructureTest, OnePartLoosenedThrowsTheOthersWithTheWiderRadiusAndAllVanishAfterTheirDeathTime) {
    ASSERT_EQ(holder->Parts().size(), 4u);
    // At part 0 with radius 4 (measured from 3 m below, the upward lift): the
    // last part lies beyond it and only moves with the holder's 5 x 4.
    parts[0]->Push(50.0f, Vector3(-0.5f, 0.5f, 0), 4.0f, 0, 3.0f, nullptr);
    EXPECT_TRUE(holder->IsDestructed());
    // One frame lets physics turn the forces into speed before it is read.
    Step();
    for (ExplodableProps* p : parts) {
        EXPECT_FALSE(p->Body()->isKinematic()) << p->gameObject().name();
        // The last part, at x = 6, is 6.5 m along x from the blast at -0.5. Radius 4 misses it, so
        // its speed shows that the holder passed the push on with radius 5 x 4 = 20.
        EXPECT_GT(p->Body()->velocity().magnitude(), 0.01f) << p->gameObject().name();
        // One frame of 0.02 s has gone from the 3 s death time.
        EXPECT_NEAR(p->TimeToDeath(), 3.0f - 0.02f, 1e-3f) << p->gameObject().name();
    }
    // The speed is kept from before the second push, so that the check looks at the change and not
    // at the speed already gained.
    const Vector3 before = parts[3]->Body()->velocity();
    parts[3]->Push(50.0f, Vector3(6, 0, 0), 3.0f, 0, 3.0f, nullptr);
    Step();
    EXPECT_NEAR((parts[3]->Body()->velocity() - before).magnitude(), 0.0f, 0.5f) << "a second explosion pushes none";

    // These handles can still be asked once the parts are destroyed; the raw pointers in the list
    // could not be.
    std::vector<Ref<ExplodableProps>> handles(parts.begin(), parts.end());
    // With the two single frames before it this makes 2.94 s, so every part must still exist. The
    // next 0.2 s passes the 3 s mark.
    StepSeconds(2.9f);
    for (const auto& h : handles) EXPECT_TRUE(h);
    StepSeconds(0.2f);
    for (const auto& h : handles) EXPECT_FALSE(h) << "removed 3 s after the push";
}

TEST_F(StructureTest, AForceBelowTheThresholdLeavesThePartAndTheHolderAlone) {
    // The push comes from straight below the part and well within the radius, so only its small
    // force can be why nothing happens.
    parts[1]->Push(0.5f, Vector3(2, 0, 0), 3.0f, 0, 3.0f, nullptr);
    Step();
    EXPECT_TRUE(parts[1]->Body()->isKinematic());
    EXPECT_FALSE(holder->IsDestructed());
    // 0 means that the countdown has not been started.
    EXPECT_FLOAT_EQ(parts[1]->TimeToDeath(), 0.0f);
    // A pull loosens nothing in place but starts (and restarts) the countdown.
    parts[2]->Pull(10.0f, Vector3(4, 0.5f, 0.5f), false);
    EXPECT_TRUE(parts[2]->Body()->isKinematic()) << "within a metre: no force";
    // The pull point is only 0.5 m from the part at (4, 0.5, 0). No frame has run since, so the
    // countdown still shows its full 3 s.
    EXPECT_FLOAT_EQ(parts[2]->TimeToDeath(), 3.0f);
}

}  // namespace
}  // namespace sky::test
