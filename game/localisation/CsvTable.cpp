#include "game/localisation/CsvTable.h"

#include <csv.h>
#include "engine/core/Error.h"

namespace game {

namespace {

struct Builder {
    std::vector<CsvRow> rows;
    CsvRow row;
};

// Line breaks inside quoted fields arrive as written; a CRLF or a lone CR becomes a line feed.
std::string NormaliseLineBreaks(const char* data, size_t size) {
    std::string out;
    out.reserve(size);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == '\r') {
            out += '\n';
            if (i + 1 < size && data[i + 1] == '\n') ++i;
        } else {
            out += data[i];
        }
    }
    return out;
}

void OnField(void* field, size_t size, void* data) {
    auto* b = static_cast<Builder*>(data);
    b->row.push_back(NormaliseLineBreaks(static_cast<const char*>(field), size));
}

void OnRowEnd(int, void* data) {
    auto* b = static_cast<Builder*>(data);
    b->rows.push_back(std::move(b->row));
    b->row.clear();
}

// No character counts as padding: fields are never trimmed.
int NoSpace(unsigned char) {
    return 0;
}

// The 1-based line of a byte offset, for messages.
size_t LineOf(std::string_view text, size_t offset) {
    size_t line = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i)
        if (text[i] == '\n') ++line;
    return line;
}

}  // namespace

std::vector<CsvRow> ParseCsv(std::string_view text, std::string_view source) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // a byte order mark
    csv_parser parser;
    if (csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI | CSV_APPEND_NULL) != 0)
        throw engine::Error(std::string(source) + ": the CSV reader could not start");
    csv_set_space_func(&parser, NoSpace);
    Builder builder;
    size_t done = csv_parse(&parser, text.data(), text.size(), OnField, OnRowEnd, &builder);
    bool failed = done != text.size();
    if (!failed) failed = csv_fini(&parser, OnField, OnRowEnd, &builder) != 0;
    if (failed) {
        std::string why = csv_strerror(csv_error(&parser));
        csv_free(&parser);
        throw engine::Error(std::string(source) + ": line " + std::to_string(LineOf(text, done)) +
                            ": not well-formed CSV (" + why + ")");
    }
    csv_free(&parser);
    return std::move(builder.rows);
}

}  // namespace game
