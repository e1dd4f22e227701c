// Overlay batches (the UI toolkit's draw lists, text through the font
// atlas, stencil masks) and the full-screen post effects.
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/render/GLBackendState.h"
#include "engine/render/PostEffectVolume.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TextLayout.h"
#include "engine/render/Texture.h"

namespace sky::gl {

namespace {

// Unclipped quads still carry a clip rect, just a huge one, so clipped and unclipped items use the
// same vertex layout and can share a draw.
constexpr float kNoClip = 1e30f;
constexpr float kItalicSlant = 0.2f;

// The clamp comes first because converting an out-of-range float to an integer is undefined.
// Adding 0.5 rounds to nearest: 0.5 becomes 127.5 + 0.5 = 128.
std::uint8_t Byte(float f) { return static_cast<std::uint8_t>(std::clamp(f, 0.0f, 1.0f) * 255.0f + 0.5f); }

// UVs beyond 0..1 depend on the texture's own wrap mode. Remapped into an atlas they would reach
// neighbouring images, so such quads keep their own texture.
bool InUnitSquare(const Vector2 uv[4]) {
    for (int i = 0; i < 4; ++i)
        if (uv[i].x < 0.0f || uv[i].x > 1.0f || uv[i].y < 0.0f || uv[i].y > 1.0f) return false;
    return true;
}

// One draw call over a run of overlayVertices. The texture is borrowed, so the batch and the atlas
// must keep it alive until the draw loop ends.
struct Segment {
    const Texture* texture;
    int depth;
    OverlayMask mask;
    bool visible;
    int first;
    int count;
};

// Appends vertices to the State's shared scratch buffer and records segments in item order, which
// blending relies on. Construction clears that buffer, so only one builder may be in use per State
// at a time.
class OverlayBuilder {
public:
    OverlayBuilder(GLBackend::State& s) : s_(s) { s_.overlayVertices.clear(); }

    void Quad(const Vector2 pos[4], const Vector2 uv[4], const Color col[4], const Texture* tex, const OverlayClip& clip) {
        // An untextured quad samples the atlas's solid block (the same opaque
        // white as the white texture), so it shares the text's draw.
        Vector2 moved[4];
        if (!tex || tex == s_.white.get()) {
            tex = s_.atlas.SolidPage().get();
            std::fill(moved, moved + 4, s_.atlas.solidUv());
            uv = moved;
        } else if (InUnitSquare(uv)) {
            // A small sprite drawn from its copy in the atlas, where it
            // samples as it does on its own.
            if (const AtlasImage* img = s_.atlas.Image(*tex)) {
                // Maps the sprite's UVs into its atlas rectangle: with uv.x 0.25 and width 0.125,
                // u = 0.5 lands at 0.3125.
                for (int i = 0; i < 4; ++i)
                    moved[i] = Vector2(img->uv.x + uv[i].x * img->uv.width, img->uv.y + uv[i].y * img->uv.height);
                tex = s_.atlas.pages()[static_cast<std::size_t>(img->page)].get();
                uv = moved;
            }
        }
        // Must precede the pushes below: a new segment takes the current vertex count as its
        // start.
        Begin(tex, clip);
        // Two triangles sharing the 0-2 diagonal, so corners must run around the quad's edge.
        static const int order[6] = {0, 1, 2, 0, 2, 3};
        const float x0 = clip.enabled ? clip.rect.xMin() : -kNoClip, y0 = clip.enabled ? clip.rect.yMin() : -kNoClip;
        const float x1 = clip.enabled ? clip.rect.xMax() : kNoClip, y1 = clip.enabled ? clip.rect.yMax() : kNoClip;
        for (int i : order)
            s_.overlayVertices.push_back({pos[i].x, pos[i].y, uv[i].x, uv[i].y, Byte(col[i].r), Byte(col[i].g),
                                          Byte(col[i].b), Byte(col[i].a), x0, y0, x1, y1});
        segments_.back().count += 6;
    }

