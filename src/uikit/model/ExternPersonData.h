#pragma once

#include "platform/value/Object.h"
#include "platform/value/Value.h"

namespace kalvo {

// A person outside the community, given by name and e-mail address: an invitee of an event or
// a row of the member search box.
class ExternPersonData : public Object {
public:
    ExternPersonData() = default;
    ExternPersonData(Text externName, Text email) : externName_(std::move(externName)), email_(std::move(email)) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const Text& externName() const { return externName_; }
    void setExternName(Text v) { externName_ = std::move(v); }
    const Text& email() const { return email_; }
    void setEmail(Text v) { email_ = std::move(v); }

    // The form the invitation service takes an outside person in: name, "|" and address, each
    // missing part as empty text.
    Text getStringForService() const;

private:
    Text externName_;
    Text email_;
};

}  // namespace kalvo
