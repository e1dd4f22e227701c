/*
 * Writes the state of a world as text and hashes that text. GameStateText walks each scene's roots
 * depth first through AddObject, then appends the health, saves, quest and random lines;
 * GameStateHash feeds the result byte by byte into FNV-1a. The order of lines and children is part
 * of the fingerprint, so hashes can be compared just between builds that share the format and the
 * walk.
 */
#include "app/GameStateHash.h"

#include <bit>

#include <fmt/format.h>

#include "bots/PatrollingBot.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/core/WorldFind.h"
#include "engine/math/Random.h"
#include "engine/storage/JsonRecord.h"
#include "engine/storage/PlayerPrefs.h"
#include "flow/GameController.h"
#include "flow/QuestsManager.h"
#include "hero/PlayerController.h"

namespace sky {
namespace {

// 1.0 becomes 3f800000. Even 0.0 and -0.0 differ here, though they compare equal.
std::string Bits(float f) { return fmt::format("{:08x}", std::bit_cast<std::uint32_t>(f)); }

void AddObject(const GameObject& go, int depth, std::string& out) {
    const Transform& t = go.transform();
    const Vector3 p = t.localPosition(), s = t.localScale();
    const Quaternion r = t.localRotation();
    // The empty string padded to depth indents the line, one space for a root and one more per
    // level.
    out += fmt::format("{:{}}{} {} p {} {} {} r {} {} {} {} s {} {} {}\n", "", depth, go.name(),
                       go.activeInHierarchy() ? 1 : 0, Bits(p.x), Bits(p.y), Bits(p.z), Bits(r.x), Bits(r.y),
                       Bits(r.z), Bits(r.w), Bits(s.x), Bits(s.y), Bits(s.z));
    for (const auto& child : go.children()) AddObject(*child, depth + 1, out);
}

}  // namespace

std::string GameStateText(const World& world) {
    std::string out;
    for (const auto& scene : world.scenes()) {
        out += "scene " + scene->name() + "\n";
        for (const auto& root : scene->roots()) AddObject(*root, 1, out);
    }
    for (const PlayerController* hero : world.FindObjectsOfType<PlayerController>(true))
        out += "hero " + hero->gameObject().name() + " health " + Bits(hero->GetCurrentHealth()) + "\n";
    for (const PatrollingBot* bot : world.FindObjectsOfType<PatrollingBot>(true))
        out += "bot " + bot->gameObject().name() + " health " + Bits(bot->HP()) + "\n";
    for (const GameController* game : world.FindObjectsOfType<GameController>(true))
        out += "saves " + ToJson(game->GetPlayerSaves()) + "\n";
    // -1 stands in for a missing number, so an unset quest differs from a stored 0.
    out += fmt::format("quest {} {} {}\n", PlayerPrefs::GetInt(QuestsManager::QuestPrefsKey, -1),
                       PlayerPrefs::GetString(QuestsManager::QuestProgressPrefsKey),
                       PlayerPrefs::GetInt(QuestsManager::TotalQuestPrefsKey, -1));
    out += fmt::format("random {:08x}\n", Random::PeekState());
    return out;
}

std::uint64_t GameStateHash(const World& world) {
    std::uint64_t h = 14695981039346656037ull;
    for (unsigned char c : GameStateText(world)) {
        // Xor before multiply is the order of FNV-1a; swapping the two gives another hash.
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

}  // namespace sky
