/*
 * Steps a figure through running, leaving, re-entering, lying and standing by means of wait flags.
 * Update reads input for the phase whose flag is set; the handler clears the flag, queues clips,
 * and the completion of the last clip sets the flag of the next phase. Animation events shake the
 * camera and, at the second smash, hand activeCharacter over from the runner to the door figure,
 * after which the same code drives the latter. A late frame tick moves the camera offset.
 */
#include "game/scenes/RunIntroState.h"

#include <algorithm>
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/data/FieldTraits.h"
#include "game/animation/SpriteAnimationControllerQueued.h"
#include "game/animation/SpriteUtils.h"
#include "game/camera/MainCamera.h"
#include "game/camera/TransformUtils.h"
#include "game/core/FrameTickManager.h"
#include "game/core/Game.h"
#include "game/core/GameScene.h"
#include "game/core/SubSceneState.h"
#include "game/input/InputManager.h"
#include "game/util/SceneExtensions.h"

namespace game {

ENGINE_REGISTER(RunIntroState)

namespace {

constexpr const char* kRunLoop = "anim-run-loop-run";
constexpr const char* kLie = "anim-lie";
constexpr const char* kSide = "anim-side";

engine::Vec3 Up() {
    return {0, 1, 0};
}

// A random n from 1 to 3 for the feedback clips.
std::string FeedbackNumber() {
    return std::to_string(engine::Random::Range(1, 4));
}

}  // namespace

void RunIntroState::Reflect(engine::Reflector<RunIntroState>& r) {
    r.Field("activeCharacter", &RunIntroState::activeCharacter)
        .Field("runCharacter", &RunIntroState::runCharacter)
        .Field("doorCharacter", &RunIntroState::doorCharacter)
        .Field("waitForTurn", &RunIntroState::waitForTurn)
        .Field("waitForLeaveSceen", &RunIntroState::waitForLeaveSceen)
        .Field("waitForWalk", &RunIntroState::waitForWalk)
        .Field("moveOffset", &RunIntroState::moveOffset)
        .Field("moveSpeed", &RunIntroState::moveSpeed)
        .Field("walkLeaveCount", &RunIntroState::walkLeaveCount)
        .Field("stupsCount", &RunIntroState::stupsCount)
        .Field("turnCount", &RunIntroState::turnCount)
        .Field("isTurning", &RunIntroState::isTurning)
        .Field("scenery", &RunIntroState::scenery)
        .Field("doorClosed", &RunIntroState::doorClosed)
        .Field("doorOpen", &RunIntroState::doorOpen);
}

void RunIntroState::OnEnterState() {
    // Entering twice without an exit would otherwise leave two sets of handlers, and each event
    // would be handled twice.
    Unsubscribe();
    activeCharacter = runCharacter;
    auto subscribe = [this](Character* c, engine::EventId& id, engine::Ref<Character>& to) {
        if (!c || !c->animationController) return;
        id = c->animationController->OnAnimationEvent.Add(
            [this](const std::string& e) { OnAnimationEvent(e); });
        // Remembered apart from the public reference, so that Unsubscribe removes the id from the
        // character it was added to.
        to = c;
    };
    subscribe(doorCharacter.get(), doorEventId_, doorSubscribed_);
    subscribe(runCharacter.get(), runEventId_, runSubscribed_);
    if (Character* runner = runCharacter.get()) {
        runner->StartActionImmediately(kRunLoop);
        if (MainCamera* cam = MainCamera::instance()) cam->SetFollowTarget(runner->transform());
    } else {
        engine::Log::Error("RunIntroState on " + gameObject()->name + ": no runCharacter");
    }
    lateTickId_ = FrameTickManager::OnLateFrameTick().Add([this] { HandleOnLateFrameTick(); });
    waitForWalk = false;
    waitForTurn = true;
    waitForLeaveSceen = false;
    ObjectFSMState::OnEnterState();
}

void RunIntroState::OnExitState() {
    Unsubscribe();
    ObjectFSMState::OnExitState();
}

void RunIntroState::OnDestroy() {
    // The event and tick handlers capture a bare this, without Guard, so they must be gone before
    // the object is.
    Unsubscribe();
}

void RunIntroState::Unsubscribe() {
    if (Character* c = runSubscribed_.get(); c && c->animationController)
        c->animationController->OnAnimationEvent.Remove(runEventId_);
    if (Character* c = doorSubscribed_.get(); c && c->animationController)
        c->animationController->OnAnimationEvent.Remove(doorEventId_);
    runSubscribed_ = nullptr;
    doorSubscribed_ = nullptr;
    runEventId_ = doorEventId_ = 0;
    if (lateTickId_) FrameTickManager::OnLateFrameTick().Remove(lateTickId_);
    lateTickId_ = 0;
}

void RunIntroState::Update() {
    InputManager* input = Game::input();
    Character* figure = activeCharacter.get();
    if (!input || !figure) return;
    engine::Rect rect = figure->screenRect();
    if (waitForTurn) UpdateRunning(*input, rect);
    UpdateLeaving();
    // Both tests are needed: during a twitch the current action differs, and once the get-up is
    // queued the queue no longer ends in lying. Input in either case would queue clips on top of
    // those already under way.
    if (figure->currentAction() == kLie && figure->queueEndAction() == kLie)
        UpdateLying(*input, rect);
    if (waitForWalk) UpdateStanding(*input, rect);
}

// Behind and in front are the strips beside the figure's rectangle against and along its
// facing; the swipes go over the figure (OutOrOver).
namespace {

struct Inputs {
    bool touched, tapBehind, tapFront, swipeBack, swipeForward;
};

Inputs ReadInputs(InputManager& input, const Character& figure, const engine::Rect& rect) {
    // The strips swap with the facing: for a figure that looks right, behind is the strip on its
    // left and front the one on its right.
    bool right = figure.lookDir() == Direction::Right;
    engine::Rect behind = SpriteUtils::GetRect(
        right ? RectExtensionType::LeftOfDirect : RectExtensionType::RightOfDirect, rect);
    engine::Rect front = SpriteUtils::GetRect(
        right ? RectExtensionType::RightOfDirect : RectExtensionType::LeftOfDirect, rect);
    engine::Vec3 look = figure.lookDirVector();
    Inputs in{};
    in.touched = input.ContainsTouchDown(rect, true);
    in.tapBehind = input.ContainsClick(behind, true);
    in.tapFront = input.ContainsClick(front, true);
    in.swipeBack = input.CheckSwipe(-look, rect, SwipeMode::OutOrOver);
    in.swipeForward = input.CheckSwipe(look, rect, SwipeMode::OutOrOver);
    return in;
}

}  // namespace

void RunIntroState::UpdateRunning(InputManager& input, const engine::Rect& rect) {
    Character& figure = *activeCharacter;
    Inputs in = ReadInputs(input, figure, rect);
    bool leave = in.tapBehind || in.swipeBack;
    // A touch on the figure wins over the other input of the frame. Taps 1 to 3 give a turnCount
    // below 4 and only turn it; tap 4 fails the test and falls through to the leaving branch. The
    // count starts again only when the figure has left the screen.
    if (in.touched) {
        waitForTurn = false;
        turnCount += 1;
        if (turnCount < maxTurnCount) {
            isTurning = true;
            // waitForTurn stays false until the turn completes, so taps during a turn are neither
            // counted nor queued.
            figure.QueueAction("anim-run-turn-run", Guard([this] {
                isTurning = false;
                waitForTurn = true;
            }));
            figure.QueueAction(kRunLoop);
            return;
        }
        leave = true;
    }
    if (leave) {
        // Input stays off from here until the figure has come back, got up and started to run
        // again. Leaving is watched for only after the queued run loop completes, not during the
        // turn.
        waitForTurn = false;
        figure.QueueAction("anim-run-turn-run-lockcamera");
        figure.QueueAction(kRunLoop, Guard([this] { waitForLeaveSceen = true; }));
        return;
    }
    if (in.tapFront || in.swipeForward) {
        waitForTurn = false;
        // No turn here: the late tick now shifts the view against the facing, so the figure runs
        // out of it ahead.
        moveOffset = true;
        figure.QueueAction(kRunLoop, Guard([this] { waitForLeaveSceen = true; }));
    }
}

void RunIntroState::UpdateLeaving() {
    Character* figure = activeCharacter.get();
    // The flag is cleared below in the same call, so one departure starts one delayed re-entry,
    // though the figure stays out of sight for many frames.
    if (!waitForLeaveSceen || !figure || figure->isVisible()) return;
    turnCount = 0;
    moveOffset = false;
    waitForLeaveSceen = false;
    // The camera must stand still from now on, because ReEnter takes its position as the place
    // where the figure will lie.
    if (MainCamera* cam = MainCamera::instance()) cam->SetFollowTarget(nullptr);
    SceneExtensions::DelayedAction(this, kReentryDelay, Guard([this] { ReEnter(); }));
}

void RunIntroState::UpdateLying(InputManager& input, const engine::Rect& rect) {
    Character& figure = *activeCharacter;
    bool touched = input.ContainsTouchDown(rect, true);
    bool getUp =
        input.CheckSwipe(Up(), rect, SwipeMode::OutOrOver) ||
        input.ContainsClick(SpriteUtils::GetRect(RectExtensionType::AboveDirect, rect), true);
    if (touched) {
        // Ten taps raise stupsCount from 0 to 10 and make it twitch; at the eleventh, 10 < 10
        // fails and it gets up. The reset below gives the next lying phase its full ten again.
        if (stupsCount < maxStupsCount) {
            stupsCount += 1;
            figure.StartActionImmediately("anim-lie-feedback" + FeedbackNumber() + "-lie");
            figure.QueueAction(kLie);
            return;
        }
        getUp = true;
    }
    if (getUp) {
        stupsCount = 0;
        figure.QueueAction("anim-lie-getup-side");
        figure.QueueAction(kSide, Guard([this] { waitForWalk = true; }));
    }
}

void RunIntroState::UpdateStanding(InputManager& input, const engine::Rect& rect) {
    Character& figure = *activeCharacter;
    Inputs in = ReadInputs(input, figure, rect);
    bool behind = in.tapBehind || in.swipeBack;
    // Directional input is tested before the touch, so a swipe across the figure sets it going
    // rather than making it twitch. waitForWalk is cleared at once, which keeps a second input
    // from queueing the walk twice.
    if (behind || in.tapFront || in.swipeForward) {
        waitForWalk = false;
        if (behind) figure.QueueAction("anim-side-turn-side");
        figure.QueueAction("anim-side-leave-walk");
        figure.QueueAction("anim-walk-speedup-run");
        figure.QueueAction(kRunLoop, Guard([this] { waitForTurn = true; }));
        return;
    }
    // waitForWalk stays true, so the figure can still be sent off during the feedback clip.
    if (in.touched) {
        figure.StartActionImmediately(std::string(kSide) + "-feedback" + FeedbackNumber());
        figure.QueueAction(kSide);
    }
}

void RunIntroState::ReEnter() {
    Character* figure = activeCharacter.get();
    if (!figure) return;
    // The count is read before it is raised below: the first departure finds 0, the second 1 and
    // the third 2, which ends the sub-scene.
    if (walkLeaveCount == 2) {
        GameScene::lastSceneDirection = figure->lookDir();
        if (SubSceneState* sub = SubSceneState::Of(this))
            sub->End();
        else
            engine::Log::Error("RunIntroState on " + gameObject()->name +
                               ": not inside a sub-scene");
    }
    for (int i = 0; i < 3; ++i) figure->QueueAction(kRunLoop);
    figure->QueueAction("anim-run-hitwall-lie");
    // The figure in play by then: after the second smash that is the door figure, which the
    // camera is already gliding to.
    figure->QueueAction(kLie, Guard([this] {
        Character* followed = activeCharacter.get();
        if (MainCamera* cam = MainCamera::instance(); cam && followed)
            cam->SetFollowTarget(followed->transform());
    }));
    walkLeaveCount += 1;

    MainCamera* cam = MainCamera::instance();
    engine::Vec3 view = cam ? cam->transform()->position() : engine::Vec3{};
    // A figure that left on the right keeps looking right, so it comes in from the left, and the
    // other way round.
    figure->SetLookDir(figure->transform()->position().x > view.x ? Direction::Right
                                                                  : Direction::Left);
    // The offset covers the clips queued above, so it is read after they are all in the queue.
    // Starting at the view minus this offset makes the run end in the middle: with the view at x
    // 10 and an offset of 30, the figure starts at -20 and lies down at 10. In z it ends at 0.
    engine::Vec3 q = figure->GetQueuedAnimWorldOffset();
    figure->transform()->SetPosition({view.x - q.x, view.y - q.y, -q.z});

    // The wall and the door stand where the figure will lie, mirrored to its way.
    if (engine::Transform* place = scenery.get()) {
        place->SetPosition({view.x, view.y, place->position().z});
        engine::Vec3 scale = place->localScale();
        // The absolute value makes the result independent of the last re-entry: a scale of -1
        // stays -1 for a figure that looks right, where a plain change of sign would flip it back.
        scale.x = figure->lookDir() == Direction::Right ? -std::abs(scale.x) : std::abs(scale.x);
        place->SetLocalScale(scale);
        place->gameObject()->SetActive(true);
    }
}

void RunIntroState::OpenDoor() {
    if (engine::GameObject* closed = doorClosed.get()) closed->SetActive(false);
    if (engine::GameObject* open = doorOpen.get()) open->SetActive(true);
}

void RunIntroState::OnAnimationEvent(const std::string& eventName) {
    MainCamera* cam = MainCamera::instance();
    if (eventName == "lockcamera") {
        if (cam) cam->SetFollowTarget(nullptr);
        return;
    }
    if (eventName != "action-hitwall") return;
    if (cam) cam->Shake(kShakeStrength);
    Character* runner = runCharacter.get();
    Character* door = doorCharacter.get();
    // Each smash shakes the view, but the door opens only at the second, when ReEnter has raised
    // the count to 2, and only while the runner is still the active figure.
    if (walkLeaveCount != 2 || activeCharacter.get() != runner || !runner || !door) return;
    float d = static_cast<float>(runner->lookDir());
    engine::Vec3 at =
        runner->transform()->position() +
        TransformUtils::AnimationPixelsToWorld(engine::Vec2{-d * 62, 156}, kPixelsPerUnit) +
        engine::Vec3{0, 0, 0.1f};
    door->gameObject()->SetActive(true);
    door->transform()->SetPosition(at);
    if (cam) cam->SetFollowTargetSmooth(door->transform());
    door->SetLookDir(runner->lookDir() == Direction::Right ? Direction::Left : Direction::Right);
    // From here Update and the late tick work on the door figure; the runner stays lying and no
    // longer answers to input.
    activeCharacter = door;
    OpenDoor();
    door->StartActionImmediately("anim-door-walk");
    door->QueueAction("anim-walk-loop-walk");
    door->QueueAction("anim-walk-speedup-run");
    // The door figure takes no input until it runs; then it is handled like the runner, and its
    // own departure is the third.
    door->QueueAction(kRunLoop, Guard([this] { waitForTurn = true; }));
}

void RunIntroState::HandleOnLateFrameTick() {
    Character* figure = activeCharacter.get();
    if (!figure) return;
    if (moveOffset) {
        // From a moveSpeed of 0 the ticks shift the view by 20, 25 and 30 pixels, 75 after three,
        // so it falls behind faster and faster. The step is per tick and not scaled by time.
        moveSpeed = std::max(moveSpeed, kMinMoveSpeed);
        figure->cameraFollowOffset =
            figure->cameraFollowOffset -
            figure->lookDirVector() *
                TransformUtils::AnimationPixelsToWorld(moveSpeed, kPixelsPerUnit);
        moveSpeed += kMoveSpeedStep;
    } else {
        // Clearing moveOffset, as UpdateLeaving does, brings the offset back to zero in one tick,
        // and the next use starts from the minimum speed.
        figure->cameraFollowOffset = {0, 0, 0};
        moveSpeed = 0;
    }
}

}  // namespace game
