#pragma once
// The enemies manager's index of registered bots by position: a grid of
// square cells over the ground plane, kept current by watching the bots'
// transforms (a move re-files the bot at the next query). A radius query
// checks only the bots filed in the cells the sphere overlaps, each at its
// current position, so its answer is the plain scan's: alive bots strictly
// closer than the radius (full 3D distance), in the order they were added,
// in a new list.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

namespace sky {

class PatrollingBot;

class BotsSpatialIndex {
public:
    static constexpr float CellSize = 4.0f;  // m, the common query radius

    BotsSpatialIndex() = default;
    BotsSpatialIndex(const BotsSpatialIndex&) = delete;
    BotsSpatialIndex& operator=(const BotsSpatialIndex&) = delete;
    ~BotsSpatialIndex();

    // Files the bot last in order; a bot already filed is left as it is.
    void Add(PatrollingBot& bot);
    void Remove(const PatrollingBot& bot);
    void Clear();
    bool Contains(const PatrollingBot& bot) const;
    std::size_t size() const { return byBot_.size(); }

    // Alive bots (health above 0) strictly closer than radius to from, in
    // the order they were added.
    std::vector<Ref<PatrollingBot>> AliveInRadius(const Vector3& from, float radius) const;

private:
    struct Slot final : TransformWatcher {
        BotsSpatialIndex* owner = nullptr;
        int index = -1;
        Ref<PatrollingBot> bot;
        Ref<Transform> transform;
        std::uint64_t order = 0;
        std::int64_t cell = 0;
        bool filed = false;
        bool moved = false;
        void OnTransformMoved(Transform&) override;
    };

    static std::int64_t CellKey(int x, int z);
    static int CellCoord(float v);
    // Re-files every bot that moved since the last query.
    void Flush() const;
    void File(Slot& slot) const;
    void Unfile(Slot& slot) const;
    void Release(Slot& slot);
    // Appends the slot's bot when it passes the radius test.
    static void Test(const Slot& slot, const Vector3& from, float radius,
                     std::vector<std::pair<std::uint64_t, const Slot*>>& out);

    std::vector<std::unique_ptr<Slot>> slots_;
    std::vector<int> freeSlots_;
    std::unordered_map<InstanceId, int> byBot_;
    mutable std::unordered_map<std::int64_t, std::vector<int>> cells_;
    mutable std::vector<int> moved_;
    std::uint64_t nextOrder_ = 0;
};

}  // namespace sky
