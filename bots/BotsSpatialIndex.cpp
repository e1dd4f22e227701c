/*
 * Gives each registered bot a slot and files the slot's index under the grid cell the bot stands
 * in. The slot watches the bot's transform: a move only queues the index in moved_, and the next
 * radius query refiles the queued slots before it reads any cell. The query then gathers
 * candidates, tests them exactly and sorts them by their order numbers. cells_ and moved_ are
 * mutable because this refiling happens inside const queries.
 */
#include "bots/BotsSpatialIndex.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "bots/PatrollingBot.h"
#include "engine/core/GameObject.h"

namespace sky {

namespace {
// Grid coordinates stay far from int overflow; a coordinate that is not a
// number goes to a cell no finite query reaches.
constexpr int kMaxCoord = 1 << 28;
// Lies below -kMaxCoord, the lowest clamped coordinate, so no finite position shares it.
constexpr int kNoCoord = std::numeric_limits<int>::min();
}  // namespace

BotsSpatialIndex::~BotsSpatialIndex() { Clear(); }

void BotsSpatialIndex::Slot::OnTransformMoved(Transform&) {
    // The flag keeps a bot that moves many times between queries from being queued again for each
    // move.
    if (moved) return;
    moved = true;
    owner->moved_.push_back(index);
}

std::int64_t BotsSpatialIndex::CellKey(int x, int z) {
    // x takes the high 32 bits and z the low 32. Going through uint32 stops a negative z from
    // spreading its sign bits over x: (0, -1) gives 0x00000000FFFFFFFF.
    return (static_cast<std::int64_t>(x) << 32) ^ static_cast<std::int64_t>(static_cast<std::uint32_t>(z));
}

int BotsSpatialIndex::CellCoord(float v) {
    if (!std::isfinite(v)) return kNoCoord;
    // floor rather than truncation keeps the cells on both sides of zero apart: with 4 m cells, 5
    // gives 1 and -1 gives -1, not 0. The clamps come before the cast, because converting a float
    // outside int's range is undefined.
    const float c = std::floor(v / CellSize);
    if (c > static_cast<float>(kMaxCoord)) return kMaxCoord;
    if (c < -static_cast<float>(kMaxCoord)) return -kMaxCoord;
    return static_cast<int>(c);
}

void BotsSpatialIndex::Add(PatrollingBot& bot) {
    if (byBot_.contains(bot.GetInstanceID())) return;
    int index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<int>(slots_.size());
        slots_.push_back(std::make_unique<Slot>());
    }
    Slot& s = *slots_[static_cast<std::size_t>(index)];
    s.owner = this;
    s.index = index;
    s.bot = Ref<PatrollingBot>(&bot);
    s.transform = Ref<Transform>(&bot.transform());
    // A reused slot gets a new number too, so a bot that was removed and added again sorts last.
    s.order = nextOrder_++;
    s.moved = false;
    s.filed = false;
    byBot_[bot.GetInstanceID()] = index;
    // The transform keeps this raw pointer. Slots are held by unique_ptr, so their addresses stay
    // the same when slots_ grows.
    bot.transform().SetWatcher(&s);
    File(s);
}

void BotsSpatialIndex::Remove(const PatrollingBot& bot) {
    auto it = byBot_.find(bot.GetInstanceID());
    if (it == byBot_.end()) return;
    Slot& s = *slots_[static_cast<std::size_t>(it->second)];
    byBot_.erase(it);
    Release(s);
}

void BotsSpatialIndex::Release(Slot& s) {
    Unfile(s);
    // A watcher that has since replaced this slot is left in place.
    if (Transform* t = s.transform.Get(); t && t->watcher() == &s) t->SetWatcher(nullptr);
    s.bot = {};
    s.transform = {};
    s.moved = false;  // a queued entry of a free slot is skipped
    freeSlots_.push_back(s.index);
}

void BotsSpatialIndex::Clear() {
    // The watchers must be detached before the slots are destroyed, or the next move of a bot
    // would call into freed memory.
    for (const auto& [id, index] : byBot_) {
        Slot& s = *slots_[static_cast<std::size_t>(index)];
        if (Transform* t = s.transform.Get(); t && t->watcher() == &s) t->SetWatcher(nullptr);
    }
    byBot_.clear();
    slots_.clear();
    freeSlots_.clear();
    cells_.clear();
    moved_.clear();
}

bool BotsSpatialIndex::Contains(const PatrollingBot& bot) const { return byBot_.contains(bot.GetInstanceID()); }

