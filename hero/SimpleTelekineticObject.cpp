/*
 * Runs one liftable prop from its first frame on. Update is the per-frame driver: it lets go of a
 * joint whose other body is gone, lets the resistance recover, counts debuffs down and brings a
 * strayed prop home. The spell's calls arrive separately: UpdateTelekinesisResistance wears the
 * resistance down, StartDragging builds the joint, and Release removes it. They meet in
 * `resistance`, whose canBeDragged gates highlight, grab, pull and push. InitState has to precede
 * work on the body, so StartDragging and ApplyDebuff run it themselves if Start has not.
 */
#include "hero/SimpleTelekineticObject.h"

#include <algorithm>

#include <fmt/format.h>

#include "bots/TelekinesisResistCanvas.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/core/WorldFind.h"
#include "engine/math/Color.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SpringJoint.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderCodecs.h"
#include "flow/IGameController.h"
#include "flow/PlayerUpgrade.h"
#include "framework/Rotator.h"
#include "framework/SystemsManager.h"
#include "hero/DebuffInfo.h"
#include "hero/PlayerController.h"
#include "hero/WeaponController.h"
#include "ui/IGameUIController.h"
#include "world/FloatingItem.h"

namespace sky {

void SimpleTelekineticObject::Describe(TypeBuilder<SimpleTelekineticObject>& t) {
    t.Base<MonoBehaviour>();
    t.Field("entityLevel", &SimpleTelekineticObject::entityLevel).AtLeast(1);
    t.Field("mesh", &SimpleTelekineticObject::mesh);
    t.Field("defaultMaterial", &SimpleTelekineticObject::defaultMaterial);
    t.Field("highlightMaterial", &SimpleTelekineticObject::highlightMaterial);
    t.Field("telekineticWeight", &SimpleTelekineticObject::telekineticWeight).NonNegative();
    t.Field("pushCoef", &SimpleTelekineticObject::pushCoef).NonNegative();
    t.Field("telekinesisResistance", &SimpleTelekineticObject::telekinesisResistance).Finite();
    t.Field("telekinesisTimeRecover", &SimpleTelekineticObject::telekinesisTimeRecover).NonNegative();
    t.Field("telekinesisResistCanvas", &SimpleTelekineticObject::telekinesisResistCanvas);
    t.Field("jointAnchorInPlayer", &SimpleTelekineticObject::jointAnchorInPlayer);
    t.Field("respawnAtDistance", &SimpleTelekineticObject::respawnAtDistance);
    t.Field("distanceToRespawn", &SimpleTelekineticObject::distanceToRespawn).NonNegative();
    t.Field("telekinesisDraggingOutlineMaterial", &SimpleTelekineticObject::telekinesisDraggingOutlineMaterial);
    t.Field("debuffVisuals", &SimpleTelekineticObject::debuffVisuals);
    t.Field("debuffResists", &SimpleTelekineticObject::debuffResists);
    t.Inject("enemiesManager", &SimpleTelekineticObject::enemiesManager);
    t.Inject("gameController", &SimpleTelekineticObject::gameController);
    t.Inject("gameUIController", &SimpleTelekineticObject::gameUIController);
}

// --- Life cycle ---------------------------------------------------------------

void SimpleTelekineticObject::Awake() { SystemsManager::InjectSystemsTo(this); }

// The resistance is filled first because InitState derives canBeDragged from its current value.
void SimpleTelekineticObject::Start() {
    SetFullResistance();
    InitState();
}

// Wherever the prop stands when this runs becomes the spawn point that Update measures from and
// returns to.
void SimpleTelekineticObject::InitState() {
    SystemsManager::InjectSystemsTo(this);
    if (IEnemiesManager* manager = enemiesManager.Get()) manager->RegisterHittable(this);
    body = Ref<Rigidbody>(GetComponent<Rigidbody>());
    if (PlayerController* hero = Hero()) playerTransform = Ref<Transform>(hero->GetTransform());
    spawnPos = transform().position();
    initialized = true;
    resistance.canBeDragged = resistance.currentTelekinesisResistance <= 0;
}

// Injection is tried only with the manager ref empty and the systems up. Without a manager the
// unregistering is skipped, but the debuff visuals are still hidden.
void SimpleTelekineticObject::OnDestroy() {
    if (!enemiesManager && SystemsManager::IsInitialized()) SystemsManager::InjectSystemsTo(this);
    if (IEnemiesManager* manager = enemiesManager.Get()) manager->UnregisterHittable(this);
    ClearAllDebuffs();
}

PlayerController* SimpleTelekineticObject::Hero() {
    if (!player) player = Ref<PlayerController>(world().FindObjectOfType<PlayerController>());
    return player.Get();
}

void SimpleTelekineticObject::SetPlayerController(PlayerController* hero) { player = Ref<PlayerController>(hero); }

void SimpleTelekineticObject::Update() {
    const float dt = Time::deltaTime();
    // A drag body destroyed meanwhile: let go rather than hang on a world point.
    if (SpringJoint* j = joint.Get(); j && !j->connectedBody()) Release();
    // Runs after the dropped-joint check, so a Release made in this frame has already zeroed the
    // recovery time when Recover is called.
    if (telekinesisResistance > 0) {
        if (resistance.Recover(telekinesisResistance, entityLevel, telekinesisTimeRecover, dt))
            SetOutlineVisible(false);
        UpdateResistBar();
    }
    ProcessDebuffs(dt);
    if (combatTextDelay > 0) combatTextDelay -= dt;
    // The comparison is strict: at the default 20 a prop 20 m out stays and one at 20.5 m goes
    // back. The body is stopped too, or it would fly on from the spawn point at its old speed.
    if (respawnAtDistance && (transform().position() - spawnPos).magnitude() > distanceToRespawn) {
        transform().SetPosition(spawnPos);
        if (body) StopBody();
    }
}

// The flag remembers what the bar was last told, so SetActive is called on a change only.
void SimpleTelekineticObject::UpdateResistBar() {
    TelekinesisResistCanvas* bar = telekinesisResistCanvas.Get();
    if (!bar) return;
    const bool show = resistance.BarVisible(telekinesisResistance);
    if (show) {
        if (!isTelekinesisResistCanvasActive) bar->SetActive(true);
        bar->SetTelekinesisResistValues(resistance.currentTelekinesisResistance, telekinesisResistance);
    } else if (isTelekinesisResistCanvasActive) {
        bar->SetActive(false);
    }
    isTelekinesisResistCanvasActive = show;
}

// --- Resistance and outline ------------------------------------------------------

void SimpleTelekineticObject::SetFullResistance() {
    resistance.SetFull(telekinesisResistance, entityLevel, telekinesisTimeRecover);
    SetOutlineVisible(false);
}

void SimpleTelekineticObject::DisableDragging() { SetFullResistance(); }

// The wear rate is the telekinesis weapon's max damage plus the upgrade value, and a missing
// source counts as zero: 10 and 2 give 12. The outline goes on while the resistance is wearing and
// off once it is worn down.
void SimpleTelekineticObject::UpdateTelekinesisResistance() {
    float rate = 0.0f;
    if (PlayerController* hero = Hero())
        if (const Ref<WeaponController> spell = hero->GetWeaponControllerForSpell(MagicSchool::Telekinesis))
            rate = spell->GetMaxDamage();
    if (IGameController* game = gameController.Get()) rate += game->GetPlayerUpgradeValue(PlayerUpgrade::TelekinesisMagic);
    switch (resistance.Update(telekinesisResistance, telekinesisTimeRecover, rate, Time::deltaTime())) {
        case TelekinesisResistance::Wear::Wearing: SetOutlineVisible(true); break;
        case TelekinesisResistance::Wear::WornDown: SetOutlineVisible(false); break;
        case TelekinesisResistance::Wear::None: break;
    }
}

// Builds the outline object on the first show and only switches it afterwards; hiding one that was
// never built does nothing. The shape comes from the filter beside `mesh`, or from this object's
// own filter when `mesh` is unset.
void SimpleTelekineticObject::SetOutlineVisible(bool visible) {
    GameObject* outline = draggingOutlineVisual.Get();
    if (!outline) {
        if (!visible) return;
        const MeshRenderer* source = mesh.Get();
        const MeshFilter* filter = source ? source->GetComponent<MeshFilter>() : GetComponent<MeshFilter>();
        outline = &GameObject::Create(gameObject().name() + " Outline", &transform());
        outline->SetLayer(gameObject().layer());
        outline->AddComponent<MeshFilter>().SetSharedMesh(filter ? filter->sharedMesh() : nullptr);
        outline->AddComponent<MeshRenderer>().SetSharedMaterial(telekinesisDraggingOutlineMaterial);
        draggingOutlineVisual = Ref<GameObject>(outline);
    }
    outline->SetActive(visible);
}

void SimpleTelekineticObject::SetTargeted(bool value) {
    MeshRenderer* renderer = mesh.Get();
    if (!renderer || !resistance.canBeDragged) return;
    renderer->SetSharedMaterial(value ? highlightMaterial : defaultMaterial);
}

// --- Grab, release, moves ------------------------------------------------------

void SimpleTelekineticObject::StartDragging(Rigidbody* dragBody) {
    if (!resistance.canBeDragged) return;
    if (!initialized) InitState();
    const int level = gameController ? gameController->GetMagicLevel(MagicSchool::Telekinesis) : 1;
    if (level < entityLevel) {
        // Update counts the delay down, so quick repeated tries show one text: after a text at 0
        // s, a try at 0.4 s is refused silently and one at 1.1 s shows it again.
        if (combatTextDelay <= 0) {
            combatTextDelay = CombatTextIntervalMin;
            if (IGameUIController* ui = gameUIController.Get())
                ui->ShowStatusText(fmt::format("{0} Lvl {1} required", MagicSchoolDisplayName(MagicSchool::Telekinesis),
                                               entityLevel),
                                   transform().position(), Color(1.0f, 0.0f, 0.0f, 1.0f));
        }
        return;
    }
    Rigidbody* own = body.Get();
    if (!own || !dragBody) return;
    // Repeated calls during one hold reuse the joint. Auto-configuration is off so that the zero
    // connected anchor set next is kept.
    if (!joint) {
        SpringJoint& j = gameObject().AddComponent<SpringJoint>();
        j.SetAutoConfigureConnectedAnchor(false);
        j.SetConnectedAnchor(Vector3::zero());
        j.SetDamper(JointDamper);
        j.SetMinDistance(JointMinDistance);
        j.SetMaxDistance(JointMaxDistance);
        joint = Ref<SpringJoint>(&j);
    }
    SpringJoint& j = *joint;
    auto hangOn = [&j](Rigidbody* anchorBody) {
        if (!anchorBody || j.connectedBody() == anchorBody) return;
        j.SetAnchor(anchorBody->centerOfMass());
        j.SetConnectedBody(anchorBody);
    };
    if (j.connectedBody() != dragBody) {
        hangOn(dragBody);
        j.SetSpring(HipsJointForce);
    }
    own->SetCollisionDetectionMode(CollisionDetectionMode::ContinuousDynamic);
    // The hero's body replaces the drag body connected above. With no hero, or a hero without a
    // body, the prop stays on the drag body.
    if (jointAnchorInPlayer)
        if (PlayerController* hero = Hero()) hangOn(hero->Body());
    resistance.currentTelekinesisTimeRecover = telekinesisTimeRecover;
    // A kinematic body would not answer to the spring's force. Release does not undo this, nor
    // does it switch the two components below back on.
    if (own->isKinematic()) own->SetIsKinematic(false);
    if (Rotator* rotator = GetComponent<Rotator>()) rotator->SetEnabled(false);
    if (FloatingItem* floating = GetComponent<FloatingItem>()) floating->SetEnabled(false);
    SetOutlineVisible(true);
}

// Harmless when nothing is held. The ref is emptied along with the destroy request, so the next
// StartDragging adds a fresh joint instead of reusing the one being destroyed.
void SimpleTelekineticObject::Release() {
    if (Rigidbody* own = body.Get()) {
        own->SetAngularDrag(DefaultAngularDrag);
        own->SetCollisionDetectionMode(CollisionDetectionMode::Discrete);
        if (SpringJoint* j = joint.Get()) Destroy(j);
        joint = Ref<SpringJoint>();
    }
    resistance.currentTelekinesisTimeRecover = 0.0f;
    SetTargeted(false);
    SetOutlineVisible(false);
}

// Needs a live body, which the callers check. The raised angular drag stays until Release sets the
// default again.
void SimpleTelekineticObject::StopBody() {
    Rigidbody& own = *body;
    own.SetVelocity(Vector3::zero());
    own.SetAngularVelocity(Vector3::zero());
    own.SetAngularDrag(ForcedMovementAngularDrag);
}

Rigidbody* SimpleTelekineticObject::MovableBody() const { return resistance.canBeDragged ? body.Get() : nullptr; }

// Unlike Pull and the pushes, this ignores canBeDragged, so a prop that still resists is moved
// too.
void SimpleTelekineticObject::ForcedMoveTo(const Vector3& position) {
    Rigidbody* own = body.Get();
    if (!own) return;
    StopBody();
    own->MovePosition(position);
}

// Old velocity is wiped on each call, so speed does not build up from one call to the next. The
// force does not fade with distance but stops within 1 m of the point: a pullForce of 50 acts in
// full at 3 m and not at all at 0.8 m.
void SimpleTelekineticObject::Pull(float pullForce, const Vector3& pullPosition, bool) {
    Rigidbody* own = MovableBody();
    if (!own) return;
    StopBody();
    const Vector3 toPoint = pullPosition - transform().position();
    if (toPoint.magnitude() > 1.0f) own->AddForce(toPoint.normalized() * pullForce);
}

void SimpleTelekineticObject::Push(float explosionForce, const Vector3& explosionPosition, float explosionRadius, float,
                                   float upwardsModifier, DebuffInfo*) {
    if (Rigidbody* own = MovableBody())
        own->AddExplosionForce(pushCoef * explosionForce, explosionPosition, explosionRadius, upwardsModifier);
}

// Throws along the hero's facing, not along the line from hero to prop. An impulse of 10 with
// pushCoef 1.5 adds 7.5 m/s to a 2 kg body. The joint is left for Release to remove.
void SimpleTelekineticObject::PushFromPlayer(float pushForce, float) {
    Rigidbody* own = MovableBody();
    if (!own) return;
    resistance.currentTelekinesisTimeRecover = 0.0f;
    PlayerController* hero = Hero();
    if (!hero) return;
    own->AddForce(hero->GetTransform()->forward() * (pushForce * pushCoef), ForceMode::Impulse);
}

// --- Debuffs ---------------------------------------------------------------------

bool SimpleTelekineticObject::HasMagicResist(MagicSchool magicSchool) {
    return std::find(debuffResists.begin(), debuffResists.end(), magicSchool) != debuffResists.end();
}

// Conflicts go first, even when the new debuff turns out to be running already. They are gathered
// in a separate list, so erasing from the table does not disturb the loop. A refreshed debuff
// returns early and gets no second visual.
void SimpleTelekineticObject::ApplyDebuff(DebuffInfo* debuff) {
    if (!debuff || HasMagicResist(debuff->debuffSchool)) return;
    if (!initialized) InitState();
    std::vector<Ref<DebuffInfo>> conflicting;
    if (HasConflictingDebuffs(debuff->debuffSchool, conflicting))
        for (const Ref<DebuffInfo>& other : conflicting) RemoveDebuff(other.Get(), true);
    if (debuffs.Refresh(*debuff)) return;
    debuffs.Add(*debuff);
    debuffs.ShowVisual(*debuff, debuffVisuals, transform());
}

// Pass false when the caller clears the table entry itself afterwards, as ClearAllDebuffs and
// ProcessDebuffs do; the visual is hidden either way.
void SimpleTelekineticObject::RemoveDebuff(DebuffInfo* debuff, bool removeFromList) {
    if (!debuff) return;
    debuffs.HideVisual(*debuff, debuffVisuals);
    if (removeFromList) debuffs.Erase(debuff);
}

bool SimpleTelekineticObject::HasConflictingDebuffs(MagicSchool school,
                                                    std::vector<Ref<DebuffInfo>>& debuffInfos) const {
    debuffs.Conflicting(school, debuffInfos);
    return !debuffInfos.empty();
}

void SimpleTelekineticObject::ClearAllDebuffs() {
    for (const Ref<DebuffInfo>& d : debuffs.Keys()) RemoveDebuff(d.Get(), false);
    debuffs.Clear();
}

// On a miss debuffInfo is overwritten too, with an empty ref.
bool SimpleTelekineticObject::HasDebuff(MagicSchool school, Ref<DebuffInfo>& debuffInfo) const {
    debuffInfo = debuffs.First(school);
    return static_cast<bool>(debuffInfo);
}

// Expired debuffs are collected during the countdown and erased after it, so both loops walk the
// scratch list and not the table. The list is a member to reuse its memory, hence the clear.
void SimpleTelekineticObject::ProcessDebuffs(float dt) {
    if (debuffs.empty()) return;
    expiredScratch.clear();
    debuffs.CountDown(dt, expiredScratch);
    for (const Ref<DebuffInfo>& d : expiredScratch) RemoveDebuff(d.Get(), false);
    for (const Ref<DebuffInfo>& d : expiredScratch) debuffs.Erase(d.Get());
}

}  // namespace sky
