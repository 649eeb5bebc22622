// What emscripten 3.1.6's libc++ 13 lacks of C++17's <charconv>: to_chars of a float
// (there a float would convert to the deleted bool overload). Included into every source
// of the web build. The text is the shortest that reads back as the same float, as the
// standard's shortest form asks, in printf's %g notation.
#pragma once
#ifdef __cplusplus
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace std {
inline to_chars_result to_chars(char* first, char* last, float value) {
    char text[48];
    int length = 0;
    for (int digits = 1; digits <= 9; ++digits) {
        length = snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        if (strtof(text, nullptr) == value) break;
    }
    if (length < 0 || length > last - first) return {last, errc::value_too_large};
    memcpy(first, text, static_cast<size_t>(length));
    return {first + length, errc()};
}
}  // namespace std
#endif