void BotsSpatialIndex::File(Slot& s) const {
    const Transform* t = s.transform.Get();
    // A dead transform yields NaN, which leads to the shared cell for positions without
    // coordinates.
    const Vector3 p = t ? t->position() : Vector3(std::numeric_limits<float>::quiet_NaN(), 0, 0);
    const int x = CellCoord(p.x);
    const int z = CellCoord(p.z);
    const std::int64_t key = (x == kNoCoord || z == kNoCoord) ? CellKey(kNoCoord, kNoCoord) : CellKey(x, z);
    if (s.filed && s.cell == key) return;
    Unfile(s);
    s.cell = key;
    s.filed = true;
    cells_[key].push_back(s.index);
}

void BotsSpatialIndex::Unfile(Slot& s) const {
    if (!s.filed) return;
    s.filed = false;
    auto it = cells_.find(s.cell);
    if (it == cells_.end()) return;
    std::vector<int>& list = it->second;
    auto pos = std::find(list.begin(), list.end(), s.index);
    // Swapping in the last index avoids shifting the list; order inside a cell is free, since
    // queries sort their hits.
    if (pos != list.end()) {
        *pos = list.back();
        list.pop_back();
    }
    // Dropping empty cells keeps cells_.size() equal to the number of occupied cells, which
    // AliveInRadius relies on to choose its method.
    if (list.empty()) cells_.erase(it);
}

void BotsSpatialIndex::Flush() const {
    for (int index : moved_) {
        Slot& s = *slots_[static_cast<std::size_t>(index)];
        // A slot released and reused before the flush can be queued twice: the first entry refiles
        // it and clears the flag, the second is skipped.
        if (!s.moved) continue;
        s.moved = false;
        if (s.bot) File(s);
    }
    moved_.clear();
}

void BotsSpatialIndex::Test(const Slot& s, const Vector3& from, float radius,
                            std::vector<std::pair<std::uint64_t, const Slot*>>& out) {
    const PatrollingBot* bot = s.bot.Get();
    if (!bot || bot->currentHealth <= 0) return;
    if (Vector3::Distance(bot->transform().position(), from) < radius) out.emplace_back(s.order, &s);
}

std::vector<Ref<PatrollingBot>> BotsSpatialIndex::AliveInRadius(const Vector3& from, float radius) const {
    std::vector<Ref<PatrollingBot>> result;
    if (byBot_.empty()) return result;
    Flush();
    std::vector<std::pair<std::uint64_t, const Slot*>> hits;
    // The cells the sphere's square shadow touches, widened a little so a
    // bot on a cell edge is never missed by rounding; each candidate is then
    // tested exactly.
    const float reach = radius + radius * 1e-4f + 1e-3f;
    const int x0 = CellCoord(from.x - reach), x1 = CellCoord(from.x + reach);
    const int z0 = CellCoord(from.z - reach), z1 = CellCoord(from.z + reach);
    const bool finite = std::isfinite(reach) && x0 != kNoCoord && x1 != kNoCoord && z0 != kNoCoord && z1 != kNoCoord;
    // The negated comparison turns away a NaN radius as well as zero and negative ones.
    if (!(radius > 0) || std::isnan(from.x) || std::isnan(from.y) || std::isnan(from.z)) return result;
    // Radius 4 around the origin reaches 4.0014, so cells -2 to 1 on both axes, 16 in all; with
    // fewer than 16 occupied cells, testing every bot is chosen instead. The count is in double
    // because the product can exceed int.
    const double cellsToVisit = finite ? (static_cast<double>(x1) - x0 + 1) * (static_cast<double>(z1) - z0 + 1) : 0;
    if (!finite || cellsToVisit > static_cast<double>(cells_.size())) {
        // A sphere wider than the filed area: every filed bot is a candidate.
        for (const auto& [id, index] : byBot_) Test(*slots_[static_cast<std::size_t>(index)], from, radius, hits);
    } else {
        for (int x = x0; x <= x1; ++x)
            for (int z = z0; z <= z1; ++z) {
                auto it = cells_.find(CellKey(x, z));
                if (it == cells_.end()) continue;
                for (int index : it->second) Test(*slots_[static_cast<std::size_t>(index)], from, radius, hits);
            }
    }
    std::sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    result.reserve(hits.size());
    for (const auto& [order, slot] : hits) result.push_back(slot->bot);
    return result;
}

}  // namespace sky
