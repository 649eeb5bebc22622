/*
 * Bakes each puppet source into atlas pages, a template of nested physics objects and the
 * animations that show it. BakePuppets walks the sources and hands each to BakeOne, which compares
 * hashes and calls BakePuppet only when something changed. BakePuppet draws all sprites first,
 * because the template and animations refer to them by the page they landed on. The output paths
 * it returns go into a stamp, which later runs use to skip the puppet or to delete files it no
 * longer makes.
 */
#include "tools/bake/PuppetBake.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <set>

#include "tools/bake/AtlasPage.h"
#include "tools/bake/ContentHash.h"
#include "tools/bake/FigureBake.h"
#include "tools/bake/FigureDrawing.h"
#include "tools/bake/FigureMath.h"
#include "tools/bake/InkDrawing.h"
#include "tools/bake/OutputStamp.h"
#include "tools/bake/PuppetLegsDrawing.h"
#include "tools/bake/Random.h"
#include "tools/bake/SourceError.h"

namespace bake {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

constexpr const char* kPuppetTemplateFolder = "templates/puppets";
constexpr const char* kPuppetStampFolder = "puppets";
constexpr const char* kPuppetAnimationFolder = "assets/animations/puppets";
constexpr double kJointOverlap = 2;   // limb strokes run this far past their joint
constexpr double kLimbHalfWidth = 7;  // half the width of a limb's collider, pixels
constexpr int kFirstId = 9000;        // object and component ids of puppet templates

Point Sub(Point a, Point b) {
    return {a.x - b.x, a.y - b.y};
}
Point Scaled(Point a, double s) {
    return {a.x * s, a.y * s};
}
double Length(Point a) {
    return std::hypot(a.x, a.y);
}
// A vector too short to have a direction gives {0, -1} instead of a division by zero, so callers
// can count on length 1.
Point Unit(Point a) {
    const double l = Length(a);
    return l > 1e-9 ? Scaled(a, 1 / l) : Point{0, -1};
}

bool IsNear(PuppetPart p) {
    return p == PuppetPart::UpperArmNear || p == PuppetPart::ForeArmNear ||
           p == PuppetPart::ThighNear || p == PuppetPart::ShinNear;
}
bool IsArm(PuppetPart p) {
    return p == PuppetPart::UpperArmNear || p == PuppetPart::ForeArmNear ||
           p == PuppetPart::UpperArmFar || p == PuppetPart::ForeArmFar;
}
bool IsUpper(PuppetPart p) {
    return p == PuppetPart::UpperArmNear || p == PuppetPart::UpperArmFar ||
           p == PuppetPart::ThighNear || p == PuppetPart::ThighFar;
}

// Body and Head answer false to both tests and would end up at the far leg, so callers deal with
// those two before asking for a limb.
const LimbJoints& LimbOf(const Skeleton& s, PuppetPart p) {
    if (IsArm(p)) return IsNear(p) ? s.armNear : s.armFar;
    return IsNear(p) ? s.legNear : s.legFar;
}

// Used for a part without a positive mass of its own and for a part merged into another. All ten
// parts at these values add up to 3.31.
double DefaultMass(PuppetPart p) {
    switch (p) {
        case PuppetPart::Body:
            return 1.2;
        case PuppetPart::Head:
            return 0.35;
        case PuppetPart::UpperArmFar:
        case PuppetPart::UpperArmNear:
            return 0.18;
        case PuppetPart::ForeArmFar:
        case PuppetPart::ForeArmNear:
            return 0.15;
        case PuppetPart::ThighFar:
        case PuppetPart::ThighNear:
            return 0.3;
        case PuppetPart::ShinFar:
        case PuppetPart::ShinNear:
            return 0.25;
    }
    return 0.2;
}

// The ink of one part, in animation pixels from the figure's pivot.
std::vector<Shape> PartShapes(const Rig& rig, const Skeleton& s, PuppetPart p) {
    if (p == PuppetPart::Body) return {FigureBean(rig, s, 0)};
    if (p == PuppetPart::Head) return {FigureHead(rig, s)};
    const LimbJoints& j = LimbOf(s, p);
    const double weight = IsNear(p) ? rig.nearLimb : rig.farLimb;
    // The two halves of a limb overlap a little at the joint, so it stays one line when
    // the joint bends.
    std::vector<Shape> shapes;
    // The upper half runs 2 pixels beyond the middle joint and the lower half starts 2 pixels
    // before it, so a straight limb has 4 pixels of shared ink.
    if (IsUpper(p)) {
        const Point dir = Unit(Sub(j.middle, j.root));
        shapes.push_back(
            FigureLimbStroke(rig, {j.root, Add(j.middle, Scaled(dir, kJointOverlap))}, weight));
    } else {
        const Point dir = Unit(Sub(j.end, j.middle));
        shapes.push_back(
            FigureLimbStroke(rig, {Sub(j.middle, Scaled(dir, kJointOverlap)), j.end}, weight));
        // The hand or foot belongs to the lower half, so it turns with the forearm or shin and
        // needs no object of its own.
        shapes.push_back(IsArm(p) ? FigureHand(rig, j) : FigureFoot(rig, j));
    }
    return shapes;
}

Json JsonPair(Point p) {
    // Rounded to a tenth of a millimetre of the world: stable files, nothing visible lost.
    auto r = [](double v) { return std::round(v * 1e4) / 1e4; };
    return Json::array({r(p.x), r(p.y)});
}

// Only the scale changes. Callers subtract the object's origin first when they need a local
// position.
Point World(Point pixels) {
    return Scaled(pixels, 1.0 / kPixelsPerUnit);
}

// The collider of a part, in its own frame (its joint at the origin, unturned).
Json Collider(const Rig& rig, const Skeleton& s, PuppetPart p, Point joint) {
    if (p == PuppetPart::Head) {
        return {{"class", "CircleCollider2D"},
                {"fields",
                 {{"radius", std::round(rig.headRadius / kPixelsPerUnit * 1e4) / 1e4},
                  {"offset", JsonPair(World(Sub(s.head, joint)))}}}};
    }
    Point from, to;
    double half = kLimbHalfWidth;
    if (p == PuppetPart::Body) {
        from = s.bodyBottom;
        to = s.bodyTop;
        // The body's box is 0.9 of bodyWidth across: a width of 40 gives 18 to each side.
        half = s.bodyWidth * 0.45;
    } else {
        const LimbJoints& j = LimbOf(s, p);
        from = IsUpper(p) ? j.root : j.middle;
        to = IsUpper(p) ? j.middle : j.end;
        // The lower halves reach on past the last joint, by rig.hand for a forearm and by 4 pixels
        // for a shin, so the collider takes in some of what is drawn at the end.
        if (!IsUpper(p)) to = Add(to, Scaled(Unit(Sub(to, from)), IsArm(p) ? rig.hand : 4));
    }
    // A quarter turn of the direction, scaled to the half width: along (0, -1) with half 7 gives
    // across (7, 0).
    const Point along = Unit(Sub(to, from));
    const Point across{-along.y * half, along.x * half};
    Json points = Json::array();
    // The corners go round the box in order, so its edges never cross. From (0, 0) to (0, -20)
    // with half 7 they are (7, 0), (-7, 0), (-7, -20) and (7, -20).
    for (Point q : {Add(from, across), Sub(from, across), Sub(to, across), Add(to, across)})
        points.push_back(JsonPair(World(Sub(q, joint))));
    return {{"class", "PolygonCollider2D"}, {"fields", {{"points", points}}}};
}

// Hands and feet map to the lower half of their limb, the part that draws them. That part may
// itself be merged into another, so callers pass the result on to Carrier to find the object.
PuppetPart HolderOf(Bone bone) {
    switch (bone) {
        case Bone::Body:
            return PuppetPart::Body;
        case Bone::Head:
            return PuppetPart::Head;
        case Bone::HandNear:
            return PuppetPart::ForeArmNear;
        case Bone::HandFar:
            return PuppetPart::ForeArmFar;
        case Bone::FootNear:
            return PuppetPart::ShinNear;
        case Bone::FootFar:
            return PuppetPart::ShinFar;
    }
    return PuppetPart::Body;
}

// A part that gets its own object, kept from the drawing pass for the template pass. Parts merged
// into it have no entry; their ink is in its sprite and their weight in its mass.
struct BakedPart {
    PuppetPart part;
    std::string sprite;  // name on the page
    Point joint;         // its object's origin, animation pixels from the figure's pivot
    double mass = 0;
};

}  // namespace

