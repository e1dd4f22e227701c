#pragma once
// One offer of the spell shop: the spell's icon, name, description and
// price, and the buy button, live only while the coins cover the price
// (re-checked when set up, whenever the offer is shown and after every
// purchase).
#include <memory>
#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "hero/MagicSchool.h"

namespace sky {

class Button;
class ContentSizeFitter;
class IGameController;
class IGameUIController;
class Image;
class SpellsShopScreen;
class Sprite;
class Text;

class SpellShopSlot : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<SpellShopSlot>& t);

    Ref<Image> icon;
    Ref<Text> titleLabel;
    Ref<Text> descLabel;
    Ref<Text> costLabel;
    Ref<ContentSizeFitter> costSizeFitter;
    Ref<Button> buyButton;

    void SetInfo(MagicSchool spell, std::shared_ptr<Sprite> picture, const std::string& title, const std::string& desc,
                 int price, SpellsShopScreen* shop);
    void RefreshState();
    // Buys the spell when the coins cover the price and the hero lacks it:
    // coins withdrawn, then the spell given.
    void OnBuyButtonClick();

    MagicSchool School() const { return school; }
    int Cost() const { return cost; }

protected:
    void OnEnable() override;

private:
    void InjectIfEmpty();

    Ref<IGameController> gameController;
    Ref<IGameUIController> uiController;
    Ref<SpellsShopScreen> spellsShop;
    MagicSchool school = MagicSchool::None;
    int cost = 0;
    bool hasInfo = false;
};

}  // namespace sky
