#pragma once
// Graphic: a drawable UI element (Image, Text). It builds its geometry in
// local space when something that shapes it changed (rectangle, colour,
// content) and the canvas maps it to pixels when it builds its draw list.
// A raycast target can receive pointer events.
#include <cstdint>
#include <memory>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/UIMaterial.h"
#include "engine/ui/UIMesh.h"

namespace sky {

class Texture;
class Canvas;
class Camera;

class Graphic : public UIBehaviour {
public:
    const Color& color() const { return color_; }
    void SetColor(const Color& c);
    bool raycastTarget = true;

    // Colour transitions of selectables multiply with color without changing it.
    const Color& tintColor() const { return tint_; }
    void SetTintColor(const Color& c) {
        if (c.r == tint_.r && c.g == tint_.g && c.b == tint_.b && c.a == tint_.a) return;
        tint_ = c;
        ++drawVersion_;
    }

    // Texture of the geometry (null: plain colour).
    virtual std::shared_ptr<const Texture> mainTexture() const { return nullptr; }
    virtual UIMaterial GetMaterialForRendering() const { return UIMaterial(); }

    // Geometry in local space, rebuilt when dirty.
    const UIMesh& mesh();
    void SetVerticesDirty() {
        verticesDirty_ = true;
        ++drawVersion_;
    }
    // Grows whenever what this graphic draws may have changed (geometry,
    // colour, tint, content, texture); canvases reuse their draw lists while
    // it stays, so a subclass calls SetVerticesDirty on any such change.
    std::uint32_t drawVersion() const { return drawVersion_; }
    // Asks the layout of the enclosing layout group (or own controller) to run again.
    void SetLayoutDirty();
    void SetAllDirty() {
        SetVerticesDirty();
        SetLayoutDirty();
    }

    // Whether a screen point (pixels) hits this graphic, judged on its
    // rectangle (the camera is used by world-space canvases).
    virtual bool Raycast(const Vector2& screenPoint, const Camera* eventCamera) const;

    // The canvas this graphic is drawn on (nearest canvas above it).
    Canvas* canvas() const;

    static void Describe(TypeBuilder<Graphic>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnRectTransformDimensionsChange() override;
    void OnAfterLoad() override { SetAllDirty(); }
    // Fills `mesh` for the rectangle `r` (local space). Default: one quad.
    virtual void OnPopulateMesh(UIMesh& mesh, const Rect& r);

    Color color_ = Color::white();

private:
    Color tint_ = Color::white();
    bool verticesDirty_ = true;
    std::uint32_t drawVersion_ = 0;
    Rect builtRect_{0, 0, -1, -1};
    UIMesh mesh_;
};

}  // namespace sky
