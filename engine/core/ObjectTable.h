#pragma once
// Slot table behind Ref<T>: every live Object holds one slot; a slot's
// generation changes when its object dies, so old handles read as empty.
#include <cstdint>
#include <vector>

namespace sky {

class Object;

class ObjectTable {
public:
    static constexpr std::uint32_t kNullSlot = 0;

    struct Slot {
        Object* object = nullptr;
        std::uint32_t generation = 1;
    };

    static std::uint32_t Acquire(Object* object);
    static void Release(std::uint32_t slot);

    static bool IsAlive(std::uint32_t slot, std::uint32_t generation) {
        return slots_[slot].generation == generation;
    }
    static std::uint32_t Generation(std::uint32_t slot) { return slots_[slot].generation; }
    static Object* Get(std::uint32_t slot, std::uint32_t generation) {
        const Slot& s = slots_[slot];
        return s.generation == generation ? s.object : nullptr;
    }
    static std::size_t LiveCount();

private:
    static std::vector<Slot> slots_;
    static std::vector<std::uint32_t> free_;
};

}  // namespace sky
