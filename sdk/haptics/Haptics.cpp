#include "sdk/haptics/Haptics.h"

namespace sky {
namespace {
// Main thread only, like every caller.
int g_lightImpacts = 0;
}  // namespace

void Haptics::LightImpact() { ++g_lightImpacts; }

int Haptics::lightImpactCount() { return g_lightImpacts; }

void Haptics::ResetForTesting() { g_lightImpacts = 0; }

}  // namespace sky
