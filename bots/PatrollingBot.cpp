/*
 * Holds the body, health, services and visible signs of one enemy or civilian, which the state
 * classes read and steer. Waking finds the hero and the culler and registers the bot; the first
 * start then prepares what the states copy, builds them, and only afterwards sets health and
 * appearance. Current health also serves as the message to the enemies manager: when the bot is
 * switched off, a value of 0 or less is reported as a kill. The removal methods therefore set
 * health on purpose before they let the object go.
 */
#include "bots/PatrollingBot.h"

#include <algorithm>

#include "bots/AdditionalMagicResist.h"
#include "bots/BarsController.h"
#include "bots/BaseState.h"
#include "bots/BotAlertControl.h"
#include "bots/BotAnimatorController.h"
#include "bots/BotCanvas.h"
#include "bots/BotGun.h"
#include "bots/BotsActiveController.h"
#include "bots/BotsLevelLookup.h"
#include "bots/DialogCanvas.h"
#include "bots/IEnemiesManager.h"
#include "bots/PatrollingBotSpawner.h"
#include "bots/PlayerReachabilityForBulletChecker.h"
#include "bots/RagDoll.h"
#include "bots/TelekinesisResistCanvas.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "flow/DropInfo.h"
#include "flow/IDropManager.h"
#include "flow/IGameController.h"
#include "flow/IQuestsManager.h"
#include "framework/ArrowEventSO.h"
#include "framework/ISoundManager.h"
#include "framework/PoolSystem.h"
#include "framework/SystemsManager.h"
#include "hero/DebuffInfo.h"
#include "hero/PlayerController.h"
#include "ui/IGameUIController.h"
#include "world/DestroyedPartsThrower.h"
#include "world/ILevelEntitiesManager.h"

