// The error of a content source that cannot be baked: it names the file and the field, so
// the message alone tells the artist what to fix.
#pragma once
#include <stdexcept>
#include <string>

namespace bake {

class SourceError : public std::runtime_error {
public:
    SourceError(std::string file, std::string field, const std::string& what)
        : std::runtime_error(Format(file, field, what)),
          file_(std::move(file)),
          field_(std::move(field)) {}

    const std::string& File() const { return file_; }
    // The path of the offending field inside the file ("shapes[2].radius"), empty for the
    // file as a whole.
    const std::string& Field() const { return field_; }

private:
    static std::string Format(const std::string& file, const std::string& field,
                              const std::string& what) {
        return field.empty() ? file + ": " + what : file + ": " + field + ": " + what;
    }

    std::string file_;
    std::string field_;
};

}  // namespace bake
