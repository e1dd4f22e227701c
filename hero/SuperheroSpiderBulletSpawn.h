#pragma once
// The two-shot web. The first shot grabs the telekinetic body under the
// crosshair (within 25 m) and holds it on a rope from the hand for up to
// 5 s; a second shot in that time ties it to the point it hits, and the body
// is pulled toward that point every frame for 5 s. A first shot that finds
// nothing telekinetic throws a free web. Bots get the web debuff, other
// bodies a cage; ice is caged but never held; a grabbed pickup or carried
// item is never tied but flies to the hero when the hold ends.
//
// The hold ends with the second shot, after 5 s, when the body dies or goes,
// when the hero turns 90 degrees away from it or moves more than 3 m from
// where he fired. A tied body is let go after 5 s, or when it dies or goes.
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/PrefabTemplate.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "hero/SuperheroDoubleBulletSpawn.h"
#include "hero/TiedObject.h"
#include "hero/WebCageVisual.h"

namespace sky {

class DebuffInfo;
class IDropManager;
class IHittable;
class ITelekinetic;
class LineRenderer;
class Sprite;
struct RaycastHit;

class SuperheroSpiderBulletSpawn : public SuperheroDoubleBulletSpawn {
public:
    static void Describe(TypeBuilder<SuperheroSpiderBulletSpawn>& t);

    static constexpr float SpiderBulletHoldConnectionDelay = 5.0f;
    static constexpr float MaxYWebBandDeviation = -0.4f;
    static constexpr float AllowedMoveDistanceWithWebSqrt = 9.0f;
    static constexpr float MaxWebRaycastDistance = 25.0f;
    static constexpr float WebShootOutTime = 0.2f;  // s for the hand rope to reach the body
    static constexpr float TiedTime = 5.0f;
    static constexpr float CageLifetime = 5.0f;

    // --- Authored settings ----------------------------------------------------
    Ref<LineRenderer> webLineRendererParams;  // the hand rope, and the look of the tie ropes
    PrefabTemplate<WebCageVisual> webVisual;
    std::shared_ptr<Sprite> readyToPullSprite;
    Ref<DebuffInfo> spiderWebDebuff;

    void SpawnBullet() override;
    void LaunchFirstBullet(int index) override;
    void LaunchSecondBullet(int index) override;

    // The pull each frame of a tied body, by its exact class.
    static float GetPullForce(const IHittable& body);

    ITelekinetic* HeldBody() const { return hitBulletEntity.Get(); }
    float HoldTimeLeft() const { return spiderConnectionDelay; }
    const Vector3& FirstShootPosition() const { return firstShootPosition; }
    // The tied bodies in the order they were tied.
    std::vector<std::pair<ITelekinetic*, const TiedObject*>> TiedBodies() const;
    // The hand rope's points for a rope from `start` to `end` with the hold's elapsed time.
    static std::vector<Vector3> HandRopePoints(const Vector3& start, const Vector3& end, float elapsed);

protected:
    // The base's start, then the web skill button's normal icon from the loot catalogue.
    void Start() override;
    void Update() override;

private:
    struct TiedEntry {
        Ref<ITelekinetic> body;
        TiedObject tie;
    };

    // The telekinetic body the aiming ray meets, or none; `hit` gets the hit.
    ITelekinetic* CastWebRay(RaycastHit& hit, bool& anyHit) const;
    void ApplyWebHit(ITelekinetic& body);
    void CreatePulledTiedObject(ITelekinetic& body, const Vector3& point);
    void ReleaseHands();
    bool IsPlayerPositionCorrect(const ITelekinetic& body) const;
    void DrawWebVisual(const Vector3& start, const Vector3& end);
    void SetWebIcon(const std::shared_ptr<Sprite>& icon) const;
    const std::shared_ptr<Sprite>& DefaultSprite();
    TiedEntry* FindTied(const ITelekinetic& body);

    Ref<IDropManager> dropManager;
    Ref<ITelekinetic> hitBulletEntity;
    float spiderConnectionDelay = 0.0f;
    Vector3 firstShootPosition;
    std::shared_ptr<Sprite> defaultSpiderSprite;
    std::vector<TiedEntry> tiedObjects;
};

}  // namespace sky
