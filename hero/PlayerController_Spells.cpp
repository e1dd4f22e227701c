// The hero's spells: the owned list and its stored form, granting and
// equipping, aiming and casting with mana, cooldowns and sounds, the blink,
// the kick, the kill log, the frost ice blocks and the level-up.
#include <algorithm>
#include <charconv>
#include <string_view>

#include "bots/PatrollingBot.h"
#include "engine/anim/Animator.h"
#include "engine/anim/PlayableDirector.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/storage/PlayerPrefs.h"
#include "flow/ActivatableContainer.h"
#include "flow/IGameController.h"
#include "flow/IQuestsManager.h"
#include "flow/KickLootGenerator.h"
#include "framework/ISoundManager.h"
#include "hero/HoldableObject.h"
#include "hero/HoldableObjectController.h"
#include "hero/ITelekinetic.h"
#include "hero/IceCube.h"
#include "hero/PlayerController.h"
#include "hero/Projectile.h"
#include "hero/WeaponController.h"
#include "hero/WeaponInfo.h"
#include "ui/IGameUIController.h"
#include "world/BarrelDestructibleProps.h"

namespace sky {

namespace {

// Kick strike figures.
constexpr float kKickRadius = 1.0f;
constexpr float kKickDistance = 5.0f;
constexpr float kKickPushRadius = 10.0f;
constexpr float kKickResistanceWear = 10.0f;
constexpr float kKickBarrelForce = 200.0f;
constexpr float kKickBarrelDamage = 2.5f;
// The members go to Push along with the hero's position and kKickPushRadius.
struct KickPush {
    float force, damage, upwards;
};
// A frozen bot takes 1000 damage where a moving one takes 10, so freezing before a kick is what
// makes it strong.
constexpr KickPush kFrozenBotKick{2000.0f, 1000.0f, 3.0f};
constexpr KickPush kBotKick{700.0f, 10.0f, 1.0f};
// Damage is 0: this push moves the object and does not hurt it.
constexpr KickPush kFirstTelekineticKick{2000.0f, 0.0f, 3.0f};

// The whole part has to be a number that fits an int: "12" is accepted, while "12a", " 3" and an
// empty part are refused. After a refusal value may still have changed, as with "12a", so callers
// must go by the result.
bool ReadSchoolNumber(std::string_view part, int& value) {
    if (part.empty()) return false;
    const char* end = part.data() + part.size();
    const auto [ptr, ec] = std::from_chars(part.data(), end, value);
    return ec == std::errc() && ptr == end;
}

}  // namespace

// --- Owned spells -----------------------------------------------------------------

void PlayerController::LoadOwnedSpells() {
    // The list is rebuilt from the stored text, so spells held only in memory are lost. Nothing is
    // written here, and repeated numbers in the text are kept as they are.
    spellsInInventory.clear();
    const std::string text = PlayerPrefs::GetString(ArmsInHandKey, "");
    if (text.empty()) return;
    bool unreadable = false;
    std::size_t start = 0;
    // The comparison includes the end, so a trailing comma yields one last empty part, which is
    // reported. For "2,5" start goes 0, 2, 4, and 4 is past the size of 3, which ends the loop.
    while (start <= text.size()) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        const std::string_view part(text.data() + start, comma - start);
        int number = 0;
        if (ReadSchoolNumber(part, number)) {
            // A number that names no school still loads as one.
            const auto school = static_cast<MagicSchool>(number);
            spellsInInventory.push_back(school);
            // Cooldowns are not part of the stored text; a loaded spell is ready at once.
            skillsCDs[school] = 0.0f;
        } else {
            unreadable = true;
            Log::Error("\"{}\": \"{}\" is not a school number; that part is skipped", ArmsInHandKey, part);
        }
        start = comma + 1;
    }
    // Kept aside before the list is next written.
    if (unreadable) unreadableArmsText = text;
}

void PlayerController::StoreOwnedSpells() {
    // The unreadable original goes under a second key before the list overwrites it. The reset
    // makes this happen once per load, so later stores do not write the copy again.
    if (unreadableArmsText) {
        PlayerPrefs::SetString(std::string(ArmsInHandKey) + ".bak", *unreadableArmsText);
        unreadableArmsText.reset();
    }
    // Writes the numbers in list order with commas between them, the form LoadOwnedSpells reads
    // back.
    std::string text;
    for (MagicSchool school : spellsInInventory) {
        if (!text.empty()) text += ',';
        text += std::to_string(EnumValue(school));
    }
    PlayerPrefs::SetString(ArmsInHandKey, text);
}

