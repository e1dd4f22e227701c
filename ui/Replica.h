#pragma once
// One line of an authored dialogue: the phrase, who says it and on which
// side its bubble stands.
#include <memory>
#include <string>

#include "engine/core/TypeBuilder.h"
#include "engine/ui/UiFieldCodecs.h"

namespace sky {

class Sprite;

struct Replica {
    std::string phrase;
    std::shared_ptr<Sprite> speaker;
    bool rightDirected = false;  // the bubble stands on the right

    const std::string& Phrase() const { return phrase; }
    const std::shared_ptr<Sprite>& Speaker() const { return speaker; }
    bool Right() const { return rightDirected; }

    static void Describe(TypeBuilder<Replica>& t) {
        t.Field("phrase", &Replica::phrase);
        t.Field("speaker", &Replica::speaker);
        t.Field("rightDirected", &Replica::rightDirected);
    }
};

}  // namespace sky
