#pragma once

#include <optional>
#include <string>

namespace plat {

// The pictures, sounds and texts embedded in the program.
class ResourceStore {
public:
    virtual ~ResourceStore() = default;
    // The raw bytes of a resource found by type and name without regard to
    // case ("images", "fNP-0"); nothing when there is none.
    virtual std::optional<std::string> LoadResData(const std::string& type,
                                                   const std::string& name) const = 0;
    // A picture embedded in the program, as a path an image control can show.
    virtual std::string embeddedPicture(const std::string& type, const std::string& name) const = 0;
};

}  // namespace plat
