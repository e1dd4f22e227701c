// Object pool: queue order, activation before placement, preload, reset,
// double return, scale under a parent, pooled particle effects.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "framework/ParticlePooledObject.h"
#include "framework/PoolSystem.h"
#include "framework/PooledObject.h"
#include "framework/RegisterFrameworkTypes.h"

namespace sky {
namespace {

// Records the pose its object has when it is enabled.
class PoseRecorder : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<PoseRecorder>& t) { t.Base<MonoBehaviour>(); }
    std::vector<Vector3> enabledAt;
    std::vector<Transform*> enabledUnder;
    int disables = 0;

protected:
    void OnEnable() override {
        enabledAt.push_back(transform().position());
        enabledUnder.push_back(transform().parent());
    }
    void OnDisable() override { ++disables; }
};

class PoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterFrameworkTypes(TypeRegistry::Global());
        TypeRegistry::Global().Register<PoseRecorder>("Test.PoseRecorder");
        world.CreateScene("Level");
        GameObject::Create("Pool").AddComponent<PoolSystem>();
        GameObject& t = GameObject::Create("Bullet");
        t.transform().SetLocalScale(Vector3(3, 3, 3));
        prefab = &t.AddComponent<PooledObject>();
        t.AddComponent<PoseRecorder>();
        t.SetActive(false);
    }

    World world;
    PooledObject* prefab = nullptr;
};

TEST_F(PoolTest, NewCopyCarriesTheTemplateNameAndPoolName) {
    PooledObject* a = PoolSystem::GetInstance(*prefab, "Bullet");
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a, prefab);
    EXPECT_EQ(a->gameObject().name(), "Bullet");
    EXPECT_EQ(a->GetName(), "Bullet");
    EXPECT_TRUE(a->gameObject().activeSelf());
}

TEST_F(PoolTest, ParkedObjectsComeBackInTheOrderTheyWereReturned) {
    std::vector<PooledObject*> out;
    for (int i = 0; i < 3; ++i) out.push_back(PoolSystem::GetInstance(*prefab, "Bullet"));
    PoolSystem::ReturnToPool(out[1]);
    PoolSystem::ReturnToPool(out[0]);
    PoolSystem::ReturnToPool(out[2]);
    EXPECT_EQ(PoolSystem::Instance()->ParkedCount("Bullet"), 3u);
    EXPECT_FALSE(out[0]->gameObject().activeSelf());
    EXPECT_EQ(PoolSystem::GetInstance(*prefab, "Bullet"), out[1]);
    EXPECT_EQ(PoolSystem::GetInstance(*prefab, "Bullet"), out[0]);
    EXPECT_EQ(PoolSystem::GetInstance(*prefab, "Bullet"), out[2]);
    EXPECT_EQ(PoolSystem::Instance()->ParkedCount(), 0u);
}

TEST_F(PoolTest, TakenObjectIsEnabledBeforeItIsPlaced) {
    PooledObject* a = PoolSystem::GetInstanceAtPosition(*prefab, "Bullet", Vector3(1, 2, 3));
    PoolSystem::ReturnToPool(a);
    GameObject& parent = GameObject::Create("Parent");
    PooledObject* b = PoolSystem::GetInstanceAtPosition(*prefab, "Bullet", Vector3(7, 0, 0), &parent.transform());
    ASSERT_EQ(a, b);
    auto* rec = b->GetComponent<PoseRecorder>();
    ASSERT_FALSE(rec->enabledAt.empty());
    // The enable hook saw the pose of the previous use, unparented.
    EXPECT_EQ(rec->enabledAt.back(), Vector3(1, 2, 3));
    EXPECT_EQ(rec->enabledUnder.back(), nullptr);
    EXPECT_EQ(b->transform().position(), Vector3(7, 0, 0));
    EXPECT_EQ(b->transform().parent(), &parent.transform());
}

TEST_F(PoolTest, TemplateScaleIsAppliedRelativeToTheNewParent) {
    GameObject& parent = GameObject::Create("Big");
    parent.transform().SetLocalScale(Vector3(2, 2, 2));
    PooledObject* under = PoolSystem::GetInstanceAtPosition(*prefab, "Bullet", Vector3(0, 1, 0), &parent.transform());
    EXPECT_EQ(under->transform().lossyScale(), Vector3(6, 6, 6));
    PooledObject* loose = PoolSystem::GetInstanceAtPosition(*prefab, "Bullet", Vector3(0, 1, 0),
                                                            Quaternion::Euler(Vector3(0, 90, 0)));
    EXPECT_EQ(loose->transform().parent(), nullptr);
    EXPECT_EQ(loose->transform().lossyScale(), Vector3(3, 3, 3));
    EXPECT_LT(Quaternion::Angle(loose->transform().rotation(), Quaternion::Euler(Vector3(0, 90, 0))), 0.01f);
}

