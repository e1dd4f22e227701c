/*
 * Forwards static input reads to the InputSystem of the current world, which System() looks up
 * again on every call, so no state is kept here and a change of world takes effect at once.
 * Without a world, reads fall back to false, zero, an empty string or a default Touch. Window
 * events take the same route in the other direction.
 */
#include "engine/input/Input.h"

#include "engine/input/InputSystem.h"

namespace sky {

// World::System creates the InputSystem if needed, so even a plain read can add it to the world.
// Null is returned only when there is no current world.
InputSystem* Input::System() {
    World* w = World::Current();
    return w ? &w->System<InputSystem>() : nullptr;
}

bool Input::GetKey(KeyCode key) { auto* s = System(); return s && s->state().GetKey(key); }
bool Input::GetKeyDown(KeyCode key) { auto* s = System(); return s && s->state().GetKeyDown(key); }
bool Input::GetKeyUp(KeyCode key) { auto* s = System(); return s && s->state().GetKeyUp(key); }
bool Input::anyKey() { auto* s = System(); return s && s->state().anyKey(); }
bool Input::anyKeyDown() { auto* s = System(); return s && s->state().anyKeyDown(); }

// Mouse buttons are read as keys. The range test comes first, so an index such as -1 reads as not
// pressed and never reaches MouseButtonKey.
bool Input::GetMouseButton(int button) {
    return button >= 0 && button < kMouseButtonCount && GetKey(MouseButtonKey(button));
}
bool Input::GetMouseButtonDown(int button) {
    return button >= 0 && button < kMouseButtonCount && GetKeyDown(MouseButtonKey(button));
}
bool Input::GetMouseButtonUp(int button) {
    return button >= 0 && button < kMouseButtonCount && GetKeyUp(MouseButtonKey(button));
}

Vector3 Input::mousePosition() {
    auto* s = System();
    if (!s) return Vector3::zero();
    const Vector2 p = s->state().mousePosition();
    return {p.x, p.y, 0.0f};
}

Vector2 Input::mousePositionDelta() { auto* s = System(); return s ? s->state().mouseDelta() : Vector2::zero(); }
Vector2 Input::mouseScrollDelta() { auto* s = System(); return s ? s->state().mouseScrollDelta() : Vector2::zero(); }
std::string Input::inputString() { auto* s = System(); return s ? s->state().inputString() : std::string(); }

int Input::touchCount() { auto* s = System(); return s ? static_cast<int>(s->state().touches().size()) : 0; }

Touch Input::GetTouch(int index) {
    auto* s = System();
    // The negative test must come before the cast below, where -1 would turn into a huge unsigned
    // index.
    if (!s || index < 0 || index >= static_cast<int>(s->state().touches().size())) return Touch{};
    return s->state().touches()[static_cast<std::size_t>(index)];
}

float Input::GetAxis(std::string_view name) { auto* s = System(); return s ? s->GetAxis(name) : 0.0f; }
float Input::GetAxisRaw(std::string_view name) { auto* s = System(); return s ? s->GetAxisRaw(name) : 0.0f; }
bool Input::GetButton(std::string_view name) { auto* s = System(); return s && s->GetButton(name); }
bool Input::GetButtonDown(std::string_view name) { auto* s = System(); return s && s->GetButtonDown(name); }
bool Input::GetButtonUp(std::string_view name) { auto* s = System(); return s && s->GetButtonUp(name); }

void Input::FeedSdlEvent(const SDL_Event& event) {
    // With no current world the event is dropped, not queued.
    if (auto* s = System()) s->HandleSdlEvent(event);
}

}  // namespace sky