    void Text(const OverlayText& t) {
        const std::vector<OverlayGlyph> laid = t.glyphs.empty() ? TextLayout::Layout(t) : std::vector<OverlayGlyph>{};
        const std::vector<OverlayGlyph>& glyphs = t.glyphs.empty() ? laid : t.glyphs;
        for (const OverlayGlyph& g : glyphs) {
            const auto font = Font::Default(g.style);
            // Written as a negated comparison so that a NaN size is skipped too.
            if (!font || !(g.fontSize > 0.0f)) continue;
            const int baked = FontAtlas::BakedSize(g.fontSize);
            const AtlasGlyph& ag = s_.atlas.Glyph(*font, g.codepoint, baked);
            if (!ag.hasBitmap) continue;
            const float scale = g.fontSize / static_cast<float>(baked);
            float ox = g.origin.x, oy = g.origin.y;
            // Scale is exactly 1 only when the glyph was baked at the requested size. The pen is
            // rounded rather than the corners, so the glyph keeps its shape; scaled text keeps its
            // fractional position.
            if (scale == 1.0f) {  // whole-pixel pens keep small text crisp
                ox = std::round(ox);
                oy = std::round(oy);
            }
            const float x0 = ox + ag.x0 * scale, x1 = ox + ag.x1 * scale;
            const float y0 = oy + ag.y0 * scale, y1 = oy + ag.y1 * scale;
            const bool slant = font->syntheticItalic() && (g.style == FontStyle::Italic || g.style == FontStyle::BoldItalic);
            // Shears about the pen's height. With the bottom 2 below the pen and the top 10 above
            // it, the bottom edge shifts by -0.4 and the top edge by 2.
            const float sb = slant ? (y0 - oy) * kItalicSlant : 0.0f, st = slant ? (y1 - oy) * kItalicSlant : 0.0f;
            const Vector2 pos[4] = {{x0 + sb, y0}, {x0 + st, y1}, {x1 + st, y1}, {x1 + sb, y0}};
            const Rect& r = ag.uv;
            const Vector2 uv[4] = {{r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
            const Color col[4] = {g.color, g.color, g.color, g.color};
            Quad(pos, uv, col, s_.atlas.pages()[static_cast<std::size_t>(ag.page)].get(), t.clip);
        }
    }

    const std::vector<Segment>& segments() const { return segments_; }
    bool usesStencil() const { return usesStencil_; }

private:
    // Leaves segments_.back() as the segment that Quad extends, either the previous one or a new
    // one. Clip rects don't split a draw, since they travel in the vertices.
    void Begin(const Texture* tex, const OverlayClip& clip) {
        if (!tex) tex = s_.white.get();
        if (clip.stencilDepth != 0 || clip.mask != OverlayMask::None) usesStencil_ = true;
        const int first = static_cast<int>(s_.overlayVertices.size());
        if (!segments_.empty()) {
            const Segment& last = segments_.back();
            // Plain items with the same texture and stencil depth share a draw
            // (untextured ones and text on the first atlas page among them);
            // each mask step is a draw of its own.
            if (clip.mask == OverlayMask::None && last.mask == OverlayMask::None && last.texture == tex &&
                last.depth == clip.stencilDepth)
                return;
        }
        segments_.push_back({tex, clip.stencilDepth, clip.mask, clip.maskVisible, first, 0});
    }

    GLBackend::State& s_;
    std::vector<Segment> segments_;
    bool usesStencil_ = false;
};

}  // namespace

// Builds all vertices of the batch first, uploads them once, then issues one draw per segment. The
// matrix takes overlay units to clip space.
void DrawOverlayBatch(GLBackend::State& s, const OverlayBatch& batch, const Matrix4x4& matrix, bool depthTest) {
    if (batch.empty()) return;
    OverlayBuilder b(s);
    {
        ScopedTimer building(s.buildSeconds);
        for (const OverlayItem& item : batch.items()) {
            if (const auto* q = std::get_if<OverlayQuad>(&item))
                b.Quad(q->corners, q->uvs, q->colors, q->texture.get(), q->clip);
            else
                b.Text(std::get<OverlayText>(item));
        }
    }
    if (s.overlayVertices.empty()) return;

    glBindVertexArray(s.overlayVao);
    glBindBuffer(GL_ARRAY_BUFFER, s.overlayVbo);
    const auto bytes = static_cast<GLsizeiptr>(s.overlayVertices.size() * sizeof(OverlayVertex));
    // Grows to twice the need: 1000 bytes against a capacity of 800 gives 2000. Reallocating with
    // null data then lets the driver hand out fresh storage instead of waiting for draws still
    // reading the old contents.
    if (bytes > s.overlayCapacity) s.overlayCapacity = bytes * 2;
    glBufferData(GL_ARRAY_BUFFER, s.overlayCapacity, nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, s.overlayVertices.data());

    Program& p = s.overlayProgram;
    glUseProgram(p.id);
    glUniformMatrix4fv(p.U("uMatrix"), 1, GL_FALSE, matrix.data());
    glUniform1i(p.U("uTex"), 0);
    glEnable(GL_BLEND);
    // Alpha has its own source factor so an opaque target stays opaque: drawing 0.5 over 1 gives
    // 0.5 + 0.5 = 1, where GL_SRC_ALPHA would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    if (depthTest) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    if (b.usesStencil()) {
        glEnable(GL_STENCIL_TEST);
        // The stencil clear obeys the write mask, so the mask is opened first. Each batch that
        // uses masks starts from depth 0.
        glStencilMask(0xFF);
        glClear(GL_STENCIL_BUFFER_BIT);
    }
    glActiveTexture(GL_TEXTURE0);
    for (const Segment& seg : b.segments()) {
        if (seg.count == 0) continue;
        if (b.usesStencil()) {
            // The stencil holds the mask nesting level. A Push at depth 0 turns 0 into 1 under its
            // shape, content at depth 1 draws only there, and a nested Push at depth 1 raises 1 to
            // 2, staying inside its parent.
            switch (seg.mask) {
                case OverlayMask::None:
                    glStencilFunc(GL_EQUAL, seg.depth, 0xFF);
                    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
                    break;
                case OverlayMask::Push:
                    glStencilFunc(GL_EQUAL, seg.depth, 0xFF);
                    glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
                    break;
                case OverlayMask::Pop:
                    // A Pop carries the same depth as its Push, so it looks for the raised value:
                    // at depth 0 it matches 1 and lowers it to 0.
                    glStencilFunc(GL_EQUAL, seg.depth + 1, 0xFF);
                    glStencilOp(GL_KEEP, GL_KEEP, GL_DECR);
                    break;
            }
        }
        // Pops and invisible pushes change only the stencil.
        const bool color = seg.mask == OverlayMask::None || (seg.mask == OverlayMask::Push && seg.visible);
        glColorMask(color, color, color, color);
        glUniform1f(p.U("uDiscardBelow"), seg.mask == OverlayMask::None ? -1.0f : 0.01f);
        // Resolved now: text may have added glyphs to an atlas page since.
        glBindTexture(GL_TEXTURE_2D, s.TextureFor(seg.texture));
        glDrawArrays(GL_TRIANGLES, seg.first, seg.count);
        ++s.drawCalls;
        s.triangles += seg.count / 3;
    }
    // Colour writes may be off after a mask step, and a later colour clear would obey that mask.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_BLEND);
}

// One overlay unit is one target pixel here. Batches draw in list order, later ones on top, and
// the pointers must not be null.
void DrawScreenOverlays(GLBackend::State& s, const std::vector<const OverlayBatch*>& batches) {
    const Matrix4x4 ortho = Matrix4x4::Ortho(0.0f, static_cast<float>(s.width), 0.0f, static_cast<float>(s.height), -1.0f, 1.0f);
    for (const OverlayBatch* b : batches) DrawOverlayBatch(s, *b, ortho, false);
}

// Folds the active volumes into one full-screen pass. Tints multiply, so two of 0.5 give 0.25,
// while the strongest vignette wins outright and brings its own smoothness; on a tie the earlier
// volume stays.
void DrawPostEffects(GLBackend::State& s, RenderSystem& rs) {
    Color tint = Color::white();
    float vignette = 0.0f, smoothness = 0.5f;
    bool any = false;
    for (const auto& ref : rs.volumes().items()) {
        const PostEffectVolume* v = ref.Get();
        if (!v || !v->isActiveAndEnabled() || v->weight <= 0.0f) continue;
        any = true;
        tint = tint * v->effectiveTint();
        if (v->effectiveVignette() > vignette) {
            vignette = v->effectiveVignette();
            smoothness = v->vignetteSmoothness;
        }
    }
    // A white tint without vignette would multiply the frame by one, so the draw is skipped.
    if (!any || (tint == Color::white() && vignette <= 0.0f)) return;
    Program& p = s.postProgram;
    glUseProgram(p.id);
    glUniform3f(p.U("uTint"), tint.r, tint.g, tint.b);
    glUniform1f(p.U("uVignette"), vignette);
    glUniform1f(p.U("uSmoothness"), smoothness);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Multiplies the shader's colour into the frame, 0.8 under a factor of 0.5 becoming 0.4,
    // without sampling the target as a texture. Destination alpha is kept.
    glBlendFuncSeparate(GL_DST_COLOR, GL_ZERO, GL_ZERO, GL_ONE);
    // The core profile needs a vertex array bound even when a draw reads no attributes.
    glBindVertexArray(s.emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++s.drawCalls;
    ++s.triangles;
    glDisable(GL_BLEND);
    // Depth clears obey this mask, so it is turned back on.
    glDepthMask(GL_TRUE);
}

}  // namespace sky::gl
