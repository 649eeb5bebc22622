// Timed input as JSON lines, the format the headless runner replays and the desktop app
// records: one event per line,
//   {"t": 1.25, "event": "touchDown", "id": 0, "at": [320, 180]}
//   {"t": 1.30, "event": "touchMove", "id": 0, "at": [340, 180]}
//   {"t": 1.50, "event": "touchUp", "id": 0, "at": [360, 180]}
//   {"t": 2.00, "event": "mouseMove", "at": [10, 20]}
//   {"t": 2.00, "event": "mouseDown", "id": 0}      (id: the button, 0 left, 1 right, 2 middle)
//   {"t": 3.00, "event": "keyDown", "key": "escape"}
// t is seconds since start-up; positions are screen pixels from the bottom-left corner.
#pragma once
#include <string>
#include <vector>
#include "engine/input/InputEvent.h"

namespace engine {

struct TimedInputEvent {
    double time = 0;
    InputEvent event;
};

namespace InputScript {
// Parses the lines; throws engine::Error naming the line number and what is wrong.
std::vector<TimedInputEvent> Parse(const std::string& text, const std::string& fileName);
std::vector<TimedInputEvent> Load(const std::string& path);
std::string Line(const TimedInputEvent& e);
}  // namespace InputScript

// Writes the events of each frame as they arrive (the app records a play with it).
class InputRecorder {
public:
    // Throws engine::Error when the file cannot be created.
    explicit InputRecorder(const std::string& path);
    ~InputRecorder();
    void Record(double time, const std::vector<InputEvent>& events);

private:
    struct File;
    File* file_;
};

// Feeds timed events to the input system frame by frame: every event due by the time of
// the coming frame is pushed before it.
class InputPlayer {
public:
    explicit InputPlayer(std::vector<TimedInputEvent> events);
    // Pushes the events with time <= `time`; returns how many it pushed.
    int PushDue(double time);
    bool finished() const { return next_ >= events_.size(); }
    double lastTime() const { return events_.empty() ? 0 : events_.back().time; }

private:
    std::vector<TimedInputEvent> events_;
    size_t next_ = 0;
};

}  // namespace engine
