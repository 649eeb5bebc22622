/*
 * Drives the static Platform and Display calls with fakes in place of the desktop, so that no
 * browser or window is opened. A test installs a hook or an override, makes the call, then checks
 * what reached the fake and what a LogCapture recorded. Hooks and overrides belong to the whole
 * process, so tests that set one clear it again with nullptr, nullopt or an empty set of hooks.
 * Locale names and URL escaping need no such setup and are checked as plain input and output.
 */
#include <gtest/gtest.h>

#include <vector>
#include "engine/core/Log.h"
#include "engine/platform/DeviceLanguage.h"
#include "engine/platform/Display.h"
#include "engine/platform/OpenUrl.h"
#include "engine/platform/Platform.h"
#include "engine/platform/TextSharing.h"

using namespace engine;

namespace {
// Records the links that would have gone to the browser.
class OpenUrlTest : public ::testing::Test {
protected:
    // The opener stands in for the browser. Returning true reports success; the unnamed second
    // string is where an opener would put the reason for a failure.
    OpenUrlTest() {
        Platform::SetUrlOpener([this](const std::string& url, std::string&) {
            opened.push_back(url);
            return true;
        });
    }
    // The opener captured `this`, so it has to go before the fixture does. Left in place, a later
    // OpenURL would write into a destroyed vector.
    ~OpenUrlTest() override { Platform::SetUrlOpener(nullptr); }
    std::vector<std::string> opened;
    LogCapture log;
};
}  // namespace

TEST_F(OpenUrlTest, HttpAndHttpsLinksOpen) {
    const char* links[] = {"https://www.facebook.com/sharer/sharer.php?u=https%3A%2F%2Fexample.org",
                           "http://example.org", "HTTPS://Example.org/path#part"};
    for (const char* link : links) EXPECT_TRUE(Platform::OpenURL(link)) << link;
    // Compared as exact strings in order: links are handed on as given, and the upper-case scheme
    // is accepted without being rewritten.
    EXPECT_EQ(opened, std::vector<std::string>(std::begin(links), std::end(links)));
    EXPECT_EQ(log.entries().size(), 0u);
}

TEST_F(OpenUrlTest, EverythingElseIsRefusedWithAWarningNamingIt) {
    // Covers other schemes, a web scheme with no host after it, a space or line break inside the
    // link, a missing scheme and an empty string.
    const char* refused[] = {"file:///etc/passwd",
                             "javascript:alert(1)",
                             "mailto:a@b.c",
                             "market://details?id=x",
                             "https://",
                             "https:///path",
                             "ftp://example.org",
                             "https://exa mple.org",
                             "https://example.org/\n",
                             "www.example.org",
                             ""};
    for (const char* link : refused) {
        // Cleared for each link so that a warning left by an earlier one cannot satisfy the check.
        log.Clear();
        EXPECT_FALSE(Platform::OpenURL(link)) << link;
        EXPECT_TRUE(
            log.Contains(LogLevel::Warning, "refused to open link '" + std::string(link) + "'"))
            << link;
    }
    EXPECT_TRUE(opened.empty());
}

TEST_F(OpenUrlTest, ABrowserThatFailsIsReported) {
    // Replaces the fixture's recording opener for this test. The text it puts in `failure` must
    // come out at the end of the warning, after the colon.
    Platform::SetUrlOpener([](const std::string&, std::string& failure) {
        failure = "no browser";
        return false;
    });
    EXPECT_FALSE(Platform::OpenURL("https://example.org"));
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning, "could not open link 'https://example.org': no browser"));
}

TEST(TextSharing, UnavailableOnDesktopWithOneWarningNamingThePlatform) {
    LogCapture log;
    Platform::SetTextSharer(nullptr);
    EXPECT_FALSE(Platform::isTextSharingAvailable());
    EXPECT_FALSE(Platform::ShareText("I love Quillet."));
    EXPECT_FALSE(Platform::ShareText("again"));
    // Two refused ShareText calls leave one warning between them, so a game that keeps asking does
    // not fill the log.
    ASSERT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "text sharing is not available on LinuxPlayer"));

    std::string shared;
    // With a sharer installed the text must arrive unchanged, line break included, and the
    // sharer's result becomes that of ShareText.
    Platform::SetTextSharer([&](const std::string& text) {
        shared = text;
        return true;
    });
    EXPECT_TRUE(Platform::ShareText("I love Quillet.\nhttps://example.org"));
    EXPECT_EQ(shared, "I love Quillet.\nhttps://example.org");
    // The lambda refers to the local `shared`, so it must be removed before the test returns.
    Platform::SetTextSharer(nullptr);
}

TEST(PlatformKind, IsTheBuildsUnlessOverridden) {
    EXPECT_EQ(Platform::kind(), PlatformKind::LinuxPlayer);
    Platform::OverrideKind(PlatformKind::Android);
    EXPECT_EQ(Platform::kind(), PlatformKind::Android);
    // An empty optional ends the override and brings back the build's own kind, which later tests
    // rely on.
    Platform::OverrideKind(std::nullopt);
    EXPECT_EQ(Platform::kind(), PlatformKind::LinuxPlayer);
    EXPECT_STREQ(PlatformKindName(PlatformKind::WebGLPlayer), "WebGLPlayer");
}

