/*
 * Gives tests reflected assets and components whose lifecycle leaves evidence behind: strings in a
 * shared journal, and public counters and flags to read afterwards. A type lists its data members
 * in a static Describe, and RegisterSceneTestTypes enters those types in the global registry under
 * string names. SceneFixture does that registration before it creates the world, so objects made
 * in a test find their types known. The journal and the asset root outlive a single test, which is
 * why the fixture resets both around each one.
 */
#pragma once
// Component and asset classes used by the scene, prefab, asset and
// reflection tests, and a fixture that registers them and points the asset
// root at tests/support/fixtures.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/AssetDatabase.h"
#include "engine/core/DataAsset.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/math/Color.h"

namespace sky::scenetest {

// Values are 0, 1 and 5: the gap makes Green's value differ from its position (2) in the member
// table below.
enum class Team { Red, Blue, Green = 5 };

// The static inside an inline function is one list for the whole test binary, and callers append
// to it or clear it through the reference.
inline std::vector<std::string>& Journal() {
    static std::vector<std::string> j;
    return j;
}

// Copies matches in recorded order. This is a plain substring test, so "a:Start" also finds
// "ba:Start", and an empty fragment returns everything.
inline std::vector<std::string> JournalWith(const std::string& fragment) {
    std::vector<std::string> out;
    for (const auto& e : Journal())
        if (e.find(fragment) != std::string::npos) out.push_back(e);
    return out;
}

}  // namespace sky::scenetest

// The specialisation has to sit outside scenetest, in a scope enclosing sky, and ahead of the
// first use of Team's traits.
template <>
struct sky::EnumTraits<sky::scenetest::Team> {
    static constexpr EnumMember<scenetest::Team> members[] = {
        {scenetest::Team::Red, "Red"}, {scenetest::Team::Blue, "Blue"}, {scenetest::Team::Green, "Green"}};
};

namespace sky::scenetest {

class WeaponInfo : public DataAsset {
public:
    int damage = 1;
    float range = 0;
    std::vector<std::string> tags;
    Color tint;
    // Refers to its own type, so assets can form chains or even cycles.
    Ref<WeaponInfo> upgrade;
    std::vector<Ref<WeaponInfo>> parts;
    // This counter and the flag below are left out of Describe: they record what happened, not
    // asset data.
    int afterLoadCalls = 0;
    bool upgradeSetAtAfterLoad = false;

    static void Describe(TypeBuilder<WeaponInfo>& t) {
        t.Base<DataAsset>();
        t.Field("damage", &WeaponInfo::damage);
        t.Field("range", &WeaponInfo::range);
        t.Field("tags", &WeaponInfo::tags);
        t.Field("tint", &WeaponInfo::tint);
        t.Field("upgrade", &WeaponInfo::upgrade);
        t.Field("parts", &WeaponInfo::parts);
    }

protected:
    // Counting shows a repeated call, while the flag samples whether the upgrade reference was
    // already set at that moment; a later call overwrites it.
    void OnAfterLoad() override {
        ++afterLoadCalls;
        upgradeSetAtAfterLoad = static_cast<bool>(upgrade);
    }
};

class ArmorInfo : public DataAsset {
public:
    int armor = 0;
    static void Describe(TypeBuilder<ArmorInfo>& t) {
        t.Base<DataAsset>();
        t.Field("armor", &ArmorInfo::armor);
    }
};

class Probe;

// A plain value type with no engine base, so its Describe names none; Probe holds these by value
// in a vector.
struct DropEntry {
    std::string item;
    float weight = 1;
    Ref<Transform> spot;
    static void Describe(TypeBuilder<DropEntry>& t) {
        t.Field("item", &DropEntry::item);
        t.Field("weight", &DropEntry::weight);
        t.Field("spot", &DropEntry::spot);
    }
};

// Records its hooks as "<object>:<hook>" in the journal.
class Probe : public MonoBehaviour {
public:
    float speed = 1;
    int count = 0;
    std::string label;
    Team team = Team::Red;
    Vector3 offset;
    Quaternion turn;
    Color color;
    Ref<Transform> target;
    Ref<Probe> buddy;
    Ref<GameObject> other;
    std::vector<Ref<Probe>> friends;
    Ref<WeaponInfo> weapon;
    Ref<Prefab> spawn;
    std::vector<DropEntry> drops;

    bool buddySetAtAfterLoad = false;
    // -1 means the hook has not run yet; these three members are not described either.
    std::int64_t startFrame = -1;
    std::int64_t firstUpdateFrame = -1;

