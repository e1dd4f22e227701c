#include "engine/ui/UISystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/input/Screen.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextMesh3D.h"

namespace sky {

namespace {

template <class T>
void EraseOne(std::vector<T*>& v, T* p) {
    auto it = std::find(v.begin(), v.end(), p);
    if (it != v.end()) v.erase(it);
}

// Layout groups and fitters are watched through their Signature(): the last
// one seen sits beside each item, and a change marks the item dirty.
template <class T, class S>
void AddWatched(std::vector<T*>& items, std::vector<S>& seen, T& item, S initial) {
    if (std::find(items.begin(), items.end(), &item) != items.end()) return;
    items.push_back(&item);
    seen.push_back(initial);
}

template <class T, class S>
void RemoveWatched(std::vector<T*>& items, std::vector<S>& seen, T& item) {
    auto it = std::find(items.begin(), items.end(), &item);
    if (it == items.end()) return;
    seen.erase(seen.begin() + (it - items.begin()));
    items.erase(it);
}

template <class T, class S>
void DirtyChanged(const std::vector<T*>& items, std::vector<S>& seen) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        const S sig = items[i]->Signature();
        if (sig != seen[i]) {
            seen[i] = sig;
            items[i]->SetDirty();
        }
    }
}

Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return Rect::MinMaxRect(x0, y0, std::max(x0, x1), std::max(y0, y1));
}

// Emits the draw items of one canvas tree.
class BatchWriter {
public:
    BatchWriter(OverlayBatch& batch, const Matrix4x4* canvasWorldToLocal) : batch_(batch), toCanvas_(canvasWorldToLocal) {}

    void Walk(RectTransform& rt, float alpha, const OverlayClip& clip) {
        GameObject& go = rt.gameObject();
        if (!go.activeInHierarchy()) return;
        const auto& parts = rt.uiParts();
        if (const CanvasGroup* cg = parts.canvasGroup) alpha = cg->ignoreParentGroups ? cg->alpha : alpha * cg->alpha;
        OverlayClip here = clip;
        here.mask = OverlayMask::None;
        const Matrix4x4 m = Matrix(rt);
        if (parts.rectMask) {
            const Rect r = Bounds(m, rt.rect());
            here.rect = here.enabled ? Intersect(here.rect, r) : r;
            here.enabled = true;
        }
        Graphic* g = parts.graphic;
        Mask* mask = parts.mask;
        if (mask && !(g && g->IsActive())) mask = nullptr;
        if (mask) {
            OverlayClip push = here;
            push.mask = OverlayMask::Push;
            push.maskVisible = mask->showMaskGraphic;
            Emit(*g, m, alpha, push);
            OverlayClip inner = here;
            inner.stencilDepth = here.stencilDepth + 1;
            WalkChildren(go, alpha, inner);
            OverlayClip pop = here;
            pop.mask = OverlayMask::Pop;
            pop.maskVisible = false;
            Emit(*g, m, alpha, pop);
            return;
        }
        if (g && g->IsActive()) {
            OverlayClip own = here;
            if (g->GetMaterialForRendering().stencilComparison() == CompareFunction::NotEqual && own.stencilDepth > 0)
                own.stencilDepth -= 1;  // outside the enclosing mask's shape
            if (alpha > 0.0f) Emit(*g, m, alpha, own);
        }
        WalkChildren(go, alpha, here);
    }

private:
    void WalkChildren(GameObject& go, float alpha, const OverlayClip& clip) {
        for (const auto& ch : go.children())
            if (RectTransform* c = AsRectTransform(ch->transform())) Walk(*c, alpha, clip);
    }

    Matrix4x4 Matrix(const RectTransform& rt) const {
        return toCanvas_ ? (*toCanvas_) * rt.localToWorldMatrix() : rt.localToWorldMatrix();
    }

    static Vector2 Map(const Matrix4x4& m, const Vector2& p) {
        // Affine map of (x, y, 0).
        return Vector2(m.m[0] * p.x + m.m[4] * p.y + m.m[12], m.m[1] * p.x + m.m[5] * p.y + m.m[13]);
    }

