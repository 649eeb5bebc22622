// Timed input files: parsing, errors naming the line, and a recording that replays itself.
#include <gmock/gmock.h>
#include "engine/core/Error.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "support/EngineTest.h"

using namespace engine;
using ::testing::HasSubstr;

namespace {

TEST(InputScriptTest, ReadsEveryKindOfEvent) {
    auto events = InputScript::Parse(
        "{\"t\": 0, \"event\": \"touchDown\", \"id\": 1, \"at\": [10, 20]}\n"
        "\n"
        "{\"t\": 0.5, \"event\": \"touchUp\", \"id\": 1}\n"
        "{\"t\": 1, \"event\": \"mouseDown\", \"id\": 0}\n"
        "{\"t\": 1, \"event\": \"keyDown\", \"key\": \"Escape\"}\n",
        "in.jsonl");
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].event.type, InputEvent::Type::TouchDown);
    EXPECT_EQ(events[0].event.position, Vec2(10, 20));
    EXPECT_EQ(events[1].time, 0.5);
    EXPECT_EQ(events[3].event.key, Key::Escape);
    // What Line writes, Parse reads back the same.
    std::string again;
    for (auto& e : events) again += InputScript::Line(e) + "\n";
    auto back = InputScript::Parse(again, "again");
    for (size_t i = 0; i < events.size(); ++i) EXPECT_EQ(back[i].event, events[i].event);
}

TEST(InputScriptTest, BadLinesNameTheLineAndTheFault) {
    struct Case {
        const char* line;
        const char* error;
    } cases[] = {
        {"not json", "in.jsonl:2: not a JSON object"},
        {"{\"event\": \"touchDown\", \"at\": [1, 2]}", "in.jsonl:2: \"t\" must be"},
        {"{\"t\": 1, \"event\": \"swipe\"}", "unknown event \"swipe\""},
        {"{\"t\": 1, \"event\": \"touchMove\", \"id\": 0}", "needs \"at\""},
        {"{\"t\": 1, \"event\": \"keyUp\", \"key\": \"hyper\"}", "unknown key \"hyper\""},
        {"{\"t\": 0.1, \"event\": \"mouseUp\"}", "times must not go backwards"},
    };
    for (auto& c : cases) {
        std::string text = std::string("{\"t\": 0.5, \"event\": \"mouseDown\"}\n") + c.line + "\n";
        try {
            InputScript::Parse(text, "in.jsonl");
            ADD_FAILURE() << "no error for " << c.line;
        } catch (const Error& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.error)) << c.line;
        }
    }
}

class InputReplayTest : public EngineTest {};

TEST_F(InputReplayTest, ARecordedSessionReplaysFrameByFrame) {
    testsupport::TempDir dir;
    std::string path = (dir.path() / "play.jsonl").string();
    InputSystem& input = InputSystem::current();
    {
        InputRecorder recorder(path);
        input.Push({InputEvent::Type::TouchDown, 0, {5, 5}});
        runtime.StepFrame();
        recorder.Record(runtime.timeState.realtime, input.arrivedEvents());
        input.Push({InputEvent::Type::TouchMove, 0, {9, 5}});
        runtime.StepFrame();
        recorder.Record(runtime.timeState.realtime, input.arrivedEvents());
    }
    auto events = InputScript::Load(path);
    ASSERT_EQ(events.size(), 2u);

    InputPlayer player(events);
    int pushedFirst = player.PushDue(1 / 60.0 + 1e-9);
    EXPECT_EQ(pushedFirst, 1);
    EXPECT_FALSE(player.finished());
    EXPECT_EQ(player.PushDue(2 / 60.0), 1);
    EXPECT_TRUE(player.finished());
}

}  // namespace
