/*
 * Renders a JSON value as compact text of bounded length for messages. JsonExcerpt runs a Writer
 * that stops descending once its buffer has passed the limit, then cuts the result and adds dots.
 * The work therefore follows the limit rather than the size of the data.
 */
#include "engine/data/JsonExcerpt.h"

#include <nlohmann/json.hpp>

namespace engine {
namespace {

using Json = nlohmann::json;

// Deeper containers are shown as [...] or {...}: the writer recurses, so its depth must
// not follow the data.
constexpr int kMaxDepth = 8;

class Writer {
public:
    explicit Writer(std::size_t limit) : limit_(limit) {}

    // True only past the limit, not at it, so a text of exactly limit_ bytes counts as complete
    // and an overrun tells JsonExcerpt to cut.
    bool full() const { return out_.size() > limit_; }
    std::string& out() { return out_; }

    void Value(const Json& v, int depth) {
        if (full()) return;
        switch (v.type()) {
            case Json::value_t::array:
                if (v.empty()) return void(out_ += "[]");
                // The root has depth 0, so eight nested levels are opened and a filled container
                // at depth 8 is abbreviated. Empty ones were handled above and still show as [].
                if (depth >= kMaxDepth) return void(out_ += "[...]");
                out_ += '[';
                for (auto it = v.begin(); it != v.end() && !full(); ++it) {
                    if (it != v.begin()) out_ += ',';
                    Value(*it, depth + 1);
                }
                // Added even when the loop stopped early; whatever lies past the limit is cut by
                // JsonExcerpt.
                out_ += ']';
                return;
            case Json::value_t::object:
                if (v.empty()) return void(out_ += "{}");
                if (depth >= kMaxDepth) return void(out_ += "{...}");
                out_ += '{';
                for (auto it = v.begin(); it != v.end() && !full(); ++it) {
                    if (it != v.begin()) out_ += ',';
                    String(it.key());
                    out_ += ':';
                    Value(it.value(), depth + 1);
                }
                out_ += '}';
                return;
            case Json::value_t::string:
                return String(v.get_ref<const std::string&>());
            case Json::value_t::discarded:
                out_ += "<discarded>";
                return;
            default:
                // Numbers, booleans and null have short texts of their own.
                out_ += v.dump();
                return;
        }
    }

private:
    void String(const std::string& s) {
        out_ += '"';
        // Only as much as can still be shown; Excerpt never splits a character or escape.
        std::size_t room = limit_ + 1 > out_.size() ? limit_ + 1 - out_.size() : 0;
        std::string text = Utf8::Excerpt(std::string_view(s).substr(0, room + 4), room);
        for (char c : text) {
            if (c == '"') out_ += '\\';
            out_ += c;
        }
        out_ += '"';
    }

    std::size_t limit_;
    std::string out_;
};

}  // namespace

std::string JsonExcerpt(const Json& value, std::size_t maxBytes) {
    Writer w(maxBytes);
    w.Value(value, 0);
    std::string& out = w.out();
    if (out.size() <= maxBytes) return out;
    constexpr std::string_view kMore = "...";
    // The dots count towards the limit: maxBytes 10 keeps up to 7 bytes of text. Below 3 the
    // subtraction would wrap, so keep is 0.
    std::size_t keep = maxBytes > kMore.size() ? maxBytes - kMore.size() : 0;
    return std::string(Utf8::Cut(out, keep)) + std::string(kMore);
}

}  // namespace engine
