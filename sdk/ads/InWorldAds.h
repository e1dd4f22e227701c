#pragma once
// Stand-in of the in-game ad placement SDK, one per world
// (`world.System<InWorldAds>()`): ad surfaces in the 3D scene, drawn through
// the camera it is handed, started once with Init. Each paid impression is
// reported to the subscribed handlers with its currency and net revenue (or
// without data). Impressions are scripted; they are delivered on the main
// thread in the world's AfterUpdate phase, only after Init.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Callback.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

namespace sky {

class Camera;
class GameObject;

struct InWorldImpression {
    std::string currency;
    double netRevenue = 0.0;
};

class InWorldAds : public WorldSystem {
public:
    // Receives the impression, or null for an impression without data.
    using ImpressionHandler = Callback<const InWorldImpression*>;

    explicit InWorldAds(World& world);
    ~InWorldAds() override;
    InWorldAds(const InWorldAds&) = delete;
    InWorldAds& operator=(const InWorldAds&) = delete;

    void AddImpressionHandler(ImpressionHandler handler) { handlers_.Add(std::move(handler)); }
    void RemoveImpressionHandler(const ImpressionHandler& handler) { handlers_.Remove(handler); }
    std::size_t impressionHandlerCount() {
        handlers_.Purge();
        return handlers_.size();
    }

    void SetMainCamera(Camera* camera);
    Camera* mainCamera() const;
    void Init();
    bool isInitialized() const { return initialized_; }
    int initCount() const { return initCount_; }

    void RegisterSurface(GameObject& surface);
    void UnregisterSurface(GameObject& surface);
    int surfaceCount() const;

    // An impression `delay` seconds of the world's unscaled clock after Init
    // (or after now, when already initialised).
    void ScriptImpression(float delay, std::optional<InWorldImpression> data);
    std::size_t pendingImpressions() const { return scripted_.size(); }
    void DeliverDue();

private:
    struct Scripted {
        float delay;
        double due;  // < 0 until Init
        std::uint64_t sequence;
        std::optional<InWorldImpression> data;
    };

    World& world_;
    int phaseId_ = 0;
    CallbackList<const InWorldImpression*> handlers_;
    Ref<Camera> camera_;
    bool initialized_ = false;
    int initCount_ = 0;
    std::vector<Ref<GameObject>> surfaces_;
    std::vector<Scripted> scripted_;
    std::uint64_t nextSequence_ = 1;
};

}  // namespace sky
