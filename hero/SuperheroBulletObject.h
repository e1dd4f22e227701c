#pragma once
// A pooled thrown hero weapon: its spawner takes it from the pool and
// launches it with the game camera and the hub (for the crosshair).
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/TypeBuilder.h"
#include "framework/IPooledObject.h"

namespace sky {

class Camera;
class IGameUIController;

class SuperheroBulletObject : public MonoBehaviour, public IPooledObject {
public:
    static void Describe(TypeBuilder<SuperheroBulletObject>& t) { t.Base<MonoBehaviour>(); }

    // The pool name is the object's name.
    std::string GetName() const override { return gameObject().name(); }
    void SetName(const std::string& value) override { gameObject().SetName(value); }
    // Starts the flight of a weapon just taken from the pool.
    virtual void Launch(Camera* camera, IGameUIController* ui) = 0;
};

}  // namespace sky
