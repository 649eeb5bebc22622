/*
 * Runs one coroutine that shows the picture, checks for a press frame by frame, then plays the
 * sound and raises the event. StartSequence keeps its handle, through which a running wait can be
 * stopped.
 */
#include "game/scenes/TitleState.h"

#include "engine/core/GameObject.h"
#include "engine/data/FieldTraits.h"
#include "engine/input/Input.h"

namespace game {

ENGINE_REGISTER(TitleState)

void TitleState::Reflect(engine::Reflector<TitleState>& r) {
    r.Field("onFinish", &TitleState::onFinish)
        .Field("title", &TitleState::title)
        .Field("triggerText", &TitleState::triggerText)
        .Field("switchSound1", &TitleState::switchSound1)
        .Method("StartSequence", &TitleState::StartSequence);
}

namespace {

// The primary button, or any touch, went down in this frame.
bool PressBegan() {
    // Only the frame in which a press starts counts, so a button or finger already held down does
    // not finish the title.
    if (engine::Input::GetMouseButtonDown(0)) return true;
    for (const engine::Touch& touch : engine::Input::touches())
        if (touch.phase == engine::TouchPhase::Began) return true;
    return false;
}

}  // namespace

void TitleState::StartSequence() {
    if (sequence_.valid()) sequence_.Stop();
    sequence_ = StartRoutine(Sequence());
}

engine::Routine TitleState::Sequence() {
    if (title) title->gameObject()->SetActive(true);
    if (triggerText) triggerText->gameObject()->SetActive(false);
    while (!PressBegan()) co_await engine::NextFrame{};
    // The sound is optional; onFinish is raised with or without it.
    if (SoundDefinition* sound = switchSound1.get()) sound->Play(gameObject());
    onFinish.Invoke();
}

}  // namespace game
