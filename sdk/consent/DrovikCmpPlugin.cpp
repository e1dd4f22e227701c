/*
 * Plays the consent plug-in from a script: the constructor registers a lambda for each plug-in
 * method, which NativeObject::Call then finds by name. Apart from getConsentChoice, a call is
 * recorded on the caller's thread and then posted to thread_, whose jobs carry their own copies of
 * the script and the proxy. The stored choice is an atomic in shared_, so the caller can read it
 * while a job writes it.
 */
#include "sdk/consent/DrovikCmpPlugin.h"

#include <array>

#include "engine/log/Log.h"
#include "sdk/platform/NativeBridgeError.h"

namespace sky {
namespace {

std::mutex g_lastMutex;
// Weak, so remembering the plug-in does not keep it and its thread alive; LastCreated returns null
// once it is gone.
std::weak_ptr<DrovikCmpPlugin> g_last;

// Runs inside a job on the plug-in's thread, where an escaping exception would end the process, so
// a proxy lacking the method is logged instead.
void Answer(const std::shared_ptr<NativeObject>& callback, std::string_view method, NativeValue arg) {
    try {
        const std::array<NativeValue, 1> args{std::move(arg)};
        callback->Call(method, args);
    } catch (const std::exception& e) {
        Log::Error("consent plug-in: callback {} failed: {}", method, e.what());
    }
}

}  // namespace

DrovikCmpPlugin::DrovikCmpPlugin(DrovikCmpScript script, std::shared_ptr<NativeObject> activity,
                                 std::shared_ptr<NativeObject> callback)
    : NativeObject(std::string(drovik_cmp::kClass)),
      script_(std::move(script)),
      activity_(std::move(activity)),
      callback_(std::move(callback)),
      shared_(std::make_shared<Shared>()) {
    // The null test comes first because className() needs an object.
    if (!callback_ || callback_->className() != drovik_cmp::kCallbackInterface)
        throw NativeBridgeError("the consent plug-in needs a " + std::string(drovik_cmp::kCallbackInterface));
    shared_->choice.store(static_cast<int>(script_.earlierChoice));

    DefineMethod(std::string(drovik_cmp::kRequestConsentInfo), [this](std::span<const NativeValue>) -> NativeValue {
        Record(std::string(drovik_cmp::kRequestConsentInfo));
        thread_.Post(script_.infoDelay, [s = script_, cb = callback_] {
            if (s.infoOutcome == ConsentInfoOutcome::Success) {
                Answer(cb, drovik_cmp::kOnConsentInfoUpdateSuccess, s.formAvailable);
            } else {
                Answer(cb, drovik_cmp::kOnConsentInfoUpdateFailure, s.failureMessage);
            }
        });
        return {};
    });
    DefineMethod(std::string(drovik_cmp::kLoadAndShowConsentFormIfRequired),
                 [this](std::span<const NativeValue>) -> NativeValue {
                     Record(std::string(drovik_cmp::kLoadAndShowConsentFormIfRequired));
                     // Without a form to show the dismissal comes at once.
                     const bool form = script_.formAvailable;
                     thread_.Post(form ? script_.formDelay : 0.0f, [s = script_, cb = callback_, sh = shared_, form] {
                         // Stored before the answer, so a dismissal callback that asks for the
                         // choice already gets the new one.
                         if (form && s.dismissMessage.empty()) sh->choice.store(static_cast<int>(s.formChoice));
                         Answer(cb, drovik_cmp::kOnConsentFormDismissed, form ? s.dismissMessage : std::string());
                     });
                     return {};
                 });
    DefineMethod(std::string(drovik_cmp::kResetConsentState), [this](std::span<const NativeValue>) -> NativeValue {
        Record(std::string(drovik_cmp::kResetConsentState));
        // Queued, so the old choice stays readable until the job runs. With a form open for 3 more
        // seconds the reset is due first, and the form's choice then overwrites None.
        thread_.Post(0.0f, [sh = shared_] { sh->choice.store(static_cast<int>(ConsentChoice::None)); });
        return {};
    });
    DefineMethod(std::string(drovik_cmp::kGetConsentChoice), [this](std::span<const NativeValue>) -> NativeValue {
        return shared_->choice.load();
    });
}

DrovikCmpPlugin::~DrovikCmpPlugin() = default;

void DrovikCmpPlugin::RememberLast(const std::shared_ptr<DrovikCmpPlugin>& plugin) {
    std::lock_guard lock(g_lastMutex);
    g_last = plugin;
}

std::shared_ptr<DrovikCmpPlugin> DrovikCmpPlugin::LastCreated() {
    std::lock_guard lock(g_lastMutex);
    return g_last.lock();
}

void DrovikCmpPlugin::Record(std::string call) {
    std::lock_guard lock(callsMutex_);
    calls_.push_back(std::move(call));
}

std::vector<std::string> DrovikCmpPlugin::calls() const {
    std::lock_guard lock(callsMutex_);
    // Returns a copy made under the lock, since Record may grow the vector meanwhile.
    return calls_;
}

}  // namespace sky
