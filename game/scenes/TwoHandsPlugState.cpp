#include "game/scenes/TwoHandsPlugState.h"

#include "engine/core/Transform.h"
#include "engine/data/FieldTraits.h"

namespace game {

ENGINE_REGISTER(TwoHandsPlugState)

namespace {

// Starts the approach and moves the hand back by its travel, so that the approach ends
// where the designer placed the hand.
void Approach(InteractiveObject* hand, const std::string& anim) {
    if (!hand) return;
    hand->StartActionImmediately(anim);
    hand->transform()->SetPosition(hand->transform()->position() - hand->GetQueuedAnimWorldOffset());
}

}  // namespace

void TwoHandsPlugState::Reflect(engine::Reflector<TwoHandsPlugState>& r) {
    r.Field("leftHand", &TwoHandsPlugState::leftHand)
        .Field("rightHand", &TwoHandsPlugState::rightHand)
        .Field("bothHands", &TwoHandsPlugState::bothHands);
}

void TwoHandsPlugState::OnEnterState() {
    Approach(leftHand.get(), "anim-handL-approach");
    Approach(rightHand.get(), "anim-handR-approachgrab");
    // The left hand's ends are heard too, and change nothing.
    left_.Listen(leftHand.get(), {}, [](const std::string&) {});
    right_.Listen(rightHand.get(), {}, [this](const std::string& a) { OnRightHandFinished(a); });
    ObjectFSMState::OnEnterState();
}

void TwoHandsPlugState::OnRightHandFinished(const std::string& anim) {
    if (anim != "anim-handR-approachgrab" || !right_.listening()) return;
    if (InteractiveObject* left = leftHand.get()) left->StartActionImmediately("anim-empty");
    if (InteractiveObject* right = rightHand.get()) right->StartActionImmediately("anim-empty");
    if (InteractiveObject* both = bothHands.get())
        both->StartActionImmediately("anim-hands_disconnect-puppet");
}

void TwoHandsPlugState::OnExitState() {
    left_.Stop();
    right_.Stop();
    ObjectFSMState::OnExitState();
}

void TwoHandsPlugState::OnDestroy() {
    left_.Stop();
    right_.Stop();
}

}  // namespace game
