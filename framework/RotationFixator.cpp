/*
 * Captures the world rotation in Start and writes it back on each Update, undoing turns made in
 * between.
 */
#include "framework/RotationFixator.h"

#include "engine/core/Transform.h"

namespace sky {

void RotationFixator::Start() { initRotation = transform().rotation(); }

void RotationFixator::Update() { transform().SetRotation(initRotation); }

}  // namespace sky
