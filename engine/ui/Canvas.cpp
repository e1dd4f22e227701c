/*
 * Fits a screen-space canvas to the screen, finds the outermost canvas above an element and
 * registers enabled canvases with UISystem. FitToScreen divides by the stored scale factor, so
 * SetScaleFactor has to come first for a new factor to show. Nesting is decided by walking up the
 * parents and reading the canvas held by each RectTransform.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiFieldCodecs.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace sky {

void Canvas::Describe(TypeBuilder<Canvas>& t) {
    t.Base<UIBehaviour>();
    t.Field("renderMode", &Canvas::renderMode_);
    t.Field("sortingOrder", &Canvas::sortingOrder_);
    t.Field("referencePixelsPerUnit", &Canvas::referencePixelsPerUnit_);
    t.Field("worldCamera", &Canvas::worldCamera);
}

const Camera* Canvas::eventCamera() const {
    if (isScreenSpace()) return nullptr;
    if (const Camera* c = worldCamera.Get()) return c;
    return Camera::main();
}

void Canvas::OnEnable() {
    UIBehaviour::OnEnable();
    world().System<UISystem>().RegisterCanvas(*this);
}

void Canvas::OnDisable() {
    if (UISystem* ui = world().FindSystem<UISystem>()) ui->UnregisterCanvas(*this);
    UIBehaviour::OnDisable();
}

void Canvas::SetScaleFactor(float f) {
    // Zero, negative and NaN all fail f > 0 and become 1, because FitToScreen divides by the
    // factor.
    if (!(f > 0.0f)) f = 1.0f;
    scaleFactor_ = f;
}

bool Canvas::isRootCanvas() const {
    for (GameObject* g = gameObject().parent(); g; g = g->parent())
        if (RectTransform* rt = AsRectTransform(g->transform()); rt && rt->uiParts().canvas) return false;
    return true;
}

// Root is overwritten up to the last parent, so the outermost canvas wins rather than the nearest;
// with none above, it is this one.
Canvas& Canvas::rootCanvas() {
    Canvas* root = this;
    for (GameObject* g = gameObject().parent(); g; g = g->parent())
        if (RectTransform* rt = AsRectTransform(g->transform()); rt && rt->uiParts().canvas) root = rt->uiParts().canvas;
    return *root;
}

void Canvas::FitToScreen(int screenWidth, int screenHeight) {
    RectTransform* rt = rectTransform();
    if (!rt || !isScreenSpace()) return;
    const float s = scaleFactor_;
    // On a 1920x1080 screen with factor 2 the size is 960x540 units; scaled by 2 it covers the
    // screen, centred at (960, 540) pixels.
    const Vector2 size(static_cast<float>(screenWidth) / s, static_cast<float>(screenHeight) / s);
    const Vector2 half(static_cast<float>(screenWidth) * 0.5f, static_cast<float>(screenHeight) * 0.5f);
    // Each property is written only when it differs, so a canvas that already fits gets no setter
    // calls.
    if (!(rt->anchorMin() == Vector2::zero()) || !(rt->anchorMax() == Vector2::zero()))
        rt->SetAnchors(Vector2::zero(), Vector2::zero());
    if (!(rt->pivot() == Vector2(0.5f, 0.5f))) rt->SetPivot(Vector2(0.5f, 0.5f));
    const Vector3 scale(s, s, s);
    const Vector3 ls = rt->localScale();
    if (ls.x != s || ls.y != s || ls.z != s) rt->SetLocalScale(scale);
    if (rt->localRotation().x != 0 || rt->localRotation().y != 0 || rt->localRotation().z != 0)
        rt->SetLocalRotation(Quaternion::identity());
    const Vector2 sd = rt->sizeDelta();
    if (sd.x != size.x || sd.y != size.y) rt->SetSizeDelta(size);
    const Vector2 ap = rt->anchoredPosition();
    if (ap.x != half.x || ap.y != half.y || rt->localPosition().z != 0)
        rt->SetAnchoredPosition3D(Vector3(half.x, half.y, 0));
}

void Canvas::ForceUpdateCanvases() {
    if (World* w = World::Current())
        if (UISystem* ui = w->FindSystem<UISystem>()) ui->UpdateLayout();
}

}  // namespace sky
