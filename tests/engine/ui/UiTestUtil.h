/*
 * Gives the UI tests a fixture that holds a world with one canvas of fixed size, plus builders
 * that hang rectangles and image boxes under it. Every box goes through the same rectangle helper,
 * so layout values are set in one order. The screen size is fixed before the canvas is made and
 * updated, which lets tests work out pixel positions by hand.
 */
#pragma once
// Small world with one 800 x 600 overlay canvas (scale 1) and helpers.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace sky::test {

class UiWorld : public ::testing::Test {
protected:
    void SetUp() override {
        world.System<UISystem>().SetScreenSizeOverride(800, 600);
        canvasObject = &GameObject::Create("Canvas");
        canvasRect = &canvasObject->AddComponent<RectTransform>();
        canvas = &canvasObject->AddComponent<Canvas>();
        Canvas::ForceUpdateCanvases();
    }

    // A child rectangle placed by anchors, pivot, position and size.
    RectTransform& Rect(const std::string& name, Transform* parent, Vector2 anchorMin, Vector2 anchorMax,
                        Vector2 pivot, Vector2 pos, Vector2 size) {
        // A null parent means the canvas itself, so the rectangle is laid out against the whole
        // screen.
        GameObject& go = GameObject::Create(name, parent ? parent : canvasRect);
        RectTransform& rt = go.AddComponent<RectTransform>();
        rt.SetAnchors(anchorMin, anchorMax);
        rt.SetPivot(pivot);
        rt.SetSizeDelta(size);
        rt.SetAnchoredPosition(pos);
        return rt;
    }
    // A centred box with an image, at screen centre + pos.
    Image& Box(const std::string& name, Vector2 pos, Vector2 size, Transform* parent = nullptr) {
        // With a parent given, pos counts from the parent's centre instead of the screen's.
        RectTransform& rt = Rect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
        return rt.gameObject().AddComponent<Image>();
    }
    UISystem& ui() { return world.System<UISystem>(); }

    World world;
    GameObject* canvasObject = nullptr;
    RectTransform* canvasRect = nullptr;
    Canvas* canvas = nullptr;
};

// Compares x and y only; z may hold anything.
inline void ExpectVec(const Vector3& v, float x, float y, float tol = 1e-3f) {
    EXPECT_NEAR(v.x, x, tol);
    EXPECT_NEAR(v.y, y, tol);
}

}  // namespace sky::test
