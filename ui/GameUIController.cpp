/*
 * Sets up the hub, keeps its list of tagged views and drives its per-frame work. Awake fills the
 * list from the canvas; later views join and leave through the register calls. Switching views by
 * tag goes through ChangeUIElementStates, which also records and stores the unlock flags of four
 * tags, while the queries read the same list without altering it. Update runs the cheat gesture,
 * then the crosshair check, then the hook-point step, whose conditions rest on the cached hero and
 * on skillsInited. The two event subscriptions made in Awake are undone in OnDestroy.
 */
#include "ui/GameUIController.h"

#include <algorithm>
#include <limits>

#include "engine/anim/AnimHash.h"
#include "engine/anim/PlayableDirector.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFieldCodecs.h"
#include "hero/PlayerController.h"
#include "framework/EventSO.h"
#include "framework/IInputManager.h"
#include "framework/IPauseManager.h"
#include "framework/ISoundManager.h"
#include "framework/PlayerPrefsKeys.h"
#include "flow/IGameController.h"
#include "flow/IQuestsManager.h"
#include "flow/ITutorialManager.h"
#include "services/AnalyticsManager.h"
#include "services/IAdsManager.h"
#include "ui/AchievementNotification.h"
#include "ui/Aim.h"
#include "ui/BaseUIElementView.h"
#include "ui/BuffUIElement.h"
#include "ui/CurrencyUIElement.h"
#include "ui/DamageEffectCanvas.h"
#include "ui/ExperienceBar.h"
#include "ui/ExtractionModeView.h"
#include "ui/FloatingText.h"
#include "ui/FlyingStarController.h"
#include "ui/HealthPanel.h"
#include "ui/MissionComplete.h"
#include "ui/MissionResult.h"
#include "ui/QuestUIHolder.h"
#include "ui/SkillButton.h"
#include "ui/SpellsInventoryScreen.h"
#include "ui/TheWayScreen.h"

