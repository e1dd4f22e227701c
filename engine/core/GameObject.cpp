/*
 * Builds the object tree and keeps ownership, scene and activity in step. A scene owns its roots
 * and an object owns its children, so reparenting moves one unique_ptr between two lists. Activity
 * is cached: activeSelf_ is the object's own switch, activeInHierarchy_ combines it with what lies
 * above, and SetActive tells the world when the combined value flips. The transform sits at
 * components_[0] and is mirrored in transform_. Contact receivers are counted per object, and
 * changes that can affect cached contact results bump one shared epoch.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"

namespace sky {

GameObject::GameObject(std::string name) {
    SetName(std::move(name));
    // Attached by hand: AttachComponent would pass it to ReplaceTransform, which reads the old
    // transform_, still null here.
    auto t = CreateComponent<Transform>();
    t->gameObject_ = this;
    transform_ = t.get();
    components_.push_back(std::move(t));
}

GameObject::~GameObject() {
    // Children first, then components in reverse order of addition.
    children_.clear();
    while (!components_.empty()) components_.pop_back();
}

GameObject& GameObject::Create(std::string name, Transform* parent) {
    World& w = World::CurrentOrDie();
    Scene* scene = parent ? &parent->gameObject().scene() : w.activeScene();
    if (!scene) scene = &w.CreateScene("Untitled");
    GameObject& go = CreateIn(*scene, std::move(name));
    if (parent) go.transform().SetParent(parent, false);
    return go;
}

GameObject& GameObject::CreateIn(Scene& scene, std::string name, bool staged) {
    auto go = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject& ref = *go;
    ref.scene_ = &scene;
    scene.roots_.push_back(std::move(go));
    ref.activeInHierarchy_ = !staged;
    return ref;
}

World& GameObject::world() const { return scene_->world(); }

Component& GameObject::AttachComponent(std::unique_ptr<Component> c) {
    if (auto* t = dynamic_cast<Transform*>(c.get())) {
        // A specialised transform (RectTransform) replaces the plain one.
        c.release();
        ReplaceTransform(std::unique_ptr<Transform>(t));
        return *t;
    }
    // Owner pointer, receiver counts and list entry are all in place before ComponentAdded,
    // because on an active object Awake and OnEnable run inside that call and may query this
    // object.
    c->gameObject_ = this;
    Component& ref = *c;
    CountReceivers(ref, 1);
    components_.push_back(std::move(c));
    if (scene_) world().ComponentAdded(ref);
    return ref;
}

namespace {
std::uint64_t g_contactEpoch = 1;
}  // namespace

std::uint64_t GameObject::contactEpoch() { return g_contactEpoch; }

void GameObject::SetLayer(int layer) {
    if (layer == layer_) return;
    layer_ = layer;
    ++g_contactEpoch;
}

// Bumps the epoch only when a count moves between zero and non-zero: the first trigger receiver (0
// to 1) does, a second (1 to 2) does not.
void GameObject::CountReceivers(const Component& c, int delta) {
    const bool triggers = receivesTriggers(), collisions = receivesCollisions();
    if (c.hookMask() & hook::Triggers) triggerReceivers_ += delta;
    if (c.hookMask() & hook::Collisions) collisionReceivers_ += delta;
    if (triggers != receivesTriggers() || collisions != receivesCollisions()) ++g_contactEpoch;
}

void GameObject::ReplaceTransform(std::unique_ptr<Transform> t) {
    Transform* old = transform_;
    t->gameObject_ = this;
    t->localPosition_ = old->localPosition_;
    t->localRotation_ = old->localRotation_;
    t->localScale_ = old->localScale_;
    // The children keep their caches and watchers: walk them as a change of a
    // clean transform would.
    t->watchedBelow_ = old->watchedBelow_;
    t->dirty_ = false;
    t->MarkDirty();
    // Repointed before the next assignment, which destroys the old transform.
    transform_ = t.get();
    components_[0] = std::move(t);
}

// Activation sets the flags down the subtree before telling the world; deactivation tells the
// world first, while the flags still read active. When the combined value does not change, as
// under an inactive parent or when a staged object is switched off, only activeSelf_ is stored and
// the world hears nothing.
void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    const bool parentActive = parentActiveInHierarchy();
    const bool was = activeInHierarchy_;
    const bool now = active && parentActive;
    if (was == now) return;
    if (now) {
        UpdateActiveInHierarchy(parentActive);
        world().ObjectActivated(*this);
    } else {
        world().ObjectDeactivated(*this);
        UpdateActiveInHierarchy(parentActive);
    }
}

bool GameObject::parentActiveInHierarchy() const {
    return parent_ ? parent_->activeInHierarchy_ : !scene_->holdsTemplates();
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    activeInHierarchy_ = activeSelf_ && parentActive;
    for (auto& ch : children_) ch->UpdateActiveInHierarchy(activeInHierarchy_);
}

// newScene must be set when newParent is null, since the object then joins that scene's roots. The
// activity flags are left as they are.
void GameObject::SetParentInternal(GameObject* newParent, Scene* newScene, int siblingIndex) {
    // Take this object out of its current owner.
    std::unique_ptr<GameObject> self;
    auto& from = parent_ ? parent_->children_ : scene_->roots_;
    auto it = std::find_if(from.begin(), from.end(), [&](const auto& p) { return p.get() == this; });
    if (it == from.end()) return;
    self = std::move(*it);
    from.erase(it);

    auto& to = newParent ? newParent->children_ : newScene->roots_;
    // The index counts after the removal: moving A to 1 in [A, B, C] first leaves [B, C], then
    // gives [B, A, C]. A negative or too large index means last.
    if (siblingIndex < 0 || siblingIndex > static_cast<int>(to.size())) siblingIndex = static_cast<int>(to.size());
    to.insert(to.begin() + siblingIndex, std::move(self));
    parent_ = newParent;
    // Moves of the new ancestors must reach watchers in this subtree.
    if (newParent && transform_->watchedBelow_) newParent->transform_->FlagWatchedUp();
    if (scene_ != newScene) {
        std::vector<GameObject*> stack{this};
        while (!stack.empty()) {
            GameObject* g = stack.back();
            stack.pop_back();
            g->scene_ = newScene;
            for (auto& ch : g->children_) stack.push_back(ch.get());
        }
    }
}

int GameObject::SendMessage(std::string_view name, const MessageArg& arg) {
    int receivers = 0;
    // Snapshot: a receiver may add or remove components.
    std::vector<Ref<Component>> targets;
    for (auto& c : components_) targets.emplace_back(c.get());
    for (auto& r : targets) {
        Component* c = r.Get();
        // A receiver called earlier may have destroyed this one, so each Ref is resolved only when
        // its turn comes. Components added meanwhile are not in the snapshot and get no message.
        if (!c || c->isDestroyPending()) continue;
        const TypeInfo* type = c->GetType();
        if (!type) continue;
        if (const MethodInfo* m = type->FindMethod(name)) {
            m->call(*c, arg);
            ++receivers;
        }
    }
    return receivers;
}

GameObject* GameObject::Find(std::string_view name) {
    GameObject* found = nullptr;
    // The callback cannot stop the walk, so testing found first keeps the first match and skips
    // later comparisons.
    World::CurrentOrDie().ForEachGameObject([&](GameObject& g) {
        if (!found && g.name() == name) found = &g;
    }, false);
    return found;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    GameObject* found = nullptr;
    World::CurrentOrDie().ForEachGameObject([&](GameObject& g) {
        if (!found && g.tag_ == tag) found = &g;
    }, false);
    return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    World::CurrentOrDie().ForEachGameObject([&](GameObject& g) {
        if (g.tag_ == tag) out.push_back(&g);
    }, false);
    return out;
}

}  // namespace sky
