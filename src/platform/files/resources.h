#pragma once

#include <optional>
#include <string>

#include "platform/files/resource_store.h"

namespace plat {

// The raw bytes of a resource embedded in the program, found by type and name
// without regard to case ("images", "fNP-0"); nothing when there is none.
std::optional<std::string> LoadResData(const std::string& type, const std::string& name);

// A picture embedded in the program, as a path an image control can show.
std::string embeddedPicture(const std::string& type, const std::string& name);

// The program's own resources, as the game reads them.
class EmbeddedResources : public ResourceStore {
public:
    std::optional<std::string> LoadResData(const std::string& type,
                                           const std::string& name) const override;
    std::string embeddedPicture(const std::string& type, const std::string& name) const override;
};

// The larger twin embedded for the picture at `path`, a file written from the
// program's resources or a resource itself: found by the picture's name
// without folder or extension ("as.gif" finds HIRES/AS), as a path a picture
// can be read from; empty when the picture has none.
std::string highResolutionPicture(const std::string& path);

}  // namespace plat
