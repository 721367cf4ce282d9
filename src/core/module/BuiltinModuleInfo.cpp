/*
 * Keeps one class list per runtime, in the order of registration, and hands it out by reference.
 */
#include "core/module/BuiltinModuleInfo.h"

#include <string>

#include "platform/value/Error.h"
#include "platform/value/PerRuntime.h"

namespace kalvo {

namespace {

struct BuiltinClasses {
    std::vector<const ClassInfo*> list;
};

BuiltinClasses& registry() {
    return platform::perRuntime<BuiltinClasses>();
}

}  // namespace

void BuiltinModuleInfo::addClass(const ClassInfo& cls) {
    auto& list = registry().list;
    for (const auto* known : list) {
        // Identity is tested before the name, so a repeated registration returns quietly instead
        // of being taken for a name clash.
        if (known == &cls) return;
        if (known->qualifiedName() == cls.qualifiedName())
            throw Error("builtin class " + std::string(cls.qualifiedName()) + " is registered twice");
    }
    list.push_back(&cls);
}

const std::vector<const ClassInfo*>& BuiltinModuleInfo::classes() {
    return registry().list;
}

}  // namespace kalvo
