#include "sdk/consent/DrovikCmpPlugin.h"

#include <array>

#include "engine/log/Log.h"
#include "sdk/platform/NativeBridgeError.h"

namespace sky {
namespace {

std::mutex g_lastMutex;
std::weak_ptr<DrovikCmpPlugin> g_last;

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
      worker_(std::make_shared<Worker>()) {
    worker_->held = script_.holdUntilReleased;
    if (!callback_ || callback_->className() != drovik_cmp::kCallbackInterface)
        throw NativeBridgeError("the consent plug-in needs a " + std::string(drovik_cmp::kCallbackInterface));

    // The jobs hold what they need, never the plug-in object itself.
    DefineMethod(std::string(drovik_cmp::kRequestConsentInfo), [this](std::span<const NativeValue>) -> NativeValue {
        const DrovikCmpScript s = script_;
        Enqueue(std::string(drovik_cmp::kRequestConsentInfo), [s, cb = callback_, w = worker_] {
            {
                std::unique_lock lock(w->mutex);
                if (w->wake.wait_for(lock, s.infoDelay, [&] { return w->stop; })) return;
            }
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
                     const DrovikCmpScript s = script_;
                     Enqueue(std::string(drovik_cmp::kLoadAndShowConsentFormIfRequired),
                             [s, cb = callback_, w = worker_] {
                                 // Without a form to show the dismissal comes at once.
                                 if (s.formAvailable) {
                                     std::unique_lock lock(w->mutex);
                                     if (w->wake.wait_for(lock, s.formDelay, [&] { return w->stop; })) return;
                                 }
                                 Answer(cb, drovik_cmp::kOnConsentFormDismissed,
                                        s.formAvailable ? s.dismissMessage : std::string());
                             });
                     return {};
                 });
    DefineMethod(std::string(drovik_cmp::kResetConsentState), [this](std::span<const NativeValue>) -> NativeValue {
        Enqueue(std::string(drovik_cmp::kResetConsentState), [] {});
        return {};
    });

    thread_ = std::thread(&DrovikCmpPlugin::Run, worker_);
}

DrovikCmpPlugin::~DrovikCmpPlugin() {
    {
        std::lock_guard lock(worker_->mutex);
        worker_->stop = true;
        worker_->jobs.clear();
    }
    worker_->wake.notify_all();
    worker_->idle.notify_all();
    // The last owner may be a callback running on the plug-in thread itself.
    if (thread_.get_id() == std::this_thread::get_id()) {
        thread_.detach();
    } else if (thread_.joinable()) {
        thread_.join();
    }
}

void DrovikCmpPlugin::RememberLast(const std::shared_ptr<DrovikCmpPlugin>& plugin) {
    std::lock_guard lock(g_lastMutex);
    g_last = plugin;
}

std::shared_ptr<DrovikCmpPlugin> DrovikCmpPlugin::LastCreated() {
    std::lock_guard lock(g_lastMutex);
    return g_last.lock();
}

void DrovikCmpPlugin::Enqueue(std::string call, std::function<void()> job) {
    {
        std::lock_guard lock(worker_->mutex);
        if (worker_->stop) return;
        worker_->calls.push_back(std::move(call));
        worker_->jobs.push_back(std::move(job));
    }
    worker_->wake.notify_all();
}

void DrovikCmpPlugin::Release() {
    {
        std::lock_guard lock(worker_->mutex);
        worker_->held = false;
    }
    worker_->wake.notify_all();
}

void DrovikCmpPlugin::WaitIdle() {
    std::unique_lock lock(worker_->mutex);
    worker_->idle.wait(lock, [&] { return worker_->stop || (worker_->jobs.empty() && !worker_->busy); });
}

std::vector<std::string> DrovikCmpPlugin::calls() const {
    std::lock_guard lock(worker_->mutex);
    return worker_->calls;
}

void DrovikCmpPlugin::Run(std::shared_ptr<Worker> w) {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(w->mutex);
            w->wake.wait(lock, [&] { return w->stop || (!w->jobs.empty() && !w->held); });
            if (w->stop) break;
            job = std::move(w->jobs.front());
            w->jobs.pop_front();
            w->busy = true;
        }
        job();
        {
            std::lock_guard lock(w->mutex);
            w->busy = false;
        }
        w->idle.notify_all();
    }
    w->idle.notify_all();
}

}  // namespace sky
