// GameController: lifecycle, the save record and the economy.
#include "flow/GameController.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <type_traits>

#include "engine/core/GameObject.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/storage/JsonRecord.h"
#include "engine/storage/PlayerPrefs.h"
#include "flow/IDropManager.h"
#include "flow/IQuestsManager.h"
#include "flow/LevelSequence.h"
#include "framework/EventSO.h"
#include "framework/IPauseManager.h"
#include "framework/ISoundManager.h"
#include "framework/PoolSystem.h"
#include "hero/PlayerController.h"
#include "services/AnalyticsManager.h"
#include "services/IAdsManager.h"
#include "ui/FloatingText.h"
#include "ui/IGameUIController.h"
#include "world/ITerrainPartsManager.h"
#include "world/LevelHintText.h"
#include "bots/IEnemiesManager.h"

namespace sky {
namespace {

// Reads a stored value strictly: every member of a record present and of its
// type. False leaves `out` unusable. Enumeration numbers without a member are
// kept, as a later build may have written them.
template <class T>
bool StrictRead(const OrderedJson& json, T& out);

// Visitor handed to a record's Reflect, which calls it with each member's name and field. One
// failure clears ok for good, while the remaining members are still visited.
struct StrictRecordReader {
    const OrderedJson& object;
    bool ok = true;

    template <class F>
    void operator()(std::string_view name, F& field) {
        const auto it = object.find(name);
        // A missing key fails like a bad value. Keys in the JSON that the record does not know are
        // not looked at.
        if (it == object.end() || !StrictRead(*it, field)) ok = false;
    }
};

// Lets StrictRead recognise a vector at compile time and read it element by element; the
// specialisation below matches any element type and allocator.
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
bool StrictRead(const OrderedJson& json, T& out) {
    // The branch is chosen per type at compile time. Lists and records call back into StrictRead
    // for their parts, so nested data is held to the same strictness down to the plain values.
    if constexpr (IsVector<T>::value) {
        if (!json.is_array()) return false;
        T result;
        for (const auto& item : json) {
            typename T::value_type element{};
            // One unreadable element rejects the whole list. As the elements gather in a local,
            // the target keeps its old content in that case.
            if (!StrictRead(item, element)) return false;
            result.push_back(std::move(element));
        }
        out = std::move(result);
        return true;
    } else if constexpr (ReflectedRecord<T>) {
        if (!json.is_object()) return false;
        StrictRecordReader reader{json};
        // Members are written straight into the target, so after a failure it may be half filled;
        // callers must then discard it.
        out.Reflect(reader);
        return reader.ok;
    } else {
        return FromJsonValue(json, out);
    }
}

// Reads each top-level member of the record on its own: a readable member
// replaces the field, a missing or unreadable one leaves it and is named.
struct PerFieldReader {
    // Only a reference, so the parsed JSON has to outlive the reader.
    const OrderedJson& object;
    std::vector<std::string> badKeys;

