// The base of every drawn widget (images, labels): a colour, whether pointer ray casts hit
// it, and a tint that transitions fade (button states, toggle marks) multiplied over the
// colour. It is a Renderer: the canvas pass gives it its sorting (the canvas's layer, and
// orders following the hierarchy) and the render system draws it with the cameras.
#pragma once
#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/render/Renderer.h"

namespace engine::ui {

class Canvas;
class RectTransform;

class Graphic : public Renderer {
    ENGINE_CLASS(Graphic, Renderer)
public:
    Color color = Color::White();
    // False: pointer ray casts pass through it (a decoration over a button).
    bool raycastTarget = true;

    static void Reflect(Reflector<Graphic>& r);

    RectTransform* rectTransform() const;
    // The root canvas it was last laid out in (null before, or outside any canvas).
    Canvas* canvas() const { return canvas_.get(); }
    // Its place in the canvas's drawing order: higher draws over lower.
    int depth() const { return depth_; }

    // Fades the tint to `target` over `duration` seconds of real time (0: at once).
    void CrossFadeColor(Color target, float duration, bool useAlpha = true);
    void CrossFadeAlpha(float alpha, float duration);
    Color tintColor() const { return tint_; }
    // colour × tint: what the vertices carry.
    Color tint() const override { return color * tint_; }
    DrawKind drawKind() const override { return DrawKind::Custom; }

    // Whether a point of its own space hits it (the rectangle, by default).
    virtual bool HitTest(Vec2 localPoint) const;
    // World to its own space as of the last canvas pass (made once per pass, on demand).
    const Matrix4& worldToLocalAtLastPass() const;

    // The canvas pass: this frame's canvas, drawing order and real-time step.
    virtual void PrepareForCanvas(Canvas& root, int depth, float unscaledDelta, uint64_t pass);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // The sortingOrder the canvas pass gives widget number `depth` of a canvas whose
    // sorting order is `canvasOrder`: canvases apart, hierarchy order within one.
    static int DrawOrder(int canvasOrder, int depth);
    static constexpr int kMaxWidgetsPerCanvas = 1 << 15;

protected:
    // True when the last canvas pass reached it (so it belongs to a canvas this frame).
    bool laidOut() const;

private:
    Ref<Canvas> canvas_;
    int depth_ = -1;
    uint64_t pass_ = 0;
    mutable uint64_t inversePass_ = 0;
    mutable Matrix4 worldToLocal_;
    Color tint_ = Color::White();
    Color fadeFrom_ = Color::White(), fadeTo_ = Color::White();
    float fadeTime_ = 0, fadeDuration_ = 0;
};

}  // namespace engine::ui
