/*
 * Decides when the window holds the mouse and which SDL events the input system gets to see. Feed
 * copies an event, lets Filter switch the capture state or alter the copy, and hands it on if
 * Filter agrees; AfterFrame frees the mouse once a step has opened a screen. The UI and the
 * platform's mouse mode are reached through hooks, each of which may be empty.
 */
#include "app/CursorCapture.h"

#include <SDL.h>

#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "framework/SystemsManager.h"
#include "ui/IGameUIController.h"

namespace sky {

CursorCapture::Hooks CursorCapture::GameHooks() {
    Hooks h;
    h.pointerOverUi = [] {
        const EventSystem* events = EventSystem::current();
        return events && events->IsPointerOverGameObject();
    };
    h.screenOpen = [] {
        for (const Ref<Object>& bean : SystemsManager::Beans())
            if (const auto* hub = dynamic_cast<const IGameUIController*>(bean.Get())) return hub->IsAnyScreenOpened();
        return false;
    };
    h.setCaptured = [](bool captured) { SDL_SetRelativeMouseMode(captured ? SDL_TRUE : SDL_FALSE); };
    return h;
}

CursorCapture::CursorCapture(Hooks hooks) : hooks_(std::move(hooks)) {}

void CursorCapture::SetCaptured(bool captured) {
    // The hook runs on a real change alone, so repeated calls, such as Escape with a free mouse,
    // switch nothing.
    if (captured == captured_) return;
    captured_ = captured;
    if (hooks_.setCaptured) hooks_.setCaptured(captured);
}

bool CursorCapture::Filter(SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
            if (e.key.keysym.sym == SDLK_ESCAPE) SetCaptured(false);
            return true;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) SetCaptured(false);
            return true;
        case SDL_MOUSEMOTION:
            if (!captured_) e.motion.xrel = e.motion.yrel = 0;
            return true;
        case SDL_MOUSEBUTTONDOWN: {
            if (captured_) return true;
            const bool onUi = hooks_.pointerOverUi && hooks_.pointerOverUi();
            const bool screen = hooks_.screenOpen && hooks_.screenOpen();
            if (onUi || screen) return true;  // a UI click, nothing else
            SetCaptured(true);
            swallowedButton_ = e.button.button;
            return false;
        }
        case SDL_MOUSEBUTTONUP:
            if (e.button.button != swallowedButton_) return true;
            // -1 matches no SDL button number, so just the release paired with the capturing press
            // is held back.
            swallowedButton_ = -1;
            return false;
        default:
            return true;
    }
}

void CursorCapture::Feed(const SDL_Event& event) {
    // The event is const here and Filter may zero its deltas, so it works on a copy.
    SDL_Event e = event;
    if (Filter(e)) Input::FeedSdlEvent(e);
}

void CursorCapture::AfterFrame() {
    if (captured_ && hooks_.screenOpen && hooks_.screenOpen()) SetCaptured(false);
}

}  // namespace sky
