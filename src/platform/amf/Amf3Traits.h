#pragma once

#include <vector>

#include "platform/value/ClassInfo.h"
#include "platform/value/Text.h"

namespace kalvo::platform {

// The traits of an AMF3 object as they came off the wire, resolved once against the registry:
// every object that shares them (by a traits reference) shares this record.
struct Amf3Traits {
    Text alias;
    std::vector<Text> sealed;
    bool dynamic = false;
    bool externalizable = false;
    const ClassInfo* cls = nullptr;  // the class bound to alias when it was read, else null
    // For each sealed name, the writable property of cls it sets, or null (it then goes to the
    // object's undeclared members).
    std::vector<const PropertyInfo*> setters;
    // How many sealed names no setter takes: those land in the undeclared members.
    std::size_t unset = 0;
};

}  // namespace kalvo::platform