    static Rect Bounds(const Matrix4x4& m, const Rect& r) {
        const Vector2 c[4] = {Map(m, r.min()), Map(m, {r.xMin(), r.yMax()}), Map(m, r.max()), Map(m, {r.xMax(), r.yMin()})};
        float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
        for (const auto& p : c) {
            x0 = std::min(x0, p.x);
            x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y);
            y1 = std::max(y1, p.y);
        }
        return Rect::MinMaxRect(x0, y0, x1, y1);
    }

    void Emit(Graphic& g, const Matrix4x4& m, float alpha, const OverlayClip& clip) {
        const UIMesh& mesh = g.mesh();
        const Color tint = g.tintColor();
        const Color mul(tint.r, tint.g, tint.b, tint.a * alpha);
        if (!mesh.quads.empty()) {
            const std::shared_ptr<const Texture> tex = g.mainTexture();
            // Filled in place: a sliced image makes nine quads a frame.
            for (const UIQuad& q : mesh.quads) {
                OverlayQuad& o = batch_.AddQuad();
                o.texture = tex;
                o.clip = clip;
                for (int i = 0; i < 4; ++i) {
                    o.corners[i] = Map(m, q.pos[i]);
                    o.uvs[i] = q.uv[i];
                    o.colors[i] = q.color[i] * mul;
                }
            }
        }
        if (!mesh.glyphs.empty()) {
            const float scale = std::sqrt(m.m[0] * m.m[0] + m.m[1] * m.m[1]);
            OverlayText t;
            t.clip = clip;
            t.glyphs.reserve(mesh.glyphs.size());
            for (const OverlayGlyph& gl : mesh.glyphs) {
                OverlayGlyph o = gl;
                o.origin = Map(m, gl.origin);
                o.fontSize = gl.fontSize * scale;
                o.color = gl.color * mul;
                t.glyphs.push_back(o);
            }
            batch_.Add(std::move(t));
        }
    }

    OverlayBatch& batch_;
    const Matrix4x4* toCanvas_;
};

// Collects raycast hits of one canvas tree in draw order.
class HitCollector {
public:
    HitCollector(const Vector2& point, Canvas& canvas, const Camera* camera, std::vector<RaycastResult>& out)
        : point_(point), canvas_(canvas), camera_(camera), out_(out) {}

    void Walk(RectTransform& rt, bool blocks) {
        GameObject& go = rt.gameObject();
        if (!go.activeInHierarchy()) return;
        const auto& parts = rt.uiParts();
        if (const CanvasGroup* cg = parts.canvasGroup)
            blocks = cg->ignoreParentGroups ? cg->blocksRaycasts : (blocks && cg->blocksRaycasts);
        // Masks hide whatever lies outside them from the pointer.
        const bool masked = parts.rectMask || (parts.mask && parts.mask->graphic());
        if (masked && !RectTransformUtility::RectangleContainsScreenPoint(rt, point_, camera_)) {
            CountSubtree(rt);
            return;
        }
        if (Graphic* g = parts.graphic; g && g->IsActive()) {
            const int depth = depth_++;
            if (blocks && g->raycastTarget && g->Raycast(point_, camera_)) {
                RaycastResult r;
                r.gameObject = Ref<GameObject>(&go);
                r.graphic = Ref<Graphic>(g);
                r.canvas = Ref<Canvas>(&canvas_);
                r.screenPosition = point_;
                r.sortingOrder = canvas_.sortingOrder();
                r.depth = depth;
                out_.push_back(r);
            }
        }
        for (const auto& ch : go.children())
            if (RectTransform* c = AsRectTransform(ch->transform())) Walk(*c, blocks);
    }

private:
    void CountSubtree(RectTransform& rt) {
        // Keeps depths equal to draw positions for the graphics after a skipped subtree.
        GameObject& go = rt.gameObject();
        if (!go.activeInHierarchy()) return;
        if (Graphic* g = rt.uiParts().graphic; g && g->IsActive()) ++depth_;
        for (const auto& ch : go.children())
            if (RectTransform* c = AsRectTransform(ch->transform())) CountSubtree(*c);
    }

