#pragma once
// Marks a pooled tutorial pointer object; it has no behaviour of its own and
// is pooled under its object's name.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/TypeBuilder.h"
#include "framework/IPooledObject.h"

namespace sky {

class TutorialPointer : public MonoBehaviour, public IPooledObject {
public:
    static void Describe(TypeBuilder<TutorialPointer>& t) { t.Base<MonoBehaviour>(); }

    std::string GetName() const override { return gameObject().name(); }
    void SetName(const std::string& name) override { gameObject().SetName(name); }
};

}  // namespace sky
