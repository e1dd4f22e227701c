/*
 * Checks authored scene names against the scene index when a level sequence is loaded. The check
 * in Describe passes each name to IsSceneIndexed and reports the first one not found, going
 * through the levels before the repeating list.
 */
#include "flow/LevelSequence.h"

#include <algorithm>

#include "engine/core/AssetDatabase.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"

namespace sky {

void LevelSequence::Describe(TypeBuilder<LevelSequence>& t) {
    t.Base<DataAsset>();
    t.Field("levelsList", &LevelSequence::levelsList).NotEmpty();
    t.Field("repeatingLevelsList", &LevelSequence::repeatingLevelsList);
    t.Check([](const LevelSequence& s) {
        const std::string message = std::string("names no scene of ") + SceneManager::kIndexPath;
        // The index goes into the field path, so a bad third level is reported as
        // levelsList[2].levelName.
        for (std::size_t i = 0; i < s.levelsList.size(); ++i)
            if (!IsSceneIndexed(s.levelsList[i].levelName))
                return Refusal{"levelsList[" + std::to_string(i) + "].levelName", message};
        for (std::size_t i = 0; i < s.repeatingLevelsList.size(); ++i)
            if (!IsSceneIndexed(s.repeatingLevelsList[i]))
                return Refusal{"repeatingLevelsList[" + std::to_string(i) + "]", message};
        // A default Refusal means that no entry was refused.
        return Refusal{};
    });
}

bool LevelSequence::IsSceneIndexed(const std::string& name) {
    if (World* world = World::Current()) {
        const auto& index = world->System<SceneManager>().sceneIndex();
        return std::any_of(index.begin(), index.end(), [&](const SceneIndexEntry& e) { return e.name == name; });
    }
    // Without a world the file is read again for each name; an unreadable or misshapen one counts
    // as listing no scene.
    Json doc;
    std::string error;
    if (!AssetDatabase::ReadJson(SceneManager::kIndexPath, doc, error) || !doc.is_object()) return false;
    const auto scenes = doc.find("scenes");
    if (scenes == doc.end() || !scenes->is_array()) return false;
    return std::any_of(scenes->begin(), scenes->end(), [&](const Json& entry) {
        // The type tests come first because get<std::string>() throws on a value that is not a
        // string.
        return entry.is_object() && entry.contains("name") && entry.at("name").is_string() &&
               entry.at("name").get<std::string>() == name;
    });
}

}  // namespace sky
