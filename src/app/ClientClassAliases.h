#pragma once

#include <string_view>
#include <vector>

#include "platform/value/ClassInfo.h"

namespace kalvo {

// How wire objects decode: the standard alias table, the server message types, then the client
// classes that extend wire classes under those classes' aliases (so decoding yields the client
// class with its behaviour), the editor views of room objects and the persistence strategies.
class ClientClassAliases {
public:
    ClientClassAliases() = delete;

    struct Binding {
        std::string_view alias;
        const ClassInfo* cls;
    };
    // The bindings no impl line of a .wire file states (each library's registry offers those as
    // clientClasses()), in registration order. The avatar configuration's class depends on
    // whether the feature "mobile" is on.
    static std::vector<Binding> otherBindings(bool mobile);

    // Everything above, with the registry of the current runtime.
    static void registerAll(ClassRegistry& registry);
    // Binds the avatar configuration's alias to the class the feature "mobile" asks for now.
    // Start-up binds it again once the built-in contexts have started: the setting's
    // declarations switch its features off only then, and a desktop client must not decode
    // avatar configurations as the mobile class (which drops the items a phone cannot show).
    static void bindAvatarConfig(ClassRegistry& registry);
};

}  // namespace kalvo
