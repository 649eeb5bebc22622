// A generation-checked reference to an Object (scene object, component or asset). It reads
// null once its object has been destroyed. Store Refs between objects; raw pointers only
// within a call.
#pragma once
#include <compare>
#include <cstdint>
#include <type_traits>
#include "engine/core/Object.h"

namespace engine {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const T* object) { Set(object); }
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) {
        Set(other.get());
    }

    T* get() const {
        if (slot_ == 0) return nullptr;
        Object* o = Object::FromHandle(slot_, generation_);
        // The cast is static: a Ref<T> is only ever made from a T.
        return o ? static_cast<T*>(ToTarget(o)) : nullptr;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }

    void Reset() { slot_ = generation_ = 0; offset_ = 0; }
    // True when the Ref was set to something, whether or not it still lives.
    bool wasSet() const { return slot_ != 0; }

    bool operator==(const Ref& o) const { return get() == o.get(); }
    // A template, so that comparing with a plain T* matches exactly and beats the built-in
    // pointer comparison reached through operator T*() (clang finds those two ambiguous).
    template <class U>
        requires std::is_convertible_v<U*, const T*>
    bool operator==(U* o) const {
        return get() == o;
    }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

private:
    void Set(const T* object) {
        if (!object) {
            Reset();
            return;
        }
        const Object* base = static_cast<const Object*>(object);
        slot_ = base->handleSlot();
        generation_ = base->handleGeneration();
        // T may sit at an offset inside the most-derived object (interfaces); keep it.
        offset_ = reinterpret_cast<const char*>(object) - reinterpret_cast<const char*>(base);
    }
    void* ToTarget(Object* o) const { return reinterpret_cast<char*>(o) + offset_; }

    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
    std::ptrdiff_t offset_ = 0;
};

}  // namespace engine
