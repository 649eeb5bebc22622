/*
 * Copies a sprite's pixels from its atlas page onto a transparent canvas of the sprite's full
 * size, putting back the margins that trimming removed. The result is kept in a map shared by all
 * calls, so later calls for the same live sprite return the same picture.
 */
#include "game/input/CursorImages.h"

#include <cmath>
#include <map>
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace game {

std::shared_ptr<const engine::CursorImage> CursorImageOf(const engine::SpriteRef& sprite) {
    if (!sprite || !sprite->texture()) return nullptr;
    // Keyed by the sprite; the weak handle tells a live sprite from a new one that took the
    // address of a freed one.
    struct Made {
        std::weak_ptr<const engine::Sprite> sprite;
        std::shared_ptr<const engine::CursorImage> image;
    };
    static std::map<const engine::Sprite*, Made> made;
    Made& slot = made[sprite.get()];
    if (slot.image && slot.sprite.lock() == sprite) return slot.image;

    const engine::Image& page = sprite->texture()->image();
    const engine::Rect r = sprite->textureRect();  // from the page's bottom-left
    const engine::SpriteBorder& trim = sprite->trim();
    auto image = std::make_shared<engine::CursorImage>();
    image->width = static_cast<int>(std::lround(sprite->rect().width));
    image->height = static_cast<int>(std::lround(sprite->rect().height));
    // Zero fill leaves the trimmed margins fully transparent, since the loop writes only the
    // packed pixels.
    image->rgba.assign(std::size_t(image->width) * image->height * 4, 0);
    const int w = static_cast<int>(std::lround(r.width));
    const int h = static_cast<int>(std::lround(r.height));
    const int left = static_cast<int>(std::lround(r.x));
    // Turns the bottom-left origin into a row from the top: on a page 1024 high, y 100 and height
    // 64 give 1024 - 100 - 64 = 860.
    const int top = page.height() - static_cast<int>(std::lround(r.y)) - h;
    const int toX = static_cast<int>(std::lround(trim.left));
    const int toY = static_cast<int>(std::lround(trim.top));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int dx = toX + x, dy = toY + y;
            // Sizes and margins are rounded separately and may overshoot: canvas 10.4 becomes 10,
            // while margin 2.5 and width 7.9 become 3 and 8, so column 10 must be skipped.
            if (dx < 0 || dy < 0 || dx >= image->width || dy >= image->height) continue;
            const engine::Color32 c = page.Pixel(left + x, top + y);
            uint8_t* out = &image->rgba[(std::size_t(dy) * image->width + dx) * 4];
            out[0] = c.r;
            out[1] = c.g;
            out[2] = c.b;
            out[3] = c.a;
        }
    slot = {sprite, image};
    return image;
}

}  // namespace game