namespace sky {

// Each string is the name under which a member is known outside C++, so renaming a member here
// does not require, or bring about, a change of its string. A member left out of this list gets no
// description at all.
void GameUIController::Describe(TypeBuilder<GameUIController>& t) {
    t.Base<MonoBehaviour>();
    t.Field("countdownDirector", &GameUIController::countdownDirector);
    t.Field("inputsHolder", &GameUIController::inputsHolder);
    t.Field("jumpButton", &GameUIController::jumpButton);
    t.Field("kickButton", &GameUIController::kickButton);
    t.Field("skillButtons", &GameUIController::skillButtons);
    t.Field("minSkillPushTime", &GameUIController::minSkillPushTime).NonNegative();
    t.Field("victoryScreen", &GameUIController::victoryScreen);
    t.Field("missionResultScreen", &GameUIController::missionResultScreen);
    t.Field("loseScreen", &GameUIController::loseScreen);
    t.Field("rateUsScreen", &GameUIController::rateUsScreen);
    t.Field("spookyVignette", &GameUIController::spookyVignette);
    t.Field("darkScreen", &GameUIController::darkScreen);
    t.Field("spellsShopScreen", &GameUIController::spellsShopScreen);
    t.Field("spellsInventoryScreen", &GameUIController::spellsInventoryScreen);
    t.Field("heroUpgradesScreen", &GameUIController::heroUpgradesScreen);
    t.Field("achievementsScreen", &GameUIController::achievementsScreen);
    t.Field("theWayScreen", &GameUIController::theWayScreen);
    t.Field("hintPopup", &GameUIController::hintPopup);
    t.Field("hintPopupImage", &GameUIController::hintPopupImage);
    t.Field("hintPopupText", &GameUIController::hintPopupText);
    t.Field("settingsPanel", &GameUIController::settingsPanel);
    t.Field("achievementsNotificationIndicator", &GameUIController::achievementsNotificationIndicator);
    t.Field("inventoryNotificationIndicator", &GameUIController::inventoryNotificationIndicator);
    t.Field("theWayNotificationIndicator", &GameUIController::theWayNotificationIndicator);
    t.Field("achievementNotification", &GameUIController::achievementNotification);
    t.Field("adsAnnouncementLabel", &GameUIController::adsAnnouncementLabel);
    t.Field("questUIHolder", &GameUIController::questUIHolder);
    t.Field("currencyLabel", &GameUIController::currencyLabel);
    t.Field("hardCurrencyLabel", &GameUIController::hardCurrencyLabel);
    t.Field("enemiesLeftLabel", &GameUIController::enemiesLeftLabel);
    t.Field("starsCountLabel", &GameUIController::starsCountLabel);
    t.Field("starsGainedEvent", &GameUIController::starsGainedEvent);
    // The size test also turns away an empty key, which all_of alone would accept because it is
    // true for an empty range. Comparing with '0' and '9' keeps the test to the ten decimal digits
    // whatever the locale.
    t.Field("CheatKey", &GameUIController::CheatKey)
        .Check([](const std::string& key) {
            return key.size() == 4 && std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; });
        }, "must be 4 decimal digits");
    t.Field("cheatsInReleaseBuild", &GameUIController::cheatsInReleaseBuild);
    t.Field("cheatMenu", &GameUIController::cheatMenu);
    t.Field("cheatButton", &GameUIController::cheatButton);
    t.Field("cheatConsole", &GameUIController::cheatConsole);
    t.Field("healthPanel", &GameUIController::healthPanel);
    t.Field("interactableLayers", &GameUIController::interactableLayers);
    t.Field("aimObject", &GameUIController::aimObject);
    t.Field("interactMaxDistance", &GameUIController::interactMaxDistance).NonNegative();
    t.Field("checkInteractPeriod", &GameUIController::checkInteractPeriod).NonNegative();
    t.Field("interactButton", &GameUIController::interactButton);
    t.Field("interactButtonIcon", &GameUIController::interactButtonIcon);
    t.Field("defaultInteractIcon", &GameUIController::defaultInteractIcon);
    t.Field("interactButtonLabel", &GameUIController::interactButtonLabel);
    t.Field("inventorySlotsLabel", &GameUIController::inventorySlotsLabel);
    t.Field("inventoryBar", &GameUIController::inventoryBar);
    t.Field("experienceBar", &GameUIController::experienceBar);
    t.Field("loadingScreen", &GameUIController::loadingScreen);
    t.Field("loadingProgressBar", &GameUIController::loadingProgressBar);
    t.Field("loadingLabel", &GameUIController::loadingLabel);
    t.Field("extractionModeView", &GameUIController::extractionModeView);
    t.Field("deathScreen", &GameUIController::deathScreen);
    t.Field("reviveButton", &GameUIController::reviveButton);
    t.Field("getLoseButton", &GameUIController::getLoseButton);
    t.Field("arrowPointerPrefab", &GameUIController::arrowPointerPrefab);
    t.Field("visibleSelectedHookPointPrefab", &GameUIController::visibleSelectedHookPointPrefab);
    t.Field("visibleSelectedHookTutorialPointPrefab", &GameUIController::visibleSelectedHookTutorialPointPrefab);
    t.Field("pointersHolder", &GameUIController::pointersHolder);
    t.Field("rectTransform", &GameUIController::rectTransform);
    t.Field("sceneLoadingEvent", &GameUIController::sceneLoadingEvent);
    t.Field("progressWipedEvent", &GameUIController::progressWipedEvent);
    t.Field("damageScreen", &GameUIController::damageScreen);
    t.Field("combatTextPrefab", &GameUIController::combatTextPrefab);
    t.Field("statusTextPrefab", &GameUIController::statusTextPrefab);
    t.Field("combatTextHolder", &GameUIController::combatTextHolder);
    t.Field("magicSchoolIcons", &GameUIController::magicSchoolIcons);
    t.Field("buffElementPrefab", &GameUIController::buffElementPrefab);
    t.Field("buffsListHolder", &GameUIController::buffsListHolder);
    t.Field("movementBonusIcon", &GameUIController::movementBonusIcon);
    t.Field("manaBonusIcon", &GameUIController::manaBonusIcon);
    t.Field("healthBonusIcon", &GameUIController::healthBonusIcon);
    t.Field("thorWeaponOfferScreen", &GameUIController::thorWeaponOfferScreen);
    t.Field("capAmericaWeaponOfferScreen", &GameUIController::capAmericaWeaponOfferScreen);
    t.Field("hookMaxDistance", &GameUIController::hookMaxDistance).NonNegative();
    t.Field("hookPointsLayer", &GameUIController::hookPointsLayer);
    t.Field("flyingStarController", &GameUIController::flyingStarController);

    t.Inject("inputManager", &GameUIController::inputManager);
    t.Inject("gameController", &GameUIController::gameController);
    t.Inject("questsManager", &GameUIController::questsManager);
    t.Inject("soundManager", &GameUIController::soundManager);
    t.Inject("pauseManager", &GameUIController::pauseManager);
    t.Inject("tutorialManager", &GameUIController::tutorialManager);
    t.Inject("adsManager", &GameUIController::adsManager);
    t.Inject("analyticsManager", &GameUIController::analyticsManager);
    t.PostInject("InputSubscribe", &GameUIController::InputSubscribe);

    // Buttons and timelines of the canvas.
    t.Method("ShowSpellsShopScreen", &GameUIController::ShowSpellsShopScreen);
    t.Method("ShowSpellsInventoryScreen", &GameUIController::ShowSpellsInventoryScreen);
    t.Method("ShowHeroUpgradesScreen", &GameUIController::ShowHeroUpgradesScreen);
    t.Method("ShowTheWayScreen", &GameUIController::ShowTheWayScreen);
    t.Method("ShowAchievementsScreen", &GameUIController::ShowAchievementsScreen);
    t.Method("ShowSettings", &GameUIController::ShowSettings);
    t.Method("CloseScreenSoundActivate", &GameUIController::CloseScreenSoundActivate);
    t.Method("PlayerJumpButtonClick", &GameUIController::PlayerJumpButtonClick);
    t.Method("PlayerKickButtonClick", &GameUIController::PlayerKickButtonClick);
    t.Method("ShootButtonDown", &GameUIController::ShootButtonDown);
    t.Method("ShootButtonUp", &GameUIController::ShootButtonUp);
    t.Method("OnCountdownEnded", &GameUIController::OnCountdownEnded);
    t.Method("OnRestartButtonClicked", &GameUIController::OnRestartButtonClicked);
    t.Method("OnQuestRewardsButtonClicked", &GameUIController::OnQuestRewardsButtonClicked);
    t.Method("StartQuestButtonClick", &GameUIController::StartQuestButtonClick);
    t.Method("PointAtQuestTarget", &GameUIController::PointAtQuestTarget);
    t.Method("HideHintPopup", &GameUIController::HideHintPopup);
    t.Method("HideHintElements", &GameUIController::HideHintElements);
    t.Method("OnSoftCurrencyAddButtonClicked", &GameUIController::OnSoftCurrencyAddButtonClicked);
    t.Method("OnHardCurrencyAddButtonClicked", &GameUIController::OnHardCurrencyAddButtonClicked);
    t.Method("OnInteractButtonPushed", &GameUIController::OnInteractButtonPushed);
    t.Method("ShowLoseScreen", &GameUIController::ShowLoseScreen);
    t.Method("ShowRateUs", &GameUIController::ShowRateUs);
    t.Method("StopSpellCasting", &GameUIController::StopSpellCasting);
    t.Method("AcceptThorWeaponOffer", &GameUIController::AcceptThorWeaponOffer);
    t.Method("DeclineThorWeaponOffer", &GameUIController::DeclineThorWeaponOffer);
    t.Method("AcceptCapAmericaWeaponOffer", &GameUIController::AcceptCapAmericaWeaponOffer);
    t.Method("DeclineCapAmericaWeaponOffer", &GameUIController::DeclineCapAmericaWeaponOffer);
    t.Method("OnCheatButtonClicked", &GameUIController::OnCheatButtonClicked);
    t.Method("Cheat_ConsoleValueChanged", &GameUIController::Cheat_ConsoleValueChanged);
    t.Method("Cheat_ConsoleValueEntered", &GameUIController::Cheat_ConsoleValueEntered);
    t.Method("Cheat_AddHardCurrencyClicked", &GameUIController::Cheat_AddHardCurrencyClicked);
}

