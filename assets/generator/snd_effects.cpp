#include "snd_effects.h"

#include <cmath>

namespace snd {

namespace {

// One card edge flicking free: a burst of noise a few milliseconds long,
// rung through a band-pass so that it ticks rather than hisses. Each flick
// gets its own pitch, as no two cards snap alike.
void addFlick(Signal& s, Rng& rng, double at, double amp, double centre, double decay) {
    Filter body;
    body.set(centre, 2.5, s.rate);
    const size_t first = s.index(at);
    const size_t last = s.index(at + 8 * decay);
    for (size_t i = first; i < last; ++i) {
        const double t = static_cast<double>(i - first) / s.rate;
        s.samples[i] += amp * body.run(rng.noise() * std::exp(-t / decay)).band;
    }
}

}  // namespace

Signal card() {
    Rng rng(0xCA4D0001);
    Signal s(44100, 0.07);
    Filter swish;
    Filter soften;
    soften.set(6000, 0.7, s.rate);
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / s.rate;
        // The falling band is the "thwip" of the card sliding through the air.
        swish.set(3800 * std::pow(900.0 / 3800.0, std::min(1.0, t / 0.045)), 1.4, s.rate);
        double v = swish.run(rng.noise()).band * strikeEnvelope(t, 0.0015, 0.011);
        // The card meeting the felt: a soft, low knock, not a slap.
        const double landed = t - 0.006;
        v += 0.35 * strikeEnvelope(landed, 0.001, 0.008) * std::sin(2 * kPi * 170 * landed);
        s.samples[i] = soften.run(v).low;
    }
    fadeEnds(s, 0.0005, 0.01);
    normalise(s, 0.6);
    return s;
}

Signal limit() {
    Signal s(22050, 0.23);
    // Odd harmonics buzz like a closed throat; the few even ones keep it from
    // sounding like an alarm, and the filter keeps it from rasping.
    const std::vector<double> buzz{1, 0.15, 0.5, 0.1, 0.3, 0.05, 0.18, 0, 0.1, 0, 0.06};
    // Each syllable opens from a closed, nasal "n" into "uh", as a voice says "nuh-uh".
    auto mouth = [](double t) { return 400 + 1600 * std::min(1.0, t / 0.04); };
    addFilteredNote(s,
                    {.start = 0.005,
                     .length = 0.095,
                     .freq = 196,
                     .glideTo = 188,
                     .attack = 0.012,
                     .release = 0.03,
                     .harmonics = buzz},
                    mouth, 0.8);
    addFilteredNote(s,
                    {.start = 0.125,
                     .length = 0.1,
                     .freq = 147,
                     .glideTo = 139,
                     .attack = 0.012,
                     .release = 0.04,
                     .harmonics = buzz},
                    mouth, 0.8);
    fadeEnds(s, 0.003, 0.008);
    // Lower than the others: a buzz this dense sounds louder than its peak.
    normalise(s, 0.5);
    return s;
}

Signal ripple() {
    Rng rng(0x5A1FF1E0);
    Signal s(44100, 2.56);

    // The riffle: the two halves fall together, slowly at first, then faster
    // as the thumbs let go.
    const double riffleStart = 0.06;
    const double riffleEnd = 1.85;
    for (double t = riffleStart; t < riffleEnd;) {
        const double progress = (t - riffleStart) / (riffleEnd - riffleStart);
        const double amp = (0.45 + 0.55 * progress) * rng.range(0.6, 1.0);
        addFlick(s, rng, t, amp, rng.range(2200, 4200), 0.0007);
        const double interval = 0.030 * std::pow(0.005 / 0.030, progress);
        t += interval * rng.range(0.75, 1.25);
    }

    // The bridge: the cards arch and cascade back into one pack, a dense,
    // lower "brrrt" that swells and thins out as the last cards fall.
    const double bridgeStart = 1.98;
    const double bridgeEnd = 2.48;
    for (double t = bridgeStart; t < bridgeEnd;) {
        const double progress = (t - bridgeStart) / (bridgeEnd - bridgeStart);
        const double swell = std::sqrt(std::sin(kPi * progress));
        addFlick(s, rng, t, 0.8 * swell * rng.range(0.5, 1.0), rng.range(1200, 2400), 0.0012);
        t += (0.0035 + 0.004 * progress * progress) * rng.range(0.8, 1.2);
    }

    // The rustle of card on card under the flicks, so that they do not
    // sound like a clock ticking in a silent room.
    Filter rustle;
    rustle.set(2500, 0.7, s.rate);
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / s.rate;
        double level = 0;
        if (t > riffleStart && t < riffleEnd) level = 0.02 + 0.04 * (t - riffleStart);
        if (t > bridgeStart && t < bridgeEnd) {
            level = 0.12 * std::sin(kPi * (t - bridgeStart) / (bridgeEnd - bridgeStart));
        }
        s.samples[i] += level * rustle.run(rng.noise()).low;
    }

    fadeEnds(s, 0.02, 0.06);
    normalise(s, 0.6);
    return s;
}

}  // namespace snd