// The leg animations add suffixes to this name, and the template cuts its first five characters,
// "anim-", off again. A change of prefix has to be made there as well.
std::string PuppetAnimationName(const std::string& puppet) {
    return "anim-puppet-" + puppet;
}

// A part's joint is the end nearer the body: the pelvis for the body, the top of the body for the
// head, the root or middle joint for a limb half.
PartPlace PlaceOfPart(const Skeleton& s, PuppetPart p) {
    if (p == PuppetPart::Body) return {s.pelvis, s.bodyTop};
    if (p == PuppetPart::Head) return {s.bodyTop, s.head};
    const LimbJoints& j = LimbOf(s, p);
    return IsUpper(p) ? PartPlace{j.root, j.middle} : PartPlace{j.middle, j.end};
}

// Works in animation pixels from the figure's pivot, with the floor at y = 0, and converts to
// world units only when writing JSON. The checks that throw SourceError here come before the first
// file is written, so such a failure leaves the earlier outputs alone. The returned paths are
// relative to `out` and use forward slashes.
PuppetBakeResult BakePuppet(const PuppetRig& puppet, const fs::path& out) {
    const Rig& rig = puppet.rig;
    const Skeleton s = SkeletonOf(rig, puppet.pose);
    const std::string page = "puppet-" + puppet.name;
    PuppetBakeResult result;
    // Where each part's object stands: on its joint; the body of a puppet with drawn legs
    // on the floor under its hips, where the legs stand (FollowLegs places it there).
    auto originOf = [&](PuppetPart p) {
        if (p == PuppetPart::Body && puppet.legs) return Point{s.pelvis.x, 0};
        return PlaceOfPart(s, p).joint;
    };

    // Draw every body part with the parts merged into it, in the figure's order.
    std::vector<AtlasSprite> sprites;
    std::vector<BakedPart> baked;
    // The enum value doubles as the drawing order: it decides here which ink is laid first, and
    // later the sorting order of the part's renderer.
    for (int i = 0; i < kPuppetPartCount; ++i) {
        const auto part = static_cast<PuppetPart>(i);
        // A merged part is skipped here and picked up by the inner loop of the part that carries
        // it.
        if (puppet.Part(part).role != PartRole::Body || !puppet.Drawn(part)) continue;
        BakedPart b{part, PuppetPartName(part), originOf(part), 0};
        Drawing d;
        d.file = puppet.file;
        d.name = b.sprite;
        d.width = rig.width;
        d.height = rig.height;
        // The pivot is the joint's place on the canvas, so turning the object turns the sprite
        // about its joint.
        d.pivot = Add(rig.pivot, b.joint);
        // The seed is made from names alone, so a rebake does not change the wobble while each
        // part still has its own.
        d.seed = SeedFromName(page + "#" + b.sprite);
        d.weightJitter = rig.weightJitter;
        for (int k = 0; k < kPuppetPartCount; ++k) {
            const auto other = static_cast<PuppetPart>(k);
            if (!puppet.Drawn(other) || puppet.Carrier(other) != part) continue;
            // A mass set in the source counts only for a part with its own object. A body without
            // one that carries a merged head weighs 1.2 + 0.35 = 1.55.
            b.mass += puppet.Part(other).role == PartRole::Body && puppet.Part(other).mass > 0
                          ? puppet.Part(other).mass
                          : DefaultMass(other);
            for (Shape shape : PartShapes(rig, s, other)) {
                // PartShapes measures from the figure's pivot and the canvas from its own origin,
                // so the centre, the turning point and the points all have to move together.
                shape.center = Add(shape.center, rig.pivot);
                shape.around = Add(shape.around, rig.pivot);
                for (auto& q : shape.points) q = Add(q, rig.pivot);
                d.shapes.push_back(std::move(shape));
            }
        }
        if (puppet.overlay) {
            for (const Attachment& a : rig.overlay) {
                if (!puppet.Drawn(HolderOf(a.bone)) || puppet.Carrier(HolderOf(a.bone)) != part)
                    continue;
                // A copy of the rig with this one attachment makes OverlayShapes return only its
                // shapes. They are already in canvas pixels, so the pivot is not added as it is
                // for the parts above.
                Rig one = rig;
                one.overlay = {a};
                for (Shape& shape : OverlayShapes(one, FigureFrame{puppet.pose, {}}, 0, "").shapes)
                    d.shapes.push_back(std::move(shape));
            }
        }
        const Image image = DrawFrame(d, 0);
        if (TouchesEdge(image)) {
            result.warnings.push_back(puppet.file + ": part \"" + b.sprite +
                                      "\" reaches the canvas edge (" + rig.file +
                                      ": canvas) and is cut off");
        }
        AtlasSprite sprite = MakeAtlasSprite(b.sprite, image, d.pivot.x, d.pivot.y);
        // A width of zero after trimming means there was no ink at all. The error names the part's
        // own field in the source.
        if (sprite.trimmed.image.width == 0)
            throw SourceError(puppet.file, puppet.Part(part).field, "the part draws nothing");
        sprites.push_back(std::move(sprite));
        baked.push_back(b);
    }
    // Checked before anything is written. It asks about the part itself, not its carrier, since a
    // merged part still has a place for the cable while one left out has none.
    for (Bone bone : puppet.cables) {
        const PuppetPart holder = HolderOf(bone);
        if (!puppet.Drawn(holder)) {
            throw SourceError(puppet.file, "cables",
                              std::string("a cable point on the part \"") + PuppetPartName(holder) +
                                  "\", which is left out");
        }
    }

    // The whole figure in the start pose, with its shadows (and overlay): the one frame of
    // the animation that shows the puppet, and what the figure shows when it is finished.
    const FigureFrame frame{puppet.pose, {}};
    const uint32_t seed = SeedFromName(page + "#figure");
    const Image figure = DrawFrame(FigureShapes(rig, frame, seed, "figure"), 0);
    // Both shadows are made from the finished figure image, and each has a pivot of its own that
    // must go into the atlas with it in place of rig.pivot.
    const Shadow shadow = ShadowOf(figure, rig.pivot);
    const Shadow mirrored = MirroredShadowOf(figure, rig.pivot);
    sprites.push_back(MakeAtlasSprite("figure", figure, rig.pivot.x, rig.pivot.y));
    sprites.push_back(
        MakeAtlasSprite("figure-shadow", shadow.image, shadow.pivot.x, shadow.pivot.y));
    sprites.push_back(MakeAtlasSprite("figure-shadow-mirrored", mirrored.image, mirrored.pivot.x,
                                      mirrored.pivot.y));
    // Remembered for the animation below, which must write null when there is no pin sprite, since
    // looking up a page for it would throw.
    const bool pin = !rig.overlay.empty();
    if (pin) {
        sprites.push_back(MakeAtlasSprite(
            "figure-pin", DrawFrame(OverlayShapes(rig, frame, seed, "figure-pin"), 0), rig.pivot.x,
            rig.pivot.y));
    }

    // Drawn legs: standing, a step right and a step left.
    struct LegsAnimation {
        std::string name;
        std::vector<LegsFrame> frames;
    };
    std::vector<LegsAnimation> legAnimations;
    if (puppet.legs) {
        // The template builds this base again to name the start animation, the step animations and
        // the first frame's sprite, so the two must stay alike.
        const std::string base = PuppetAnimationName(puppet.name) + "-legs";
        legAnimations = {
            {base, LegsFrames(rig, puppet.pose, *puppet.legs, 0, base)},
            {base + "-right", LegsFrames(rig, puppet.pose, *puppet.legs, 1, base + "-right")},
            {base + "-left", LegsFrames(rig, puppet.pose, *puppet.legs, -1, base + "-left")}};
        for (const auto& a : legAnimations)
            for (const LegsFrame& f : a.frames) {
                const Image image = DrawFrame(f.drawing, 0);
                if (TouchesEdge(image)) {
                    result.warnings.push_back(puppet.file + ": legs: \"" + f.drawing.name +
                                              "\" reaches the canvas edge and is cut off");
                }
                sprites.push_back(
                    MakeAtlasSprite(f.drawing.name, image, f.drawing.pivot.x, f.drawing.pivot.y));
            }
    }

    const fs::path atlases = out / "atlases";
    fs::create_directories(atlases);
    // The sprites are moved away here, so everything the JSON refers to must have been added by
    // now. From here on a sprite is known only by its name and the page pageOf gives for it.
    const WrittenAtlas written = WriteAtlasPages(page, std::move(sprites), atlases);
    for (const auto& f : written.result.outputs) result.outputs.push_back("atlases/" + f);
    // Gives "atlases/<page>#<sprite>". A name that was never put on a page throws instead of
    // leaving a dead reference in the output.
    auto ref = [&](const std::string& sprite) {
        return "atlases/" + written.pageOf.at(sprite) + "#" + sprite;
    };

    // The template: nested objects, each part below the part it hangs from.
    int nextId = kFirstId;
    std::map<PuppetPart, int> bodyIds;
    std::map<PuppetPart, Json> objects;
    std::map<PuppetPart, int> objectIds;
    // Ids are dealt out before any object is built, because a hinge refers to its parent's body.
    // The first part gets 9000 for its object and 9001 for its body, the next 9002 and 9003.
    for (const BakedPart& b : baked) {
        objectIds[b.part] = nextId++;
        bodyIds[b.part] = nextId++;
    }
    for (const BakedPart& b : baked) {
        const int objectId = objectIds.at(b.part);
        const int bodyId = bodyIds.at(b.part);
        // The parent in the figure may be merged and have no object, so Carrier finds the one that
        // holds it. With an upper arm merged into the body, the forearm hangs from the body.
        const PuppetPart parent = puppet.Carrier(PuppetParent(b.part));
        // Positions are relative to the parent's object: a joint at (10, 50) under a parent at (4,
        // 30) is written as (6, 20) pixels in world units. The body is measured from the puppet's
        // root.
        const Point from = b.part == PuppetPart::Body ? Point{0, 0} : originOf(parent);
        Json components = Json::array();
        components.push_back({{"id", bodyId},
                              {"class", "Rigidbody2D"},
                              {"fields",
                               {{"mass", std::round(b.mass * 1e4) / 1e4},
                                {"drag", puppet.drag},
                                {"angularDrag", puppet.angularDrag}}}});
        components.push_back(Collider(rig, s, b.part, b.joint));
        components.push_back(
            {{"class", "SpriteRenderer"},
             {"fields",
              {{"sprite", "atlases/" + written.pageOf.at(b.sprite) + "#" + b.sprite},
               {"sortingLayerName", puppet.sortingLayer},
               {"sortingOrder", puppet.sortingOrder + static_cast<int>(b.part)}}}});
        // The body is the top of the tree and gets no hinge here; with drawn legs it is hinged to
        // the hips further down.
        if (b.part != PuppetPart::Body) {
            // No anchor is written because the object's origin already lies on the joint. The
            // matching point on the parent is worked out from the start pose.
            Json hinge = {{"connectedBody", {{"ref", bodyIds.at(parent)}}},
                          {"autoConfigureConnectedAnchor", true}};
            // Without limits the joint turns freely. The start pose goes into HingeLimits along
            // with them, and the result is rounded to three decimals to keep the files stable.
            if (const auto& limits = puppet.Part(b.part).limits) {
                const auto [lo, hi] = HingeLimits(b.part, puppet.pose, *limits);
                hinge["useLimits"] = true;
                hinge["limits"] = {{"min", std::round(lo * 1e3) / 1e3},
                                   {"max", std::round(hi * 1e3) / 1e3}};
            }
            components.push_back({{"class", "HingeJoint2D"}, {"fields", hinge}});
        }
        objects[b.part] = {
            {"id", objectId},           {"name", b.sprite},
            {"layer", puppet.layer},    {"position", JsonPair(World(Sub(b.joint, from)))},
            {"components", components}, {"children", Json::array()}};
    }
    // Cable points become children of the object that carries their bone, and refer to that
    // object's body and to themselves. This must happen before the parts are nested, because
    // nesting moves them out of `objects`.
    for (Bone bone : puppet.cables) {
        const PuppetPart holder = puppet.Carrier(HolderOf(bone));
        const int id = nextId++;
        const Point at = Sub(s.Origin(bone), originOf(holder));
        // Indexed by the bone's value, so the names must stay in the order of the Bone enum.
        static const char* kBoneNames[] = {"body",    "head",     "handNear",
                                           "handFar", "footNear", "footFar"};
        objects[holder]["children"].push_back(
            {{"id", id},
             {"name", std::string(kBoneNames[static_cast<int>(bone)]) + "Cable"},
             {"position", JsonPair(World(at))},
             {"components", Json::array({{{"class", "PuppetCableConnectionPoint"},
                                          {"fields",
                                           {{"connectionBody", {{"ref", bodyIds.at(holder)}}},
                                            {"connectionPoint", {{"ref", id}}}}}}})}});
    }
    // Children into parents, deepest first (limb ends, then the limbs).
    auto attach = [&](PuppetPart child) {
        // A part that is merged or left out has no object, so there is nothing to attach.
        if (!objects.count(child)) return;
        const PuppetPart parent = puppet.Carrier(PuppetParent(child));
        // Moving copies no subtree, and erasing the entry afterwards leaves only parts still
        // waiting for a parent.
        objects[parent]["children"].push_back(std::move(objects[child]));
        objects.erase(child);
    };
    // Limb ends go first because attaching a limb moves it into its parent. A forearm handled
    // after its upper arm would find no entry there, and indexing the map would create an empty
    // one.
    for (PuppetPart p : {PuppetPart::ForeArmFar, PuppetPart::ForeArmNear, PuppetPart::ShinFar,
                         PuppetPart::ShinNear})
        attach(p);
    for (PuppetPart p : {PuppetPart::UpperArmFar, PuppetPart::ThighFar, PuppetPart::Head,
                         PuppetPart::ThighNear, PuppetPart::UpperArmNear})
        attach(p);

    // Only the body is left in the map now, with all other parts inside it.
    Json rootChildren = Json::array({std::move(objects.at(PuppetPart::Body))});
    // The object standing on the floor between the feet: the drawn legs, or else the body.
    int floorObject = objectIds.at(PuppetPart::Body);
    if (puppet.legs) {
        // The legs step when the upper body pulls on its hinge at the hips; the hips follow
        // the legs' drawing, and the body hangs from them.
        const int legsId = nextId++, legsRenderer = nextId++, legsSprite = nextId++;
        // All six ids are taken before building because the references run across: the body's
        // hinge names the hips, the legs name that hinge, and the hips name the legs' renderer.
        const int hipsId = nextId++, hipsBody = nextId++, hinge = nextId++;
        floorObject = legsId;
        // This reference is good only until the next push_back on rootChildren, which may move the
        // array, so the hinge is added to the body first.
        Json& body = rootChildren[0];
        const auto [lo, hi] = puppet.legs->limits;
        // The body's origin is on the floor here, so the anchor lifts the hinge up to the pelvis.
        // The limits change sign and swap places: -10 to 25 becomes min -25, max 10.
        body["components"].push_back({{"id", hinge},
                                      {"class", "HingeJoint2D"},
                                      {"fields",
                                       {{"connectedBody", {{"ref", hipsBody}}},
                                        {"anchor", JsonPair(World({0, s.pelvis.y}))},
                                        {"autoConfigureConnectedAnchor", true},
                                        {"useLimits", true},
                                        {"limits", {{"min", -hi}, {"max", -lo}}}}}});
        const std::string base = PuppetAnimationName(puppet.name) + "-legs";
        // The legs, the hips and the body's own origin all start at this one floor point.
        const Point at = World({s.pelvis.x, 0});
        // The legs share the body's sorting order and start with the standing animation. The step
        // names drop "anim-": for a puppet called tom the left one is "puppet-tom-legs-left",
        // while its file is "anim-puppet-tom-legs-left.json".
        rootChildren.push_back(
            {{"id", legsId},
             {"name", "legs"},
             {"position", JsonPair(at)},
             {"components",
              Json::array(
                  {{{"id", legsSprite},
                    {"class", "SpriteRenderer"},
                    {"fields",
                     {{"sprite", ref(base + "_0")},
                      {"sortingLayerName", puppet.sortingLayer},
                      {"sortingOrder", puppet.sortingOrder + static_cast<int>(PuppetPart::Body)}}}},
                   {{"class", "SpriteAnimationControllerBase"}},
                   {{"id", legsRenderer},
                    {"class", "SpriteAnimationRenderer"},
                    {"fields",
                     {{"mainRenderer", {{"ref", legsSprite}}},
                      {"movementTarget", {{"ref", legsId}}}}}},
                   {{"class", "SpriteAnimationPlayer"},
                    {"fields",
                     {{"startAnim", std::string(kPuppetAnimationFolder) + "/" + base + ".json"},
                      {"fps", 12}}}},
                   {{"class", "PuppetLegs"},
                    {"fields",
                     {{"leftAnimName", base.substr(5) + "-left"},
                      {"rightAnimName", base.substr(5) + "-right"},
                      {"forceHinge", {{"ref", hinge}}},
                      {"walkDir", "Right"}}}}})}});
        // A kinematic body is not pushed by forces, so the upper body can pull on its hinge
        // without dragging the hips along.
        rootChildren.push_back(
            {{"id", hipsId},
             {"name", "hips"},
             {"layer", puppet.layer},
             {"position", JsonPair(at)},
             {"components",
              Json::array({{{"id", hipsBody},
                            {"class", "Rigidbody2D"},
                            {"fields", {{"bodyType", "Kinematic"}}}},
                           {{"class", "FollowLegs"},
                            {"fields",
                             {{"animationRenderer", {{"ref", legsRenderer}}},
                              {"chest", {{"ref", bodyIds.at(PuppetPart::Body)}}}}}}})}});
    }
    if (puppet.shadow) {
        // The drawn shadow of the start pose, thrown by the sub-scene's light from the floor
        // point under the feet (the drawn legs carry the steps). A sibling of the parts, so
        // no joint ever moves it.
        const int shadowSprite = nextId++;
        rootChildren.push_back(
            {{"name", "Shadow"},
             {"components", Json::array({{{"id", shadowSprite},
                                          {"class", "SpriteRenderer"},
                                          {"fields",
                                           {{"sprite", ref("figure-shadow")},
                                            {"sortingLayerName", puppet.sortingLayer},
                                            {"sortingOrder", puppet.sortingOrder - 2}}}},
                                         {{"class", "SimpleShadow"},
                                          {"fields", {{"source", {{"ref", floorObject}}}}}}})}});
    }
    // The root carries no body and no position; the physics is all in its children.
    Json root = {
        {"name", puppet.name},
        {"layer", puppet.layer},
        {"components", Json::array({{{"class", "AnimationTemplateInstance"}},
                                    {{"class", "PhysicalPuppet"},
                                     {"fields", {{"fadeInGravity", puppet.fadeInGravity}}}}})},
        {"children", std::move(rootChildren)}};
    const fs::path templates = out / kPuppetTemplateFolder;
    fs::create_directories(templates);
    const std::string file = puppet.name + ".json";
    WriteFileAtomically(templates / file, Json{{"root", root}}.dump(2) + "\n");
    // Each path is listed after its write succeeds. The list becomes the stamp, so a file left out
    // of it would never be cleaned up.
    result.outputs.push_back(std::string(kPuppetTemplateFolder) + "/" + file);

    Json drawing = {{"sprite", ref("figure")},
                    {"shadowSprite", ref("figure-shadow")},
                    {"shadowSpriteMirrored", ref("figure-shadow-mirrored")},
                    {"additionalSprite", pin ? Json(ref("figure-pin")) : Json(nullptr)}};
    // A single frame without events or sound. Its template entry ties the animation to the puppet
    // written above.
    Json animation = {{"class", "SpriteAnimation"},
                      {"fields",
                       {{"flipDirectionAtEnd", false},
                        {"template", std::string(kPuppetTemplateFolder) + "/" + file},
                        {"frames", Json::array({{{"compoundSprite", drawing},
                                                 {"offset", Json::array({0, 0})},
                                                 {"events", Json::array()},
                                                 {"sound", nullptr}}})}}}};
    const fs::path animations = out / kPuppetAnimationFolder;
    fs::create_directories(animations);
    const std::string animFile = PuppetAnimationName(puppet.name) + ".json";
    WriteFileAtomically(animations / animFile, animation.dump() + "\n");
    result.outputs.push_back(std::string(kPuppetAnimationFolder) + "/" + animFile);
    // Empty for a puppet without drawn legs. Leg frames hold only a sprite and an offset, as the
    // puppet's shadow is an object of its own.
    for (const auto& a : legAnimations) {
        Json frames = Json::array();
        for (const LegsFrame& f : a.frames) {
            frames.push_back({{"compoundSprite", {{"sprite", ref(f.drawing.name)}}},
                              {"offset", JsonPair(f.offset)},
                              {"events", Json::array()},
                              {"sound", nullptr}});
        }
        const Json legs = {{"class", "SpriteAnimation"},
                           {"fields", {{"flipDirectionAtEnd", false}, {"frames", frames}}}};
        WriteFileAtomically(animations / (a.name + ".json"), legs.dump() + "\n");
        result.outputs.push_back(std::string(kPuppetAnimationFolder) + "/" + a.name + ".json");
    }
    return result;
}

