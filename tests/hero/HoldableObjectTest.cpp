// Carried quest items through the hero's trigger volume: pick-up into the
// current rig's hands, delivery for good, the throw-out on a hit and the
// return 5 s later, the move to new hands, the launch arc, the 4 m
// refusals, the release before the components switch, a destroyed item;
// the puzzle-area flag, the plain level entity, and the refused authored
// values of items and the hero.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "engine/core/AssetDatabase.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Prefab.h"
#include "engine/log/Log.h"
#include "engine/physics/SpringJoint.h"
#include "hero/HoldableObject.h"
#include "hero/HoldableObjectHolder.h"
#include "tests/hero/HeroTestSupport.h"
#include "world/FloatingItem.h"
#include "world/LevelEntityBase.h"

namespace sky::test {
namespace {

// Each test builds an item or a holder, moves it or the hero so that trigger volumes overlap, and
// steps the world. Results are read from the item's parent, the hero's slot and the recorded quest
// calls.
class HoldableObjectTest : public HeroTest {
protected:
    // After this the hero holds Fire, with Frost given and ready to switch to. The tests rely on
    // that: a first touch is expected to end in Fire's hands, and a later EquipArm(Frost) has to
    // change rigs.
    void SetUp() override {
        HeroTest::SetUp();
        BootServices();
        MakeGround();
        hero = &MakeHero({MagicSchool::Fire, MagicSchool::Frost});
        Step();
        hero->Respawn(false);
        hero->GiveNewArm(MagicSchool::Frost);
        Step();
    }

    // A 0.4 m item with a bobbing behaviour and a glow object to switch.
    HoldableObject& MakeItem(const std::string& name, const Vector3& at,
                             const std::function<void(HoldableObject&)>& configure = {}) {
        // The item gets a parent of its own, so a test can tell a return to the old place from
        // merely being detached.
        GameObject& parent = GameObject::Create("Shelf");
        GameObject& go = GameObject::Create(name, &parent.transform());
        // Kept inactive until the fields are filled and configure has run, so the components first
        // become active with their final values.
        go.SetActive(false);
        go.transform().SetPosition(at);
        go.AddComponent<BoxCollider>().SetSize(Vector3(0.4f, 0.4f, 0.4f));
        auto& body = go.AddComponent<Rigidbody>();
        // Kinematic and without gravity, the item stays exactly where a test puts it. A drag has
        // to clear the kinematic flag before a spring can move it.
        body.SetIsKinematic(true);
        body.SetUseGravity(false);
        auto& bob = go.AddComponent<FloatingItem>();
        bob.m_floatingAmplitude = 0.0f;  // a still bob: the positions below are exact
        GameObject& glow = GameObject::Create("Glow", &go.transform());
        auto& item = go.AddComponent<HoldableObject>();
        item.rigidBody = Ref<Rigidbody>(&body);
        // One entry goes into each list, and ComponentsOn reads just that entry. A test that
        // configures longer lists has to check the rest itself.
        item.behaviours = {Ref<Behaviour>(&bob)};
        item.gameObjects = {Ref<GameObject>(&glow)};
        item.entityName = name;
        // Runs after the defaults above, so a test can override any of them, and before
        // activation, so the item wakes with the test's values.
        if (configure) configure(item);
        go.SetActive(true);
        return item;
    }

    // A delivery spot: a trigger at `at` and the resting point above it.
    HoldableObjectHolder& MakeHolder(const std::string& name, const Vector3& at) {
        // The trigger box reaches 0.5 m from its centre along z, while the resting point lies 1.5
        // m out. A delivered item therefore rests outside the box that took it.
        GameObject& go = GameObject::Create(name);
        go.SetActive(false);
        go.transform().SetPosition(at);
        auto& box = go.AddComponent<BoxCollider>();
        box.SetIsTrigger(true);
        box.SetSize(Vector3(1, 2, 1));
        GameObject& point = GameObject::Create("Rest", &go.transform());
        point.transform().SetLocalPosition(Vector3(0, 0.5f, 1.5f));
        auto& holder = go.AddComponent<HoldableObjectHolder>();
        holder.holderTransform = Ref<Transform>(&point.transform());
        holder.entityName = name;
        go.SetActive(true);
        return holder;
    }