void PlayerController::GiveDefaultTools() {
    // GiveNewArm skips spells already owned, so this can be called on a filled list.
    for (MagicSchool school : defaultTools) GiveNewArm(school);
}

bool PlayerController::HasSpell(MagicSchool school) const {
    return std::find(spellsInInventory.begin(), spellsInInventory.end(), school) != spellsInInventory.end();
}

void PlayerController::GiveNewArm(MagicSchool school) {
    // An owned spell is left alone, including its running cooldown, and nobody is notified a
    // second time.
    if (HasSpell(school)) return;
    skillsCDs[school] = 0.0f;
    // The spell joins the list before the quest and UI calls, so HasSpell is already true if they
    // ask for it.
    spellsInInventory.push_back(school);
    if (questsManager) questsManager->OnToolEarned(school);
    if (uiController) uiController->TryAddSkillOnPanel(school);
    StoreOwnedSpells();
}

void PlayerController::ResetArmsState() {
    // The empty list is stored before the defaults are granted, so the old spells leave the
    // storage even when defaultTools is empty. The cooldowns are cleared first as well, because
    // each grant adds its own entry.
    spellsInInventory.clear();
    StoreOwnedSpells();  // the empty list
    skillsCDs.clear();
    GiveDefaultTools();
}

// --- Rigs -------------------------------------------------------------------------

const ArmInHand* PlayerController::FindRig(MagicSchool school) const {
    // The first rig of a school wins. The result points into armsInHand, so it must not be kept
    // across a change of that vector.
    for (const ArmInHand& arm : armsInHand)
        if (arm.armType == school) return &arm;
    return nullptr;
}

const ArmInHand* PlayerController::UsableRig(MagicSchool school) const {
    // Each link is looked up only if the one before exists: rig entry, object, weapon controller,
    // record. A non-null result therefore promises all four, which EquipArm relies on.
    const ArmInHand* arm = FindRig(school);
    const GameObject* rig = arm ? arm->ArmInstance() : nullptr;
    const WeaponController* controller = rig ? rig->GetComponent<WeaponController>() : nullptr;
    if (controller && controller->weaponInfo) return arm;
    // insert reports true just for the first entry of a school, so a broken rig logs one error
    // instead of one at each attempt to equip it.
    if (rigProblemsLogged.insert(school).second)
        Log::Error("{}: the {} spell has {}; it cannot be equipped", gameObject().name(), EnumName(school),
                   !arm ? "no rig" : !rig ? "a rig without its object"
                   : !controller ? "a rig without a weapon controller" : "a weapon controller without its record");
    return nullptr;
}

const ArmInHand* PlayerController::CurrentRig() const {
    // The index counts positions in armsInHand, not in the owned list. Outside the range there is
    // no current rig, and callers must accept null.
    if (currentSpellIndex < 0 || currentSpellIndex >= static_cast<int>(armsInHand.size())) return nullptr;
    return &armsInHand[static_cast<std::size_t>(currentSpellIndex)];
}

Ref<WeaponController> PlayerController::GetWeaponControllerForSpell(MagicSchool school) const {
    const ArmInHand* arm = FindRig(school);
    GameObject* rig = arm ? arm->armInstance.Get() : nullptr;
    return rig ? Ref<WeaponController>(rig->GetComponent<WeaponController>()) : Ref<WeaponController>();
}

Ref<WeaponInfo> PlayerController::GetWeaponInfo(MagicSchool school) const {
    const Ref<WeaponController> controller = GetWeaponControllerForSpell(school);
    return controller ? controller->weaponInfo : Ref<WeaponInfo>();
}

std::vector<Ref<WeaponInfo>> PlayerController::GetWeaponInfos() const {
    std::vector<Ref<WeaponInfo>> out;
    out.reserve(armsInHand.size());
    // The result has one entry per rig in the same order, so positions match armsInHand. A rig
    // without a record gives an empty reference, which callers have to test for.
    for (const ArmInHand& arm : armsInHand) out.push_back(GetWeaponInfo(arm.armType));
    return out;
}

