#pragma once
// The stand next to a puzzle: its title (name, level, reward) on a world
// label, and the "Activate puzzle" button while the hero stands in its
// volume and the puzzle is not running.
#include <memory>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"

namespace sky {

class IGameUIController;
class PuzzleBase;
class Sprite;
class TextMesh3D;

class PuzzleActivator : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<PuzzleActivator>& t);

    std::shared_ptr<Sprite> interactIcon;
    Ref<PuzzleBase> puzzle;
    Ref<TextMesh3D> title;  // the world label

    // puzzleName + "\nLevel {level + 1}" + "\n\nReward: {reward} Coins".
    void RefreshState();
    std::string TitleText() const;

protected:
    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    void Activate();

    Ref<IGameUIController> gameUIController;
};

}  // namespace sky
