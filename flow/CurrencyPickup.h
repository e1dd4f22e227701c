#pragma once
// The simple coin pickup: an information arrow points at it, and the hero's
// touch pays `currencyAmount` coins at once (no flight, no sound) and parks
// it. Its pool name is its object's name.
#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "framework/IPooledObject.h"

namespace sky {

class Collider;
class IGameController;
class IGameUIController;

class CurrencyPickup : public MonoBehaviour, public IPooledObject {
public:
    static void Describe(TypeBuilder<CurrencyPickup>& t);

    int currencyAmount = 100;

    std::string GetName() const override;
    void SetName(const std::string& name) override;

protected:
    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;

private:
    Ref<IGameController> gameController;
    Ref<IGameUIController> uiController;
};

}  // namespace sky