std::vector<Ref<WeaponInfo>> PlayerController::GetEquippedWeapons() const {
    std::vector<Ref<WeaponInfo>> out;
    // The order is that of the rigs, not the order in which spells were earned, and an owned spell
    // without a rig does not appear.
    for (const ArmInHand& arm : armsInHand)
        if (HasSpell(arm.armType)) out.push_back(GetWeaponInfo(arm.armType));
    return out;
}

Ref<WeaponInfo> PlayerController::GetCurrentWeaponInfo() const { return GetWeaponInfo(currentMagic); }

PrefabTemplate<Projectile> PlayerController::GetCurrentProjectileInHands() const {
    const Ref<WeaponInfo> info = GetCurrentWeaponInfo();
    return info ? info->projectilePrefab : PrefabTemplate<Projectile>();
}

Transform* PlayerController::GetMuzzle() const { return muzzleTransform.Get(); }

WeaponController* PlayerController::GetWeaponController() const { return weaponController.Get(); }

// --- Equipping -------------------------------------------------------------------------

void PlayerController::EquipArm(MagicSchool school) {
    // 1. Owned, and with a rig that can fire it (a broken rig is logged once).
    if (!HasSpell(school)) return;
    // This test comes before any change, so a refused spell leaves the current one fully equipped.
    const ArmInHand* chosen = UsableRig(school);
    if (!chosen) return;
    // 2.
    ShowFlyVisuals(false);
    // 3.
    for (const ArmInHand& arm : armsInHand) {
        // Shows the chosen rig and hides the others, calling SetActive only where the state
        // differs.
        if (GameObject* rig = arm.ArmInstance(); rig && rig->activeSelf() != (arm.armType == school))
            rig->SetActive(arm.armType == school);
    }
    // Needs no null tests: UsableRig has already found the object and its weapon controller.
    WeaponController* controller = chosen->ArmInstance()->GetComponent<WeaponController>();
    weaponController = Ref<WeaponController>(controller);
    controller->SetOwner(this);
    // The bonus is a fraction added to 1, so 0.25 scales by 1.25; without a game controller the
    // scale is 1.
    controller->Scale(1.0f + (gameController ? gameController->GetMagicDamageBonus(school) : 0.0f));
    handsAnimator = chosen->armAnimator;
    // 4. Aiming again, with the rig of before.
    if (playerState == PlayerState::Aiming) {
        SetAimState();
        preparedToCast = true;
    }
    // 5-6.
    currentWeaponInfo = controller->weaponInfo;
    // The distance from the start of the vector is the index: a rig that is third in the list
    // gives 2. CurrentRig uses it from here on, so the arrow and fly visuals now belong to the new
    // rig.
    currentSpellIndex = static_cast<int>(chosen - armsInHand.data());
    // The old school must be saved before the next line overwrites it. Equipping the current spell
    // again makes both equal.
    lastMagic = currentMagic;
    currentMagic = school;
    // 7. A carried item moves to the new hands.
    if (HoldableObjectController* slot = holdableObjectController.Get()) {
        Ref<HoldableObject> item;
        // The item is attached again only if the slot really gave one up. A rig without a holder
        // object passes null as the parent.
        if (slot->ThrowoutHoldableObject(transform().parent(), item)) {
            GameObject* holder = chosen->StuffHolder();
            slot->AddHoldableObject(item.Get(), holder ? &holder->transform() : nullptr);
        }
    }
}

// --- Mana and cooldowns -------------------------------------------------------------------

bool PlayerController::IsEnoughManaForSpell() const {
    // Compares with the base cost alone. Starting a cast does not repeat this test, so callers who
    // want it must ask first.
    const Ref<WeaponInfo> info = GetWeaponInfo(currentMagic);
    return info && currentMana >= info->castCostBase;
}

float PlayerController::GetSkillCooldown(MagicSchool school) const {
    // Uses find rather than the index operator, so asking about an unknown school returns 0
    // without adding an entry.
    const auto it = skillsCDs.find(school);
    return it == skillsCDs.end() ? 0.0f : it->second;
}

void PlayerController::SetSkillCooldown(MagicSchool school, float cooldown) { skillsCDs[school] = cooldown; }

