#pragma once
// The achievement toast: the icon and title of a newly completed tier for
// `showTime` seconds of game time. It counts game time, so it stays up
// while the game is paused.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"

namespace sky {

class AchievementInfo;
class Image;
class Text;

class AchievementNotification : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<AchievementNotification>& t);

    Ref<Image> icon;
    Ref<Text> title;
    float showTime = 3.0f;
    float timeToHide = 0.0f;

    // Icon and title of the tier, shown for showTime (a null tier is ignored).
    void Show(AchievementInfo* achievementInfo);

protected:
    void Update() override;
};

}  // namespace sky
