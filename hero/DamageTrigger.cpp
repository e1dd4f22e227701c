/*
 * Hurts the owner's enemies while they stay in a trigger volume or, with the Telekinesis school
 * and a rigidbody to drag by, picks up telekinetic bodies instead. Stay callbacks lead to
 * TryDamageTarget, which spaces the ticks per target and then either deals damage or calls Grab.
 * The list of held bodies and the sum of their weights must change together, because Grab compares
 * that sum with the capacity. Disabling the component releases what it holds and pushes those
 * bodies away.
 */
#include "hero/DamageTrigger.h"

#include <algorithm>

#include "bots/PatrollingBot.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "flow/IQuestsManager.h"
#include "framework/SystemsManager.h"
#include "hero/DebuffInfo.h"
#include "hero/IHittable.h"
#include "hero/ITelekinetic.h"
#include "hero/PlayerController.h"

namespace sky {

void DamageTrigger::Describe(TypeBuilder<DamageTrigger>& t) {
    t.Base<MonoBehaviour>();
    t.Field("magicSchool", &DamageTrigger::magicSchool);
    t.Field("tickDamageMin", &DamageTrigger::tickDamageMin).NonNegative();
    t.Field("tickDamageMax", &DamageTrigger::tickDamageMax).NonNegative();
    // The period divides the damage figures.
    t.Field("tickPeriod", &DamageTrigger::tickPeriod).Positive();
    t.Field("debuffToApply", &DamageTrigger::debuffToApply);
    t.Field("telekineticCapacity", &DamageTrigger::telekineticCapacity).NonNegative();
    t.Field("telekinesisPushForce", &DamageTrigger::telekinesisPushForce);
    t.Field("damagePlayer", &DamageTrigger::damagePlayer);
    t.Inject("questsManager", &DamageTrigger::questsManager);
}

void DamageTrigger::Awake() {
    // This overwrites the owner, so SetOwner has to be called after Awake to replace the parent
    // found here.
    owner = Ref<IHittable>(GetComponentInParent<IHittable>(true));
    wallMask = LayerMask::GetMask("Wall");
    ownCollider = Ref<Collider>(GetComponent<Collider>());
    dragRB = Ref<Rigidbody>(GetComponentInChildren<Rigidbody>(true));
}

// Fills questsManager; until then the null test in TryDamageTarget simply skips the quest report.
void DamageTrigger::Start() { SystemsManager::InjectSystemsTo(this); }

float DamageTrigger::Damage() const { return damageModifier * Random::Range(tickDamageMin, tickDamageMax); }

void DamageTrigger::SetOwner(IHittable* value) { owner = Ref<IHittable>(value); }

bool DamageTrigger::IsEnemyTarget(IHittable* target) const {
    if (!target) return false;
    // Comes before the owner tests, so without damagePlayer the hero is spared even by a trigger
    // that has no owner.
    if (!damagePlayer && dynamic_cast<PlayerController*>(target)) return false;
    IHittable* self = owner.Get();
    // With no owner, or one that has been destroyed, there is no side to spare.
    if (!self) return true;
    if (self == target) return false;
    Transform* a = self->GetTransform();
    Transform* b = target->GetTransform();
    // Sides are told apart by tag: a target with the owner's tag is spared, and one whose
    // transform is missing on either side counts as an enemy.
    return !a || !b || a->gameObject().tag() != b->gameObject().tag();
}

void DamageTrigger::OnTriggerStay(Collider& other) {
    // Only bodies: another volume (the hero's wide prop activator) is no target.
    if (other.isTrigger()) return;
    const IHittable* self = owner.Get();
    if (self && self->GetTransform() == &other.transform()) return;
    TryDamageTarget(other.GetComponentInParent<IHittable>());
}

void DamageTrigger::OnTriggerExit(Collider& other) {
    const IHittable* self = owner.Get();
    if (self && self->GetTransform() == &other.transform()) return;
    // Forgetting the timer lets a target that steps out and back in be hit at once. With a period
    // of 1 s, leaving 0.3 s after a hit and returning does not mean waiting out the other 0.7 s.
    // It also takes the target off the list that Update wears down.
    if (const IHittable* h = other.GetComponentInParent<IHittable>()) timesToNextTick.Remove(*h);
}

void DamageTrigger::TryDamageTarget(IHittable* target) {
    if (!target || !IsEnemyTarget(target) || target->IsDead()) return;
    if (const TargetTimers::Entry* e = timesToNextTick.Find(*target); e && e->timeLeft > 0) return;
    // Started before the branch below, so attempts to grab are spaced by the same period as
    // damage.
    timesToNextTick.Add(*target).timeLeft = tickPeriod;

    // If the school differs or there is no rigidbody to drag by, a telekinetic body takes ordinary
    // damage like any other target.
    if (ITelekinetic* body = dynamic_cast<ITelekinetic*>(target); body && dragRB && magicSchool == MagicSchool::Telekinesis) {
        Grab(*target, *body);  // the grab deals no damage
        return;
    }

    const Ref<IHittable> hit(target);
    const Ref<PatrollingBot> bot(dynamic_cast<PatrollingBot*>(target));
    target->GetDamage(Damage(), magicSchool, true);
    // The target was alive on entry, so a bot found dead here died during this damage call.
    if (magicSchool == MagicSchool::None && bot && bot->IsDead())
        if (IQuestsManager* quests = questsManager.Get()) quests->OnKillByBarrel();
    if (DebuffInfo* debuff = debuffToApply.Get())
        if (IHittable* still = hit.Get()) still->ApplyDebuff(debuff);
}

void DamageTrigger::Grab(IHittable& target, ITelekinetic& body) {
    // Focus records each body a grab was tried on, held or not, and without duplicates, so that
    // OnDisable can also end dragging on those that were never held.
    if (std::find(telekineticObjectsInFocus.begin(), telekineticObjectsInFocus.end(), &body) ==
        telekineticObjectsInFocus.end())
        telekineticObjectsInFocus.emplace_back(&body);
    PatrollingBot* bot = dynamic_cast<PatrollingBot*>(&target);
    // A bot is held without the draggable test, so it is not dropped by it
    // either: it is attached once and stays held.
    if (!bot && !body.IsDraggable() && IsHeld(body)) {
        // EndDragging acts on the body itself, while LetGo only drops the record and gives its
        // weight back; a release needs both.
        body.EndDragging();
        LetGo(body);
    }
    if (bot) {
        // Taken whatever its weight, and only once while held.
        if (!bot->HasMagicResist(MagicSchool::Telekinesis) && !IsHeld(body)) Hold(body);
        return;
    }
    // The limit is inclusive: with a capacity of 5 and 3 in use, a weight of 2 still fits and a
    // weight of 3 is refused. Held bots count towards the sum as well, so a heavy one can leave no
    // room for other bodies.
    if (body.IsDraggable() && !IsHeld(body) &&
        currentTelekineticCapacity + body.GetTelekineticWeight() <= telekineticCapacity)
        Hold(body);
}

bool DamageTrigger::IsHeld(const ITelekinetic& body) const {
    return std::any_of(telekineticObjectsInUse.begin(), telekineticObjectsInUse.end(),
                       [&body](const HeldBody& h) { return h.body.Get() == &body; });
}

void DamageTrigger::Hold(ITelekinetic& body) {
    const Ref<ITelekinetic> held(&body);
    // The weight is stored with the record, so release subtracts exactly what was added, even if
    // the body reports another weight later or no longer exists.
    const int weight = body.GetTelekineticWeight();
    body.StartDragging(dragRB.Get());
    // If starting the drag destroyed the body, nothing is recorded and the sum stays as it was.
    if (!held) return;
    telekineticObjectsInUse.push_back(HeldBody{held, weight});
    currentTelekineticCapacity += weight;
}

void DamageTrigger::LetGo(const ITelekinetic& body) {
    const auto it = std::find_if(telekineticObjectsInUse.begin(), telekineticObjectsInUse.end(),
                                 [&body](const HeldBody& h) { return h.body.Get() == &body; });
    // A body that is not held must not change the sum, so a second release has no effect.
    if (it == telekineticObjectsInUse.end()) return;
    currentTelekineticCapacity -= it->weight;
    telekineticObjectsInUse.erase(it);
}

std::vector<ITelekinetic*> DamageTrigger::GetHeldBodies() const {
    std::vector<ITelekinetic*> out;
    // A destroyed body stays in the list until the next Update, so it is skipped here.
    for (const HeldBody& h : telekineticObjectsInUse)
        if (ITelekinetic* b = h.body.Get()) out.push_back(b);
    return out;
}

void DamageTrigger::Update() {
    timesToNextTick.Tick(Time::deltaTime(), false);
    // A destroyed body is let go: its weight comes back.
    for (auto it = telekineticObjectsInUse.begin(); it != telekineticObjectsInUse.end();)
        if (!it->body) {
            currentTelekineticCapacity -= it->weight;
            it = telekineticObjectsInUse.erase(it);
        } else {
            ++it;
        }
    std::erase_if(telekineticObjectsInFocus, [](const Ref<ITelekinetic>& r) { return !r; });
    // Wear: a copy, since wearing may take a target away.
    const std::vector<TargetTimers::Entry> inside = timesToNextTick.entries();
    // Wear applies to telekinetic targets that have a timer entry, whether they are held or not.
    for (const TargetTimers::Entry& e : inside)
        if (ITelekinetic* body = dynamic_cast<ITelekinetic*>(e.target.Get())) body->UpdateTelekinesisResistance();
}

void DamageTrigger::OnDisable() {
    timesToNextTick.Clear();
    const std::vector<Ref<ITelekinetic>> focused = std::move(telekineticObjectsInFocus);
    telekineticObjectsInFocus.clear();
    // Has to run before the held list is emptied: IsHeld reads that list to leave held bodies to
    // the last loop, which ends their dragging itself.
    for (const Ref<ITelekinetic>& r : focused)
        if (ITelekinetic* body = r.Get(); body && !IsHeld(*body)) body->EndDragging();
    // The list is emptied and the sum zeroed before the bodies are called, so code that runs
    // during a release finds nothing held any more.
    const std::vector<HeldBody> held = std::move(telekineticObjectsInUse);
    telekineticObjectsInUse.clear();
    currentTelekineticCapacity = 0;
    for (const HeldBody& h : held) {
        ITelekinetic* body = h.body.Get();
        if (!body) continue;
        const Ref<ITelekinetic> alive(body);
        // Dragging ends before the push, so the body is no longer held when it is thrown. Ending
        // it may destroy the body, which is why the push looks it up again; each push rolls its
        // own damage.
        body->EndDragging();
        if (ITelekinetic* still = alive.Get()) still->PushFromPlayer(telekinesisPushForce, Damage());
    }
}

}  // namespace sky

