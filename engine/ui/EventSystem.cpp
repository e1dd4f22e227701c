/*
 * Turns each frame's mouse or touch state into pointer events on UI objects, and typed keys into
 * edits of the selected input field. Process takes a PointerFrame from source_; ProcessFrame then
 * updates one PointerEventData per pointer, finds what lies under it and handles presses before
 * movement and dragging. The records in pointers_ carry press, drag and hover state between
 * frames, so each step relies on what earlier frames left there. Keys come last and so reach the
 * field that is selected after the pointer events.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/InputField.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/UISystem.h"

namespace sky {

namespace {
// Pointer ids by mouse button index, 0 being the left button. Touches share the same map under
// their fingerId, so a finger must not use one of these ids.
constexpr int kMouseIds[3] = {-1, -2, -3};

bool Contains(const std::vector<Ref<GameObject>>& v, const GameObject* g) {
    return std::any_of(v.begin(), v.end(), [&](const Ref<GameObject>& r) { return r.Get() == g; });
}
}  // namespace

EventSystem::EventSystem() : source_(&PointerFrame::FromInput) {}
EventSystem::~EventSystem() = default;

void EventSystem::Describe(TypeBuilder<EventSystem>& t) {
    t.Base<MonoBehaviour>();
    t.Field("pixelDragThreshold", &EventSystem::pixelDragThreshold);
    t.Field("multiClickTime", &EventSystem::multiClickTime);
}

EventSystem* EventSystem::current() {
    World* w = World::Current();
    UISystem* ui = w ? w->FindSystem<UISystem>() : nullptr;
    return ui ? ui->currentEventSystem() : nullptr;
}

void EventSystem::OnEnable() { world().System<UISystem>().RegisterEventSystem(*this); }

void EventSystem::OnDisable() {
    if (UISystem* ui = world().FindSystem<UISystem>()) ui->UnregisterEventSystem(*this);
    // Pointers end: the objects they were over and pressed get exit events.
    for (auto& [id, data] : pointers_) HandlePointerExitAndEnter(*data, nullptr);
    pointers_.clear();
    mouseSeen_ = false;
}

PointerEventData* EventSystem::GetPointerEventData(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : it->second.get();
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    for (const auto& [id, data] : pointers_) {
        if (pointerId != kAnyPointer && id != pointerId) continue;
        if (data->pointerEnter) return true;
    }
    return false;
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
    if (selected_.Get() == go) return;
    BaseEventData data;
    if (GameObject* old = selected_.Get()) ExecuteEvents::Execute(old, data, &IDeselectHandler::OnDeselect);
    // During OnDeselect the old object still counts as selected; the change is stored before
    // OnSelect, so that handler already sees the new one.
    selected_ = Ref<GameObject>(go);
    if (go) ExecuteEvents::Execute(go, data, &ISelectHandler::OnSelect);
}

PointerEventData& EventSystem::GetOrCreate(int id, bool& created) {
    auto it = pointers_.find(id);
    created = it == pointers_.end();
    if (created) {
        // Each record is allocated on its own, so references such as `left` in ProcessFrame stay
        // valid while records for other pointers are added.
        auto data = std::make_unique<PointerEventData>();
        data->pointerId = id;
        it = pointers_.emplace(id, std::move(data)).first;
    }
    return *it->second;
}

void EventSystem::Raycast(PointerEventData& data) const {
    RaycastResult hit;
    if (UISystem* ui = world().FindSystem<UISystem>()) {
        std::vector<RaycastResult> results;
        ui->RaycastAll(data.position, results);
        // Takes the first valid result in the order RaycastAll gives. With none, the empty hit
        // replaces the one from the last frame.
        for (const auto& r : results)
            if (r.isValid()) {
                hit = r;
                break;
            }
    }
    data.pointerCurrentRaycast = hit;
}

void EventSystem::Process() {
    if (source_) ProcessFrame(source_());
    ProcessKeyboard();
}

void EventSystem::ProcessKeyboard() {
    GameObject* selected = selected_.Get();
    InputField* field = selected ? selected->GetComponent<InputField>() : nullptr;
    if (!field || !field->isFocused()) return;
    // Typed text goes in before Backspace and Submit are handled, so Enter in the same frame
    // submits it too.
    if (const std::string typed = Input::inputString(); !typed.empty()) field->AppendText(typed);
    if (Input::GetKeyDown(KeyCode::Backspace)) field->Backspace();
    if (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::KeypadEnter)) field->Submit();
}

void EventSystem::ProcessFrame(const PointerFrame& frame) {
    const bool touching = !frame.touches.empty();
    // Touches take the whole frame: the mouse is not processed while there are any.
    if (touching) {
        for (const Touch& t : frame.touches) {
            bool created = false;
            PointerEventData& data = GetOrCreate(t.fingerId, created);
            data.used = false;
            data.button = PointerButton::Left;
            // A touch that has just begun has no earlier position to measure from, so its first
            // delta is zero instead of a jump.
            if (created || t.phase == TouchPhase::Began) data.delta = Vector2::zero();
            else data.delta = t.position - data.position;
            data.position = t.position;
            data.scrollDelta = Vector2::zero();
            Raycast(data);
            const bool pressed = t.phase == TouchPhase::Began;
            const bool released = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
            ProcessPress(data, pressed, released, true);
            if (!released) {
                ProcessMove(data);
                ProcessDrag(data);
            } else {
                // The record is destroyed in this call, so data must not be used after it.
                ReleaseTouch(data);
            }
        }
        return;
    }
    if (!frame.mousePresent) return;
    bool created = false;
    PointerEventData& left = GetOrCreate(kMouseIds[0], created);
    left.delta = (created || !mouseSeen_) ? Vector2::zero() : frame.mousePosition - left.position;
    mouseSeen_ = true;
    left.position = frame.mousePosition;
    left.scrollDelta = frame.scrollDelta;
    left.button = PointerButton::Left;
    left.used = false;
    Raycast(left);
    ProcessPress(left, frame.mouseDown[0], frame.mouseUp[0], false);
    ProcessMove(left);
    ProcessDrag(left);
    for (int b = 1; b < 3; ++b) {
        // Right and middle buttons follow the left pointer's position and hit.
        const bool active = frame.mouseDown[b] || frame.mouseHeld[b] || frame.mouseUp[b] || GetPointerEventData(kMouseIds[b]);
        if (!active) continue;
        bool c = false;
        PointerEventData& data = GetOrCreate(kMouseIds[b], c);
        data.position = left.position;
        data.delta = left.delta;
        data.scrollDelta = Vector2::zero();
        data.button = static_cast<PointerButton>(b);
        data.pointerCurrentRaycast = left.pointerCurrentRaycast;
        // Hover belongs to the left pointer. Copying its pointerEnter keeps the release check in
        // ProcessPress from sending enter and exit events a second time.
        data.pointerEnter = left.pointerEnter;
        data.used = false;
        ProcessPress(data, frame.mouseDown[b], frame.mouseUp[b], false);
        ProcessDrag(data);
    }
}

void EventSystem::ProcessPress(PointerEventData& data, bool pressed, bool released, bool isTouch) {
    GameObject* currentOver = data.pointerCurrentRaycast.gameObject.Get();
    if (pressed) {
        data.eligibleForClick = true;
        data.delta = Vector2::zero();
        data.dragging = false;
        // Set before the potential drag handler runs, so a handler that clears it makes the drag
        // start without the threshold.
        data.useDragThreshold = true;
        data.pressPosition = data.position;
        data.pointerPressRaycast = data.pointerCurrentRaycast;
        // Done before the pointer down event, so a selection made by a down handler is not cleared
        // again.
        DeselectIfSelectionChanged(currentOver, data);
        // A touch has no hover before it lands, so it gets its enter events here, ahead of pointer
        // down. The mouse gets them from ProcessMove.
        if (isTouch && data.pointerEnter.Get() != currentOver) {
            HandlePointerExitAndEnter(data, currentOver);
            data.pointerEnter = Ref<GameObject>(currentOver);
        }
        GameObject* newPressed = ExecuteEvents::ExecuteHierarchy(currentOver, data, &IPointerDownHandler::OnPointerDown);
        // An object that handles clicks but not pointer down still has to be remembered as
        // pressed, or the release could not click it.
        if (!newPressed) newPressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(currentOver);
        const float now = Time::unscaledTime();
        if (newPressed && newPressed == data.lastPress.Get()) {
            // The gap is measured from the previous press, not the first. With multiClickTime 0.3,
            // presses on one object at 1.0, 1.2 and 1.6 seconds count 1, 2 and 1.
            if (now - data.clickTime < multiClickTime) ++data.clickCount;
            else data.clickCount = 1;
        } else {
            data.clickCount = 1;
        }
        data.clickTime = now;
        data.pointerPress = Ref<GameObject>(newPressed);
        data.rawPointerPress = Ref<GameObject>(currentOver);
        data.lastPress = Ref<GameObject>(newPressed);
        data.pointerDrag = Ref<GameObject>(ExecuteEvents::GetEventHandler<IDragHandler>(currentOver));
        if (GameObject* drag = data.pointerDrag.Get())
            ExecuteEvents::Execute(drag, data, &IInitializePotentialDragHandler::OnInitializePotentialDrag);
    }
    if (released) {
        if (GameObject* press = data.pointerPress.Get()) ExecuteEvents::Execute(press, data, &IPointerUpHandler::OnPointerUp);
        GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(currentOver);
        // Read again because the pointer up handler may have changed or ended the pressed object.
        // A click also needs the release to land on the same click handler as the press.
        GameObject* press = data.pointerPress.Get();
        if (press && press == clickHandler && data.eligibleForClick)
            ExecuteEvents::Execute(press, data, &IPointerClickHandler::OnPointerClick);
        data.eligibleForClick = false;
        data.pointerPress = Ref<GameObject>();
        data.rawPointerPress = Ref<GameObject>();
        // Only a drag that really began is ended; a press that stayed within the threshold gets no
        // end event.
        if (GameObject* drag = data.pointerDrag.Get(); drag && data.dragging)
            ExecuteEvents::Execute(drag, data, &IEndDragHandler::OnEndDrag);
        data.dragging = false;
        data.pointerDrag = Ref<GameObject>();
        // The mouse may now be over something else than when the press began.
        if (!isTouch && currentOver != data.pointerEnter.Get()) HandlePointerExitAndEnter(data, currentOver);
    }
}

void EventSystem::ProcessMove(PointerEventData& data) {
    HandlePointerExitAndEnter(data, data.pointerCurrentRaycast.gameObject.Get());
}

void EventSystem::ProcessDrag(PointerEventData& data) {
    GameObject* drag = data.pointerDrag.Get();
    if (!drag || !data.IsPointerMoving()) return;
    if (!data.dragging) {
        const float t = static_cast<float>(pixelDragThreshold);
        // Compares squared lengths to avoid a square root. With a threshold of 10, a move of 6 by
        // 8 pixels gives 36 + 64 = 100, which just starts the drag.
        const bool start = !data.useDragThreshold || (data.pressPosition - data.position).sqrMagnitude() >= t * t;
        if (start) {
            ExecuteEvents::Execute(drag, data, &IBeginDragHandler::OnBeginDrag);
            data.dragging = true;
        }
    }
    if (!data.dragging) return;
    // When a drag belongs to another object than the press, as with a button inside a dragged
    // parent, the press is ended early and the release makes no click. Clearing pointerPress makes
    // this happen once per drag.
    if (GameObject* press = data.pointerPress.Get(); press && press != data.pointerDrag.Get()) {
        ExecuteEvents::Execute(press, data, &IPointerUpHandler::OnPointerUp);
        data.eligibleForClick = false;
        data.pointerPress = Ref<GameObject>();
        data.rawPointerPress = Ref<GameObject>();
    }
    if (GameObject* d = data.pointerDrag.Get()) ExecuteEvents::Execute(d, data, &IDragHandler::OnDrag);
}

// Moves the hover from the old object to newEnter, where null means leaving everything. Only the
// branches that differ get events: going from A to B under a common parent P, A gets exit and B
// gets enter, while P stays hovered and hears nothing.
void EventSystem::HandlePointerExitAndEnter(PointerEventData& data, GameObject* newEnter) {
    if (!newEnter || !data.pointerEnter) {
        // Leaving everything (or entering from nothing): exits to all hovered.
        const auto hovered = data.hovered;
        // Walks a copy, so a handler that leads to changes in data.hovered cannot upset the loop.
        for (const auto& h : hovered)
            if (GameObject* g = h.Get()) ExecuteEvents::Execute(g, data, &IPointerExitHandler::OnPointerExit);
        data.hovered.clear();
        if (!newEnter) {
            data.pointerEnter = Ref<GameObject>();
            return;
        }
    }
    if (data.pointerEnter.Get() == newEnter && newEnter) return;
    // Common parent of the old and the new object.
    GameObject* common = nullptr;
    if (GameObject* old = data.pointerEnter.Get()) {
        for (GameObject* a = old; a && !common; a = a->parent())
            for (GameObject* b = newEnter; b; b = b->parent())
                if (a == b) {
                    common = a;
                    break;
                }
        for (GameObject* t = old; t && t != common; t = t->parent()) {
            ExecuteEvents::Execute(t, data, &IPointerExitHandler::OnPointerExit);
            // Entries whose object has died are dropped along with the one just left.
            std::erase_if(data.hovered, [&](const Ref<GameObject>& r) { return r.Get() == t || !r; });
        }
    }
    data.pointerEnter = Ref<GameObject>(newEnter);
    // Enter events run from the new object upwards and stop below the common parent, which is
    // already hovered.
    for (GameObject* t = newEnter; t && t != common; t = t->parent()) {
        ExecuteEvents::Execute(t, data, &IPointerEnterHandler::OnPointerEnter);
        if (!Contains(data.hovered, t)) data.hovered.emplace_back(t);
    }
}

void EventSystem::DeselectIfSelectionChanged(GameObject* currentOver, BaseEventData& /*data*/) {
    // Pressing the selected object, or a child that leads up to it, keeps the selection; pressing
    // elsewhere or on nothing clears it.
    GameObject* handler = ExecuteEvents::GetEventHandler<ISelectHandler>(currentOver);
    if (handler != selected_.Get()) SetSelectedGameObject(nullptr);
}

void EventSystem::ReleaseTouch(PointerEventData& data) {
    // Exit events have to go out while the record still holds the list of hovered objects.
    HandlePointerExitAndEnter(data, nullptr);
    pointers_.erase(data.pointerId);  // the record dies; Refs to it read empty
}

}  // namespace sky
