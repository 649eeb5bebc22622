// A small user interface on the headless renderer: canvases, widgets placed by their
// RectTransforms, scripted input, and frames stepped on the virtual clock.
#pragma once
#include <string>
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/headless/HeadlessBackend.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "support/EngineTest.h"

class UITest : public EngineTest {
protected:
    // The headless screen: 1024 × 768 pixels.
    static constexpr float kScreenW = 1024, kScreenH = 768;

    engine::ScriptedInput input;

    // An overlay canvas covering the screen, one canvas unit per pixel.
    engine::ui::Canvas* OverlayCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        auto* go = engine::GameObject::Create(name);
        auto* canvas = go->AddComponent<engine::ui::Canvas>();
        canvas->sortingOrder = sortingOrder;
        return canvas;
    }

public:
    // An object whose rectangle's lower-left corner is at `lowerLeft` of its parent's
    // lower-left corner (anchors and pivot at the lower left), `size` big.
    static engine::GameObject* Widget(const std::string& name, engine::GameObject* parent,
                                      engine::Vec2 lowerLeft, engine::Vec2 size) {
        auto* go = engine::GameObject::Create(name, parent->transform());
        auto* rt = engine::ui::RectTransform::Ensure(go);
        rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
        rt->anchoredPosition = lowerLeft;
        rt->sizeDelta = size;
        return go;
    }

    static engine::ui::Image* ImageWidget(const std::string& name, engine::GameObject* parent,
                                          engine::Vec2 lowerLeft, engine::Vec2 size) {
        return Widget(name, parent, lowerLeft, size)->AddComponent<engine::ui::Image>();
    }

protected:
    static void Layout() { engine::ui::Canvas::ForceUpdateCanvases(); }
    void Frame() { runtime.StepFrame(); }
    // The pass of the render system's last frame drawn by `camera`, or null.
    static const engine::CameraPass* PassOf(const engine::Camera* camera) {
        for (auto& pass : engine::RenderSystem::current().lastFrame().passes)
            if (pass.camera.get() == camera) return &pass;
        return nullptr;
    }
};
