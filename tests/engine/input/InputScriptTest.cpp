// Timed input files: parsing, errors naming the line, and a recording that replays itself.
#include <gmock/gmock.h>
#include "engine/core/Error.h"
#include "engine/core/Utf8.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "support/EngineTest.h"

using namespace engine;
using ::testing::HasSubstr;

namespace {

TEST(InputScriptTest, ReadsEveryKindOfEvent) {
    // Each line holds one JSON object and blank lines are skipped, so these five lines give four
    // events.
    auto events = InputScript::Parse(
        "{\"t\": 0, \"event\": \"touchDown\", \"id\": 1, \"at\": [10, 20]}\n"
        "\n"
        "{\"t\": 0.5, \"event\": \"touchUp\", \"id\": 1}\n"
        "{\"t\": 1, \"event\": \"mouseDown\", \"id\": 0}\n"
        "{\"t\": 1, \"event\": \"keyDown\", \"key\": \"Escape\"}\n",
        "in.jsonl");
    // An assertion that ends the test, because the checks below index into the list.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].event.type, InputEvent::Type::TouchDown);
    EXPECT_EQ(events[0].event.position, Vec2(10, 20));
    EXPECT_EQ(events[1].time, 0.5);
    EXPECT_EQ(events[3].event.key, Key::Escape);
    // What Line writes, Parse reads back the same.
    std::string again;
    // Line returns its text without a line end, so one is added to keep the events apart.
    for (auto& e : events) again += InputScript::Line(e) + "\n";
    auto back = InputScript::Parse(again, "again");
    for (size_t i = 0; i < events.size(); ++i) EXPECT_EQ(back[i].event, events[i].event);
}

// A lift, or a mouse press, written without "at" happens where the finger or the mouse
// last was: a tap on a button lifts on the button, not in the corner of the screen.
TEST(InputScriptTest, ALiftOrAPressWithoutAPlaceHappensWhereItsFingerOrMouseWas) {
    // Two fingers are down at once, so the last place has to be kept for each id. Finger 1 lifts
    // where its move took it, (30, 40); finger 2 never moved and is canceled where it came down,
    // (90, 90).
    auto events = InputScript::Parse(
        "{\"t\": 0, \"event\": \"touchDown\", \"id\": 1, \"at\": [10, 20]}\n"
        "{\"t\": 0, \"event\": \"touchDown\", \"id\": 2, \"at\": [90, 90]}\n"
        "{\"t\": 0.1, \"event\": \"touchMove\", \"id\": 1, \"at\": [30, 40]}\n"
        "{\"t\": 0.2, \"event\": \"touchUp\", \"id\": 1}\n"
        "{\"t\": 0.2, \"event\": \"touchCancel\", \"id\": 2}\n"
        "{\"t\": 0.3, \"event\": \"mouseMove\", \"at\": [5, 6]}\n"
        "{\"t\": 0.4, \"event\": \"mouseDown\", \"id\": 0}\n"
        "{\"t\": 0.5, \"event\": \"mouseUp\", \"id\": 0}\n",
        "in.jsonl");
    ASSERT_EQ(events.size(), 8u);
    EXPECT_EQ(events[3].event.position, Vec2(30, 40));
    EXPECT_EQ(events[4].event.position, Vec2(90, 90));
    // The press and the release both take the place of the last mouseMove, not that of a finger.
    EXPECT_EQ(events[6].event.position, Vec2(5, 6));
    EXPECT_EQ(events[7].event.position, Vec2(5, 6));
}

TEST(InputScriptTest, BadLinesNameTheLineAndTheFault) {
    // The error is only a part of the expected message. Among the lines, 4294967296 is 2 to the
    // 32nd, which would turn into 0 if it were cut to 32 bits instead of being refused.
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
        // Positions no screen has, which would reach physics as a touch body.
        {"{\"t\": 1, \"event\": \"touchDown\", \"at\": [352, 1e39]}",
         "in.jsonl:2: \"at\" [352,1e+39] lies beyond any screen"},
        {"{\"t\": 1, \"event\": \"mouseMove\", \"at\": [-100001, 0]}", "lies beyond any screen"},
        {"{\"t\": 1, \"event\": \"touchMove\", \"at\": [0, \"up\"]}", "\"at\" must be [x, y]"},
        // Numbers beyond any range are faults of the line, like any other JSON fault.
        {"{\"t\": 1, \"event\": \"touchDown\", \"at\": [1e400, 0]}", "in.jsonl:2: not a JSON object"},
        {"{\"t\": 1e999, \"event\": \"mouseUp\"}", "in.jsonl:2: not a JSON object"},
        {"{\"t\": 1, \"event\": \"mouseUp\", \"id\": 4294967296}", "\"id\" must be"},
    };
    for (auto& c : cases) {
        std::string text = std::string("{\"t\": 0.5, \"event\": \"mouseDown\"}\n") + c.line + "\n";
        try {
            InputScript::Parse(text, "in.jsonl");
            ADD_FAILURE() << "no error for " << c.line;
        } catch (const Error& e) {
            // Only Error is caught here, so a JSON library exception that slipped through Parse
            // would fail the test.
            EXPECT_THAT(e.what(), HasSubstr(c.error)) << c.line;
        }
    }
}

