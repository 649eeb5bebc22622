/*
 * Turns JSON text into a value, or throws an Error that names the source, line and column.
 * ParseJson hands the text to nlohmann's event parser, which calls DepthGuardedBuilder as it
 * reads; a handler that returns false stops the parse. The builder leaves flags and a byte offset
 * behind, which ParseJson reads afterwards and turns into a place with LineAndColumn. A refusal
 * for depth carries no offset, so FirstTooDeep scans the text again for the bracket.
 */
#include "engine/data/JsonReader.h"

#include <algorithm>
#include <string>
#include <vector>
#include "engine/core/Error.h"
#include "engine/core/Utf8.h"
#include "engine/data/DataLimits.h"

namespace engine {
namespace {
using Json = nlohmann::json;

// Builds the value as the parser reports it, refusing to go deeper than the limit: the
// parser stops at the first bracket too many.
class DepthGuardedBuilder {
public:
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    Json root;
    bool tooDeep = false;
    bool failed = false;
    size_t errorAt = 0;
    std::string errorToken;
    std::string errorText;
    bool overflow = false;

    bool null() { return Put(nullptr); }
    bool boolean(bool v) { return Put(v); }
    bool number_integer(number_integer_t v) { return Put(v); }
    bool number_unsigned(number_unsigned_t v) { return Put(v); }
    bool number_float(number_float_t v, const string_t&) { return Put(v); }
    bool string(string_t& v) { return Put(std::move(v)); }
    bool binary(binary_t& v) { return Put(Json::binary(std::move(v))); }
    bool start_object(std::size_t) { return Open(Json::object()); }
    bool key(string_t& k) {
        // Creates the member as null and remembers its slot for the value that comes next. A
        // repeated key finds the slot already there, so the last value wins: {"a":1,"a":2} gives
        // 2.
        pendingKey_ = &(*open_.back())[k];
        return true;
    }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(Json::array()); }
    bool end_array() { return Close(); }
    bool parse_error(std::size_t position, const std::string& lastToken,
                     const nlohmann::detail::exception& e) {
        failed = true;
        errorAt = position;
        errorToken = lastToken;
        errorText = e.what();
        overflow = e.id == 406;  // a number beyond the range of a double
        return false;
    }

private:
    Json* Place(Json&& v) {
        if (open_.empty()) {
            root = std::move(v);
            return &root;
        }
        Json& parent = *open_.back();
        // An array grows only while it is the innermost open container. A push_back that moves its
        // elements therefore leaves no stale pointer in open_, as the containers inside it are
        // closed by then.
        if (parent.is_array()) {
            parent.push_back(std::move(v));
            return &parent.back();
        }
        *pendingKey_ = std::move(v);
        return pendingKey_;
    }
    bool Put(Json&& v) {
        Place(std::move(v));
        return true;
    }
    bool Open(Json&& container) {
        // Tested before the push, so open_ holds at most kMaxJsonDepth containers. Returning false
        // ends the parse without a call to parse_error, so this case needs a flag of its own.
        if (static_cast<int>(open_.size()) >= DataLimits::kMaxJsonDepth) {
            tooDeep = true;
            return false;
        }
        open_.push_back(Place(std::move(container)));
        return true;
    }
    bool Close() {
        open_.pop_back();
        return true;
    }

    std::vector<Json*> open_;
    Json* pendingKey_ = nullptr;
};

// Where the first bracket beyond the nesting limit opens (outside strings).
size_t FirstTooDeep(std::string_view text) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // The text before this bracket has already parsed, so counting against the same limit
            // as Open arrives at the bracket Open refused.
            if (++depth > DataLimits::kMaxJsonDepth) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return text.size();
}

}  // namespace

std::string LineAndColumn(std::string_view text, size_t offset) {
    // An offset past the end counts as the end. Columns count bytes, not characters.
    size_t at = std::min(offset, text.size());
    int line = 1, column = 1;
    for (size_t i = 0; i < at; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return std::to_string(line) + ":" + std::to_string(column);
}

Json ParseJson(std::string_view text, std::string_view source) {
    DepthGuardedBuilder builder;
    nlohmann::json::sax_parse(text.begin(), text.end(), &builder);
    std::string where(source);
    if (builder.tooDeep)
        throw Error(where + ":" + LineAndColumn(text, FirstTooDeep(text)) +
                    ": arrays and objects nest deeper than " +
                    std::to_string(DataLimits::kMaxJsonDepth) + " levels");
    // An overflow comes through parse_error and sets failed too, so it must be tested first or it
    // would be reported as invalid JSON.
    if (builder.overflow) {
        // The parser reports the place after the number; point at its start.
        size_t end = std::min(builder.errorAt, text.size());
        size_t start = end;
        // For [1e400] the end is 6; the scan walks back over five characters to 1, and the error
        // says column 2.
        while (start > 0 &&
               std::string_view("0123456789+-.eE").find(text[start - 1]) != std::string_view::npos)
            --start;
        if (start == end && end > 0) --start;
        throw Error(where + ":" + LineAndColumn(text, start) + ": the number " +
                    Utf8::Excerpt(builder.errorToken, 40) + " is beyond the range of numbers");
    }
    if (builder.failed) {
        // nlohmann counts the offending character itself; the column names it.
        size_t at = builder.errorAt > 0 ? builder.errorAt - 1 : 0;
        throw Error(where + ":" + LineAndColumn(text, at) + ": not valid JSON (" +
                    Utf8::Excerpt(builder.errorText, 200) + ")");
    }
    return std::move(builder.root);
}

}  // namespace engine
