#pragma once
// The shipped main canvas on a phone (only the test raises the ability
// channels) with a hero made for the test: the spells it owns, a record per
// school kept by the fixture, a muzzle at the hero. Helpers press and
// release the slots, place hittable boxes and tappable objects in front of
// the main camera, which looks along +z from (0, 1.6, -8) through the
// crosshair at the screen centre. Its rays start on the near plane, 0.3 m
// ahead, and reach from there.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "framework/InputManager.h"
#include "hero/HookPoint.h"
#include "hero/WeaponInfo.h"
#include "tests/support/TestHittable.h"
#include "tests/support/TestTapObject.h"
#include "tests/ui/MainCanvasTestSupport.h"
#include "ui/Aim.h"
#include "ui/SkillButton.h"

namespace sky::test {

class SkillsTest : public MainCanvasTest {
public:
    static constexpr Vector3 kCamera{0, 1.6f, -8};

protected:
    SkillsTest() { mobile_ = true; }
    void SetUp() override {
        MainCanvasTest::SetUp();
        LoadCanvas();
        input = world->FindObjectOfType<InputManager>();
        ASSERT_NE(input, nullptr);
    }

    // A spell record of the school, kept for the test.
    WeaponInfo& Weapon(MagicSchool school, float coolingTime = 2.0f) {
        auto w = std::make_unique<WeaponInfo>();
        w->weaponType = school;
        w->coolingTime = coolingTime;
        weapons.push_back(std::move(w));
        return *weapons.back();
    }
    // A hero at the camera owning these spells, a record for each, rigs in this order.
    TestPlayerController& HeroWith(std::vector<MagicSchool> owned) {
        TestPlayerController& h = AddHero(kCamera);
        for (MagicSchool s : owned) {
            h.ownedSpells.insert(s);
            h.weaponInfos[s] = Ref<WeaponInfo>(&Weapon(s));
        }
        h.rigs = owned;
        h.muzzleTransform = Ref<Transform>(&h.transform());
        hero = &h;
        return h;
    }
    // The level loaded; the hero's log then holds only what came after.
    void EndLoad() {
        Step();
        hub->OnLoadingFinished();
        Step();
        if (hero) hero->log.Clear();
    }
    void Press(InputType slot) { input->RaiseInputEvent(slot, 1.0f); }
    void Release(InputType slot) { input->RaiseInputEvent(slot, 0.0f); }
    SkillButton& Button(InputType slot) {
        SkillButton* b = hub->skillButtons.dictionary().at(slot).Get();
        EXPECT_NE(b, nullptr);
        return *b;
    }
    bool ButtonShown(InputType slot) { return Button(slot).gameObject().activeSelf(); }
    std::string StoredPanel() const { return PlayerPrefs::GetString("UIPanelsState", ""); }
    // Casting calls the hero heard, in order.
    std::vector<std::string> Casting() const {
        std::vector<std::string> out;
        for (const std::string& c : hero->log.calls)
            if (c.starts_with("EquipArm") || c.starts_with("StartMagicCasting") || c.starts_with("StopMagicCasting"))
                out.push_back(c);
        return out;
    }

    // A thin box `distance` metres ahead of the camera on a layer, with a hittable on it.
    TestHittable& HittableAhead(const std::string& name, float distance, float x = 0.0f, float y = 0.0f,
                                const char* layer = "Enemy") {
        GameObject& go = Box(name, kCamera + Vector3(x, y, distance), layer, {0.5f, 0.5f, 0.1f});
        return go.AddComponent<TestHittable>();
    }
    GameObject& Box(const std::string& name, const Vector3& at, const char* layer, Vector3 size = {0.5f, 0.5f, 0.5f}) {
        GameObject& go = GameObject::Create(name);
        go.transform().SetPosition(at);
        go.SetLayer(LayerMask::NameToLayer(layer));
        go.AddComponent<BoxCollider>().SetSize(size);
        return go;
    }
    Aim& Crosshair() { return *Find("Aim").GetComponent<Aim>(); }

    InputManager* input = nullptr;
    TestPlayerController* hero = nullptr;
    std::vector<std::unique_ptr<WeaponInfo>> weapons;
};

}  // namespace sky::test