TEST(Platform, DesktopHasNoInstallerAndAVersionFromTheBuild) {
    EXPECT_EQ(Platform::installerName(), "");
    // An override takes the place of the empty name a desktop build reports, until nullopt removes
    // it.
    Platform::OverrideInstallerName("com.amazon.venezia");
    EXPECT_EQ(Platform::installerName(), "com.amazon.venezia");
    Platform::OverrideInstallerName(std::nullopt);
    // The build passes the project's version; an unversioned build would say so.
    EXPECT_EQ(Platform::applicationVersion().find("unversioned"), std::string::npos);
    EXPECT_FALSE(Platform::applicationVersion().empty());
}

// One locale string as a system might report it, and the language name expected for it.
struct LocaleCase {
    const char* locale;
    const char* name;
};

class DeviceLanguageName : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(DeviceLanguageName, OfLocale) {
    EXPECT_EQ(LanguageNameOfLocale(GetParam().locale), GetParam().name);
}

// The cases mix separators ('_' and '-'), letter case and encoding suffixes. Chinese alone depends
// on more than the language code: plain "zh" and "zh_CN" give the simplified form, while a TW
// region or a Hant script gives the traditional one. "C", "POSIX", an empty string and a code with
// no entry all give "Unknown".
INSTANTIATE_TEST_SUITE_P(
    Locales, DeviceLanguageName,
    ::testing::Values(
        LocaleCase{"en", "English"}, LocaleCase{"de_DE", "German"}, LocaleCase{"fr-CA", "French"},
        LocaleCase{"pt_BR.UTF-8", "Portuguese"}, LocaleCase{"ES", "Spanish"},
        LocaleCase{"nb_NO", "Norwegian"}, LocaleCase{"zh_CN", "ChineseSimplified"},
        LocaleCase{"zh", "ChineseSimplified"}, LocaleCase{"zh_TW", "ChineseTraditional"},
        LocaleCase{"zh-Hant-HK", "ChineseTraditional"}, LocaleCase{"ja_JP", "Japanese"},
        LocaleCase{"C", "Unknown"}, LocaleCase{"POSIX", "Unknown"}, LocaleCase{"", "Unknown"},
        LocaleCase{"tlh", "Unknown"}));

TEST(DeviceLanguage, CanBeOverriddenForTests) {
    Platform::OverrideDeviceLanguage("German");
    EXPECT_EQ(Platform::deviceLanguage(), "German");
    Platform::OverrideDeviceLanguage(std::nullopt);
}

TEST(Display, AskingWithoutAWindowWarnsOncePerKindOfRequest) {
    LogCapture log;
    // Empty hooks mean that no window is open. Queries then answer with false or a size of 0 by 0.
    Display::SetHooks({});
    EXPECT_FALSE(Display::isFullScreen());
    Display::SetFullScreen(true);
    Display::SetFullScreen(false);
    EXPECT_EQ(Display::windowSize(), (PixelSize{0, 0}));
    EXPECT_EQ(Display::displayResolution(), (PixelSize{0, 0}));
    // Five calls were made but only two warnings are left; the second SetFullScreen adds none.
    ASSERT_EQ(log.Count(LogLevel::Warning), 2);
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "full screen cannot be switched on LinuxPlayer: no window is open"));
}

TEST(Display, ResolutionRequestsGoToTheWindowsHooks) {
    // Starts in full screen, so the first SetResolution has to leave that mode as well as set a
    // size.
    struct Fake {
        bool fullScreen = true;
        PixelSize size{1920, 1080};
    } window;
    // These hooks refer to the local `window`, which is why the test ends by installing empty
    // ones.
    Display::SetHooks({
        .isFullScreen = [&] { return window.fullScreen; },
        .setFullScreen = [&](bool on) { window.fullScreen = on; },
        .setWindowSize =
            [&](int w, int h) {
                window.size = {w, h};
            },
        .windowSize = [&] { return window.size; },
        .displayResolution =
            [] {
                return PixelSize{1920, 1080};
            },
    });
    Display::SetResolution(800, 500, false);
    EXPECT_FALSE(Display::isFullScreen());
    EXPECT_EQ(Display::windowSize(), (PixelSize{800, 500}));
    // Full screen keeps the display's own resolution; the size asked for is not applied.
    Display::SetResolution(640, 480, true);
    EXPECT_TRUE(Display::isFullScreen());
    EXPECT_EQ(Display::windowSize(), (PixelSize{800, 500}));
    EXPECT_EQ(Display::displayResolution(), (PixelSize{1920, 1080}));
    Display::SetHooks({});
}

TEST(EscapeUrlComponent, KeepsOnlyUnreservedCharacters) {
    // A space becomes %20 rather than '+', and the line break becomes %0A. Reserved characters
    // such as ':', '/', '?', '=' and '&' are escaped too, so a whole link can travel as one query
    // value.
    EXPECT_EQ(Platform::EscapeUrlComponent("I love Quillet. \nhttps://example.org/a?b=c&d"),
              "I%20love%20Quillet.%20%0Ahttps%3A%2F%2Fexample.org%2Fa%3Fb%3Dc%26d");
    EXPECT_EQ(Platform::EscapeUrlComponent("AZaz09-_.~"), "AZaz09-_.~");
    // UTF-8 goes byte by byte: "ü" is C3 BC.
    EXPECT_EQ(Platform::EscapeUrlComponent("\xC3\xBC+%"), "%C3%BC%2B%25");
}
