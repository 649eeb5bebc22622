// The row: taps on people make the one in turn poke the next. First toward the night person
// (the night couple's cut), then on to the row's end (the hit cut, back to the button); the
// visit after the hit knocks them down one by one, each tap on the one in front of the one
// in turn, toward the row's end, until the row is finished.
#include <algorithm>
#include "Solvers.h"
#include "engine/platform/Display.h"
#include "game/characters/Character.h"
#include "game/core/ObjectFSM.h"
#include "game/scenes/StupsController.h"
#include "game/scenes/StupsWaitState.h"

namespace autoplay {

namespace {

game::StupsController* RowOfPeople() {
    return Player::Get<game::StupsController>("Row/People/Script");
}

// Where a person would tap `c`: the middle of its drawing, or, where someone earlier in the
// row's list covers that (the row checks its people in list order), the nearest free point.
engine::Vec2 RowTapPoint(const game::Character* c) {
    const engine::Rect r = c->screenRect();
    const engine::Vec2 middle{r.x + r.width / 2, r.y + r.height / 2};
    game::StupsController* row = RowOfPeople();
    for (int step = 0; step <= 10; ++step)
        for (float side : {1.0f, -1.0f}) {
            const engine::Vec2 at{middle.x + side * r.width * 0.045f * step, middle.y};
            bool covered = false;
            for (const auto& other : row->characters) {
                if (other.get() == c) break;
                const engine::Rect o = other->screenRect();
                covered |= at.x >= o.x && at.x < o.xMax() && at.y >= o.y && at.y < o.yMax();
            }
            if (!covered) return at;
        }
    return middle;
}

// The one in turn is ready for the next tap.
bool RowIdle() {
    game::StupsController* row = RowOfPeople();
    game::Character* active = row->activeCharacter();
    return active && !active->IsBusy() && (!row->lastTouched() || row->lastTouched() == active);
}

bool InView(const game::Character* c) {
    const engine::Rect r = c->screenRect();
    const float mid = r.x + r.width / 2;
    return r.width > 0 && mid > 0 && mid < static_cast<float>(engine::Display::windowSize().width);
}

bool Lies(const game::Character* c) {
    return c->queueEndAction().rfind("anim-lie", 0) == 0;
}

void TapPerson(Player& p, const game::Character* c) {
    const engine::Vec2 at = RowTapPoint(c);
    p.Down(at);
    p.Step();
    p.Up();
    p.Step();
}

// Whenever the row has stopped, taps the furthest person in view toward `goal`.
void PlayTowards(Player& p, int goal) {
    while (!p.Left()) {
        game::StupsController* row = RowOfPeople();
        if (RowIdle()) {
            const int from = row->IndexOf(row->activeCharacter());
            const int step = goal >= from ? 1 : -1;
            game::Character* pick = nullptr;
            for (int k = from + step; k != goal + step; k += step)
                if (game::Character* c = row->At(k); c && InView(c) && !Lies(c)) pick = c;
            if (pick) {
                TapPerson(p, pick);
                continue;
            }
        }
        p.Step();
    }
}

// The hits go toward the row's end (its direction): the one in turn is aimed at the one after
// it, so it turns that way first when a finger turned it round, and hits the last one standing.
// When it stands last itself, it pokes the one before it, which then hits it.
void KnockDownInFront(Player& p) {
    while (!p.Left()) {
        if (RowIdle()) {
            game::StupsController* row = RowOfPeople();
            const int active = row->IndexOf(row->activeCharacter());
            game::Character* target = nullptr;
            for (int k : {active + 1, active - 1})
                if (game::Character* c = row->At(k); !target && c && !Lies(c) && InView(c))
                    target = c;
            if (target) {
                TapPerson(p, target);
                continue;
            }
        }
        p.Step();
    }
}

}  // namespace

void SolveRow(Player& p) {
    if (p.Taken("Row", "hit")) {
        KnockDownInFront(p);
        return;
    }
    // The people get up and line up before the first tap counts.
    auto* wait = Player::Get<game::StupsWaitState>("Row/People/Script/Wait");
    auto* machine = Player::Get<game::ObjectFSM>("Row/People/Script");
    p.WaitFor([&] { return machine->currentState() == wait && RowIdle(); }, 20);
    game::StupsController* row = RowOfPeople();
    const int last = static_cast<int>(row->characters.size()) - 1;
    PlayTowards(p, wait->nightEnded ? last : row->IndexOf(row->nightCharacter()));
}

}  // namespace autoplay
