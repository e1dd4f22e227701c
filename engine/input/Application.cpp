/*
 * Keeps two process-wide flags behind static accessors. A value set by a test stays until it is
 * set again, so each test has to restore what it changed.
 */
#include "engine/input/Application.h"

namespace sky {
namespace {
#ifdef NDEBUG
constexpr bool kBuiltForDebug = false;
#else
constexpr bool kBuiltForDebug = true;
#endif
bool g_mobile = false;
bool g_debug = kBuiltForDebug;
}  // namespace

bool Application::isMobilePlatform() { return g_mobile; }
void Application::SetMobilePlatformForTesting(bool mobile) { g_mobile = mobile; }

bool Application::isDebugBuild() { return g_debug; }
void Application::SetDebugBuildForTesting(bool debug) { g_debug = debug; }
void Application::ResetDebugBuildForTesting() { g_debug = kBuiltForDebug; }

}  // namespace sky
