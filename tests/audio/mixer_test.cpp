#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/sound/leading_silence.h"
#include "platform/sound/mixer.h"
#include "platform/sound/sound_converter.h"

namespace {

// Stereo frames with the same value on both sides.
std::vector<int16_t> frames(std::initializer_list<int16_t> values) {
    std::vector<int16_t> out;
    for (int16_t v : values) out.insert(out.end(), {v, v});
    return out;
}

std::vector<int16_t> render(plat::Mixer& mixer, size_t frameCount) {
    std::vector<int16_t> out(frameCount * plat::Mixer::kChannels, 12345);
    mixer.render(out.data(), frameCount);
    return out;
}

TEST(Mixer, SumsSoundsAndClipsInsteadOfWrapping) {
    struct Case {
        const char* name;
        int16_t a;
        int16_t b;
        int16_t sum;
    };
    const Case cases[] = {
        {"plain sum", 1000, -250, 750},
        {"loud positive", 30000, 10000, 32767},
        {"loud negative", -30000, -10000, -32768},
        {"edge", 32767, 0, 32767},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        plat::Mixer mixer;
        const int a = mixer.add();
        const int b = mixer.add();
        mixer.append(a, frames({c.a}).data(), 1);
        mixer.append(b, frames({c.b}).data(), 1);
        EXPECT_EQ(render(mixer, 1), frames({c.sum}));
    }
}

TEST(Mixer, SilenceWhereNothingPlaysAndAFedSoundKeepsItsOrderAcrossRenders) {
    plat::Mixer mixer;
    EXPECT_EQ(render(mixer, 2), frames({0, 0})) << "nothing in flight is silence";
    const int id = mixer.add();
    // Fed in pieces, as a phrase is while it is synthesised, and taken in
    // pieces of another size.
    mixer.append(id, frames({1, 2, 3}).data(), 3);
    EXPECT_EQ(render(mixer, 2), frames({1, 2}));
    mixer.append(id, frames({4, 5}).data(), 2);
    EXPECT_EQ(render(mixer, 2), frames({3, 4}));
    EXPECT_EQ(render(mixer, 2), frames({5, 0})) << "a sound not sealed waits for more";
    mixer.append(id, frames({6}).data(), 1);
    mixer.seal(id);
    mixer.append(id, frames({7}).data(), 1);  // after the seal: dropped
    EXPECT_EQ(render(mixer, 2), frames({6, 0}));
    EXPECT_EQ(mixer.rendered(), 10);
}

TEST(Mixer, ASoundIsOverOnlyOnceItsLastFrameHasBeenPlayed) {
    plat::Mixer mixer;
    const int shortOne = mixer.add();
    const int longOne = mixer.add();
    mixer.append(longOne, frames({1, 1, 1, 1, 1, 1}).data(), 6);
    mixer.append(shortOne, frames({1, 1}).data(), 2);
    mixer.seal(longOne);
    mixer.seal(shortOne);
    render(mixer, 4);
    // Rendered is not played: the output still holds those frames.
    EXPECT_FALSE(mixer.markPlayed(1));
    EXPECT_TRUE(mixer.takeFinished().empty());
    EXPECT_TRUE(mixer.markPlayed(4));
    EXPECT_EQ(mixer.takeFinished(), std::vector<int>{shortOne});
    render(mixer, 4);
    EXPECT_FALSE(mixer.markPlayed(3)) << "played never goes back";
    EXPECT_EQ(mixer.played(), 4);
    EXPECT_TRUE(mixer.markPlayed(8));
    EXPECT_EQ(mixer.takeFinished(), std::vector<int>{longOne});
}

TEST(Mixer, AnEmptySoundEndsWhereItWasSealedAndRemovedSoundsNeverEnd) {
    plat::Mixer mixer;
    render(mixer, 3);
    const int empty = mixer.add();
    const int removed = mixer.add();
    mixer.append(removed, frames({9}).data(), 1);
    mixer.seal(empty);
    mixer.seal(removed);
    mixer.remove(removed);
    EXPECT_EQ(render(mixer, 1), frames({0}));
    EXPECT_TRUE(mixer.markPlayed(3));
    EXPECT_EQ(mixer.takeFinished(), std::vector<int>{empty});
    mixer.markPlayed(100);
    EXPECT_TRUE(mixer.takeFinished().empty());
}

TEST(Mixer, WaitsForAPhraseBeingFedOnlyWhileNothingElsePlays) {
    plat::Mixer mixer;
    EXPECT_TRUE(mixer.empty());
    EXPECT_EQ(mixer.ready(64), 64u) << "silence can always be rendered";
    const int effect = mixer.add();
    mixer.append(effect, frames({1, 1}).data(), 2);
    mixer.seal(effect);
    EXPECT_EQ(mixer.ready(64), 64u) << "a sealed sound is followed by silence, not waited for";
    const int phrase = mixer.add();
    EXPECT_FALSE(mixer.empty());
    EXPECT_EQ(mixer.ready(64), 2u) << "an effect playing never waits on speech";
    render(mixer, 2);
    EXPECT_EQ(mixer.ready(64), 0u) << "a phrase opened but not fed yet, alone";
    mixer.append(phrase, frames({5, 6, 7}).data(), 3);
    EXPECT_EQ(mixer.ready(64), 3u);
    EXPECT_EQ(mixer.ready(2), 2u);
    render(mixer, 3);
    EXPECT_EQ(mixer.ready(64), 0u) << "the phrase ran dry";
    mixer.seal(phrase);
    EXPECT_EQ(mixer.ready(64), 64u);
    render(mixer, 1);
    EXPECT_FALSE(mixer.empty()) << "rendered is not played";
    mixer.markPlayed(mixer.rendered());
    EXPECT_TRUE(mixer.empty());
}

// A phrase that is late to arrive pauses itself: the effect beside it plays
// on whole, and the phrase goes on from where it stopped, nothing skipped.
TEST(Mixer, APhraseRunDryPausesOnlyItself) {
    plat::Mixer mixer;
    const int phrase = mixer.add();
    mixer.append(phrase, frames({5, 5}).data(), 2);
    const int effect = mixer.add();
    mixer.append(effect, frames({1, 1, 1, 1}).data(), 4);
    mixer.seal(effect);
    EXPECT_EQ(render(mixer, 4), frames({6, 6, 1, 1}));
    mixer.append(phrase, frames({7, 8}).data(), 2);
    mixer.seal(phrase);
    EXPECT_EQ(render(mixer, 3), frames({7, 8, 0}));
}

// Beside a phrase that is late, the output goes no further than what plays
// beside it (or what the phrase has, if that is more): past it, all it would
// render is silence in the middle of the phrase.
TEST(Mixer, RendersBesideALatePhraseOnlyAsFarAsTheSoundsReach) {
    struct Case {
        const char* name;
        size_t effectLeft;  // frames of a sealed sound still to play; 0 for none
        size_t phraseGiven;
        size_t ready;  // of the next 882
    };
    const Case cases[] = {
        {"a few frames of an effect left", 10, 0, 10},
        {"the phrase has more than the effect", 10, 300, 300},
        {"the effect has more than the phrase", 500, 40, 500},
        {"more of both than the block", 2000, 1000, 882},
        {"the phrase alone", 0, 40, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        plat::Mixer mixer;
        if (c.effectLeft > 0) {
            const int effect = mixer.add();
            const std::vector<int16_t> samples(c.effectLeft * plat::Mixer::kChannels, 100);
            mixer.append(effect, samples);
            mixer.seal(effect);
        }
        const int phrase = mixer.add();
        if (c.phraseGiven > 0) {
            mixer.append(phrase, std::vector<int16_t>(c.phraseGiven * plat::Mixer::kChannels, 7));
        }
        const size_t ready = mixer.ready(882);
        EXPECT_EQ(ready, c.ready);
        // Rendered that far, the phrase has had no silence put into it: its
        // next frame (a 9 once it has played what it had) comes next.
        render(mixer, ready);
        mixer.append(phrase, frames({9}).data(), 1);
        const int16_t next = static_cast<int16_t>((c.phraseGiven > ready ? 7 : 9) +
                                                  (c.effectLeft > ready ? 100 : 0));
        EXPECT_EQ(render(mixer, 1), frames({next})) << "silence went into the phrase";
    }
}

TEST(LeadingSilence, DropsQuietSamplesBeforeTheFirstSoundOnlyAndNeverTooMany) {
    struct Case {
        const char* name;
        std::vector<std::vector<int16_t>> pieces;
        size_t maxSkip;
        std::vector<int16_t> kept;
    };
    const Case cases[] = {
        {"silence then sound", {{0, 3, -32, 500, 0, 7}}, 100, {500, 0, 7}},
        {"across pieces", {{0, 0}, {1, -40, 0}, {0, 2}}, 100, {-40, 0, 0, 2}},
        {"sound at once", {{33, 0, 0}}, 100, {33, 0, 0}},
        {"all quiet but capped", {{0, 0, 0, 0, 0}}, 2, {0, 0, 0}},
        {"nothing", {{}}, 10, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        plat::LeadingSilence trim(c.maxSkip);
        std::vector<int16_t> kept;
        for (const auto& piece : c.pieces) {
            const size_t skip = trim.skip(piece.data(), piece.size());
            kept.insert(kept.end(), piece.begin() + static_cast<long>(skip), piece.end());
        }
        EXPECT_EQ(kept, c.kept);
    }
}

TEST(SoundConverter, BringsAnyRateToTheOutputsLengthInStereo) {
    struct Case {
        int rate;
        int channels;
    };
    const Case cases[] = {{22050, 1}, {44100, 1}, {44100, 2}, {11025, 2}, {48000, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << " Hz, " << c.channels << " channels");
        plat::SoundConverter converter(c.rate, c.channels);
        const size_t inFrames = static_cast<size_t>(c.rate) / 10;  // 100 ms
        std::vector<int16_t> in(inFrames * c.channels, 8000);
        // In uneven pieces, as espeak-ng hands them over.
        std::vector<int16_t> out;
        size_t at = 0;
        for (size_t piece : {size_t{7}, size_t{300}, inFrames}) {
            const size_t take = std::min(piece, inFrames - at) * c.channels;
            const auto part = converter.push(in.data() + at * c.channels, take, false);
            out.insert(out.end(), part.begin(), part.end());
            at += take / c.channels;
        }
        const auto rest = converter.push(nullptr, 0, true);
        out.insert(out.end(), rest.begin(), rest.end());
        ASSERT_EQ(out.size() % 2, 0u);
        const long outFrames = static_cast<long>(out.size() / 2);
        EXPECT_NEAR(outFrames, plat::kOutputRate / 10, 2) << "the sound's length changed";
        // A steady level stays that level, on both sides, away from the ends.
        EXPECT_NEAR(out[out.size() / 2], 8000, 80);
        EXPECT_EQ(out[out.size() / 2], out[out.size() / 2 + 1]);
    }
}

TEST(SoundConverter, KeepsSpeechTonesCleanAtTheOutputRate) {
    // The voice's rate brought up to the output's: a tone comes out as the
    // same tone sampled at the new rate, with no images of it added (an
    // interpolating converter's error is -15 dB at 6 kHz).
    for (const double hz : {440.0, 3000.0, 6000.0}) {
        SCOPED_TRACE(testing::Message() << hz << " Hz");
        constexpr int kRate = 22050;
        std::vector<int16_t> in(kRate / 5);
        for (size_t i = 0; i < in.size(); ++i) {
            in[i] = static_cast<int16_t>(std::lround(10000 * std::sin(2 * M_PI * hz * i / kRate)));
        }
        plat::SoundConverter converter(kRate, 1);
        std::vector<int16_t> out;
        for (size_t at = 0; at < in.size(); at += 441) {
            const auto part =
                converter.push(in.data() + at, std::min<size_t>(441, in.size() - at), false);
            out.insert(out.end(), part.begin(), part.end());
        }
        const auto rest = converter.push(nullptr, 0, true);
        out.insert(out.end(), rest.begin(), rest.end());
        ASSERT_NEAR(static_cast<double>(out.size() / 2), 2.0 * in.size(), 2);
        double error = 0;
        double signal = 0;
        // Away from the ends, where the filter starts and stops.
        for (size_t f = 2000; f < out.size() / 2 - 2000; ++f) {
            const double ideal = 10000 * std::sin(2 * M_PI * hz * f / plat::kOutputRate);
            error += (out[f * 2] - ideal) * (out[f * 2] - ideal);
            signal += ideal * ideal;
        }
        EXPECT_LT(10 * std::log10(error / signal), -40.0);
    }
}

TEST(SoundConverter, KeepsSamplesExactlyAtTheOutputRate) {
    plat::SoundConverter converter(plat::kOutputRate, 2);
    const std::vector<int16_t> in = {0, 1, -1, 32767, -32768, 100};
    EXPECT_EQ(converter.push(in.data(), in.size(), true), in);
}

}  // namespace
