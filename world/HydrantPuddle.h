#pragma once
// The water a broken hydrant leaves: a Frost projectile crossing it freezes
// the hydrant; a live bot entering it is knocked down, or, once the hydrant
// is frozen, frozen and killed at once.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"

namespace sky {

class Collider;
class DebuffInfo;
class HydrantProps;

class HydrantPuddle : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<HydrantPuddle>& t);

    static constexpr const char* ProjectileTag = "Projectile";

    Ref<HydrantProps> hydrantProps;
    Ref<DebuffInfo> freezeDebuffInfo;

protected:
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace sky
