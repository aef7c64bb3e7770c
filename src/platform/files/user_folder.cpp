#include "platform/files/user_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace plat {

namespace {

bool makeDir(const std::string& path, mode_t mode, std::string& error) {
    if (mkdir(path.c_str(), mode) == 0 || errno == EEXIST) return true;
    error = "cannot create " + path + ": " + std::strerror(errno);
    return false;
}

// Like mkdir -p: folders that are missing on the way are made private too.
bool makeDirs(const std::string& path, std::string& error) {
    for (size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        if (!makeDir(path.substr(0, slash), 0700, error)) return false;
    }
    return makeDir(path, 0700, error);
}

}  // namespace

std::string GetUserFolder(std::string& error) {
    std::string base;
    const char* cache = std::getenv("XDG_CACHE_HOME");
    if (cache != nullptr && cache[0] == '/') {
        base = cache;
    } else {
        const char* home = std::getenv("HOME");
        if (home == nullptr || home[0] != '/') {
            error = "neither XDG_CACHE_HOME nor HOME names a folder";
            return "";
        }
        base = std::string(home) + "/.cache";
    }
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    if (!makeDirs(base, error)) return "";

    std::string folder = base + "/pontivar";
    if (!makeDir(folder, 0700, error)) return "";
    // Refuse a folder planted by someone else or a link to elsewhere: the saved
    // game and the files the game loads live here.
    struct stat st {};
    if (lstat(folder.c_str(), &st) != 0) {
        error = "cannot read " + folder + ": " + std::strerror(errno);
        return "";
    }
    if (!S_ISDIR(st.st_mode) || st.st_uid != geteuid()) {
        error = folder + " is not a folder of this user";
        return "";
    }
    if ((st.st_mode & 077) != 0 && chmod(folder.c_str(), 0700) != 0) {
        error = "cannot make " + folder + " private: " + std::strerror(errno);
        return "";
    }
    return folder + "/";
}

}  // namespace plat
