// The runtime's update lists: who gets Start, FixedUpdate, Update and LateUpdate, in
// execution order, then creation order.
#include "engine/core/Runtime.h"

#include <algorithm>
#include "engine/core/Component.h"
#include "engine/core/Error.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineState.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {
bool UpdateCallWanted(const ClassInfo& c) {
    return c.hasUpdate || c.hasLateUpdate || c.hasFixedUpdate;
}
}  // namespace

// Can be called again for the same component: started_ and startQueued_ prevent a second Start,
// and listIndex_ a second list entry. A component with update calls but no Start is queued too,
// since CallPhase skips whatever is not started.
void Runtime::EnterWorld(Component* c) {
    const ClassInfo& cls = *c->class_;
    if (!c->started_ && !c->startQueued_ && (cls.hasStart || UpdateCallWanted(cls))) {
        c->startQueued_ = true;
        startQueue_.emplace_back(c);
    }
    // In listIndex_, -1 means not listed, -2 waiting in addedDuringPhase_, and 0 or more the slot
    // in updateList_.
    if (!UpdateCallWanted(cls) || c->listIndex_ != -1) return;
    if (iterating_) {
        c->listIndex_ = -2;
        addedDuringPhase_.push_back(c);
    } else {
        c->listIndex_ = static_cast<int>(updateList_.size());
        updateList_.push_back(c);
        listDirty_ = true;
    }
}

void Runtime::LeaveWorld(Component* c) {
    if (c->listIndex_ >= 0) {
        // The slot is emptied, not erased: erasing slot 2 would move slot 3 into its place, making
        // a running phase skip that component and leaving later indexes wrong.
        updateList_[c->listIndex_] = nullptr;
        listDirty_ = true;
    } else if (c->listIndex_ == -2) {
        std::erase(addedDuringPhase_, c);
    }
    c->listIndex_ = -1;
}

void Runtime::FlushUpdateList() {
    if (!listDirty_ && addedDuringPhase_.empty()) return;
    // Empty slots go first, since the sort reads through every pointer.
    std::erase(updateList_, nullptr);
    bool added = !addedDuringPhase_.empty();
    updateList_.insert(updateList_.end(), addedDuringPhase_.begin(), addedDuringPhase_.end());
    addedDuringPhase_.clear();
    if (added || listDirty_) {
        // Lower execution order first, then lower id: order -10 with id 7 comes before order 0
        // with id 3, which comes before order 0 with id 5.
        std::stable_sort(updateList_.begin(), updateList_.end(), [](Component* a, Component* b) {
            int oa = a->class_->executionOrder, ob = b->class_->executionOrder;
            return oa != ob ? oa < ob : a->instanceId() < b->instanceId();
        });
    }
    // LeaveWorld finds a slot by this index, so it is renewed after every sort.
    for (size_t i = 0; i < updateList_.size(); ++i) updateList_[i]->listIndex_ = static_cast<int>(i);
    listDirty_ = false;
}

void Runtime::RunPendingStarts() {
    if (startQueue_.empty()) return;
    FlushUpdateList();
    // Components queued by a Start in this pass wait for the next call.
    auto queue = std::move(startQueue_);
    startQueue_.clear();
    std::vector<Component*> ready;
    for (auto& ref : queue)
        if (Component* c = ref.get()) {
            // Cleared even for a component that has left the world, so that EnterWorld can queue
            // it again when it returns.
            c->startQueued_ = false;
            if (c->inWorld_ && !c->started_) ready.push_back(c);
        }
    std::stable_sort(ready.begin(), ready.end(), [](Component* a, Component* b) {
        int oa = a->class_->executionOrder, ob = b->class_->executionOrder;
        return oa != ob ? oa < ob : a->instanceId() < b->instanceId();
    });
    for (Component* c : ready) {
        Ref<Component> alive(c);
        if (!alive || !c->inWorld_ || c->started_) continue;
        // Set before the call, so a Start that takes its component out of the world and back does
        // not queue it a second time.
        c->started_ = true;
        if (c->class_->hasStart) Lifecycle::SafeCall(c, "Start", [c] { c->Start(); });
    }
}

void Runtime::CallPhase(Phase phase) {
    FlushUpdateList();
    // While this is set, EnterWorld puts newcomers aside, so the list neither grows nor moves
    // during the loop.
    iterating_ = true;
    for (size_t i = 0; i < updateList_.size(); ++i) {
        Component* c = updateList_[i];
        if (!c || !c->started_ || !c->inWorld_) continue;
        const ClassInfo& cls = *c->class_;
        switch (phase) {
            case Phase::Fixed:
                if (cls.hasFixedUpdate)
                    Lifecycle::SafeCall(c, "FixedUpdate", [c] { c->FixedUpdate(); });
                break;
            case Phase::Update:
                if (cls.hasUpdate) Lifecycle::SafeCall(c, "Update", [c] { c->Update(); });
                break;
            case Phase::Late:
                if (cls.hasLateUpdate)
                    Lifecycle::SafeCall(c, "LateUpdate", [c] { c->LateUpdate(); });
                break;
        }
    }
    iterating_ = false;
    FlushUpdateList();
}

}  // namespace engine
