// The activator under the hero: each prop and wooden block it touches is
// handed the hero and switched on, once; nothing is switched off again.
#include <gtest/gtest.h>

#include "hero/TelekineticObjectsActivator.h"
#include "tests/hero/CombatTestSupport.h"
#include "world/WoodenBlock.h"

namespace sky::test {
namespace {

// The hand-over is logged without calling the base, so a block's log holds exactly the calls the
// activator made.
class RecordingWoodenBlock : public WoodenBlock {
public:
    static void Describe(TypeBuilder<RecordingWoodenBlock>& t) { t.Base<WoodenBlock>(); }
    CallLog log;
    void SetPlayerController(PlayerController* hero) override { log.Add("SetPlayerController", hero); }
};

class TelekineticObjectsActivatorTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        TypeRegistry::Global().Register<RecordingWoodenBlock>("Test.RecordingWoodenBlock");
        Boot();
        hero = &MakeHero(10.0f);
        GameObject& volume = GameObject::Create("Activator", &hero->transform());
        // The box reaches 3 m from the hero on each side, so props 2 m away touch it and one 40 m
        // away does not.
        volume.AddComponent<BoxCollider>().SetSize(Vector3(6, 6, 6));
        volume.GetComponent<BoxCollider>()->SetIsTrigger(true);
        activator = &volume.AddComponent<TelekineticObjectsActivator>();
    }

    template <class T>
    T& Prop(const char* name, const Vector3& at) {
        GameObject& go = GameObject::Create(name);
        go.transform().SetPosition(at);
        go.AddComponent<BoxCollider>();
        go.AddComponent<Rigidbody>().SetIsKinematic(true);
        T& c = go.AddComponent<T>();
        // Props begin switched off, so a prop found enabled later was switched on by the
        // activator.
        c.SetEnabled(false);
        return c;
    }

    TestPlayerController* hero = nullptr;
    TelekineticObjectsActivator* activator = nullptr;
};

// The near crate and the block are touched at the start, and the far crate only once it is moved
// in.
TEST_F(TelekineticObjectsActivatorTest, EachPropIsSwitchedOnOnceWithTheHero) {
    SimpleTelekineticObject& near = Prop<SimpleTelekineticObject>("Crate", Vector3(0, 0, 2));
    SimpleTelekineticObject& far = Prop<SimpleTelekineticObject>("FarCrate", Vector3(0, 0, 40));
    RecordingWoodenBlock& block = Prop<RecordingWoodenBlock>("Block", Vector3(2, 0, 0));
    Step(2);
    EXPECT_TRUE(near.enabled());
    EXPECT_TRUE(near.IsInitialized());
    EXPECT_FALSE(far.enabled());
    EXPECT_TRUE(block.enabled());
    EXPECT_EQ(block.log.calls, std::vector<std::string>{"SetPlayerController(obj)"});

    // Leaving and coming back changes nothing.
    near.SetEnabled(false);
    for (float z : {40.0f, 2.0f}) {
        near.transform().SetPosition(Vector3(0, 0, z));
        block.transform().SetPosition(Vector3(z, 0, 0));
        Step(2);
    }
    EXPECT_FALSE(near.enabled());
    EXPECT_EQ(block.log.calls.size(), 1u);
    // The lists remember what was handled, one crate and one block, which is why coming back has
    // no effect.
    EXPECT_EQ(activator->ActivatedObjects().size(), 1u);
    EXPECT_EQ(activator->ActivatedBlocks().size(), 1u);

    // The far crate has not been handled yet, so its first touch still works.
    far.transform().SetPosition(Vector3(0, 0, -2));
    Step(2);
    EXPECT_TRUE(far.enabled());
}

}  // namespace
}  // namespace sky::test
