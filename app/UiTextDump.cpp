/*
 * Walks the world's objects and writes a JSON line for each label that passes the filters, in the
 * order of the walk. No matching label is still a success and leaves an empty file.
 */
#include "app/UiTextDump.h"

#include <cmath>
#include <fstream>

#include "engine/core/GameObject.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace sky {
namespace {

// Puts each parent's name in front on the way up, so Value under HealthBar gives HealthBar/Value.
std::string PathOf(const GameObject& go) {
    std::string path = go.name();
    for (const GameObject* p = go.parent(); p; p = p->parent()) path = p->name() + "/" + path;
    return path;
}

}  // namespace

bool WriteUiTextDump(const World& world, const std::filesystem::path& file, std::string& error) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = file.string() + ": cannot be written";
        return false;
    }
    world.ForEachGameObject(
        [&](GameObject& go) {
            const Text* text = go.GetComponent<Text>();
            if (!text || !text->isActiveAndEnabled() || text->text().empty()) return;
            const Canvas* canvas = go.GetComponentInParent<Canvas>();
            const RectTransform* rect = AsRectTransform(go.transform());
            if (!canvas || !canvas->isScreenSpace() || !rect) return;
            Vector3 c[4];
            rect->GetWorldCorners(c);
            const Color& k = text->color();
            Json line;
            line["path"] = PathOf(go);
            line["text"] = text->text();
            line["color"] = {k.r, k.g, k.b, k.a};
            // Corners 0 and 2 are opposite, so they span the rectangle; 341.5 rounds to 342.
            line["rect"] = {std::lround(c[0].x), std::lround(c[0].y), std::lround(c[2].x), std::lround(c[2].y)};
            out << line.dump() << "\n";
        },
        false);
    // A failed write may show only once the buffer is emptied, so flush before the last test.
    out.flush();
    if (!out) {
        error = file.string() + ": cannot be written";
        return false;
    }
    return true;
}

}  // namespace sky