namespace sky {

// Ties each member to the name its value is bound under and to the range it has to keep. The
// strings are separate from the C++ names, so renaming a member does not change the key, while
// editing a string does.
void PatrollingBot::Describe(TypeBuilder<PatrollingBot>& t) {
    t.Base<MonoBehaviour>();
    t.Field("title", &PatrollingBot::title);
    t.Field("navAgent", &PatrollingBot::navAgent).NotEmpty();
    t.Field("arrowExplodeEvent", &PatrollingBot::arrowExplodeEvent);
    t.Field("patrollingBotSpawner", &PatrollingBot::patrollingBotSpawner);
    t.Field("botAnimatorController", &PatrollingBot::botAnimatorController).NotEmpty();
    t.Field("botGun", &PatrollingBot::botGun);
    t.Field("hitPivot", &PatrollingBot::hitPivot).NotEmpty();
    t.Field("headTramsform", &PatrollingBot::headTramsform).NotEmpty();
    t.Field("botLevel", &PatrollingBot::botLevel);
    t.Field("health", &PatrollingBot::health).Positive();
    t.Field("gettingUpTime", &PatrollingBot::gettingUpTime).NonNegative();
    t.Field("isVisible", &PatrollingBot::isVisible);
    t.Field("isFriendly", &PatrollingBot::isFriendly);
    t.Field("spawnInRagdollState", &PatrollingBot::spawnInRagdollState);
    t.Field("ragdoll", &PatrollingBot::ragdoll);
    t.Field("ragdollSkeleton", &PatrollingBot::ragdollSkeleton);
    t.Field("meleeAttackDistModifier", &PatrollingBot::meleeAttackDistModifier).Positive();
    t.Field("attackPeriod", &PatrollingBot::attackPeriod).Positive();
    t.Field("attackAnimLength", &PatrollingBot::attackAnimLength).NonNegative();
    t.Field("attackAngleOffset", &PatrollingBot::attackAngleOffset);
    t.Field("playerFarDetectDistance", &PatrollingBot::playerFarDetectDistance).NonNegative();
    t.Field("playerDetectAngle", &PatrollingBot::playerDetectAngle).NonNegative();
    t.Field("nearestBotsAlertRadius", &PatrollingBot::nearestBotsAlertRadius).NonNegative();
    t.Field("isCivilianNpc", &PatrollingBot::isCivilianNpc);
    t.Field("groundMask", &PatrollingBot::groundMask);
    t.Field("debuffVisuals", &PatrollingBot::debuffVisuals);
    t.Field("magicResists", &PatrollingBot::magicResists);
    t.Field("useAdditionalMagicResist", &PatrollingBot::useAdditionalMagicResist);
    t.Field("additionalMagicResist", &PatrollingBot::additionalMagicResist);
    t.Field("botModel", &PatrollingBot::botModel).NotEmpty();
    t.Field("botCanvas", &PatrollingBot::botCanvas).NotEmpty();
    t.Field("dialogCanvas", &PatrollingBot::dialogCanvas);
    t.Field("barsController", &PatrollingBot::barsController).NotEmpty();
    t.Field("meshes", &PatrollingBot::meshes);
    t.Field("defaultMaterial", &PatrollingBot::defaultMaterial).NotEmpty();
    t.Field("highlightMaterial", &PatrollingBot::highlightMaterial);
    t.Field("dropInfo", &PatrollingBot::dropInfo);
    t.Field("telekinesisResistance", &PatrollingBot::telekinesisResistance).NonNegative();
    t.Field("telekinesisTimeRecover", &PatrollingBot::telekinesisTimeRecover).NonNegative();
    t.Field("telekinesisDraggingOutlineMaterial", &PatrollingBot::telekinesisDraggingOutlineMaterial);
    t.Field("isHelpBegging", &PatrollingBot::isHelpBegging);
    t.Field("helpBeggingText", &PatrollingBot::helpBeggingText);
    t.Field("isRobot", &PatrollingBot::isRobot);
    t.Field("explosion", &PatrollingBot::explosion);
    t.Field("destroyedPartsThrower", &PatrollingBot::destroyedPartsThrower);
    // Injected services are no settings: they stay empty until FillServices has run.
    t.Inject("gameController", &PatrollingBot::gameController);
    t.Inject("gameUIController", &PatrollingBot::gameUIController);
    t.Inject("soundManager", &PatrollingBot::soundManager);
    t.Inject("enemiesManager", &PatrollingBot::enemiesManager);
    t.Inject("dropManager", &PatrollingBot::dropManager);
    t.Inject("questsManager", &PatrollingBot::questsManager);
    t.Inject("levelEntitiesManager", &PatrollingBot::levelEntitiesManager);
    // Registered by name, so the string has to follow the method if that is renamed.
    t.Method("DisablePushedFlag", &PatrollingBot::DisablePushedFlag);
}

PatrollingBot::PatrollingBot() = default;
// Both are defaulted here rather than inline because destroying the owned bullet checker needs its
// full type, which is included above.
PatrollingBot::~PatrollingBot() = default;

// --- Lifecycle -------------------------------------------------------------------

void PatrollingBot::FillServices() { SystemsManager::InjectSystemsTo(this); }

void PatrollingBot::OnEnable() {
    // Waking comes before the first start, so the services may still be empty here. Later wakes
    // find them filled and skip the injection.
    if (!enemiesManager) FillServices();
    // One scene walk per level serves every bot the culler wakes.
    const BotsLevelLookup::Found& found = world().System<BotsLevelLookup>().For(gameObject());
    // The hero is looked up again on each wake, so the bot does not keep one from before it was
    // switched off.
    playerController = found.hero;
    botsActiveController = Ref<IBotsActiveController>(found.culler.Get());
    if (BotCanvas* canvas = botCanvas.Get()) canvas->SetActive(false);
    // Pairs with the unregistering in OnDisable: a bot that is culled and woken again returns to
    // the manager's list, though Start does not run a second time.
    if (IEnemiesManager* manager = enemiesManager.Get()) manager->RegisterEnemy(this);
}

void PatrollingBot::Start() {
    // 1. Services, body material, walking speed, line-of-fire test.
    FillServices();
    // Until this is set SetTargeted takes the empty material for a debuff's and leaves the meshes
    // alone.
    currentMaterial = defaultMaterial;
    // Read before the states exist, because the panic state changes the agent's speed and computes
    // it from this value. Reading it later could take a panic speed for the walking speed.
    if (const NavMeshAgent* agent = navAgent.Get()) defaultMovingSpeed = agent->speed();
    playerReachabilityForBulletChecker = std::make_unique<PlayerReachabilityForBulletChecker>();
    startPosition = transform().position();
    // 2. The gun.
    if (BotGun* gun = botGun.Get())
        gun->Init(gameController.Get(), gameUIController.Get(), soundManager.Get(), 1.0f);
    // 3. The spawner among the parents.
    if (!patrollingBotSpawner)
        patrollingBotSpawner = Ref<PatrollingBotSpawner>(GetComponentInParent<PatrollingBotSpawner>(true));
    // State constructors copy the agent, the gun and the spawner from the bot, and the patrol
    // state draws its first target right there. Steps 1 to 3 therefore have to stay ahead of step
    // 5; a spawner found later would not reach states already built.
    const PatrollingBotSpawner* spawner = patrollingBotSpawner.Get();
    if (!spawner || spawner->PatrolPoints(this).empty())
        Log::Warning("{}: no spawner lists patrol points for the bot; it patrols its start position",
                     gameObject().name());
    // 4. Registered; arrow explosions heard.
    if (IEnemiesManager* manager = enemiesManager.Get()) manager->RegisterEnemy(this);
    // The flag allows one subscription per bot. It lasts until OnDestroy, not OnDisable, so
    // culling the bot does not drop it.
    if (ArrowEventSO* channel = arrowExplodeEvent.Get(); channel && !arrowSubscribed) {
        channel->Subscribe(this, &PatrollingBot::ArrowExplode);
        arrowSubscribed = true;
    }
    // 5. The states.
    BuildStates();
    // 6. Health; draggable unless it has no ragdoll or is friendly.
    maxHealth = currentHealth = health;
    // From here on OnDisable may judge the bot by its health, so the flag must not be set before
    // the health is.
    started = true;
    canBeDragged = true;
    if (!ragdoll || isFriendly) DisableDragging();
    // 7. Health bar.
    if (BotCanvas* canvas = botCanvas.Get()) canvas->SetHPBarVisibility(!isFriendly);
    // 8. The first solid collider of the bot's object.
    std::vector<Collider*> colliders;
    // Only the bot's own object is searched, not its children. When all its colliders are triggers
    // botCollider stays empty.
    gameObject().GetComponents(colliders);
    for (Collider* c : colliders)
        if (!c->isTrigger()) {
            botCollider = Ref<Collider>(c);
            break;
        }
    // 9. Lying or standing.
    if (spawnInRagdollState) {
        SetRagdollActive(true, false);
        // A bot that spawns lying down gets its full getting-up time as if it had just fallen.
        timeToGetUp = gettingUpTime;
    } else if (ragdoll) {
        SetRagdollActive(false, false);
    }
    // 10. Status canvas hidden.
    BotCanvas* canvas = botCanvas.Get();
    if (canvas) canvas->SetActive(false);
    // 11. Icons of the schools it resists.
    if (canvas)
        if (const IGameUIController* ui = gameUIController.Get())
            for (MagicSchool school : magicResists) canvas->AddResistIcon(ui->GetMagicSchoolIcon(school));
    // 12. A level entity, shown or hidden, with its level on the canvas.
    if (ILevelEntitiesManager* entities = levelEntitiesManager.Get()) entities->RegisterLevelEntity(this);
    // With isVisible false this switches the object off, which leads to OnDisable. The health from
    // step 6 is what keeps that from being reported as a kill, so this call must stay behind it.
    SetVisibleForPlayer(isVisible);
    if (BotCanvas* c = botCanvas.Get()) c->SetLevel(botLevel);
}

// Runs for culling, pooling and destruction alike, and tells them apart by health alone.
// DeactivateBot leaves -1 behind and is counted; RemoveFromScene puts the health back first and is
// not; a culled living bot is above 0 and is not either.
void PatrollingBot::OnDisable() {
    if (ILevelEntitiesManager* entities = levelEntitiesManager.Get()) entities->UnregisterLevelEntity(this);
    if (BotCanvas* canvas = botCanvas.Get())
        if (BotAlertControl* alert = canvas->AlertControl()) alert->AlertObjectToggle(false);
    // Before its first start a bot has no health yet: switching it off is no kill.
    if (IEnemiesManager* manager = enemiesManager.Get()) manager->UnregisterEnemy(this, started && currentHealth <= 0);
}

// Repeats the clean-up of OnDisable and adds what has to outlast a mere switching off, the arrow
// subscription. The channel would otherwise keep calling a bot that is gone.
void PatrollingBot::OnDestroy() {
    if (ILevelEntitiesManager* entities = levelEntitiesManager.Get()) entities->UnregisterLevelEntity(this);
    if (BotCanvas* canvas = botCanvas.Get())
        if (BotAlertControl* alert = canvas->AlertControl()) alert->AlertObjectToggle(false);
    if (ArrowEventSO* channel = arrowExplodeEvent.Get(); channel && arrowSubscribed)
        channel->Unsubscribe(this, &PatrollingBot::ArrowExplode);
    arrowSubscribed = false;
}


IBotsActiveController* PatrollingBot::ActiveController() const { return botsActiveController.Get(); }

// --- Removal ---------------------------------------------------------------------

void PatrollingBot::DeactivateBot() {
    currentHealth = -1.0f;  // the disable that follows counts the kill
    // Done while the transform still exists, since the culler knows the bot by it.
    LeaveCuller();
    if (isRobot) {
        // The blast and the parts need the bot's position, so they come before the object is
        // destroyed. The explosion is taken from the pool as an object of its own.
        const Vector3 at = transform().position();
        PoolSystem::GetInstanceAtPosition(explosion, at);
        if (DestroyedPartsThrower* thrower = destroyedPartsThrower.Get()) thrower->ThrowParts(at);
    }
    Destroy(gameObject());
}

bool PatrollingBot::LeaveCuller() {
    // The reference from OnEnable is empty if there was no culler then, so the lookup is tried
    // once more before giving up.
    if (!botsActiveController)  // a culler that came after the bot woke
        botsActiveController = Ref<IBotsActiveController>(world().System<BotsLevelLookup>().For(gameObject()).culler.Get());
    IBotsActiveController* culler = botsActiveController.Get();
    // True only when a culler exists and reports the removal; without one the result is false and
    // nothing else happens.
    return culler && culler->RemoveDestroyedNpc(&transform());
}

void PatrollingBot::RemoveFromScene() {
    // Must come before the health is set to 0: SetTargeted ignores a dead bot, and the highlight
    // would go back into the pool with it.
    if (currentHealth > 0) SetTargeted(false);
    currentHealth = 0.0f;
    ClearAllDebuffs();
    // Health is back before the pool switches the bot off: a clear-out is no
    // kill; a later life reports its own death.
    currentHealth = health;
    // Reset together with the health, so that the next life from the pool starts with no death on
    // record.
    deathReported = false;
    PoolSystem::ReturnToPool(this);
}

// --- Hit contract --------------------------------------------------------------

std::vector<Ref<DebuffInfo>> PatrollingBot::GetDebuffs() const { return activeDebuffs.Keys(); }

bool PatrollingBot::HasConflictingDebuffs(MagicSchool school, std::vector<Ref<DebuffInfo>>& debuffInfos) const {
    // The caller's list serves as both result and answer: what it holds after this call decides
    // the return value.
    activeDebuffs.Conflicting(school, debuffInfos);
    return !debuffInfos.empty();
}

bool PatrollingBot::HasDebuff(MagicSchool school, Ref<DebuffInfo>& debuffInfo) const {
    // The caller's reference is overwritten in either case; after a false result it is empty,
    // whatever it held before.
    debuffInfo = activeDebuffs.First(school);
    return static_cast<bool>(debuffInfo);
}

// Healing has no effect on this bot; the call only fulfils the hit contract.
void PatrollingBot::Heal(float) {}

Transform* PatrollingBot::GetTransform() const { return &transform(); }
Transform* PatrollingBot::GetHitPivot() const { return hitPivot.Get(); }

void PatrollingBot::SetTargeted(bool value) {
    if (IsDead()) return;
    // Set ahead of the material test, so the bars follow the focus even while a debuff colours the
    // body.
    if (BarsController* bars = barsController.Get()) bars->IsObjectFocused = value;
    // A debuff's body material is left alone.
    if (currentMaterial != defaultMaterial && currentMaterial != highlightMaterial) return;
    // Materials are compared by pointer, so a copy that merely looks like the default one counts
    // as a debuff's.
    const std::shared_ptr<Material>& material = value ? highlightMaterial : defaultMaterial;
    for (const Ref<Renderer>& mesh : meshes)
        if (Renderer* r = mesh.Get()) r->SetSharedMaterial(material);
    // One value stands for all the meshes, so it has to change together with them; the next call
    // decides by it whether it may repaint.
    currentMaterial = material;
}

void PatrollingBot::ScalePower(float scale) {
    // Written as a negation so that a NaN scale is turned away along with zero and negative ones.
    if (!(scale > 0)) return;
    // The old maximum is kept because the next lines overwrite it. With health 100 and 50 left, a
    // scale of 1.5 gives 75 of 150. A later scale of 2 starts from the base health again, not from
    // 150, and gives 100 of 200.
    const float oldMax = maxHealth;
    powerScale = scale;
    maxHealth = health * scale;
    // A full health of 0 has no fraction to keep: the current health stays.
    if (oldMax > 0) currentHealth = currentHealth / oldMax * maxHealth;
}

// --- Telekinesis contract --------------------------------------------------------




// --- Entity and pool contracts -----------------------------------------------------

void PatrollingBot::SetVisibleForPlayer(bool visible) {
    // A bot marked visible ignores the argument: asking to hide it neither clears the flag nor
    // switches the object off.
    if (isVisible) {
        isVisibleForPlayer = true;
        return;
    }
    isVisibleForPlayer = visible;
    // Switching the object runs the wake or disable steps above, so hiding a bot also takes it off
    // the manager's list.
    gameObject().SetActive(visible);
}

Transform* PatrollingBot::GetPointerAnchor() const {
    const BotCanvas* canvas = botCanvas.Get();
    // The canvas is preferred as the anchor; a bot without one is pointed at by its own transform.
    return canvas ? &canvas->transform() : &transform();
}

std::string PatrollingBot::GetName() const { return gameObject().name(); }
void PatrollingBot::SetName(const std::string& value) { gameObject().SetName(value); }

// --- States ------------------------------------------------------------------------




bool PatrollingBot::PlayerIsReachableForBullet() {
    const Transform* head = headTramsform.Get();
    const PlayerController* hero = playerController.Get();
    // The checker exists only from Start on. Until then, or without a head or a hero, the answer
    // is no and the bot holds its attack.
    if (!head || !hero || !playerReachabilityForBulletChecker) return false;
    return playerReachabilityForBulletChecker->IsPlayerVisible(head->position(), hero->transform().position());
}


void PatrollingBot::PatrolBanStatusActivate() {
    // The time is set, not added: several hits in a row keep the ban at its full length counted
    // from the last one, rather than piling it up.
    timerPatrolBanned = TimingBannedPatrol;
    // Banned from now on, not from the frame's countdown: a bot alerted and
    // sent hunting in the same breath must see the hero on its next step.
    isPatrolBanned = true;
}

// --- Body --------------------------------------------------------------------------

bool PatrollingBot::IsInRagdoll() const {
    const RagDoll* body = ragdoll.Get();
    // The ragdoll object's own switch is the only record of lying down. It is read without regard
    // to the parents, so the answer holds even while the whole bot is inactive.
    return body && body->gameObject().activeSelf();
}

bool PatrollingBot::BotWithoutRagdoll() const { return !ragdoll; }

Vector3 PatrollingBot::GetRagdollPosition(bool& withoutRagdollBot) const {
    const RagDoll* body = ragdoll.Get();
    const Transform* hips = body ? body->HipsTransform() : nullptr;
    // The caller has to test this flag before using the position, because the zero returned
    // without hips is also a valid place in the world.
    withoutRagdollBot = hips == nullptr;
    return hips ? hips->position() : Vector3::zero();
}

bool PatrollingBot::IsStandUpNow() const {
    const BotAnimatorController* driver = botAnimatorController.Get();
    return driver && driver->IsPlayedGetUpAnimNow();
}

bool PatrollingBot::IsFiredNow() const {
    Ref<DebuffInfo> fire;
    // Only the presence of a fire debuff matters; the entry found is dropped.
    return HasDebuff(MagicSchool::Fire, fire);
}


void PatrollingBot::ActivateTelekinesisResistCanvas(bool value) {
    // Repeated calls with the same value end here, so the canvas is touched only on a change. The
    // flag is stored even when there is no canvas to show.
    if (value == isTelekinesisResistCanvasActive) return;
    isTelekinesisResistCanvasActive = value;
    if (BotCanvas* canvas = botCanvas.Get())
        if (TelekinesisResistCanvas* bar = canvas->GetTelekinesisResistCanvas()) bar->SetActive(value);
}

// --- Speech and gestures -----------------------------------------------------------

void PatrollingBot::ShowDialog(bool value, const std::string& text) {
    DialogCanvas* bubble = dialogCanvas.Get();
    if (!bubble) return;
    bubble->SetActive(value);
    // The text is written when hiding too, so a hidden bubble already holds the text of the last
    // call.
    bubble->SetDialogText(text);
}

void PatrollingBot::ShowVictory() {
    if (BotAnimatorController* driver = botAnimatorController.Get()) driver->VictoryAnimation();
}

void PatrollingBot::SetHelpBeggingState(bool value, const std::string& text) {
    isHelpBegging = value;
    // An empty text keeps the previous one, so begging can be switched on and off without passing
    // the words again.
    if (!text.empty()) helpBeggingText = text;
}

}  // namespace sky
