/*
 * Loads the animation files and holds them against two sets of rules: general ones for whatever
 * was loaded, and a table of what the scene scripts rely on for the animations named there.
 * CheckAnimations first gathers the loaded animations by name, then runs CheckFrames over that map
 * and CheckExpected over the table. Problems are collected as lines of text and do not stop the
 * pass, so one run shows as many as it can. The table also feeds the general rules, since it says
 * which animations may consist of empty frames.
 */
#include "tools/check/AnimationCheck.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <set>

#include "engine/data/Asset.h"
#include "engine/data/DataPaths.h"
#include "game/animation/CompoundSprite.h"
#include "game/animation/SpriteAnimation.h"

namespace check {

namespace {

// Listed through DataPaths, so it is relative to the data roots. It also heads the message for a
// missing animation, which has no file to name.
constexpr const char* kFolder = "assets/animations";
// Slack for sums of decimal offsets, in animation pixels: a total of 0.0004 counts as no movement,
// 0.01 does not.
constexpr double kEpsilon = 1e-3;

// How the figure must travel over the whole animation, in animation pixels, facing left.
enum class Travel {
    Any,
    InPlace,   // comes back to where it started: row figures keep their spacing
    Forward,   // moves the way it faces (−x), along the floor
    Backward,  // moves toward its back (+x): it turns and walks off
};

// One row of the table. Rows are filled by position, so the order of the fields is part of the
// format and a new one belongs at the end. A row with a name alone, such as "anim-side-feedback1",
// asks for an animation that ends where it started, does not flip, has no required event and draws
// on every frame.
struct Expected {
    std::string name;
    Travel travel = Travel::InPlace;
    bool flip = false;
    std::vector<std::string> events;  // each must be raised on some frame
    bool held = false;                // loops while waiting: no events, they would repeat
    bool empty = false;               // draws nothing
};

// The animations the scene scripts play, and what they rely on in each.
std::vector<Expected> ScriptedAnimations() {
    std::vector<Expected> list = {
        // The shared locomotion.
        {"anim-walk-loop-walk", Travel::Forward, false, {}, false},
        {"anim-side", Travel::InPlace, false, {}, true},
        {"anim-side-leave-walk", Travel::Forward},
        {"anim-side-turn-side", Travel::InPlace, true},
        {"anim-side-feedback1"},
        {"anim-side-feedback2"},
        {"anim-side-feedback3"},
        {"anim-lie", Travel::InPlace, false, {}, true},
        {"anim-lie-getup-side", Travel::Any},
        {"anim-empty", Travel::InPlace, false, {}, false, true},
        // The nudge row.
        {"anim-walk-stop-stupsrelaxed", Travel::Forward},
        {"anim-stupsrelaxed", Travel::InPlace, false, {}, true},
        {"anim-stupstense", Travel::InPlace, false, {}, true},
        {"anim-stupsrelaxed-active-stupstense"},
        {"anim-stupsrelaxed-turn-stupsrelaxed", Travel::InPlace, true},
        {"anim-stupstense-turn-stupstense", Travel::InPlace, true},
        {"anim-stupsrelaxed-leave-walk", Travel::Backward, true},
        {"anim-stupsrelaxed-fall-lieslope", Travel::Any},
        {"anim-stupsrelaxed-fall-lieedge", Travel::Any},
        {"anim-stupsrelaxed-fall-lieflat", Travel::Any, false, {"impact"}},
        {"anim-lieslope", Travel::InPlace, false, {}, true},
        {"anim-lieedge", Travel::InPlace, false, {}, true},
        {"anim-lieflat", Travel::InPlace, false, {}, true},
        {"anim-lieedge-impact"},
        {"anim-lieflat-impact"},
        {"anim-lieedge-end", Travel::InPlace, false, {}, true},
        {"anim-lieflat-end", Travel::InPlace, false, {}, true},
        {"anim-direct-poke-stupstense", Travel::InPlace, false, {"action-stups"}},
        {"anim-direct-hit-stupstense", Travel::InPlace, false, {"action-hit"}},
        // The change and the walk after the pins.
        {"anim-walk-stop-sexchange-idle", Travel::Forward},
        {"anim-walk-stop-turn-sexchange-idle", Travel::Forward, true},
        {"anim-sexchange-idlewait-beforesuck"},
        {"anim-sexchange-suck"},
        {"anim-sexchange-idlewait-aftersuck"},
        {"anim-sexchange-turn"},
        {"anim-sexchange-crouch"},
        {"anim-sexchange-press-idle", Travel::InPlace, false, {}, true},
        {"anim-sexchange-press", Travel::InPlace, false, {}, true},
        {"anim-sexchange-press-wait"},
        {"anim-sexchange-crouch-reverse"},
        {"anim-sexchange-turn-reverse"},
        {"anim-sexchange-idle", Travel::InPlace, false, {}, true},
        {"anim-sexchange-idle-feedback1"},
        {"anim-sexchange-idle-feedback2"},
        {"anim-sexchange-idle-feedback3"},
        {"anim-sexchange-idle-side"},
        {"anim-sexchange-idle-turn-side", Travel::InPlace, true},
        {"anim-walk-turn-walk", Travel::InPlace, true},
        {"anim-walk-stop-side", Travel::Forward},
        {"anim-sexchange-idlewait", Travel::InPlace, false, {}, true},
        {"anim-sexchange-plugpins", Travel::InPlace, false, {"male"}},
        {"anim-sexchange-leave", Travel::Forward},
        // The talk.
        {"anim-walk-stop-talkpc", Travel::Forward},
        {"anim-talkpc-switch-talkpc"},
        {"anim-talkpc", Travel::InPlace, false, {}, true},
        {"anim-talkpc-talk-talkpc", Travel::InPlace, false, {}, true},
        {"anim-talkpc-wait-talkpc"},
        {"anim-talkpc-talkpcsad"},
        {"anim-talkpcsad-wait-talkpcsad"},
        {"anim-talkpcsad", Travel::InPlace, false, {}, true},
        {"anim-talknpc", Travel::InPlace, false, {}, true},
        {"anim-talknpc-talk-talknpc", Travel::InPlace, false, {}, true},
        {"anim-talknpc-wait-talknpc"},
        {"anim-talknpc-talkpcsad"},
        {"anim-talknpc-turn-leave-walk", Travel::Backward, true},
    };
    // Each tempo adds four names, twelve rows in all. Tempo "1" gives
    // "anim-stupstense-poke-1-stupstense", the matching hit, and the two changes between tense and
    // relaxed.
    for (const char* tempo : {"0", "1", "2"}) {
        const std::string s = tempo;
        list.push_back({"anim-stupstense-poke-" + s + "-stupstense",
                        Travel::InPlace,
                        false,
                        {"action-stups"}});
        list.push_back(
            {"anim-stupstense-hit-" + s + "-stupstense", Travel::InPlace, false, {"action-hit"}});
        list.push_back({"anim-stupstense-" + s + "-stupsrelaxed"});
        list.push_back({"anim-stupsrelaxed-passive-" + s + "-stupstense"});
    }
    return list;
}

// A loaded animation with the file it came from, kept for the messages. The pointer comes from the
// asset cache and is not deleted here.
struct Loaded {
    std::string file;
    game::SpriteAnimation* animation = nullptr;
};

// Formats an offset total for a message; %g drops trailing zeros, so −12 and 0 read "(-12, 0)".
std::string Sum(double x, double y) {
    char text[64];
    std::snprintf(text, sizeof text, "(%g, %g)", x, y);
    return text;
}

// What every animation must hold, listed or not.
void CheckFrames(const Loaded& a, bool mayBeEmpty, std::vector<std::string>& errors) {
    const auto& frames = a.animation->frames;
    if (frames.empty()) errors.push_back(a.file + ": has no frames");
    for (size_t i = 0; i < frames.size(); ++i) {
        // Two kinds of "nothing to draw" are kept apart: a null compound sprite is a deliberate
        // empty frame, while a compound sprite whose own sprite is missing is an error.
        const auto& c = frames[i].compoundSprite;
        if (c && !c->sprite.get()) {
            errors.push_back(a.file + ": frames[" + std::to_string(i) +
                             "]: a drawing without a \"sprite\" (write null for an empty frame)");
        }
        // CheckExpected adds up offsets of drawing frames only, so an offset here would be lost
        // from the travel. Animations the table marks as empty are let through.
        if (!c && !mayBeEmpty && (frames[i].offset.x != 0 || frames[i].offset.y != 0)) {
            errors.push_back(a.file + ": frames[" + std::to_string(i) +
                             "]: an empty frame with an offset, which never moves the figure");
        }
        for (const auto& e : frames[i].events) {
            if (e.empty())
                errors.push_back(a.file + ": frames[" + std::to_string(i) +
                                 "]: an empty event name");
        }
    }
}

// Holds one animation against its row. The rules are independent, so an animation that breaks
// several gets a line for each.
void CheckExpected(const Expected& x, const Loaded& a, std::vector<std::string>& errors) {
    const auto& anim = *a.animation;
    auto fail = [&](const std::string& what) { errors.push_back(a.file + ": " + what); };
    // Compared both ways: a flip the row does not list is as much an error as a missing one,
    // because the figure would then face the wrong way for what follows.
    if (anim.flipDirectionAtEnd != x.flip) {
        fail(std::string("\"flipDirectionAtEnd\" must be ") + (x.flip ? "true" : "false") +
             (x.flip ? ": the figure turns round in it" : ""));
    }
    if (anim.hasTemplate()) fail("must not be a template animation: no script finishes it");
    // Events from all frames go into one set. A required event may therefore sit on any frame, and
    // neither its position nor its repetition is checked.
    std::set<std::string> raised;
    double x0 = 0, y0 = 0;
    for (size_t i = 0; i < anim.frames.size(); ++i) {
        const auto& f = anim.frames[i];
        if (x.empty && f.compoundSprite) {
            fail("frames[" + std::to_string(i) + "]: must draw nothing (\"compoundSprite\": null)");
        }
        if (!x.empty && !f.compoundSprite) {
            fail("frames[" + std::to_string(i) + "]: has no drawing; the figure would vanish");
        }
        raised.insert(f.events.begin(), f.events.end());
        // Example: drawing frames with x offsets −4, −3 and 0 add up to −7, which is forward
        // travel.
        if (f.drawing()) {
            x0 += f.offset.x;
            y0 += f.offset.y;
        }
    }
    for (const auto& e : x.events) {
        if (!raised.count(e)) fail("raises no \"" + e + "\" event; the script waits for it");
    }
    // A single name is enough for the message; the set is sorted, so it is the alphabetically
    // first event.
    if (x.held && !raised.empty()) {
        fail("is a held pose that loops while the script waits, so its events (\"" +
             *raised.begin() + "\") would repeat on every pass");
    }
    const std::string sum = Sum(x0, y0);
    switch (x.travel) {
        case Travel::Any:
            break;
        case Travel::InPlace:
            if (std::abs(x0) > kEpsilon || std::abs(y0) > kEpsilon) {
                fail("its offsets add up to " + sum + "; it must end where it started");
            }
            break;
        case Travel::Forward:
        case Travel::Backward: {
            const bool forward = x.travel == Travel::Forward;
            // The sign is turned for Forward so that one test serves both directions. A total of
            // −12 becomes 12 and passes as Forward; as Backward it stays −12 and fails. Standing
            // still fails both, and so does a vertical drift beyond the tolerance.
            if ((forward ? -x0 : x0) <= kEpsilon || std::abs(y0) > kEpsilon) {
                fail("its offsets add up to " + sum + "; it must move " +
                     (forward ? "forward (−x, the way the figure faces)"
                              : "toward the figure's back (+x)") +
                     " along the floor");
            }
            break;
        }
    }
}

}  // namespace

AnimationCheckResult CheckAnimations() {
    AnimationCheckResult result;
    // Ordered by name, so the messages of CheckFrames come out in the same order whatever order
    // the files are listed in.
    std::map<std::string, Loaded> byName;
    for (const auto& file : engine::DataPaths::List(kFolder, ".json")) {
        try {
            auto* animation = engine::AssetCache::current().Load<game::SpriteAnimation>(file);
            const std::string name = animation->assetName();
            // emplace keeps the first animation of a name. The second is reported with both file
            // names but is not entered, so the later checks see only the first.
            const auto [it, fresh] = byName.emplace(name, Loaded{file, animation});
            if (!fresh) {
                result.errors.push_back(file + ": the animation \"" + name + "\" is in " +
                                        it->second.file + " too; names must be unique");
            }
            // Counts files that loaded, duplicates of a name included; a file that threw is not
            // counted.
            ++result.animationsChecked;
        } catch (const std::exception& e) {
            // A file that cannot be loaded does not end the pass. Its animation stays out of the
            // map, so if the scripts play it, it is also reported as missing further down.
            result.errors.push_back(e.what());
        }
    }
    const auto scripted = ScriptedAnimations();
    // Must be filled before CheckFrames runs, which needs to know who may have empty frames with
    // offsets.
    std::set<std::string> emptyOnes;
    for (const auto& x : scripted) {
        if (x.empty) emptyOnes.insert(x.name);
    }
    for (const auto& [name, loaded] : byName)
        CheckFrames(loaded, emptyOnes.count(name) > 0, result.errors);
    for (const auto& x : scripted) {
        const auto it = byName.find(x.name);
        if (it == byName.end()) {
            result.errors.push_back(std::string(kFolder) + ": no animation \"" + x.name +
                                    "\", which the scene scripts play");
            continue;
        }
        CheckExpected(x, it->second, result.errors);
    }
    return result;
}

}  // namespace check
