#pragma once
// One stat row of the spell inventory: an icon and three texts, laid out
// again horizontally after every change.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"

namespace sky {

class ContentSizeFitter;
class Image;
class Sprite;
class Text;

class SpellStatSlot : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<SpellStatSlot>& t);

    Ref<Image> statIcon;
    Ref<Text> statText;
    Ref<Text> additionalText;
    Ref<Text> effectText;
    std::vector<Ref<ContentSizeFitter>> sizeFitters;

    void SetInfo(std::shared_ptr<Sprite> icon, const std::string& text, const std::string& additional,
                 const std::string& effect);
};

}  // namespace sky
