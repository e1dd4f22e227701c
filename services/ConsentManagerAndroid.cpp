/*
 * Carries calls to the consent plug-in and its answers back through a shared, locked set of
 * handlers. The constructor builds the callback object first, because the plug-in object is
 * created with it as an argument. Outgoing calls pass through Call, which absorbs exceptions;
 * incoming ones pass through Handlers::Call, which drops them after Disconnect. Init has to supply
 * the handlers before a request is made.
 */
#include "services/ConsentManagerAndroid.h"

#include <array>
#include <mutex>

#include "engine/log/Log.h"
#include "sdk/consent/DrovikCmp.h"
#include "sdk/platform/DesktopPlatform.h"
#include "sdk/platform/NativeBridge.h"
#include "sdk/platform/NativeBridgeError.h"
#include "sdk/platform/NativeObject.h"

namespace sky {

// Shared with the callback object, which may outlive the proxy. A handler
// runs under the lock (recursive: a handler may call the plug-in, and a
// plug-in may answer at once), so Disconnect waits for it.
struct ConsentManager::ConsentManagerAndroid::Handlers {
    std::recursive_mutex mutex;
    // Nothing sets this back to true, so a disconnected proxy stays silent even if Init is called
    // again.
    bool connected = true;
    std::function<void(bool)> success;
    std::function<void(std::string)> failure;
    std::function<void(std::string)> dismissed;

