#pragma once

#include <initializer_list>
#include <string_view>
#include <vector>

#include "platform/value/ClassInfo.h"
#include "platform/value/Object.h"

namespace kalvo {

// The properties that the profile cache copies from a fresh record into the one it holds, read
// once from a record class's reflection table. Copies go through the held record's setters, so
// it raises its own change events and every holder sees the new values.
class RecordMerge {
public:
    RecordMerge() = default;
    // Every readable and writable property of cls and its bases, but those named in except;
    // client-only ones too unless withClientOnly is false.
    static RecordMerge allOf(const ClassInfo& cls, std::initializer_list<std::string_view> except = {},
                             bool withClientOnly = true);
    // The readable and writable properties that cls itself declares.
    static RecordMerge ownOf(const ClassInfo& cls);

    // Copies each property from `from` into `to`, but the one named skip. Both must be of the
    // table's class; anything else fails with an error naming the class.
    void copy(const Object& from, Object& to, std::string_view skip = {}) const;
    std::vector<std::string_view> names() const;

private:
    const ClassInfo* cls_ = nullptr;
    std::vector<const PropertyInfo*> properties_;
};

}  // namespace kalvo
