/*
 * Turns pixels into inches and tells the game when the resolution changes. The dpi comes from an
 * override, the platform or a default, in that order, and the small-screen tests compare a height
 * in inches with the big-screen size. Update polls the render target's size and raises two events
 * in a fixed order. The queries and events are static, so they also work while no manager exists.
 */
#include "game/camera/ScreenManager.h"

#include "engine/core/Application.h"
#include "engine/core/Find.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/data/FieldTraits.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"

namespace game {

ENGINE_REGISTER(ScreenManager)

namespace {
// Held in a function so that it is constructed on first use, whichever static initializer asks for
// it first.
std::function<std::optional<float>()>& DpiSource() {
    static std::function<std::optional<float>()> source;
    return source;
}

// The height and width the physical size is measured on: the main camera's picture, which
// the aspect limits may have cut, or the whole screen.
engine::Vec2 MeasuredPixels() {
    if (engine::Camera* main = engine::Camera::main()) {
        engine::Rect r = main->pixelRect();
        return {r.width, r.height};
    }
    engine::PixelSize s = ScreenManager::screenSize();
    return {static_cast<float>(s.width), static_cast<float>(s.height)};
}
}  // namespace

void ScreenManager::Reflect(engine::Reflector<ScreenManager>& r) {
    // Early, so that a resolution change reaches its listeners before their own updates.
    r.Field("doOverrideDpi", &ScreenManager::doOverrideDpi)
        .Field("overrideDpi", &ScreenManager::overrideDpi)
        .Field("defaultDpi", &ScreenManager::defaultDpi)
        .ExecutionOrder(-800);
}

ScreenManager* ScreenManager::instance() {
    // Searches on demand, so a caller that runs before this component's Awake still gets the
    // scene's settings.
    if (!instance_ && engine::Runtime::currentOrNull())
        instance_ = engine::FindObjectOfType<ScreenManager>();
    return instance_.get();
}

// Belongs to no manager object, so listeners can subscribe before one exists and stay subscribed
// when it goes.
engine::Event<>& ScreenManager::OnResolutionChanged() {
    static engine::Event<> e;
    return e;
}

engine::Event<>& ScreenManager::OnResolutionChangedLate() {
    static engine::Event<> e;
    return e;
}

engine::PixelSize ScreenManager::screenSize() {
    if (!engine::Runtime::currentOrNull()) return {};
    return engine::RenderSystem::current().targetSize();
}

void ScreenManager::SetPlatformDpiSource(std::function<std::optional<float>()> source) {
    DpiSource() = std::move(source);
}

std::optional<float> ScreenManager::platformDpi() {
    // An installed source replaces the window completely: if it returns nothing, the display is
    // not asked.
    if (DpiSource()) return DpiSource()();
    engine::Window* w = engine::Window::current();
    if (!w) return std::nullopt;
    std::optional<float> dpi = w->displayDpi();
    // Static, so the message appears once per run however often the dpi is queried.
    static bool warned = false;
    if (!dpi && !warned) {
        warned = true;
        engine::Log::Warning("The display reports no dpi on video driver '" + w->videoDriver() +
                             "': screen sizes use the designer's defaultDpi");
    }
    return dpi;
}

float ScreenManager::physicalDpi() {
    ScreenManager* sm = instance();
    // The override counts in development builds only; other builds ignore it even when it is
    // switched on.
    if (sm && sm->doOverrideDpi && engine::Application::isDevelopmentBuild())
        return sm->overrideDpi;
    // A dpi of 0 or less counts as not reported.
    if (std::optional<float> dpi = platformDpi(); dpi && *dpi > 0) return *dpi;
    return sm ? sm->defaultDpi : kFallbackDpi;
}

float ScreenManager::physicalWidth() {
    return MeasuredPixels().x / physicalDpi();
}

float ScreenManager::physicalHeight() {
    return MeasuredPixels().y / physicalDpi();
}

float ScreenManager::physicalBigScreenSize() {
    ScreenManager* sm = instance();
    return sm ? sm->bigScreenSize : iPhone6PlusSize;
}

// Measures the main camera's picture, which may already be cut, so the answer can change with the
// viewport.
bool ScreenManager::IsSmallScreen() {
    return physicalHeight() < physicalBigScreenSize();
}

// Measures the whole target instead. ConstrainAspect picks its limits by this; with the cut
// picture its own result would feed back into the choice. At 200 dpi, 1000 pixels cut to 900 are 5
// inches whole but 4.5 cut, so a limit of 4.8 would separate the two tests.
bool ScreenManager::IsSmallWholeScreen() {
    engine::PixelSize s = screenSize();
    return static_cast<float>(s.height) / physicalDpi() < physicalBigScreenSize();
}

float ScreenManager::screenRatio() {
    engine::PixelSize s = screenSize();
    // A height of 0 would divide by zero, so the ratio then counts as square.
    return s.height > 0 ? static_cast<float>(s.width) / static_cast<float>(s.height) : 1.0f;
}

// Late listeners run after the whole first round, so they can read what its handlers have updated.
void ScreenManager::RaiseResolutionEvents() {
    OnResolutionChanged().Raise();
    OnResolutionChangedLate().Raise();
}

void ScreenManager::Awake() {
    instance_ = this;
    RaiseResolutionEvents();
}

void ScreenManager::Start() {
    // Raised again for listeners that subscribed after Awake.
    RaiseResolutionEvents();
}

void ScreenManager::Update() {
    engine::PixelSize s = screenSize();
    auto w = static_cast<float>(s.width), h = static_cast<float>(s.height);
    // Compares pixels only, so a change of dpi at the same size raises nothing.
    if (w == lastWidth && h == lastHeight) return;
    lastWidth = w;
    lastHeight = h;
    RaiseResolutionEvents();
}

}  // namespace game