    template <class F, class A>
    void Call(const F& handler, A&& arg) {
        // The handler arrives as a reference and is first read under this lock, so a Disconnect
        // that got in earlier is seen here as connected being false.
        std::lock_guard lock(mutex);
        if (connected && handler) handler(std::forward<A>(arg));
    }
};

namespace {

template <class T>
const T* Arg(std::span<const NativeValue> args) {
    // Gives the first argument if it holds exactly a T, otherwise null; an int 1 where a bool is
    // expected yields null, not true. The pointer refers into args and must not be kept beyond the
    // call.
    return args.empty() ? nullptr : std::get_if<T>(&args[0]);
}

}  // namespace

ConsentManager::ConsentManagerAndroid::ConsentManagerAndroid() : handlers_(std::make_shared<Handlers>()) {
    callback_ = std::make_shared<NativeObject>(std::string(drovik_cmp::kCallbackInterface));
    // The callback methods hold only a weak pointer, so a callback object kept by the plug-in does
    // not keep the handlers alive. A successful lock() owns them until the call ends, so the mutex
    // cannot vanish while it is held.
    std::weak_ptr<Handlers> weak = handlers_;
    callback_->DefineMethod(std::string(drovik_cmp::kOnConsentInfoUpdateSuccess),
                            [weak](std::span<const NativeValue> args) -> NativeValue {
                                const bool* available = Arg<bool>(args);
                                // A missing argument or one of another type counts as false,
                                // meaning no form is available.
                                if (auto h = weak.lock()) h->Call(h->success, available && *available);
                                return {};
                            });
    callback_->DefineMethod(std::string(drovik_cmp::kOnConsentInfoUpdateFailure),
                            [weak](std::span<const NativeValue> args) -> NativeValue {
                                const std::string* message = Arg<std::string>(args);
                                // A missing message becomes an empty string, so the failure is
                                // still reported.
                                if (auto h = weak.lock()) h->Call(h->failure, message ? *message : std::string());
                                return {};
                            });
    callback_->DefineMethod(std::string(drovik_cmp::kOnConsentFormDismissed),
                            [weak](std::span<const NativeValue> args) -> NativeValue {
                                const std::string* message = Arg<std::string>(args);
                                if (auto h = weak.lock()) h->Call(h->dismissed, message ? *message : std::string());
                                return {};
                            });

    NativeBridge& bridge = NativeBridge::Instance();
    EnsureDrovikCmpInstalled(bridge);
    try {
        // Stays a default value when the player class or its activity field is not found; the
        // plug-in's constructor is still called with it.
        NativeValue activity;
        if (const NativeClass* player = bridge.FindClass(platform::kPlayerClass);
            player && player->HasStaticField(platform::kCurrentActivityField))
            activity = player->GetStaticField(platform::kCurrentActivityField);
        const std::array<NativeValue, 2> args{activity, callback_};
        NativeValue created = bridge.GetClass(drovik_cmp::kClass).CallStatic(drovik_cmp::kConstructor, args);
        // A null object pointer is rejected as well as a wrong type, so isValid needs no more than
        // a null check.
        if (auto* object = std::get_if<std::shared_ptr<NativeObject>>(&created); object && *object) {
            pluginObject_ = *object;
        } else {
            error_ = "the plug-in class returned no object";
        }
    } catch (const std::exception& e) {
        // The exception ends here and its text is kept, so construction completes and the owner
        // can test isValid and read error().
        error_ = e.what();
    }
}

ConsentManager::ConsentManagerAndroid::~ConsentManagerAndroid() {
    // Handlers are cut off before the plug-in object is released, so a callback raised during the
    // release reaches nobody.
    Disconnect();
    pluginObject_.reset();
}

void ConsentManager::ConsentManagerAndroid::Init(std::function<void(bool)> consentInfoUpdateSuccess,
                                                 std::function<void(std::string)> consentInfoUpdateFailure,
                                                 std::function<void(std::string)> consentFormDismissed) {
    // All three are replaced under one lock, so a callback on another thread cannot see a
    // half-filled set.
    std::lock_guard lock(handlers_->mutex);
    handlers_->success = std::move(consentInfoUpdateSuccess);
    handlers_->failure = std::move(consentInfoUpdateFailure);
    handlers_->dismissed = std::move(consentFormDismissed);
}

void ConsentManager::ConsentManagerAndroid::Disconnect() {
    std::lock_guard lock(handlers_->mutex);
    handlers_->connected = false;
    // Clearing the functions also drops what they captured, such as the owner's pointer.
    handlers_->success = nullptr;
    handlers_->failure = nullptr;
    handlers_->dismissed = nullptr;
}

void ConsentManager::ConsentManagerAndroid::Call(std::string_view method) {
    if (!pluginObject_) return;
    try {
        pluginObject_->Call(method);
    } catch (const std::exception& e) {
        // The failure is only logged: the caller is not told and no handler is invoked, so a
        // request that throws here brings no answer by itself.
        Log::Error("consent plug-in: {} failed: {}", method, e.what());
    }
}

void ConsentManager::ConsentManagerAndroid::RequestConsentInfo() { Call(drovik_cmp::kRequestConsentInfo); }

void ConsentManager::ConsentManagerAndroid::LoadAndShowConsentFormIfRequired() {
    Call(drovik_cmp::kLoadAndShowConsentFormIfRequired);
}

void ConsentManager::ConsentManagerAndroid::ResetConsentState() { Call(drovik_cmp::kResetConsentState); }

ConsentChoice ConsentManager::ConsentManagerAndroid::GetConsentChoice() {
    if (!pluginObject_) return ConsentChoice::None;
    try {
        const NativeValue v = pluginObject_->Call(drovik_cmp::kGetConsentChoice);
        // The number is compared with the two known answers before the cast, so a value outside
        // them, or a result that is not an int, falls through to None.
        if (const int* choice = std::get_if<int>(&v);
            choice && (*choice == static_cast<int>(ConsentChoice::Accepted) ||
                       *choice == static_cast<int>(ConsentChoice::Declined)))
            return static_cast<ConsentChoice>(*choice);
    } catch (const std::exception& e) {
        Log::Error("consent plug-in: {} failed: {}", drovik_cmp::kGetConsentChoice, e.what());
    }
    return ConsentChoice::None;
}

void ConsentManager::ConsentManagerAndroid::OnConsentInfoUpdateSuccess(bool isConsentFormAvailable) {
    // Takes the same locked route as the callback object, so a direct call is also ignored after
    // Disconnect.
    handlers_->Call(handlers_->success, isConsentFormAvailable);
}

void ConsentManager::ConsentManagerAndroid::OnConsentInfoUpdateFailure(const std::string& formErrorMessage) {
    handlers_->Call(handlers_->failure, formErrorMessage);
}

void ConsentManager::ConsentManagerAndroid::OnConsentFormDismissed(const std::string& formErrorMessage) {
    handlers_->Call(handlers_->dismissed, formErrorMessage);
}

}  // namespace sky
