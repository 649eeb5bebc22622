// What the camera tests share: a headless screen of a chosen pixel size and a platform that
// reports a chosen dpi (or none), and a clean global shader state.
#pragma once
#include <optional>
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shader.h"
#include "engine/render/headless/HeadlessBackend.h"
#include "game/camera/ScreenManager.h"
#include "support/EngineTest.h"

namespace cameratest {

class CameraTest : public EngineTest {
protected:
    CameraTest() {
        engine::Shader::ClearGlobals();
        ReportDpi(std::nullopt);
    }
    ~CameraTest() override {
        game::ScreenManager::SetPlatformDpiSource({});
        engine::Shader::ClearGlobals();
        engine::Application::SetDevelopmentBuild(developmentBuild);
    }

    void SetScreen(int width, int height) {
        engine::RenderSystem::current().headless()->SetTargetSize({width, height});
    }
    // What the platform says about the display's dpi; nothing = not reported.
    void ReportDpi(std::optional<float> dpi) {
        game::ScreenManager::SetPlatformDpiSource([dpi] { return dpi; });
    }
    void SetScreen(int width, int height, float dpi) {
        SetScreen(width, height);
        ReportDpi(dpi);
    }
    game::ScreenManager* AddScreenManager() {
        return engine::GameObject::Create("Screen")->AddComponent<game::ScreenManager>();
    }

    bool developmentBuild = engine::Application::isDevelopmentBuild();
};

}  // namespace cameratest
