#include "tools/bake/Synth.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <sstream>

#include "tools/bake/Biquad.h"
#include "tools/bake/Modulation.h"
#include "tools/bake/Oscillator.h"
#include "tools/bake/Random.h"
#include "tools/bake/SourceError.h"

namespace bake {

namespace {

constexpr double kRate = kSampleRate;
// Running layers of a loop start this early so their filters have settled when the loop begins.
constexpr double kPreroll = 0.5;
// Note layers render this long past their last release so that a filter's ring is kept too.
constexpr double kRing = 0.25;
// A moving filter gets new coefficients every this many samples.
constexpr int kControlBlock = 16;
// One-shots always open and close with these short fades, so they never click.
constexpr double kFadeIn = 0.001;
constexpr double kFadeOut = 0.005;

long Samples(double seconds) {
    return std::lround(seconds * kRate);
}

class LayerRenderer {
public:
    LayerRenderer(const SoundRecipe& recipe, const Layer& layer, int index)
        : recipe_(recipe),
          layer_(layer),
          loopSamples_(Samples(recipe.duration)),
          running_(recipe.loop && layer.notes.empty()),
          random_(recipe.seed * 0x9e3779b97f4a7c15ull + static_cast<uint64_t>(index) * 7919 + 1) {
        // In a loop every modulator repeats with the loop, so the seam cannot show.
        const double period = recipe.loop ? static_cast<double>(loopSamples_) / kRate : 0;
        if (layer.vibrato) vibrato_.emplace(*layer.vibrato, period, index * 3 + 1);
        if (layer.tremolo) tremolo_.emplace(*layer.tremolo, period, index * 3 + 2);
        if (layer.filter && layer.filter->lfo)
            filterLfo_.emplace(*layer.filter->lfo, period, index * 3 + 3);
    }

    std::vector<double> Render() {
        Plan();
        raw_.assign(static_cast<size_t>(end_ - first_), 0.0);
        if (running_) {
            // A tone that fits the loop a whole number of times comes back to the same phase.
            const double frequency =
                layer_.wave == Wave::Noise
                    ? 0
                    : FitToPeriod(layer_.frequency, static_cast<double>(loopSamples_) / kRate);
            Voice(first_, std::numeric_limits<double>::infinity(), frequency, 1, nullptr);
        } else if (layer_.notes.empty()) {
            const double gate = layer_.length.value_or(recipe_.duration - layer_.start);
            Voice(Samples(layer_.start), gate, layer_.frequency, 1,
                  layer_.envelope ? &*layer_.envelope : nullptr);
        } else {
            const Envelope envelope = layer_.envelope.value_or(Envelope{});
            for (const auto& note : layer_.notes) {
                Voice(Samples(layer_.start + note.at), note.length, note.frequency, note.volume,
                      &envelope);
            }
        }
        FilterAndShape();
        return Close();
    }

private:
    // The range of samples the layer is rendered over, before the loop closes it.
    void Plan() {
        if (running_) {
            first_ = -Samples(kPreroll);
            end_ = loopSamples_ + Samples(recipe_.crossfade);
        } else if (!recipe_.loop) {
            first_ = 0;
            end_ = loopSamples_;
        } else {
            const double release = layer_.envelope.value_or(Envelope{}).release;
            double last = recipe_.duration;
            for (const auto& n : layer_.notes)
                last = std::max(last, layer_.start + n.at + n.length + release);
            first_ = 0;
            end_ = Samples(last + kRing);
        }
    }

    void Voice(long startSample, double gate, double frequency, double volume,
               const Envelope* envelope) {
        const double release = envelope ? envelope->release : 0;
        const double lengthSeconds = gate + release;
        const long stop = std::isinf(lengthSeconds)
                              ? end_
                              : std::min(end_, startSample + Samples(lengthSeconds) + 1);
        double phase = 0;
        for (long i = startSample; i < stop; ++i) {
            const double t = static_cast<double>(i - startSample) / kRate;
            const double level =
                envelope ? EnvelopeLevel(*envelope, t, gate) : (t < gate ? 1.0 : 0.0);
            double value;
            if (layer_.wave == Wave::Noise) {
                value = random_.Signed();
            } else {
                double f = layer_.sweep ? SweepAt(frequency, *layer_.sweep, t) : frequency;
                if (vibrato_)
                    f *= std::exp2(vibrato_->Settings().depth * vibrato_->At(Time(i)) / 12);
                const double step = std::min(f / kRate, 0.5);
                value = Oscillate(layer_.wave, phase, step, layer_.pulseWidth);
                phase += step;
                phase -= std::floor(phase);
            }
            if (i >= first_) raw_[static_cast<size_t>(i - first_)] += value * level * volume;
        }
    }

