#pragma once
// One speech bubble of the dialogue window: the line's text and its
// speaker's picture. Pooled under the name of its template's root object.
#include <memory>
#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "framework/IPooledObject.h"

namespace sky {

class Image;
class Sprite;
class Text;

class ReplicaUI : public MonoBehaviour, public IPooledObject {
public:
    static void Describe(TypeBuilder<ReplicaUI>& t);

    Ref<Text> dialogTExt;
    Ref<Image> speakerImage;

    void SetReplica(const std::string& dialog, std::shared_ptr<Sprite> speaker);
    // Text and picture emptied, ready for the pool.
    void Clean();

    std::string GetName() const override;
    void SetName(const std::string& name) override;
};

}  // namespace sky