    static void Describe(TypeBuilder<Probe>& t) {
        t.Base<MonoBehaviour>();
        t.Field("speed", &Probe::speed);
        t.Field("count", &Probe::count);
        t.Field("label", &Probe::label);
        t.Field("team", &Probe::team);
        t.Field("offset", &Probe::offset);
        t.Field("turn", &Probe::turn);
        t.Field("color", &Probe::color);
        t.Field("target", &Probe::target);
        t.Field("buddy", &Probe::buddy);
        t.Field("other", &Probe::other);
        t.Field("friends", &Probe::friends);
        t.Field("weapon", &Probe::weapon);
        t.Field("spawn", &Probe::spawn);
        t.Field("drops", &Probe::drops);
    }

protected:
    // Uses the object's name at the moment of the hook, so a rename changes the prefix of later
    // entries.
    void Note(const char* hook) { Journal().push_back(gameObject().name() + ":" + hook); }
    void OnAfterLoad() override {
        buddySetAtAfterLoad = static_cast<bool>(buddy);
        Note("AfterLoad");
    }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override {
        startFrame = Time::frameCount();
        Note("Start");
    }
    // Only the first call is noted, so stepping many frames adds one "Update" entry per component.
    void Update() override {
        if (firstUpdateFrame < 0) {
            firstUpdateFrame = Time::frameCount();
            Note("Update");
        }
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

// A component that is not a Behaviour (cannot be disabled).
class Marker : public Component {
public:
    int value = 0;
    static void Describe(TypeBuilder<Marker>& t) {
        t.Base<Component>();
        t.Field("value", &Marker::value);
    }
};

// An interface listed before the engine base, so the Object part of the
// class does not start at its address.
class IDamageable {
public:
    virtual ~IDamageable() = default;
    virtual void Damage(int amount) = 0;
    int interfaceData = 7;
};

class Crate : public IDamageable, public MonoBehaviour {
public:
    int health = 10;
    // Refers to an interface that does not itself derive from Object.
    Ref<IDamageable> next;
    // Has no floor: 12 damage on 10 health leaves -2.
    void Damage(int amount) override { health -= amount; }
    static void Describe(TypeBuilder<Crate>& t) {
        t.Base<MonoBehaviour>();
        t.Field("health", &Crate::health);
        t.Field("next", &Crate::next);
    }
};

// Derived class whose JSON mixes its own and its base's fields.
class HeavyProbe : public Probe {
public:
    float mass = 1;
    // Naming Probe as the base is what brings in its fields; only mass is added here.
    static void Describe(TypeBuilder<HeavyProbe>& t) {
        t.Base<Probe>();
        t.Field("mass", &HeavyProbe::mass);
    }
};

// Never registered: objects carrying it cannot be copied.
class Unregistered : public MonoBehaviour {};

// Runs again for each fixture test against the same global registry, so repeated registration must
// stay harmless.
inline void RegisterSceneTestTypes() {
    TypeRegistry& r = TypeRegistry::Global();
    RegisterCoreTypes(r);
    r.Register<WeaponInfo>("WeaponInfo");
    r.Register<ArmorInfo>("ArmorInfo");
    r.Register<DropEntry>("DropEntry");
    r.Register<Probe>("Probe");
    r.Register<HeavyProbe>("HeavyProbe");
    r.Register<Marker>("Marker");
    r.Register<Crate>("Crate");
}

// A fresh world over the fixture asset root, with an empty asset cache.
class SceneFixture : public ::testing::Test {
protected:
    // The old root is saved before it is replaced, or TearDown would restore the fixture root.
    // Unloading then drops assets cached by earlier tests.
    void SetUp() override {
        RegisterSceneTestTypes();
        previousRoot_ = AssetDatabase::root();
        AssetDatabase::SetRoot(SKYCASTER_TEST_FIXTURES);
        AssetDatabase::UnloadAll();
        Journal().clear();
        world = std::make_unique<World>();
        world->SetFrameDelta(1.0f / 60.0f);
    }
    // The world goes first, while its assets are still loaded, and the journal is cleared last so
    // that entries noted during destruction do not leak into the next test.
    void TearDown() override {
        world.reset();
        AssetDatabase::UnloadAll();
        AssetDatabase::SetRoot(previousRoot_);
        Journal().clear();
    }
    // Null until SetUp has run; a derived fixture that overrides SetUp must call this one first.
    std::unique_ptr<World> world;

private:
    std::filesystem::path previousRoot_;
};

}  // namespace sky::scenetest
