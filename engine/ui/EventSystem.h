#pragma once
// EventSystem: turns pointer input into UI events, once per frame in the
// Input phase (the most recently enabled one is current).
//
// Each pointer (mouse buttons -1 left, -2 right, -3 middle; touches by
// finger id) has a PointerEventData kept current while it exists. While
// touches are present they are processed and the mouse is not (a device
// that also reports the first touch as the mouse gives one set of events);
// the mouse and touches produce the same events.
//   press:   down (bubbling to the first handler; else the click handler
//            becomes the pressed object), potential-drag initialisation on
//            the drag handler;
//   move:    enter / exit on the objects entered and left (up to their
//            common parent);
//   drag:    begins when the pointer moved pixelDragThreshold pixels from
//            the press (at once when useDragThreshold was switched off);
//            a drag cancels the click of a press handled elsewhere;
//   release: up to the pressed object wherever the pointer is; click when
//            the release is over the same click handler and no drag took
//            the press; end drag. One press gives at most one click.
// Raycasts go through the canvases topmost first (UISystem::RaycastAll).
#include <functional>
#include <map>
#include <memory>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/PointerFrame.h"

namespace sky {

class EventSystem : public MonoBehaviour {
public:
    EventSystem();
    ~EventSystem() override;

    int pixelDragThreshold = 10;
    // Two presses on the same object within this time count as a double click.
    float multiClickTime = 0.3f;

    // The current event system of the current world (null when none).
    static EventSystem* current();

    // Where frames come from (default: PointerFrame::FromInput).
    void SetInputSource(std::function<PointerFrame()> source) { source_ = std::move(source); }
    // One frame from the source (what the Input phase calls), then the
    // keyboard for a focused input field: the text typed this frame,
    // Backspace, and Return (or the keypad's Enter) to submit.
    void Process();
    // One frame of the given input.
    void ProcessFrame(const PointerFrame& frame);
    void ProcessKeyboard();

    // The record of a pointer, or null when it does not exist.
    PointerEventData* GetPointerEventData(int pointerId) const;
    // Whether a pointer (any when -1 is not special: pass kAnyPointer) is over a UI object.
    static constexpr int kAnyPointer = -100;
    bool IsPointerOverGameObject(int pointerId = kAnyPointer) const;

    GameObject* currentSelectedGameObject() const { return selected_.Get(); }
    void SetSelectedGameObject(GameObject* go);

    static void Describe(TypeBuilder<EventSystem>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    PointerEventData& GetOrCreate(int id, bool& created);
    void Raycast(PointerEventData& data) const;
    void ProcessPress(PointerEventData& data, bool pressed, bool released, bool isTouch);
    void ProcessMove(PointerEventData& data);
    void ProcessDrag(PointerEventData& data);
    void HandlePointerExitAndEnter(PointerEventData& data, GameObject* newEnter);
    void DeselectIfSelectionChanged(GameObject* currentOver, BaseEventData& data);
    void ReleaseTouch(PointerEventData& data);

    std::function<PointerFrame()> source_;
    std::map<int, std::unique_ptr<PointerEventData>> pointers_;
    Ref<GameObject> selected_;
    bool mouseSeen_ = false;
};

}  // namespace sky
