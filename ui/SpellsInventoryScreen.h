#pragma once
// The spell loadout screen, a service of the registry without an interface.
//
// Shell: the hub shows its object; the loadout rows complete this class in
// place.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/TypeBuilder.h"
#include "framework/IBean.h"

namespace sky {

class SpellsInventoryScreen : public MonoBehaviour, public virtual IBean {
public:
    static void Describe(TypeBuilder<SpellsInventoryScreen>& t) { t.Base<MonoBehaviour>(); }
};

}  // namespace sky
