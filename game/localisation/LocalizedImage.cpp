/*
 * Swaps the three sprites of a button to suit the current language. Awake records the designed
 * sprites, Start applies a choice and then subscribes UpdateImage to the language event, and
 * OnDestroy ends that subscription. UpdateImage relies on the button reference found in Awake and
 * does nothing without it.
 */
#include "game/localisation/LocalizedImage.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/FieldTraits.h"
#include "engine/ui/Image.h"
#include "game/localisation/Localization.h"

namespace game {

ENGINE_REGISTER(LocalizedImage)

void ImageSet::Reflect(engine::Reflector<ImageSet>& r) {
    r.Field("language", &ImageSet::language)
        .Field("spriteNormal", &ImageSet::spriteNormal)
        .Field("spriteHighlighted", &ImageSet::spriteHighlighted)
        .Field("spritePressed", &ImageSet::spritePressed);
}

void LocalizedImage::Reflect(engine::Reflector<LocalizedImage>& r) {
    r.Field("overrideImageSets", &LocalizedImage::overrideImageSets)
        .Method("UpdateImage", &LocalizedImage::UpdateImage);
}

void LocalizedImage::Awake() {
    button = GetComponent<engine::ui::Button>();
    engine::ui::Button* b = button.get();
    if (!b) {
        engine::Log::Error("LocalizedImage on '" + gameObject()->path() +
                           "': no Button on the same object");
        return;
    }
    // These must be read before the first UpdateImage, which writes to the same fields of the
    // button.
    if (engine::ui::Image* image = b->image()) defaultImageSet.spriteNormal = image->sprite;
    defaultImageSet.spriteHighlighted = b->spriteState.highlightedSprite;
    defaultImageSet.spritePressed = b->spriteState.pressedSprite;
}

void LocalizedImage::Start() {
    UpdateImage();
    // The lambda holds a bare this, so the listener must not outlive the component; the id is kept
    // for OnDestroy.
    languageListener_ = Localization::OnLanguageChange().Add([this] { UpdateImage(); });
}

void LocalizedImage::OnDestroy() {
    Localization::OnLanguageChange().Remove(languageListener_);
}

void LocalizedImage::UpdateImage() {
    engine::ui::Button* b = button.get();
    if (!b) return;
    // Starting from the defaults undoes the previous language: with a set for "de" alone, going
    // from "de" to "fr" brings the designed sprites back.
    currentImageSet = defaultImageSet;
    const std::string& language = Localization::currentLanguage();
    for (const auto& set : overrideImageSets) {
        if (set.language == language) {
            // The set is taken whole, so a sprite left unset in it is not filled in from the
            // defaults.
            currentImageSet = set;
            break;
        }
    }
    if (engine::ui::Image* image = b->image()) image->sprite = currentImageSet.spriteNormal;
    b->spriteState.highlightedSprite = currentImageSet.spriteHighlighted;
    b->spriteState.pressedSprite = currentImageSet.spritePressed;
}

}  // namespace game
