// Base of everything a reference can point at: scene objects, components and data assets.
// Each object owns a slot in a process-wide handle table; a Ref holds (slot, generation)
// and reads null as soon as the object is destroyed, so stored references never dangle.
#pragma once
#include <cstdint>
#include <string>

namespace engine {

struct ClassInfo;

class Object {
public:
    using Super = void;
    static constexpr const char* kClassName = "Object";

    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::string name;

    // The object's exact class, as registered by its reflection block.
    virtual const ClassInfo& classInfo() const = 0;

    uint32_t handleSlot() const { return slot_; }
    uint32_t handleGeneration() const { return generation_; }
    // A number unique over the whole run; orders objects by creation.
    uint64_t instanceId() const { return instanceId_; }

    // Looks a handle up; null when the object behind it is gone.
    static Object* FromHandle(uint32_t slot, uint32_t generation);

private:
    uint32_t slot_;
    uint32_t generation_;
    uint64_t instanceId_;
};

}  // namespace engine
