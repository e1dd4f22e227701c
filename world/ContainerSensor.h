#pragma once
// Watches a container: every collider leaving its volume is reported as a
// solved puzzle under the name of its level entity (no name without one);
// the first entity leaving swaps the look-alike mannequin for the real
// hostage, who shows its victory.
#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"

namespace sky {

class Collider;
class IQuestsManager;
class LevelEntityBase;
class PatrollingBot;

class ContainerSensor : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<ContainerSensor>& t);

    Ref<LevelEntityBase> mannequinHostage;
    std::string mannequinHostageEntityName;  // authored, not read
    Ref<PatrollingBot> hostage;

protected:
    void Start() override;
    void OnTriggerExit(Collider& other) override;

    Ref<IQuestsManager> questsManager;
};

}  // namespace sky
