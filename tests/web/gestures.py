"""Timed touches of an input script (the runner's --input format, one JSON event a line)
as gestures for a browser: each from its touchDown to its touchUp."""
import json
import time

KINDS = ("touchDown", "touchMove", "touchUp")


def load(path):
    """The script's gestures in time order; an event of another kind, or a move or lift
    without its touch down, is an error naming the line."""
    gestures, open_ = [], {}
    for number, line in enumerate(path.read_text().splitlines(), 1):
        if not line.strip():
            continue
        event = json.loads(line)
        kind, touch = event.get("event"), event.get("id")
        if kind not in KINDS:
            raise ValueError(f"{path.name}:{number}: {kind!r} is not a touch event")
        if kind == "touchDown":
            open_[touch] = [event]
            gestures.append(open_[touch])
        elif touch not in open_:
            raise ValueError(f"{path.name}:{number}: {kind} of touch {touch}, which is not down")
        else:
            open_[touch].append(event)
            if kind == "touchUp":
                del open_[touch]
    if open_:
        raise ValueError(f"{path.name}: touch {sorted(open_)} never lifts")
    return gestures


def to_page(at, screen):
    """A script position (pixels from the bottom-left corner, the bottom row 0) as page
    pixels from the top-left corner."""
    return int(round(at[0])), int(round(screen[1] - 1 - at[1]))


def sleep_until(started, t):
    delay = started + t - time.monotonic()
    if delay > 0:
        time.sleep(delay)
