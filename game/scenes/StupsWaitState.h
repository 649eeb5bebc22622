// The row's chain reaction. A tap aims at someone down the row; the active character tenses
// and pokes the one in front, who staggers, tenses and passes the poke on, faster each time,
// until the aimed-at one is reached, someone facing the other way or the second-to-last
// stops it, or the night character is touched (the night cut). When the one in front is the
// last one standing the active one hits instead: the victim falls, and every later victim
// falls onto the bodies before it. The first character walks away when swiped backwards or
// tapped behind; after a knock-down that ends the sub-scene, before one the row re-forms.
#pragma once
#include <string>
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/core/ObjectFSMState.h"

namespace game {

class Character;
class StupsController;

class StupsWaitState : public ObjectFSMState {
    ENGINE_CLASS(StupsWaitState, ObjectFSMState)
public:
    static constexpr const char* kRelaxed = "anim-stupsrelaxed";
    static constexpr const char* kTense = "anim-stupstense";
    // The main camera's maxScale while the row topples.
    static constexpr float kHitMaxScale = 0.65f;

    // A hit has been started since the state was entered.
    bool hitExecuted = false;
    // One-time events of the component's life: never reset.
    bool nightEnded = false;
    bool hitEnded = false;
    bool cutFromHit = false;
    // The first character is walking away.
    bool hasLeft = false;
    // Designer-set.
    engine::Ref<StupsController> controller;
    // Tempo variant (0 … 2) of the next poke or hit.
    int speed = 0;
    int maxHitSpeed = 2;
    int maxStupsSpeed = 2;

    static void Reflect(engine::Reflector<StupsWaitState>& r);

    // Resumes the row after the night cut: the chain goes on from the cut-from-night member.
    void ImmediateStupsJump();
    // Resumes the row after the hit cut, with the far end lying; nothing before a hit.
    void ImmediateHitNext();

    // c has no one standing in front of it (nobody, or a lying body).
    static bool IsLastStanding(const Character* c);
    // Each member's sorting order: 0 for the active one, less the further away it stands.
    void UpdateSorting();

    void OnEnterState() override;
    void OnExitState() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Aim();
    void Act();
    void TurnBySwipe();
    void LeaveByInput();
    void Leave(Character* c);
    void OnAnimationEvent(Character* c, const std::string& e);
    void OnPokeLanded(Character* c);
    void OnHitLanded(Character* c);
    void OnImpact(Character* c);
    std::string Tempo() const { return std::to_string(speed); }
    void Unsubscribe();
    engine::EventId eventId_ = 0;
    engine::Ref<StupsController> subscribedTo_;
};

}  // namespace game
