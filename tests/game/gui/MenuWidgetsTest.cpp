// The menu's small widgets: the confirmation box, links that ask first, the rate button's
// store, sharing addresses, pages and the credits roll that ends its sub-scene.
#include <gmock/gmock.h>
#include <string>
#include <vector>
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/DataPaths.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/OpenUrl.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/Game.h"
#include "game/core/ObjectFSM.h"
#include "game/core/SubSceneState.h"
#include "game/gui/ConfirmDialog.h"
#include "game/gui/Credits.h"
#include "game/gui/OpenUrlButtonHandler.h"
#include "game/gui/Pages.h"
#include "game/gui/QuitButton.h"
#include "game/gui/Sharing.h"
#include "game/gui/UIRateButton.h"
#include "game/input/InputManager.h"
#include "game/localisation/Localization.h"
#include "support/EngineTest.h"

using engine::GameObject;
using ::testing::ElementsAre;

namespace {

// Runs the menu's widgets against replaced surroundings: a small string table in a temporary
// directory and a URL opener that records addresses instead of opening them. Widgets that ask
// first share one dialog: they open it with their callbacks, the test answers by key or through
// Yes and No, and the effect shows in the recorded addresses, the answers or the quit flag. Quit
// flag, language, platform and installer are global, so the destructor resets them for the next
// test.
class MenuWidgetsTest : public EngineTest {
protected:
    MenuWidgetsTest() {
        engine::Application::ClearQuitRequest();
        game::Localization::ResetToDefaults();
        engine::DataPaths::SetRoots({dir.path()});
        // The first column is the key a widget passes, the second the English text a label shows.
        // Text that is not a key, such as "plain words", has to be passed as not localized.
        dir.Write("text/strings.csv", "key,en\nmenu_popup_quit?,Quit the game?\nask,Leave?\n");
        dir.Write("text/languages", "English en\n");
        // Returning true reports the address as opened, so the widgets go on as after a real
        // success.
        engine::Platform::SetUrlOpener([this](const std::string& url, std::string&) {
            opened.push_back(url);
            return true;
        });
        GameObject* box = GameObject::Create("Box");
        box->SetActive(false);
        dialog = box->AddComponent<game::ConfirmDialog>();
        dialog->mainText = Label("Main", box);
        dialog->smallText = Label("Small", box);
    }
    ~MenuWidgetsTest() override {
        // The opener captures this fixture, so it has to be taken out before the fixture is gone.
        engine::Platform::SetUrlOpener(nullptr);
        engine::Platform::OverrideKind(std::nullopt);
        engine::Platform::OverrideInstallerName(std::nullopt);
        engine::Application::ClearQuitRequest();
        game::Localization::ResetToDefaults();
        testsupport::UseBuildData();
    }
    game::LocalizedText* Label(const char* name, GameObject* parent) {
        GameObject* go = GameObject::Create(name, parent->transform());
        // The Text is added first so that the LocalizedText finds it on its own object. Nothing
        // here sets textComponent by hand, and Shown reads through it.
        go->AddComponent<engine::ui::Text>();
        return go->AddComponent<game::LocalizedText>();
    }
    std::string Shown(const engine::Ref<game::LocalizedText>& l) {
        return l->textComponent->text;
    }

