/*
 * Numbers strings in the order they are first seen: a hash map leads from name to id, and a deque
 * indexed by id leads back.
 */
#include "engine/render/ShaderProperty.h"

#include <deque>
#include <unordered_map>

namespace engine::ShaderProperty {
namespace {
struct Table {
    std::unordered_map<std::string, int> ids;
    std::deque<std::string> names;  // a deque keeps the strings in place as it grows
};
Table& table() {
    static Table t;
    return t;
}
}  // namespace

int ToId(std::string_view name) {
    Table& t = table();
    auto it = t.ids.find(std::string(name));
    if (it != t.ids.end()) return it->second;
    // The next id is the current count, so the first name gets 0 and names[id] finds it again.
    int id = static_cast<int>(t.names.size());
    t.names.emplace_back(name);
    t.ids.emplace(std::string(name), id);
    return id;
}

const std::string& Name(int id) {
    static const std::string none;
    Table& t = table();
    return id >= 0 && id < static_cast<int>(t.names.size()) ? t.names[id] : none;
}

}  // namespace engine::ShaderProperty