    // Looks up the hands of the rig for one school, so a test can compare them with the item's
    // parent.
    Transform& Holder(MagicSchool school) {
        for (const ArmInHand& a : hero->armsInHand)
            if (a.armType == school) return a.stuffHolder->transform();
        // With no arm of that school the hero's own transform is returned. Hands are not that
        // transform, so the parent comparison fails with a readable message instead of following a
        // null pointer.
        return hero->transform();
    }
    HoldableObjectController& Slot() { return *hero->holdableObjectController; }

    // Touches the hero with the item: it overlaps the trigger volume at the next step.
    void Touch(HoldableObject& item) {
        // The offset is along world z, whatever way the hero faces. The position is set in world
        // space, so it works for an item under any parent.
        item.transform().SetPosition(hero->GetTransform()->position() + Vector3(0, 0, 0.7f));
        Step();
    }

    // True only when both the behaviour and the glow object are on. A false result therefore means
    // that at least one of them is off, not necessarily both.
    static bool ComponentsOn(const HoldableObject& item) {
        return item.behaviours[0]->enabled() && item.gameObjects[0]->activeSelf();
    }

    ProbedHero* hero = nullptr;
};

TEST_F(HoldableObjectTest, ATouchedItemGoesIntoTheRigsHandsAndAHolderTakesItForGood) {
    HoldableObject& parcel = MakeItem("Parcel", Vector3(3, 0.5f, 3));
    Touch(parcel);
    EXPECT_TRUE(Slot().IsBusy());
    // The switch to Frost has not happened yet: being given an arm in SetUp does not put it in
    // hand.
    EXPECT_EQ(parcel.transform().parent(), &Holder(MagicSchool::Fire));
    // A local position of zero means the item sits exactly on the holder point, not at the offset
    // it was touched at.
    EXPECT_LT(parcel.transform().localPosition().magnitude(), 1e-5f);
    EXPECT_FALSE(ComponentsOn(parcel));
    EXPECT_EQ(quests->log.Named("OnHeldObject"), std::vector<std::string>{"OnHeldObject(Parcel)"});

    // The slot is still busy with the parcel, so the touch must raise no second event.
    HoldableObject& second = MakeItem("Second", Vector3(-3, 0.5f, 3));
    Touch(second);
    EXPECT_EQ(quests->events["OnHeldObject"], 1) << "one item at a time";

    // The box spans z from 0 to 1 m ahead of the hero, so it overlaps the hero as soon as it
    // becomes active. One step is then enough for the hand-over.
    HoldableObjectHolder& spot = MakeHolder("Drop Spot", hero->GetTransform()->position() + Vector3(0, 0, 0.5f));
    Step();
    EXPECT_FALSE(Slot().IsBusy());
    EXPECT_EQ(parcel.transform().parent(), spot.GetHolderTransform());
    // Delivery leaves the components off, unlike a throw-out, which switches them on again.
    EXPECT_FALSE(ComponentsOn(parcel));
    EXPECT_FALSE(parcel.AllowedToUse());
    EXPECT_FALSE(parcel.IsDraggable());
    // The event carries the name of the holder, not that of the item given.
    EXPECT_EQ(quests->log.Named("OnGiveObject"), std::vector<std::string>{"OnGiveObject(Drop Spot)"});

    // Delivered is final: touching it again does nothing.
    parcel.transform().SetParent(nullptr);
    Touch(parcel);
    EXPECT_FALSE(Slot().IsBusy());
    EXPECT_EQ(quests->events["OnHeldObject"], 1);
}

// Covers both halves of a drop: where the item lands and what is switched on, then the timed
// return to the shelf.
TEST_F(HoldableObjectTest, AHitDropsTheItemInFrontOfTheSlotAndItReturnsToItsPlaceFiveSecondsLater) {
    HoldableObject& parcel = MakeItem("Parcel", Vector3(3, 0.5f, 3), [](HoldableObject& item) {
        item.restoreToInitialPlace = true;
        item.restoreToInitialPlaceTime = 5.0f;
    });
    Transform* shelf = parcel.transform().parent();
    Touch(parcel);
    ASSERT_TRUE(Slot().IsBusy());
    // The throw-out happens inside this call. The checks below run without a step in between.
    hero->GetDamage(10, MagicSchool::None, false);
    EXPECT_FALSE(Slot().IsBusy());
    // The item becomes a sibling of the hero, so its local position can be compared directly with
    // values in the space the slot's position is taken to.
    EXPECT_EQ(parcel.transform().parent(), hero->transform().parent());
    // The slot's local position plus its forward, only z scaled by 1.5.
    const Vector3 local = parcel.transform().localPosition();
    // With the slot 1 m up and facing along z, the sum is (0, 1, 1). Scaling only z gives (0, 1,
    // 1.5); scaling the whole vector would give a height of 1.5 as well.
    EXPECT_NEAR(local.x, 0.0f, 1e-4f);
    EXPECT_NEAR(local.y, 1.0f, 1e-3f);
    EXPECT_NEAR(local.z, 1.5f, 1e-4f);
    EXPECT_TRUE(ComponentsOn(parcel));
    EXPECT_EQ(quests->log.Named("OnThrownObject"), std::vector<std::string>{"OnThrownObject(Parcel)"});

    // 4.9 s is just short of the 5 s set above, and the next 0.2 s brings the total to 5.1 s, so
    // the two checks enclose the moment of return.
    StepSeconds(4.9f);
    EXPECT_EQ(parcel.transform().parent(), hero->transform().parent());
    StepSeconds(0.2f);
    EXPECT_EQ(parcel.transform().parent(), shelf);
    // Touch had already moved the item before the pick-up. The place it returns to is therefore
    // the one it was built at, not the one it was picked up from.
    EXPECT_LT((parcel.transform().position() - Vector3(3, 0.5f, 3)).magnitude(), 1e-4f);
    EXPECT_TRUE(ComponentsOn(parcel)) << "left as the throw-out set them";
    // Lying in front of the hero for 5 s and then going back must not count as another pick-up.
    EXPECT_EQ(quests->events["OnHeldObject"], 1);
}

TEST_F(HoldableObjectTest, SwitchingSpellsMovesTheItemToTheNewHandsWithoutQuestEvents) {
    HoldableObject& parcel = MakeItem("Parcel", Vector3(3, 0.5f, 3));
    Touch(parcel);
    // Drops the pick-up's own event, so whatever is in the log at the end comes from the switch.
    quests->log.Clear();
    // The item changes hands within this call, so no step is needed before the checks.
    hero->EquipArm(MagicSchool::Frost);
    EXPECT_TRUE(Slot().IsBusy());
    EXPECT_EQ(parcel.transform().parent(), &Holder(MagicSchool::Frost));
    EXPECT_FALSE(ComponentsOn(parcel));
    EXPECT_TRUE(quests->log.calls.empty());
}

TEST_F(HoldableObjectTest, ALaunchFliesAnArcAboveTheMiddleOfThePathAndEndsAboveTheTarget) {
    // At x = 20 the item is far from the hero's trigger volume, so nothing picks it up during the
    // flight.
    HoldableObject& parcel = MakeItem("Parcel", Vector3(20, 0, 0), [](HoldableObject& item) {
        item.dropPosOffsetY = 0.5f;
    });
    Step();
    // The target lies on the ground at z = 6. With the drop offset of 0.5 the flight has to end at
    // (20, 0.5, 6), which is the point the loop waits for.
    parcel.Launch(Vector3(20, 0, 6));
    float highest = 0.0f;
    int frames = 0;
    // The cap of 30 frames stops the loop if the item never arrives, and the duration check below
    // then fails.
    for (; frames < 30 && (parcel.transform().position() - Vector3(20, 0.5f, 6)).magnitude() > 1e-5f; ++frames) {
        Step();
        highest = std::max(highest, parcel.transform().position().y);
    }
    // The tolerance is about one and a half frames of 0.02 s, so an arrival after 14, 15 or 16
    // frames passes.
    EXPECT_NEAR(frames * kFrame, 0.3f, 0.03f);
    // The curve through (3 m along, 2 m up) to 0.5 m above the target peaks near 1.14 m.
    EXPECT_NEAR(highest, 1.14f, 0.03f);
}

// The slot is called directly here, without the trigger volume. The item lies at z = 10, so the
// far point is 4.5 m away and the near one 3.5 m, on either side of the 4 m limit.
TEST_F(HoldableObjectTest, HandOversBeyondFourMetresOrWithoutWhatTheyNeedAreRefusedAndChangeNothing) {
    HoldableObject& parcel = MakeItem("Parcel", Vector3(0, 0.5f, 10));
    GameObject& far = GameObject::Create("Far");
    far.transform().SetPosition(Vector3(0, 0.5f, 14.5f));
    GameObject& near = GameObject::Create("Near");
    near.transform().SetPosition(Vector3(0, 0.5f, 13.5f));
    Ref<HoldableObject> out;
    EXPECT_FALSE(Slot().AddHoldableObject(&parcel, &far.transform()));
    EXPECT_FALSE(Slot().AddHoldableObject(&parcel, nullptr));
    // The near point is within range of the item, so the refusal comes from the empty slot and not
    // from the distance.
    EXPECT_FALSE(Slot().RemoveHoldableObject(&near.transform(), out)) << "nothing carried";
    EXPECT_FALSE(Slot().ThrowoutHoldableObject(&near.transform(), out));
    EXPECT_FALSE(Slot().IsBusy());
    // An ASSERT, because the refusals below mean something only while an item is carried.
    ASSERT_TRUE(Slot().AddHoldableObject(&parcel, &near.transform()));
    GameObject& farSpot = GameObject::Create("Far spot");
    farSpot.transform().SetPosition(Vector3(0, 0.5f, 18));
    // The spot is 4.5 m beyond the near point that now holds the item. A refusal must leave the
    // out reference empty and the item where it hangs.
    EXPECT_FALSE(Slot().RemoveHoldableObject(&farSpot.transform(), out));
    EXPECT_FALSE(out);
    EXPECT_TRUE(Slot().IsBusy());
    EXPECT_EQ(parcel.transform().parent(), &near.transform());
    EXPECT_FALSE(Slot().ThrowoutHoldableObject(nullptr, out));
    EXPECT_TRUE(Slot().IsBusy());
}

// A drag hangs the item on a spring between it and the drag body, so the item must be free to move
// while the drag lasts and kinematic again after it.
TEST_F(HoldableObjectTest, TelekinesisDragsALyingItemAndSwitchingItsComponentsReleasesItFirst) {
    HoldableObject& parcel = MakeItem("Parcel", Vector3(0, 0.5f, 10));
    GameObject& dragObject = GameObject::Create("Drag");
    auto& drag = dragObject.AddComponent<Rigidbody>();
    // A kinematic drag body is not pulled by the spring, so only the item moves towards it.
    drag.SetIsKinematic(true);
    parcel.StartDragging(&drag);
    auto* joint = parcel.GetComponent<SpringJoint>();
    ASSERT_NE(joint, nullptr);
    EXPECT_EQ(joint->connectedBody(), &drag);
    EXPECT_FLOAT_EQ(joint->spring(), 500.0f);
    EXPECT_FALSE(parcel.rigidBody->isKinematic());
    EXPECT_EQ(parcel.GetTelekineticWeight(), 0);
    parcel.PushFromPlayer(12, 0);
    // Switching the components off has to end the drag first; otherwise the item would go into the
    // hands still tied to the drag body.
    parcel.SetComponentsEnabled(false);
    // The joint is looked for after a full step, which leaves time for its removal to take effect.
    Step();
    EXPECT_EQ(parcel.GetComponent<SpringJoint>(), nullptr);
    EXPECT_TRUE(parcel.rigidBody->isKinematic());
}

TEST_F(HoldableObjectTest, ADestroyedCarriedItemFreesTheSlot) {
    HoldableObject& parcel = MakeItem("Parcel", Vector3(3, 0.5f, 3));
    Touch(parcel);
    // The item goes away without passing through RemoveHoldableObject or ThrowoutHoldableObject,
    // so the slot has to notice by itself that it carries nothing.
    Destroy(&parcel.gameObject());
    Step();
    EXPECT_FALSE(Slot().IsBusy());
    // A hit with an empty slot must raise no throw-out event for the item that is gone.
    hero->GetDamage(5, MagicSchool::None, false);
    EXPECT_EQ(quests->events["OnThrownObject"], 0);
    HoldableObject& next = MakeItem("Next", Vector3(3, 0.5f, 3));
    Touch(next);
    EXPECT_TRUE(Slot().IsBusy());
}

TEST_F(HoldableObjectTest, ThePuzzleAreaFlagFollowsTheHeroInAndOut) {
    GameObject& area = GameObject::Create("Puzzle");
    area.SetTag("PuzzleArea");
    // With the size below, the area covers x from -2 to 2 and z from 6 to 10. The hero starts
    // outside it, is moved to its centre at z = 8 and then to z = 20, well clear of it.
    area.transform().SetPosition(Vector3(0, 1, 8));
    auto& box = area.AddComponent<BoxCollider>();
    box.SetIsTrigger(true);
    box.SetSize(Vector3(4, 3, 4));
    Step();
    EXPECT_FALSE(hero->IsInHubPuzzleArea());
    hero->TeleportTo(Vector3(0, 0, 8));
    Step(2);
    EXPECT_TRUE(hero->IsInHubPuzzleArea());
    hero->TeleportTo(Vector3(0, 0, 20));
    Step(2);
    EXPECT_FALSE(hero->IsInHubPuzzleArea());
}

TEST_F(HoldableObjectTest, APlainLevelEntityRegistersAtItsStartByItsNameOrItsObjectsAndLeavesForGoodWhenSwitchedOff) {
    GameObject& go = GameObject::Create("Statue");
    auto& entity = go.AddComponent<LevelEntityBase>();
    // While entityName is empty, the object's own name is used.
    EXPECT_EQ(entity.GetEntityName(), "Statue");
    EXPECT_EQ(entity.GetPointerAnchor(), &go.transform());
    EXPECT_TRUE(entities->entities.empty()) << "not before its first frame";
    Step();
    ASSERT_EQ(entities->entities.size(), 1u);
    entity.entityName = "Golden Statue";
    // The list holds the entity itself, not a copy of its name, so a later rename shows through
    // it.
    EXPECT_EQ(entities->entities[0]->GetEntityName(), "Golden Statue");
    go.SetActive(false);
    // Leaving happens inside SetActive(false), without waiting for a step.
    EXPECT_TRUE(entities->entities.empty());
    go.SetActive(true);
    EXPECT_TRUE(entities->entities.empty()) << "registered once, at its start";
}

// --- Refused authored values --------------------------------------------------------

class HeroContentChecksTest : public HeroTest {
protected:
    // Gives each test an empty directory of its own and makes it the asset root, so LoadError can
    // load its files by bare name.
    void SetUp() override {
        HeroTest::SetUp();
        std::string pattern = (std::filesystem::temp_directory_path() / "skycaster-hero-XXXXXX").string();
        // mkdtemp writes the chosen name into the string it is given. The buffer must be writable,
        // and dir may be set only after the call.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        AssetDatabase::SetRoot(dir);
    }
    // The hero's world goes first and the files after it. The error_code overload keeps a failed
    // removal from throwing out of the tear-down.
    void TearDown() override {
        HeroTest::TearDown();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // The error of building a prefab with that text, empty when it builds.
    std::string LoadError(const std::string& text) {
        // A new name for each text keeps the asset database from answering with a prefab loaded
        // earlier.
        const std::string name = "Thing" + std::to_string(++files) + ".json";
        // The temporary stream is destroyed at the end of this statement, so the file is flushed
        // and closed before it is loaded.
        std::ofstream(dir / name) << text;
        LogCapture log;
        const Ref<Prefab> prefab = AssetDatabase::Load<Prefab>(name);
        // Both steps have to succeed, since a value may be refused on loading or only on building
        // the object.
        if (prefab && Instantiate(prefab)) return "";
        return log.Lines().empty() ? "not built" : log.Lines().front().text;
    }
    int files = 0;
    std::filesystem::path dir;
};

TEST_F(HeroContentChecksTest, AStalledHookAShakeOfNoLengthAndAnItemThatSwitchesItselfOffAreLoadErrorsAtTheirPath) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // In the last case the first reference names the child, which is allowed, and the second names
    // the item itself. The expected path therefore ends in index 1.
    const Case cases[] = {
        {R"({"name": "Hero", "components": [{"type": "PlayerController", "fields": {"hookingSpeed": 0}}]})",
         "$.components[0].fields.hookingSpeed: must be greater than 0"},
        {R"({"name": "Hero", "components": [{"type": "PlayerController",
              "fields": {"cameraShakeByDamageTime": -1}}]})",
         "$.components[0].fields.cameraShakeByDamageTime: must be greater than 0"},
        {R"({"id": 1, "name": "Parcel", "components": [{"type": "HoldableObject",
              "fields": {"gameObjects": [{"ref": 2}, {"ref": 1}]}}],
              "children": [{"id": 2, "name": "Glow"}]})",
         "$.components[0].fields.gameObjects[1]: must not be the item's own object"},
    };
    for (const Case& c : cases) {
        const std::string error = LoadError(c.text);
        // The message has to name the file directly before the path, so an author can find the
        // value.
        EXPECT_NE(error.find(".json: $"), std::string::npos) << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
    // The same component with no fields must build, which shows that the errors above come from
    // the authored values and not from the setup.
    EXPECT_EQ(LoadError(R"({"name": "Hero", "components": [{"type": "PlayerController"}]})"), "");
}

}  // namespace
}  // namespace sky::test
