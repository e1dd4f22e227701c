/*
 * Runs a timed toast: Show fills in the widgets, loads the timer and switches the object on, and
 * Update runs the timer down and switches it off again.
 */
#include "ui/AchievementNotification.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "flow/AchievementInfo.h"

namespace sky {

void AchievementNotification::Describe(TypeBuilder<AchievementNotification>& t) {
    t.Base<MonoBehaviour>();
    t.Field("icon", &AchievementNotification::icon);
    t.Field("title", &AchievementNotification::title);
    // Must be above 0: Update skips a timer that is already at 0, so such a toast would stay up.
    t.Field("showTime", &AchievementNotification::showTime).GreaterThan(0.0f);
    t.Field("timeToHide", &AchievementNotification::timeToHide);
}

void AchievementNotification::Show(AchievementInfo* achievementInfo) {
    if (!achievementInfo) return;
    if (Image* image = icon.Get()) image->SetSprite(achievementInfo->icon);
    if (Text* label = title.Get()) label->SetText(achievementInfo->title);
    // A second Show during a countdown restarts it at full length.
    timeToHide = showTime;
    gameObject().SetActive(true);
}

void AchievementNotification::Update() {
    if (timeToHide <= 0.0f) return;
    timeToHide -= Time::deltaTime();
    if (timeToHide <= 0.0f) gameObject().SetActive(false);
}

}  // namespace sky
