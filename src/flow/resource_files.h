#pragma once

#include <string>
#include <vector>

// The pictures and sounds written into the player's folder at every start,
// by name as the game asks for them, in the order they are written (151).
struct ResourceFile {
    std::string type;  // "cards", "images" or "effects"
    std::string name;  // the resource's name, also the file's name
    std::string extension;
};
const std::vector<ResourceFile>& resourceFiles();
