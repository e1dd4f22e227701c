#include "engine/input/Application.h"

namespace sky {
namespace {
bool g_mobile = false;
}  // namespace

bool Application::isMobilePlatform() { return g_mobile; }
void Application::SetMobilePlatformForTesting(bool mobile) { g_mobile = mobile; }

}  // namespace sky
