#include "bots/PatrollingBot.h"

#include "flow/DropInfo.h"

namespace sky {

void PatrollingBot::Describe(TypeBuilder<PatrollingBot>& t) {
    t.Base<MonoBehaviour>();
    t.Field("title", &PatrollingBot::title);
    t.Field("dropInfo", &PatrollingBot::dropInfo);
}

void PatrollingBot::ShowDialog(bool, const std::string&) {}

void PatrollingBot::ShowVictory() {}

}  // namespace sky