namespace {

// Decides what the cleanup may delete: only paths that begin with one of the three puppet places
// and hold no ".." or backslash. "atlases/puppet-tom" passes, "atlases/fox" and an absolute path
// do not.
bool IsPuppetOutput(const std::string& relative) {
    if (relative.find("..") != std::string::npos || relative.find('\\') != std::string::npos)
        return false;
    return relative.rfind("atlases/puppet-", 0) == 0 ||
           relative.rfind(kPuppetTemplateFolder, 0) == 0 ||
           relative.rfind(kPuppetAnimationFolder, 0) == 0;
}

// Puppet outputs lie in subfolders of `out`, and RemoveStale skips names with a slash, so they
// need this cleanup with its own path test. A file that cannot be removed is passed over.
void RemovePuppetOutputs(const std::optional<OutputStamp>& old,
                         const std::vector<std::string>& kept, const fs::path& out) {
    if (!old) return;
    for (const auto& f : old->outputs) {
        if (std::find(kept.begin(), kept.end(), f) != kept.end() || !IsPuppetOutput(f)) continue;
        std::error_code ec;
        fs::remove(out / f, ec);
    }
}

// Stands in for IsUpToDate, which looks for outputs beside the stamp; here the paths start at
// `out`.
bool PuppetOutputsExist(const OutputStamp& stamp, const fs::path& out) {
    std::error_code ec;
    return std::all_of(stamp.outputs.begin(), stamp.outputs.end(),
                       [&](const std::string& f) { return fs::is_regular_file(out / f, ec); });
}

// Throws on a bad source, and BakePuppets turns that into a report entry. The report gains a
// "baked" or "upToDate" line only when the work went through.
void BakeOne(const BakeOptions& options, const fs::path& file, BakeReport& report) {
    const fs::path figures = options.content / "figures";
    const PuppetRig puppet = LoadPuppetRig(file, figures);
    // The name ends up in file names and in "page#sprite" references, where a slash or '#' would
    // change the meaning. The unsigned char matters because isalnum is undefined for negative
    // values.
    const bool plain = std::all_of(puppet.name.begin(), puppet.name.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '-' || c == '_';
    });
    if (!plain) {
        throw SourceError(file.string(), "",
                          "a puppet's name (its file name) may hold only letters, digits, '-' "
                          "and '_'");
    }
    // Covers all that decides the result: the fingerprint from the options, the puppet's name, the
    // figure's rig file and the puppet's own source. A change to the rig therefore rebakes each
    // puppet built on it.
    ContentHash hash;
    hash.Add(options.fingerprint).Add("puppet").Add(puppet.name);
    hash.AddFile(figures / puppet.figure / kRigFile, options.content)
        .AddFile(file, options.content);
    const fs::path stamps = options.out / kPuppetStampFolder;
    fs::create_directories(stamps);
    const fs::path stampFile = stamps / (puppet.name + ".hash");
    // Read before baking, since the stamp is overwritten below and its old list is still needed
    // for the cleanup.
    const auto old = ReadStamp(stampFile);
    if (!options.force && old && old->hash == hash.Hex() && PuppetOutputsExist(*old, options.out)) {
        report.upToDate.push_back("puppets/" + puppet.name);
        return;
    }
    // The order matters: new files are written, then those no longer made are removed, and the
    // stamp comes last. If the bake throws, the old stamp stays with its old hash, so a changed
    // source is tried again next time.
    const PuppetBakeResult result = BakePuppet(puppet, options.out);
    RemovePuppetOutputs(old, result.outputs, options.out);
    WriteStamp({hash.Hex(), result.outputs}, stampFile);
    report.baked.push_back("puppets/" + puppet.name);
    report.warnings.insert(report.warnings.end(), result.warnings.begin(), result.warnings.end());
}

}  // namespace