    Vector2 point_;
    Canvas& canvas_;
    const Camera* camera_;
    std::vector<RaycastResult>& out_;
    int depth_ = 0;
};

}  // namespace

UISystem::UISystem(World& world) : world_(world) {
    inputCallback_ = world_.AddPhaseCallback(WorldPhase::Input, [this] { OnInput(); }, kInputOrder);
    renderCallback_ = world_.AddPhaseCallback(WorldPhase::Render, [this] { OnRender(); }, kRenderOrder);
}

UISystem::~UISystem() {
    world_.RemovePhaseCallback(inputCallback_);
    world_.RemovePhaseCallback(renderCallback_);
}

UISystem& UISystem::Current() { return World::CurrentOrDie().System<UISystem>(); }

void UISystem::SetScreenSizeOverride(int width, int height) {
    overrideScreen_ = true;
    screenW_ = std::max(1, width);
    screenH_ = std::max(1, height);
}
int UISystem::screenWidth() const { return overrideScreen_ ? screenW_ : Screen::width(); }
int UISystem::screenHeight() const { return overrideScreen_ ? screenH_ : Screen::height(); }

void UISystem::RegisterCanvas(Canvas& c) {
    if (std::find(canvases_.begin(), canvases_.end(), &c) != canvases_.end()) return;
    c.registrationIndex_ = nextCanvasIndex_++;
    canvases_.push_back(&c);
}
void UISystem::UnregisterCanvas(Canvas& c) { EraseOne(canvases_, &c); }

void UISystem::RegisterLayoutGroup(LayoutGroup& g) { AddWatched(groups_, groupSignatures_, g, std::size_t{0}); }
void UISystem::UnregisterLayoutGroup(LayoutGroup& g) { RemoveWatched(groups_, groupSignatures_, g); }
void UISystem::RegisterFitter(ContentSizeFitter& f) { AddWatched(fitters_, fitterSignatures_, f, -1); }
void UISystem::UnregisterFitter(ContentSizeFitter& f) { RemoveWatched(fitters_, fitterSignatures_, f); }

void UISystem::RegisterEventSystem(EventSystem& e) {
    EraseOne(eventSystems_, &e);
    eventSystems_.push_back(&e);  // the most recently enabled one is current
}
void UISystem::UnregisterEventSystem(EventSystem& e) { EraseOne(eventSystems_, &e); }
EventSystem* UISystem::currentEventSystem() const { return eventSystems_.empty() ? nullptr : eventSystems_.back(); }

void UISystem::RegisterText3D(TextMesh3D& t) {
    if (std::find(texts3D_.begin(), texts3D_.end(), &t) == texts3D_.end()) texts3D_.push_back(&t);
}
void UISystem::UnregisterText3D(TextMesh3D& t) { EraseOne(texts3D_, &t); }

void UISystem::MarkLayoutForRebuild(RectTransform& rt) {
    if (rebuilding_ > 0) return;  // the running pass covers it
    RectTransform* root = &rt;
    for (RectTransform* p = root->parentRect(); p && p->uiParts().layoutGroup; p = p->parentRect()) root = p;
    if (root == &rt && rt.uiParts().layoutControllers.empty()) return;  // nothing lays it out
    for (const auto& r : dirtyRoots_)
        if (r.Get() == root) return;
    dirtyRoots_.emplace_back(root);
}

