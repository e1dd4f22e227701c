#pragma once
// The stand-in plug-in object: each method call is queued to the plug-in's
// own thread (StandInThread), which answers through the callback proxy as
// its script says. Destroying the object stops the thread (queued calls are
// dropped).
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "sdk/consent/DrovikCmp.h"
#include "sdk/platform/NativeObject.h"
#include "sdk/platform/StandInThread.h"

namespace sky {

class DrovikCmpPlugin : public NativeObject {
public:
    DrovikCmpPlugin(DrovikCmpScript script, std::shared_ptr<NativeObject> activity,
                    std::shared_ptr<NativeObject> callback);
    ~DrovikCmpPlugin() override;

    // The most recently created plug-in object while it lives (tests).
    static std::shared_ptr<DrovikCmpPlugin> LastCreated();
    static void RememberLast(const std::shared_ptr<DrovikCmpPlugin>& plugin);

    // Game clock: answers every call due by `now` (between two frames).
    void AdvanceTo(double now) { thread_.AdvanceTo(now); }
    // Methods called so far, in order.
    std::vector<std::string> calls() const;
    std::thread::id threadId() const { return thread_.id(); }
    bool hasActivity() const { return activity_ != nullptr; }

private:
    // What the jobs on the plug-in's thread share with the object; they
    // hold this, never the object itself.
    struct Shared {
        std::atomic<int> choice{0};
    };

    void Record(std::string call);

    DrovikCmpScript script_;
    std::shared_ptr<NativeObject> activity_;
    std::shared_ptr<NativeObject> callback_;
    std::shared_ptr<Shared> shared_;
    mutable std::mutex callsMutex_;
    std::vector<std::string> calls_;
    StandInThread thread_;  // last: stopped before the rest goes
};

}  // namespace sky
