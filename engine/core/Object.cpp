/*
 * Gives each live object a numbered slot in one process-wide table and counts how often that slot
 * has been given up. Construction claims a slot, destruction returns it, and FromHandle accepts a
 * slot only with the generation it was issued under.
 */
#include "engine/core/Object.h"

#include <vector>

namespace engine {
namespace {

struct HandleTable {
    struct Entry {
        Object* object = nullptr;
        uint32_t generation = 1;
    };
    std::vector<Entry> entries{Entry{}};  // slot 0 is never used: a zero Ref is null
    std::vector<uint32_t> freeSlots;
    uint64_t nextInstanceId = 1;
};

HandleTable& Table() {
    static HandleTable table;
    return table;
}

}  // namespace

Object::Object() {
    auto& t = Table();
    if (!t.freeSlots.empty()) {
        slot_ = t.freeSlots.back();
        t.freeSlots.pop_back();
    } else {
        slot_ = static_cast<uint32_t>(t.entries.size());
        t.entries.push_back({});
    }
    t.entries[slot_].object = this;
    generation_ = t.entries[slot_].generation;
    instanceId_ = t.nextInstanceId++;
}

Object::~Object() {
    auto& t = Table();
    t.entries[slot_].object = nullptr;
    // An object in slot 1 with generation 1 leaves 2 here, so its old handle (1, 1) finds null
    // even after the slot is reused.
    ++t.entries[slot_].generation;
    t.freeSlots.push_back(slot_);
}

Object* Object::FromHandle(uint32_t slot, uint32_t generation) {
    auto& t = Table();
    if (slot >= t.entries.size()) return nullptr;
    const auto& e = t.entries[slot];
    return e.generation == generation ? e.object : nullptr;
}

}  // namespace engine