    double Time(long sample) const { return static_cast<double>(sample) / kRate; }

    void FilterAndShape() {
        Biquad biquad;
        const Filter* filter = layer_.filter ? &*layer_.filter : nullptr;
        for (long i = first_; i < end_; ++i) {
            const double t = Time(i);
            double& sample = raw_[static_cast<size_t>(i - first_)];
            if (filter) {
                if ((i - first_) % kControlBlock == 0) {
                    double cutoff = filter->sweep ? SweepAt(filter->cutoff, *filter->sweep,
                                                            std::max(0.0, t - layer_.start))
                                                  : filter->cutoff;
                    if (filterLfo_)
                        cutoff *= std::exp2(filterLfo_->Settings().depth * filterLfo_->At(t));
                    biquad.Set(filter->type, cutoff, filter->q, kRate);
                }
                sample = biquad.Process(sample);
            }
            if (tremolo_) sample *= 1 - tremolo_->Settings().depth * (0.5 + 0.5 * tremolo_->At(t));
            sample *= layer_.volume;
        }
    }

    // Cuts the rendering to the sound's length; a loop folds its overhang back onto its start.
    std::vector<double> Close() const {
        std::vector<double> out(static_cast<size_t>(loopSamples_), 0.0);
        if (running_) {
            const long preroll = -first_;
            const long fade = Samples(recipe_.crossfade);
            for (long i = 0; i < loopSamples_; ++i) {
                double v = raw_[static_cast<size_t>(preroll + i)];
                if (i < fade) {
                    // The overhang past the end continues the last sample; it fades out as the
                    // loop's own start fades in. Noise is uncorrelated, so it keeps its power
                    // with an equal-power fade; a tone is its own continuation.
                    const double w = static_cast<double>(i) / fade;
                    const double over = raw_[static_cast<size_t>(preroll + loopSamples_ + i)];
                    if (layer_.wave == Wave::Noise) {
                        v = v * std::sin(w * std::numbers::pi / 2) +
                            over * std::cos(w * std::numbers::pi / 2);
                    } else {
                        v = v * w + over * (1 - w);
                    }
                }
                out[static_cast<size_t>(i)] = v;
            }
        } else if (recipe_.loop) {
            for (long i = 0; i < end_; ++i)
                out[static_cast<size_t>(i % loopSamples_)] += raw_[static_cast<size_t>(i)];
        } else {
            std::copy(raw_.begin(), raw_.begin() + loopSamples_, out.begin());
        }
        return out;
    }

    const SoundRecipe& recipe_;
    const Layer& layer_;
    const long loopSamples_;
    const bool running_;
    Random random_;
    std::optional<Modulator> vibrato_, tremolo_, filterLfo_;
    long first_ = 0, end_ = 0;
    std::vector<double> raw_;
};

}  // namespace

std::vector<float> Synthesize(const SoundRecipe& recipe) {
    const long n = Samples(recipe.duration);
    std::vector<double> mix(static_cast<size_t>(n), 0.0);
    for (size_t i = 0; i < recipe.layers.size(); ++i) {
        const auto layer = LayerRenderer(recipe, recipe.layers[i], static_cast<int>(i)).Render();
        for (long k = 0; k < n; ++k) mix[static_cast<size_t>(k)] += layer[static_cast<size_t>(k)];
    }
    if (!recipe.loop) {
        const long in = std::min(n, Samples(kFadeIn)), out = std::min(n, Samples(kFadeOut));
        for (long k = 0; k < in; ++k) mix[static_cast<size_t>(k)] *= static_cast<double>(k) / in;
        for (long k = 0; k < out; ++k)
            mix[static_cast<size_t>(n - 1 - k)] *= static_cast<double>(k) / out;
    }
    double peak = 0;
    for (double v : mix) peak = std::max(peak, std::abs(v));
    double gain = 1;
    if (recipe.peak) {
        if (peak == 0)
            throw SourceError(recipe.file, "layers", "the sound is silent: nothing to normalise");
        gain = *recipe.peak / peak;
    } else if (peak > 1) {
        std::ostringstream what;
        what.precision(3);
        what << "the mix peaks at " << peak
             << " and would clip: lower the layers' \"volume\" or set \"peak\" to normalise";
        throw SourceError(recipe.file, "layers", what.str());
    }
    std::vector<float> samples(static_cast<size_t>(n));
    for (long k = 0; k < n; ++k)
        samples[static_cast<size_t>(k)] = static_cast<float>(mix[static_cast<size_t>(k)] * gain);
    return samples;
}

}  // namespace bake
