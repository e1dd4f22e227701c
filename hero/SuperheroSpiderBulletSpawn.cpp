/*
 * Runs a two-stage web around one timer: while spiderConnectionDelay is above zero a body is held,
 * and SpawnBullet picks the grabbing or the tying shot by it. The grab stores the body and starts
 * the timer; the tie adds the body to tiedObjects and ends the hold through ReleaseHands, which
 * also serves when the time runs out or the hold is lost. Update counts the hold down, pulls or
 * unties the tied bodies and draws the hand rope, in that order.
 */
#include "hero/SuperheroSpiderBulletSpawn.h"

#include <cmath>
#include <limits>

#include "bots/PatrollingBot.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/UiFieldCodecs.h"
#include "flow/IDropManager.h"
#include "flow/ILootObject.h"
#include "framework/PoolSystem.h"
#include "hero/DebuffInfo.h"
#include "hero/ITelekinetic.h"
#include "hero/IceCube.h"
#include "hero/PlayerController.h"
#include "hero/SpiderWebControl.h"
#include "ui/IGameUIController.h"
#include "ui/SkillButton.h"
#include "world/BarrelDestructibleProps.h"
#include "world/VehicleProps.h"
#include "world/WoodenBlock.h"

namespace sky {

namespace {

constexpr float kBotPull = 3000.0f;
// Also the strength of the one pull toward the hero that a held wooden block gets on release.
constexpr float kWoodenBlockPull = 500.0f;
constexpr float kHeavyPropPull = 15000.0f;
constexpr float kOtherPull = 1500.0f;

// Loot is known by a component on the body's object, not by the body's class; a body without a
// transform counts as no loot.
ILootObject* LootOf(ITelekinetic& body) {
    const Transform* t = body.GetTransform();
    return t ? t->gameObject().GetComponent<ILootObject>() : nullptr;
}

}  // namespace

void SuperheroSpiderBulletSpawn::Describe(TypeBuilder<SuperheroSpiderBulletSpawn>& t) {
    t.Base<SuperheroDoubleBulletSpawn>();
    t.Field("webLineRendererParams", &SuperheroSpiderBulletSpawn::webLineRendererParams).NotEmpty();
    t.Field("webVisual", &SuperheroSpiderBulletSpawn::webVisual).NotEmpty();
    t.Field("readyToPullSprite", &SuperheroSpiderBulletSpawn::readyToPullSprite);
    t.Field("spiderWebDebuff", &SuperheroSpiderBulletSpawn::spiderWebDebuff);
    t.Inject("dropManager", &SuperheroSpiderBulletSpawn::dropManager);
}

float SuperheroSpiderBulletSpawn::GetPullForce(const IHittable& body) {
    // The exact class: a class derived from one of these pulls as any other body.
    const std::type_info& type = typeid(body);
    if (type == typeid(PatrollingBot)) return kBotPull;
    if (type == typeid(WoodenBlock)) return kWoodenBlockPull;
    if (type == typeid(BarrelDestructibleProps) || type == typeid(VehicleProps)) return kHeavyPropPull;
    return kOtherPull;
}

void SuperheroSpiderBulletSpawn::Start() {
    // The base start injects the systems, dropManager among them, so the icon can be fetched only
    // after it.
    SuperheroDoubleBulletSpawn::Start();
    DefaultSprite();
}

// Fetched once and then kept. While there is no drop manager or no icon the result is empty, and
// the next call tries again.
const std::shared_ptr<Sprite>& SuperheroSpiderBulletSpawn::DefaultSprite() {
    if (!defaultSpiderSprite)
        if (const IDropManager* drops = dropManager.Get())
            defaultSpiderSprite = drops->GetWorldLootInfo(DropType::SpiderManSpell).icon;
    return defaultSpiderSprite;
}

void SuperheroSpiderBulletSpawn::SetWebIcon(const std::shared_ptr<Sprite>& icon) const {
    if (const IGameUIController* ui = uiController.Get())
        if (SkillButton* button = ui->GetSkillButton(MagicSchool::SpiderManWeb).Get()) button->SetIcon(icon);
}

// The hold timer alone chooses the shot. Unlike the base, this does not look up requiredBullet:
// row 0 is the free web of a first shot that grabs nothing, and the second shot ignores its index.
void SuperheroSpiderBulletSpawn::SpawnBullet() {
    if (spiderConnectionDelay > 0.0f)
        LaunchSecondBullet(1);
    else
        LaunchFirstBullet(0);
    TellHero();
}

// anyHit separates a ray that met nothing from one that met something not telekinetic. Both return
// null, but a plain wall still gives the second shot a point to tie to.
ITelekinetic* SuperheroSpiderBulletSpawn::CastWebRay(RaycastHit& hit, bool& anyHit) const {
    anyHit = false;
    Ray ray;
    if (!AimRay(ray) || !Physics::Raycast(ray, hit, MaxWebRaycastDistance, Physics::AllLayers)) return nullptr;
    anyHit = true;
    const Collider* collider = hit.collider();
    if (!collider) return nullptr;
    // The body is the object of the collider's rigid body, else of the collider.
    const Rigidbody* rb = collider->attachedRigidbody();
    const GameObject& hitObject = rb ? rb->gameObject() : collider->gameObject();
    return hitObject.GetComponent<ITelekinetic>();
}

void SuperheroSpiderBulletSpawn::ApplyWebHit(ITelekinetic& body) {
    if (auto* bot = dynamic_cast<PatrollingBot*>(&body)) {
        bot->OnSpiderWebAttach(spiderWebDebuff.Get());
        return;
    }
    const Transform* t = body.GetTransform();
    if (!t) return;
    if (WebCageVisual* cage = PoolSystem::GetInstanceAtPosition(webVisual, t->position()))
        cage->AttachToTelekineticEntity(&body, CageLifetime);
}

void SuperheroSpiderBulletSpawn::LaunchFirstBullet(int index) {
    const Transform* hero = playerTransform.Get();
    RaycastHit hit;
    bool anyHit = false;
    if (ITelekinetic* body = CastWebRay(hit, anyHit)) {
        firstShootPosition = hero ? hero->position() : Vector3::zero();
        ApplyWebHit(*body);
        // The timer is not started for ice, so the next shot is a first shot again.
        if (dynamic_cast<IceCube*>(body)) return;  // caged, never held
        hitBulletEntity = Ref<ITelekinetic>(body);
        // Starting the timer is what makes the next SpawnBullet a second shot.
        spiderConnectionDelay = SpiderBulletHoldConnectionDelay;
        SetWebIcon(readyToPullSprite);
        return;
    }
    LaunchRow(index, pointSpawn.Get(), true);
    firstShootPosition = hero ? hero->position() : Vector3::zero();
}

void SuperheroSpiderBulletSpawn::LaunchSecondBullet(int) {
    ITelekinetic* held = hitBulletEntity.Get();
    // The body can go between two updates; the rope step of the next Update then clears the hold.
    if (!held) return;
    if (LootOf(*held)) {
        // ReleaseHands itself launches the loot at the hero, so a second shot here only ends the
        // hold early.
        ReleaseHands();
        return;
    }
    RaycastHit hit;
    bool anyHit = false;
    ITelekinetic* other = CastWebRay(hit, anyHit);
    if (anyHit) {
        if (other) ApplyWebHit(*other);
        // The web-hit effects may have ended the held body; it is read again.
        if (ITelekinetic* body = hitBulletEntity.Get(); body && !FindTied(*body))
            CreatePulledTiedObject(*body, hit.point);
    }
    SetWebIcon(DefaultSprite());
}

// Keeps a body that is grabbed again while still tied from getting a second entry, which would
// pull it twice a frame.
SuperheroSpiderBulletSpawn::TiedEntry* SuperheroSpiderBulletSpawn::FindTied(const ITelekinetic& body) {
    for (TiedEntry& e : tiedObjects)
        if (e.body.Get() == &body) return &e;
    return nullptr;
}

void SuperheroSpiderBulletSpawn::CreatePulledTiedObject(ITelekinetic& body, const Vector3& point) {
    if (auto* bot = dynamic_cast<PatrollingBot*>(&body)) bot->OnSpiderWebAttach(spiderWebDebuff.Get());
    // A first pull of strength 1; the working force comes each frame from Update through
    // GetPullForce.
    body.Pull(1.0f, point, false);
    if (const Transform* t = body.GetTransform())
        if (WebCageVisual* cage = t->gameObject().GetComponentInChildren<WebCageVisual>()) cage->RefreshDestoryTimer(CageLifetime);
    TiedEntry entry{Ref<ITelekinetic>(&body), TiedObject(point, TiedTime, transform(), webLineRendererParams.Get())};
    entry.tie.ShowCage(webVisual);
    tiedObjects.push_back(std::move(entry));
    // From here the body is driven by its entry in tiedObjects alone, no longer by the hold.
    ReleaseHands();
}

void SuperheroSpiderBulletSpawn::ReleaseHands() {
    spiderConnectionDelay = 0.0f;
    // Nothing redraws the rope once the hold is over, so its points are taken away here.
    if (LineRenderer* rope = webLineRendererParams.Get()) rope->SetPositionCount(0);
    // This has to come before hitBulletEntity is cleared below: loot is launched at the hero and a
    // body of exactly the WoodenBlock class is pulled once toward him, while other bodies are
    // simply let go.
    if (ITelekinetic* held = hitBulletEntity.Get()) {
        const Transform* hero = playerTransform.Get();
        const Vector3 heroPosition = hero ? hero->position() : Vector3::zero();
        if (ILootObject* loot = LootOf(*held))
            loot->Launch(heroPosition);
        else if (typeid(*held) == typeid(WoodenBlock))
            held->Pull(kWoodenBlockPull, heroPosition, false);
    }
    hitBulletEntity = {};
    firstShootPosition = Vector3::zero();
    SetWebIcon(DefaultSprite());
}

bool SuperheroSpiderBulletSpawn::IsPlayerPositionCorrect(const ITelekinetic& body) const {
    const Transform* hero = playerTransform.Get();
    const Transform* t = body.GetTransform();
    if (!hero || !t) return false;
    const Vector3 forward = hero->forward();
    const Vector3 toBody = t->position() - hero->position();
    // A zero vector has no angle, so a hero standing exactly at the body's position counts as
    // facing it.
    const float angle = forward.sqrMagnitude() > 0.0f && toBody.sqrMagnitude() > 0.0f ? Vector3::Angle(forward, toBody) : 0.0f;
    // The distance is compared squared, so 9 stands for 3 units: a move of 2 along x and 2 along z
    // gives 8 and keeps the hold, 3 and 1 gives 10 and ends it.
    return angle < 90.0f && (hero->position() - firstShootPosition).sqrMagnitude() <= AllowedMoveDistanceWithWebSqrt;
}

void SuperheroSpiderBulletSpawn::Update() {
    const float dt = Time::deltaTime();
    // 1. The hold's countdown.
    if (spiderConnectionDelay > 0.0f) {
        spiderConnectionDelay -= dt;
        // Released in the same frame, so step 3 already sees a timer of zero and draws no rope.
        if (spiderConnectionDelay <= 0.0f) ReleaseHands();
    }
    // 2. The tied bodies, last to first; one that died or went is untied.
    for (auto i = tiedObjects.size(); i-- > 0;) {
        TiedEntry& e = tiedObjects[i];
        ITelekinetic* body = e.body.Get();
        // The time is tested before it is reduced: with 0.01 s left and a frame of 0.02 s the body
        // is pulled once more, and it is untied in the next frame.
        if (e.tie.TimeToUntie > 0.0f && body && !body->IsDead()) {
            e.tie.TimeToUntie -= dt;
            body->Pull(GetPullForce(*body), e.tie.Position(), false);
            e.tie.UpdateWebVisual(*body);
            continue;
        }
        // The body may be null here; the cast then gives null too and the bot calls are skipped.
        if (auto* bot = dynamic_cast<PatrollingBot*>(body)) {
            bot->OnSpiderWebRemove();
            bot->EndPulling();
        }
        e.tie.Remove();
        // Erasing shifts only the entries behind i, which have been handled already, so the walk
        // from the back skips none.
        tiedObjects.erase(tiedObjects.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // 3. The hand rope.
    if (spiderConnectionDelay > std::numeric_limits<float>::denorm_min()) {
        ITelekinetic* held = hitBulletEntity.Get();
        // IsPlayerPositionCorrect also fails for a body without a transform, which is why the
        // drawing branch can use the transform unchecked.
        if (!held || held->IsDead() || !IsPlayerPositionCorrect(*held)) {
            ReleaseHands();
        } else if (const Transform* from = pointSpawn2.Get()) {
            DrawWebVisual(from->position(), held->GetTransform()->position());
        }
    }
}

std::vector<Vector3> SuperheroSpiderBulletSpawn::HandRopePoints(const Vector3& start, const Vector3& end,
                                                                float elapsed) {
    // One segment per two units of the full length, rounded down, plus one: 7 units give 3 + 1 = 4
    // segments and 5 points. n is at least 1, so the division below holds, and the count does not
    // change while the rope shoots out.
    const int n = static_cast<int>((start - end).magnitude() * 0.5f) + 1;
    // After 0.1 s of the 0.2 s the rope reaches halfway; from 0.2 s on it ends at the body.
    const Vector3 reach = start + (end - start) * Mathf::Clamp01(elapsed / WebShootOutTime);
    // The sag is 1.9 times larger at the shot and shrinks to normal over the shoot-out.
    const float sagScale = 1.0f + 4.5f * Mathf::Clamp(WebShootOutTime - elapsed, 0.0f, WebShootOutTime);
    std::vector<Vector3> points(static_cast<std::size_t>(n) + 1);
    points[0] = start;
    points[static_cast<std::size_t>(n)] = reach;
    // Both ends are set above and stay exact. With n = 1 the loop does not run and the rope is a
    // straight line.
    for (int k = 1; k < n; ++k) {
        const float e = static_cast<float>(k) / static_cast<float>(n);
        Vector3 p = start + (reach - start) * e;
        // The deviation is negative, so the rope hangs down. The sine peaks in the middle, where
        // the sag is 0.4 at rest and 0.4 * 1.9 = 0.76 at the moment of the shot.
        p.y += MaxYWebBandDeviation * std::sin(Mathf::PI * e) * sagScale;
        points[static_cast<std::size_t>(k)] = p;
    }
    return points;
}

void SuperheroSpiderBulletSpawn::DrawWebVisual(const Vector3& start, const Vector3& end) {
    LineRenderer* rope = webLineRendererParams.Get();
    if (!rope) return;
    // The countdown is turned into elapsed time: 4.9 s left means 0.1 s since the grab.
    rope->SetPositions(HandRopePoints(start, end, SpiderBulletHoldConnectionDelay - spiderConnectionDelay));
}

// The tie pointers lead into tiedObjects, so they hold only until an entry is added or erased. A
// body pointer can be null until the next Update unties it.
std::vector<std::pair<ITelekinetic*, const TiedObject*>> SuperheroSpiderBulletSpawn::TiedBodies() const {
    std::vector<std::pair<ITelekinetic*, const TiedObject*>> out;
    out.reserve(tiedObjects.size());
    for (const TiedEntry& e : tiedObjects) out.emplace_back(e.body.Get(), &e.tie);
    return out;
}

}  // namespace sky
