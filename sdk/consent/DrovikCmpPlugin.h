#pragma once
// The stand-in plug-in object: each method call is queued to the plug-in's
// own thread, which answers through the callback proxy as its script says.
// Destroying the object stops the thread (queued calls are dropped).
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "sdk/consent/DrovikCmp.h"
#include "sdk/platform/NativeObject.h"

namespace sky {

class DrovikCmpPlugin : public NativeObject {
public:
    DrovikCmpPlugin(DrovikCmpScript script, std::shared_ptr<NativeObject> activity,
                    std::shared_ptr<NativeObject> callback);
    ~DrovikCmpPlugin() override;

    // The most recently created plug-in object while it lives (tests).
    static std::shared_ptr<DrovikCmpPlugin> LastCreated();
    static void RememberLast(const std::shared_ptr<DrovikCmpPlugin>& plugin);

    // Lets a plug-in scripted to hold its answers go on.
    void Release();
    // Blocks until nothing is queued or running on the plug-in thread.
    void WaitIdle();
    // Methods called so far, in order.
    std::vector<std::string> calls() const;
    std::thread::id threadId() const { return thread_.get_id(); }
    bool hasActivity() const { return activity_ != nullptr; }

private:
    struct Worker {
        std::mutex mutex;
        std::condition_variable wake;
        std::condition_variable idle;
        std::deque<std::function<void()>> jobs;
        bool busy = false;
        bool stop = false;
        bool held = false;
        std::vector<std::string> calls;
    };

    void Enqueue(std::string call, std::function<void()> job);
    static void Run(std::shared_ptr<Worker> worker);

    DrovikCmpScript script_;
    std::shared_ptr<NativeObject> activity_;
    std::shared_ptr<NativeObject> callback_;
    std::shared_ptr<Worker> worker_;
    std::thread thread_;
};

}  // namespace sky
