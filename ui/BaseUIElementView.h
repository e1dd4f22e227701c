#pragma once
// The tag of one switchable HUD view. The hub collects the views under its
// canvas when it is created; a view tagged levelHint (a level scene's hint)
// registers itself when it first becomes active, hides at once while level
// hints are off, and unregisters when destroyed.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "ui/UIElementName.h"

namespace sky {

class IGameUIController;

class BaseUIElementView : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<BaseUIElementView>& t);

    UIElementName viewType = UIElementName::none;
    UIElementName ViewType() const { return viewType; }

protected:
    void Awake() override;
    void OnDestroy() override;

    Ref<IGameUIController> gameUIController;

private:
    bool registered_ = false;
};

}  // namespace sky
