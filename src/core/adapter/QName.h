#pragma once

#include "platform/value/Object.h"

namespace kalvo {

// A qualified name: a package part and a local part, "package::local" as text. Context names
// travel to clips in this form.
class QName : public Object {
public:
    QName(Text uri, Text localName) : uri_(std::move(uri)), localName_(std::move(localName)) {}
    // Splits at the last "::"; a name without one is all local part.
    static std::shared_ptr<QName> parse(std::string_view name);

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const Text& uri() const { return uri_; }
    const Text& localName() const { return localName_; }
    Text toString() const override;

private:
    Text uri_;
    Text localName_;
};

}  // namespace kalvo
