/*
 * Turns timed input events into JSON text, one per line, and back, and plays them into the input
 * system. Parse builds the event list and refuses times that go backwards, Load hands it a whole
 * file, and Line writes one event in the same format. InputRecorder appends Line's output for the
 * events of a frame. InputPlayer walks its list with an index that only moves forward, so the list
 * must be in time order, as Parse leaves it.
 */
#include "engine/input/InputScript.h"

#include <algorithm>
#include <map>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include "engine/core/Error.h"
#include "engine/core/Utf8.h"
#include "engine/data/JsonExcerpt.h"
#include "engine/input/InputSystem.h"

namespace engine {
namespace {

using Json = nlohmann::json;
using Type = InputEvent::Type;

struct TypeName {
    Type type;
    const char* name;
};
// Read both ways: Parse finds a type by its name, and Line, through NameOf, a name by its type. A
// type without a row here would be written as "?", which Parse refuses as unknown.
constexpr TypeName kTypes[] = {
    {Type::TouchDown, "touchDown"}, {Type::TouchMove, "touchMove"}, {Type::TouchUp, "touchUp"},
    {Type::TouchCancel, "touchCancel"}, {Type::MouseMove, "mouseMove"},
    {Type::MouseDown, "mouseDown"}, {Type::MouseUp, "mouseUp"}, {Type::KeyDown, "keyDown"},
    {Type::KeyUp, "keyUp"},
};

const char* NameOf(Type t) {
    for (auto& n : kTypes)
        if (n.type == t) return n.name;
    return "?";
}

// TouchUp is left out although it can carry a place: without "at" it ends where the finger last
// was.
bool NeedsPosition(Type t) {
    return t == Type::TouchDown || t == Type::TouchMove || t == Type::MouseMove;
}

}  // namespace

std::vector<TimedInputEvent> InputScript::Parse(const std::string& text, const std::string& fileName) {
    std::vector<TimedInputEvent> out;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    // Where each finger and the mouse were last: a lift or a press without "at" happens there.
    std::map<int, Vec2> fingerAt;
    Vec2 mouseAt{0, 0};
    while (std::getline(in, line)) {
        ++number;
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        // It throws whenever it is called, so the code after a check can rely on what was checked.
        auto fail = [&](const std::string& what) {
            throw Error(fileName + ":" + std::to_string(number) + ": " + what);
        };
        Json j;
        try {
            j = Json::parse(line);
        } catch (const Json::exception& error) {
            // Every fault of the parser, a number beyond double range (1e400) among them.
            fail("not a JSON object (" + Utf8::Excerpt(error.what(), 160) + ")");
        }
        if (!j.is_object()) fail("not a JSON object");
        TimedInputEvent e;
        // contains comes first because operator[] on a non-const Json would add the missing key as
        // null.
        if (!j.contains("t") || !j["t"].is_number() || j["t"].get<double>() < 0)
            fail("\"t\" must be a time in seconds, 0 or more");
        e.time = j["t"].get<double>();
        if (!j.contains("event") || !j["event"].is_string()) fail("\"event\" must name the event");
        std::string name = j["event"].get<std::string>();
        auto it = std::find_if(std::begin(kTypes), std::end(kTypes),
                               [&](const TypeName& n) { return name == n.name; });
        if (it == std::end(kTypes)) fail("unknown event \"" + Utf8::Excerpt(name) + "\"");
        e.event.type = it->type;
        if (j.contains("id")) {
            const Json& id = j["id"];
            // Compared in 64 bits before the narrowing to int, so 2147483648 is refused instead of
            // wrapping. The parser stores whole numbers without a minus sign as unsigned; 1.0 is a
            // float and fits neither branch.
            bool fits = id.is_number_unsigned()
                            ? id.get<std::uint64_t>() <= std::numeric_limits<int>::max()
                            : id.is_number_integer() && id.get<std::int64_t>() >= 0 &&
                                  id.get<std::int64_t>() <= std::numeric_limits<int>::max();
            if (!fits) fail("\"id\" must be a finger or button number, 0 or more");
            e.event.id = id.get<int>();
        }
        if (j.contains("at")) {
            const Json& at = j["at"];
            if (!at.is_array() || at.size() != 2 || !at[0].is_number() || !at[1].is_number())
                fail("\"at\" must be [x, y] in screen pixels, got " + JsonExcerpt(at));
            // Checked as read: a double beyond float range has no float to become.
            double x = at[0].get<double>(), y = at[1].get<double>();
            if (!IsUsableInputPosition(x, y))
                fail("\"at\" " + JsonExcerpt(at) + " lies beyond any screen (each of x and y " +
                     "must be within " + std::to_string(static_cast<int>(kMaxInputCoordinate)) +
                     " pixels of 0)");
            e.event.position = {static_cast<float>(x), static_cast<float>(y)};
        } else if (NeedsPosition(e.event.type)) {
            fail(std::string("a ") + name + " needs \"at\": [x, y]");
        } else if (e.event.type == Type::TouchUp || e.event.type == Type::TouchCancel) {
            // A finger the script has not mentioned before leaves the position at its default.
            if (auto f = fingerAt.find(e.event.id); f != fingerAt.end()) e.event.position = f->second;
        } else if (e.event.type == Type::MouseDown || e.event.type == Type::MouseUp) {
            e.event.position = mouseAt;
        }
        bool touch = e.event.type == Type::TouchDown || e.event.type == Type::TouchMove ||
                     e.event.type == Type::TouchUp || e.event.type == Type::TouchCancel;
        // Runs for lifts too and removes no entry: after a touchDown at [320, 180], a touchUp
        // without "at" gets (320, 180).
        if (touch) fingerAt[e.event.id] = e.event.position;
        if (e.event.type == Type::MouseMove || e.event.type == Type::MouseDown ||
            e.event.type == Type::MouseUp)
            mouseAt = e.event.position;
        if (e.event.type == Type::KeyDown || e.event.type == Type::KeyUp) {
            if (!j.contains("key") || !j["key"].is_string()) fail("a key event needs \"key\": its name");
            e.event.key = KeyFromName(j["key"].get<std::string>());
            if (e.event.key == Key::None)
                fail("unknown key \"" + Utf8::Excerpt(j["key"].get<std::string>()) + "\"");
        }
        // Equal times pass, so several events can share a frame. 1.25 after 1.30 is refused,
        // because PushDue stops at the first event that is not yet due.
        if (!out.empty() && e.time < out.back().time) fail("times must not go backwards");
        out.push_back(e);
    }
    return out;
}

// The path doubles as the file name in Parse's messages.
std::vector<TimedInputEvent> InputScript::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw Error("cannot read the input file '" + path + "'");
    std::ostringstream ss;
    ss << in.rdbuf();
    return Parse(ss.str(), path);
}

