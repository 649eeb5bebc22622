// Toggles and toggle groups: clicks flip them, groups keep one on, listeners hear changes.
#include <gtest/gtest.h>
#include "UITestSupport.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

using namespace engine;
using namespace engine::ui;

namespace {

using engine::ui::Image;

class ToggleTest : public UITest {
protected:
    Canvas* canvas = OverlayCanvas();
    GameObject* groupObject = Widget("group", canvas->gameObject(), {0, 0}, {1024, 100});
    ToggleGroup* group = groupObject->AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    std::vector<Image*> marks;
    std::vector<std::string> heard;

    // Toggles side by side, 100 units wide, each with a mark; listeners log "name=value".
    void MakeToggles(std::initializer_list<bool> initial) {
        int i = 0;
        for (bool on : initial) {
            std::string name = "t" + std::to_string(i);
            Image* box = ImageWidget(name, groupObject, {static_cast<float>(100 * i), 0}, {90, 90});
            GameObject* go = box->gameObject();
            go->SetActive(false);  // switched on below, as a loaded scene does, once all is set
            auto* t = go->AddComponent<Toggle>();
            t->SetIsOnWithoutNotify(on);
            t->toggleTransition = ToggleTransition::None;
            t->graphic = ImageWidget(name + "/mark", go, {10, 10}, {70, 70});
            t->SetGroup(group);
            t->onValueChanged.AddListener(
                [this, name](bool v) { heard.push_back(name + "=" + (v ? "1" : "0")); });
            toggles.push_back(t);
            marks.push_back(static_cast<Image*>(t->graphic.get()));
            ++i;
        }
        for (Toggle* t : toggles) t->gameObject()->SetActive(true);
    }
    std::string States() const {
        std::string s;
        for (Toggle* t : toggles) s += t->isOn() ? '1' : '0';
        return s;
    }
    void Click(int index) {
        input.Click({100.0f * static_cast<float>(index) + 45, 45});
        Frame();
    }
};

TEST_F(ToggleTest, AClickFlipsAToggleAndItsMarkShowsIt) {
    group->SetEnabled(false);
    MakeToggles({false});
    Frame();
    EXPECT_EQ(marks[0]->tintColor().a, 0.0f);
    Click(0);
    EXPECT_TRUE(toggles[0]->isOn());
    EXPECT_EQ(marks[0]->tintColor().a, 1.0f);
    Click(0);
    EXPECT_FALSE(toggles[0]->isOn());
    EXPECT_EQ(heard, (std::vector<std::string>{"t0=1", "t0=0"}));
    toggles[0]->interactable = false;
    Click(0);
    EXPECT_FALSE(toggles[0]->isOn());
}

TEST_F(ToggleTest, AGroupKeepsExactlyOneOn) {
    MakeToggles({true, false, false});
    Frame();
    Click(2);
    EXPECT_EQ(States(), "001");
    EXPECT_EQ(heard, (std::vector<std::string>{"t0=0", "t2=1"}));
    heard.clear();
    // The one that is on stays on, and nobody hears of it.
    Click(2);
    toggles[2]->SetIsOn(false);
    EXPECT_EQ(States(), "001");
    EXPECT_TRUE(heard.empty());
    // Code switching another on works through the group as a click does.
    toggles[1]->SetIsOn(true);
    EXPECT_EQ(States(), "010");
    EXPECT_EQ(group->GetFirstActiveToggle(), toggles[1]);
}

TEST_F(ToggleTest, AGroupThatAllowsSwitchingOffCanHaveNoneOn) {
    group->allowSwitchOff = true;
    MakeToggles({false, true});
    Frame();
    Click(1);
    EXPECT_EQ(States(), "00");
    EXPECT_FALSE(group->AnyTogglesOn());
    Click(0);
    EXPECT_EQ(States(), "10");
}

TEST_F(ToggleTest, TheGroupMendsItsStateAtStart) {
    struct Case {
        std::initializer_list<bool> initial;
        const char* after;
    };
    // None on: the first goes on. Several on: each one that comes on switches the others
    // off, so the last to be enabled wins.
    for (const Case& c : {Case{{false, false, false}, "100"}, Case{{false, true, true}, "001"}}) {
        SCOPED_TRACE(c.after);
        toggles.clear();
        marks.clear();
        DestroyImmediate(groupObject);
        groupObject = Widget("group", canvas->gameObject(), {0, 0}, {1024, 100});
        group = groupObject->AddComponent<ToggleGroup>();
        MakeToggles(c.initial);
        Frame();  // the group's Start
        EXPECT_EQ(States(), c.after);
    }
}

TEST_F(ToggleTest, SetAllTogglesOffIgnoresTheRuleAndTheRuleHoldsAgainAfter) {
    MakeToggles({true, false});
    Frame();
    group->SetAllTogglesOff();
    EXPECT_EQ(States(), "00");
    EXPECT_FALSE(group->allowSwitchOff);
    Click(1);
    Click(1);
    EXPECT_EQ(States(), "01");
}

}  // namespace