void UISystem::UpdateLayout() {
    const int w = screenWidth(), h = screenHeight();
    for (Canvas* c : canvases_) {
        if (!c->isScreenSpace() || !c->isRootCanvas()) continue;
        if (RectTransform* rt = c->rectTransform())
            for (UIBehaviour* b : rt->uiParts().all)
                if (auto* scaler = dynamic_cast<CanvasScaler*>(b)) scaler->Handle(w, h);
        c->FitToScreen(w, h);
    }
    DirtyChanged(groups_, groupSignatures_);
    DirtyChanged(fitters_, fitterSignatures_);
    if (dirtyRoots_.empty()) return;
    std::vector<Ref<RectTransform>> roots;
    roots.swap(dirtyRoots_);
    // Outer roots first, so nested roots see their final parent size.
    auto depth = [](RectTransform* rt) {
        int d = 0;
        for (GameObject* g = rt->gameObject().parent(); g; g = g->parent()) ++d;
        return d;
    };
    std::vector<std::pair<int, RectTransform*>> order;
    for (auto& r : roots)
        if (RectTransform* rt = r.Get()) order.emplace_back(depth(rt), rt);
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    ++rebuilding_;
    for (auto& [d, rt] : order) LayoutRebuilder::Rebuild(*rt);
    --rebuilding_;
}

std::vector<Canvas*> UISystem::RootCanvasesInDrawOrder() const {
    std::vector<Canvas*> roots;
    for (Canvas* c : canvases_)
        if (c->IsActive() && c->isRootCanvas()) roots.push_back(c);
    std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
        const bool aw = !a->isScreenSpace(), bw = !b->isScreenSpace();
        if (aw != bw) return aw;  // world-space canvases under the overlays
        if (a->sortingOrder() != b->sortingOrder()) return a->sortingOrder() < b->sortingOrder();
        return a->registrationIndex() < b->registrationIndex();
    });
    return roots;
}

void UISystem::RaycastAll(const Vector2& screenPoint, std::vector<RaycastResult>& out) const {
    out.clear();
    const auto canvases = RootCanvasesInDrawOrder();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Canvas* c = *it;
        const Camera* cam = c->eventCamera();
        if (!c->isScreenSpace() && !cam) continue;  // a world-space canvas needs a camera
        RectTransform* rt = c->rectTransform();
        if (!rt) continue;
        const std::size_t first = out.size();
        HitCollector(screenPoint, *c, cam, out).Walk(*rt, true);
        std::stable_sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(),
                         [](const RaycastResult& a, const RaycastResult& b) { return a.depth > b.depth; });
    }
}

void UISystem::BuildDrawLists(std::vector<OverlayBatch>& out) {
    UpdateLayout();
    // Batches are reused from frame to frame so their item storage stays allocated.
    std::size_t used = 0;
    auto next = [&]() -> OverlayBatch& {
        if (used == out.size()) out.emplace_back();
        OverlayBatch& b = out[used++];
        b.Clear();
        b.space = OverlaySpace::Screen;
        b.localToWorld = Matrix4x4::identity();
        b.sortingOrder = 0;
        return b;
    };
    for (Canvas* c : RootCanvasesInDrawOrder()) {
        RectTransform* rt = c->rectTransform();
        if (!rt) continue;
        OverlayBatch& batch = next();
        batch.sortingOrder = c->sortingOrder();
        if (c->isScreenSpace()) {
            BatchWriter(batch, nullptr).Walk(*rt, 1.0f, OverlayClip());
        } else {
            batch.space = OverlaySpace::World;
            batch.localToWorld = rt->localToWorldMatrix();
            const Matrix4x4 toCanvas = rt->worldToLocalMatrix();
            BatchWriter(batch, &toCanvas).Walk(*rt, 1.0f, OverlayClip());
        }
    }
    for (TextMesh3D* t : texts3D_) {
        OverlayBatch& batch = next();
        if (!t->BuildBatch(batch)) --used;
    }
    out.resize(used);
}

void UISystem::OnInput() {
    if (EventSystem* es = currentEventSystem()) {
        UpdateLayout();
        es->Process();
    }
}

void UISystem::OnRender() {
    BuildDrawLists(batches_);
    RenderSystem& rs = world_.System<RenderSystem>();
    for (const OverlayBatch& b : batches_)
        if (!b.empty()) rs.SubmitOverlay(b);
}

}  // namespace sky
