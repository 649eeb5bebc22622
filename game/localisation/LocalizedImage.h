// A button whose pictures change with the language (a title or a label drawn as an image):
// the sprites of the first set for the current language, else those it was designed with.
#pragma once
#include <string>
#include <vector>
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/render/SpriteRef.h"
#include "engine/ui/Button.h"

namespace game {

struct ImageSet {
    ENGINE_STRUCT(ImageSet)
    std::string language;
    engine::SpriteRef spriteNormal;
    engine::SpriteRef spriteHighlighted;
    engine::SpriteRef spritePressed;
    static void Reflect(engine::Reflector<ImageSet>& r);
};

class LocalizedImage : public engine::Component {
    ENGINE_CLASS(LocalizedImage, engine::Component)
public:
    std::vector<ImageSet> overrideImageSets;
    // Run-time: the button's own sprites, taken on creation, and the set shown.
    ImageSet defaultImageSet;
    ImageSet currentImageSet;
    engine::Ref<engine::ui::Button> button;

    void UpdateImage();

    static void Reflect(engine::Reflector<LocalizedImage>& r);
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::EventId languageListener_ = 0;
};

}  // namespace game
