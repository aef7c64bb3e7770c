#include "pictures.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <algorithm>
#include <array>
#include <atomic>
#include <functional>
#include <thread>
#include <vector>

#include "pic_catalog.h"
#include "pic_gif_writer.h"
#include "pic_help.h"
#include "pic_hires.h"
#include "pic_paint.h"

namespace {

using Job = std::function<bool(std::string& error)>;

bool writeGif(const std::string& outDir, const std::string& name, const QImage& image,
              const pic::GifLook& look, std::string& error) {
    QByteArray gif;
    if (!pic::encodeGif(image, look, gif, error)) {
        error = name + ": " + error;
        return false;
    }
    return pic::writeFile(outDir + "/" + name + ".gif", gif, error);
}

// Each picture is drawn and written on its own, so they share out over the
// processors; the first failure in list order is the one reported, whatever
// the order the jobs ran in.
bool runAll(const std::vector<Job>& jobs, std::string& error) {
    std::vector<std::string> errors(jobs.size());
    std::vector<char> failed(jobs.size(), 0);
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i = next++; i < jobs.size(); i = next++) failed[i] = !jobs[i](errors[i]);
    };
    const unsigned count = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    std::vector<std::thread> helpers;
    for (unsigned t = 1; t < count; ++t) helpers.emplace_back(work);
    work();
    for (std::thread& t : helpers) t.join();
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        if (failed[i]) {
            error = errors[i];
            return false;
        }
    }
    return true;
}

}  // namespace

bool writePictures(const std::string& outDir, const std::string& helpDir, std::string& error) {
    if (!pic::fontsInstalled(error)) return false;

    // Every help text is read before anything is drawn, so that a missing one
    // fails the build at once and names the file.
    std::array<std::vector<pic::HelpBlock>, pic::kHelpPages> helpBlocks;
    for (int page = 0; page < pic::kHelpPages; ++page) {
        QString text;
        if (!pic::readHelpText(helpDir, page, text, error)) return false;
        helpBlocks[page] = pic::helpPageBlocks(text);
        // A cover that says no more than its one sentence, which is then also
        // the way on, shows that sentence under the title.
        if (page == 0 && helpBlocks[page].empty()) {
            helpBlocks[page] = pic::helpPageBlocks(text, true);
        }
    }

    std::vector<Job> jobs;
    // The help pages are the largest: started first, they do not hold up the
    // end.
    for (int page = 0; page < pic::kHelpPages; ++page) {
        jobs.push_back([&, page](std::string& e) {
            QImage picture;
            return pic::helpPagePicture(page, helpBlocks[page], picture, e) &&
                   writeGif(outDir, "IMAGES/HELP" + std::to_string(page), picture, {}, e);
        });
    }
    for (const pic::PictureEntry& entry : pic::pictureCatalogue()) {
        jobs.push_back([&](std::string& e) {
            return writeGif(outDir, entry.name, entry.draw(), entry.look, e);
        });
    }
    for (const pic::HighResolutionPicture& twin : pic::highResolutionPictures()) {
        jobs.push_back([&outDir, &twin](std::string& e) {
            return pic::writeHighResolutionPicture(outDir, twin, e);
        });
    }
    return runAll(jobs, error);
}
