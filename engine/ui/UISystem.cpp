/*
 * Each frame, layout settles first, then every active root canvas is flattened into one overlay
 * batch and handed to the renderer. A recorder writes what a canvas looks like as a row of words;
 * if the row equals last frame's, the batch is kept, otherwise a writer redraws it, reusing the
 * items of unchanged children. Recorder, writer and hit collector must walk the tree in the same
 * order, because segments and depths are matched by position. Batches and their sources are
 * parallel lists, so they are swapped and resized together.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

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

// Keeps the order of the remaining entries, which matters for event systems, where the last one is
// current. A pointer that is not in the list is ignored.
template <class T>
void EraseOne(std::vector<T*>& v, T* p) {
    auto it = std::find(v.begin(), v.end(), p);
    if (it != v.end()) v.erase(it);
}

// Layout groups and fitters are watched through their Signature(): the last
// one seen sits beside each item, and a change marks the item dirty.
template <class T, class S>
void AddWatched(std::vector<T*>& items, std::vector<S>& seen, T& item, S initial) {
    // A second registration would put the same item in the list twice, so it is ignored and the
    // signature already seen is kept.
    if (std::find(items.begin(), items.end(), &item) != items.end()) return;
    items.push_back(&item);
    seen.push_back(initial);
}

// Both lists lose the same index, or every later item would be compared with its neighbour's
// signature. The signature goes first because its index comes from `it`, which erasing from items
// invalidates.
template <class T, class S>
void RemoveWatched(std::vector<T*>& items, std::vector<S>& seen, T& item) {
    auto it = std::find(items.begin(), items.end(), &item);
    if (it == items.end()) return;
    seen.erase(seen.begin() + (it - items.begin()));
    items.erase(it);
}

// The new signature is stored before SetDirty, so one change is reported once. A newly added item
// is marked on the first pass unless its signature happens to equal the initial value.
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

// Disjoint rectangles give an empty one instead of a negative size: with x ranges 0..10 and
// 20..30, x0 is 20 and x1 is 10, so the result starts at 20 with width 0.
Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return Rect::MinMaxRect(x0, y0, std::max(x0, x1), std::max(y0, y1));
}

// Emits the draw items of one canvas tree.
class BatchWriter {
public:
    // A null matrix leaves the items in world coordinates, as screen-space canvases use them.
    // Otherwise the pointer is kept, so the matrix must outlive the writer.
    BatchWriter(OverlayBatch& batch, const Matrix4x4* canvasWorldToLocal) : batch_(batch), toCanvas_(canvasWorldToLocal) {}

    // One object as drawn: its matrix, graphic and mask, and the alpha and
    // clip its own graphic and its children are drawn with.
    struct Node {
        Matrix4x4 m;
        Graphic* graphic = nullptr;
        Mask* mask = nullptr;
        float alpha = 1.0f;
        OverlayClip here;
    };

    // Works out what a node passes down without emitting anything, so BuildCanvasBatch can get the
    // root's state and then decide child by child. A group alpha of 0.5 under a parent alpha of
    // 0.5 gives 0.25, or 0.5 if the group ignores its parents.
    Node Enter(RectTransform& rt, float alpha, const OverlayClip& clip) const {
        Node n;
        const auto& parts = rt.uiParts();
        if (const CanvasGroup* cg = parts.canvasGroup) alpha = cg->ignoreParentGroups ? cg->alpha : alpha * cg->alpha;
        n.alpha = alpha;
        n.here = clip;
        // Push and pop belong to single items, so the state handed to children starts without
        // either.
        n.here.mask = OverlayMask::None;
        n.m = Matrix(rt);
        if (parts.rectMask) {
            // The clip is an axis-aligned box in the batch's space: a rotated rect mask clips to
            // its bounding box. Nested rect masks narrow the box inherited from above.
            const Rect r = Bounds(n.m, rt.rect());
            n.here.rect = n.here.enabled ? Intersect(n.here.rect, r) : r;
            n.here.enabled = true;
        }
        n.graphic = parts.graphic;
        n.mask = parts.mask;
        // Without an active graphic there is no shape to mask with, so the children are drawn as
        // if the mask were absent.
        if (n.mask && !(n.graphic && n.graphic->IsActive())) n.mask = nullptr;
        return n;
    }

    // The graphic of a node without a mask.
    void EmitOwn(const Node& n) {
        Graphic* g = n.graphic;
        if (!g || !g->IsActive()) return;
        OverlayClip own = n.here;
        if (g->GetMaterialForRendering().stencilComparison() == CompareFunction::NotEqual && own.stencilDepth > 0)
            own.stencilDepth -= 1;  // outside the enclosing mask's shape
        // Fully transparent graphics add no items. Mask graphics bypass this test in Walk, since
        // their shape is needed even at alpha 0.
        if (n.alpha > 0.0f) Emit(*g, n.m, n.alpha, own);
    }

    // A masked node emits its graphic twice, as a push before its children and a pop after them.
    // The children in between carry a stencil depth one higher, so the three steps must stay in
    // this order.
    void Walk(RectTransform& rt, float alpha, const OverlayClip& clip) {
        GameObject& go = rt.gameObject();
        if (!go.activeInHierarchy()) return;
        const Node n = Enter(rt, alpha, clip);
        if (n.mask) {
            OverlayClip push = n.here;
            push.mask = OverlayMask::Push;
            push.maskVisible = n.mask->showMaskGraphic;
            Emit(*n.graphic, n.m, n.alpha, push);
            OverlayClip inner = n.here;
            inner.stencilDepth = n.here.stencilDepth + 1;
            WalkChildren(go, n.alpha, inner);
            OverlayClip pop = n.here;
            pop.mask = OverlayMask::Pop;
            // The pop repeats the shape only to undo the push; showing it would paint the mask
            // graphic over its own children.
            pop.maskVisible = false;
            Emit(*n.graphic, n.m, n.alpha, pop);
            return;
        }
        EmitOwn(n);
        WalkChildren(go, n.alpha, n.here);
    }

private:
    // A child without a RectTransform is skipped together with everything below it. The recorder
    // skips the same ones.
    void WalkChildren(GameObject& go, float alpha, const OverlayClip& clip) {
        for (const auto& ch : go.children())
            if (RectTransform* c = AsRectTransform(ch->transform())) Walk(*c, alpha, clip);
    }

    Matrix4x4 Matrix(const RectTransform& rt) const {
        return toCanvas_ ? (*toCanvas_) * rt.localToWorldMatrix() : rt.localToWorldMatrix();
    }

    // The matrix is stored by columns, so elements 12 and 13 are the translation.
    static Vector2 Map(const Matrix4x4& m, const Vector2& p) {
        // Affine map of (x, y, 0).
        return Vector2(m.m[0] * p.x + m.m[4] * p.y + m.m[12], m.m[1] * p.x + m.m[5] * p.y + m.m[13]);
    }

    // All four corners are mapped because rotation can make any of them the extreme one. A unit
    // square turned by 45 degrees gets a box about 1.41 wide.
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

    // Appends the mesh's quads first and then its glyphs as one text item. The graphic's tint and
    // the inherited alpha are multiplied into each vertex and glyph colour, so a group fade needs
    // no state of its own in the batch.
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
            // Font size follows the length of the mapped x axis, so rotation does not change it: a
            // first column of (3, 4) scales by 5. A different y scale has no effect on the size.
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

// Writes down everything a canvas tree's draw list is made from, in the
// order BatchWriter visits it: the objects drawn and where each subtree ends,
// their local poses and rectangles, groups, masks and each graphic's draw
// version (its geometry, colour, content and sprite), tint and stencil test.
// Equal records give equal draw lists, so an unchanged canvas keeps last
// frame's list, and an unchanged child of the canvas keeps its items. A
// world-space canvas draws in its own units: its own pose is not recorded.
class BatchRecorder {
public:
    explicit BatchRecorder(std::vector<std::uint32_t>& out) : out_(out) {}

    // The root's own part first, then one segment per child of the root
    // (an inactive child's holds its id only); `cuts` gets where each
    // child's segment begins, and the end.
    void Root(RectTransform& rt, bool screenSpace, std::vector<std::size_t>& cuts) {
        // The output vectors are reused between canvases and frames, so they are emptied here.
        out_.clear();
        cuts.clear();
        // Keeps a canvas that switches between screen and world space from matching its old
        // record.
        Word(screenSpace ? 1u : 2u);
        // Screen-space items are written in world coordinates, so moving the root changes all of
        // them and has to show up in the record.
        if (screenSpace) Floats(rt.localToWorldMatrix().m, 16);
        Node(rt, true);
        for (const auto& ch : rt.gameObject().children()) {
            RectTransform* c = AsRectTransform(ch->transform());
            if (!c) continue;
            // Inactive children get a segment too, so the index counts every child with a
            // RectTransform, exactly as BuildCanvasBatch counts them. Three such children give
            // four cuts.
            cuts.push_back(out_.size());
            if (c->gameObject().activeInHierarchy()) {
                Walk(*c);
            } else {
                Id(c->gameObject().GetInstanceID());
                Word(kInactive);
            }
        }
        cuts.push_back(out_.size());
    }

private:
    static constexpr std::uint32_t kEnd = 0xFFFFFFFFu;
    static constexpr std::uint32_t kInactive = 0xFFFFFFFEu;

    void Walk(RectTransform& rt) {
        if (!rt.gameObject().activeInHierarchy()) return;
        Node(rt, false);
        for (const auto& ch : rt.gameObject().children())
            if (RectTransform* c = AsRectTransform(ch->transform())) Walk(*c);
        // Without the marker, different trees could record alike. A holding B, followed by C,
        // gives A B end end C end, while A holding both gives A B end C end end.
        Word(kEnd);  // end of this subtree
    }

    void Node(RectTransform& rt, bool root) {
        GameObject& go = rt.gameObject();
        Id(go.GetInstanceID());
        // The root's pose is either covered by the matrix in Root or left out on purpose for world
        // space.
        if (!root) {
            const Vector3 p = rt.localPosition(), s = rt.localScale();
            const Quaternion q = rt.localRotation();
            const float pose[10] = {p.x, p.y, p.z, q.x, q.y, q.z, q.w, s.x, s.y, s.z};
            Floats(pose, 10);
        }
        const Rect& r = rt.rect();
        const float rect[4] = {r.x, r.y, r.width, r.height};
        Floats(rect, 4);
        const auto& parts = rt.uiParts();
        // The flags are written before the optional values, so two records that differ in which
        // values follow already differ here. A mask that shows its graphic adds 8 and 16.
        std::uint32_t flags = 0;
        if (parts.canvasGroup) flags |= 1u | (parts.canvasGroup->ignoreParentGroups ? 2u : 0u);
        if (parts.rectMask) flags |= 4u;
        if (parts.mask) flags |= 8u | (parts.mask->showMaskGraphic ? 16u : 0u);
        Graphic* g = parts.graphic;
        if (g && g->IsActive()) flags |= 32u;
        Word(flags);
        if (parts.canvasGroup) Floats(&parts.canvasGroup->alpha, 1);
        if (flags & 32u) {
            Id(g->GetInstanceID());
            // Stands in for the mesh contents, which are not recorded. A change to the geometry
            // that leaves the draw version alone would keep the old items on screen.
            Word(g->drawVersion());
            const Color& t = g->tintColor();
            const float tint[4] = {t.r, t.g, t.b, t.a};
            Floats(tint, 4);
            Word(static_cast<std::uint32_t>(g->GetMaterialForRendering().stencilComparison()));
        }
    }

    void Word(std::uint32_t w) { out_.push_back(w); }
    void Floats(const float* f, std::size_t n) {
        // Comparing bits rather than values lets a NaN match itself, so it does not force a
        // rebuild every frame. The price is that 0 and -0 count as different.
        for (std::size_t i = 0; i < n; ++i) Word(std::bit_cast<std::uint32_t>(f[i]));
    }
    // Split into low and high halves so that ids differing only in the upper 32 bits still differ.
    void Id(InstanceId id) {
        const auto v = static_cast<std::uint64_t>(id);
        Word(static_cast<std::uint32_t>(v));
        Word(static_cast<std::uint32_t>(v >> 32));
    }
    std::vector<std::uint32_t>& out_;
};

// Collects raycast hits of one canvas tree in draw order.
class HitCollector {
public:
    HitCollector(const Vector2& point, Canvas& canvas, const Camera* camera, std::vector<RaycastResult>& out)
        : point_(point), canvas_(canvas), camera_(camera), out_(out) {}

    // Visits nodes in draw order and numbers each active graphic, hit or not. `blocks` carries the
    // groups' setting down: one parent that does not block switches off its whole subtree, unless
    // a group below ignores its parents.
    void Walk(RectTransform& rt, bool blocks) {
        GameObject& go = rt.gameObject();
        if (!go.activeInHierarchy()) return;
        const auto& parts = rt.uiParts();
        if (const CanvasGroup* cg = parts.canvasGroup)
            blocks = cg->ignoreParentGroups ? cg->blocksRaycasts : (blocks && cg->blocksRaycasts);
        // Masks hide whatever lies outside them from the pointer.
        const bool masked = parts.rectMask || (parts.mask && parts.mask->graphic());
        // The test covers the mask's own graphic as well as its children, so a miss drops the
        // whole subtree but still counts its graphics.
        if (masked && !RectTransformUtility::RectangleContainsScreenPoint(rt, point_, camera_)) {
            CountSubtree(rt);
            return;
        }
        if (Graphic* g = parts.graphic; g && g->IsActive()) {
            // The number is taken before the hit test, so graphics that are not raycast targets
            // use one up too.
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
    // Draw position of the next active graphic within this canvas.
    int depth_ = 0;
};

}  // namespace

// The callbacks capture `this`, so the destructor has to remove both before the object goes away.
UISystem::UISystem(World& world) : world_(world) {
    inputCallback_ = world_.AddPhaseCallback(WorldPhase::Input, [this] { OnInput(); }, kInputOrder);
    renderCallback_ = world_.AddPhaseCallback(WorldPhase::Render, [this] { OnRender(); }, kRenderOrder);
}

UISystem::~UISystem() {
    world_.RemovePhaseCallback(inputCallback_);
    world_.RemovePhaseCallback(renderCallback_);
}

UISystem& UISystem::Current() { return World::CurrentOrDie().System<UISystem>(); }

// Sizes below 1 are raised to 1, so (0, -5) becomes a 1 by 1 screen.
void UISystem::SetScreenSizeOverride(int width, int height) {
    overrideScreen_ = true;
    screenW_ = std::max(1, width);
    screenH_ = std::max(1, height);
}
int UISystem::screenWidth() const { return overrideScreen_ ? screenW_ : Screen::width(); }
int UISystem::screenHeight() const { return overrideScreen_ ? screenH_ : Screen::height(); }

void UISystem::RegisterCanvas(Canvas& c) {
    if (std::find(canvases_.begin(), canvases_.end(), &c) != canvases_.end()) return;
    // The index breaks ties between equal sorting orders. A canvas that is unregistered and
    // registered again gets a new one and so moves above its equals.
    c.registrationIndex_ = nextCanvasIndex_++;
    canvases_.push_back(&c);
}
void UISystem::UnregisterCanvas(Canvas& c) { EraseOne(canvases_, &c); }

void UISystem::RegisterLayoutGroup(LayoutGroup& g) { AddWatched(groups_, groupSignatures_, g, std::size_t{0}); }
void UISystem::UnregisterLayoutGroup(LayoutGroup& g) { RemoveWatched(groups_, groupSignatures_, g); }
void UISystem::RegisterFitter(ContentSizeFitter& f) { AddWatched(fitters_, fitterSignatures_, f, -1); }
void UISystem::UnregisterFitter(ContentSizeFitter& f) { RemoveWatched(fitters_, fitterSignatures_, f); }

void UISystem::RegisterEventSystem(EventSystem& e) {
    // Erasing first moves an already registered system to the back instead of listing it twice.
    EraseOne(eventSystems_, &e);
    eventSystems_.push_back(&e);  // the most recently enabled one is current
}
void UISystem::UnregisterEventSystem(EventSystem& e) { EraseOne(eventSystems_, &e); }
EventSystem* UISystem::currentEventSystem() const { return eventSystems_.empty() ? nullptr : eventSystems_.back(); }

void UISystem::RegisterText3D(TextMesh3D& t) {
    if (std::find(texts3D_.begin(), texts3D_.end(), &t) == texts3D_.end()) texts3D_.push_back(&t);
}
void UISystem::UnregisterText3D(TextMesh3D& t) { EraseOne(texts3D_, &t); }

// Queues the outermost layout root that rt can affect. It climbs while the direct parent has a
// layout group: a label in a row in a column queues the column, and the first parent without a
// group ends the climb.
void UISystem::MarkLayoutForRebuild(RectTransform& rt) {
    if (rebuilding_ > 0) return;  // the running pass covers it
    RectTransform* root = &rt;
    for (RectTransform* p = root->parentRect(); p && p->uiParts().layoutGroup; p = p->parentRect()) root = p;
    if (root == &rt && rt.uiParts().layoutControllers.empty()) return;  // nothing lays it out
    // Several changed children of one group lead to the same root, which is queued once.
    for (const auto& r : dirtyRoots_)
        if (r.Get() == root) return;
    dirtyRoots_.emplace_back(root);
}

// Order matters: the scaler runs before the canvas is fitted, and signatures are compared only
// after every canvas has its size, so changes caused by fitting are picked up in the same pass.
void UISystem::UpdateLayout() {
    const int w = screenWidth(), h = screenHeight();
    for (Canvas* c : canvases_) {
        // Nested canvases are skipped; only screen-space roots are fitted to the screen.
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
    // Taking the list over empties the queue before the pass. Marks made while the pass runs are
    // dropped by MarkLayoutForRebuild.
    roots.swap(dirtyRoots_);
    // Outer roots first, so nested roots see their final parent size.
    auto depth = [](RectTransform* rt) {
        int d = 0;
        for (GameObject* g = rt->gameObject().parent(); g; g = g->parent()) ++d;
        return d;
    };
    std::vector<std::pair<int, RectTransform*>> order;
    // Roots destroyed since they were queued resolve to null and drop out here.
    for (auto& r : roots)
        if (RectTransform* rt = r.Get()) order.emplace_back(depth(rt), rt);
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // A counter rather than a flag, so it can nest with BeginRebuild and EndRebuild.
    ++rebuilding_;
    for (auto& [d, rt] : order) LayoutRebuilder::Rebuild(*rt);
    --rebuilding_;
}

// Draw order is world space first, then sorting order, then registration. A world canvas with
// order 10 is therefore still drawn under an overlay with order 0.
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

// Goes through the canvases from last drawn to first, so hits on an upper canvas come before all
// hits on a lower one, whatever their depths.
void UISystem::RaycastAll(const Vector2& screenPoint, std::vector<RaycastResult>& out) const {
    out.clear();
    const auto canvases = RootCanvasesInDrawOrder();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Canvas* c = *it;
        const Camera* cam = c->eventCamera();
        if (!c->isScreenSpace() && !cam) continue;  // a world-space canvas needs a camera
        RectTransform* rt = c->rectTransform();
        if (!rt) continue;
        // Limits the sort to this canvas's hits. Depths restart at 0 for each canvas and cannot be
        // compared across canvases.
        const std::size_t first = out.size();
        HitCollector(screenPoint, *c, cam, out).Walk(*rt, true);
        std::stable_sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(),
                         [](const RaycastResult& a, const RaycastResult& b) { return a.depth > b.depth; });
    }
}

namespace {

// Batches are reused by different owners, so space, pose and order left by a world-space owner
// must not leak into the next one.
void ResetBatch(OverlayBatch& b) {
    b.Clear();
    b.space = OverlaySpace::Screen;
    b.localToWorld = Matrix4x4::identity();
    b.sortingOrder = 0;
}

void WriteCanvasBatch(const Canvas& c, RectTransform& rt, OverlayBatch& batch) {
    batch.sortingOrder = c.sortingOrder();
    if (c.isScreenSpace()) {
        BatchWriter(batch, nullptr).Walk(rt, 1.0f, OverlayClip());
    } else {
        batch.space = OverlaySpace::World;
        // Items stay in canvas units and the pose sits on the batch, which is why moving a world
        // canvas does not require new items.
        batch.localToWorld = rt.localToWorldMatrix();
        const Matrix4x4 toCanvas = rt.worldToLocalMatrix();
        BatchWriter(batch, &toCanvas).Walk(rt, 1.0f, OverlayClip());
    }
}

}  // namespace

void UISystem::BuildDrawLists(std::vector<OverlayBatch>& out) {
    UpdateLayout();
    // Batches are reused from frame to frame so their item storage stays allocated.
    std::size_t used = 0;
    // Growing `out` can move the batches, so a returned reference is good only until the next
    // call.
    auto next = [&]() -> OverlayBatch& {
        if (used == out.size()) out.emplace_back();
        OverlayBatch& b = out[used++];
        ResetBatch(b);
        return b;
    };
    for (Canvas* c : RootCanvasesInDrawOrder()) {
        if (RectTransform* rt = c->rectTransform()) WriteCanvasBatch(*c, *rt, next());
    }
    for (TextMesh3D* t : texts3D_) {
        OverlayBatch& batch = next();
        // A text with nothing to draw gives its slot back, and the next text resets and reuses it.
        if (!t->BuildBatch(batch)) --used;
    }
    out.resize(used);
}

// Slots are handed out in draw order. With A, B, C stored and A gone, B swaps into slot 0 and C
// into slot 1, leaving A last, where the final resize drops it. A new owner finds no match and
// gets a slot whose stored owner differs, which forces a rebuild.
std::size_t UISystem::TakeSlot(std::size_t& used, InstanceId owner) {
    // The slot that held this owner's batch last frame moves here, so a
    // canvas keeps its list when others come and go.
    const std::size_t i = used++;
    if (i == batches_.size()) {
        batches_.emplace_back();
        sources_.emplace_back();
    }
    if (sources_[i].owner != owner) {
        for (std::size_t j = i + 1; j < sources_.size(); ++j) {
            if (sources_[j].owner != owner) continue;
            std::swap(batches_[i], batches_[j]);
            std::swap(sources_[i], sources_[j]);
            break;
        }
    }
    return i;
}

// Segments are compared by position, not looked up by id. Inserting a child in front shifts the
// rest, so they are all redrawn unless their words happen to match.
bool UISystem::SegmentKept(const BatchSource& src, std::size_t k) const {
    // Child k needs both cuts k and k + 1; the last cut is only an end.
    if (k + 1 >= src.cuts.size() || k + 1 >= cuts_.size()) return false;
    const std::size_t a0 = src.cuts[k], a1 = src.cuts[k + 1], b0 = cuts_[k], b1 = cuts_[k + 1];
    // Lengths are compared first because std::equal takes its length from this frame's segment and
    // would otherwise compare past the old one.
    return a1 - a0 == b1 - b0 && std::equal(record_.begin() + static_cast<std::ptrdiff_t>(b0),
                                            record_.begin() + static_cast<std::ptrdiff_t>(b1),
                                            src.record.begin() + static_cast<std::ptrdiff_t>(a0));
}

void UISystem::BuildCanvasBatch(Canvas& c, RectTransform& rt, std::size_t slot) {
    BatchSource& src = sources_[slot];
    OverlayBatch& old = batches_[slot];
    // The root's own part unchanged: children whose segments are unchanged
    // keep their items, moved over from last frame's list.
    const bool mine = src.owner == c.GetInstanceID() && !src.starts.empty();
    // The head holds the root's alpha, rectangle and masks, which the children inherit. If it
    // changed, no child's items can be kept, even where its own segment is the same.
    const bool sameHead = mine && !cuts_.empty() && src.cuts.front() == cuts_.front() &&
                          std::equal(record_.begin(), record_.begin() + static_cast<std::ptrdiff_t>(cuts_.front()),
                                     src.record.begin());
    // The new list grows in the spare batch because the slot's old one is still being read as the
    // source of kept items.
    OverlayBatch& batch = spare_;
    ResetBatch(batch);
    batch.sortingOrder = c.sortingOrder();
    Matrix4x4 toCanvas;
    if (!c.isScreenSpace()) {
        batch.space = OverlaySpace::World;
        batch.localToWorld = rt.localToWorldMatrix();
        toCanvas = rt.worldToLocalMatrix();
    }
    BatchWriter writer(batch, c.isScreenSpace() ? nullptr : &toCanvas);
    starts_.clear();
    const BatchWriter::Node root = writer.Enter(rt, 1.0f, OverlayClip());
    if (root.mask) {
        // The children sit between the mask's two items: drawn as one.
        writer.Walk(rt, 1.0f, OverlayClip());
    } else {
        writer.EmitOwn(root);
        std::size_t k = 0;
        for (const auto& ch : rt.gameObject().children()) {
            RectTransform* child = AsRectTransform(ch->transform());
            if (!child) continue;
            // Recorded even for a child that emits nothing, so starts and cuts share the same
            // child index.
            starts_.push_back(batch.size());
            if (sameHead && SegmentKept(src, k))
                batch.MoveItemsFrom(old, src.starts[k], src.starts[k + 1]);
            else
                writer.Walk(*child, root.alpha, root.here);
            ++k;
        }
        starts_.push_back(batch.size());
    }
    // Only now is the old list no longer needed. Swapping instead of copying also keeps the
    // storage of both batches for later rebuilds.
    std::swap(old, spare_);
    src.owner = c.GetInstanceID();
    // This frame's record becomes the slot's reference for the next comparison; the old one lands
    // in the scratch members and is cleared before reuse.
    src.record.swap(record_);
    src.cuts.swap(cuts_);
    src.starts.swap(starts_);
}

void UISystem::UpdateDrawLists() {
    UpdateLayout();
    rebuiltBatches_ = 0;
    std::size_t used = 0;
    for (Canvas* c : RootCanvasesInDrawOrder()) {
        RectTransform* rt = c->rectTransform();
        if (!rt) continue;
        const std::size_t i = TakeSlot(used, c->GetInstanceID());
        BatchRecorder(record_).Root(*rt, c->isScreenSpace(), cuts_);
        BatchSource& src = sources_[i];
        if (src.owner == c->GetInstanceID() && src.record == record_ && src.cuts == cuts_) {
            OverlayBatch& batch = batches_[i];
            // Sorting order and a world canvas's pose are not part of the record, so they are
            // refreshed even when the items are kept.
            batch.sortingOrder = c->sortingOrder();
            if (!c->isScreenSpace()) batch.localToWorld = rt->localToWorldMatrix();
            continue;
        }
        BuildCanvasBatch(*c, *rt, i);
        ++rebuiltBatches_;
    }
    for (TextMesh3D* t : texts3D_) {
        record_.clear();
        // A text that reports nothing to draw takes no slot, so its batch from last frame falls
        // off the end.
        if (!t->RecordDraw(record_)) continue;
        const std::size_t i = TakeSlot(used, t->GetInstanceID());
        BatchSource& src = sources_[i];
        OverlayBatch& batch = batches_[i];
        if (src.owner == t->GetInstanceID() && src.record == record_) {
            t->PlaceBatch(batch);
            continue;
        }
        ResetBatch(batch);
        t->BuildBatch(batch);
        src.owner = t->GetInstanceID();
        src.record.swap(record_);
        // Texts have no child segments, and empty vectors keep those of a canvas that used the
        // slot before from lingering.
        src.cuts.clear();
        src.starts.clear();
        ++rebuiltBatches_;
    }
    // Drops the batches of owners that were not drawn this frame.
    batches_.resize(used);
    sources_.resize(used);
}

void UISystem::OnInput() {
    if (EventSystem* es = currentEventSystem()) {
        // Layout runs before the events so that pointer tests see current rectangles rather than
        // last frame's. Without an event system this pass is skipped and layout waits for the
        // Render phase.
        UpdateLayout();
        es->Process();
    }
}

void UISystem::OnRender() {
    UpdateDrawLists();
    RenderSystem& rs = world_.System<RenderSystem>();
    // Empty batches stay in the list with their records, so an unchanged empty canvas is not
    // rebuilt; they are just not submitted.
    for (const OverlayBatch& b : batches_)
        if (!b.empty()) rs.SubmitOverlay(b);
}

}  // namespace sky
