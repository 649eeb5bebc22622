/*
 * Ties an animation controller and a renderer from the object's hierarchy to the frame tick. Awake
 * finds them, OnEnable subscribes, and each tick steps the controller, whose notifications come
 * back through OnAnimationEvent and OnAnimationFinished. Requests to play go on to the controller
 * and facing goes to the renderer. Questions about the future combine the current facing with the
 * queued animations, looked up by name. Where a part is missing, requests do nothing and queries
 * give a neutral answer.
 */
#include "game/characters/InteractiveObject.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/data/FieldTraits.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/animation/AnimationManager.h"
#include "game/animation/AnimationTemplateInstance.h"
#include "game/animation/SpriteAnimation.h"
#include "game/animation/SpriteAnimationControllerQueued.h"
#include "game/animation/SpriteAnimationRenderer.h"
#include "game/animation/SpriteUtils.h"
#include "game/camera/MainCamera.h"
#include "game/camera/ScreenManager.h"
#include "game/core/FrameTickManager.h"

namespace game {

ENGINE_REGISTER(InteractiveObject)

void InteractiveObject::Reflect(engine::Reflector<InteractiveObject>& r) {
    r.Field("destroyWhenInvisible", &InteractiveObject::destroyWhenInvisible)
        .Field("destroyAfterQueueEnd", &InteractiveObject::destroyAfterQueueEnd)
        .Field("cameraFollowOffset", &InteractiveObject::cameraFollowOffset)
        .MethodFn<std::string>(
            "StartActionImmediately",
            [](InteractiveObject& o, std::string name) { o.StartActionImmediately(name); })
        .MethodFn<std::string>("QueueAction",
                               [](InteractiveObject& o, std::string name) { o.QueueAction(name); })
        .Method("ClearQueue", &InteractiveObject::ClearQueue);
}

namespace {

// Null for an empty name, an unknown animation or no manager; callers then count no turn and no
// movement for that name.
SpriteAnimation* Find(const std::string& name) {
    AnimationManager* manager = AnimationManager::current();
    return manager && !name.empty() ? manager->FindAnimation(name) : nullptr;
}

engine::Camera* SceneCamera() {
    if (MainCamera* main = MainCamera::instance())
        if (engine::Camera* cam = main->cam.get()) return cam;
    return engine::Camera::main();
}

}  // namespace

// Fills only the references that are still empty, so calling it again keeps the parts already
// found.
void InteractiveObject::FindParts() {
    if (!animationRenderer)
        animationRenderer = GetComponentInChildren<SpriteAnimationRenderer>(true);
    if (!animationController)
        animationController = GetComponentInChildren<SpriteAnimationControllerQueued>(true);
}

void InteractiveObject::Awake() {
    FindParts();
}

void InteractiveObject::OnEnable() {
    // Drops earlier subscriptions first, so that enabling twice does not make each handler run
    // twice.
    Unsubscribe();
    tickId_ = FrameTickManager::OnFrameTick().Add([this] { OnFrameTick(); });
    // A controller that is found only after this point is stepped by the tick, but its
    // notifications are not heard until the next enable.
    if (SpriteAnimationControllerQueued* c = animationController.get()) {
        // Virtual: a Character's handling runs.
        eventId_ = c->OnAnimationEvent.Add([this](const std::string& e) { OnAnimationEvent(e); });
        finishedId_ =
            c->OnAnimationFinished.Add([this](const std::string& a) { OnAnimationFinished(a); });
        // Kept apart from animationController, which is public and may be changed meanwhile: the
        // two ids belong to this controller's events and must be removed from them.
        subscribedTo_ = c;
    }
}

void InteractiveObject::OnDisable() {
    Unsubscribe();
}

// May run with nothing subscribed: a tick id of 0 is skipped and subscribedTo_ is null. Resetting
// everything at the end makes a second call do nothing.
void InteractiveObject::Unsubscribe() {
    if (tickId_) FrameTickManager::OnFrameTick().Remove(tickId_);
    if (SpriteAnimationControllerQueued* c = subscribedTo_.get()) {
        c->OnAnimationEvent.Remove(eventId_);
        c->OnAnimationFinished.Remove(finishedId_);
    }
    tickId_ = eventId_ = finishedId_ = 0;
    subscribedTo_ = nullptr;
}

void InteractiveObject::OnFrameTick() {
    // The tick handler list is copied when a tick begins: one removed during it still runs.
    if (!isActiveAndEnabled() || isDestroying()) return;
    // isVisible is also false without a camera or a renderer, so an object with this flag goes
    // then too. There is no return here: the controller is still stepped in this tick if its
    // reference holds.
    if (destroyWhenInvisible && !isVisible()) engine::Destroy(gameObject());
    if (SpriteAnimationControllerQueued* c = animationController.get()) c->UpdateAnimation();
}

void InteractiveObject::OnAnimationEvent(const std::string& eventName) {
    if (eventName != "invert") return;
    if (MainCamera* cam = MainCamera::instance()) cam->Invert();
}

void InteractiveObject::OnAnimationFinished(const std::string&) {
    if (!destroyAfterQueueEnd || isDestroying()) return;
    // IsBusy counts only waiting animations, so the object outlives the end of one animation while
    // another is queued and goes when one ends with the queue empty.
    if (!IsBusy()) engine::Destroy(gameObject());
}

// Without a controller the request is dropped and onFinish is never called; QueueAction behaves
// the same way.
void InteractiveObject::StartActionImmediately(const std::string& animName,
                                               std::function<void()> onFinish) {
    if (SpriteAnimationControllerQueued* c = animationController.get())
        c->PlayImmediately(animName, std::move(onFinish));
}

void InteractiveObject::QueueAction(const std::string& animName, std::function<void()> onFinish) {
    if (SpriteAnimationControllerQueued* c = animationController.get())
        c->AddToQueue(animName, std::move(onFinish));
}

void InteractiveObject::ClearQueue() {
    if (SpriteAnimationControllerQueued* c = animationController.get()) c->ClearQueue();
}

// Without a renderer the figure counts as unmirrored, so lookDir gives Left and backDir gives
// Right.
bool InteractiveObject::isFlipped() const {
    SpriteAnimationRenderer* r = animationRenderer.get();
    return r && r->isFlipped();
}

void InteractiveObject::SetIsFlipped(bool flipped) {
    if (SpriteAnimationRenderer* r = animationRenderer.get()) r->SetIsFlipped(flipped);
}

Direction InteractiveObject::lookDir() const {
    return isFlipped() ? Direction::Right : Direction::Left;
}

void InteractiveObject::SetLookDir(Direction dir) {
    SetIsFlipped(dir == Direction::Right);
}

Direction InteractiveObject::backDir() const {
    return isFlipped() ? Direction::Left : Direction::Right;
}

engine::Vec3 InteractiveObject::lookDirVector() const {
    return {isFlipped() ? 1.0f : -1.0f, 0, 0};
}

bool InteractiveObject::IsBusy() const {
    SpriteAnimationControllerQueued* c = animationController.get();
    return c && c->HasAnimationsInQueue();
}

std::string InteractiveObject::currentAction() const {
    SpriteAnimationControllerQueued* c = animationController.get();
    return c ? c->currentAnimName : std::string();
}

std::string InteractiveObject::queueEndAction() const {
    SpriteAnimationControllerQueued* c = animationController.get();
    if (!c) return {};
    // The check before it matters: back() on an empty queue is undefined.
    if (c->HasAnimationsInQueue()) return c->animQueue.back();
    return c->currentAnimName;
}

// Counts the turns still to come and uses only whether their number is odd. The current animation
// counts too, since its turn comes at its end. A figure facing left with a turning current
// animation and one turning animation in the queue makes two turns and ends facing left; with a
// second one queued it makes three and ends facing right.
Direction InteractiveObject::queueEndLookDir() const {
    SpriteAnimationControllerQueued* c = animationController.get();
    if (!c) return lookDir();
    int flips = 0;
    if (SpriteAnimation* current = Find(c->currentAnimName)) flips += current->flipDirectionAtEnd;
    for (const std::string& name : c->animQueue)
        if (SpriteAnimation* a = Find(name)) flips += a->flipDirectionAtEnd;
    if (flips % 2 == 0) return lookDir();
    return backDir();
}

engine::Vec3 InteractiveObject::GetQueuedAnimWorldOffset() const {
    SpriteAnimationControllerQueued* c = animationController.get();
    if (!c) return {};
    engine::Vec3 v = c->GetQueuedAnimWorldOffset();
    // Offsets are stored for the unmirrored figure, so a mirrored one moves the other way in x:
    // (-2, 0.5) becomes (2, 0.5). The y part is the same for both.
    return {isFlipped() ? -v.x : v.x, v.y, 0};
}

// Facing is applied once, to the sum. A name listed twice counts twice: two steps of -1 in x give
// -2, or 2 when mirrored.
engine::Vec3 InteractiveObject::GetAnimWorldOffset(
    const std::vector<std::string>& animNames) const {
    engine::Vec3 sum{};
    for (const std::string& name : animNames)
        if (SpriteAnimation* a = Find(name)) sum = sum + SpriteUtils::GetAddedWorldOffsets(*a, 0);
    return {isFlipped() ? -sum.x : sum.x, sum.y, 0};
}

int InteractiveObject::sortingOrder() const {
    auto* first = GetComponentInChildren<engine::SpriteRenderer>(true);
    return first ? first->sortingOrder : 0;
}

// All the renderers get the same number, so any difference in order between them is lost.
void InteractiveObject::SetSortingOrder(int order) {
    for (engine::SpriteRenderer* r : GetComponentsInChildren<engine::SpriteRenderer>())
        r->sortingOrder = order;
}

engine::Rect InteractiveObject::screenRect() const {
    engine::Camera* cam = SceneCamera();
    SpriteAnimationRenderer* r = animationRenderer.get();
    if (!cam || !r) return {};
    AnimationTemplateInstance* instance = r->activeTemplateInstance.get();
    // While a template instance is active, its parts make up the picture to measure. Parts whose
    // reference is null are skipped, and if none are left the main renderer is measured instead.
    if (instance && instance->gameObject()->activeInHierarchy()) {
        std::vector<const engine::SpriteRenderer*> parts;
        for (const auto& part : instance->spriteRenderersForBounds)
            if (part) parts.push_back(part.get());
        if (!parts.empty()) return SpriteUtils::GetScreenRect(parts, *cam);
    }
    engine::SpriteRenderer* main = r->mainRenderer.get();
    // With no main renderer set, the sprite renderer on the animation renderer's own object stands
    // in.
    if (!main) main = r->GetComponent<engine::SpriteRenderer>();
    return main ? SpriteUtils::GetScreenRect(*main, *cam) : engine::Rect{};
}

// Tests only the main renderer and the shadow, not the parts of a template instance, so the answer
// can differ from what screenRect suggests.
bool InteractiveObject::isVisible() const {
    engine::Camera* cam = SceneCamera();
    SpriteAnimationRenderer* r = animationRenderer.get();
    if (!cam || !r) return false;
    const engine::PixelSize screen = ScreenManager::screenSize();
    const auto w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
    engine::SpriteRenderer* main = r->mainRenderer.get();
    if (!main) main = r->GetComponent<engine::SpriteRenderer>();
    if (!main || !SpriteUtils::IsPixelRectVisible(SpriteUtils::GetScreenRect(*main, *cam), w, h))
        return false;
    engine::SpriteRenderer* shadow = r->shadowRenderer.get();
    // A missing shadow does not count against the figure, but a shadow off the screen makes the
    // whole object invisible even while the figure is in view.
    return !shadow ||
           SpriteUtils::IsPixelRectVisible(SpriteUtils::GetScreenRect(*shadow, *cam), w, h);
}

}  // namespace game
