#pragma once

// The few building blocks every sound effect is made from: a noise source
// that gives the same numbers on every machine, tones, envelopes and one
// filter. Samples are doubles in -1..1 until the file is written.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

namespace snd {

inline constexpr double kPi = 3.14159265358979323846;

// xorshift64*: the standard library's engines and distributions may differ
// between libraries, and the files must be the same wherever they are built.
class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed != 0 ? seed : 0x9E3779B97F4A7C15ull) {}
    uint64_t next();
    // In [0, 1).
    double uniform();
    // In [lo, hi).
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    // In [-1, 1).
    double noise() { return range(-1.0, 1.0); }

private:
    uint64_t state_;
};

struct Signal {
    Signal(int rate, double seconds);

    int rate;
    std::vector<double> samples;

    size_t index(double seconds) const;
    size_t size() const { return samples.size(); }
};

// A pitched note; its harmonics above what the sample rate can carry are
// left out rather than folded back as out-of-tune whistles.
struct Note {
    double start = 0;   // seconds
    double length = 0;  // seconds, release included
    double freq = 440;
    double glideTo = 0;  // reached exponentially at the end of the note; 0 keeps `freq`
    double amp = 1;
    double attack = 0.01;    // seconds
    double release = 0.05;   // seconds
    double decay = 0;        // time constant in seconds; 0 holds the level
    double brightDecay = 0;  // harmonic n decays (1 + brightDecay * (n - 1)) times faster
    double vibratoHz = 0;
    double vibratoCents = 0;
    double vibratoDelay = 0;  // seconds before the vibrato sets in
    std::vector<double> harmonics{1.0};
};
void addNote(Signal& out, const Note& note);

// A note through a low-pass filter whose cutoff follows `cutoff(t)`, t in
// seconds from the note's start: a brass player's tone brightens as it
// swells, and a muted trombone says "wah".
void addFilteredNote(Signal& out, const Note& note, const std::function<double(double)>& cutoff,
                     double q);

// An inharmonic partial of a struck body (a bell, a gong).
struct Partial {
    double ratio;
    double amp;
    double decay;  // time constant in seconds
};
void addStrike(Signal& out, double start, double freq, std::initializer_list<Partial> partials,
               double amp, double attack = 0.002);

// Zavalishin's state variable filter, which stays stable while its cutoff
// moves sample by sample, as a sweeping "thwip" or a trombone "wah" needs.
class Filter {
public:
    struct Out {
        double low, band, high;
    };
    void set(double cutoff, double q, int rate);
    Out run(double in);

private:
    double a1_ = 0, a2_ = 0, a3_ = 0, k_ = 1;
    double ic1_ = 0, ic2_ = 0;
};

// Linear from 0 to 1 over `attack`, then exp(-t / decay) (held at 1 when decay is 0).
double strikeEnvelope(double t, double attack, double decay);

// Raised-cosine ramps at both ends, so no sound starts or stops with a click.
void fadeEnds(Signal& s, double fadeIn, double fadeOut);
// Scales the loudest sample to `peak`.
void normalise(Signal& s, double peak);
// Turns `s` down until no stretch of `window` seconds is louder than `rms`:
// a square wave and a bell with the same peak are far from equally loud.
void limitLoudness(Signal& s, double rms, double window);

}  // namespace snd
