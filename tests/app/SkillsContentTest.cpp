// The shipped skills panel, pointers and console as the hub level leaves
// them: seven buttons that raise their ability on press and on release (a
// cast that is never released never stops), pointer templates whose
// on-screen behaviour fits their use (a hook marker that parks itself on
// screen vanishes at once), a hook mask of the hook-point layer alone, the
// console code as a setting with cheats off in release builds, and the
// world-space quest pointer switched on by the level load.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/core/WorldFind.h"
#include "engine/physics/LayerMask.h"
#include "flow/GameController.h"
#include "framework/InputButton.h"
#include "tests/app/ShippedAssetsTestSupport.h"
#include "ui/ArrowPointer.h"
#include "ui/GameUIController.h"
#include "ui/QuestPointer3D.h"
#include "ui/SkillButton.h"

namespace sky {
namespace {

class SkillsContentTest : public test::ShippedAssetsTest {
protected:
    void SetUp() override {
        ShippedAssetsTest::SetUp();
        StorePastTheStartScene();
        world = LoadTheHub();
        ASSERT_NE(world, nullptr);
        hub = world->FindObjectOfType<GameUIController>(true);
        ASSERT_NE(hub, nullptr);
    }
    void TearDown() override {
        world.reset();
        ShippedAssetsTest::TearDown();
    }

    std::unique_ptr<World> world;
    GameUIController* hub = nullptr;
};

TEST_F(SkillsContentTest, SevenButtonsRaiseTheirAbilityOnPressAndRelease) {
    const InputType slots[] = {InputType::Ability1, InputType::Ability2, InputType::Ability3, InputType::Ability4,
                               InputType::Ability5, InputType::Ability6, InputType::Ability7};
    std::set<const SkillButton*> seen;
    for (InputType slot : slots) {
        SCOPED_TRACE(EnumToString(slot));
        ASSERT_TRUE(hub->skillButtons.dictionary().contains(slot));
        const SkillButton* button = hub->skillButtons.dictionary().at(slot).Get();
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(seen.insert(button).second) << "one button per slot";
        EXPECT_TRUE(button->skillIcon && button->cdBar && button->lvlLabel && button->hint);
        const InputButton* input = button->GetComponent<InputButton>();
        ASSERT_NE(input, nullptr);
        EXPECT_EQ(input->Type, slot);
        EXPECT_TRUE(input->RaiseOnUp) << "without the release the cast never stops";
    }
}

TEST_F(SkillsContentTest, PointerTemplatesMasksAndTheConsoleSetting) {
    const ArrowPointer* ordinary = hub->arrowPointerPrefab.Get();
    const ArrowPointer* hook = hub->visibleSelectedHookPointPrefab.Get();
    const ArrowPointer* lesson = hub->visibleSelectedHookTutorialPointPrefab.Get();
    ASSERT_TRUE(ordinary && hook && lesson);
    EXPECT_FALSE(ordinary->showOnScreenArea) << "pickups ask every frame: an on-screen pointer must park itself";
    EXPECT_TRUE(hook->showOnScreenArea) << "the hook marker stays over its point";
    EXPECT_TRUE(lesson->showOnScreenArea);
    for (const ArrowPointer* p : {ordinary, hook, lesson}) {
        EXPECT_TRUE(p->pointerImage && p->distanceLabel && p->rimController) << p->gameObject().name();
    }
    std::set<SideDirection> sides;
    for (const SideArrowIndicator& s : ordinary->sideIndicators) {
        EXPECT_TRUE(s.Indicator) << EnumToString(s.SideDirection);
        sides.insert(s.SideDirection);
    }
    EXPECT_EQ(sides, (std::set<SideDirection>{SideDirection::Left, SideDirection::Right, SideDirection::Top,
                                              SideDirection::Bottom}));

    EXPECT_EQ(static_cast<int>(hub->hookPointsLayer), 1 << LayerMask::NameToLayer("HookPoint"));
    EXPECT_NE(static_cast<int>(hub->interactableLayers) & (1 << LayerMask::NameToLayer("Enemy")), 0);

    EXPECT_EQ(hub->CheatKey, "6481");
    EXPECT_FALSE(hub->cheatsInReleaseBuild);
    ASSERT_TRUE(hub->cheatMenu);
    EXPECT_TRUE(hub->cheatMenu->transform().IsChildOf(hub->transform())) << "the cheat panel is inside the canvas";
}

TEST_F(SkillsContentTest, TheWorldSpaceQuestPointerIsOnOnceTheLevelIsReady) {
    std::vector<QuestPointer3D*> pointers = world->FindObjectsOfType<QuestPointer3D>(true);
    ASSERT_EQ(pointers.size(), 1u);
    EXPECT_TRUE(pointers[0]->gameObject().activeSelf());
    EXPECT_TRUE(pointers[0]->uiPointer);
    EXPECT_TRUE(pointers[0]->playerTransform);
}

}  // namespace
}  // namespace sky
