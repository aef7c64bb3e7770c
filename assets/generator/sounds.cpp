/*
 * Builds a list of named effects, each pairing a file name, a function that makes its signal and
 * the WAV sample format, then writes them one by one into an EFFECTS folder under the output
 * folder. The list is built anew on each call: the three single effects come first, then four
 * jingle families in four variants each. Writing stops at the first failure, and files already
 * written stay.
 */
#include "sounds.h"

#include <filesystem>
#include <functional>
#include <vector>

#include "snd_effects.h"
#include "snd_jingles.h"
#include "snd_wav.h"

namespace {

// `make` runs only when its file is written, so each signal exists just while it is written.
struct Effect {
    std::string name;
    std::function<snd::Signal()> make;
    snd::Bits bits;
};

std::vector<Effect> effects() {
    using snd::Bits;
    std::vector<Effect> list{
        {"CARD", snd::card, Bits::Pcm16},
        {"LIMIT", snd::limit, Bits::Pcm16},
        {"RIPPLE", snd::ripple, Bits::Pcm16},
    };
    // The news jingles are heard over the voice many times a game; 8 bits at
    // 8000 Hz keep them small without a sound anyone would miss.
    const std::function<snd::Signal(int)> families[4] = {snd::playerGoodNews, snd::dealerBust,
                                                         snd::playerBust, snd::houseWins};
    // Family 2, variant 3 gives the name "2-3" and the call dealerBust(3); the lambda holds its
    // own copies of the function and the variant, so it outlives the loop.
    for (int family = 1; family <= 4; ++family) {
        for (int variant = 1; variant <= 4; ++variant) {
            list.push_back({std::to_string(family) + "-" + std::to_string(variant),
                            [make = families[family - 1], variant] { return make(variant); },
                            Bits::Unsigned8});
        }
    }
    return list;
}

}  // namespace

bool writeSounds(const std::string& outDir, std::string& error) {
    // create_directories also succeeds when the folder already exists; only a real failure sets
    // `ec`.
    const std::filesystem::path dir = std::filesystem::path(outDir) / "EFFECTS";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        error = "cannot create " + dir.string() + ": " + ec.message();
        return false;
    }
    for (const Effect& effect : effects()) {
        const std::string path = (dir / (effect.name + ".wav")).string();
        // writeWav has already filled `error`, so it is passed straight back.
        if (!snd::writeWav(path, effect.make(), effect.bits, error)) return false;
    }
    return true;
}
