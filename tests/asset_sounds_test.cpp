#include <gtest/gtest.h>
#include <sndfile.h>

#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "../assets/generator/sounds.h"

namespace fs = std::filesystem;

namespace {

const fs::path kEffects = fs::path(PONTIVAR_ASSET_DIR) / "EFFECTS";

struct Expected {
    std::string name;
    int rate;
    int subtype;
    double minSeconds;
    double maxSeconds;
};

// Names a failing case in the test's output.
void PrintTo(const Expected& sound, std::ostream* out) {
    *out << sound.name;
}

std::vector<Expected> expectedSounds() {
    std::vector<Expected> list{
        {"CARD", 44100, SF_FORMAT_PCM_16, 0.069, 0.071},
        {"LIMIT", 22050, SF_FORMAT_PCM_16, 0.229, 0.231},
        {"RIPPLE", 44100, SF_FORMAT_PCM_16, 2.559, 2.561},
    };
    // Per family: player's good news, dealer bust, player bust, house wins.
    const double shortest[4] = {0.4, 0.5, 0.4, 0.4};
    const double longest[4] = {0.9, 2.5, 1.8, 2.3};
    for (int family = 1; family <= 4; ++family) {
        for (int variant = 1; variant <= 4; ++variant) {
            list.push_back({std::to_string(family) + "-" + std::to_string(variant), 8000,
                            SF_FORMAT_PCM_U8, shortest[family - 1], longest[family - 1]});
        }
    }
    return list;
}

struct Sound {
    SF_INFO info{};
    std::vector<double> samples;
};

struct SndfileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};

std::optional<Sound> load(const std::string& name) {
    Sound sound;
    const std::string path = (kEffects / (name + ".wav")).string();
    std::unique_ptr<SNDFILE, SndfileCloser> file(sf_open(path.c_str(), SFM_READ, &sound.info));
    if (!file) return std::nullopt;
    sound.samples.resize(static_cast<size_t>(sound.info.frames * sound.info.channels));
    if (sf_read_double(file.get(), sound.samples.data(), sound.info.frames * sound.info.channels) !=
        sound.info.frames * sound.info.channels) {
        return std::nullopt;
    }
    return sound;
}

std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The energy-weighted mean frequency of the samples between the fractions
// `from` and `to` of the sound: high for bright sounds, low for dark ones.
double centroid(const Sound& sound, double from = 0, double to = 1) {
    constexpr size_t kFrame = 256;
    constexpr size_t kBins = kFrame / 2;
    // A windowed DFT; the tables keep it quick enough for a debug build.
    static const std::vector<double> window = [] {
        std::vector<double> w(kFrame);
        for (size_t i = 0; i < kFrame; ++i) w[i] = 0.5 - 0.5 * std::cos(2 * M_PI * i / kFrame);
        return w;
    }();
    static const std::vector<double> cosine = [] {
        std::vector<double> c(kFrame);
        for (size_t i = 0; i < kFrame; ++i) c[i] = std::cos(2 * M_PI * i / kFrame);
        return c;
    }();
    const size_t first = static_cast<size_t>(from * static_cast<double>(sound.samples.size()));
    const size_t last = static_cast<size_t>(to * static_cast<double>(sound.samples.size()));
    double weighted = 0;
    double energy = 0;
    std::vector<double> frame(kFrame);
    for (size_t start = first; start + kFrame <= last; start += kFrame / 2) {
        for (size_t i = 0; i < kFrame; ++i) frame[i] = sound.samples[start + i] * window[i];
        for (size_t k = 1; k < kBins; ++k) {
            double re = 0;
            double im = 0;
            for (size_t i = 0; i < kFrame; ++i) {
                const size_t turn = (k * i) % kFrame;
                re += frame[i] * cosine[turn];
                im -= frame[i] * cosine[(turn + 3 * kFrame / 4) % kFrame];  // sin = cos(x - pi/2)
            }
            const double power = re * re + im * im;
            weighted += power * static_cast<double>(k) * sound.info.samplerate / kFrame;
            energy += power;
        }
    }
    return energy > 0 ? weighted / energy : 0;
}

std::string testName(const ::testing::TestParamInfo<Expected>& info) {
    std::string name = info.param.name;
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}

class SoundFile : public ::testing::TestWithParam<Expected> {};

TEST_P(SoundFile, ReadsBackInItsFormatAndLength) {
    const Expected& want = GetParam();
    std::optional<Sound> sound = load(want.name);
    ASSERT_TRUE(sound) << want.name << " is missing or unreadable in " << kEffects;
    EXPECT_EQ(sound->info.format & SF_FORMAT_TYPEMASK, SF_FORMAT_WAV);
    EXPECT_EQ(sound->info.format & SF_FORMAT_SUBMASK, want.subtype);
    EXPECT_EQ(sound->info.channels, 1);
    EXPECT_EQ(sound->info.samplerate, want.rate);
    const double seconds = static_cast<double>(sound->info.frames) / sound->info.samplerate;
    EXPECT_GE(seconds, want.minSeconds);
    EXPECT_LE(seconds, want.maxSeconds);
}

