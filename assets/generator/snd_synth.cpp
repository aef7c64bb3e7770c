/*
 * The shared synthesis kit behind the effects and jingles: a seeded generator gives repeatable
 * noise, a Signal holds mono samples at one rate, and notes, struck partials and a state-variable
 * filter are summed into it. Callers mix sounds into a Signal, then shape it with fadeEnds and
 * normalise, and the jingles also with limitLoudness. For a fixed seed and the same calls, the
 * output is the same every run.
 */
#include "snd_synth.h"

#include <algorithm>
#include <cmath>

namespace snd {

// Three xorshift steps and a multiply, so a seed always gives the same sequence; a zero state
// stays zero.
uint64_t Rng::next() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return state_ * 0x2545F4914F6CDD1Dull;
}

// The divisor is 2^53, so the result lies in [0, 1).
double Rng::uniform() {
    // The top 53 bits fill a double's mantissa exactly.
    return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0);
}

// The length is rounded: 0.07 s at 44100 Hz gives 3087 zeroed samples.
Signal::Signal(int rate, double seconds)
    : rate(rate), samples(static_cast<size_t>(std::lround(seconds * rate)), 0.0) {}

// Negative times map to 0 and times past the end to size(), so a loop from index(a) to index(b)
// stays inside the buffer.
size_t Signal::index(double seconds) const {
    if (seconds <= 0) return 0;
    return std::min(samples.size(), static_cast<size_t>(std::lround(seconds * rate)));
}

// A linear rise over `attack`, then an exponential fall; with attack 0.001 and decay 0.008, t =
// 0.009 gives exp(-1), about 0.37. A decay of zero or less holds at 1.
double strikeEnvelope(double t, double attack, double decay) {
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    if (decay <= 0) return 1;
    return std::exp(-(t - attack) / decay);
}

void addNote(Signal& out, const Note& note) {
    const size_t first = out.index(note.start);
    const size_t last = out.index(note.start + note.length);
    const double dt = 1.0 / out.rate;
    // Harmonics at or above 0.45 of the rate are dropped to avoid aliasing; at 8000 Hz that is
    // 3600 Hz.
    const double nyquistGuard = 0.45 * out.rate;
    // The glide is exponential: 520 to 1560 Hz reaches about 901 Hz halfway through.
    const double glideRatio = note.glideTo > 0 ? note.glideTo / note.freq : 1.0;
    double phase = 0;
    for (size_t i = first; i < last; ++i) {
        const double t = static_cast<double>(i - first) * dt;
        const double progress = t / note.length;
        double freq = note.freq * std::pow(glideRatio, progress);
        if (note.vibratoHz > 0 && t > note.vibratoDelay) {
            // Eased in, as a player's vibrato grows rather than switches on.
            const double depth = std::min(1.0, (t - note.vibratoDelay) / 0.15) * note.vibratoCents;
            freq *= std::pow(2.0, depth / 1200.0 * std::sin(2 * kPi * note.vibratoHz * t));
        }
        // Phase is accumulated rather than computed as freq * t, so glides and vibrato stay
        // continuous.
        phase += 2 * kPi * freq * dt;
        // Removing whole multiples of 2π leaves sin(n * phase) unchanged for integer n and keeps
        // the value small.
        if (phase > 2 * kPi * 1024) phase -= 2 * kPi * 1024;

        double level = note.attack > 0 ? note.amp * std::min(1.0, t / note.attack) : note.amp;
        const double untilEnd = note.length - t;
        if (untilEnd < note.release) level *= untilEnd / note.release;

        double v = 0;
        for (size_t h = 0; h < note.harmonics.size(); ++h) {
            const double n = static_cast<double>(h + 1);
            // Because the harmonics rise in frequency, every later one would also exceed the
            // guard, so the loop stops here.
            if (n * freq >= nyquistGuard) break;
            if (note.harmonics[h] == 0) continue;
            double a = note.harmonics[h];
            // With brightDecay 2, the third harmonic dies five times faster than the fundamental.
            if (note.decay > 0) a *= std::exp(-t * (1 + note.brightDecay * (n - 1)) / note.decay);
            v += a * std::sin(n * phase);
        }
        out.samples[i] += level * v;
    }
}

