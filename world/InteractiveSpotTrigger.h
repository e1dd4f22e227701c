#pragma once
// A spot whose screen the hero opens from inside its volume: entering shows
// the interact button with the spot's title and icon and gives the spot's
// tappable figure (the first one on its object or active descendants) the
// same opening action; leaving hides the button and clears the action.
#include <memory>
#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/Sprite.h"

namespace sky {

class Collider;
class IGameUIController;
class TapInteractive3dObject;

class InteractiveSpotTrigger : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<InteractiveSpotTrigger>& t);

    std::shared_ptr<Sprite> interactIcon;

protected:
    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    virtual std::string Title() const = 0;
    virtual void OpenScreen() = 0;
    virtual Ref<TapInteractive3dObject>& TapObject() = 0;

    Ref<IGameUIController> gameUIController;
};

}  // namespace sky
