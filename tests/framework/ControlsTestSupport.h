#pragma once
// A phone-sized world with a screen-space canvas, an event system fed from
// a scripted pointer frame, and the input hub, for the on-screen controls.
#include <string>

#include "InputTestSupport.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerFrame.h"
#include "engine/ui/RectTransform.h"

namespace sky::test {

class ControlsWorld : public InputWorld {
protected:
    void SetUp() override {
        InputWorld::SetUp();
        Application::SetMobilePlatformForTesting(true);
        GameObject& canvasObject = GameObject::Create("Canvas");
        canvasRect = &canvasObject.AddComponent<RectTransform>();
        canvasObject.AddComponent<Canvas>();
        events = &GameObject::Create("EventSystem").AddComponent<EventSystem>();
        events->SetInputSource([this] { return frame; });
        frame.mousePresent = false;
        AddHub();
    }

    // A rectangle under the canvas with its pivot at `center` (pixels from
    // the bottom-left of the screen), with an image as raycast target.
    RectTransform& Widget(const std::string& name, Vector2 center, Vector2 size, Transform* parent = nullptr) {
        GameObject& go = GameObject::Create(name, parent ? parent : canvasRect);
        RectTransform& rt = go.AddComponent<RectTransform>();
        rt.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
        rt.SetSizeDelta(size);
        rt.SetPosition(Vector3(center, 0.0f));
        go.AddComponent<Image>();
        return rt;
    }

    // Scripted touches, one frame each.
    void Touch(int finger, Vector2 p, TouchPhase phase) {
        frame = PointerFrame();
        frame.mousePresent = false;
        frame.AddTouch(finger, p, phase);
        world.Step();
    }
    // Several fingers in one frame.
    void Touches(std::initializer_list<std::tuple<int, Vector2, TouchPhase>> touches) {
        frame = PointerFrame();
        frame.mousePresent = false;
        for (const auto& [id, p, phase] : touches) frame.AddTouch(id, p, phase);
        world.Step();
    }
    // The mouse standing in for a finger.
    void Mouse(Vector2 p, bool down, bool held, bool up) {
        frame = PointerFrame::MouseAt(p);
        if (down) frame.Press();
        else if (held) frame.Hold();
        if (up) frame.Release();
        world.Step();
    }

    RectTransform* canvasRect = nullptr;
    EventSystem* events = nullptr;
    PointerFrame frame;
};

}  // namespace sky::test
