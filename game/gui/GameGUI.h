// The GUI root: it holds the second state machine, whose states are the screens (start,
// play, level menu, credits), and the loading display.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/core/ObjectFSM.h"

namespace game {

class GameGUI : public engine::Component {
    ENGINE_CLASS(GameGUI, engine::Component)
public:
    engine::Ref<ObjectFSM> fsm;
    engine::Ref<engine::GameObject> loading;

    static GameGUI* instance() { return instance_.get(); }
    // Shows or hides the loading display (its flag changes only when it differs).
    static void ShowLoading(bool show);
    // The GUI machine, or null without a GUI.
    static ObjectFSM* machine();

    static void Reflect(engine::Reflector<GameGUI>& r);
    void Awake() override;

private:
    static inline engine::Ref<GameGUI> instance_;
};

}  // namespace game
