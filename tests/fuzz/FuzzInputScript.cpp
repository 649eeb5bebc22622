// The timed-input reader on any bytes: a line it refuses gives an engine::Error naming the
// line, as short valid UTF-8; what it takes writes back as lines that read the same, and
// plays into the input system without trouble.
#include <cstdint>
#include <string>
#include "FuzzSupport.h"
#include "engine/core/Error.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<engine::TimedInputEvent> events;
    try {
        events = engine::InputScript::Parse(text, "fuzz.jsonl");
    } catch (const engine::Error& e) {
        fuzz::CheckMessage(e.what(), 400);
        return 0;
    }
    std::string again;
    for (const auto& e : events) {
        if (!engine::IsUsableInputPosition(e.event.position))
            fuzz::Fail("a position no screen has was taken", engine::InputScript::Line(e));
        again += engine::InputScript::Line(e) + "\n";
    }
    std::vector<engine::TimedInputEvent> back;
    try {
        back = engine::InputScript::Parse(again, "again.jsonl");
    } catch (const engine::Error& e) {
        fuzz::Fail("written lines do not read back", e.what());
    }
    if (back.size() != events.size()) fuzz::Fail("written lines read back fewer events", again);
    // Compared as written: fields an event does not use (a key event's id) are not kept.
    for (size_t i = 0; i < back.size(); ++i)
        if (engine::InputScript::Line(back[i]) != engine::InputScript::Line(events[i]))
            fuzz::Fail("an event reads back otherwise", again);

    engine::LogCapture log;
    engine::Runtime runtime;
    engine::InputPlayer player(std::move(events));
    for (int frame = 1; frame <= 4 && !player.finished(); ++frame) {
        player.PushDue(player.lastTime());
        runtime.StepFrame(1.0f / 60.0f);
    }
    fuzz::CheckMessages(log, 400);
    return 0;
}
