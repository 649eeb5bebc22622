/*
 * Turns a label's text and settings into a bitmap, keeps that in a texture and draws it as one
 * quad. Regenerate() compares a key of the current inputs with the key of the last bitmap and does
 * the work when they differ; the canvas pass, bitmap() and BuildGeometry() all go through it, so
 * repeated calls are cheap. tint() reads the last bitmap as it stands, so it relies on such a call
 * having come before. Preferred sizes for layout have a cache of their own and need no bitmap.
 */
#include "engine/ui/Text.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldTraits.h"
#include "engine/render/Geometry.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

ENGINE_REGISTER(Text)

void Text::Reflect(Reflector<Text>& r) {
    r.Field("text", &Text::text)
        .Field("font", &Text::font)
        .Field("fontSize", &Text::fontSize)
        .Field("lineSpacing", &Text::lineSpacing)
        .Field("richText", &Text::richText)
        .Field("alignment", &Text::alignment)
        .Field("wrap", &Text::wrap)
        .Field("bestFit", &Text::bestFit)
        .Field("minSize", &Text::minSize)
        .Field("maxSize", &Text::maxSize);
}

TextSettings Text::settings() const {
    TextSettings s;
    s.font = font;
    s.fontSize = fontSize;
    s.lineSpacing = lineSpacing;
    s.alignment = alignment;
    s.wrap = wrap;
    s.richText = richText;
    s.bestFit = bestFit;
    s.minSize = minSize;
    s.maxSize = maxSize;
    // The canvas pass tells the label its root canvas; before that it is looked up.
    Canvas* c = canvas();
    // A canvas found by lookup may be nested, so its root supplies the scale.
    if (!c && (c = GetComponentInParent<Canvas>())) c = c->rootCanvas();
    s.pixelScale = c ? c->pixelScale() : 1.0f;
    // The negated test also catches NaN, so a NaN, zero or negative scale becomes 1.
    if (!(s.pixelScale > 0)) s.pixelScale = 1;
    return s;
}

// Gathers what the bitmap depends on. Alpha is stored as 1, so fading a label with colour tags
// leaves its key equal and its bitmap in use.
Text::Key Text::CurrentKey() const {
    Key k;
    k.text = text;
    k.settings = settings();
    RectTransform* rt = rectTransform();
    k.rectSize = rt ? rt->size() : Vec2{};
    // Only tagged text bakes its colour; a colour change of plain text is a tint.
    if (richText && text.find("<color=") != std::string::npos)
        k.rgb = {color.r, color.g, color.b, 1};
    return k;
}

void Text::Regenerate() const {
    Key k = CurrentKey();
    if (generated_ && k == key_) return;
    // The key is stored before generating, so a failed attempt is not repeated until an input
    // changes.
    key_ = std::move(k);
    generated_ = true;
    ++generations_;
    try {
        bitmap_ = TextGenerator::Generate(key_.text, color, key_.settings, key_.rectSize);
    } catch (const std::exception& e) {
        // A font that cannot be opened: the label shows nothing and says why, once per
        // change of what it shows.
        bitmap_ = TextBitmap{};
        Log::Error(DebugName() + ": cannot draw its text: " + e.what());
        return;
    }
    // The old texture stays when the new bitmap is empty; BuildGeometry() tests the bitmap as
    // well, so the old image is not drawn.
    if (bitmap_.image.empty()) return;
    if (texture_)
        texture_->SetImage(bitmap_.image);
    else
        texture_ = std::make_shared<Texture>("text '" + gameObject()->path() + "'", bitmap_.image);
}

const TextBitmap& Text::bitmap() const {
    Regenerate();
    return bitmap_;
}

int Text::fontSizeUsed() const {
    return bitmap().fontSize;
}

void Text::PrepareForCanvas(Canvas& root, int depth, float unscaledDelta, uint64_t pass) {
    Graphic::PrepareForCanvas(root, depth, unscaledDelta, pass);
    Regenerate();
}

void Text::CalculateLayoutInputHorizontal() {
    TextSettings s = settings();
    if (preferredFor_ == text && preferredSettings_ == s) return;
    preferredFor_ = text;
    preferredSettings_ = s;
    try {
        preferredWidth_ = TextGenerator::PreferredWidth(text, s);
    } catch (const std::exception&) {
        preferredWidth_ = 0;  // reported when the label is drawn
    }
    preferredHeightWidth_ = -1;  // the height must be measured again
}

void Text::CalculateLayoutInputVertical() {
    // Must run first: it brings preferredSettings_ up to date and, when the text or settings
    // changed, resets preferredHeightWidth_ so that the test below cannot keep an old height.
    CalculateLayoutInputHorizontal();
    RectTransform* rt = rectTransform();
    float width = rt ? rt->size().x : 0;
    if (preferredHeightWidth_ == width) return;
    preferredHeightWidth_ = width;
    try {
        preferredHeight_ = TextGenerator::PreferredHeight(text, preferredSettings_, width);
    } catch (const std::exception&) {
        preferredHeight_ = 0;
    }
}

float Text::preferredWidth() const {
    const_cast<Text*>(this)->CalculateLayoutInputHorizontal();
    return preferredWidth_;
}

float Text::preferredHeight() const {
    const_cast<Text*>(this)->CalculateLayoutInputVertical();
    return preferredHeight_;
}

Color Text::tint() const {
    // A baked bitmap already holds its colours, so white keeps them from being multiplied in
    // twice. With a baked colour of (1, 0, 0, 0.5) the base is (1, 1, 1, 0.5): alpha still applies
    // here.
    Color base = bitmap_.colorsBaked ? Color(1, 1, 1, color.a) : color;
    return base * tintColor();
}

RendererGeometry Text::BuildGeometry(std::vector<Vertex>& out) const {
    if (!laidOut()) return {};
    Regenerate();
    RectTransform* rt = rectTransform();
    if (!rt || bitmap_.image.empty() || !texture_) return {};
    Rect r = rt->rect();
    // The bitmap's rectangle is relative to the label's: with r.x = -50 and bitmap_.rect.x = 10
    // the quad starts at -40.
    Rect local{r.x + bitmap_.rect.x, r.y + bitmap_.rect.y, bitmap_.rect.width, bitmap_.rect.height};
    geometry::BoundsBuilder bounds;
    geometry::AppendQuad(out, bounds, transform()->localToWorldMatrix(), local, {0, 0, 1, 1},
                         Color32::From(tint()));
    return bounds.Finish(Topology::Quads);
}

}  // namespace engine::ui