void PlayerController::SpendCastMana(float dt) {
    // Blink is exempt from the running cost, since its effect comes when the cast is stopped. It
    // still pays the base cost at the start.
    if (!isCastingSpell || currentMagic == MagicSchool::Blink || isEndlessMana || isFreezeHpMp) return;
    const WeaponInfo* info = currentWeaponInfo.Get();
    if (info) currentMana -= info->castCostPerSecond * dt;
    // Mana can already be below 0 from the base cost, so the test covers both ways of running out.
    // With 0.1 left and 10 per second, a step of 0.02 s gives -0.1; the cast is stopped and mana
    // returns to 0.
    if (currentMana <= 0.0f) {
        if (uiController) uiController->OnSpellCastingEnd();
        StopMagicCasting();
        currentMana = 0.0f;
    }
}

void PlayerController::TickCooldowns(float dt) {
    for (auto& [school, left] : skillsCDs) {
        // A finished cooldown stays in the map at 0 and is skipped. The clamp below keeps a long
        // step from leaving a negative rest.
        if (left <= 0.0f) continue;
        left -= dt;
        if (left < 0.0f) left = 0.0f;
    }
}

// --- Aiming and casting -------------------------------------------------------------------

SoundType PlayerController::PrepareSound(MagicSchool school) {
    switch (school) {
        case MagicSchool::Fire: return SoundType::PrepareFire;
        case MagicSchool::Frost: return SoundType::PrepareFrost;
        case MagicSchool::Telekinesis: return SoundType::PrepareTelekinesis;
        case MagicSchool::BlackHole: return SoundType::PrepareBlackHole;
        case MagicSchool::Poison: return SoundType::PreparePoison;
        case MagicSchool::Electricity: return SoundType::PrepareElectricity;
        case MagicSchool::Earth: return SoundType::PrepareEarth;
        // Schools without a sound of their own return None, which SetAimState hands to PlayClip
        // like the rest.
        default: return SoundType::None;
    }
}

SoundType PlayerController::CastSound(MagicSchool school) {
    switch (school) {
        case MagicSchool::Fire: return SoundType::CastFire;
        case MagicSchool::Frost: return SoundType::CastFrost;
        case MagicSchool::Telekinesis: return SoundType::CastTelekinesis;
        case MagicSchool::BlackHole: return SoundType::CastBlackHole;
        case MagicSchool::Poison: return SoundType::CastPoison;
        case MagicSchool::Electricity: return SoundType::CastElectricity;
        case MagicSchool::Earth: return SoundType::CastEarth;
        default: return SoundType::None;
    }
}

void PlayerController::ShowDecorativeArrow(bool shown) {
    const ArmInHand* rig = CurrentRig();
    GameObject* arrow = rig ? rig->DecorativeArrow() : nullptr;
    if (arrow && arrow->activeSelf() != shown) arrow->SetActive(shown);
}

// Cancels the preparation and its arrow but leaves isCastingSpell alone; ending a cast is the work
// of StopMagicCasting.
void PlayerController::MagicReset() {
    preparedToCast = false;
    ShowDecorativeArrow(false);
}

void PlayerController::SetAimState() {
    // Has no effect when the hero is aiming already, yet the sound and the arrow below still
    // follow.
    ChangeState(PlayerState::Aiming);
    if (soundManager) soundManager->PlayClip(PrepareSound(currentMagic), AudioSourceType::Effects);
    ShowDecorativeArrow(true);
}

void PlayerController::PrepareToCast() { preparedToCast = true; }

void PlayerController::OnShootBegin() {}

void PlayerController::StartMagicCasting() {
    // Without the spell's record there is nothing to cast.
    const WeaponInfo* info = currentWeaponInfo.Get();
    if (!info) return;
    // 1. The cost is not tested here: mana may go below 0.
    if (!isEndlessMana && !isFreezeHpMp) currentMana -= info->castCostBase;
    // 2-4.
    if (questsManager) questsManager->OnToolUsed(currentMagic);
    // The cooldown begins with the cast, not at its end, so a long cast uses up part or all of it.
    skillsCDs[currentMagic] = info->coolingTime;
    isCastingSpell = true;
    preparedToCast = true;
    // 5-6. The tick fires at its first update: the sound plays again at the next frame.
    const SoundType sound = CastSound(currentMagic);
    if (soundManager) soundManager->PlayClip(sound, AudioSourceType::Effects);
    // Replaces the repeating sound of an earlier cast. The sound is captured by value, so a later
    // change of spell does not alter what this timer repeats.
    magicSoundProc.emplace(
        [this, sound] {
            if (soundManager) soundManager->PlayClip(sound, AudioSourceType::Effects);
        },
        TimingMagicSound);
    // 7.
    if (currentMagic == MagicSchool::Stealth) {
        // Leaves before the weapon starts firing and before inStealth is cleared below, which
        // would undo the spell just begun.
        StartStealth();
        return;
    }
    // 8. Out of stealth at once; nothing else of its end runs.
    inStealth = false;
    ShowDecorativeArrow(true);
    if (WeaponController* controller = weaponController.Get()) controller->SetShooting(true, nullptr);
    // During an alternative attack the hands do not get the cast animation; the weapon still
    // fires.
    if (!isAlternativeAttackUsedNow)
        if (Animator* hands = handsAnimator.Get()) hands->SetBool(HandsCastAnimHash, true);
}