void GameUIController::Awake() {
    LevelLabelAnimHash = AnimHash("ScaleAnim");
    // Replaces the field's initial 0 with the largest float, a moment the game clock does not
    // reach, so the crosshair check does not fall due by time until another value is stored here.
    nextInteractChangeTime = std::numeric_limits<float>::max();

    // The registry: every view under the canvas, inactive ones too, in hierarchy order.
    std::vector<BaseUIElementView*> views;
    gameObject().GetComponentsInChildren(views, true);
    for (BaseUIElementView* view : views) allBaseUIOnCanvas.emplace_back(view);

    // There may be no main camera yet; GetCamera looks again whenever this reference is empty. The
    // sensitivity on the next line falls back to 1.5 if the player has no stored value.
    camera = Ref<Camera>(Camera::main());
    cameraSensivity = PlayerPrefs::GetFloat(PlayerPrefsKeys::SensivityPrefsKey, 1.5f);

    // Subscribed here rather than in OnEnable, so both events still reach the hub while it is
    // disabled. OnDestroy must drop exactly the same pairs of event and handler.
    if (EventSO* stars = starsGainedEvent.Get()) stars->Subscribe(this, &GameUIController::OnStarsGained);
    if (EventSO* wiped = progressWipedEvent.Get()) wiped->Subscribe(this, &GameUIController::OnProgressWiped);
}

