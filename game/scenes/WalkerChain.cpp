/*
 * Steps a row of walkers together under the player's fingers, then brings the fourth person to
 * them and plays the plug-in. Start collects the walkers and measures the travel of one step.
 * Update reads the touches each frame but goes no further until the walkers stand still; then it
 * may take a step, bring in the fourth, and call Meet once stepCount equals fourthStepPos. The
 * flags cameraMoved and atFinalPosition keep BringInFourth and Meet from running again. After
 * Meet, the delayed actions and animation callbacks carry the scene on to Finish on the template
 * instance.
 */
#include "game/scenes/WalkerChain.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldTraits.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/SpringJoint2D.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "game/animation/AnimationManager.h"
#include "game/animation/AnimationTemplateInstance.h"
#include "game/animation/SpriteAnimation.h"
#include "game/animation/SpriteUtils.h"
#include "game/audio/SoundDefinition.h"
#include "game/camera/MainCamera.h"
#include "game/characters/Character.h"
#include "game/core/Game.h"
#include "game/input/InputManager.h"
#include "game/input/PhysicsGrabObject.h"
#include "game/input/PhysicsTouchInput.h"
#include "game/scenes/Walker.h"
#include "game/util/SceneExtensions.h"

namespace game {

ENGINE_REGISTER(WalkerChain)

void WalkerChain::Reflect(engine::Reflector<WalkerChain>& r) {
    // The walkers, the template instance and offsetPerStep are left out because Start finds them
    // anew.
    r.Field("cameraMoveStepCount", &WalkerChain::cameraMoveStepCount)
        .Field("targetStepCount", &WalkerChain::targetStepCount)
        .Field("fourth", &WalkerChain::fourth)
        .Field("plugSound", &WalkerChain::plugSound)
        .Field("interactionArea", &WalkerChain::interactionArea)
        .Field("physicalObject", &WalkerChain::physicalObject)
        .Field("stepCount", &WalkerChain::stepCount);
}

namespace {

engine::Camera* SceneCamera() {
    if (MainCamera* main = MainCamera::instance())
        if (engine::Camera* cam = main->cam.get()) return cam;
    return engine::Camera::main();
}

// The travel of an animation from its first frame, or nothing for a name not in the library.
engine::Vec3 TravelOf(const std::string& name) {
    // A missing manager or name gives a zero vector, which Start detects for the step animation by
    // its x of 0.
    AnimationManager* manager = AnimationManager::current();
    SpriteAnimation* anim = manager ? manager->FindAnimation(name) : nullptr;
    return anim ? SpriteUtils::GetAddedWorldOffsets(*anim, 0) : engine::Vec3{};
}

}  // namespace

void WalkerChain::Start() {
    templateInstance = GetComponent<AnimationTemplateInstance>();
    walkers.clear();
    for (Walker* w : gameObject()->GetComponentsInChildren<Walker>(true)) walkers.emplace_back(w);
    offsetPerStep = TravelOf("anim-plugpuppet-walk-fourth-right");
    const std::string who = "WalkerChain " + gameObject()->path();
    if (walkers.empty()) engine::Log::Error(who + ": no Walker below it");
    if (offsetPerStep.x == 0)
        engine::Log::Error(who +
                           ": \"anim-plugpuppet-walk-fourth-right\" moves nothing, so the "
                           "fourth cannot be placed");
    if (!fourth) engine::Log::Error(who + ": fourth is not set");
}

// One member still playing holds back the whole chain, so the members stay in step.
bool WalkerChain::IsMoving() const {
    for (const engine::Ref<Walker>& w : walkers)
        if (w && w->IsMoving()) return true;
    return false;
}

int WalkerChain::MemberPull() const {
    InputManager* input = Game::input();
    if (!input) return 0;
    int pull = 0;
    for (int id : input->fingerIds) {
        TouchReferencePtr touch = input->GetTouchReference(id);
        PhysicsGrabObject* grab = touch ? PhysicsTouchInput::GetGrabObject(touch) : nullptr;
        engine::SpringJoint2D* joint = grab ? grab->joint.get() : nullptr;
        engine::Rigidbody2D* body = joint ? joint->connectedBody() : nullptr;
        // Only a grabbed body at or below a Walker counts; a finger holding anything else does not
        // move the chain.
        if (!body || !body->gameObject()->GetComponentInParent<Walker>()) continue;
        const float x = joint->GetReactionForce(kPullTimeStep).x;
        // Each finger counts by direction, not strength: reactions of 25 and -30 cancel to 0, and
        // one of exactly 20 adds nothing.
        if (std::abs(x) > kPullForce) pull += x >= 0 ? 1 : -1;
    }
    return pull;
}

void WalkerChain::ReadSideTouches() {
    // Cleared first, so that the early return below leaves no touch over from the frame before.
    leftTouch = rightTouch = false;
    InputManager* input = Game::input();
    engine::Camera* cam = SceneCamera();
    engine::BoxCollider2D* area = interactionArea.get();
    if (!input || !cam || !area || PhysicsTouchInput::IsMouseOverGrabbable()) return;
    const engine::Rect bounds = area->bounds();
    const engine::Rect rect = SpriteUtils::GetScreenRectFromWorldMinMax(
        engine::Vec3(bounds.min()), engine::Vec3(bounds.max()), *cam);
    leftTouch =
        input->ContainsTouch(SpriteUtils::GetRect(RectExtensionType::LeftOfDirect, rect), true);
    rightTouch =
        input->ContainsTouch(SpriteUtils::GetRect(RectExtensionType::RightOfDirect, rect), true);
}

void WalkerChain::Update() {
    ReadSideTouches();
    if (IsMoving()) return;
    if (!atFinalPosition) {
        // Pulls and side touches are summed, and only the sign is used: two members pulled right
        // against a finger held on the left give 2 - 1 = 1, one step to the right.
        const int pull = MemberPull() + (rightTouch ? 1 : 0) - (leftTouch ? 1 : 0);
        if (pull != 0) Step(pull > 0 ? 1 : -1);
    }
    // Checked after the step, with the new count. With both designer counts at 5, the fifth step
    // left sets fourthStepPos to -5 and Meet follows in the same frame; after five steps right
    // fourthStepPos is 0, so the chain has to walk back.
    if (!cameraMoved && std::abs(stepCount) >= cameraMoveStepCount) BringInFourth();
    if (!atFinalPosition && cameraMoved && stepCount == fourthStepPos) Meet();
}

// Walker::Move throws while a step still plays, so this may be called only after IsMoving has
// returned false.
void WalkerChain::Step(int dir) {
    for (const engine::Ref<Walker>& w : walkers)
        if (w) w->Move(dir);
    stepCount += dir;
}

void WalkerChain::BringInFourth() {
    // Set before the null check, so that a chain without a fourth does not try again every frame.
    cameraMoved = true;
    Character* person = fourth.get();
    if (!person) return;
    engine::Transform* body = person->transform();
    if (stepCount < 0) {
        if (MainCamera* main = MainCamera::instance()) {
            // A camera that follows something would put itself back every frame: the pan
            // takes it over.
            main->SetFollowTarget(nullptr);
            engine::Transform* cam = main->transform();
            const float from = cam->position().x;
            // With a step travel of 2 and a targetStepCount of 5, a camera at x 10 pans to 0.
            const float to = from - offsetPerStep.x * static_cast<float>(targetStepCount);
            engine::Ref<engine::Transform> camRef = cam;
            // An older tween on the camera's object could go on writing its position against the
            // pan.
            engine::Tween::CancelAll(main->gameObject());
            engine::Tween::Value(main->gameObject(), from, to, kCameraPanSeconds)
                .SetEase(engine::Ease::InOutCubic)
                .OnUpdate([camRef](float x) {
                    if (engine::Transform* t = camRef.get()) {
                        engine::Vec3 p = t->position();
                        p.x = x;
                        t->SetPosition(p);
                    }
                });
        }
        person->QueueAction("anim-fourth-idle");
        // The same distance in x as the camera's pan, so the fourth moves along with the view.
        body->Translate(offsetPerStep * -static_cast<float>(targetStepCount));
        fourthStepPos = -targetStepCount;
    } else {
        for (int i = 0; i < 4; ++i) person->QueueAction("anim-walk-loop-walk");
        person->QueueAction("anim-walk-stop-fourth");
        person->QueueAction("anim-fourth-idle");
        fourthStepPos = 0;
    }
    // Placed so that after its walk, its idle and the three plug-in animations still to come
    // it stands where the designer put it.
    const engine::Vec3 sum = TravelOf("anim-fourth-beforeimpact") + TravelOf("anim-fourth-impact") +
                             TravelOf("anim-fourth-afterimpact");
    // Read only after the actions above are queued, because their travel is part of the shift
    // below.
    const engine::Vec3 q = person->GetQueuedAnimWorldOffset();
    body->Translate({sum.x - q.x, -sum.y - q.y, -q.z});
}

void WalkerChain::Meet() {
    // Set before the delay, so that no further step can move the chain away while the fourth plugs
    // on.
    atFinalPosition = true;
    engine::Ref<WalkerChain> self = this;
    SceneExtensions::DelayedAction(this, kMeetingDelay, [self] {
        // The chain may be gone when the delay is over, so this callback and those queued inside
        // it reach it through the Ref and check it again.
        WalkerChain* chain = self.get();
        Character* person = chain ? chain->fourth.get() : nullptr;
        if (!person) return;
        person->QueueAction("anim-fourth-beforeimpact", [self] {
            if (WalkerChain* c = self.get())
                if (engine::GameObject* o = c->physicalObject.get()) o->SetActive(false);
        });
        person->QueueAction("anim-fourth-impact", [self] {
            if (WalkerChain* c = self.get())
                if (engine::GameObject* o = c->physicalObject.get()) o->SetActive(true);
        });
        person->QueueAction("anim-fourth-afterimpact", [self] {
            WalkerChain* c = self.get();
            if (!c) return;
            SceneExtensions::DelayedAction(c, kMeetingDelay, [self] {
                if (WalkerChain* c2 = self.get())
                    if (AnimationTemplateInstance* ati = c2->templateInstance.get()) ati->Finish();
            });
        });
        person->QueueAction("anim-fourth-plugged");
    });
}

}  // namespace game
