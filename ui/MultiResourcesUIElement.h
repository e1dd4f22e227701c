#pragma once
// One pooled row of the multi-task quest popup: the task's icon and its
// "done/needed" count. With a completion indicator in the template, a done
// task hides its count and clears its icon so the indicator beneath shows;
// without one its look never changes. Pool name: the row object's name.
#include <memory>
#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "framework/IPooledObject.h"

namespace sky {

class GameObject;
class Image;
class Text;

class MultiResourcesUIElement : public MonoBehaviour, public IPooledObject {
public:
    static void Describe(TypeBuilder<MultiResourcesUIElement>& t);

    Ref<Image> icon;
    Ref<Text> text;
    Ref<GameObject> completionIndicator;  // only tested for presence

    void SetCompletionIndication(bool done);
    // Local scale back to (1, 1, 1).
    void Rescale();

    std::string GetName() const override;
    void SetName(const std::string& name) override;
};

}  // namespace sky
