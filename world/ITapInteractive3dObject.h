#pragma once
// Marker of a 3D object the player can tap: the crosshair lights up over a
// collider whose object carries a component implementing it.
namespace sky {

class ITapInteractive3dObject {
public:
    virtual ~ITapInteractive3dObject() = default;
};

}  // namespace sky
