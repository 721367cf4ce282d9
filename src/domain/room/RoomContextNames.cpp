/*
 * Turns kinds and ids from room data into declaration and context names by joining text. The two
 * declaration methods check the kind first and hand a rejected one to refuse, which logs a warning
 * and yields the null name, so a caller has to test the result before using it. The context name
 * methods join their parts as given, without a check.
 */
#include "domain/room/RoomContextNames.h"

#include <string>

#include "callproxy/Contexts.gen.h"
#include "platform/log/Log.h"
#include "platform/value/Runtime.h"
#include "runtime/context/ContextManager.h"
#include "runtime/context/Contexts.h"

namespace kalvo {

namespace {

std::string_view trimmed(std::string_view s) {
    constexpr std::string_view space = " \t\r\n";
    const std::size_t first = s.find_first_not_of(space);
    if (first == std::string_view::npos) return {};
    // A non-blank character exists at this point, so the second search succeeds as well: for "
    // Chair " first is 1, the last is 5 and the length is 5.
    return s.substr(first, s.find_last_not_of(space) - first + 1);
}

Text refuse(std::string_view what, std::string_view type) {
    Log::instance()
        .getLogger("com.kalvo.world2")
        ->warn(
            "refused the {0} type \"{1}\" from room data: it names no "
            "declaration of the world",
            {Value(Text(what)), Value(Text(type))});
    return Text();
}

}  // namespace

Text RoomContextNames::objectDeclaration(std::string_view type) {
    const std::string_view kind = trimmed(type);
    if (kind.empty()) return refuse("object", type);
    if (kind.find("::") == std::string_view::npos) return Text(std::string(WORLD_NAMESPACE) + std::string(kind));
    // A qualified type is taken as it stands only when the declaration file declares it.
    const auto* contexts = Runtime::current().instance<Contexts>();
    // Without a Contexts instance no declaration can be confirmed, so a qualified kind is refused
    // then too.
    if (!contexts || !contexts->manager().isDeclared(kind)) return refuse("object", type);
    return Text(std::string(kind));
}

Text RoomContextNames::avatarDeclaration(std::string_view type, std::string_view petClass) {
    // The pet class counts only for the type "Pet": "Pet" with "Dog" gives "PetDog", while an
    // empty type gives "Avatar" whatever the pet class is.
    const std::string kind = std::string(type.empty() ? "Avatar" : type) + std::string(type == "Pet" ? petClass : "");
    // The joined text is tested, so a "::" or a blank in the pet class is caught too. Unlike an
    // object's type, an avatar's is not trimmed and a qualified one is not looked up.
    if (kind.find("::") != std::string::npos || kind.find_first_of(" \t\r\n") != std::string::npos)
        return refuse("avatar", kind);
    return Text(std::string(WORLD_NAMESPACE) + kind);
}

Text RoomContextNames::roomContextName(std::string_view roomId) {
    return Text(std::string(contexts::WorldRoom) + std::string(roomId));
}

Text RoomContextNames::objectContextName(std::string_view roomUri, std::string_view containerUid,
                                         std::string_view objectUid) {
    return Text(std::string(roomUri) + "::" + std::string(containerUid) + "_" + std::string(objectUid));
}

Text RoomContextNames::avatarContextName(std::string_view roomUri, std::string_view profileId) {
    return Text(std::string(roomUri) + "::Avatar" + std::string(profileId));
}

}  // namespace kalvo
