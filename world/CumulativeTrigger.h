#pragma once
// Counts activations of switches and presses of floor buttons and fires its
// effect (an object shown, a timeline played, materials changed, the solved
// puzzle reported) on every count-up that leaves the count at or past
// neededCount. The count never goes below 0.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "engine/render/Material.h"

namespace sky {

class GameObject;
class IQuestsManager;
class MeshRenderer;
class PlayableDirector;

class CumulativeTrigger : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<CumulativeTrigger>& t);

    std::string puzzleName;
    Ref<GameObject> objToActivate;
    Ref<PlayableDirector> directorToPlay;
    std::vector<Ref<MeshRenderer>> renderersToChange;
    std::shared_ptr<Material> newRenderersMaterial;
    int neededCount = 1;

    virtual void Increment();
    virtual void Decrement();
    virtual void Activate();
    int CurrentCount() const { return currentCount; }

protected:
    void Awake() override;

    Ref<IQuestsManager> questsManager;
    int currentCount = 0;
};

}  // namespace sky
