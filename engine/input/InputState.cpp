/*
 * Gathers input events as they arrive and turns them into a per-frame snapshot. Event methods
 * change only the live and since-last-frame fields; NextFrame copies those into the fields the
 * getters read, then empties the accumulators. What the game reads therefore stays fixed between
 * two NextFrame calls. Fingers are kept in their own list, from which touches_ is rebuilt each
 * frame.
 */
#include "engine/input/InputState.h"

#include <algorithm>

namespace sky {

void InputState::PressKey(KeyCode key) {
    if (!Valid(key)) return;
    const int k = static_cast<int>(key);
    if (live_[k]) return;  // auto-repeat or a duplicate event
    live_[k] = true;
    pressedSince_[k] = true;
}

void InputState::ReleaseKey(KeyCode key) {
    if (!Valid(key)) return;
    const int k = static_cast<int>(key);
    // Without a recorded press there is no release to report, so a stray key-up leaves up_
    // untouched.
    if (!live_[k]) return;
    live_[k] = false;
    releasedSince_[k] = true;
}

void InputState::MoveMouse(Vector2 position, Vector2 delta) {
    liveMouse_ = position;
    mouseMotionSince_ += delta;
}

void InputState::Scroll(Vector2 delta) { scrollSince_ += delta; }

InputState::Finger* InputState::FindFinger(int id) {
    for (auto& f : fingers_)
        if (f.id == id) return &f;
    return nullptr;
}

int InputState::BeginTouch(Vector2 position) {
    // Fingers that are ending still hold their id until NextFrame drops them: with 0 and 2 in the
    // list, the new finger gets 1.
    int id = 0;
    while (FindFinger(id)) ++id;
    Finger f;
    f.id = id;
    f.live = position;
    f.lastFrame = position;
    fingers_.push_back(f);
    return id;
}

void InputState::MoveTouch(int fingerId, Vector2 position) {
    if (Finger* f = FindFinger(fingerId); f && !f->ending) f->live = position;
}

void InputState::FinishTouch(int fingerId, TouchPhase phase) {
    if (Finger* f = FindFinger(fingerId); f && !f->ending) {
        f->ending = true;
        f->endPhase = phase;
    }
}

void InputState::EndTouch(int fingerId) { FinishTouch(fingerId, TouchPhase::Ended); }
void InputState::CancelTouch(int fingerId) { FinishTouch(fingerId, TouchPhase::Canceled); }

void InputState::ReleaseAll() {
    for (int k = 1; k < kKeyCodeCount; ++k) ReleaseKey(static_cast<KeyCode>(k));
    for (auto& f : fingers_) FinishTouch(f.id, TouchPhase::Canceled);
}

void InputState::NextFrame() {
    held_ = live_;
    down_ = pressedSince_;
    up_ = releasedSince_;
    pressedSince_.fill(false);
    releasedSince_.fill(false);
    anyHeld_ = std::find(held_.begin(), held_.end(), true) != held_.end();
    anyDown_ = std::find(down_.begin(), down_.end(), true) != down_.end();

    mouse_ = liveMouse_;
    mouseDelta_ = mouseMotionSince_;
    scroll_ = scrollSince_;
    mouseMotionSince_ = Vector2::zero();
    scrollSince_ = Vector2::zero();
    typed_ = std::move(typedSince_);
    typedSince_.clear();

    // Fingers whose last frame was the previous one are gone now.
    std::erase_if(fingers_, [this](const Finger& f) {
        // Looks at the previous frame's touches_, so this must run before touches_ is cleared; a
        // finger goes only after its final phase has been shown.
        if (!f.reported || !f.ending) return false;
        for (const Touch& t : touches_)
            if (t.fingerId == f.id && (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled)) return true;
        return false;
    });
    touches_.clear();
    for (Finger& f : fingers_) {
        Touch t;
        t.fingerId = f.id;
        t.position = f.live;
        if (!f.reported) {
            t.phase = TouchPhase::Began;  // an early end shows next frame
            t.deltaPosition = Vector2::zero();
        } else {
            // A finger at x 10 last frame and 14 now reports 4 and Moved; one that is ending keeps
            // this delta but reports endPhase.
            t.deltaPosition = f.live - f.lastFrame;
            if (f.ending) t.phase = f.endPhase;
            else t.phase = (t.deltaPosition == Vector2::zero()) ? TouchPhase::Stationary : TouchPhase::Moved;
        }
        f.reported = true;
        f.lastFrame = f.live;
        touches_.push_back(t);
    }
}

}  // namespace sky