void PlayerController::StopMagicCasting() {
    MagicReset();
    // Both steps are needed: the clip stops now, and dropping the timer keeps it from starting
    // again.
    if (soundManager) soundManager->StopClip();
    magicSoundProc.reset();
    ShowDecorativeArrow(false);
    if (WeaponController* controller = weaponController.Get()) controller->SetShooting(false, nullptr);
    if (Animator* hands = handsAnimator.Get()) hands->SetBool(HandsCastAnimHash, false);
    // Blink takes place when its cast is stopped. isCastingSpell has to be read before it is
    // cleared on the next line, otherwise a stop without a running cast could not be told apart
    // and would teleport the hero.
    if (currentMagic == MagicSchool::Blink && isCastingSpell) DoBlink();
    isCastingSpell = false;
}

// --- Blink -------------------------------------------------------------------------------

bool PlayerController::CenterRay(Ray& ray) const {
    // The main camera is preferred and the kept one is the fallback. With neither, the ray is left
    // unset and the result is false, so callers must test it first.
    Camera* eye = Camera::main();
    if (!eye) eye = cameraController.Get();
    if (!eye) return false;
    ray = eye->ViewportPointToRay(Vector3(0.5f, 0.5f, 0.0f));
    return true;
}

void PlayerController::PlaceBlinkMarker() {
    GameObject* marker = blinkPointObject.Get();
    if (!marker) return;
    Ray ray;
    RaycastHit hit;
    // The marker follows the ground under the screen centre and is hidden when no ground lies
    // within BlinkMarkerDistance.
    if (CenterRay(ray) && Physics::Raycast(ray, hit, BlinkMarkerDistance, groundMask)) {
        marker->transform().SetPosition(hit.point);
        if (!marker->activeSelf()) marker->SetActive(true);
    } else if (marker->activeSelf()) {
        marker->SetActive(false);
    }
}

void PlayerController::DropFrom(const Vector3& point) {
    RaycastHit ground;
    // With no ground below the point within BlinkDropDistance the blink is dropped: the hero stays
    // where he is and no effect plays.
    if (!Physics::Raycast(point, Vector3::down(), ground, BlinkDropDistance, groundMask)) return;
    TeleportTo(ground.point);
    if (ParticleSystem* effect = blinkEffect.Get()) effect->Play(true);
    if (GameObject* marker = blinkPointObject.Get()) marker->SetActive(false);
}

void PlayerController::DoBlink() {
    const WeaponInfo* info = currentWeaponInfo.Get();
    Ray ray;
    if (!info || !CenterRay(ray)) return;
    const float reach = info->shootDistance;
    const Vector3 at = transform().position();
    // Steps one unit back towards the hero, so he does not end up inside the obstacle: hit at 10
    // units away, the point becomes 9 units away.
    const auto backFromObstacle = [&at](const Vector3& p) { return p - (p - at).normalized(); };
    RaycastHit ground, obstacle;
    if (Physics::Raycast(ray, ground, reach, groundMask)) {
        // The second ray is cut at the ground hit, so an obstacle behind that spot does not
        // matter. One in front of it stops the blink there, and DropFrom finds the floor beneath.
        if (Physics::Raycast(ray, obstacle, ground.distance, obstaclesMask)) {
            DropFrom(backFromObstacle(obstacle.point));
        } else {
            TeleportTo(ground.point);
            if (ParticleSystem* effect = blinkEffect.Get()) effect->Play(true);
            if (GameObject* marker = blinkPointObject.Get()) marker->SetActive(false);
        }
    } else if (Physics::Raycast(ray, obstacle, reach, obstaclesMask)) {
        DropFrom(backFromObstacle(obstacle.point));
    } else {
        // With nothing hit, the hero goes along his own forward instead of the camera ray. The
        // distance is one unit short of the reach: 10 gives 9.
        DropFrom(at + transform().forward() * (reach - 1.0f));
    }
}

