// The walking chain of plugged-together people, on the template a template animation shows:
// the player steps every member at once to the left or right, by pulling a member hard
// enough or by holding a finger beside the chain. After some steps in one direction the
// fourth person is brought in; once the chain has reached the fourth, the fourth plugs on
// and the template instance finishes, which lets the animation that shows the chain go on.
#pragma once
#include <vector>
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"
#include "engine/data/Asset.h"

namespace engine {
class BoxCollider2D;
class GameObject;
}  // namespace engine

namespace game {

class AnimationTemplateInstance;
class Character;
class SoundDefinition;
class Walker;

class WalkerChain : public engine::Component {
    ENGINE_CLASS(WalkerChain, engine::Component)
public:
    // A pull counts when the x of the grab joint's reaction (over this time step) is larger.
    static constexpr float kPullForce = 20;
    static constexpr float kPullTimeStep = 0.2f;
    // The camera's pan when the chain went left, and the waits of the meeting.
    static constexpr float kCameraPanSeconds = 3;
    static constexpr float kMeetingDelay = 0.5f;

    // Designer-set.
    int cameraMoveStepCount = 5;
    int targetStepCount = 5;
    engine::Ref<Character> fourth;
    engine::AssetRef<SoundDefinition> plugSound;
    engine::Ref<engine::BoxCollider2D> interactionArea;
    engine::Ref<engine::GameObject> physicalObject;

    // Found before the first frame.
    std::vector<engine::Ref<Walker>> walkers;
    engine::Ref<AnimationTemplateInstance> templateInstance;
    engine::Vec3 offsetPerStep;

    int stepCount = 0;
    bool cameraMoved = false;
    bool atFinalPosition = false;
    int fourthStepPos = 0;
    // Held this frame beside the interaction area.
    bool leftTouch = false;
    bool rightTouch = false;

    static void Reflect(engine::Reflector<WalkerChain>& r);

    bool IsMoving() const;
    // The pull of the fingers on the members this frame: +1, -1 or 0 per grabbing touch.
    int MemberPull() const;

    void Start() override;
    void Update() override;

private:
    void ReadSideTouches();
    void Step(int dir);
    void BringInFourth();
    void Meet();
};

}  // namespace game
