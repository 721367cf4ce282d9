#pragma once

#include <memory>

#include "platform/value/Object.h"
#include "platform/value/Text.h"
#include "platform/value/Value.h"

namespace kalvo::snapshot {

// A kind of add entry of the curtain lists. Exactly three exist per client, compared by identity.
class AddInfo : public Object {
public:
    explicit AddInfo(Text kind) : kind_(std::move(kind)) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const Text& kind() const { return kind_; }

    // Read an own picture from the device ("upload"), open the given pictures ("template"),
    // close them ("back").
    static const std::shared_ptr<AddInfo>& UPLOAD();
    static const std::shared_ptr<AddInfo>& TEMPLATE();
    static const std::shared_ptr<AddInfo>& BACK();

    // The add row {add, type}.
    static Value row(const std::shared_ptr<AddInfo>& add, const Text& type);
    // The add entry of a row; null for a curtain row or anything else.
    static std::shared_ptr<AddInfo> of(const Value& row);

private:
    Text kind_;
};

}  // namespace kalvo::snapshot
