// The couple sub-scenes: two people hang as limp puppets on their cables and are pulled step
// by step until both stand. At night the sub-scene then ends. By day they come back to their
// drawings and meet; a tap on one of them unplugs the couple from the cables, which fall
// away, and the pair steps apart; a tap on the pair plugs them together, and the script goes
// on to the third person's arrival.
#pragma once
#include <string>
#include "engine/core/Ref.h"
#include "game/characters/InteractiveObject.h"
#include "game/core/ObjectFSMStateOf.h"
#include "game/scenes/FigureSubscription.h"

namespace game {

class CoupleCable;
class PuppetLegs;

class CouplePlugSceneState : public ObjectFSMStateOf<InteractiveObject> {
    ENGINE_CLASS(CouplePlugSceneState, game::ObjectFSMStateOf<InteractiveObject>)
public:
    static constexpr float kReturnSeconds = 0.5f;

    // Designer-set.
    engine::Ref<InteractiveObject> couple;
    engine::Ref<InteractiveObject> left;
    engine::Ref<InteractiveObject> right;
    engine::Ref<CoupleCable> leftGuy;
    engine::Ref<CoupleCable> rightGuy;
    bool day = false;

    // Run time, all cleared on entry: a level started again in the same session plays
    // as the first time (the count of puppets returned included, or the men never meet).
    bool pluggedOut = false;
    bool pluggedIn = false;
    bool finished = false;
    engine::Ref<PuppetLegs> leftLegs;
    engine::Ref<PuppetLegs> rightLegs;
    int finishedCount = 0;

    static void Reflect(engine::Reflector<CouplePlugSceneState>& r);
    void OnEnterState() override;
    void OnExitState() override;
    void OnDestroy() override;
    void Update() override;

    // One call per returned puppet; the second starts the meeting.
    void OnPuppetReturned();

private:
    void OnLeftFinished(const std::string& anim);
    void OnCoupleEvent(const std::string& eventName);
    void CheckLegs();
    bool Tapped(InteractiveObject* figure) const;
    FigureSubscription leftFinished_;
    FigureSubscription coupleEvents_;
    // Where the left man, the right man and the couple stood at the first entry.
    bool hasRest_ = false;
    engine::Vec3 restPositions_[3];
    // Whether the view was inverted as the day was first entered.
    bool hasRestView_ = false;
    bool restInverted_ = false;
};

}  // namespace game