// Fills both currency counters on the first enable only. The flag is raised before the two calls,
// and switching the hub off and on again does not refill them; later changes must come through the
// same two methods.
void GameUIController::OnEnable() {
    if (countersFilled_) return;
    countersFilled_ = true;
    OnSoftCurrencyAmountChanged();
    OnHardCurrencyAmountChanged();
}

// The gesture and the crosshair check run every frame, whatever the hero's state. The hero is
// taken from the cached reference without searching for one, so until it is set the marker branch
// below runs.
void GameUIController::Update() {
    TrackCheatGesture();
    CheckInteractable();
    const PlayerController* hero = playerController.Get();
    // The null test must stay first, since the next condition calls the hero. Detection needs all
    // four: a hero, his ability to hook now, an initialised skills panel and the web on that
    // panel. Losing any one of them clears the marker in the same frame.
    if (hero && hero->CanHookToPoint() && skillsInited && WebOnPanel()) {
        DetectHookPoint();
    } else {
        // The marker goes; the hero's point stays as it is.
        SelectHookPoint(false, nullptr);
    }
}

void GameUIController::OnDestroy() {
    if (EventSO* stars = starsGainedEvent.Get()) stars->Unsubscribe(this, &GameUIController::OnStarsGained);
    if (EventSO* wiped = progressWipedEvent.Get()) wiped->Unsubscribe(this, &GameUIController::OnProgressWiped);
}

// --- Registry -----------------------------------------------------------------

void GameUIController::RegisterUIElement(BaseUIElementView* element) {
    if (!element) return;
    const Ref<BaseUIElementView> ref(element);
    // Registering a view twice leaves one entry, so it is not switched twice in one pass. New
    // views go to the end, which matters to IsUIElementActive, as it answers from the first view
    // with a tag.
    if (std::find(allBaseUIOnCanvas.begin(), allBaseUIOnCanvas.end(), ref) != allBaseUIOnCanvas.end()) return;
    allBaseUIOnCanvas.push_back(ref);
}

void GameUIController::UnregisterUIElement(BaseUIElementView* element) {
    if (!element) return;
    const Ref<BaseUIElementView> ref(element);
    // Removes every entry equal to the reference and does nothing if the view was not registered,
    // so a repeated call is harmless.
    std::erase(allBaseUIOnCanvas, ref);
}

// Shows or hides every registered view whose tag is in the list. Showing is also how a feature
// becomes unlocked: with {buffs, coins} and true, a buffs view sets buffsHolderUnlocked and stores
// the panel state before it appears, while a coins view is just switched on. A tag without a
// registered view changes nothing, its unlock flag included.
void GameUIController::ChangeUIElementStates(const std::vector<UIElementName>& elements, bool newState) {
    // Views destroyed meanwhile leave the registry.
    std::erase_if(allBaseUIOnCanvas, [](const Ref<BaseUIElementView>& v) { return !v; });
    // The loop walks a copy because SetActive can run code of the views, and a view that registers
    // or unregisters itself then would invalidate iterators into the member vector.
    const auto views = allBaseUIOnCanvas;
    for (const Ref<BaseUIElementView>& ref : views) {
        BaseUIElementView* view = ref.Get();
        // The purge above is not enough: a view can be destroyed during this loop by the switching
        // of an earlier one, and its reference in the copy then yields null.
        if (!view) continue;
        const UIElementName tag = view->ViewType();
        if (std::find(elements.begin(), elements.end(), tag) == elements.end()) continue;
        // Flags are only raised, when a view is shown. Hiding leaves them alone, so a button
        // hidden for a while still counts as unlocked.
        if (newState) {
            bool* flag = nullptr;
            // These four tags have an unlock flag in the stored state. For any other tag the
            // pointer stays null and nothing is written.
            switch (tag) {
                case UIElementName::inventoryButton: flag = &uiPanelsState.spellsInventoryUnlocked; break;
                case UIElementName::buffs: flag = &uiPanelsState.buffsHolderUnlocked; break;
                case UIElementName::upgradesButton: flag = &uiPanelsState.upgradesUnlocked; break;
                case UIElementName::theWayButton: flag = &uiPanelsState.theWayUnlocked; break;
                default: break;
            }
            if (flag) {
                *flag = true;
                StorePanelsState();
            }
        }
        view->gameObject().SetActive(newState);
    }
}