// Bakes the sources, then clears away puppets whose source is gone. Without a source folder `live`
// stays empty, so every stamped puppet counts as gone.
void BakePuppets(const BakeOptions& options, BakeReport& report) {
    const fs::path folder = options.content / "puppets";
    std::set<std::string> live;
    if (fs::is_directory(folder)) {
        std::vector<fs::path> files;
        for (const auto& e : fs::directory_iterator(folder)) files.push_back(e.path());
        // Directory order is unspecified, so sorting keeps the work and the report in the same
        // order on every machine.
        std::sort(files.begin(), files.end());
        for (const auto& file : files) {
            if (!fs::is_regular_file(file) || file.extension() != ".json") {
                // Hidden files are passed over in silence; anything else that is not a .json file
                // is worth a warning.
                if (file.filename().string().front() != '.')
                    report.warnings.push_back(file.string() +
                                              ": ignored (only .json sources are baked here)");
                continue;
            }
            // A puppet that fails keeps its old outputs: its stamp must not look orphaned.
            live.insert(file.stem().string());
            // One broken puppet becomes an error in the report and the rest are still baked.
            try {
                BakeOne(options, file, report);
            } catch (const std::exception& e) {
                report.errors.push_back(e.what());
            }
        }
    }
    const fs::path stamps = options.out / kPuppetStampFolder;
    if (!fs::is_directory(stamps)) return;
    // The paths are gathered first because the loop below deletes files from this same folder.
    std::vector<fs::path> old;
    for (const auto& e : fs::directory_iterator(stamps)) old.push_back(e.path());
    std::sort(old.begin(), old.end());
    for (const auto& path : old) {
        if (path.extension() != ".hash" || live.count(path.stem().string())) continue;
        // Nothing is kept, so all puppet files the stamp lists go. The stamp itself is removed
        // afterwards, while its list is no longer needed.
        RemovePuppetOutputs(ReadStamp(path), {}, options.out);
        std::error_code ec;
        fs::remove(path, ec);
        report.removed.push_back("puppets/" + path.stem().string());
    }
}

}  // namespace bake
