#pragma once

#include <vector>

#include "core/module/IKalvoModule.h"

namespace kalvo {

// The module record of the classes compiled into the client: always loaded, ready and set up,
// never in error. Its class list is the runtime's registry of linked-in member classes, which
// start-up fills before the built-in contexts start.
class BuiltinModuleInfo : public IKalvoModule {
public:
    static constexpr std::string_view kUrl = "builtin";

    // Registers a linked-in class under its qualified name, for this runtime. The same class
    // again changes nothing; another class under a name already taken throws Error.
    static void addClass(const ClassInfo& cls);
    // The registered classes in the order they were added.
    static const std::vector<const ClassInfo*>& classes();

    std::string_view url() const { return kUrl; }
    bool loaded() const { return true; }
    bool ready() const { return true; }
    bool setup() const { return true; }
    bool error() const { return false; }

    std::vector<const ClassInfo*> getClassList() const override { return classes(); }
};

}  // namespace kalvo
