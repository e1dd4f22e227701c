#pragma once
// One line of a needs list: the icon of a resource and how many units are
// still needed.
#include <memory>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"

namespace sky {

class Image;
class Sprite;
class Text;

class NeededResourceSlot : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<NeededResourceSlot>& t);

    Ref<Text> amountLabel;
    Ref<Image> icon;

    // The icon, and neededAmount - currentAmount as the label.
    void SetData(std::shared_ptr<Sprite> sprite, int neededAmount, int currentAmount);
};

}  // namespace sky