// The first living view with the tag decides, even if a later one with the same tag is active. It
// counts as active only if its parents are active too, so a switched-on view under a hidden panel
// gives false, as does a tag nobody registered. Dead references are skipped, not removed, because
// the method is const.
bool GameUIController::IsUIElementActive(UIElementName element) const {
    for (const Ref<BaseUIElementView>& ref : allBaseUIOnCanvas)
        if (const BaseUIElementView* view = ref.Get(); view && view->ViewType() == element)
            return view->gameObject().activeInHierarchy();
    return false;
}

// Asks for six tags in turn and stops at the first active one. The victory, lose and death screens
// are not among them, and a new screen counts only once its tag is added here and its view is
// registered.
bool GameUIController::IsAnyScreenOpened() const {
    for (UIElementName screen : {UIElementName::spellsShop, UIElementName::settingsPanel, UIElementName::heroUpgrades,
                                 UIElementName::achievementsScreen, UIElementName::spellsInventory,
                                 UIElementName::theWayScreen})
        if (IsUIElementActive(screen)) return true;
    return false;
}

// Passing false keeps the unlock flags of the inventory, upgrades, way and buffs elements as they
// were, so this hides them without locking them. Level hints are not in the list;
// HideLevelHintViews deals with those.
void GameUIController::HideIngameUI() {
    ChangeUIElementStates({UIElementName::aim, UIElementName::starsLabel, UIElementName::coins, UIElementName::gems,
                           UIElementName::resourceHolder, UIElementName::settingButton, UIElementName::theWayButton,
                           UIElementName::inventoryButton, UIElementName::achievementsButton,
                           UIElementName::upgradesButton, UIElementName::controls, UIElementName::buffs,
                           UIElementName::questsHolder},
                          false);
}

void GameUIController::HideLevelHintViews() { ChangeUIElementStates({UIElementName::levelHint}, false); }

// --- Small services -------------------------------------------------------------

void GameUIController::ClickSound() {
    // Without a sound manager the click is silent and the caller carries on.
    if (ISoundManager* sound = soundManager.Get()) sound->PlayClip(SoundType::UIButtonClick, AudioSourceType::Effects);
}

// Gives canvas buttons a bindable name for the private ClickSound. It only plays the sound;
// closing the screen is not done here.
void GameUIController::CloseScreenSoundActivate() { ClickSound(); }

// Changes the value in memory only. Awake reads the stored one, so a setting that is to survive a
// restart has to be written to PlayerPrefs separately.
void GameUIController::SetCameraSensivity(float value) { cameraSensivity = value; }
float GameUIController::GetCameraSensivity() const { return cameraSensivity; }

// Looks the main camera up again if the cached one is missing or was destroyed, for instance after
// a scene change. The result is still empty when the scene has no main camera, so callers have to
// test it.
Ref<Camera> GameUIController::GetCamera() {
    if (!camera) camera = Ref<Camera>(Camera::main());
    return camera;
}

Ref<RectTransform> GameUIController::GetMainCanvasRectTransform() const { return rectTransform; }
Ref<GameObject> GameUIController::GetInputsHolder() const { return inputsHolder; }
Ref<TheWayScreen> GameUIController::GetTheWayScreen() const { return theWayScreen; }
Ref<ExtractionModeView> GameUIController::GetExtractionModeView() const { return extractionModeView; }

void GameUIController::EnableInputs(bool enable) {
    // Switches the holder object, and with it everything beneath it in the hierarchy, rather than
    // the single controls. Without a holder the call does nothing.
    if (GameObject* inputs = inputsHolder.Get()) inputs->SetActive(enable);
}

// Takes x and y of the world position as pixels and drops z: (320, 48, 5) becomes (320, 48). That
// holds only while the canvas lays its objects out in pixel units; a point in the 3D scene would
// first need projecting through the camera.
Vector2 GameUIController::ScreenPointOf(const GameObject& go) const {
    const Vector3 p = go.transform().position();
    return {p.x, p.y};
}

}  // namespace sky
