#pragma once
// The ray from a camera through the crosshair widget's screen point (the
// screen centre while the hub has no crosshair), along which thrown weapons,
// bolt spawners and the web aim.
#include "engine/math/Ray.h"

namespace sky {

class Camera;
class IGameUIController;

Ray CrosshairRay(const Camera& camera, const IGameUIController* ui);

}  // namespace sky