    testsupport::TempDir dir;
    game::ConfirmDialog* dialog = nullptr;
    std::vector<std::string> opened;
    std::vector<std::string> answers;
};

TEST_F(MenuWidgetsTest, TheFirstRequestWinsAndReturnOrEscapeAnswers) {
    // A flag follows each text: true looks it up as a key, false shows it as it stands. The two
    // callbacks are for yes and for no.
    dialog->OpenDialog("menu_popup_quit?", true, "plain words", false,
                       [this] { answers.push_back("first yes"); },
                       [this] { answers.push_back("first no"); });
    // The box is still open, so this request is dropped whole: the texts stay those of the first
    // one, and "second yes" never reaches the answers.
    dialog->OpenDialog("ask", true, "", false, [this] { answers.push_back("second yes"); }, {});
    EXPECT_TRUE(dialog->isDialogActive());
    EXPECT_EQ(Shown(dialog->mainText), "Quit the game?");
    EXPECT_EQ(Shown(dialog->smallText), "plain words");

    engine::ScriptedInput keys;
    keys.KeyDown(engine::Key::Return);
    runtime.StepFrame();
    EXPECT_THAT(answers, ElementsAre("first yes"));
    EXPECT_FALSE(dialog->isDialogActive());

    // The answer has closed the box, so a new request is taken. Its yes is empty, and only a no
    // can leave a trace.
    dialog->OpenDialog("ask", true, "", false, {}, [this] { answers.push_back("second no"); });
    EXPECT_EQ(Shown(dialog->mainText), "Leave?");
    // Return is released before Escape goes down, so the frame sees one answering key and not
    // both.
    keys.KeyUp(engine::Key::Return);
    keys.KeyDown(engine::Key::Escape);
    runtime.StepFrame();
    EXPECT_THAT(answers, ElementsAre("first yes", "second no"));
}

TEST_F(MenuWidgetsTest, AConfirmedLinkOpensAndQuitsOnlyOnDesktop) {
    auto* link = GameObject::Create("Link")->AddComponent<game::OpenUrlButtonHandler>();
    link->url = "https://example.org/page";
    link->mainText = "ask";
    link->mainTextLocalized = true;
    link->target = dialog;

    engine::Platform::OverrideKind(engine::PlatformKind::Android);
    link->Open();
    EXPECT_TRUE(opened.empty()) << "nothing before the answer";
    // Answers by a direct call; the keys have their own test above.
    dialog->Yes();
    EXPECT_THAT(opened, ElementsAre("https://example.org/page"));
    EXPECT_FALSE(engine::Application::quitRequested());

    engine::Platform::OverrideKind(engine::PlatformKind::LinuxPlayer);
    // Tried on desktop, where a link that opens also quits. That way the flag shows that quitting
    // depends on the link having opened, not merely on a yes.
    link->url = "file:///etc/passwd";
    link->Open();
    dialog->Yes();
    EXPECT_EQ(opened.size(), 1u) << "only http and https open";
    EXPECT_FALSE(engine::Application::quitRequested()) << "a refused link does not quit the game";

    link->url = "https://example.org/other";
    link->Open();
    dialog->No();
    EXPECT_EQ(opened.size(), 1u);
    // A no leaves the handler usable: the same link asks again, and this time the yes both opens
    // it and asks the game to quit.
    link->Open();
    dialog->Yes();
    EXPECT_EQ(opened.back(), "https://example.org/other");
    EXPECT_TRUE(engine::Application::quitRequested());
}

TEST_F(MenuWidgetsTest, TheQuitButtonAsksFirst) {
    auto* quit = GameObject::Create("Quit")->AddComponent<game::QuitButton>();
    quit->confirmDialog = dialog;
    // The button is given nothing but the dialog, so the question's key comes from the button
    // itself. The quit request may be set only by the yes.
    quit->Quit();
    EXPECT_EQ(Shown(dialog->mainText), "Quit the game?");
    EXPECT_FALSE(engine::Application::quitRequested());
    dialog->Yes();
    EXPECT_TRUE(engine::Application::quitRequested());
}

TEST_F(MenuWidgetsTest, TheRateButtonLinksToTheInstallingStoreAndIsOffElsewhere) {
    struct Case {
        engine::PlatformKind kind;
        const char* installer;
        const char* url;  // null: switched off
    };
    // Null and the empty string differ here. Null expects button and label switched off; the empty
    // string expects them on with an empty address, as for com.amazon.venezia, whose address this
    // test leaves unset on the rate button.
    const Case cases[] = {
        {engine::PlatformKind::LinuxPlayer, "", nullptr},
        {engine::PlatformKind::WebGLPlayer, "", nullptr},
        {engine::PlatformKind::Android, "com.android.vending", "https://play.example/le"},
        {engine::PlatformKind::Android, "com.amazon.venezia", ""},
        {engine::PlatformKind::Android, "org.fdroid.fdroid", nullptr},
        {engine::PlatformKind::IPhonePlayer, "", "https://apps.example/le"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(engine::PlatformKindName(c.kind)) + " " + c.installer);
        engine::Platform::OverrideKind(c.kind);
        engine::Platform::OverrideInstallerName(std::string(c.installer));
        GameObject* go = GameObject::Create("Rate");
        // Kept inactive while the handler, both addresses and the label are put in place, because
        // the rate button needs all of them when it wakes.
        go->SetActive(false);
        auto* button = go->AddComponent<engine::ui::Button>();
        auto* handler = go->AddComponent<game::OpenUrlButtonHandler>();
        auto* rate = go->AddComponent<game::UIRateButton>();
        rate->GooglePlayStoreUrl = "https://play.example/le";
        rate->iOSStoreUrl = "https://apps.example/le";
        GameObject* label = GameObject::Create("Label", go->transform());
        auto* text = label->AddComponent<engine::ui::Text>();
        // No frame is stepped before the checks, so the rate button has to make its choice during
        // activation.
        go->SetActive(true);
        EXPECT_EQ(button->enabled(), c.url != nullptr);
        EXPECT_EQ(text->enabled(), c.url != nullptr);
        // A switched-off button is compared with the empty string too: its handler must not be
        // left with a store address.
        EXPECT_EQ(handler->url, c.url ? c.url : "") << "an empty designer value still counts";
        engine::DestroyImmediate(go);
    }
}

TEST_F(MenuWidgetsTest, ShareAddressesCarryTheGamesPageUrlEncoded) {
    std::string page = game::kGameWebAddress;
    EXPECT_EQ(game::Sharing::shareText(), "I love Loose Ends.\n" + page);
    // The page is the value of a query parameter, so its colon and slashes have to be escaped or
    // they would be read as part of the outer address.
    EXPECT_EQ(game::Sharing::facebookUrl(),
              "https://www.facebook.com/sharer/sharer.php?u=" +
                  engine::Platform::EscapeUrlComponent(page));
    // Here the whole text is escaped: a space becomes %20, the line break %0A, a colon %3A and a
    // slash %2F. Unlike shareText, this text has a space before its line break, hence %20%0A.
    EXPECT_THAT(game::Sharing::twitterUrl(),
                ::testing::StartsWith("https://twitter.com/home?status=I%20love%20Loose%20Ends.%20%0Ahttps%3A%2F%2F"));
    auto* sharing = GameObject::Create("Share")->AddComponent<game::Sharing>();
    // Sharing goes straight to the opener, with no question asked first.
    sharing->ShareTwitter();
    EXPECT_THAT(opened, ElementsAre(game::Sharing::twitterUrl()));
}

TEST_F(MenuWidgetsTest, PagesShowOneAtATimeWithArrowsOnlyWhereThereIsMore) {
    GameObject* root = GameObject::Create("Pages");
    // Inactive until pages and arrows are all set, so that Pages starts with the complete list.
    root->SetActive(false);
    auto* pages = root->AddComponent<game::Pages>();
    for (const char* n : {"P0", "P1", "P2"})
        pages->objs.emplace_back(GameObject::Create(n, root->transform()));
    pages->leftButton = GameObject::Create("Left", root->transform())->AddComponent<engine::ui::Button>();
    pages->rightButton = GameObject::Create("Right", root->transform())->AddComponent<engine::ui::Button>();
    root->SetActive(true);
    runtime.StepFrame();
    // Reads the active flags afresh on each call, so one lambda serves before and after the
    // presses.
    auto shown = [&] {
        std::vector<bool> s;
        for (auto& p : pages->objs) s.push_back(p->activeSelf());
        return s;
    };
    EXPECT_THAT(shown(), ElementsAre(true, false, false));
    EXPECT_FALSE(pages->leftButton->gameObject()->activeSelf());
    // Two presses without a frame between them go from page 0 over 1 to 2, the last one, so each
    // press has to act at once.
    pages->rightButton->Press();
    pages->rightButton->Press();
    EXPECT_EQ(pages->currentPageId, 2);
    EXPECT_FALSE(pages->rightButton->gameObject()->activeSelf());
    EXPECT_TRUE(pages->leftButton->gameObject()->activeSelf());
    // Valid pages are 0 to 2. An index beyond them must not leave the screen blank: page 2 stays
    // current and shown.
    pages->SetPage(5);
    EXPECT_EQ(pages->currentPageId, 2);
    EXPECT_THAT(shown(), ElementsAre(false, false, true));
}

TEST_F(MenuWidgetsTest, TheCreditsEndTheirSubSceneOnTheNextPastTheLastEntry) {
    GameObject* gameObject = GameObject::Create("Game");
    gameObject->AddComponent<game::InputManager>();
    gameObject->AddComponent<game::Game>();
    GameObject* story = GameObject::Create("Story");
    story->SetActive(false);
    auto* end = GameObject::Create("End", story->transform())->AddComponent<game::SubSceneState>();
    auto* after = GameObject::Create("After", story->transform())->AddComponent<game::SubSceneState>();
    // The only ending leads to After, so arriving there proves that the credits ended the
    // sub-scene in the regular way.
    game::SceneEnd ending;
    ending.toState = after;
    end->endings = {ending};
    // Credits gets no reference to a sub-scene; it only stands below End, the state that is
    // entered further down.
    GameObject* roll = GameObject::Create("Roll", end->transform());
    auto* credits = roll->AddComponent<game::Credits>();
    for (const char* n : {"C0", "C1", "C2"})
        credits->objs.emplace_back(GameObject::Create(n, roll->transform()));
    auto* fsm = story->AddComponent<game::ObjectFSM>();
    story->SetActive(true);
    fsm->SetState(end);
    runtime.StepFrame();
    EXPECT_TRUE(credits->objs[0]->activeSelf());
    // From entry 0, two calls reach entry 2, the last, and the sub-scene still runs. Only the
    // third call has no entry left to show and moves on to After, without a frame being stepped.
    credits->Next();
    credits->Next();
    EXPECT_TRUE(credits->objs[2]->activeSelf());
    EXPECT_EQ(fsm->currentState(), end);
    credits->Next();
    EXPECT_EQ(fsm->currentState(), after);
}

}  // namespace
