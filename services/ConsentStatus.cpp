#include "services/ConsentStatus.h"

#include <atomic>

#include "engine/storage/PlayerPrefs.h"
#include "framework/PlayerPrefsKeys.h"

namespace sky {
namespace {
std::atomic<bool> g_formDismissedWithoutError{false};
}

bool ConsentStatus::HasConsent() {
    return PlayerPrefs::GetInt(PlayerPrefsKeys::ConsentPrefsKey, 0) == 1 || g_formDismissedWithoutError.load();
}

void ConsentStatus::RecordFormDismissed(bool withoutError) { g_formDismissedWithoutError.store(withoutError); }

bool ConsentStatus::formDismissedWithoutError() { return g_formDismissedWithoutError.load(); }

void ConsentStatus::ResetForTesting() { g_formDismissedWithoutError.store(false); }

}  // namespace sky
