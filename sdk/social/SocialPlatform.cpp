/*
 * Counts initialisation calls in one process-wide atomic, so any thread can read it;
 * ResetForTesting puts it back to zero.
 */
#include "sdk/social/SocialPlatform.h"

#include <atomic>

namespace sky {
namespace {
std::atomic<int> g_initializeCount{0};
}

void SocialPlatform::Initialize() {
    g_initializeCount.fetch_add(1);
}

bool SocialPlatform::isInitialized() { return g_initializeCount.load() > 0; }

int SocialPlatform::initializeCount() { return g_initializeCount.load(); }

void SocialPlatform::ResetForTesting() { g_initializeCount.store(0); }

}  // namespace sky
