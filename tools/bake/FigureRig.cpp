/*
 * Turns the JSON of a rig into a Rig, stopping with an error at the first field that breaks a
 * rule. ParseRig fills one Rig from top to bottom, and the order matters: shapes are read with
 * line settings already in the rig, and a pose can start only from poses already stored. A field
 * that is left out keeps the default the Rig was built with. ReadPose works against whatever the
 * rig holds at that moment, so it serves both the pose library here and the keys of animations,
 * which are read once the rig is complete.
 */
#include "tools/bake/FigureRig.h"

#include "tools/bake/SourceField.h"

namespace bake {

namespace {

constexpr double kMaxLength = 400;
constexpr double kMaxAngle = 720;

const std::vector<std::string_view> kPoseFields = {
    "pose", "root", "lean", "neck", "squash", "front", "armNear", "armFar", "legNear", "legFar"};

// `limb` comes in holding the values of the pose being built on, and a list of two numbers leaves
// its `end` alone: [30, 40] over {10, 20, 5} gives {30, 40, 5}.
LimbAngles ReadLimb(const SourceField& field, LimbAngles limb) {
    const size_t n = field.Size();
    if (n < 2 || n > 3) {
        field.Fail(
            "expected [shoulder or hip, elbow or knee] or with a third angle for the "
            "wrist or ankle, in degrees");
    }
    limb.root = field[0].Number(-kMaxAngle, kMaxAngle);
    limb.bend = field[1].Number(-kMaxAngle, kMaxAngle);
    if (n == 3) limb.end = field[2].Number(-kMaxAngle, kMaxAngle);
    return limb;
}

Attachment ReadAttachment(const SourceField& field, const Rig& rig, bool named) {
    if (named) {
        field.AllowOnly({"name", "bone", "shapes"});
    } else {
        field.AllowOnly({"bone", "shapes"});
    }
    Attachment a;
    if (named) a.name = field.At("name").String();
    const auto boneField = field.At("bone");
    const auto bone = BoneByName(boneField.String());
    if (!bone) {
        boneField.Fail("expected one of body, head, handNear, handFar, footNear, footFar, got \"" +
                       boneField.String() + "\"");
    }
    // The dereference relies on Fail throwing, so an unknown bone name never gets here.
    a.bone = *bone;
    const auto shapes = field.At("shapes");
    if (shapes.Size() == 0) shapes.Fail("is empty: an attachment needs at least one shape");
    for (size_t i = 0; i < shapes.Size(); ++i) {
        // The rig's nearLimb and wobble go into each shape as it is read, so ParseRig must have
        // set both before it reads props or overlay.
        a.shapes.push_back(ReadShape(shapes[i], rig.nearLimb, rig.wobble));
    }
    return a;
}

}  // namespace

std::optional<Bone> BoneByName(const std::string& name) {
    if (name == "body") return Bone::Body;
    if (name == "head") return Bone::Head;
    if (name == "handNear") return Bone::HandNear;
    if (name == "handFar") return Bone::HandFar;
    if (name == "footNear") return Bone::FootNear;
    if (name == "footFar") return Bone::FootFar;
    return std::nullopt;
}

// The result points into `props`, so adding a prop may leave it dangling; use it before the vector
// changes.
const Attachment* Rig::FindProp(const std::string& name) const {
    for (const auto& p : props) {
        if (p.name == name) return &p;
    }
    return nullptr;
}

Pose ReadPose(const SourceField& field, const Rig& rig,
              const std::vector<std::string_view>& extra) {
    // Works on a copy, because the caller's extra fields are allowed for this one object only.
    std::vector<std::string_view> known = kPoseFields;
    known.insert(known.end(), extra.begin(), extra.end());
    field.AllowOnly(known);
    Pose pose;
    if (const auto base = field.Find("pose")) {
        const std::string name = base->String();
        const auto it = rig.poses.find(name);
        if (it == rig.poses.end()) {
            base->Fail("names no pose of " + rig.file + " (\"" + name + "\")");
        }
        // The named pose is copied in before the other fields are read, so they replace its values
        // and the pose in the library stays as it was.
        pose = it->second;
    }
    if (const auto root = field.Find("root")) {
        const auto [x, y] = root->Pair();
        pose.root = {x, y};
    }
    // The current value is passed as the default, so a missing field keeps the base pose's number,
    // or 0 when no base was named.
    pose.lean = field.Number("lean", pose.lean, -kMaxAngle, kMaxAngle);
    pose.neck = field.Number("neck", pose.neck, -kMaxAngle, kMaxAngle);
    // SkeletonOf clamps squash to this same range; widening the limit here alone would change
    // nothing in the drawn body.
    pose.squash = field.Number("squash", pose.squash, 0, 0.5);
    pose.front = field.Number("front", pose.front, 0, 2);
    if (const auto f = field.Find("armNear")) pose.armNear = ReadLimb(*f, pose.armNear);
    if (const auto f = field.Find("armFar")) pose.armFar = ReadLimb(*f, pose.armFar);
    if (const auto f = field.Find("legNear")) pose.legNear = ReadLimb(*f, pose.legNear);
    if (const auto f = field.Find("legFar")) pose.legFar = ReadLimb(*f, pose.legFar);
    return pose;
}

Rig ParseRig(const nlohmann::json& source, const std::string& file) {
    const SourceField root(source, file);
    root.AllowOnly({"canvas",  "pivot",        "headRadius", "bodyLength", "bodyWidth",
                    "neckGap", "upperArm",     "foreArm",    "thigh",      "shin",
                    "foot",    "hand",         "outline",    "nearLimb",   "farLimb",
                    "wobble",  "weightJitter", "props",      "overlay",    "poses"});
    Rig rig;
    rig.file = file;
    if (const auto canvas = root.Find("canvas")) {
        if (canvas->Size() != 2) canvas->Fail("expected [width, height] in pixels");
        rig.width = (*canvas)[0].Integer(16, 2044);
        rig.height = (*canvas)[1].Integer(16, 2044);
    }
    // Centred only after the canvas is known: a width of 600 puts x at 300, while y keeps its
    // default. An explicit pivot then replaces both.
    rig.pivot = {rig.width / 2.0, rig.pivot.y};
    if (const auto pivot = root.Find("pivot")) {
        const auto [x, y] = pivot->Pair();
        rig.pivot = {x, y};
    }
    // Lengths must be at least 1 pixel unless the call gives its own minimum, as neckGap does to
    // allow a head that touches the body.
    auto length = [&](std::string_view key, double& value, double min = 1) {
        value = root.Number(key, value, min, kMaxLength);
    };
    length("headRadius", rig.headRadius);
    length("bodyLength", rig.bodyLength);
    length("bodyWidth", rig.bodyWidth);
    length("neckGap", rig.neckGap, 0);
    length("upperArm", rig.upperArm);
    length("foreArm", rig.foreArm);
    length("thigh", rig.thigh);
    length("shin", rig.shin);
    length("foot", rig.foot);
    length("hand", rig.hand, 0.5);
    rig.outline = root.Number("outline", rig.outline, 0.5, 40);
    rig.nearLimb = root.Number("nearLimb", rig.nearLimb, 0.5, 40);
    rig.farLimb = root.Number("farLimb", rig.farLimb, 0.5, 40);
    rig.wobble = root.Number("wobble", rig.wobble, 0, 10);
    rig.weightJitter = root.Number("weightJitter", rig.weightJitter, 0, 0.9);

    if (const auto props = root.Find("props")) {
        for (size_t i = 0; i < props->Size(); ++i) {
            Attachment prop = ReadAttachment((*props)[i], rig, true);
            // Checked before the prop is added, or it would find itself. FindProp returns the
            // first match, so a second prop of the same name could never be reached.
            if (rig.FindProp(prop.name)) {
                (*props)[i].At("name").Fail("names a second prop \"" + prop.name + "\"");
            }
            rig.props.push_back(std::move(prop));
        }
    }
    if (const auto overlay = root.Find("overlay")) {
        for (size_t i = 0; i < overlay->Size(); ++i) {
            rig.overlay.push_back(ReadAttachment((*overlay)[i], rig, false));
        }
    }
    // A pose may start from a pose listed before it.
    if (const auto poses = root.Find("poses")) {
        for (size_t i = 0; i < poses->Size(); ++i) {
            const auto entry = (*poses)[i];
            const auto nameField = entry.At("name");
            const std::string name = nameField.String();
            if (rig.poses.count(name)) nameField.Fail("names a second pose \"" + name + "\"");
            // The right side is evaluated before the map entry is made, so a pose that names
            // itself as its start is not found and fails instead of starting from zeros.
            rig.poses[name] = ReadPose(entry, rig, {"name"});
        }
    }
    return rig;
}

Rig LoadRig(const std::filesystem::path& file) {
    return ParseRig(SourceField::ParseFile(file), file.string());
}

}  // namespace bake
