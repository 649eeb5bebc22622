// The spline work of one 40-link cable: laying the links along the designer's curve once,
// and refilling, building and sampling the drawn curve as it happens every frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>
#include "engine/spline/BezierSpline.h"

using namespace engine;

namespace {
constexpr int kPoints = 40;
constexpr int kResolution = 20;  // the line drawer's divisions per segment

// A wavy cable about 20 units long.
Vec3 CablePoint(int i, float phase) {
    float x = i * 0.5f;
    return {x, 0.6f * std::sin(x * 0.7f + phase), 0};
}

void FillCurve(BezierSpline& s, float phase) {
    for (int i = 0; i < kPoints; ++i) {
        if (i >= s.pointCount()) s.AddPoint({});
        SplinePoint& p = s.point(i);
        p.position = CablePoint(i, phase);
        p.type = SplinePointType::Smooth;
    }
    s.point(0).type = SplinePointType::BezierCorner;
    s.point(0).control2 = {0.5f, 0, 0};
    s.point(kPoints - 1).type = SplinePointType::BezierCorner;
    s.point(kPoints - 1).control1 = {-0.5f, 0, 0};
}
}  // namespace

// Creation: the layout curve at step count 10 with arc-length parameters, walked link by link.
static void BM_LayLinks(benchmark::State& state) {
    BezierSpline s;
    FillCurve(s, 0);
    s.SetStepCount(10);
    s.SetReparametrization(SplineReparametrization::Simple);
    for (auto _ : state) {
        s.Build();
        const int count = static_cast<int>(s.length() / 0.5f);
        const float step = s.length() / count;
        SplineIterator it = s.GetIterator();
        for (int i = 0; i < count; ++i) {
            it.Advance(step);
            benchmark::DoNotOptimize(it.position());
        }
    }
}
BENCHMARK(BM_LayLinks);

// Every frame: write the 40 points, build at step count 2, take 20 draw points per segment.
static void BM_RefreshAndDraw(benchmark::State& state) {
    BezierSpline s;
    s.SetStepCount(2);
    std::vector<Vec3> points;
    float phase = 0;
    for (auto _ : state) {
        FillCurve(s, phase += 0.01f);
        s.Build();
        s.GetDrawPoints(kResolution, points);
        benchmark::DoNotOptimize(points.data());
    }
    state.counters["drawPoints"] = static_cast<double>(points.size());
}
BENCHMARK(BM_RefreshAndDraw);

// The sampling alone, on a built curve.
static void BM_DrawPoints(benchmark::State& state) {
    BezierSpline s;
    FillCurve(s, 0);
    s.SetStepCount(2);
    s.Build();
    std::vector<Vec3> points;
    for (auto _ : state) {
        s.GetDrawPoints(kResolution, points);
        benchmark::DoNotOptimize(points.data());
    }
}
BENCHMARK(BM_DrawPoints);
