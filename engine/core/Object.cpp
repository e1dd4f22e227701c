/*
 * Gives each Object a fresh id and a table slot when it is built, and frees the slot when it dies
 * so that old handles notice.
 */
#include "engine/core/Object.h"

#include <typeindex>

#include "engine/core/TypeRegistry.h"

namespace sky {

// Slot 0 is occupied from the start, so no object gets kNullSlot. Its generation is 1 and an empty
// handle's is 0, so the handle reads as dead.
std::vector<ObjectTable::Slot> ObjectTable::slots_(1);
std::vector<std::uint32_t> ObjectTable::free_;

namespace {
InstanceId g_nextId = 1;
std::size_t g_live = 0;
}  // namespace

std::uint32_t ObjectTable::Acquire(Object* object) {
    ++g_live;
    if (!free_.empty()) {
        std::uint32_t s = free_.back();
        free_.pop_back();
        slots_[s].object = object;
        return s;
    }
    slots_.push_back(Slot{object, 1});
    return static_cast<std::uint32_t>(slots_.size() - 1);
}

void ObjectTable::Release(std::uint32_t slot) {
    --g_live;
    Slot& s = slots_[slot];
    s.object = nullptr;
    // 0 is skipped on wrap-around.
    if (++s.generation == 0) s.generation = 1;
    free_.push_back(slot);
}

std::size_t ObjectTable::LiveCount() { return g_live; }

std::uint32_t detail::SlotOf(const Object* o) { return o->slot(); }

Object::Object() : id_(g_nextId++), slot_(ObjectTable::Acquire(this)) {}

Object::~Object() { ObjectTable::Release(slot_); }

const TypeInfo* Object::GetType() const { return TypeRegistry::Global().Find(std::type_index(typeid(*this))); }

}  // namespace sky