void addFilteredNote(Signal& out, const Note& note, const std::function<double(double)>& cutoff,
                     double q) {
    // The whole note is rendered dry first, and the time-varying filter then runs over it.
    Signal dry(out.rate, static_cast<double>(out.size()) / out.rate);
    addNote(dry, note);
    Filter filter;
    const size_t first = out.index(note.start);
    // A resonant filter rings on a little after the note; cut off, it would click.
    const size_t last = out.index(note.start + note.length + 0.05);
    for (size_t i = first; i < last; ++i) {
        // Coefficients are reset each sample but the filter state is kept, so cutoff sweeps stay
        // smooth.
        filter.set(cutoff(static_cast<double>(i - first) / out.rate), q, out.rate);
        out.samples[i] += filter.run(dry.samples[i]).low;
    }
}

void addStrike(Signal& out, double start, double freq, std::initializer_list<Partial> partials,
               double amp, double attack) {
    const size_t first = out.index(start);
    const double dt = 1.0 / out.rate;
    for (const Partial& p : partials) {
        const double f = freq * p.ratio;
        // Each partial that passes this check rings from `start` to the end of the signal.
        if (f >= 0.45 * out.rate) continue;
        for (size_t i = first; i < out.size(); ++i) {
            const double t = static_cast<double>(i - first) * dt;
            out.samples[i] +=
                amp * p.amp * strikeEnvelope(t, attack, p.decay) * std::sin(2 * kPi * f * t);
        }
    }
}

void Filter::set(double cutoff, double q, int rate) {
    // The clamp keeps tan finite and the filter stable.
    cutoff = std::clamp(cutoff, 10.0, 0.49 * rate);
    const double g = std::tan(kPi * cutoff / rate);
    k_ = 1.0 / q;
    a1_ = 1.0 / (1.0 + g * (g + k_));
    a2_ = g * a1_;
    a3_ = g * a2_;
}

Filter::Out Filter::run(double in) {
    const double v3 = in - ic2_;
    const double v1 = a1_ * ic1_ + a2_ * v3;
    const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    ic1_ = 2 * v1 - ic1_;
    ic2_ = 2 * v2 - ic2_;
    // v2 is the low-pass output, v1 the band-pass, and the remainder the high-pass.
    return {v2, v1, in - k_ * v1 - v2};
}

void fadeEnds(Signal& s, double fadeIn, double fadeOut) {
    const size_t n = s.size();
    const size_t in = std::min(n, s.index(fadeIn));
    const size_t out = std::min(n, s.index(fadeOut));
    for (size_t i = 0; i < in; ++i) {
        s.samples[i] *= 0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / in);
    }
    for (size_t i = 0; i < out; ++i) {
        // Reaches exactly 0 on the last sample.
        s.samples[n - 1 - i] *= 0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / out);
    }
}

void normalise(Signal& s, double peak) {
    double loudest = 0;
    for (double v : s.samples) loudest = std::max(loudest, std::abs(v));
    // A silent signal is left as it is, which avoids dividing by zero.
    if (loudest <= 0) return;
    for (double& v : s.samples) v *= peak / loudest;
}

void limitLoudness(Signal& s, double rms, double window) {
    const size_t width = std::max<size_t>(1, s.index(window));
    double loudest = 0;
    // The windows overlap by half, and a short last window is still divided by the full width.
    // Loud windows are only scaled down, never up: a loudest RMS of 0.6 against a target of 0.3
    // halves every sample.
    for (size_t start = 0; start < s.size(); start += width / 2) {
        const size_t end = std::min(s.size(), start + width);
        double energy = 0;
        for (size_t i = start; i < end; ++i) energy += s.samples[i] * s.samples[i];
        loudest = std::max(loudest, std::sqrt(energy / static_cast<double>(width)));
    }
    if (loudest <= rms) return;
    for (double& v : s.samples) v *= rms / loudest;
}

}  // namespace snd
