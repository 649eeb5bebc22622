// The title sub-scene's script: shows the title picture and waits for the first press, which
// plays the switch sound and raises onFinish (the data binds it to the sub-scene's ending).
// StartSequence is called by a designer event, usually the sub-scene's entrance.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/data/Asset.h"
#include "engine/data/DesignerEvent.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundDefinition.h"

namespace game {

class TitleState : public engine::Component {
    ENGINE_CLASS(TitleState, engine::Component)
public:
    engine::DesignerEvent<> onFinish;
    engine::Ref<engine::ui::Image> title;
    engine::Ref<engine::ui::Text> triggerText;
    engine::AssetRef<SoundDefinition> switchSound1;

    // Shows the title and waits, from this frame on, for the primary button or a touch to
    // go down. A second call while one waits restarts the wait (one press, one onFinish).
    void StartSequence();
    // The wait is under way.
    bool isWaiting() const { return sequence_.valid() && !sequence_.isDone(); }

    static void Reflect(engine::Reflector<TitleState>& r);

private:
    engine::Routine Sequence();
    engine::RoutineHandle sequence_;
};

}  // namespace game
