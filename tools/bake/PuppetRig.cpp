/*
 * Reads a puppet description into a PuppetRig and answers how its parts hang together.
 * LoadPuppetRig works in a fixed order, since each stage leans on the one before: the figure gives
 * the rig, the rig gives the pose, and the pose is what ReadPart checks joint limits against.
 * Drawn legs come after the parts and overrule the thighs and shins. The parent chain of
 * PuppetParent, which ends at the body, carries the walks in Carrier and Drawn, while
 * JointMeasureOf ties the angles of a pose to those of the hinges.
 */
#include "tools/bake/PuppetRig.h"

#include <algorithm>
#include <cmath>

#include "tools/bake/SourceField.h"

namespace bake {

namespace {

// Indexed by the enum's value, so the order has to match PuppetPart; the same names are the keys
// of "parts" in the description.
constexpr const char* kPartNames[kPuppetPartCount] = {
    "upperArmFar", "foreArmFar", "thighFar", "shinFar",      "body",
    "head",        "thighNear",  "shinNear", "upperArmNear", "foreArmNear"};

// 8, 12.5, -3.25: as a person writes it.
std::string Degrees(double v) {
    // std::to_string writes six decimals, so there is a point to stop at and 10 keeps its zero:
    // "10.000000" becomes "10." and then "10".
    std::string text = std::to_string(std::round(v * 1000) / 1000);
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text + "°";
}

std::string PartList() {
    std::string list;
    for (const char* n : kPartNames) list += (list.empty() ? "" : ", ") + std::string(n);
    return list;
}

}  // namespace

const char* PuppetPartName(PuppetPart part) {
    return kPartNames[static_cast<int>(part)];
}

std::optional<PuppetPart> PuppetPartByName(const std::string& name) {
    for (int i = 0; i < kPuppetPartCount; ++i)
        if (name == kPartNames[i]) return static_cast<PuppetPart>(i);
    return std::nullopt;
}

// The body is its own parent, so a walk up this chain must stop at Body itself or it never ends.
PuppetPart PuppetParent(PuppetPart part) {
    switch (part) {
        case PuppetPart::ForeArmFar:
            return PuppetPart::UpperArmFar;
        case PuppetPart::ForeArmNear:
            return PuppetPart::UpperArmNear;
        case PuppetPart::ShinFar:
            return PuppetPart::ThighFar;
        case PuppetPart::ShinNear:
            return PuppetPart::ThighNear;
        default:
            return PuppetPart::Body;
    }
}

// Climbs until a part with a body: a merged forearm on a merged upper arm ends at the body. Parts
// with role None are climbed past as well, so ask Drawn first whether the part exists.
PuppetPart PuppetRig::Carrier(PuppetPart part) const {
    while (part != PuppetPart::Body && Part(part).role != PartRole::Body) part = PuppetParent(part);
    return part;
}

// One None anywhere up the chain hides the part: with "upperArmNear" none, the near forearm is
// gone even if it was given a body of its own.
bool PuppetRig::Drawn(PuppetPart part) const {
    for (;;) {
        if (Part(part).role == PartRole::None) return false;
        if (part == PuppetPart::Body) return true;
        part = PuppetParent(part);
    }
}

JointMeasure JointMeasureOf(PuppetPart part, const Pose& pose) {
    // Picks the side for the limbs; the head and the body use neither angle set.
    const bool near = part == PuppetPart::UpperArmNear || part == PuppetPart::ForeArmNear ||
                      part == PuppetPart::ThighNear || part == PuppetPart::ShinNear;
    const LimbAngles& arm = near ? pose.armNear : pose.armFar;
    const LimbAngles& leg = near ? pose.legNear : pose.legFar;
    switch (part) {
        case PuppetPart::Head:
            return {"neck", pose.neck, 1};
        case PuppetPart::UpperArmFar:
        case PuppetPart::UpperArmNear:
            return {"shoulder", arm.root, -1};
        case PuppetPart::ForeArmFar:
        case PuppetPart::ForeArmNear:
            return {"elbow", arm.bend, -1};
        case PuppetPart::ThighFar:
        case PuppetPart::ThighNear:
            // Legs hang from the world's vertical in a pose; the joint sees the thigh from the
            // body's axis.
            return {"hip", leg.root + pose.lean, -1};
        case PuppetPart::ShinFar:
        case PuppetPart::ShinNear:
            return {"knee", leg.bend, 1};
        case PuppetPart::Body:
            break;
    }
    return {"body", 0, 1};
}

std::pair<double, double> HingeLimits(PuppetPart part, const Pose& pose,
                                      std::pair<double, double> limits) {
    // The hinge sits on the part, connected to the part it hangs from: its angle is the
    // parent's turn relative to the part, 0 in the start pose.
    const JointMeasure m = JointMeasureOf(part, pose);
    // The hinge runs against the pose value here, so the ends swap: a knee at 20 with limits 0 to
    // 120 gives -100 to 20.
    if (m.sign > 0) return {m.atPose - limits.second, m.atPose - limits.first};
    // Here the hinge follows the pose value: an elbow at 30 with limits 0 to 140 gives -30 to 110.
    return {limits.first - m.atPose, limits.second - m.atPose};
}

namespace {

// Fills the part's entry in puppet.parts. puppet.pose must be set before the call, as the limits
// are tested against it.
void ReadPart(const SourceField& field, PuppetPart part, PuppetRig& puppet) {
    PuppetPartDesc& desc = puppet.parts[static_cast<size_t>(part)];
    desc.field = field.Path();
    if (field.Value().is_string()) {
        const std::string role = field.String();
        if (role == "merge") {
            desc.role = PartRole::Merged;
        } else if (role == "none") {
            desc.role = PartRole::None;
        } else {
            field.Fail("expected an object (a body of its own), \"merge\" or \"none\", got \"" +
                       role + "\"");
        }
        if (part == PuppetPart::Body) field.Fail("the body is always a body of its own");
        return;
    }
    field.AllowOnly({"mass", "limits"});
    desc.role = PartRole::Body;
    // A missing mass stays 0, which means the part's default; a written one has to lie in 0.001 to
    // 1000, so 0 can't be written out.
    desc.mass = field.Number("mass", 0, 0.001, 1000);
    if (const auto limits = field.Find("limits")) {
        if (part == PuppetPart::Body) limits->Fail("the body hangs from nothing: it has no joint");
        if (limits->Size() != 2) limits->Fail("expected [min, max] in degrees");
        const double lo = (*limits)[0].Number(-360, 360);
        const double hi = (*limits)[1].Number(-360, 360);
        if (lo > hi) limits->Fail("the minimum is above the maximum");
        const JointMeasure m = JointMeasureOf(part, puppet.pose);
        // The start pose has to satisfy its own limits, or the hinge range would not contain its
        // starting angle 0. The small margin absorbs rounding, as in the hip's sum of leg angle
        // and lean.
        if (m.atPose < lo - 1e-9 || m.atPose > hi + 1e-9) {
            limits->Fail("the start pose's " + std::string(m.value) + " (" + Degrees(m.atPose) +
                         ") lies outside these limits");
        }
        desc.limits = std::pair{lo, hi};
    }
}

}  // namespace

PuppetRig LoadPuppetRig(const std::filesystem::path& file, const std::filesystem::path& figures) {
    const nlohmann::json source = SourceField::ParseFile(file);
    const SourceField root(source, file.string());
    root.AllowOnly({"figure", "pose", "layer", "sortingLayer", "sortingOrder", "drag",
                    "angularDrag", "fadeInGravity", "overlay", "shadow", "parts", "cables",
                    "legs"});
    PuppetRig puppet;
    puppet.file = file.string();
    puppet.name = file.stem().string();
    const auto figure = root.At("figure");
    puppet.figure = figure.String();
    const std::filesystem::path rigFile = figures / puppet.figure / "rig.json";
    // An empty name would look for rig.json in the figures folder itself, and a slash would reach
    // deeper than one folder.
    if (puppet.figure.empty() || puppet.figure.find('/') != std::string::npos ||
        !std::filesystem::is_regular_file(rigFile)) {
        figure.Fail("names no figure with a rig (" + rigFile.string() + ")");
    }
    puppet.rig = LoadRig(rigFile);
    const auto pose = root.At("pose");
    // A string picks one of the rig's named poses; anything else is read as a pose written in
    // place.
    if (pose.Value().is_string()) {
        const auto it = puppet.rig.poses.find(pose.String());
        if (it == puppet.rig.poses.end())
            pose.Fail("names no pose of " + puppet.rig.file + " (\"" + pose.String() + "\")");
        puppet.pose = it->second;
    } else {
        puppet.pose = ReadPose(pose, puppet.rig);
    }
    if (puppet.pose.front != 0) pose.Fail("a puppet is cut from a side view: front must be 0");
    if (const auto f = root.Find("layer")) puppet.layer = f->String();
    if (const auto f = root.Find("sortingLayer")) puppet.sortingLayer = f->String();
    puppet.sortingOrder = root.Integer("sortingOrder", 0, -30000, 30000);
    puppet.drag = root.Number("drag", puppet.drag, 0, 1000);
    puppet.angularDrag = root.Number("angularDrag", puppet.angularDrag, 0, 1000);
    puppet.fadeInGravity = root.Bool("fadeInGravity", true);
    puppet.overlay = root.Bool("overlay", false);
    puppet.shadow = root.Bool("shadow", false);
    // The default is false, so a true value means the key is present and At has a field to blame.
    if (puppet.overlay && puppet.rig.overlay.empty())
        root.At("overlay").Fail("the figure's rig has no overlay to draw");

    const auto parts = root.At("parts");
    if (!parts.Value().is_object()) parts.Fail("expected an object of parts by name");
    // Parts not listed keep the default role Merged and are drawn onto the part they hang from.
    for (const auto& [key, value] : parts.Value().items()) {
        const auto part = PuppetPartByName(key);
        if (!part)
            parts.At(key).Fail("is no part of a figure (expected one of " + PartList() + ")");
        ReadPart(parts.At(key), *part, puppet);
    }
    // "parts" may leave the body out, and its entry would then still say Merged. Whatever the file
    // says, there is one body for the rest to hang from.
    puppet.parts[static_cast<size_t>(PuppetPart::Body)].role = PartRole::Body;
    if (const auto legs = root.Find("legs")) {
        legs->AllowOnly({"step", "frames", "lift", "limits"});
        LegsDesc desc;
        desc.step = legs->Number("step", desc.step, 2, 200);
        desc.frames = legs->Integer("frames", desc.frames, 2, 24);
        desc.lift = legs->Number("lift", desc.lift, 0, 60);
        if (const auto limits = legs->Find("limits")) {
            if (limits->Size() != 2) limits->Fail("expected [min, max] in degrees");
            // The lower limit can't exceed 0 nor the upper fall below it, so the range contains
            // the start pose's 0.
            desc.limits = {(*limits)[0].Number(-180, 0), (*limits)[1].Number(0, 180)};
        }
        for (PuppetPart leg : {PuppetPart::ThighNear, PuppetPart::ShinNear, PuppetPart::ThighFar,
                               PuppetPart::ShinFar}) {
            PuppetPartDesc& part = puppet.parts[static_cast<size_t>(leg)];
            // Naming a leg part beside "legs" is an error even as "none", so the role set below
            // never silently overrides the file.
            if (parts.Has(PuppetPartName(leg))) {
                parts.At(PuppetPartName(leg))
                    .Fail("drawn legs (\"legs\") replace the thighs and shins: leave them out");
            }
            part.role = PartRole::None;
        }
        puppet.legs = desc;
    }
    if (const auto cables = root.Find("cables")) {
        for (size_t i = 0; i < cables->Size(); ++i) {
            const auto bone = BoneByName((*cables)[i].String());
            if (!bone) {
                (*cables)[i].Fail(
                    "expected one of body, head, handNear, handFar, footNear, footFar");
            }
            puppet.cables.push_back(*bone);
        }
    }
    return puppet;
}

}  // namespace bake