// A mouse press or a touch cancel is written without "at", since Parse puts it where the mouse or
// finger last was. dump without an indent keeps the object on one line, which the format depends
// on.
std::string InputScript::Line(const TimedInputEvent& e) {
    Json j;
    j["t"] = e.time;
    j["event"] = NameOf(e.event.type);
    if (e.event.type != Type::MouseMove && e.event.type != Type::KeyDown && e.event.type != Type::KeyUp)
        j["id"] = e.event.id;
    // A lift whose source lost the place is written without one (it ends where it was).
    if (NeedsPosition(e.event.type) ||
        (e.event.type == Type::TouchUp && IsUsableInputPosition(e.event.position)))
        j["at"] = {e.event.position.x, e.event.position.y};
    if (e.event.type == Type::KeyDown || e.event.type == Type::KeyUp)
        j["key"] = std::string(KeyName(e.event.key));
    return j.dump();
}

struct InputRecorder::File {
    std::ofstream out;
};

InputRecorder::InputRecorder(const std::string& path) : file_(new File) {
    file_->out.open(path, std::ios::binary | std::ios::trunc);
    if (!file_->out) {
        // The destructor does not run for an object whose constructor throws, so the File is freed
        // here.
        delete file_;
        throw Error("cannot write the input recording '" + path + "'");
    }
}

InputRecorder::~InputRecorder() { delete file_; }

// The events of one frame share its time and keep their order. Flushing after a frame that had
// events hands them to the system then, not at the recorder's end.
void InputRecorder::Record(double time, const std::vector<InputEvent>& events) {
    for (auto& e : events) file_->out << InputScript::Line({time, e}) << '\n';
    if (!events.empty()) file_->out.flush();
}

InputPlayer::InputPlayer(std::vector<TimedInputEvent> events) : events_(std::move(events)) {}

// With events at 1.25, 1.30 and 1.50, a time of 1.30 pushes two and leaves next_ at 2; a later
// call with a smaller time pushes nothing. The count includes events that Push itself drops.
int InputPlayer::PushDue(double time) {
    int pushed = 0;
    InputSystem& input = InputSystem::current();
    // A little slack: an event recorded at a frame's time is due in that frame.
    while (next_ < events_.size() && events_[next_].time <= time + 1e-6) {
        input.Push(events_[next_++].event);
        ++pushed;
    }
    return pushed;
}

}  // namespace engine
