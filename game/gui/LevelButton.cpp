/*
 * Matches a level button to the stored progress every frame and answers its press. Update compares
 * sceneId with the progress to choose picture, lock and frame. OnButtonPress either returns to
 * play or leaves the level number in GUIStartGame's static field and switches to the start screen.
 */
#include "game/gui/LevelButton.h"

#include <cmath>
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldTraits.h"
#include "engine/input/Input.h"
#include "game/core/GameScene.h"
#include "game/core/Progress.h"
#include "game/gui/GUIPlay.h"
#include "game/gui/GUIStartGame.h"
#include "game/gui/GameGUI.h"

namespace game {

ENGINE_REGISTER(LevelButton)

void LevelButton::Reflect(engine::Reflector<LevelButton>& r) {
    r.Field("sceneId", &LevelButton::sceneId)
        .Field("image", &LevelButton::image)
        .Field("solvedImage", &LevelButton::solvedImage)
        .Field("frame", &LevelButton::frame)
        .Field("unlockedFrame", &LevelButton::unlockedFrame)
        .Field("lockedFrame", &LevelButton::lockedFrame)
        .Method("OnButtonPress", &LevelButton::OnButtonPress);
}

void LevelButton::Start() {
    button = GetComponent<engine::ui::Button>();
}

void LevelButton::Update() {
    // With p at 3, levels 0 to 2 show the solved picture, level 3 shows its own and can be
    // pressed, and level 4 onwards has its picture off, its button disabled and the locked frame.
    int p = Progress::levelProgress();
    if (engine::ui::Image* picture = image.get()) {
        picture->overrideSprite = sceneId < p ? solvedImage : nullptr;
        picture->SetEnabled(p >= sceneId);
    }
    if (engine::ui::Button* b = button.get()) b->SetInteractable(p >= sceneId);
    if (engine::ui::Image* f = frame.get()) {
        f->sprite = p < sceneId ? lockedFrame : unlockedFrame;
        // The level being played blinks, a tenth of a second each way, on real time.
        bool current = sceneId == GameScene::lastEnteredScene;
        // At 12.34 seconds, 123.4 modulo 2 is 1.4, so the button is small; at 12.44 seconds the
        // remainder is 0.4 and it is back at full size.
        bool small = current && std::fmod(engine::Time::realtimeSinceStartup() * 10, 2.0) > 1;
        float s = small ? kBlinkScale : 1.0f;
        f->transform()->SetLocalScale({s, s, 1});
    }
}

void LevelButton::OnButtonPress() {
    ObjectFSM* gui = GameGUI::machine();
    if (!gui) return;
    if (sceneId == GameScene::lastEnteredScene && !engine::Input::GetKey(engine::Key::LeftShift)) {
        gui->SetStateByType<GUIPlay>();
        return;
    }
    // Set before the switch, because entering the start screen launches the routine that reads it.
    GUIStartGame::sceneIdToLoad = sceneId;
    gui->SetStateByType<GUIStartGame>();
}

}  // namespace game