// A separate fixture name is needed because GoogleTest does not allow TEST and TEST_F in the same
// suite, and InputScriptTest is already used with TEST.
class InputReplayTest : public EngineTest {};

TEST(InputScriptTest, ErrorsQuoteLongAndBrokenTextInPartAsValidUtf8) {
    const std::string longName(100000, 'x');
    // The lines hold a huge event name, a huge key name, a broken character (C3 opens a two-byte
    // sequence that 28 cannot finish) and 50000 opened arrays that are never closed.
    for (const std::string& line : {
             "{\"t\": 1, \"event\": \"" + longName + "\"}",
             "{\"t\": 1, \"event\": \"keyDown\", \"key\": \"" + longName + "\"}",
             std::string("{\"t\": 1, \"event\": \"k\xC3\x28\"}"),  // not UTF-8
             "{\"t\": 1, \"event\": \"touchDown\", \"at\": [" + std::string(50000, '[') + "]}",
         }) {
        try {
            InputScript::Parse(line, "in.jsonl");
            ADD_FAILURE() << "no error for " << line.substr(0, 80);
        } catch (const Error& e) {
            std::string what = e.what();
            // The input runs to 100000 characters, so a message that quoted it whole would be far
            // over this bound.
            EXPECT_LT(what.size(), 300u) << what;
            EXPECT_TRUE(Utf8::IsValid(what)) << what;
            EXPECT_THAT(what, HasSubstr("in.jsonl:1: "));
        }
    }
}

TEST_F(InputReplayTest, ARecordedSessionReplaysFrameByFrame) {
    testsupport::TempDir dir;
    std::string path = (dir.path() / "play.jsonl").string();
    InputSystem& input = InputSystem::current();
    {
        // The recorder has a block of its own, so it is destroyed before the file is read back.
        InputRecorder recorder(path);
        input.Push({InputEvent::Type::TouchDown, 0, {5, 5}});
        runtime.StepFrame();
        // Recording follows the step: arrivedEvents then holds what this frame took in, and
        // realtime has moved on to this frame, about 1/60 for the first and 2/60 for the second.
        recorder.Record(runtime.timeState.realtime, input.arrivedEvents());
        input.Push({InputEvent::Type::TouchMove, 0, {9, 5}});
        runtime.StepFrame();
        recorder.Record(runtime.timeState.realtime, input.arrivedEvents());
    }
    auto events = InputScript::Load(path);
    ASSERT_EQ(events.size(), 2u);

    InputPlayer player(events);
    // The small addition leaves room for rounding in the recorded time, yet stays far below 2/60,
    // so just the first event is due.
    int pushedFirst = player.PushDue(1 / 60.0 + 1e-9);
    EXPECT_EQ(pushedFirst, 1);
    EXPECT_FALSE(player.finished());
    // PushDue returns how many events it pushed in this call; the first is not pushed again, so
    // the answer is 1 and not 2.
    EXPECT_EQ(player.PushDue(2 / 60.0), 1);
    EXPECT_TRUE(player.finished());
}

}  // namespace
