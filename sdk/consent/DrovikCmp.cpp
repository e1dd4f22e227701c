/*
 * Registers the consent plug-in's class with the native bridge, so that constructing it through
 * the bridge creates a DrovikCmpPlugin driven by the given script. The constructor keeps its own
 * copy of the script for later calls.
 */
#include "sdk/consent/DrovikCmp.h"

#include <mutex>

#include "sdk/consent/DrovikCmpPlugin.h"
#include "sdk/platform/NativeBridge.h"
#include "sdk/platform/NativeBridgeError.h"

namespace sky {

void InstallDrovikCmp(NativeBridge& bridge, DrovikCmpScript script) {
    NativeClass& cls = bridge.DefineClass(std::string(drovik_cmp::kClass));
    cls.DefineStaticMethod(std::string(drovik_cmp::kConstructor),
                           [script](std::span<const NativeValue> args) -> NativeValue {
                               // Yields null when the argument is missing or holds something other
                               // than an object, so only the argument count below causes a throw.
                               auto objectArg = [&](std::size_t i) -> std::shared_ptr<NativeObject> {
                                   if (i >= args.size()) return nullptr;
                                   const auto* p = std::get_if<std::shared_ptr<NativeObject>>(&args[i]);
                                   return p ? *p : nullptr;
                               };
                               if (args.size() != 2)
                                   throw NativeBridgeError("the consent plug-in is created with an activity and a callback");
                               auto plugin = std::make_shared<DrovikCmpPlugin>(script, objectArg(0), objectArg(1));
                               DrovikCmpPlugin::RememberLast(plugin);
                               return std::shared_ptr<NativeObject>(plugin);
                           });
}

void EnsureDrovikCmpInstalled(NativeBridge& bridge) {
    static std::mutex m;
    // Holds the check and the definition together, so two threads calling this cannot both find
    // the class absent. An existing definition keeps its script.
    std::lock_guard lock(m);
    if (!bridge.FindClass(drovik_cmp::kClass)) InstallDrovikCmp(bridge, DrovikCmpScript{});
}

}  // namespace sky
