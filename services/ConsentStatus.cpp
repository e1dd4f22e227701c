/*
 * Answers whether consent is held from one atomic value kept in memory, and falls back to the
 * stored preference while nothing has been recorded in this run.
 */
#include "services/ConsentStatus.h"

#include <atomic>

#include "engine/storage/PlayerPrefs.h"
#include "framework/PlayerPrefsKeys.h"

namespace sky {
namespace {
constexpr int kNotReported = -1;
std::atomic<int> g_pluginChoice{kNotReported};
}  // namespace

bool ConsentStatus::HasConsent() {
    // A recorded None ends the check too: the result is false even if the stored preference is 1.
    if (const std::optional<ConsentChoice> choice = pluginChoice()) return *choice == ConsentChoice::Accepted;
    return PlayerPrefs::GetInt(PlayerPrefsKeys::ConsentPrefsKey, 0) == 1;
}

void ConsentStatus::RecordPluginChoice(ConsentChoice choice) { g_pluginChoice.store(static_cast<int>(choice)); }

std::optional<ConsentChoice> ConsentStatus::pluginChoice() {
    const int v = g_pluginChoice.load();
    if (v == kNotReported) return std::nullopt;
    return static_cast<ConsentChoice>(v);
}

void ConsentStatus::ResetForTesting() { g_pluginChoice.store(kNotReported); }

}  // namespace sky
