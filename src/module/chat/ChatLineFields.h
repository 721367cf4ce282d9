#pragma once

#include <cstdint>

#include "domain/content/IChatMessage.h"
#include "platform/value/Coerce.h"
#include "platform/value/Object.h"

namespace kalvo {

// The line fields of a chat line kept among the members of a name-only wire class, so that a line
// goes out and comes in with every member it carries, known or not.
template <class Base>
class ChatLineFields : public Base, public IChatMessage {
public:
    const Text& sender() const override { return readText("sender", sender_); }
    void setSender(Text value) override { this->set(Text("sender"), Value(std::move(value))); }
    const Text& message() const override { return readText("message", message_); }
    void setMessage(Text value) override { this->set(Text("message"), Value(std::move(value))); }
    int32_t chatColor() const override { return platform::toInt32(this->get("chatColor")); }
    void setChatColor(int32_t value) override { this->set(Text("chatColor"), Value(value)); }
    bool isLink() const override { return platform::toBoolean(this->get("isLink")); }
    void setIsLink(bool value) override { this->set(Text("isLink"), Value(value)); }
    int32_t senderId() const override { return platform::toInt32(this->get("senderId")); }
    void setSenderId(int32_t value) override { this->set(Text("senderId"), Value(value)); }

private:
    // Only a text member counts: anything else received under the name reads as none.
    const Text& readText(std::string_view name, Text& cache) const {
        const Value v = this->get(name);
        cache = v.isText() ? v.asText() : Text();
        return cache;
    }

    mutable Text sender_;
    mutable Text message_;
};

}  // namespace kalvo
