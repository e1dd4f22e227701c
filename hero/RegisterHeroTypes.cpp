#include "hero/RegisterHeroTypes.h"

#include "engine/core/TypeRegistry.h"
#include "framework/RegisterFrameworkTypes.h"
#include "hero/CameraController.h"
#include "hero/AlternativeWeaponHelper.h"
#include "hero/Arrow.h"
#include "hero/Bomb.h"
#include "hero/DamageArea.h"
#include "hero/DamageParticle.h"
#include "hero/DamageTrigger.h"
#include "hero/DebuffInfo.h"
#include "hero/DebuffSpreader.h"
#include "hero/Glass.h"
#include "hero/EventsAnimationsListener.h"
#include "hero/HoldableObject.h"
#include "hero/HoldableObjectController.h"
#include "hero/HoldableObjectHolder.h"
#include "hero/HookPoint.h"
#include "hero/HulkAlternativeWeapon.h"
#include "hero/IceCube.h"
#include "hero/LightningBolt.h"
#include "hero/PlayerCompass.h"
#include "hero/PlayerController.h"
#include "hero/PlayerModel.h"
#include "hero/Projectile.h"
#include "hero/SimpleTelekineticObject.h"
#include "hero/SpikeDamage.h"
#include "hero/TelekineticObjectsActivator.h"
#include "hero/WeaponController.h"
#include "hero/WeaponInfo.h"

namespace sky {

void RegisterHeroTypes(TypeRegistry& r) {
    RegisterFrameworkTypes(r);
    r.Register<DebuffInfo>("DebuffInfo");
    r.Register<DamageArea>("DamageArea");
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
}

}  // namespace sky