// --- Kick --------------------------------------------------------------------------------

bool PlayerController::CanKick() const {
    const WeaponController* controller = weaponController.Get();
    // The kick is available when no weapon is equipped or when its alternative fire is not ready.
    return !controller || !controller->IsAlternativeFireReady();
}

void PlayerController::Kick() {
    // Under the death screen the keys stay live: a dead hero does not kick.
    if (currentHealth <= 0.0f) return;
    if (PlayableDirector* director = kickDirector.Get()) {
        // With a director this call starts the timeline and makes no strike itself. Without one
        // the strike lands at once.
        director->Play();
        return;
    }
    KickStrike();
}

namespace {

// What a kick acts on in one object, the first of each kind, found in one
// pass: engine parts (transform, colliders, bodies) take one type test each.
struct KickReceivers {
    PatrollingBot* bot = nullptr;
    // One component can fill several slots, for example a bot that also implements this interface,
    // so a kick may act on it in more than one way.
    ITelekinetic* telekinetic = nullptr;
    ActivatableContainer* chest = nullptr;
    KickLootGenerator* lootGenerator = nullptr;
    IceCube* ice = nullptr;  // glass too
    BarrelDestructibleProps* barrel = nullptr;
};

template <class T>
void TakeFirst(T*& slot, MonoBehaviour& behaviour) {
    // A filled slot is kept and saves the cast. dynamic_cast gives null for a component of another
    // type, which leaves the slot open for the next one.
    if (!slot) slot = dynamic_cast<T*>(&behaviour);
}

KickReceivers FindKickReceivers(const GameObject& go) {
    KickReceivers r;
    for (const auto& component : go.components()) {
        // Components already marked for destruction are left out, as an earlier hit of the same
        // kick may have caused that.
        if (component->isDestroyPending()) continue;
        auto* behaviour = dynamic_cast<MonoBehaviour*>(component.get());
        if (!behaviour) continue;
        TakeFirst(r.bot, *behaviour);
        TakeFirst(r.telekinetic, *behaviour);
        TakeFirst(r.chest, *behaviour);
        TakeFirst(r.lootGenerator, *behaviour);
        TakeFirst(r.ice, *behaviour);
        TakeFirst(r.barrel, *behaviour);
    }
    return r;
}

}  // namespace

void PlayerController::KickStrike() {
    const Vector3 at = transform().position();
    // The results go into the shared hits buffer, whose size limits how many objects one kick
    // reaches. Triggers are included in the sweep.
    const int count = Physics::SphereCastNonAlloc(at, kKickRadius, transform().forward(), hits, kKickDistance,
                                                  obstaclesMask, QueryTriggerInteraction::Collide);
    for (int i = 0; i < count; ++i) {
        const Collider* collider = hits[static_cast<std::size_t>(i)].collider();
        if (!collider) continue;  // gone while an earlier hit was handled
        const KickReceivers r = FindKickReceivers(collider->gameObject());
        // Dead bots get no push from this branch, but the other kinds of receiver on the same
        // object are still handled.
        if (r.bot && !r.bot->IsDead()) {
            const KickPush& p = r.bot->IsFrozen() ? kFrozenBotKick : kBotKick;
            r.bot->Push(p.force, at, kKickPushRadius, p.damage, p.upwards, nullptr);
        }
        // Wears down the resistance of each telekinetic object hit; the actual shove is kept for
        // the first hit, after the loop.
        if (r.telekinetic) r.telekinetic->ReduceTelekinesisResistance(kKickResistanceWear);
        if (r.chest && !r.chest->IsPremium()) r.chest->StartLootingProcess();
        if (r.lootGenerator) r.lootGenerator->Kick();
        if (r.ice) r.ice->Explode();
        if (r.barrel) r.barrel->KickFromPlayer(kKickBarrelForce, kKickBarrelDamage);
    }
    if (count > 0) {
        // The collider is fetched again, because the loop may have destroyed the object since.
        // Only the first entry of the buffer is considered: if it is not telekinetic, no later one
        // takes its place.
        if (const Collider* first = hits[0].collider())
            if (ITelekinetic* telekinetic = first->gameObject().GetComponent<ITelekinetic>())
                telekinetic->Push(kFirstTelekineticKick.force, at, kKickPushRadius, kFirstTelekineticKick.damage,
                                  kFirstTelekineticKick.upwards, nullptr);
    }
}

