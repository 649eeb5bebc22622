// A code event: subscribers are called in subscription order. Adding or removing a
// subscriber while the event is being raised takes effect from the next raise.
#pragma once
#include <functional>
#include <memory>
#include <vector>

namespace engine {

using EventId = int;

template <class... Args>
class Event {
public:
    using Callback = std::function<void(Args...)>;

    EventId Add(Callback callback) {
        EventId id = nextId_++;
        slots_ = Copy();
        slots_->push_back({id, std::move(callback)});
        return id;
    }
    void Remove(EventId id) {
        if (!slots_) return;
        slots_ = Copy();
        std::erase_if(*slots_, [id](const Slot& s) { return s.id == id; });
    }
    void RemoveAll() { slots_.reset(); }
    size_t count() const { return slots_ ? slots_->size() : 0; }

    // Each raise walks the subscriber list as it was when the raise began: changes made
    // by a callback replace the list instead of editing the one being walked.
    void Raise(Args... args) const {
        if (!slots_ || slots_->empty()) return;
        std::shared_ptr<const std::vector<Slot>> snapshot = slots_;
        for (const Slot& s : *snapshot) s.callback(args...);
    }

private:
    struct Slot {
        EventId id;
        Callback callback;
    };
    // Copies only while a raise holds the current list.
    std::shared_ptr<std::vector<Slot>> Copy() const {
        if (!slots_) return std::make_shared<std::vector<Slot>>();
        if (slots_.use_count() == 1) return slots_;
        return std::make_shared<std::vector<Slot>>(*slots_);
    }
    std::shared_ptr<std::vector<Slot>> slots_;
    EventId nextId_ = 1;
};

}  // namespace engine
