// Screen metrics by physical size: the display's dpi (from the platform, a designer
// fallback, or a development override), the picture's size in inches, whether the screen
// counts as small (phones), the two device scale factors, and the resolution events raised
// when the pixel size changes. All queries are static and answer without a ScreenManager.
#pragma once
#include <functional>
#include <optional>
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/render/PixelSize.h"

namespace game {

class ScreenManager : public engine::Component {
    ENGINE_CLASS(ScreenManager, engine::Component)
public:
    // Picture heights in inches of two reference phones.
    static constexpr float iPhone6PlusSize = 2.7032668590545654f;
    static constexpr float iphone13ProMaxSize = 2.813493490219116f;
    // The dpi used when neither the platform nor a ScreenManager gives one.
    static constexpr float kFallbackDpi = 72;
    static constexpr float kSmallScreenScale = 1;
    static constexpr float kBigScreenScale = 0.5555f;

    // Takes effect in development builds only.
    bool doOverrideDpi = false;
    float overrideDpi = 458;
    // When the platform reports no dpi.
    float defaultDpi = 92;
    // A picture lower than this (inches) is a small screen.
    float bigScreenSize = iphone13ProMaxSize;
    // The pixel size seen last.
    float lastWidth = 0;
    float lastHeight = 0;

    static void Reflect(engine::Reflector<ScreenManager>& r);

    // The one ScreenManager: set on creation, else looked up among the loaded objects.
    static ScreenManager* instance();

    static float physicalDpi();
    // Of the main camera's viewport when there is a main camera, else of the screen.
    static float physicalWidth();
    static float physicalHeight();
    static float physicalBigScreenSize();
    static bool IsSmallScreen();
    // The same rule on the whole screen, whatever the letterbox cut: the letterbox itself
    // decides by it, or its own cut would change its next decision.
    static bool IsSmallWholeScreen();
    static float smallScreenScale() { return kSmallScreenScale; }
    static float bigScreenScale() { return kBigScreenScale; }
    // Pixel width ÷ height of the screen (1 while there is no screen size).
    static float screenRatio();

    // Raised on creation, before the first frame, and in the frame the pixel size changes;
    // the late one right after, for listeners that depend on the first ones.
    static engine::Event<>& OnResolutionChanged();
    static engine::Event<>& OnResolutionChangedLate();

    // The pixels the picture is drawn into (the window's drawable, or the headless target).
    static engine::PixelSize screenSize();
    // Where the platform's dpi comes from: the open window's display by default. Tests and
    // the headless runner stand in for a device here; an empty function restores the default.
    static void SetPlatformDpiSource(std::function<std::optional<float>()> source);
    static std::optional<float> platformDpi();

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    static void RaiseResolutionEvents();
    static inline engine::Ref<ScreenManager> instance_;
};

}  // namespace game
