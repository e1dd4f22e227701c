#pragma once
// OverlayBatch: the 2D draw list the UI toolkit hands the renderer each
// frame. Items are drawn in list order after the 3D scene, with alpha
// blending and no depth test. Coordinates are pixels with the origin at the
// bottom-left of the window. The toolkit resolves everything about layout
// and image fills into geometry; the renderer only rasterises.
//
// Masks use the stencil buffer: an item drawn inside n nested masks has
// stencilDepth n and passes where the stencil equals n. A mask graphic is
// one item with mask = Push at the depth of its parent (it raises the
// stencil under its shape from n to n + 1) and, after its children, the same
// geometry with mask = Pop (lowers it back). A Push item draws its colour
// too when maskVisible is set; a Pop item never does. Mask pixels with alpha
// below 0.01 do not mask (shaped mask sprites).
//
// A batch in world space (a canvas placed in the scene) uses the same item
// coordinates as canvas units mapped by localToWorld, is depth-tested
// against the scene and drawn with the camera's projection after the
// transparent pass.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/render/Font.h"

namespace sky {

class Texture;

enum class OverlayMask : std::uint8_t { None, Push, Pop };

// Clip rectangle and stencil state shared by quads and text.
struct OverlayClip {
    bool enabled = false;
    Rect rect;             // pixels, bottom-left origin; drawing outside is discarded
    int stencilDepth = 0;  // number of enclosing masks
    OverlayMask mask = OverlayMask::None;
    bool maskVisible = true;  // a Push item also draws its colour
};

// A textured, tinted quad. Corners are in order bottom-left, top-left,
// top-right, bottom-right of the unrotated quad, already rotated and scaled.
struct OverlayQuad {
    Vector2 corners[4];
    Vector2 uvs[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    Color colors[4] = {Color::white(), Color::white(), Color::white(), Color::white()};
    std::shared_ptr<const Texture> texture;  // null: plain colour
    OverlayClip clip;

    // Axis-aligned quad over `rect` with the texture region `uvRect`.
    static OverlayQuad FromRect(const Rect& rect, const Color& color,
                                std::shared_ptr<const Texture> texture = nullptr,
                                const Rect& uvRect = Rect(0, 0, 1, 1));
    void SetColor(const Color& c) { colors[0] = colors[1] = colors[2] = colors[3] = c; }
};

enum class TextAlignX : std::uint8_t { Left, Center, Right };
enum class TextAlignY : std::uint8_t { Top, Middle, Bottom };

// One glyph already placed by the UI (rich text: per-glyph size, style and
// colour). origin is the pen position on the baseline, in pixels.
struct OverlayGlyph {
    char32_t codepoint = 0;
    Vector2 origin;
    float fontSize = 14.0f;
    FontStyle style = FontStyle::Normal;
    Color color = Color::white();
};

// A run of text. With `glyphs` empty the renderer lays the text out itself
// in `rect` (lines split at '\n' and, when wrap is set, at spaces to fit the
// width; aligned by alignX/alignY). With glyphs given it draws exactly those
// and ignores text, rect and alignment.
struct OverlayText {
    std::string text;  // UTF-8
    float fontSize = 14.0f;
    bool bold = false;
    bool italic = false;
    Color color = Color::white();
    Rect rect;  // pixels, bottom-left origin
    TextAlignX alignX = TextAlignX::Left;
    TextAlignY alignY = TextAlignY::Top;
    bool wrap = false;
    float lineSpacing = 1.0f;
    std::vector<OverlayGlyph> glyphs;
    OverlayClip clip;

    FontStyle style() const;
};

using OverlayItem = std::variant<OverlayQuad, OverlayText>;

enum class OverlaySpace : std::uint8_t { Screen, World };

class OverlayBatch {
public:
    OverlaySpace space = OverlaySpace::Screen;
    Matrix4x4 localToWorld = Matrix4x4::identity();  // World space only
    int sortingOrder = 0;  // batches are drawn by ascending order, then submission order

    void Add(OverlayQuad quad) { items_.emplace_back(std::move(quad)); }
    // A default quad appended in place, for the caller to fill (no copy).
    OverlayQuad& AddQuad() { return std::get<OverlayQuad>(items_.emplace_back(std::in_place_type<OverlayQuad>)); }
    void Add(OverlayText text) { items_.emplace_back(std::move(text)); }
    void Append(const OverlayBatch& other) { items_.insert(items_.end(), other.items_.begin(), other.items_.end()); }
    // Moves items [begin, end) of `other` to the end of this list; they stay
    // in `other` as moved-from items until it is cleared.
    void MoveItemsFrom(OverlayBatch& other, std::size_t begin, std::size_t end) {
        items_.insert(items_.end(), std::make_move_iterator(other.items_.begin() + static_cast<std::ptrdiff_t>(begin)),
                      std::make_move_iterator(other.items_.begin() + static_cast<std::ptrdiff_t>(end)));
    }
    void Clear() { items_.clear(); }

    bool empty() const { return items_.empty(); }
    std::size_t size() const { return items_.size(); }
    const std::vector<OverlayItem>& items() const { return items_; }

private:
    std::vector<OverlayItem> items_;
};

}  // namespace sky
