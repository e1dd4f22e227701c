// The world-space quest pointer: inactive until the level-ready channel,
// then a check once a second of game time (none while paused) whether an
// active quest has a pointer target and level hints are on; the arrow looks
// at the target and rides along with the hero's rig.
#include <gtest/gtest.h>

#include "engine/core/AssetDatabase.h"
#include "engine/core/MonoBehaviour.h"
#include "framework/EventSO.h"
#include "framework/PauseManager.h"
#include "tests/ui/SkillsTestSupport.h"
#include "ui/QuestPointer3D.h"

namespace sky::test {
namespace {

class QuestPointerTest : public SkillsTest {
protected:
    void SetUp() override {
        SkillsTest::SetUp();
        HeroWith({});
        GameObject& go = GameObject::Create("QuestArrow");
        GameObject& arrow = GameObject::Create("Arrow");
        arrow.transform().SetParent(&go.transform(), false);
        pointer = &go.AddComponent<QuestPointer3D>();
        pointer->uiPointer = Ref<Transform>(&arrow.transform());
        pointer->sceneLoadingEvent = AssetDatabase::Load<EventSO>("data/services/LevelLoadedEvent.json");
        pointer->playerTransform = Ref<Transform>(&hero->transform());
        pointer->offset = Vector3(0, 0, 2);
        target = &GameObject::Create("Target");
        target->transform().SetPosition(kCamera + Vector3(10, 0, 0));
    }
    GameObject& Arrow() const { return pointer->uiPointer->gameObject(); }

    QuestPointer3D* pointer = nullptr;
    GameObject* target = nullptr;
};

TEST_F(QuestPointerTest, InactiveFromItsStartUntilTheLevelIsReady) {
    Step();
    EXPECT_FALSE(pointer->gameObject().activeSelf());
    StepSeconds(2.0f);
    EXPECT_FALSE(pointer->gameObject().activeSelf());
    hub->OnLoadingFinished();
    EXPECT_TRUE(pointer->gameObject().activeSelf());
}

TEST_F(QuestPointerTest, ShowsTheArrowOnlyForAnActiveQuestsTargetWithHintsOnAndLooksAtIt) {
    EndLoad();
    EXPECT_FALSE(Arrow().activeSelf()) << "no active quest";
    quests->activeQuest = true;
    tutorial->pointerTarget = Ref<Transform>(&target->transform());
    StepSeconds(1.05f);  // seen at most a second late
    ASSERT_TRUE(Arrow().activeSelf());
    EXPECT_EQ(pointer->transform().position(), hero->transform().TransformPoint(Vector3(0, 0, 2)));
    const Vector3 forward = Arrow().transform().forward();
    const Vector3 toTarget = (target->transform().position() - pointer->transform().position()).normalized();
    EXPECT_NEAR(Vector3::Dot(forward, toTarget), 1.0f, 1e-4f);

    hub->DisableLevelHints();
    StepSeconds(1.05f);
    EXPECT_FALSE(Arrow().activeSelf()) << "level hints off";
}

TEST_F(QuestPointerTest, WhilePausedTheCheckDoesNotRun) {
    EndLoad();
    StepSeconds(1.05f);
    world->FindObjectOfType<PauseManager>()->PauseGame();
    quests->activeQuest = true;
    tutorial->pointerTarget = Ref<Transform>(&target->transform());
    StepSeconds(3.0f);
    EXPECT_FALSE(Arrow().activeSelf());
    world->FindObjectOfType<PauseManager>()->ResumeGame();
    StepSeconds(1.05f);
    EXPECT_TRUE(Arrow().activeSelf());
}

}  // namespace
}  // namespace sky::test
