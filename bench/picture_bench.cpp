// What a card costs the window the first time it is shown at a size: drawn
// from its embedded larger twin (a card larger than its file) or stretched
// from its file; later paints copy the result from the cache.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <string>

#include "platform/files/resources.h"
#include "platform/window/picture_cache.h"

namespace {

// The card's file as start-up writes it, in a folder of its own.
class CardFile {
public:
    CardFile() {
        path_ = dir_.filePath("qh.gif").toStdString();
        QFile file(QString::fromStdString(path_));
        const std::string gif = plat::LoadResData("cards", "qh").value_or("");
        if (file.open(QIODevice::WriteOnly))
            file.write(gif.data(), static_cast<qint64>(gif.size()));
    }
    const std::string& path() const { return path_; }

private:
    QTemporaryDir dir_;
    std::string path_;
};

// A fresh cache each time, so that every draw reads and sizes the picture.
void firstDraw(benchmark::State& state, const QRect& box) {
    const CardFile card;
    for (auto _ : state) {
        plat::PictureCache pictures(8 * 1024, 24 * 1024);
        benchmark::DoNotOptimize(pictures.at(card.path(), 1, box));
    }
}

// 4:3 and 16:9 screens 1080 pixels high show a card 250 x 375; 2160 high, 610 x 915.
void BM_CardFirstDrawnAt1080(benchmark::State& state) {
    firstDraw(state, QRect(40, 688, 250, 375));
}
void BM_CardFirstDrawnAt2160(benchmark::State& state) {
    firstDraw(state, QRect(80, 1376, 610, 915));
}
// As large as its file: no twin is read.
void BM_CardFirstDrawnAsItsFile(benchmark::State& state) {
    firstDraw(state, QRect(0, 0, 71, 96));
}
BENCHMARK(BM_CardFirstDrawnAt1080)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CardFirstDrawnAt2160)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CardFirstDrawnAsItsFile)->Unit(benchmark::kMillisecond);

// Any later paint of the card at that size.
void BM_CardDrawnAgainAt1080(benchmark::State& state) {
    const CardFile card;
    plat::PictureCache pictures(8 * 1024, 24 * 1024);
    const QRect box(40, 688, 250, 375);
    pictures.at(card.path(), 1, box);
    for (auto _ : state) benchmark::DoNotOptimize(pictures.at(card.path(), 1, box));
}
BENCHMARK(BM_CardDrawnAgainAt1080)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
