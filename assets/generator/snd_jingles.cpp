#include "snd_jingles.h"

#include <cmath>

namespace snd {

namespace {

constexpr int kRate = 8000;

// Equal-tempered pitches by their MIDI numbers, named so that a tune reads
// as a tune.
enum Pitch : int {
    C2 = 36,
    G2 = 43,
    A2 = 45,
    C3 = 48,
    D3 = 50,
    Eb3 = 51,
    E3 = 52,
    F3 = 53,
    G3 = 55,
    A3 = 57,
    B3 = 59,
    C4 = 60,
    Db4 = 61,
    D4 = 62,
    Eb4 = 63,
    E4 = 64,
    F4 = 65,
    G4 = 67,
    A4 = 69,
    B4 = 71,
    C5 = 72,
    D5 = 74,
    E5 = 76,
    F5 = 77,
    G5 = 79,
    A5 = 81,
    C6 = 84,
    E6 = 88,
    G6 = 91,
};

double hz(int midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// 1/n^tilt: a sawtooth's harmonics at tilt 1, darker above.
std::vector<double> saw(int count, double tilt) {
    std::vector<double> h;
    for (int n = 1; n <= count; ++n) h.push_back(1.0 / std::pow(n, tilt));
    return h;
}

const std::vector<double> kPluck{1, 0.6, 0.4, 0.25, 0.15, 0.1};

Note pluck(double start, int pitch, double amp, double length = 0.45) {
    return {.start = start,
            .length = length,
            .freq = hz(pitch),
            .amp = amp,
            .attack = 0.003,
            .release = 0.08,
            .decay = 0.25,
            .brightDecay = 2,
            .harmonics = kPluck};
}

// A brass note: its tone opens as the breath swells and closes as it
// stops, which is what tells brass from an organ.
void addBrass(Signal& s, Note note, double darkest, double brightest) {
    if (note.harmonics.size() == 1) note.harmonics = saw(12, 1.0);
    const double length = note.length;
    const double release = note.release;
    auto breath = [=](double t) {
        double open = std::min(1.0, t / 0.05);
        if (t > length - release) open *= std::max(0.0, (length - t) / release);
        return darkest + (brightest - darkest) * open;
    };
    addFilteredNote(s, note, breath, 0.9);
}

// Noise through a band-pass at `centre`, shaped by `level(t)`.
template <class Level>
void addNoise(Signal& s, Rng& rng, double start, double length, double centre, double q,
              Level level) {
    Filter band;
    band.set(centre, q, s.rate);
    const size_t first = s.index(start);
    const size_t last = s.index(start + length);
    for (size_t i = first; i < last; ++i) {
        s.samples[i] += level(static_cast<double>(i - first) / s.rate) * band.run(rng.noise()).band;
    }
}

Signal finish(Signal s, double fadeOut) {
    fadeEnds(s, 0.004, fadeOut);
    normalise(s, 0.8);
    // Picked at random for the same news, the four variants should not
    // differ in loudness; nor should any drown the voice that follows.
    limitLoudness(s, 0.3, 0.05);
    return s;
}

// ---- Good news for a player ----

// A harp run up the major chord, landing on the octave.
Signal harpRun() {
    Signal s(kRate, 0.8);
    int step = 0;
    for (int p : {C5, E5, G5}) addNote(s, pluck(0.075 * step++, p, 0.8));
    addNote(s, pluck(0.225, C6, 1.0, 0.55));
    addNote(s, pluck(0.225, E6, 0.3, 0.55));
    return finish(s, 0.05);
}

// A whistle swooping up into a bright chime.
Signal swoopAndChime() {
    Signal s(kRate, 0.7);
    addNote(s, {.start = 0,
                .length = 0.26,
                .freq = 520,
                .glideTo = 1560,
                .amp = 0.5,
                .attack = 0.03,
                .release = 0.03,
                .harmonics = {1, 0.15}});
    addStrike(s, 0.24, hz(G6), {{1, 1, 0.18}, {2, 0.25, 0.08}}, 0.8);
    addStrike(s, 0.24, hz(C6), {{1, 1, 0.22}, {2, 0.2, 0.1}}, 0.5);
    return finish(s, 0.06);
}

// Two glockenspiel strikes a fifth apart, the second one higher; each is a
// pair of slightly unequal bars so that it shimmers.
Signal dingDing() {
    Signal s(kRate, 0.85);
    for (auto [at, pitch] : {std::pair{0.0, A5}, std::pair{0.2, E6}}) {
        const double f = hz(pitch);
        addStrike(s, at, f, {{1, 1, 0.22}, {1.004, 0.5, 0.22}, {2.76, 0.25, 0.07}}, 0.7);
    }
    return finish(s, 0.08);
}

// A quick run up the scale in an old games console's square wave, ending
// on a held, vibrating top note: the sound of winning a level.
Signal consoleRun() {
    Signal s(kRate, 0.6);
    const std::vector<double> square{1, 0, 0.25, 0, 0.1};
    int step = 0;
    for (int p : {C5, D5, E5, G5, A5}) {
        addNote(s, {.start = 0.045 * step++,
                    .length = 0.045,
                    .freq = hz(p),
                    .amp = 0.7,
                    .attack = 0.003,
                    .release = 0.01,
                    .harmonics = square});
    }
    addNote(s, {.start = 0.225,
                .length = 0.36,
                .freq = hz(C6),
                .amp = 0.8,
                .attack = 0.003,
                .release = 0.15,
                .vibratoHz = 7,
                .vibratoCents = 25,
                .vibratoDelay = 0.05,
                .harmonics = square});
    return finish(s, 0.02);
}

// ---- The dealer is bust ----

// Ta-ta-ta-taaa on the trumpets, the last note a full major chord.
Signal fanfare() {
    Signal s(kRate, 1.25);
    for (double at : {0.0, 0.13, 0.26}) {
        addBrass(s, {.start = at, .length = 0.11, .freq = hz(G4), .attack = 0.015, .release = 0.03},
                 500, 2600);
    }
    for (auto [pitch, amp] : {std::pair{C5, 1.0}, std::pair{E5, 0.5}, std::pair{G4, 0.5}}) {
        addBrass(s,
                 {.start = 0.39,
                  .length = 0.84,
                  .freq = hz(pitch),
                  .amp = amp,
                  .attack = 0.02,
                  .release = 0.3,
                  .vibratoHz = 5.5,
                  .vibratoCents = 18,
                  .vibratoDelay = 0.2},
                 500, 2600);
    }
    return finish(s, 0.05);
}

// A crowd cheering in two swells: voiced noise that flutters as many
// voices do, a few rising "whoo"s and scattered clapping.
Signal cheer() {
    Rng rng(0xC4EE4);
    Signal s(kRate, 2.2);

    auto swells = [](double t) {
        if (t < 0.35) return 0.6 * t / 0.35;
        if (t < 0.8) return 0.6 - 0.25 * (t - 0.35) / 0.45;
        if (t < 1.2) return 0.35 + 0.65 * (t - 0.8) / 0.4;
        return std::max(0.0, 1.0 - (t - 1.2) / 1.0);
    };
    Filter flutterSmooth;
    flutterSmooth.set(12, 0.7, s.rate);
    std::vector<double> flutter(s.size());
    for (double& f : flutter) f = flutterSmooth.run(rng.noise()).low;
    Filter low;
    Filter high;
    low.set(600, 1.5, s.rate);
    high.set(1600, 2, s.rate);
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / s.rate;
        const double n = rng.noise();
        const double voices = low.run(n).band + 0.6 * high.run(n).band;
        s.samples[i] += 0.5 * swells(t) * (1 + 8 * flutter[i]) * voices;
    }

    for (auto [at, from] : {std::pair{0.15, 330.0}, std::pair{0.3, 420.0}, std::pair{0.95, 370.0},
                            std::pair{1.1, 470.0}}) {
        addNote(s, {.start = at,
                    .length = 0.6,
                    .freq = from,
                    .glideTo = from * 1.5,
                    .amp = 0.2,
                    .attack = 0.08,
                    .release = 0.25,
                    .vibratoHz = 6,
                    .vibratoCents = 40,
                    .harmonics = {1, 0.4, 0.2, 0.1}});
    }

    for (int clap = 0; clap < 28; ++clap) {
        const double at = rng.range(0.1, 1.9);
        const double amp = 0.35 * rng.range(0.5, 1.0) * swells(at);
        addNoise(s, rng, at, 0.03, rng.range(1000, 1600), 1.0,
                 [amp](double t) { return amp * std::exp(-t / 0.005); });
    }
    return finish(s, 0.2);
}

// Plucked arpeggios climbing through C, F and G to the top C chord.
Signal climbingArpeggios() {
    Signal s(kRate, 1.75);
    const int chords[4][4] = {
        {C4, E4, G4, C5}, {F4, A4, C5, F5}, {G4, B4, D5, G5}, {C5, E5, G5, C6}};
    double at = 0;
    for (const auto& chord : chords) {
        for (int p : chord) {
            addNote(s, pluck(at, p, 0.7));
            at += 0.065;
        }
    }
    for (int p : {C5, E5, G5, C6}) addNote(s, pluck(1.1, p, 0.5, 0.62));
    return finish(s, 0.05);
}

// A snare roll growing to a cymbal crash and a held major chord.
Signal drumRollAndCrash() {
    Rng rng(0xD4D4);
    Signal s(kRate, 1.7);
    for (double at = 0; at < 0.6;) {
        const double grow = 0.8 + 1.6 * at / 0.6;
        addNoise(s, rng, at, 0.04, 1800, 0.8,
                 [grow](double t) { return grow * std::exp(-t / 0.012); });
        addNote(s, {.start = at,
                    .length = 0.04,
                    .freq = 190,
                    .amp = 0.15 * grow,
                    .attack = 0.001,
                    .release = 0.01,
                    .decay = 0.015});
        at += 0.045 - 0.015 * at / 0.6;
    }
    Filter sizzle;
    sizzle.set(1500, 0.7, s.rate);
    const size_t crash = s.index(0.62);
    for (size_t i = crash; i < s.size(); ++i) {
        const double t = static_cast<double>(i - crash) / s.rate;
        s.samples[i] += 0.5 * std::exp(-t / 0.35) * sizzle.run(rng.noise()).high;
    }
    for (int p : {C4, E4, G4, C5}) {
        addNote(s, {.start = 0.62,
                    .length = 1.05,
                    .freq = hz(p),
                    .amp = 0.4,
                    .attack = 0.02,
                    .release = 0.4,
                    .vibratoHz = 5,
                    .vibratoCents = 10,
                    .vibratoDelay = 0.2,
                    .harmonics = {1, 0.5, 0.33, 0.25, 0.2}});
    }
    return finish(s, 0.1);
}

// ---- A player is bust ----

// The muted trombone's "wah wah wah waaah", down by semitones, the last
// note long, wavering and sagging.
Signal sadTrombone() {
    Signal s(kRate, 1.76);
    auto wah = [](double length) {
        return [length](double t) {
            const double open = std::sin(kPi * std::min(1.0, t / length));
            return 250 + 1300 * std::pow(std::max(0.0, open), 0.7);
        };
    };
    double at = 0;
    for (int p : {D4, Db4, C4}) {
        addFilteredNote(s,
                        {.start = at,
                         .length = 0.28,
                         .freq = hz(p),
                         .attack = 0.02,
                         .release = 0.05,
                         .harmonics = saw(10, 1.0)},
                        wah(0.28), 2.5);
        at += 0.32;
    }
    addFilteredNote(
        s,
        {.start = at,
         .length = 0.78,
         .freq = hz(B3),
         .glideTo = hz(B3) * 0.97,
         .attack = 0.02,
         .release = 0.25,
         .vibratoHz = 5,
         .vibratoCents = 35,
         .vibratoDelay = 0.15,
         .harmonics = saw(10, 1.0)},
        // The mute closes slowly as the breath runs out.
        [](double t) {
            const double open = std::min(1.0, t / 0.1) * (1 - 0.75 * t / 0.78);
            return 250 + 1300 * open;
        },
        2.5);
    return finish(s, 0.02);
}

// Three soft tones falling down a minor chord.
Signal fallingTones() {
    Signal s(kRate, 1.25);
    double at = 0;
    for (int p : {G4, Eb4, C4}) {
        addNote(s, {.start = at,
                    .length = at < 0.6 ? 0.45 : 0.55,
                    .freq = hz(p),
                    .glideTo = hz(p) * 0.98,
                    .attack = 0.03,
                    .release = 0.12,
                    .decay = 0.5,
                    .harmonics = {1, 0.25, 0.08}});
        at += 0.35;
    }
    addNote(s, {.start = 0.7,
                .length = 0.55,
                .freq = hz(C3),
                .amp = 0.3,
                .attack = 0.05,
                .release = 0.2,
                .harmonics = {1, 0.3}});
    return finish(s, 0.03);
}

// A slide whistle falling, and the thud of landing on the floor.
Signal slideAndThud() {
    Rng rng(0x7D0D);
    Signal s(kRate, 0.95);
    addNote(s, {.start = 0,
                .length = 0.5,
                .freq = 880,
                .glideTo = 220,
                .amp = 0.45,
                .attack = 0.02,
                .release = 0.05,
                .vibratoHz = 9,
                .vibratoCents = 30,
                .harmonics = {1, 0.1}});
    // The upper harmonics let small speakers carry a thud they cannot play.
    addNote(s, {.start = 0.55,
                .length = 0.38,
                .freq = 120,
                .glideTo = 50,
                .attack = 0.002,
                .release = 0.1,
                .decay = 0.07,
                .harmonics = {1, 0.5, 0.25}});
    Filter muffle;
    muffle.set(400, 0.7, s.rate);
    const size_t thud = s.index(0.55);
    for (size_t i = thud; i < s.size(); ++i) {
        const double t = static_cast<double>(i - thud) / s.rate;
        s.samples[i] += 0.6 * strikeEnvelope(t, 0.001, 0.02) * muffle.run(rng.noise()).low;
    }
    return finish(s, 0.05);
}

// "Uh-oh": a voice's buzz through the mouth shapes of "uh" and "oh", the
// second a minor third lower and sinking.
Signal uhOh() {
    Signal s(kRate, 0.8);
    struct Syllable {
        double start, length, freq, glideTo, formant1, formant2;
    };
    for (const Syllable& syl : {Syllable{0.02, 0.2, hz(E4), hz(E4), 640, 1200},
                                Syllable{0.3, 0.45, hz(Db4), hz(C4), 450, 800}}) {
        Signal buzz(kRate, 0.8);
        addNote(buzz, {.start = syl.start,
                       .length = syl.length,
                       .freq = syl.freq,
                       .glideTo = syl.glideTo,
                       .attack = 0.03,
                       .release = 0.1,
                       .harmonics = saw(12, 1.0)});
        Filter f1;
        Filter f2;
        f1.set(syl.formant1, 4, kRate);
        f2.set(syl.formant2, 5, kRate);
        for (size_t i = 0; i < s.size(); ++i) {
            s.samples[i] += f1.run(buzz.samples[i]).band + 0.5 * f2.run(buzz.samples[i]).band;
        }
    }
    return finish(s, 0.03);
}

// ---- The house wins ----

// A low minor chord swelling on an organ, beating slowly.
Signal lowMinorChord() {
    Signal s(kRate, 2.0);
    for (auto [pitch, amp] :
         {std::pair{C2, 0.6}, std::pair{C3, 1.0}, std::pair{Eb3, 0.8}, std::pair{G3, 0.8}}) {
        addNote(s, {.start = 0,
                    .length = 1.95,
                    .freq = hz(pitch),
                    .amp = amp,
                    .attack = 0.25,
                    .release = 0.8,
                    .vibratoHz = 4,
                    .vibratoCents = 8,
                    .harmonics = {1, 0.6, 0.4, 0.25, 0.15, 0.1, 0.07}});
    }
    return finish(s, 0.05);
}

// A gong: the inharmonic partials of a struck plate, each twice and a
// little apart so that it shimmers, over the thump of the mallet.
Signal gong() {
    Rng rng(0x6046);
    Signal s(kRate, 2.25);
    const double f = hz(G2);
    addStrike(s, 0, f,
              {{1, 1, 1.6},
               {1.004, 0.6, 1.6},
               {1.47, 0.7, 1.2},
               {1.476, 0.4, 1.2},
               {2.09, 0.55, 0.9},
               {2.56, 0.45, 0.7},
               {3.18, 0.35, 0.5},
               {4.02, 0.25, 0.35},
               {5.13, 0.2, 0.25},
               {6.7, 0.12, 0.18}},
              0.5, 0.004);
    Filter muffle;
    muffle.set(300, 0.7, s.rate);
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / s.rate;
        s.samples[i] += 0.8 * strikeEnvelope(t, 0.001, 0.03) * muffle.run(rng.noise()).low;
    }
    return finish(s, 0.4);
}

// "Dun, dun, dunnn": two short low brass notes falling onto a held,
// trembling D minor chord.
Signal dunDunDun() {
    Signal s(kRate, 1.65);
    double at = 0;
    for (int p : {F3, E3}) {
        addBrass(s, {.start = at, .length = 0.18, .freq = hz(p), .attack = 0.015, .release = 0.05},
                 200, 1100);
        at += 0.25;
    }
    for (auto [pitch, amp] : {std::pair{D3, 1.0}, std::pair{A2, 0.6}, std::pair{F3, 0.5}}) {
        addBrass(s,
                 {.start = at,
                  .length = 1.12,
                  .freq = hz(pitch),
                  .amp = amp,
                  .attack = 0.02,
                  .release = 0.5,
                  .vibratoHz = 6,
                  .vibratoCents = 15,
                  .vibratoDelay = 0.1},
                 200, 1100);
    }
    return finish(s, 0.05);
}

// A low plucked bass walking down an A minor chord.
Signal fallingBass() {
    Signal s(kRate, 1.05);
    double at = 0;
    for (int p : {A3, E3, C3, A2}) {
        Note n = pluck(at, p, 0.9, p == A2 ? 0.7 : 0.6);
        n.harmonics = {1, 0.7, 0.5, 0.3, 0.2, 0.12, 0.08};
        n.decay = 0.35;
        n.brightDecay = 1.5;
        addNote(s, n);
        at += 0.11;
    }
    return finish(s, 0.05);
}

}  // namespace

Signal playerGoodNews(int variant) {
    switch (variant) {
        case 1:
            return harpRun();
        case 2:
            return swoopAndChime();
        case 3:
            return dingDing();
        default:
            return consoleRun();
    }
}

Signal dealerBust(int variant) {
    switch (variant) {
        case 1:
            return fanfare();
        case 2:
            return cheer();
        case 3:
            return climbingArpeggios();
        default:
            return drumRollAndCrash();
    }
}

Signal playerBust(int variant) {
    switch (variant) {
        case 1:
            return sadTrombone();
        case 2:
            return fallingTones();
        case 3:
            return slideAndThud();
        default:
            return uhOh();
    }
}

Signal houseWins(int variant) {
    switch (variant) {
        case 1:
            return lowMinorChord();
        case 2:
            return gong();
        case 3:
            return dunDunDun();
        default:
            return fallingBass();
    }
}

}  // namespace snd
