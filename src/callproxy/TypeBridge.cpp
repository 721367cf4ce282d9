#include "callproxy/TypeBridge.h"

#include <mutex>
#include <unordered_map>

namespace kalvo {

namespace {

struct Registry {
    std::mutex mutex;
    std::unordered_map<std::string, TypeBridge> bridges;
};

Registry& registry() {
    static Registry r;
    return r;
}

}  // namespace

void TypeBridges::add(std::string_view qualifiedName, const TypeBridge& bridge) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    r.bridges[std::string(qualifiedName)] = bridge;
}

const TypeBridge* TypeBridges::find(std::string_view qualifiedName) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    auto it = r.bridges.find(std::string(qualifiedName));
    return it == r.bridges.end() ? nullptr : &it->second;
}

}  // namespace kalvo
