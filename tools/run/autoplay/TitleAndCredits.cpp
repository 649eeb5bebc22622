// The sub-scenes that only show something: the title waits for a press anywhere; the
// credits roll by themselves and end into the curtain.
#include "Solvers.h"
#include "engine/platform/Display.h"

namespace autoplay {

void SolveTitle(Player& p) {
    p.Wait(1.5f);  // the lettering comes in before a press counts
    const engine::PixelSize screen = engine::Display::windowSize();
    p.TapScreen({screen.width * 0.5f, screen.height * 0.5f});
    p.WaitToLeave(2);
}

void SolveCredits(Player& p) {
    p.WaitToLeave(30);
}

}  // namespace autoplay
