#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/amf/UnknownAliasObject.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Object.h"

namespace kalvo::testing {

// The world speaks in values of its own registry, which knows none of the client's wire classes:
// a typed object goes out as an object under its alias with the given members, in order (the
// client reads it as its class), and one that comes in is read member by member.
inline Value typedObject(std::string_view alias, std::vector<std::pair<const char*, Value>> members) {
    std::vector<Text> names;
    for (auto& m : members) names.emplace_back(m.first);
    auto o = std::make_shared<UnknownAliasObject>(Text(alias), std::move(names), false);
    for (auto& m : members) o->members().append(Text(m.first), std::move(m.second));
    return Value(o);
}

// A typed object made by typedObject with further members after its own.
inline Value withMembers(const Value& typed, std::vector<std::pair<std::string, Value>> more) {
    auto object = typed.as<UnknownAliasObject>();
    std::vector<std::string> names;
    for (const auto& name : object->sealedNames()) names.push_back(name.str());
    std::vector<std::pair<const char*, Value>> members;
    for (const auto& name : names) members.emplace_back(name.c_str(), object->get(name));
    for (const auto& [name, value] : more) members.emplace_back(name.c_str(), value);
    return typedObject(object->alias().view(), std::move(members));
}

// A member of an object as the world read it (a typed object's fields included), else undefined.
inline Value memberOf(const Value& object, std::string_view name) {
    return object.isObject() ? object.asObject()->get(name) : Value();
}

inline std::string textOf(const Value& v) {
    return v.isText() ? v.asText().str() : std::string();
}

// Texts joined by ", ", for messages.
inline std::string join(const std::vector<std::string>& texts) {
    std::string out;
    for (const auto& t : texts) out += (out.empty() ? "" : ", ") + t;
    return out;
}

// The elements of an array or an ArrayCollection; none for anything else.
inline ValueList itemsOf(const Value& v) {
    if (auto a = v.as<Array>()) return a->items();
    if (auto c = v.as<platform::ArrayCollection>()) return ValueList(c->items());
    return {};
}

}  // namespace kalvo::testing
