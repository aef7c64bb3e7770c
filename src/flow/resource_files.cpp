#include "flow/resource_files.h"

#include "flow/blackjack.h"
#include "platform/file_write.h"

namespace {

std::vector<ResourceFile> makeList() {
    std::vector<ResourceFile> files;
    auto image = [&](const std::string& name) { files.push_back({"images", name, ".gif"}); };
    static const char* const kRanks[] = {"A", "2", "3",  "4", "5", "6", "7",
                                         "8", "9", "10", "J", "Q", "K"};
    for (const char* rank : kRanks) {
        for (const char* suit : {"s", "h", "c", "d"}) {
            files.push_back({"cards", std::string(rank) + suit, ".gif"});
        }
    }
    for (const char* name : {"cardback", "tick", "cross", "draw", "1", "2", "3", "4"}) {
        image(name);
    }
    for (int i = 1; i <= 5; ++i) {
        image("opt" + std::to_string(i) + "a");
        image("opt" + std::to_string(i) + "b");
    }
    for (const char* key :
         {"f1", "f8", "f9", "f12", "f0", "cl", "cr", "cu", "cd", "en", "fNP", "fEH"}) {
        image(std::string(key) + "-0");
        image(std::string(key) + "-1");
    }
    for (int total = 4; total <= 21; ++total) image("hard-" + std::to_string(total));
    for (int total = 11; total <= 20; ++total) image("soft-" + std::to_string(total));
    image("bj");
    for (int page = 0; page <= 8; ++page) image("help" + std::to_string(page));
    files.push_back({"effects", "card", ".wav"});
    for (int i = 1; i <= 4; ++i) {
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
    static const std::vector<ResourceFile> files = makeList();
    return files;
}

void Blackjack::writeResource(const std::string& type, const std::string& name,
                              const std::string& extension) {
    std::optional<std::string> bytes = svc.resources.LoadResData(type, name);
    if (!bytes) {
        throw StartupError("Pontivar cannot start: its " + type + " resource \"" + name +
                           "\" is missing.");
    }
    std::string error;
    if (!plat::writeWholeFile(engine.tempFolder + name + extension, *bytes, error)) {
        throw StartupError("Pontivar cannot start: " + error + ".");
    }
}

void Blackjack::writeResourceFiles() {
    for (const ResourceFile& f : resourceFiles()) {
        writeResource(f.type, f.name, f.extension);
        // Each pair of decision pictures goes on its buttons as soon as it is written.
        if (f.name.rfind("opt", 0) == 0 && f.name.back() == 'b') {
            const int i = f.name[3] - '0';
            ctl.imgOption(i - 1).LoadPicture(engine.tempFolder + "opt" + std::to_string(i) +
                                             "a.gif");
            ctl.imgOption(i + 4).LoadPicture(engine.tempFolder + f.name + ".gif");
        }
    }
}
