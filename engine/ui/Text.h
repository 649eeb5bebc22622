// A label: text in a font and size, coloured (rich-text colour tags included), aligned in
// its rectangle, wrapped to its width, optionally shrunk to fit (best fit). The text is
// rasterised into a texture of its own when it, its size, its rectangle, the canvas scale
// or (for text with colour tags) its colour changes, and drawn as one quad.
#pragma once
#include <string>
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/TextAnchorNames.h"
#include "engine/ui/text/TextGenerator.h"

namespace engine::ui {

class Text final : public Graphic, public ILayoutElement {
    ENGINE_CLASS(Text, Graphic)
public:
    std::string text;
    FontRef font;  // null: Font::Default()
    int fontSize = 14;
    float lineSpacing = 1;
    bool richText = true;
    TextAnchor alignment = TextAnchor::UpperLeft;
    // Wrap at the rectangle's width; false: lines run on past it.
    bool wrap = true;
    // Shrink (or grow) to the largest size in [minSize, maxSize] that fits the rectangle.
    bool bestFit = false;
    int minSize = 10;
    int maxSize = 40;

    static void Reflect(Reflector<Text>& r);

    // The settings the text is laid out with (the canvas's pixel scale included).
    TextSettings settings() const;
    // The size drawn: fontSize, or best fit's choice. Current after the canvas pass.
    int fontSizeUsed() const;
    // The bitmap as last generated (regenerated first when an input changed).
    const TextBitmap& bitmap() const;
    const TexturePtr& texture() const { return texture_; }
    // How many times the bitmap was made: lets tests see the cache at work.
    int generationCount() const { return generations_; }

    // Layout: the width of the text unwrapped, the height wrapped at the current width.
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    float minWidth() const override { return 0; }
    float minHeight() const override { return 0; }
    float preferredWidth() const override;
    float preferredHeight() const override;

    RendererGeometry BuildGeometry(std::vector<Vertex>& out) const override;
    TexturePtr drawnTexture() const override { return texture_; }
    Color tint() const override;

    void PrepareForCanvas(Canvas& root, int depth, float unscaledDelta, uint64_t pass) override;

private:
    struct Key {
        std::string text;
        TextSettings settings;
        Vec2 rectSize;
        Color rgb;  // only for text with colour tags
        bool operator==(const Key&) const = default;
    };
    Key CurrentKey() const;
    void Regenerate() const;

    mutable Key key_;
    mutable bool generated_ = false;
    mutable TextBitmap bitmap_;
    mutable TexturePtr texture_;
    mutable int generations_ = 0;
    mutable std::string preferredFor_;
    mutable TextSettings preferredSettings_;
    mutable float preferredWidth_ = 0;
    mutable float preferredHeightWidth_ = -1;
    mutable float preferredHeight_ = 0;
};

}  // namespace engine::ui
