/*
 * Enters the hero classes in a TypeRegistry, each under a string equal to its class name. A single
 * function does it in one pass, after it has entered the framework's types. To add a class,
 * include its header above and give it one Register line; the template works on the full class, so
 * a forward declaration is not enough.
 */
#include "hero/RegisterHeroTypes.h"

#include "engine/core/TypeRegistry.h"
#include "framework/RegisterFrameworkTypes.h"
#include "hero/CameraController.h"
#include "hero/AlternativeWeaponHelper.h"
#include "hero/AutoHidingObject.h"
#include "hero/Arrow.h"
#include "hero/BatarangControl.h"
#include "hero/Bomb.h"
#include "hero/CapShieldControl.h"
#include "hero/DamageArea.h"
#include "hero/DamageParticle.h"
#include "hero/DamageTrigger.h"
#include "hero/DebuffInfo.h"
#include "hero/DebuffSpreader.h"
#include "hero/Glass.h"
#include "hero/EventsAnimationsListener.h"
#include "hero/HidingObjectsManager.h"
#include "hero/HoldableObject.h"
#include "hero/HoldableObjectController.h"
#include "hero/HoldableObjectHolder.h"
#include "hero/HookPoint.h"
#include "hero/HulkAlternativeWeapon.h"
#include "hero/IceCube.h"
#include "hero/LightningBolt.h"
#include "hero/MultiplyProjectileSpawn.h"
#include "hero/PlayerCompass.h"
#include "hero/PlayerController.h"
#include "hero/PlayerModel.h"
#include "hero/PlayerProjectile.h"
#include "hero/Projectile.h"
#include "hero/SimpleCameraController.h"
#include "hero/SimplePlayerController.h"
#include "hero/SimpleTelekineticObject.h"
#include "hero/SpiderWebControl.h"
#include "hero/SpikeDamage.h"
#include "hero/SuperheroBulletSpawn.h"
#include "hero/SuperheroDoubleBulletSpawn.h"
#include "hero/SuperheroProjectileSpawn.h"
#include "hero/SuperheroSpiderBulletSpawn.h"
#include "hero/SuperheroThrownWeapon.h"
#include "hero/TelekineticObjectsActivator.h"
#include "hero/ThirdPersonView.h"
#include "hero/ThorHammerControl.h"
#include "hero/WeaponController.h"
#include "hero/WeaponInfo.h"
#include "hero/WebCageVisual.h"

namespace sky {

void RegisterHeroTypes(TypeRegistry& r) {
    // Calls the framework's registration itself, so a caller gets both sets from this one call. It
    // runs first, so the framework types are already entered when the hero classes follow.
    RegisterFrameworkTypes(r);
    // The string is a separate literal, not derived from the type: renaming a class leaves the
    // registered name as it was until the literal is edited too, and whatever finds a class by
    // name goes by the string.
    r.Register<DebuffInfo>("DebuffInfo");
    r.Register<DamageArea>("DamageArea");
    // Its fields refer to DebuffInfo and DamageArea, both entered just above.
    r.Register<Projectile>("Projectile");
    r.Register<Arrow>("Arrow");
    r.Register<Bomb>("Bomb");
    r.Register<LightningBolt>("LightningBolt");
    r.Register<DamageTrigger>("DamageTrigger");
    r.Register<DamageParticle>("DamageParticle");
    r.Register<SpikeDamage>("SpikeDamage");
    r.Register<AlternativeWeaponHelper>("AlternativeWeaponHelper");
    r.Register<HulkAlternativeWeapon>("HulkAlternativeWeapon");
    r.Register<WeaponInfo>("WeaponInfo");
    r.Register<WeaponController>("WeaponController");
    r.Register<HookPoint>("HookPoint");
    r.Register<PlayerController>("PlayerController");
    r.Register<PlayerCompass>("PlayerCompass");
    r.Register<PlayerModel>("PlayerModel");
    r.Register<EventsAnimationsListener>("EventsAnimationsListener");
    r.Register<HoldableObject>("HoldableObject");
    r.Register<HoldableObjectHolder>("HoldableObjectHolder");
    r.Register<HoldableObjectController>("HoldableObjectController");
    r.Register<IceCube>("IceCube");
    r.Register<Glass>("Glass");
    r.Register<SimpleTelekineticObject>("SimpleTelekineticObject");
    r.Register<TelekineticObjectsActivator>("TelekineticObjectsActivator");
    r.Register<DebuffSpreader>("DebuffSpreader");
    r.Register<CameraController>("CameraController");
    r.Register<AutoHidingObject>("AutoHidingObject");
    r.Register<HidingObjectsManager>("HidingObjectsManager");
    // This class and the next work as a pair: the player controller holds a reference to the
    // camera controller and sets it following at its own start.
    r.Register<SimpleCameraController>("SimpleCameraController");
    r.Register<SimplePlayerController>("SimplePlayerController");
    // No include above carries this class's name; its declaration comes in through one of the
    // other headers.
    r.Register<SuperheroBulletObject>("SuperheroBulletObject");
    r.Register<SuperheroThrownWeapon>("SuperheroThrownWeapon");
    r.Register<SuperheroBulletSpawn>("SuperheroBulletSpawn");
    r.Register<SuperheroDoubleBulletSpawn>("SuperheroDoubleBulletSpawn");
    r.Register<SuperheroProjectileSpawn>("SuperheroProjectileSpawn");
    r.Register<MultiplyProjectileSpawn>("MultiplyProjectileSpawn");
    // Describes BotProjectile as its base, a class from the bots headers that has no line in this
    // list.
    r.Register<PlayerProjectile>("PlayerProjectile");
    r.Register<BatarangControl>("BatarangControl");
    r.Register<CapShieldControl>("CapShieldControl");
    r.Register<ThorHammerControl>("ThorHammerControl");
    r.Register<SuperheroSpiderBulletSpawn>("SuperheroSpiderBulletSpawn");
    r.Register<SpiderWebControl>("SpiderWebControl");
    r.Register<WebCageVisual>("WebCageVisual");
    r.Register<ThirdPersonView>("ThirdPersonView");
}

}  // namespace sky
