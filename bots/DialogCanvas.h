/*
 * Declares the component through which a bot's speech is shown, hidden and worded; both setters
 * are virtual, so a derived bubble can replace them.
 */
#pragma once
// A bot's speech bubble.
#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"

namespace sky {

class Text;

class DialogCanvas : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<DialogCanvas>& t);

    Ref<Text> dialogText;  // authored

    virtual void SetActive(bool active);
    virtual void SetDialogText(const std::string& text);
};

}  // namespace sky
