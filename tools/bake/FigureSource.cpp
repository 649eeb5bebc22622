/*
 * Reads a group of animations from JSON and samples their keys into one pose per frame.
 * ParseFigureGroup passes each entry to ReadAnimation, which settles the frame count first,
 * because keys, partners, offsets, events and sounds are all checked against it. InBetween later
 * walks the frame clock and asks PoseAt for the pose at each moment. It does no checking of its
 * own: it counts on the key lists being filled, starting at 0 and strictly rising, as ReadKeyList
 * leaves them.
 */
#include "tools/bake/FigureSource.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include "tools/bake/SourceField.h"

namespace bake {

namespace {

constexpr double kMaxDuration = 30;
// A duration may miss a whole number of frames by this much (0.6667 s for 8 frames).
constexpr double kFrameTolerance = 0.05;

Ease ReadEase(const SourceField& field) {
    const std::string text = field.String();
    if (text == "linear") return Ease::Linear;
    if (text == "in") return Ease::In;
    if (text == "out") return Ease::Out;
    if (text == "inout") return Ease::InOut;
    field.Fail("expected linear, in, out or inout, got \"" + text + "\"");
}

std::vector<std::string> ReadStrings(const SourceField& field) {
    std::vector<std::string> list;
    for (size_t i = 0; i < field.Size(); ++i) list.push_back(field[i].String());
    return list;
}

// Frames count from 0, so an animation of 8 frames takes 0 to 7.
int ReadFrameIndex(const SourceField& field, int frames) {
    return field.Integer(0, frames - 1);
}

void ReadOffsets(const SourceField& parent, FigureAnimation& a) {
    // Filled with zeros first, so there is one offset per frame even when the source gives none.
    a.offsets.assign(static_cast<size_t>(a.frames), Point{});
    const auto field = parent.Find("offsets");
    if (!field) return;
    // One pair for every frame, or a list with a pair per frame.
    if (field->Size() == 2 && field->Value()[0].is_number()) {
        const auto [x, y] = field->Pair();
        for (auto& o : a.offsets) o = {x, y};
        return;
    }
    // In an animation of two frames, [[1, 2], [3, 4]] also has size 2, but its first element is a
    // list and not a number, so it is read here as one pair per frame.
    if (field->Size() != static_cast<size_t>(a.frames)) {
        field->Fail("expected one [x, y] for every frame or a list of " + std::to_string(a.frames) +
                    " (one per frame), got " + std::to_string(field->Size()));
    }
    for (size_t i = 0; i < field->Size(); ++i) {
        const auto [x, y] = (*field)[i].Pair();
        a.offsets[i] = {x, y};
    }
}

// Keys must rise strictly in time from 0 and may not pass the end of the animation. PoseAt divides
// by the gap between neighbouring keys, so two at the same moment would make it divide by zero.
std::vector<FigureKey> ReadKeyList(const SourceField& keys, int frames, const Rig& rig) {
    // The end of the last frame: a key there is the pose the animation runs toward.
    const double duration = static_cast<double>(frames) / kFramesPerSecond;
    std::vector<FigureKey> list;
    if (keys.Size() == 0) keys.Fail("is empty: an animation needs at least one key");
    for (size_t i = 0; i < keys.Size(); ++i) {
        const auto field = keys[i];
        FigureKey key;
        key.pose = ReadPose(field, rig, {"at", "frame", "ease", "props"});
        // A key's moment: "at" seconds, or "frame" on the 12 per second clock.
        if (field.Has("at") == field.Has("frame")) {
            // The test holds when both fields are given as well as when neither is.
            field.Fail("expected its moment as either \"at\" (seconds) or \"frame\"");
        }
        const auto when = field.At(field.Has("at") ? "at" : "frame");
        // Seconds may overshoot the end slightly and are pulled back to it: with 8 frames, 0.67 is
        // accepted and becomes 0.6667. A frame number may be a fraction, and may equal the frame
        // count, which is the end of the last frame.
        key.at = field.Has("at")
                     ? std::min(when.Number(0, duration + kFrameTolerance / 12), duration)
                     : when.Number(0, frames) / kFramesPerSecond;
        if (i == 0 && key.at != 0) when.Fail("the first key must be at the start (0)");
        if (i > 0 && key.at <= list.back().at) {
            when.Fail("must come after the key before it (at " + std::to_string(list.back().at) +
                      " s)");
        }
        if (const auto ease = field.Find("ease")) key.ease = ReadEase(*ease);
        // Props do not carry over from the key before: a key without this field shows none.
        if (const auto props = field.Find("props")) {
            key.props = ReadStrings(*props);
            for (size_t p = 0; p < key.props.size(); ++p) {
                if (!rig.FindProp(key.props[p])) {
                    (*props)[p].Fail("names no prop of " + rig.file + " (\"" + key.props[p] +
                                     "\")");
                }
            }
        }
        list.push_back(std::move(key));
    }
    return list;
}

void ReadPartners(const SourceField& parent, FigureAnimation& a, const Rig& rig) {
    const auto partners = parent.Find("partners");
    if (!partners) return;
    // Needs a.empty to be set already, so ReadAnimation reads that flag before it calls this.
    if (a.empty) partners->Fail("an empty animation draws no partners");
    for (size_t i = 0; i < partners->Size(); ++i) {
        const auto field = (*partners)[i];
        field.AllowOnly({"at", "keys"});
        FigurePartner p;
        p.field = field.Path();
        const auto [x, y] = field.At("at").Pair();
        p.at = {x, y};
        p.keys = ReadKeyList(field.At("keys"), a.frames, rig);
        a.partners.push_back(std::move(p));
    }
}

FigureAnimation ReadAnimation(const SourceField& field, const Rig& rig) {
    field.AllowOnly({"name", "duration", "empty", "keys", "offsets", "events", "sounds",
                     "flipDirectionAtEnd", "template", "secondaryPivot", "partners", "wide"});
    FigureAnimation a;
    a.field = field.Path();
    const auto nameField = field.At("name");
    a.name = nameField.String();
    // The name must start with "anim-" and have something after it; size 5 is the bare prefix.
    if (a.name.rfind("anim-", 0) != 0 || a.name.size() == 5 ||
        a.name.find_first_of("/\\#. ") != std::string::npos) {
        nameField.Fail("expected a name \"anim-…\" without slashes, dots, '#' or spaces, got \"" +
                       a.name + "\"");
    }
    const auto durationField = field.At("duration");
    // The lower limit sits just under one frame so that a rounded 0.083 passes; times 12 it is
    // 0.996, which rounds to 1 frame.
    const double duration = durationField.Number(1.0 / kFramesPerSecond - 1e-3, kMaxDuration);
    const double frames = duration * kFramesPerSecond;
    a.frames = static_cast<int>(std::lround(frames));
    // 0.6667 s gives 8.0004 frames and passes as 8; 0.7 s gives 8.4 and fails.
    if (std::abs(frames - a.frames) > kFrameTolerance || a.frames < 1) {
        durationField.Fail("is " + std::to_string(frames) +
                           " frames at 12 per second; give a whole number of frames (1/12 s each)");
    }
    a.empty = field.Bool("empty", false);
    if (a.empty && field.Has("keys")) field.At("keys").Fail("an empty animation draws no poses");
    if (!a.empty) a.keys = ReadKeyList(field.At("keys"), a.frames, rig);
    ReadPartners(field, a, rig);
    // Halving as an integer and doubling again rounds an odd width down to an even one: 301
    // becomes 300.
    if (const auto wide = field.Find("wide")) a.wide = wide->Integer(0, 1500) / 2 * 2;
    ReadOffsets(field, a);
    if (const auto events = field.Find("events")) {
        for (size_t i = 0; i < events->Size(); ++i) {
            const auto e = (*events)[i];
            e.AllowOnly({"frame", "names"});
            // Two entries for the same frame add to one list of names, in source order; a sound,
            // by contrast, may be set only once per frame.
            auto& names = a.events[ReadFrameIndex(e.At("frame"), a.frames)];
            for (auto& n : ReadStrings(e.At("names"))) {
                if (n.empty()) e.At("names").Fail("holds an empty event name");
                names.push_back(std::move(n));
            }
        }
    }
    if (const auto sounds = field.Find("sounds")) {
        for (size_t i = 0; i < sounds->Size(); ++i) {
            const auto s = (*sounds)[i];
            s.AllowOnly({"frame", "sound"});
            const int frame = ReadFrameIndex(s.At("frame"), a.frames);
            if (a.sounds.count(frame)) s.At("frame").Fail("has a sound already");
            a.sounds[frame] = s.At("sound").String();
        }
    }
    a.flipDirectionAtEnd = field.Bool("flipDirectionAtEnd", false);
    if (const auto t = field.Find("template")) {
        a.templatePath = t->String();
        if (a.empty) t->Fail("\"anim-empty\" and other empty animations must not be templates");
    }
    if (const auto pivot = field.Find("secondaryPivot")) {
        pivot->AllowOnly({"bone", "angle"});
        const auto bone = BoneByName(pivot->At("bone").String());
        if (!bone)
            pivot->At("bone").Fail(
                "expected one of body, head, handNear, handFar, footNear, footFar");
        a.secondaryPivot = bone;
        a.secondaryPivotAngle = pivot->Number("angle", 0, -360, 360);
    }
    return a;
}

}  // namespace

namespace {

// The pose at `t` seconds between the keys around it, and the props of the key before it.
std::pair<Pose, const std::vector<std::string>*> PoseAt(const std::vector<FigureKey>& keys,
                                                        double t) {
    // Finds the last key at or before `t`. The small margin counts a key that rounding put a hair
    // after its frame as reached; without it that frame would still show the props of the key
    // before.
    size_t k = 0;
    while (k + 1 < keys.size() && keys[k + 1].at <= t + 1e-9) ++k;
    // From the last key on its pose is held, so the ease of that key has no effect.
    if (k + 1 == keys.size()) return {keys[k].pose, &keys[k].props};
    // The ease belongs to the key that opens the span: with keys at 0 and 0.5 s, frame 3 (0.25 s)
    // has a share of 0.5, which Ease::In turns into 0.25.
    const double share = (t - keys[k].at) / (keys[k + 1].at - keys[k].at);
    return {Blend(keys[k].pose, keys[k + 1].pose, ApplyEase(keys[k].ease, share)), &keys[k].props};
}

}  // namespace

// Each frame is sampled at its start, so a key at the very end is approached but not reached: with
// 8 frames and linear keys at 0 and the end, the last frame is 7/8 of the way. An empty animation
// gives no frames, whatever its frame count.
std::vector<FigureFrame> InBetween(const FigureAnimation& animation) {
    std::vector<FigureFrame> frames;
    if (animation.empty) return frames;
    for (int i = 0; i < animation.frames; ++i) {
        const double t = static_cast<double>(i) / kFramesPerSecond;
        FigureFrame frame;
        auto [pose, props] = PoseAt(animation.keys, t);
        frame.pose = pose;
        // Copied, since `props` points into the animation's own keys.
        frame.props = *props;
        for (const FigurePartner& p : animation.partners)
            frame.partners.push_back(PoseAt(p.keys, t).first);
        frames.push_back(std::move(frame));
    }
    return frames;
}

FigureGroup ParseFigureGroup(const nlohmann::json& source, const std::string& file,
                             const std::string& figure, const std::string& group, const Rig& rig) {
    const SourceField root(source, file);
    root.AllowOnly({"animations"});
    FigureGroup g;
    g.file = file;
    g.figure = figure;
    g.group = group;
    const auto animations = root.At("animations");
    if (animations.Size() == 0) animations.Fail("is empty: a group needs at least one animation");
    std::set<std::string> names;
    for (size_t i = 0; i < animations.Size(); ++i) {
        FigureAnimation a = ReadAnimation(animations[i], rig);
        // insert reports a name that was already there; this must come before the move below,
        // which empties `a`.
        if (!names.insert(a.name).second) {
            animations[i].At("name").Fail("\"" + a.name + "\" is in this file twice");
        }
        g.animations.push_back(std::move(a));
    }
    return g;
}

// The path supplies the names: a file b/walk.json gives the figure "b" and the group "walk".
FigureGroup LoadFigureGroup(const std::filesystem::path& file, const Rig& rig) {
    return ParseFigureGroup(SourceField::ParseFile(file), file.string(),
                            file.parent_path().filename().string(), file.stem().string(), rig);
}

}  // namespace bake