    template <class F>
    void operator()(std::string_view name, F& field) {
        const auto it = object.find(name);
        // Read into a copy, because a failed strict read can leave its target half filled. The
        // field then still holds the value it had before.
        F value = field;
        if (it != object.end() && StrictRead(*it, value)) {
            field = std::move(value);
        } else {
            // A key that is simply absent lands here too, so a record written without some member
            // is also reported and backed up.
            badKeys.emplace_back(name);
        }
    }
};

// The spell each spell drop type grants.
constexpr std::pair<DropType, MagicSchool> kSpellDrops[] = {
    {DropType::FrostSpell, MagicSchool::Frost},
    {DropType::TelekinesisSpell, MagicSchool::Telekinesis},
    {DropType::StealthSpell, MagicSchool::Stealth},
    {DropType::BlinkSpell, MagicSchool::Blink},
    {DropType::LightningSpell, MagicSchool::Electricity},
    {DropType::PoisonSpell, MagicSchool::Poison},
    {DropType::FireSpell, MagicSchool::Fire},
    {DropType::PunchWolverine, MagicSchool::PunchWolverine},
    {DropType::PunchHulk, MagicSchool::PunchHulk},
    {DropType::WaterSpell, MagicSchool::Water},
    {DropType::BatarangSpell, MagicSchool::Batarang},
    {DropType::TanosSpell, MagicSchool::TanosFist},
    {DropType::IronmanSpell, MagicSchool::Ironman},
    {DropType::SpiderManSpell, MagicSchool::SpiderManWeb},
    {DropType::DragonsFireSpell, MagicSchool::DragonsFire},
    {DropType::DragonsIceSpell, MagicSchool::DragonsIce},
    {DropType::ThorSpell, MagicSchool::ThorHammer},
    {DropType::CapAmericaSpell, MagicSchool::CapAmericaWeapon},
};

}  // namespace

// Field entries come from authored data under these names, Inject entries are services supplied
// from outside. The methods below test the services they use for null.
void GameController::Describe(TypeBuilder<GameController>& t) {
    t.Base<MonoBehaviour>();
    t.Field("defaultSoftCurrencyAmount", &GameController::defaultSoftCurrencyAmount).NonNegative();
    t.Field("defaultHardCurrencyAmount", &GameController::defaultHardCurrencyAmount).NonNegative();
    t.Field("defaultInventorySize", &GameController::defaultInventorySize).NonNegative();
    t.Field("goldPickupEventSO", &GameController::goldPickupEventSO);
    t.Field("staEventSo", &GameController::staEventSo);
    t.Field("sceneEndEvent", &GameController::sceneEndEvent);
    t.Field("progressWipedEvent", &GameController::progressWipedEvent);
    t.Field("lootFloatingTextPrefab", &GameController::lootFloatingTextPrefab).NotEmpty();
    // Zero turns the throttling off: the cooldown is then never above zero when
    // SpawnInfoFloatingText tests it.
    t.Field("infoTextMinInterval", &GameController::infoTextMinInterval).NonNegative();
    t.Field("levels", &GameController::levels).NotEmpty();
    t.Field("difficultyScalingPerRound", &GameController::difficultyScalingPerRound).NonNegative();
    t.Field("expBase", &GameController::expBase).NonNegative();
    t.Field("expCoef1", &GameController::expCoef1).NonNegative();
    t.Field("expCoef2", &GameController::expCoef2).NonNegative();
    t.Field("temporaryBonusesLength", &GameController::temporaryBonusesLength).NonNegative();
    t.Field("availableUpgrades", &GameController::availableUpgrades);
    t.Inject("dropManager", &GameController::dropManager);
    t.Inject("uiController", &GameController::uiController);
    t.Inject("analyticsManager", &GameController::analyticsManager);
    t.Inject("questsManager", &GameController::questsManager);
    t.Inject("terrainPartsManager", &GameController::terrainPartsManager);
    t.Inject("soundManager", &GameController::soundManager);
    t.Inject("enemiesManager", &GameController::enemiesManager);
    t.Inject("adsManager", &GameController::adsManager);
    t.Inject("pauseManager", &GameController::pauseManager);
}

// Pairs five schools with their upgrades; a school that is not listed has no upgrade here.
GameController::GameController()
    : schoolUpgrades{{MagicSchool::Fire, PlayerUpgrade::FireMagic},
                     {MagicSchool::Frost, PlayerUpgrade::FrostMagic},
                     {MagicSchool::Electricity, PlayerUpgrade::ElectricityMagic},
                     {MagicSchool::Telekinesis, PlayerUpgrade::TelekinesisMagic},
                     {MagicSchool::Poison, PlayerUpgrade::PoisonMagic}} {}

// --- Lifecycle ---------------------------------------------------------------

void GameController::Awake() { LoadSaves(); }

void GameController::Start() {
    if (EventSO* wiped = progressWipedEvent.Get()) wiped->Subscribe(this, &GameController::OnProgressWiped);
    if (analyticsManager) analyticsManager->SendLoadingStartEvent();
    // Relies on Awake having filled the record, as the level to load comes from it.
    LoadLevel(playerSaves.currentLevelNumber);
    infoTextCooldown = 0.0f;
    // Replaces the capacity that was loaded; from here on EquipBag can only raise it.
    playerSaves.currentInventorySize = StartInventorySize;
    if (adsManager) adsManager->InitializationAds();
}

void GameController::Update() {
    const float dt = Time::deltaTime();
    // May end slightly below zero, which is why the test elsewhere is for above zero and not for
    // equality.
    if (infoTextCooldown > 0.0f) infoTextCooldown -= dt;
    CountStealthTime(dt);
    ProccessTemporaryBonuses(dt);
    ProcessWinTimer(dt);
}

void GameController::OnDestroy() {
    if (EventSO* wiped = progressWipedEvent.Get()) wiped->Unsubscribe(this, &GameController::OnProgressWiped);
}

// The spell branch of AddResource and CountStealthTime can change the record without saving it;
// quitting writes such changes.
void GameController::OnApplicationQuit() { SaveGame(); }

// --- The record ----------------------------------------------------------------

PlayerSaves GameController::NewGameRecord() const {
    // Members not set here keep the defaults of PlayerSaves. The result serves both as a whole new
    // game and as the source of single fallback values.
    PlayerSaves saves;
    saves.softCurrencyAmount = defaultSoftCurrencyAmount;
    saves.hardCurrencyAmount = defaultHardCurrencyAmount;
    saves.currentInventorySize = defaultInventorySize;
    return saves;
}

// Writes the whole record as one text each time, so every caller saves all pending changes, not
// just its own.
void GameController::SaveGame() { PlayerPrefs::SetString(PlayerSavesPrefsKey, ToJson(playerSaves)); }

void GameController::LoadSaves() {
    const std::string text = PlayerPrefs::GetString(PlayerSavesPrefsKey, "");
    // Reading starts from a new-game record, so a member that cannot be read already holds its
    // fallback value.
    PlayerSaves saves = NewGameRecord();
    // Nothing stored is the normal first start: no backup and no log.
    if (text.empty()) {
        playerSaves = std::move(saves);
        return;
    }
    const std::string backupKey = std::string(PlayerSavesPrefsKey) + ".bak";
    OrderedJson json;
    std::string error;
    if (!ParseJsonText(text, json, error) || !json.is_object()) {
        // Kept before anything can overwrite it.
        PlayerPrefs::SetString(backupKey, text);
        Log::Error("GameController: the stored \"{}\" is not a JSON object ({}); a new game starts, the text is kept "
                   "as \"{}\"",
                   PlayerSavesPrefsKey, error.empty() ? std::string("found ") + json.type_name() : error, backupKey);
        playerSaves = std::move(saves);
        return;
    }
    // The reader fills the record member by member, so one bad key costs only its own value and
    // not the whole progress.
    PerFieldReader reader{json, {}};
    saves.Reflect(reader);
    // Values no record of ours holds.
    const PlayerSaves fresh = NewGameRecord();
    // Level numbers start at 0 and player levels at 1. A stored -1 is readable as a number but is
    // still replaced and reported like an unreadable key.
    if (saves.currentLevelNumber < 0) {
        saves.currentLevelNumber = fresh.currentLevelNumber;
        reader.badKeys.emplace_back("currentLevelNumber");
    }
    if (saves.currentPlayerLevel < 1) {
        saves.currentPlayerLevel = fresh.currentPlayerLevel;
        reader.badKeys.emplace_back("currentPlayerLevel");
    }
    if (!reader.badKeys.empty()) {
        // One copy of the full text is kept however many keys failed. It is taken here because the
        // next SaveGame overwrites the original.
        PlayerPrefs::SetString(backupKey, text);
        for (const std::string& key : reader.badKeys)
            Log::Error("GameController: \"{}\" key \"{}\" is missing or unreadable; its new-game value is used "
                       "(the stored text is kept as \"{}\")",
                       PlayerSavesPrefsKey, key, backupKey);
    }
    playerSaves = std::move(saves);
}

void GameController::OnProgressWiped() {
    // The store was just emptied: the record in memory must not write the old
    // progress back.
    playerSaves = NewGameRecord();
    // The same starting capacity that Start sets, so a wipe during play and a fresh launch begin
    // alike.
    playerSaves.currentInventorySize = StartInventorySize;
    // Saved before the level loads, so the store already holds the new game by then.
    SaveGame();
    LoadLevel(0);
}

// --- Currencies ------------------------------------------------------------------

void GameController::AddSoftCurrency(int amount) {
    // The amount is taken as given. The UI call carries no number, so the balance has to be
    // changed before it.
    playerSaves.softCurrencyAmount += amount;
    SaveGame();
    if (uiController) uiController->OnSoftCurrencyAmountChanged();
}

void GameController::AddHardCurrency(int amount) {
    playerSaves.hardCurrencyAmount += amount;
    SaveGame();
    if (uiController) uiController->OnHardCurrencyAmountChanged();
}

void GameController::WithdrawSoftCurrency(int amount) {
    // Too little money means no change and no signal: with 50 held, a request for 80 leaves 50. A
    // caller that must know compares GetResourceCount first.
    if (playerSaves.softCurrencyAmount < amount) return;
    playerSaves.softCurrencyAmount -= amount;
    SaveGame();
    // Only soft currency counts as money spent for the quests; WithdrawHardCurrency reports
    // nothing to them.
    if (questsManager) questsManager->OnMoneySpent(amount);
    if (uiController) uiController->OnSoftCurrencyAmountChanged();
}

void GameController::WithdrawHardCurrency(int amount) {
    if (playerSaves.hardCurrencyAmount < amount) return;
    playerSaves.hardCurrencyAmount -= amount;
    SaveGame();
    if (uiController) uiController->OnHardCurrencyAmountChanged();
}

// --- Resources and the inventory -------------------------------------------------

void GameController::AddResource(DropType resType, int amount) {
    // 1. The quest service hears of every type first.
    if (questsManager) questsManager->OnResourceGathered(resType, amount);
    // 2. The type is recorded once.
    if (!IsDropTypeCollected(resType)) playerSaves.collectedDropTypes.push_back(resType);
    // 3. The bag's capacity comes through EquipBag.
    if (resType == DropType::Bag) return;
    // 4-5. Currencies.
    if (resType == DropType::HardCurrency) {
        // This call saves the whole record, including the type just marked as collected.
        AddHardCurrency(amount);
        return;
    }
    if (resType == DropType::SoftCurrency) {
        AddSoftCurrency(amount);
        // Raised after the balance has changed and been saved, so listeners see the new amount.
        if (EventSO* channel = goldPickupEventSO.Get()) channel->Invoke();
        return;
    }
    // 6. Spells go to the hero; no text, no save here.
    if (const MagicSchool school = GetRelevantMagicSchool(resType); school != MagicSchool::None) {
        // Without a hero no spell is given, yet the type has already been recorded as collected.
        if (PlayerController* hero = playerController.Get()) hero->GiveNewArm(school);
        return;
    }
    // 7. Every other type is held.
    auto& held = playerSaves.resourcesCollected;
    // Each type has at most one entry, so amounts add up in place: 5 held plus 3 gives one entry
    // of 8.
    auto it = std::find_if(held.begin(), held.end(),
                           [resType](const CollectedResourceInfo& r) { return r.resourceType == resType; });
    if (it == held.end()) {
        held.push_back({resType, amount});
        // push_back may move the vector's storage, which makes the old iterator unusable, so it is
        // taken again from the new end.
        it = held.end() - 1;
    } else {
        it->amount += amount;
    }
    if (uiController) uiController->OnResourceAmountChanged(resType, it->amount);
    // 8. Stars also count for the level and the reward track.
    if (resType == DropType::Stars) {
        // A running count next to the held amount, which was already raised above; withdrawing
        // stars does not lower it.
        starsPerLevel += amount;
        if (uiController) uiController->ChangeUIElementStates({UIElementName::theWayButton}, true);
        if (EventSO* channel = staEventSo.Get()) channel->Invoke();
    }
    // 9-11.
    SpawnInfoFloatingText(fmt::format("+{}", amount), true);
    // Comes after the amount was changed, since the free slots are computed from the held amounts.
    if (uiController) uiController->SetInventoryFillInfo(GetFreeInventorySlotsCount(), playerSaves.currentInventorySize);
    SaveGame();
}

MagicSchool GameController::GetRelevantMagicSchool(DropType resType) const {
    for (const auto& [type, school] : kSpellDrops)
        if (type == resType) return school;
    // None doubles as the answer "not a spell", which AddResource uses to go on to the held types.
    return MagicSchool::None;
}

// Currencies live in their own members and the rest in the held list. A type without an entry,
// including spells and the bag, which AddResource does not put there, gives 0.
int GameController::GetResourceCount(DropType resType) const {
    if (resType == DropType::HardCurrency) return playerSaves.hardCurrencyAmount;
    if (resType == DropType::SoftCurrency) return playerSaves.softCurrencyAmount;
    for (const CollectedResourceInfo& r : playerSaves.resourcesCollected)
        if (r.resourceType == resType) return r.amount;
    return 0;
}

void GameController::WithdrawResource(DropType resType, int amount) {
    // Currencies are routed first, because their withdrawals check the balance and they have no
    // entry in the held list.
    if (resType == DropType::HardCurrency) {
        WithdrawHardCurrency(amount);
        return;
    }
    if (resType == DropType::SoftCurrency) {
        WithdrawSoftCurrency(amount);
        return;
    }
    auto& held = playerSaves.resourcesCollected;
    const auto it = std::find_if(held.begin(), held.end(),
                                 [resType](const CollectedResourceInfo& r) { return r.resourceType == resType; });
    if (it == held.end()) return;
    // The amount is not compared with what is held, so the caller has to check GetResourceCount
    // beforehand. An entry that reaches zero stays in the list.
    it->amount -= amount;
    if (uiController) {
        uiController->OnResourceAmountChanged(resType, it->amount);
        uiController->SetInventoryFillInfo(GetFreeInventorySlotsCount(), playerSaves.currentInventorySize);
    }
    // Saved at once: units a chest or a site took must not come back after a kill.
    SaveGame();
}

// Each unit fills one slot whatever its type: capacity 20 with 5 wood and 3 coal leaves 12.
// Currencies take no room. AddResource does not test the capacity, so the result can be negative.
int GameController::GetFreeInventorySlotsCount() const {
    int held = 0;
    for (const CollectedResourceInfo& r : playerSaves.resourcesCollected) held += r.amount;
    return playerSaves.currentInventorySize - held;
}

bool GameController::IsDropTypeCollected(DropType dropType) const {
    const auto& types = playerSaves.collectedDropTypes;
    return std::find(types.begin(), types.end(), dropType) != types.end();
}

void GameController::EquipBag(int slotsCount) {
    // A bag only ever enlarges the inventory; one of equal or smaller size changes nothing and is
    // not recorded.
    if (playerSaves.currentInventorySize >= slotsCount) return;
    playerSaves.currentInventorySize = slotsCount;
    // For this type AddResource tells the quests and records the type, then returns without
    // saving, so the save at the end covers both it and the new size.
    AddResource(DropType::Bag, 1);
    if (uiController) {
        uiController->SetInventoryVisibility(true);
        uiController->SetInventoryFillInfo(slotsCount, slotsCount);
    }
    SaveGame();
}

// --- Small state -------------------------------------------------------------------

void GameController::OnWaySlotCollected(int idx) {
    // Appended without a check for repeats, so an index reported twice is stored twice.
    playerSaves.collectedWaySlots.push_back(idx);
    SaveGame();
}

void GameController::SetCurrentMagic(MagicSchool currentMagic) {
    playerSaves.currentWeapon = currentMagic;
    SaveGame();
}

// Kept as a reference that can go empty when the hero is destroyed, so each use fetches it and
// tests for null. Passing null clears it.
void GameController::SetPlayerController(PlayerController* hero) { playerController = Ref<PlayerController>(hero); }

// --- Info text and stealth ---------------------------------------------------------

void GameController::SpawnInfoFloatingText(const std::string& text, bool ignoreDelay) {
    // A text that ignores the delay neither waits for the cooldown nor starts it, so pickup
    // amounts do not hold back the throttled messages.
    if (!ignoreDelay) {
        if (infoTextCooldown > 0.0f) return;
        // Started before the hero is looked up, so a call that ends up showing nothing still uses
        // up the interval.
        infoTextCooldown = infoTextMinInterval;
    }
    PlayerController* hero = playerController.Get();
    if (!hero || !lootFloatingTextPrefab) return;
    const Vector3 at = hero->GetTransform()->position() + Vector3::up();
    // The label hangs on the hero's canvas, one unit above the hero at the start. When the pool
    // gives none, the text is dropped.
    if (FloatingText* label = PoolSystem::GetInstanceAtPosition(lootFloatingTextPrefab, at, hero->GetCanvasTransform()))
        label->SetText(text);
}

void GameController::CountStealthTime(float dt) {
    PlayerController* hero = playerController.Get();
    if (!hero || !hero->inStealth) return;
    // Adds up in the saved record, so the total carries over between runs; it grows only while the
    // hero is in stealth.
    playerSaves.timeInStealth += dt;
    roundedStealthTime = static_cast<int>(std::ceil(playerSaves.timeInStealth)) % 60;
    const int minutes = static_cast<int>(std::floor(playerSaves.timeInStealth / 60.0f));
    if (roundedStealthTime == 0 && minutes > reportedStealthMinutes) {
        reportedStealthMinutes = minutes;
        if (questsManager) questsManager->OnStealthTimePassed(1);
        SaveGame();
    }
}

}  // namespace sky
