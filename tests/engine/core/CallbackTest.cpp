/*
 * Drives one CallbackList<int> with two listeners in a World and checks how bindings compare, what
 * a raise does when a target removes itself, and what becomes of a binding whose target was
 * destroyed.
 */
#include <gtest/gtest.h>

#include "engine/core/Callback.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/World.h"

namespace sky {
namespace {

class Listener : public MonoBehaviour {
public:
    int hits = 0;
    CallbackList<int>* list = nullptr;
    void OnValue(int v) { hits += v; }
    void RemoveSelf(int) {
        ++hits;
        // Remove matches by equality, so a freshly built binding of the same object and method
        // finds the one that was added.
        list->Remove(Callback<int>::Bind(this, &Listener::RemoveSelf));
    }
};

TEST(CallbackTest, EqualityDeadTargetsAndSnapshotRaise) {
    World world;
    auto& a = GameObject::Create("a").AddComponent<Listener>();
    auto& b = GameObject::Create("b").AddComponent<Listener>();
    CallbackList<int> list;
    a.list = &list;
    list.Add(Callback<int>::Bind(&a, &Listener::RemoveSelf));
    list.Add(Callback<int>::Bind(&b, &Listener::OnValue));
    EXPECT_TRUE(list.Contains(Callback<int>::Bind(&b, &Listener::OnValue)));
    // Same target but another method: the two bindings are not equal.
    EXPECT_FALSE(list.Contains(Callback<int>::Bind(&a, &Listener::OnValue)));

    list.Invoke(2);  // a removes itself during the raise; b is still called
    EXPECT_EQ(a.hits, 1);
    EXPECT_EQ(b.hits, 2);
    EXPECT_EQ(list.size(), 1u);

    DestroyImmediate(&b.gameObject());
    list.Invoke(1);  // dead target skipped and purged
    EXPECT_EQ(list.size(), 0u);
}

}  // namespace
}  // namespace sky
