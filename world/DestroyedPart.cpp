/*
 * Counts a piece's life down in Update and hands it to the pool at zero; grabbing only sets a
 * flag, which makes Update refill the timer on each held frame.
 */
#include "world/DestroyedPart.h"

#include "engine/core/Time.h"
#include "framework/PoolSystem.h"

namespace sky {

void DestroyedPart::Init() {
    isDragged = false;
    timer = DestroyTime;
}

void DestroyedPart::StartDragging(Rigidbody* dragBody) {
    SimpleTelekineticObject::StartDragging(dragBody);
    isDragged = true;
}

void DestroyedPart::Release() {
    SimpleTelekineticObject::Release();
    isDragged = false;
}

void DestroyedPart::Update() {
    if (isDragged) {
        timer = DestroyTime;
        return;
    }
    timer -= Time::deltaTime();
    if (timer <= 0) PoolSystem::ReturnToPool(this);
}

}  // namespace sky
