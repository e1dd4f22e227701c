/*
 * Gathers hits of one school into a charge and, when it is full, applies a whole list of level
 * effects in one go. GetDamage filters each hit by school and level, adds it to currDurability and
 * calls Die once that reaches scaledDurability, which Start derives from durability and difficulty
 * and ScalePower can change. Die sets wasActivated, which lets Update drain the charge through
 * Heal if regenRate is positive; when the drain reaches zero, Update calls ResetState and charging
 * can begin again. Start must inject the managers before it registers with them.
 */
#include "world/DamageActivator.h"

#include <algorithm>

#include <fmt/format.h>

#include "bots/BarsController.h"
#include "bots/BotCanvas.h"
#include "bots/IEnemiesManager.h"
#include "engine/anim/Animator.h"
#include "engine/anim/PlayableDirector.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderCodecs.h"
#include "flow/IGameController.h"
#include "flow/IQuestsManager.h"
#include "framework/SystemsManager.h"
#include "services/AnalyticsManager.h"
#include "ui/IGameUIController.h"
#include "world/CumulativeTrigger.h"
#include "world/ILevelEntitiesManager.h"

namespace sky {

void DamageActivator::Describe(TypeBuilder<DamageActivator>& t) {
    t.Base<MonoBehaviour>();
    t.Field("entityLevel", &DamageActivator::entityLevel);
    t.Field("neededMagic", &DamageActivator::neededMagic);
    t.Field("cumulativeTrigger", &DamageActivator::cumulativeTrigger);
    t.Field("scriptsToActivate", &DamageActivator::scriptsToActivate);
    t.Field("objectsToActivate", &DamageActivator::objectsToActivate);
    t.Field("objectsToDeactivate", &DamageActivator::objectsToDeactivate);
    t.Field("bodiesToActivate", &DamageActivator::bodiesToActivate);
    t.Field("animatorsToActivate", &DamageActivator::animatorsToActivate);
    t.Field("renderersToChange", &DamageActivator::renderersToChange);
    t.Field("newRenderersMaterial", &DamageActivator::newRenderersMaterial);
    t.Field("rbImpulse", &DamageActivator::rbImpulse);
    t.Field("directorToPlay", &DamageActivator::directorToPlay);
    t.Field("title", &DamageActivator::title);
    t.Field("activatorCanvas", &DamageActivator::activatorCanvas);
    t.Field("barsController", &DamageActivator::barsController);
    t.Field("regenRate", &DamageActivator::regenRate).NonNegative();
    t.Field("activationIndicator", &DamageActivator::activationIndicator);
    t.Field("durability", &DamageActivator::durability).Positive();
    t.Field("scalePower", &DamageActivator::scalePower);
    t.Inject("enemiesManager", &DamageActivator::enemiesManager);
    t.Inject("questsManager", &DamageActivator::questsManager);
    t.Inject("analyticsManager", &DamageActivator::analyticsManager);
    t.Inject("gameUIController", &DamageActivator::gameUIController);
    t.Inject("gameController", &DamageActivator::gameController);
    t.Inject("levelEntitiesManager", &DamageActivator::levelEntitiesManager);
}

// --- Life cycle ---------------------------------------------------------------------------

void DamageActivator::Start() {
    SystemsManager::InjectSystemsTo(this);
    if (IEnemiesManager* manager = enemiesManager.Get()) manager->RegisterDamageActivator(this);
    if (ILevelEntitiesManager* registry = levelEntitiesManager.Get()) registry->RegisterLevelEntity(this);
    currDurability = 0.0f;
    // Without a game controller the modifier is 1. For example, durability 100 at difficulty 1.5
    // needs a charge of 150.
    const float difficulty = gameController ? gameController->GetDifficultyModifier() : 1.0f;
    scaledDurability = durability * difficulty;
    if (GameObject* indicator = activationIndicator.Get()) indicator->SetActive(false);
    if (BotCanvas* canvas = activatorCanvas.Get()) canvas->SetLevel(entityLevel);
}

// Called on disable as well as on destroy, so both managers let go of the switch whichever comes
// first.
void DamageActivator::Unregister() {
    if (IEnemiesManager* manager = enemiesManager.Get()) manager->UnregisterDamageActivator(this);
    if (ILevelEntitiesManager* registry = levelEntitiesManager.Get()) registry->UnregisterLevelEntity(this);
}

void DamageActivator::OnDisable() { Unregister(); }

void DamageActivator::OnDestroy() { Unregister(); }

void DamageActivator::Update() {
    const float dt = Time::deltaTime();
    // The refusal cooldown has to run before the early return below, or it would stand still on a
    // switch that is not discharging.
    if (combatTextDelay > 0) combatTextDelay -= dt;
    // A partly charged switch that has not activated yet keeps its charge: decay starts only after
    // Die has run.
    if (!wasActivated || regenRate <= 0 || currDurability <= 0) return;
    Heal(regenRate * dt);
    // Heal clamps at exactly 0, so the frame that uses up the last of the charge is also the one
    // that resets the switch.
    if (currDurability <= 0) ResetState();
}

// --- Charging -------------------------------------------------------------------------------

void DamageActivator::ShowCharge() {
    if (BotCanvas* canvas = activatorCanvas.Get()) {
        canvas->SetActive(true);
        canvas->SetHealthValues(currDurability, scaledDurability);
    }
}

void DamageActivator::ShowRefusal(const std::string& text, bool isPeriodical) {
    // Periodic hits leave without touching the cooldown, so they cannot hold back the text for a
    // direct hit.
    if (isPeriodical || combatTextDelay > 0) return;
    combatTextDelay = CombatTextIntervalMin;
    if (IGameUIController* ui = gameUIController.Get())
        ui->ShowStatusText(text, transform().position(), Color(1.0f, 0.0f, 0.0f, 1.0f));
}

void DamageActivator::GetDamage(float damage, MagicSchool magicSchool, bool isPeriodical) {
    // A full switch ignores hits; otherwise each further hit would run Die and its reports again.
    if (currDurability >= scaledDurability) return;
    if (magicSchool != neededMagic) {
        ShowRefusal(MagicSchoolDisplayName(neededMagic) + " spell required", isPeriodical);
        return;
    }
    // With no game controller the hero counts as level 1, which is enough only for switches with
    // an entityLevel of 1 or less.
    const int level = gameController ? gameController->GetMagicLevel(magicSchool) : 1;
    if (level < entityLevel) {
        ShowRefusal(fmt::format("{0} Lvl {1} required", MagicSchoolDisplayName(magicSchool), entityLevel), isPeriodical);
        return;
    }
    // The sum is not capped: 90 of 100 plus a hit of 25 gives 115, and it stays there until Heal
    // clamps it.
    currDurability += damage;
    // The bar is shown before the check for full because Die hides the canvas; the other way round
    // it would stay visible after activation.
    ShowCharge();
    if (currDurability >= scaledDurability) Die();
}

void DamageActivator::Heal(float amount) {
    // std::clamp requires a lower bound no greater than the upper one, hence the inner max with 0.
    currDurability = std::clamp(currDurability - amount, 0.0f, std::max(scaledDurability, 0.0f));
    ShowCharge();
}

// Works from durability and not from the last scaled value, so repeated calls do not compound.
void DamageActivator::ScalePower(float scale) {
    if (scale <= 0 || !scalePower) return;
    const float difficulty = gameController ? gameController->GetDifficultyModifier() : 1.0f;
    const float scaled = durability * scale * difficulty;
    // Keeps the filled fraction: 75 of 150 rescaled to 300 becomes 150. Before Start the full
    // charge is still 0, and the test avoids dividing by it.
    currDurability = scaledDurability > 0 ? currDurability / scaledDurability * scaled : 0.0f;
    scaledDurability = scaled;
}

// --- Activation and reset ------------------------------------------------------------------

void DamageActivator::Die() {
    if (BotCanvas* canvas = activatorCanvas.Get()) canvas->SetActive(false);
    if (GameObject* indicator = activationIndicator.Get()) indicator->SetActive(true);
    for (const Ref<GameObject>& o : objectsToActivate)
        if (GameObject* go = o.Get()) go->SetActive(true);
    for (const Ref<Behaviour>& s : scriptsToActivate)
        if (Behaviour* script = s.Get()) script->SetEnabled(true);
    for (const Ref<GameObject>& o : objectsToDeactivate)
        if (GameObject* go = o.Get()) go->SetActive(false);
    for (const Ref<Animator>& a : animatorsToActivate)
        if (Animator* animator = a.Get()) animator->SetEnabled(true);
    for (const Ref<Rigidbody>& b : bodiesToActivate)
        if (Rigidbody* released = b.Get()) {
            // A kinematic body does not respond to forces, so it is released first, and the flag
            // is read back before the impulse is given.
            released->SetIsKinematic(false);
            if (!released->isKinematic()) released->AddForce(rbImpulse, ForceMode::Impulse);
        }
    if (PlayableDirector* director = directorToPlay.Get()) director->Play();
    // This count-up may be the one that reaches the trigger's threshold, in which case its effects
    // run inside this call, before the rest of this method.
    if (CumulativeTrigger* trigger = cumulativeTrigger.Get()) trigger->Increment();
    for (const Ref<MeshRenderer>& r : renderersToChange)
        if (MeshRenderer* renderer = r.Get()) renderer->SetSharedMaterial(newRenderersMaterial);
    if (IQuestsManager* quests = questsManager.Get()) quests->OnPuzleSolved(title);
    if (AnalyticsManager* analytics = analyticsManager.Get()) analytics->SendEnvironmentActivationEvent(title);
    // Only the enemies manager drops the switch here; it stays registered as a level entity until
    // it is disabled or destroyed.
    UnregisterFromEnemiesManager();
    wasActivated = true;
}

void DamageActivator::UnregisterFromEnemiesManager() {
    if (IEnemiesManager* manager = enemiesManager.Get()) manager->UnregisterDamageActivator(this);
}

// Leaves scaledDurability alone, so the next round needs the same charge, including any ScalePower
// change.
void DamageActivator::ResetState() {
    currDurability = 0.0f;
    if (BotCanvas* canvas = activatorCanvas.Get()) canvas->SetActive(false);
    if (GameObject* indicator = activationIndicator.Get()) indicator->SetActive(false);
    wasActivated = false;
    // The lists are set to the opposite of what Die set, not to a remembered state: an object that
    // was already active before activation ends up hidden.
    for (const Ref<GameObject>& o : objectsToActivate)
        if (GameObject* go = o.Get()) go->SetActive(false);
    for (const Ref<Behaviour>& s : scriptsToActivate)
        if (Behaviour* script = s.Get()) script->SetEnabled(false);
    for (const Ref<GameObject>& o : objectsToDeactivate)
        if (GameObject* go = o.Get()) go->SetActive(true);
    for (const Ref<Animator>& a : animatorsToActivate)
        if (Animator* animator = a.Get()) animator->SetEnabled(false);
    if (PlayableDirector* director = directorToPlay.Get()) director->Stop();
    // Undoes the removal made in Die, so that the enemies manager knows the recharged switch
    // again.
    if (IEnemiesManager* manager = enemiesManager.Get()) manager->RegisterDamageActivator(this);
    if (BotCanvas* canvas = activatorCanvas.Get()) canvas->SetLevel(entityLevel);
}

// --- Aim, pointer, hit contract --------------------------------------------------------------

void DamageActivator::SetTargeted(bool value) {
    if (BarsController* bars = barsController.Get()) bars->IsObjectFocused = value;
}

// An empty title falls back to the object's name here, whereas Die passes the title to quests and
// analytics as it is.
std::string DamageActivator::GetEntityName() const { return title.empty() ? gameObject().name() : title; }

Transform* DamageActivator::GetPointerAnchor() const {
    const BotCanvas* canvas = activatorCanvas.Get();
    // The pointer aims at the canvas when there is one, otherwise at the switch itself.
    return canvas ? &canvas->transform() : &transform();
}

bool DamageActivator::HasConflictingDebuffs(MagicSchool, std::vector<Ref<DebuffInfo>>& debuffInfos) const {
    // The switch carries no debuffs, but the output is still cleared so that a caller reusing its
    // list does not read old entries as conflicts.
    debuffInfos.clear();
    return false;
}

bool DamageActivator::HasDebuff(MagicSchool, Ref<DebuffInfo>& debuffInfo) const {
    debuffInfo = Ref<DebuffInfo>();
    return false;
}

}  // namespace sky
