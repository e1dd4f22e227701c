#pragma once
// Switches things on, once per scene load and without a report, when the
// hero stands in its volume owning a spell or having killed an enemy whose
// recorded name contains enemyName.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "engine/render/Material.h"
#include "hero/MagicSchool.h"
#include "world/TriggerCondition.h"

namespace sky {

class Collider;
class GameObject;
class MeshRenderer;
class PlayableDirector;
class PlayerController;

class ConditionalTrigger : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<ConditionalTrigger>& t);

    TriggerCondition condition = TriggerCondition::None;
    std::string enemyName;
    MagicSchool neededSpell = MagicSchool::None;
    Ref<GameObject> objToActivate;
    Ref<PlayableDirector> directorToPlay;
    std::vector<Ref<MeshRenderer>> renderersToChange;
    std::shared_ptr<Material> newRenderersMaterial;

    void Activate();
    bool IsActivated() const { return activated; }

protected:
    void Start() override;
    void OnTriggerStay(Collider& other) override;
    bool Passes(const PlayerController& hero) const;

    bool activated = false;
};

}  // namespace sky