TEST_P(SoundFile, IsAudibleWithoutClippingOrClicks) {
    std::optional<Sound> sound = load(GetParam().name);
    ASSERT_TRUE(sound);
    double peak = 0;
    for (double v : sound->samples) peak = std::max(peak, std::abs(v));
    EXPECT_GT(peak, 0.1) << "next to silent";
    EXPECT_LT(peak, 0.9) << "too close to full scale";
    // Starting or stopping away from zero is heard as a click; 2 steps of an
    // 8-bit file is the least a fade can reach.
    EXPECT_LE(std::abs(sound->samples.front()), 2.0 / 128);
    EXPECT_LE(std::abs(sound->samples.back()), 2.0 / 128);
}

INSTANTIATE_TEST_SUITE_P(Effects, SoundFile, ::testing::ValuesIn(expectedSounds()), testName);

class NewsFamily : public ::testing::TestWithParam<int> {
protected:
    std::vector<Sound> variants() {
        std::vector<Sound> list;
        for (int variant = 1; variant <= 4; ++variant) {
            std::optional<Sound> sound =
                load(std::to_string(GetParam()) + "-" + std::to_string(variant));
            if (sound) list.push_back(*sound);
        }
        return list;
    }
};

TEST_P(NewsFamily, VariantsAreNotCopiesOfEachOther) {
    const std::vector<Sound> sounds = variants();
    ASSERT_EQ(sounds.size(), 4u);
    for (size_t a = 0; a < sounds.size(); ++a) {
        for (size_t b = a + 1; b < sounds.size(); ++b) {
            const std::vector<double>& x = sounds[a].samples;
            const std::vector<double>& y = sounds[b].samples;
            // The difference's energy against both sounds': 0 for copies,
            // about 1 for unrelated sounds. The shorter one is padded with
            // silence, so a copy with a longer tail counts as a copy.
            double difference = 0;
            double total = 0;
            for (size_t i = 0; i < std::max(x.size(), y.size()); ++i) {
                const double u = i < x.size() ? x[i] : 0;
                const double v = i < y.size() ? y[i] : 0;
                difference += (u - v) * (u - v);
                total += u * u + v * v;
            }
            EXPECT_GT(difference / total, 0.5)
                << GetParam() << "-" << a + 1 << " and " << GetParam() << "-" << b + 1;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Effects, NewsFamily, ::testing::Values(1, 2, 3, 4));

// A player who cannot see the table tells the news apart by ear alone, so
// good news must not sound like the house winning, nor a bust like a win.
TEST(NewsSounds, PlayersGoodNewsIsBrighterThanTheHouseWinning) {
    std::vector<double> good;
    std::vector<double> house;
    for (int variant = 1; variant <= 4; ++variant) {
        std::optional<Sound> bright = load("1-" + std::to_string(variant));
        std::optional<Sound> dark = load("4-" + std::to_string(variant));
        ASSERT_TRUE(bright && dark);
        good.push_back(centroid(*bright));
        house.push_back(centroid(*dark));
    }
    // Twice as bright is about an octave: heard at once, not only side by side.
    EXPECT_GT(*std::min_element(good.begin(), good.end()),
              2 * *std::max_element(house.begin(), house.end()));
}

TEST(NewsSounds, GoodNewsRisesAndABustFalls) {
    for (int variant = 1; variant <= 4; ++variant) {
        std::optional<Sound> good = load("1-" + std::to_string(variant));
        std::optional<Sound> bust = load("3-" + std::to_string(variant));
        ASSERT_TRUE(good && bust);
        EXPECT_GT(centroid(*good, 0.6, 1), centroid(*good, 0, 0.4)) << "1-" << variant;
        EXPECT_LT(centroid(*bust, 0.6, 1), centroid(*bust, 0, 0.4)) << "3-" << variant;
    }
}

// Every byte of the game must be rebuildable: the files the build made
// must come out again, byte for byte, and nothing else beside them.
TEST(WriteSounds, WritesTheSameBytesAgain) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    std::string error;
    ASSERT_TRUE(writeSounds(dir.path().toStdString(), error)) << error;

    std::set<std::string> written;
    for (const auto& entry :
         fs::directory_iterator(fs::path(dir.path().toStdString()) / "EFFECTS")) {
        written.insert(entry.path().filename().string());
    }
    std::set<std::string> expected;
    for (const Expected& sound : expectedSounds()) expected.insert(sound.name + ".wav");
    EXPECT_EQ(written, expected);

    for (const std::string& name : expected) {
        const std::string again = readBytes(fs::path(dir.path().toStdString()) / "EFFECTS" / name);
        EXPECT_FALSE(again.empty()) << name;
        EXPECT_TRUE(again == readBytes(kEffects / name)) << name << " differs from the build's";
    }
}

TEST(WriteSounds, FailsWithAReasonWhenTheFolderCannotBeMade) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A file where the output folder should be.
    const fs::path blocked = fs::path(dir.path().toStdString()) / "blocked";
    std::ofstream(blocked) << "not a folder";

    std::string error;
    EXPECT_FALSE(writeSounds(blocked.string(), error));
    EXPECT_NE(error.find("blocked"), std::string::npos) << error;
}

}  // namespace
