#pragma once
// One school icon in a status canvas's row of resisted schools.
#include <memory>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"

namespace sky {

class Image;
class Sprite;

class ResistIcon : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<ResistIcon>& t);

    Ref<Image> icon;  // authored

    void SetIcon(std::shared_ptr<Sprite> sprite);
};

}  // namespace sky
