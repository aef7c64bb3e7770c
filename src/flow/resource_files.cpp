/*
 * Lists every resource the game unpacks at start (card faces, images, key pictures, score
 * pictures, help pages and sound effects) and writes each to the temp folder. writeResourceFiles
 * walks the list in order. The first failure removes everything written so far, the failed file
 * included, and passes the StartupError on.
 */
#include "flow/resource_files.h"

#include <filesystem>

#include "flow/blackjack.h"
#include "platform/files/file_write.h"

namespace {

std::vector<ResourceFile> makeList() {
    std::vector<ResourceFile> files;
    auto image = [&](const std::string& name) { files.push_back({"images", name, ".gif"}); };
    static const char* const kRanks[] = {"A", "2", "3",  "4", "5", "6", "7",
                                         "8", "9", "10", "J", "Q", "K"};
    // Thirteen ranks by four suits give 52 card names, such as "As" or "10d".
    for (const char* rank : kRanks) {
        for (const char* suit : {"s", "h", "c", "d"}) {
            files.push_back({"cards", std::string(rank) + suit, ".gif"});
        }
    }
    for (const char* name : {"cardback", "tick", "cross", "draw", "1", "2", "3", "4"}) {
        image(name);
    }
    // Each decision button has a plain "a" picture and a lit "b" one, from opt1a to opt5b.
    for (int i = 1; i <= 5; ++i) {
        image("opt" + std::to_string(i) + "a");
        image("opt" + std::to_string(i) + "b");
    }
    for (const char* key :
         {"f1", "f8", "f9", "f12", "f0", "cl", "cr", "cu", "cd", "en", "fNP", "fEH"}) {
        image(std::string(key) + "-0");
        image(std::string(key) + "-1");
    }
    // Hard totals run from 4 to 21 and soft totals from 11 to 20.
    for (int total = 4; total <= 21; ++total) image("hard-" + std::to_string(total));
    for (int total = 11; total <= 20; ++total) image("soft-" + std::to_string(total));
    image("bj");
    for (int page = 0; page <= 8; ++page) image("help" + std::to_string(page));
    files.push_back({"effects", "card", ".wav"});
    for (int i = 1; i <= 4; ++i) {
        // Sixteen effects are named "1-1" to "4-4".
        for (int j = 1; j <= 4; ++j) {
            files.push_back({"effects", std::to_string(i) + "-" + std::to_string(j), ".wav"});
        }
    }
    files.push_back({"effects", "limit", ".wav"});
    files.push_back({"effects", "ripple", ".wav"});
    return files;
}

}  // namespace

const std::vector<ResourceFile>& resourceFiles() {
    // Built on the first call and reused after that; the static local is initialised only once.
    static const std::vector<ResourceFile> files = makeList();
    return files;
}

void Blackjack::writeResource(const std::string& type, const std::string& name,
                              const std::string& extension) {
    // A missing resource or a failed write ends the start with a StartupError that names it.
    std::optional<std::string> bytes = svc.resources.LoadResData(type, name);
    if (!bytes) {
        throw StartupError("Pontivar cannot start: its " + type + " resource \"" + name +
                           "\" is missing.");
    }
    std::string error;
    // The path is tempFolder + name + extension joined directly, so tempFolder must end in a
    // separator.
    if (!plat::writeWholeFile(engine.tempFolder + name + extension, *bytes, error)) {
        throw StartupError("Pontivar cannot start: " + error + ".");
    }
}

namespace {

// A start that cannot go on takes away the files it wrote, the one it failed
// on among them: on a full disk they would only hold the space the player
// needs. Each is written again at the next start. Only regular files go.
void removeWritten(const std::string& folder, const std::vector<ResourceFile>& files,
                   size_t count) {
    namespace fs = std::filesystem;
    for (size_t i = 0; i < count && i < files.size(); ++i) {
        const fs::path path = folder + files[i].name + files[i].extension;
        std::error_code ec;
        // symlink_status does not follow links, so a link is left alone rather than its target.
        // The error codes keep each failure from throwing.
        if (fs::symlink_status(path, ec).type() == fs::file_type::regular) fs::remove(path, ec);
    }
}

}  // namespace

void Blackjack::writeResourceFiles() {
    const std::vector<ResourceFile>& files = resourceFiles();
    for (size_t i = 0; i < files.size(); ++i) {
        const ResourceFile& f = files[i];
        try {
            writeResource(f.type, f.name, f.extension);
        } catch (const StartupError&) {
            // i + 1 so that the file which failed is removed as well.
            removeWritten(engine.tempFolder, files, i + 1);
            throw;
        }
        // Each pair of decision pictures goes on its buttons as soon as it is written.
        if (f.name.rfind("opt", 0) == 0 && f.name.back() == 'b') {
            // The digit after "opt" is the choice, from 1 to 5.
            const int choice = f.name[3] - '0';
            ctl.imgOption(choice - 1)
                .LoadPicture(engine.tempFolder + "opt" + std::to_string(choice) + "a.gif");
            ctl.imgOption(choice + 4).LoadPicture(engine.tempFolder + f.name + ".gif");
        }
    }
}
