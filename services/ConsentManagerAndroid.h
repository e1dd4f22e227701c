#pragma once
// The proxy of the consent plug-in. It implements the plug-in's callback
// interface "com.drovik.cmp.DrovikCmpCallback" as a platform object whose
// methods only invoke the stored handlers, and holds the plug-in object of
// class "com.drovik.cmp.DrovikCmp", created with the current activity and
// the callback object. The handlers run on the plug-in's thread.
// Disconnect (also run by the destructor) waits for a running handler and
// stops all later ones, so the owner may go away while the plug-in lives on.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "sdk/consent/DrovikCmp.h"
#include "services/ConsentManager.h"

namespace sky {

class NativeObject;

class ConsentManager::ConsentManagerAndroid {
public:
    ConsentManagerAndroid();
    ~ConsentManagerAndroid();
    ConsentManagerAndroid(const ConsentManagerAndroid&) = delete;
    ConsentManagerAndroid& operator=(const ConsentManagerAndroid&) = delete;

    void Init(std::function<void(bool)> consentInfoUpdateSuccess,
              std::function<void(std::string)> consentInfoUpdateFailure,
              std::function<void(std::string)> consentFormDismissed);
    void RequestConsentInfo();
    void LoadAndShowConsentFormIfRequired();
    void ResetConsentState();
    // The plug-in's stored choice (None when it cannot tell).
    ConsentChoice GetConsentChoice();
    void Disconnect();

    // False when the plug-in object could not be created (see error()).
    bool isValid() const { return pluginObject_ != nullptr; }
    const std::string& error() const { return error_; }
    const std::shared_ptr<NativeObject>& pluginObject() const { return pluginObject_; }
    const std::shared_ptr<NativeObject>& callbackObject() const { return callback_; }

    // The callback interface.
    void OnConsentInfoUpdateSuccess(bool isConsentFormAvailable);
    void OnConsentInfoUpdateFailure(const std::string& formErrorMessage);
    void OnConsentFormDismissed(const std::string& formErrorMessage);

private:
    struct Handlers;
    void Call(std::string_view method);

    std::shared_ptr<Handlers> handlers_;
    std::shared_ptr<NativeObject> callback_;
    std::shared_ptr<NativeObject> pluginObject_;
    std::string error_;
};

}  // namespace sky
