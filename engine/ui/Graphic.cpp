/*
 * Keeps a graphic's geometry and layout in step with its state. Changes to colour, rectangle or
 * enabled state only set marks; the quads are built later, when mesh() is asked for them. A
 * derived class changes the shape by overriding OnPopulateMesh, while hit testing uses the
 * rectangle alone and ignores the mesh.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/core/MathCodecs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace sky {

void Graphic::Describe(TypeBuilder<Graphic>& t) {
    t.Base<UIBehaviour>();
    t.Field("color", &Graphic::color_);
    t.Field("raycastTarget", &Graphic::raycastTarget);
}

void Graphic::SetColor(const Color& c) {
    // An equal colour returns early and leaves drawVersion as it was, so canvases can keep their
    // draw lists.
    if (c.r == color_.r && c.g == color_.g && c.b == color_.b && c.a == color_.a) return;
    color_ = c;
    SetVerticesDirty();
}

void Graphic::OnEnable() {
    UIBehaviour::OnEnable();
    SetAllDirty();
}

void Graphic::OnDisable() {
    SetLayoutDirty();
    UIBehaviour::OnDisable();
}

void Graphic::OnRectTransformDimensionsChange() { SetVerticesDirty(); }

void Graphic::SetLayoutDirty() {
    if (RectTransform* rt = rectTransform()) LayoutRebuilder::MarkLayoutForRebuild(*rt);
}

const UIMesh& Graphic::mesh() {
    const RectTransform* rt = rectTransform();
    const Rect r = rt ? rt->rect() : Rect();
    // The rectangle is compared as well as the flag, so a resize that set no flag still rebuilds
    // the quads.
    if (verticesDirty_ || !(r == builtRect_)) {
        mesh_.Clear();
        OnPopulateMesh(mesh_, r);
        builtRect_ = r;
        verticesDirty_ = false;
    }
    return mesh_;
}

void Graphic::OnPopulateMesh(UIMesh& mesh, const Rect& r) {
    mesh.quads.push_back(UIQuad::FromRect(r, Rect(0, 0, 1, 1), color_));
}

bool Graphic::Raycast(const Vector2& screenPoint, const Camera* eventCamera) const {
    const RectTransform* rt = rectTransform();
    return rt && RectTransformUtility::RectangleContainsScreenPoint(*rt, screenPoint, eventCamera);
}

Canvas* Graphic::canvas() const {
    // The search starts at this object itself, so a canvas beside the graphic is found before one
    // on a parent.
    for (const GameObject* g = &gameObject(); g; g = g->parent())
        if (RectTransform* rt = AsRectTransform(g->transform()); rt && rt->uiParts().canvas) return rt->uiParts().canvas;
    return nullptr;
}

}  // namespace sky
