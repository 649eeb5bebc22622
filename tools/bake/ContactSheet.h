// A picture for a person to look at: every figure animation side by side at phone size (a
// figure about 120 pixels high), one telling frame each (the first frame that raises an
// event, else the middle one), standing on a floor line over its shadow, with its name; or
// every frame of one animation in a row, to check a walk's contacts.
#pragma once
#include <filesystem>
#include <string>

namespace bake {

struct ContactSheetOptions {
    std::filesystem::path content;
    std::filesystem::path file;  // the PNG to write
    std::string animation;       // set: every frame of this animation instead
    double scale = 0.6;
};

// Returns the number of pictures on the sheet. Throws SourceError for a bad source and
// std::runtime_error when there is nothing to show or the file cannot be written.
int WriteContactSheet(const ContactSheetOptions& options);

}  // namespace bake
