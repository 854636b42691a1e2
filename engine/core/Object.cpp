/*
 * Gives each Object an id made of a slot index and a generation, so a kept id can be checked after
 * its object has gone. Construction reuses a freed slot or appends one; destruction empties the
 * slot and moves its generation on. The shared table takes no lock, so these calls belong on one
 * thread.
 */
#include "engine/core/Object.h"

#include <vector>

namespace engine {
namespace {

struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};

struct ObjectTable {
    std::vector<Slot> slots{Slot{}};  // slot 0 stays empty so a zero id never resolves
    std::vector<std::uint32_t> free;
    std::size_t live = 0;
};

ObjectTable& Table() {
    static ObjectTable table;
    return table;
}

}  // namespace

Object::Object() {
    ObjectTable& t = Table();
    std::uint32_t index;
    if (!t.free.empty()) {
        index = t.free.back();
        t.free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(t.slots.size());
        t.slots.push_back(Slot{});
    }
    Slot& slot = t.slots[index];
    slot.object = this;
    id_ = ObjectId{index, slot.generation};
    ++t.live;
}

Object::~Object() {
    ObjectTable& t = Table();
    Slot& slot = t.slots[id_.index];
    slot.object = nullptr;
    // Skip generation 0 on wrap-around: it is the "no object" value.
    if (++slot.generation == 0) slot.generation = 1;
    t.free.push_back(id_.index);
    --t.live;
}

Object* Resolve(ObjectId id) {
    if (!id) return nullptr;
    ObjectTable& t = Table();
    if (id.index >= t.slots.size()) return nullptr;
    const Slot& slot = t.slots[id.index];
    // If the object with id {5, 1} dies and another takes slot 5, the slot is at generation 2 and
    // the old id gives null.
    return slot.generation == id.generation ? slot.object : nullptr;
}

bool IsAlive(ObjectId id) {
    return Resolve(id) != nullptr;
}

std::size_t LiveObjectCount() {
    return Table().live;
}

}  // namespace engine