// --- Kill log, ice blocks, level-up ------------------------------------------------------

void PlayerController::OnEnemyKilled(PatrollingBot* enemy) {
    // Keeps the title, not the bot, so the record stays usable after the bot is gone. Repeated
    // kills add repeated titles.
    if (enemy) killedEnemiesPerLevel.push_back(enemy->title);
}

bool PlayerController::IsEnemyKilled(const std::string& name) const {
    // Matches part of a title: "Troll" is found in "Ice Troll". The comparison is case-sensitive.
    return std::any_of(killedEnemiesPerLevel.begin(), killedEnemiesPerLevel.end(),
                       [&name](const std::string& title) { return title.find(name) != std::string::npos; });
}

void PlayerController::OnIceCubeSpawn(IceCube* cube) {
    if (!cube) return;
    // Cubes that are gone are removed before counting, so they do not take up places under the
    // limit.
    std::erase_if(iceCubesSpawned, [](const Ref<IceCube>& c) { return !c; });
    // A cube already in the list is not added twice, which would make it count double.
    if (std::find(iceCubesSpawned.begin(), iceCubesSpawned.end(), cube) != iceCubesSpawned.end()) return;
    // New cubes go to the back, so the front is the oldest and makes room when the limit is
    // reached.
    if (static_cast<int>(iceCubesSpawned.size()) >= IceCubeSpawnClamp) {
        // Its Die unregisters it; it leaves the list even when that did nothing.
        const Ref<IceCube> oldest = iceCubesSpawned.front();
        // oldest is a copy of the reference, not a reference into the vector: Die can remove the
        // element while it runs, and the erase below still needs the value.
        oldest->Die();
        std::erase(iceCubesSpawned, oldest);
    }
    iceCubesSpawned.emplace_back(cube);
}

void PlayerController::OnIceCubeDestroy(IceCube* cube) {
    // Also drops references to cubes that have vanished. Calling it for a cube not in the list
    // does no harm to the others.
    std::erase_if(iceCubesSpawned, [cube](const Ref<IceCube>& c) { return !c || c == cube; });
}

std::vector<Ref<IceCube>> PlayerController::GetIceCubes() const {
    std::vector<Ref<IceCube>> out;
    for (const Ref<IceCube>& c : iceCubesSpawned)
        if (c) out.push_back(c);
    return out;
}

void PlayerController::OnLevelUp() {
    if (ParticleSystem* effect = levelUpEffect.Get()) effect->Play(true);
    // EquipArm computes the scale once, when the spell is taken up, so the held weapon needs it
    // computed again to pick up a changed bonus.
    if (WeaponController* controller = weaponController.Get())
        controller->Scale(1.0f + (gameController ? gameController->GetMagicDamageBonus(currentMagic) : 0.0f));
}

bool PlayerController::IsHeavyBodyForwardToThrow(Ref<ITelekinetic>& telekinetic, float distanceRay) const {
    // The output is cleared first, so a false result cannot leave an object from an earlier call
    // in it.
    telekinetic = Ref<ITelekinetic>();
    Ray ray;
    RaycastHit hit;
    // The ray tests all layers, so the nearest thing under the screen centre decides: a
    // telekinetic object behind a wall is not found.
    if (!CenterRay(ray) || !Physics::Raycast(ray, hit, distanceRay, Physics::AllLayers)) return false;
    const Collider* collider = hit.collider();
    ITelekinetic* found = collider ? collider->gameObject().GetComponent<ITelekinetic>() : nullptr;
    telekinetic = Ref<ITelekinetic>(found);
    return found != nullptr;
}

// Read by StartMagicCasting, so it has to be set before the cast begins to keep the hands'
// animation out.
void PlayerController::SetStatusAlternativeFire(bool toogle) { isAlternativeAttackUsedNow = toogle; }

void PlayerController::SetFocusState(bool) {}

}  // namespace sky
