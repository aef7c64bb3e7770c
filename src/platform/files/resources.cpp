/*
 * Looks up resources compiled into the program under ":/TYPE/NAME" in upper case. The free
 * functions do the lookup, and EmbeddedResources only forwards to them to serve as a
 * ResourceStore. highResolutionPicture uses the same scheme under the HIRES type.
 */
#include "platform/files/resources.h"

#include <QFile>

namespace plat {

namespace {

QString resourcePath(const std::string& type, const std::string& name) {
    // Resources are stored under upper-case names, so any case finds them.
    return ":/" + QString::fromStdString(type).toUpper() + "/" +
           QString::fromStdString(name).toUpper();
}

}  // namespace

std::optional<std::string> LoadResData(const std::string& type, const std::string& name) {
    // An empty name or one holding a slash is refused, so a name cannot reach into a deeper
    // resource path.
    if (name.empty() || name.find('/') != std::string::npos) return std::nullopt;
    QFile file(resourcePath(type, name));
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    QByteArray bytes = file.readAll();
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

std::string embeddedPicture(const std::string& type, const std::string& name) {
    return resourcePath(type, name).toStdString();
}

std::optional<std::string> EmbeddedResources::LoadResData(const std::string& type,
                                                          const std::string& name) const {
    return plat::LoadResData(type, name);
}

std::string EmbeddedResources::embeddedPicture(const std::string& type,
                                               const std::string& name) const {
    return plat::embeddedPicture(type, name);
}

std::string highResolutionPicture(const std::string& path) {
    // When there is no slash, npos + 1 wraps to 0 and the whole path is kept; "img/as.gif" gives
    // "as", and "img/.gif" or "img/" give "", which returns empty.
    std::string name = path.substr(path.find_last_of('/') + 1);
    const size_t dot = name.find_last_of('.');
    if (dot != std::string::npos) name.erase(dot);
    if (name.empty()) return "";
    const QString twin = resourcePath("hires", name);
    return QFile::exists(twin) ? twin.toStdString() : "";
}

}  // namespace plat
