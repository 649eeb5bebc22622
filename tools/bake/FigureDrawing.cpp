#include "tools/bake/FigureDrawing.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include "tools/bake/FigureMath.h"

namespace bake {

namespace {

constexpr double kShadowSquash = 5;  // the shadow is a fifth of the figure's height
constexpr double kShadowOpacity = 0.25;
constexpr int kShadowMargin = 4;

Drawing Canvas(const Rig& rig, uint32_t seed, const std::string& name) {
    Drawing d;
    d.file = rig.file;
    d.name = name;
    d.width = rig.width;
    d.height = rig.height;
    d.pivot = rig.pivot;
    d.frames = 1;
    d.seed = seed;
    d.weightJitter = rig.weightJitter;
    return d;
}

Shape Line(const Rig& rig, std::vector<Point> points, double weight) {
    Shape s;
    s.type = ShapeType::Polyline;
    s.field = "limb";
    s.points = std::move(points);
    s.smooth = true;
    s.weight = weight;
    s.wobble = rig.wobble;
    return s;
}

Shape Oval(const Rig& rig, Point center, Point radii, double rotation) {
    Shape s;
    s.type = ShapeType::Ellipse;
    s.field = "oval";
    s.center = center;
    s.radii = radii;
    s.rotation = rotation;
    s.fill = Color{0, 0, 0, 1};
    s.stroke = false;
    s.wobble = rig.wobble * 0.5;
    return s;
}

// The bean: a closed smooth outline around the body's axis. Seen from the side its front
// (chest and belly) is fuller than its back; seen from the front it is even.
Shape Bean(const Rig& rig, const Skeleton& s, double front) {
    struct Station {
        double along, ahead, behind;  // shares of the length and of the width
    };
    static constexpr Station kSide[] = {{0.06, 0.30, 0.28},
                                        {0.25, 0.50, 0.44},
                                        {0.50, 0.53, 0.40},
                                        {0.75, 0.46, 0.43},
                                        {0.94, 0.24, 0.26}};
    const double a = Radians(s.bodyAngle);
    const Point up{-std::sin(a), std::cos(a)};
    const Point ahead{-std::cos(a), -std::sin(a)};
    auto at = [&](double along, double across) {
        return Point{s.bodyBottom.x + up.x * along * s.bodyLength + ahead.x * across * s.bodyWidth,
                     s.bodyBottom.y + up.y * along * s.bodyLength + ahead.y * across * s.bodyWidth};
    };
    std::vector<Point> points;
    points.push_back(at(0, 0.02 * (1 - front)));
    for (const auto& st : kSide) {
        points.push_back(at(st.along, Mix(st.ahead, 0.47, front)));
    }
    points.push_back(at(1, 0));
    for (auto it = std::rbegin(kSide); it != std::rend(kSide); ++it) {
        points.push_back(at(it->along, -Mix(it->behind, 0.47, front)));
    }
    Shape bean;
    bean.type = ShapeType::Polyline;
    bean.field = "body";
    bean.points = std::move(points);
    bean.closed = true;
    bean.smooth = true;
    bean.fill = Color{1, 1, 1, 1};
    bean.weight = rig.outline;
    bean.wobble = rig.wobble;
    return bean;
}

Shape Head(const Rig& rig, const Skeleton& s) {
    Shape head;
    head.type = ShapeType::Circle;
    head.field = "head";
    head.center = s.head;
    head.radii = {rig.headRadius, rig.headRadius};
    head.fill = Color{1, 1, 1, 1};
    head.weight = rig.outline;
    head.wobble = rig.wobble;
    return head;
}

Shape Hand(const Rig& rig, const LimbJoints& j) {
    const double a = Radians(j.endAngle);
    const Point along{std::sin(a), -std::cos(a)};  // the hand hangs on from the wrist
    return Oval(rig, Add(j.end, {along.x * rig.hand * 0.5, along.y * rig.hand * 0.5}),
                {rig.hand * 1.15, rig.hand * 0.9}, j.endAngle + 90);
}

Shape Foot(const Rig& rig, const LimbJoints& j) {
    const double a = Radians(j.endAngle);
    const Point toe{-std::cos(a), -std::sin(a)};  // the foot points forward from the ankle
    return Oval(rig, Add(j.end, {toe.x * rig.foot * 0.32, toe.y * rig.foot * 0.32}),
                {rig.foot * 0.58, 3.8}, j.endAngle);
}

void AddArm(const Rig& rig, const LimbJoints& j, double weight, std::vector<Shape>& shapes) {
    shapes.push_back(Line(rig, {j.root, j.middle, j.end}, weight));
    shapes.push_back(Hand(rig, j));
}

void AddLeg(const Rig& rig, const LimbJoints& j, double weight, std::vector<Shape>& shapes) {
    shapes.push_back(Line(rig, {j.root, j.middle, j.end}, weight));
    shapes.push_back(Foot(rig, j));
}

// Shapes written in canvas directions at rest, carried by a bone.
void AddAttached(const Skeleton& s, const Attachment& attachment, std::vector<Shape>& shapes) {
    const double turn = s.Angle(attachment.bone);
    for (Shape shape : attachment.shapes) {
        shape.center = OnBone(s, attachment.bone, shape.center);
        shape.around = OnBone(s, attachment.bone, shape.around);
        for (auto& p : shape.points) p = OnBone(s, attachment.bone, p);
        const double a = Radians(turn);
        shape.step = {shape.step.x * std::cos(a) - shape.step.y * std::sin(a),
                      shape.step.x * std::sin(a) + shape.step.y * std::cos(a)};
        shape.rotation += turn;
        shape.from += turn;
        shape.to += turn;
        shapes.push_back(std::move(shape));
    }
}

// Skeleton points are animation pixels from the pivot; shapes are canvas pixels.
void ToCanvas(Drawing& d) {
    auto move = [&](Point& p) { p = Add(p, d.pivot); };
    for (auto& shape : d.shapes) {
        move(shape.center);
        move(shape.around);
        for (auto& p : shape.points) move(p);
    }
}

// Past the middle of a turn (`front` above 1) the figure is drawn as it looks at 2 − front,
// mirrored: its far side now faces the viewer and is drawn on top.
struct View {
    Pose pose;
    bool turned = false;
};

View ViewOf(const Pose& pose) {
    View v{pose, pose.front > 1};
    if (v.turned) {
        v.pose.front = 2 - pose.front;
        std::swap(v.pose.armNear, v.pose.armFar);
        std::swap(v.pose.legNear, v.pose.legFar);
    }
    return v;
}

void MirrorShapes(std::vector<Shape>& shapes) {
    for (auto& shape : shapes) {
        shape.center.x = -shape.center.x;
        shape.around.x = -shape.around.x;
        shape.step.x = -shape.step.x;
        for (auto& p : shape.points) p.x = -p.x;
        shape.rotation = -shape.rotation;
        shape.turn = -shape.turn;
        const double from = shape.from;
        shape.from = 180 - shape.to;
        shape.to = 180 - from;
    }
}

}  // namespace

Shape FigureLimbStroke(const Rig& rig, std::vector<Point> points, double weight) {
    return Line(rig, std::move(points), weight);
}
Shape FigureBean(const Rig& rig, const Skeleton& skeleton, double front) {
    return Bean(rig, skeleton, front);
}
Shape FigureHead(const Rig& rig, const Skeleton& skeleton) {
    return Head(rig, skeleton);
}
Shape FigureHand(const Rig& rig, const LimbJoints& joints) {
    return Hand(rig, joints);
}
Shape FigureFoot(const Rig& rig, const LimbJoints& joints) {
    return Foot(rig, joints);
}

Drawing FigureShapes(const Rig& rig, const FigureFrame& frame, uint32_t seed,
                     const std::string& name) {
    const View view = ViewOf(frame.pose);
    const Skeleton s = SkeletonOf(rig, view.pose);
    Drawing d = Canvas(rig, seed, name);
    auto& shapes = d.shapes;
    // Far side first, so the paper of the body hides where the far limbs meet it.
    AddArm(rig, s.armFar, rig.farLimb, shapes);
    AddLeg(rig, s.legFar, rig.farLimb, shapes);
    shapes.push_back(Bean(rig, s, view.pose.front));
    shapes.push_back(Head(rig, s));
    AddLeg(rig, s.legNear, rig.nearLimb, shapes);
    AddArm(rig, s.armNear, rig.nearLimb, shapes);
    for (const auto& prop : frame.props) {
        if (const Attachment* a = rig.FindProp(prop)) AddAttached(s, *a, shapes);
    }
    if (view.turned) MirrorShapes(shapes);
    ToCanvas(d);
    return d;
}

Drawing OverlayShapes(const Rig& rig, const FigureFrame& frame, uint32_t seed,
                      const std::string& name) {
    const View view = ViewOf(frame.pose);
    const Skeleton s = SkeletonOf(rig, view.pose);
    Drawing d = Canvas(rig, seed, name);
    for (const auto& a : rig.overlay) AddAttached(s, a, d.shapes);
    if (view.turned) MirrorShapes(d.shapes);
    ToCanvas(d);
    return d;
}

BonePlace PlaceOf(const Rig& rig, const Pose& pose, Bone bone) {
    const View view = ViewOf(pose);
    // The physical limb stays the same when the view swaps near and far.
    if (view.turned) {
        if (bone == Bone::HandNear)
            bone = Bone::HandFar;
        else if (bone == Bone::HandFar)
            bone = Bone::HandNear;
        else if (bone == Bone::FootNear)
            bone = Bone::FootFar;
        else if (bone == Bone::FootFar)
            bone = Bone::FootNear;
    }
    const Skeleton s = SkeletonOf(rig, view.pose);
    BonePlace place{s.Origin(bone), s.Angle(bone)};
    if (view.turned) {
        place.point.x = -place.point.x;
        place.angle = 180 - place.angle;
    }
    return place;
}

namespace {

// How far a pixel's shadow slides along the floor per pixel of height, as the game projects
// it (x - y tan(lightAngle)). The slant is held within ±85°, as the game holds its lights: a
// light along the floor would throw the shadow infinitely far.
double ShadowShear(double lightAngle) {
    constexpr double kMaxSlant = 85;
    const double slant = std::clamp(std::remainder(lightAngle, 180.0), -kMaxSlant, kMaxSlant);
    return -std::tan(slant * std::numbers::pi / 180);
}

// The shadow of the figure's silhouette, or of its mirror image about the pivot (read from
// the same pixels, column for column from the other side).
Shadow CastShadow(const Image& figure, Point pivot, double lightAngle, bool mirrored) {
    const double shear = ShadowShear(lightAngle);
    const Point foot{mirrored ? figure.width - pivot.x : pivot.x, pivot.y};
    const int above = std::max(1, static_cast<int>(std::ceil(figure.height - foot.y)));
    const int reach = static_cast<int>(std::ceil(std::abs(shear) * above));
    const int left = shear < 0 ? reach + 1 : 0;  // a shadow thrown to -x grows to the left
    const int width = figure.width + reach + 2;
    const int height = static_cast<int>(std::ceil(above / kShadowSquash)) + 2 * kShadowMargin;
    Shadow shadow{Image(width, height), {foot.x + left, static_cast<double>(kShadowMargin)}};
    const int floorRow = figure.height - 1 - static_cast<int>(std::lround(foot.y));
    for (int dy = 0; dy < height; ++dy) {
        const int band = dy - kShadowMargin;  // rows above the floor, in shadow pixels
        if (band < 0) continue;
        for (int dx = 0; dx < width; ++dx) {
            // The densest of the figure's rows that fall onto this shadow pixel: thin limbs
            // keep their shadow.
            int alpha = 0;
            for (int j = 0; j < static_cast<int>(kShadowSquash); ++j) {
                const double up = band * kShadowSquash + j + 0.5;
                const int sx = static_cast<int>(std::lround(dx - left - shear * up));
                const int sy = floorRow - static_cast<int>(up);
                if (sx < 0 || sx >= figure.width || sy < 0 || sy >= figure.height) continue;
                alpha = std::max<int>(alpha,
                                      figure.Pixel(mirrored ? figure.width - 1 - sx : sx, sy)[3]);
            }
            // Rows of the image run down: shadow row dy from the bottom.
            shadow.image.Pixel(dx, height - 1 - dy)[3] =
                static_cast<uint8_t>(std::lround(alpha * kShadowOpacity));
        }
    }
    return shadow;
}

}  // namespace

Shadow ShadowOf(const Image& figure, Point pivot, double lightAngle) {
    return CastShadow(figure, pivot, lightAngle, false);
}

Shadow MirroredShadowOf(const Image& figure, Point pivot, double lightAngle) {
    return CastShadow(figure, pivot, lightAngle, true);
}

}  // namespace bake
