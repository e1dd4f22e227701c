/*
 * Builds an ad card's widget tree in code, counts its time down and reports two events to its
 * owner: the countdown's end and the closing. Create fills in the component's fields before the
 * first label refresh, and Update then drives the text until the card is finished or closed. The
 * owner is a raw pointer that Detach clears, so each report checks it first.
 */
#include "sdk/ads/AdCard.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "sdk/ads/AdMediation.h"

namespace sky {
namespace {

// Anchors that meet in a point make `size` the real size; anchors spread from {0, 0} to {1, 1}
// make it a difference from the parent's, so zero fills the parent.
RectTransform& Child(const std::string& name, Transform& parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 pos,
                     Vector2 size) {
    GameObject& go = GameObject::Create(name, &parent);
    RectTransform& rt = go.AddComponent<RectTransform>();
    rt.SetAnchors(anchorMin, anchorMax);
    rt.SetPivot({0.5f, 0.5f});
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(pos);
    return rt;
}

Text& Label(GameObject& go, const std::string& text, int size) {
    Text& t = go.AddComponent<Text>();
    t.SetText(text);
    t.SetFontSize(size);
    t.SetAlignment(TextAnchor::MiddleCenter);
    t.SetColor(Color(1, 1, 1, 1));
    // Labels let clicks through, so pressing the word "Close" still reaches the button's image
    // beneath it.
    t.raycastTarget = false;
    return t;
}

}  // namespace

AdCard& AdCard::Create(AdMediation& owner, bool rewarded, float seconds) {
    GameObject& root = GameObject::Create("AdCard");
    root.world().DontDestroyOnLoad(root);
    RectTransform& rootRect = root.AddComponent<RectTransform>();
    Canvas& canvas = root.AddComponent<Canvas>();
    canvas.SetSortingOrder(kSortingOrder);
    // Buttons need an event system to receive clicks. One is added only when none is current, and
    // being on the root it goes away with the card.
    if (!EventSystem::current()) root.AddComponent<EventSystem>();

    // Created before its siblings so that the title, countdown and button draw over it.
    RectTransform& backdrop = Child("Backdrop", rootRect, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    backdrop.gameObject().AddComponent<Image>().SetColor(Color(0.05f, 0.06f, 0.09f, 0.96f));

    RectTransform& title = Child("Title", rootRect, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 120}, {900, 120});
    Label(title.gameObject(), rewarded ? "Rewarded advertisement" : "Advertisement", 56);

    RectTransform& count = Child("Countdown", rootRect, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -10}, {900, 80});
    Text& countdown = Label(count.gameObject(), "", 36);

    // Anchored to the top right corner by its centre: at {-90, -70} with size 140 x 80 it leaves
    // 90 - 70 = 20 units on the right and 70 - 40 = 30 at the top.
    RectTransform& close = Child("CloseButton", rootRect, {1, 1}, {1, 1}, {-90, -70}, {140, 80});
    Image& closeImage = close.gameObject().AddComponent<Image>();
    closeImage.SetColor(Color(0.85f, 0.2f, 0.2f, 1));
    Button& button = close.gameObject().AddComponent<Button>();
    button.targetGraphic = Ref<Graphic>(&closeImage);
    RectTransform& closeLabel = Child("Label", close, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    Label(closeLabel.gameObject(), "Close", 30);

    AdCard& card = root.AddComponent<AdCard>();
    card.owner_ = &owner;
    card.rewarded_ = rewarded;
    card.remaining_ = seconds;
    card.countdown_ = Ref<Text>(&countdown);
    card.closeButton_ = Ref<Button>(&button);
    button.onClick.AddListener(&card, &AdCard::Close);
    card.RefreshLabel();
    return card;
}

const std::string& AdCard::countdownText() const {
    // The function returns a reference, so the empty text must outlive the call when the label is
    // gone.
    static const std::string kEmpty;
    const Text* t = countdown_.Get();
    return t ? t->text() : kEmpty;
}

void AdCard::Update() {
    if (finished_ || closed_) return;
    remaining_ -= Time::unscaledDeltaTime();
    if (remaining_ <= 0.0f) {
        remaining_ = 0.0f;
        // Set before the report and the refresh: it limits the completion report to one and
        // switches the label to its closing text.
        finished_ = true;
        if (owner_) owner_->OnCardCompleted();
    }
    RefreshLabel();
}

void AdCard::RefreshLabel() {
    Text* t = countdown_.Get();
    if (!t) return;
    if (finished_) {
        t->SetText(rewarded_ ? "Reward earned: close the ad" : "Close the ad to continue");
    } else {
        // Rounded up, so 4.2 s left reads as 5 and the label does not show 0 while time remains.
        const int seconds = static_cast<int>(std::ceil(remaining_));
        t->SetText(rewarded_ ? fmt::format("Reward in {} s", seconds) : fmt::format("{} s", seconds));
    }
}

// Closing early is allowed: Update then stops counting, so the completion is never reported. The
// flag is set first, making a second press do nothing.
void AdCard::Close() {
    if (closed_) return;
    closed_ = true;
    if (owner_) owner_->OnCardClosed();
}

}  // namespace sky
