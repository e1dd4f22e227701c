// Event channels: subscription order, duplicates, removal, raising over a
// snapshot, handlers bound to their targets' lifetimes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "framework/ArrowEventSO.h"
#include "framework/EventSO.h"
#include "framework/RegisterFrameworkTypes.h"

namespace sky {
namespace {

// Checks how EventSO and ArrowEventSO deliver a raise when subscriptions repeat, change halfway or
// outlive their targets. Listener components write their object's name to this shared list when
// called, so one comparison covers who was called, how often and in which order. The fixture
// clears the list before each test, and tests clear it again between raises they want to judge
// apart.
std::vector<std::string> g_calls;

// The handlers that alter a channel log their own name first, then act through channel and late.
// They use those pointers unchecked, so a test must set the ones its handler needs before raising.
class Listener : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<Listener>& t) { t.Base<MonoBehaviour>(); }
    void OnEvent() { g_calls.push_back(gameObject().name()); }
    void OnOther() { g_calls.push_back(gameObject().name() + "+other"); }
    void OnArrow(Vector3 p) { positions.push_back(p); }
    // Changes the channel while it is being raised.
    void SubscribeLate() {
        g_calls.push_back(gameObject().name());
        channel->Subscribe(late, &Listener::OnEvent);
    }
    void UnsubscribeOther() {
        g_calls.push_back(gameObject().name());
        channel->Unsubscribe(late, &Listener::OnEvent);
    }
    void DestroyOther() {
        g_calls.push_back(gameObject().name());
        // The immediate form matters: late has to be dead before the running raise gets to it.
        DestroyImmediate(&late->gameObject());
    }
    EventSO* channel = nullptr;
    Listener* late = nullptr;
    std::vector<Vector3> positions;
};

// The world is declared before the channel, so the channel is destroyed first, while the world
// still exists.
class EventChannelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The registry is global, so these registrations are repeated before every test.
        RegisterFrameworkTypes(TypeRegistry::Global());
        TypeRegistry::Global().Register<Listener>("Test.Listener");
        g_calls.clear();
    }
    Listener& Make(const std::string& name) { return GameObject::Create(name).AddComponent<Listener>(); }

    World world;
    EventSO channel;
};

TEST_F(EventChannelTest, RaiseCallsHandlersInSubscriptionOrderDuplicatesTwice) {
    channel.Invoke();  // nobody listens: nothing happens
    Listener& a = Make("A");
    Listener& b = Make("B");
    // B subscribes first although A was created first, so the expected order can only come from
    // subscribing.
    channel.Subscribe(&b, &Listener::OnEvent);
    channel.Subscribe(&a, &Listener::OnEvent);
    channel.Subscribe(&b, &Listener::OnEvent);
    channel.Invoke();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"B", "A", "B"}));
}

TEST_F(EventChannelTest, UnsubscribeRemovesTheMostRecentEqualHandlerOnly) {
    Listener& a = Make("A");
    Listener& b = Make("B");
    channel.Subscribe(&a, &Listener::OnEvent);
    channel.Subscribe(&b, &Listener::OnEvent);
    channel.Subscribe(&a, &Listener::OnEvent);
    // From A, B, A the last A goes, leaving A, B; dropping the first one instead would leave B, A.
    channel.Unsubscribe(&a, &Listener::OnEvent);
    // A handler is matched by target and method together, so the same object with another method
    // does not count.
    channel.Unsubscribe(&a, &Listener::OnOther);  // never subscribed: no change
    channel.Unsubscribe(&b, &Listener::OnOther);
    channel.Invoke();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(channel.SubscriberCount(), 2u);
}

TEST_F(EventChannelTest, ChangesDuringARaiseTakeEffectFromTheNextRaise) {
    Listener& a = Make("A");
    Listener& late = Make("Late");
    a.channel = &channel;
    a.late = &late;
    // Each raise adds Late once more. The second raise still calls it only once, because the entry
    // added during that raise has to wait for the next.
    channel.Subscribe(&a, &Listener::SubscribeLate);
    channel.Invoke();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"A"}));
    g_calls.clear();
    channel.Invoke();  // Late was added by the first raise
    EXPECT_EQ(g_calls, (std::vector<std::string>{"A", "Late"}));

    EventSO second;
    // The handler now works on the second channel, which starts without subscribers.
    a.channel = &second;
    second.Subscribe(&a, &Listener::UnsubscribeOther);
    second.Subscribe(&late, &Listener::OnEvent);
    g_calls.clear();
    second.Invoke();  // A removes Late, but Late is still called in this raise
    EXPECT_EQ(g_calls, (std::vector<std::string>{"A", "Late"}));
    g_calls.clear();
    second.Invoke();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"A"}));
}

TEST_F(EventChannelTest, DeadTargetsAreSkippedAndPurged) {
    Listener& a = Make("A");
    Listener& b = Make("B");
    channel.Subscribe(&a, &Listener::OnEvent);
    channel.Subscribe(&b, &Listener::OnEvent);
    DestroyImmediate(&a.gameObject());
    channel.Invoke();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"B"}));
    // The raise also drops the dead entry, leaving only B in the count.
    EXPECT_EQ(channel.SubscriberCount(), 1u);

    // A target destroyed by an earlier handler of the same raise is skipped.
    g_calls.clear();
    Listener& killer = Make("Killer");
    killer.late = &b;
    EventSO other;
    other.Subscribe(&killer, &Listener::DestroyOther);
    other.Subscribe(&b, &Listener::OnEvent);
    other.Invoke();
    // Unlike an unsubscribed handler, which is still called in the current raise, one whose target
    // has died is left out at once. Its entry is gone by the end of that same raise.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"Killer"}));
    EXPECT_EQ(other.SubscriberCount(), 1u);
}

TEST_F(EventChannelTest, ArrowChannelPassesThePosition) {
    ArrowEventSO arrows;
    Listener& a = Make("A");
    Listener& b = Make("B");
    arrows.Subscribe(&a, &Listener::OnArrow);
    arrows.Subscribe(&b, &Listener::OnArrow);
    arrows.Invoke(Vector3(1, 2, 3));
    ASSERT_EQ(a.positions.size(), 1u);
    EXPECT_EQ(a.positions[0], Vector3(1, 2, 3));
    EXPECT_EQ(b.positions.size(), 1u);
    arrows.Unsubscribe(&a, &Listener::OnArrow);
    arrows.Invoke(Vector3(4, 5, 6));
    // A stays at one position after unsubscribing, while B receives the second and reaches two.
    EXPECT_EQ(a.positions.size(), 1u);
    EXPECT_EQ(b.positions.size(), 2u);
}

}  // namespace
}  // namespace sky