TEST_F(PoolTest, ReturnDetachesDeactivatesAndParksAsARoot) {
    GameObject& parent = GameObject::Create("Parent");
    PooledObject* a = PoolSystem::GetInstanceAtPosition(*prefab, "Bullet", Vector3(1, 0, 0), &parent.transform());
    const int disablesBefore = a->GetComponent<PoseRecorder>()->disables;
    PoolSystem::ReturnToPool(a);
    EXPECT_EQ(a->transform().parent(), nullptr);
    EXPECT_EQ(a->transform().position(), Vector3(1, 0, 0));
    EXPECT_EQ(a->GetComponent<PoseRecorder>()->disables, disablesBefore + 1);
    EXPECT_TRUE(PoolSystem::Instance()->IsParked(*a));
}

TEST_F(PoolTest, ReturningAParkedObjectAgainIsANoOp) {
    PooledObject* a = PoolSystem::GetInstance(*prefab, "Bullet");
    PoolSystem::ReturnToPool(a);
    PoolSystem::ReturnToPool(a);
    EXPECT_EQ(PoolSystem::Instance()->ParkedCount("Bullet"), 1u);
    PooledObject* first = PoolSystem::GetInstance(*prefab, "Bullet");
    PooledObject* second = PoolSystem::GetInstance(*prefab, "Bullet");
    EXPECT_EQ(first, a);
    EXPECT_NE(second, a);  // never handed out twice
}

TEST_F(PoolTest, MissingOrDestroyedObjectsAreIgnored) {
    PoolSystem::ReturnToPool(nullptr);
    PooledObject* a = PoolSystem::GetInstance(*prefab, "Bullet");
    Destroy(&a->gameObject());
    PoolSystem::ReturnToPool(a);  // destroy pending
    world.StepFrames(1);
    EXPECT_EQ(PoolSystem::Instance()->ParkedCount(), 0u);
}

TEST_F(PoolTest, PreloadTopsUpToTheCountReusingParkedObjectsFirst) {
    PooledObject* a = PoolSystem::GetInstance(*prefab, "Bullet");
    PooledObject* b = PoolSystem::GetInstance(*prefab, "Bullet");
    PoolSystem::ReturnToPool(a);
    PoolSystem::ReturnToPool(b);
    PoolSystem::PreloadInstances(*prefab, "Bullet", 5);
    EXPECT_EQ(PoolSystem::Instance()->ParkedCount("Bullet"), 5u);
    // Reused ones first, in the order taken (and then returned).
    EXPECT_EQ(PoolSystem::GetInstance(*prefab, "Bullet"), a);
    EXPECT_EQ(PoolSystem::GetInstance(*prefab, "Bullet"), b);
}

TEST_F(PoolTest, ResetDestroysParkedObjectsAndLetsOutstandingOnesParkLater) {
    PooledObject* parkedObj = PoolSystem::GetInstance(*prefab, "Bullet");
    PooledObject* outObj = PoolSystem::GetInstance(*prefab, "Bullet");
    PoolSystem::ReturnToPool(parkedObj);
    Ref<PooledObject> parkedRef(parkedObj), outRef(outObj);
    PoolSystem::ResetPools();
    world.StepFrames(1);
    EXPECT_FALSE(parkedRef);
    EXPECT_TRUE(outRef);
    PooledObject* fresh = PoolSystem::GetInstance(*prefab, "Bullet");
    EXPECT_NE(fresh, outObj);
    PoolSystem::ReturnToPool(outObj);
    EXPECT_EQ(PoolSystem::Instance()->ParkedCount("Bullet"), 1u);
    EXPECT_EQ(PoolSystem::GetInstance(*prefab, "Bullet"), outObj);
}

TEST_F(PoolTest, PoolsAreKeyedByExactName) {
    PooledObject* a = PoolSystem::GetInstance(*prefab, "Bullet");
    PoolSystem::ReturnToPool(a);
    PooledObject* other = PoolSystem::GetInstance(*prefab, "bullet");
    EXPECT_NE(other, a);
    EXPECT_EQ(other->GetName(), "bullet");
}

TEST_F(PoolTest, ALaterPoolComponentIsIgnored) {
    PoolSystem* first = PoolSystem::Instance();
    GameObject::Create("Pool2").AddComponent<PoolSystem>();
    EXPECT_EQ(PoolSystem::Instance(), first);
    EXPECT_EQ(&first->gameObject().scene(), &world.persistentScene());
}

TEST_F(PoolTest, ParticleEffectReturnsItselfInTheFirstFrameAfterItDied) {
    GameObject& t = GameObject::Create("Sparks");
    auto& templ = t.AddComponent<ParticlePooledObject>();
    t.SetActive(false);
    ParticlePooledObject* fx = PoolSystem::GetInstance(templ, "Sparks");
    auto& effect = fx->gameObject().AddComponent<ParticleSystem>();
    effect.loop = true;
    effect.Play();
    fx->SetParticleSystem(&effect);
    world.StepFrames(3);
    EXPECT_TRUE(fx->gameObject().activeSelf());
    effect.Stop(true, ParticleStopBehavior::StopEmittingAndClear);
    ASSERT_FALSE(effect.IsAlive());
    EXPECT_TRUE(fx->gameObject().activeSelf());
    world.StepFrames(1);
    EXPECT_FALSE(fx->gameObject().activeSelf());
    EXPECT_TRUE(PoolSystem::Instance()->IsParked(*fx));
    EXPECT_EQ(PoolSystem::GetInstance(templ, "Sparks"), fx);
}

}  // namespace
}  // namespace sky
