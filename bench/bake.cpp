// The figure bake of the whole library under content/figures: from scratch (every frame drawn,
// packed and written) and again with nothing changed (every group found up to date).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "tools/bake/Bake.h"

namespace {

bake::BakeOptions FigureOptions(const std::filesystem::path& out, bool force) {
    bake::BakeOptions options;
    options.content = LE_CONTENT_DIR;
    options.out = out;
    options.atlases = false;
    options.sounds = false;
    options.figures = true;
    options.force = force;
    options.fingerprint = "bench";
    return options;
}

void Check(benchmark::State& state, const bake::BakeReport& report) {
    // Only the first error is reported, and it marks the benchmark run as failed.
    if (!report.errors.empty()) state.SkipWithError(report.errors.front().c_str());
}

void BM_BakeFiguresFromScratch(benchmark::State& state) {
    const std::filesystem::path out = std::filesystem::path(LE_BENCH_OUTPUT_DIR) / "scratch";
    std::size_t groups = 0;
    for (auto _ : state) {
        // The output must go before each pass, since without `force` the groups of the last pass
        // could be found up to date. The removal is kept out of the measured time.
        state.PauseTiming();
        std::filesystem::remove_all(out);
        state.ResumeTiming();
        const auto report = bake::Bake(FigureOptions(out, false));
        Check(state, report);
        groups = report.baked.size();
    }
    state.counters["groups"] = static_cast<double>(groups);
}
// A fixed count, so the library does not pick one from the timings.
BENCHMARK(BM_BakeFiguresFromScratch)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RebakeFiguresUnchanged(benchmark::State& state) {
    const std::filesystem::path out = std::filesystem::path(LE_BENCH_OUTPUT_DIR) / "unchanged";
    // Forced and outside the timed loop: it bakes afresh whatever an earlier run left, so the loop
    // starts from current output. If it fails, the loop body does not run.
    Check(state, bake::Bake(FigureOptions(out, true)));
    std::size_t upToDate = 0;
    for (auto _ : state) {
        const auto report = bake::Bake(FigureOptions(out, false));
        Check(state, report);
        upToDate = report.upToDate.size();
    }
    state.counters["upToDate"] = static_cast<double>(upToDate);
}
BENCHMARK(BM_RebakeFiguresUnchanged)->Unit(benchmark::kMillisecond);

}  // namespace
