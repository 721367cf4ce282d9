#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/value/Object.h"

namespace kalvo::platform {

class Random;

// The base of every message of the messaging client: what travels as the one value of an
// envelope body. Fields are public: the codec reaches them through the reflection record, and
// every layer above reads and fills them directly.
class AbstractMessage : public Object {
public:
    AbstractMessage() : headers(makeObject()) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // Header names the broker and the client share.
    static constexpr std::string_view DESTINATION_CLIENT_ID_HEADER = "DSDstClientId";
    static constexpr std::string_view ENDPOINT_HEADER = "DSEndpoint";
    static constexpr std::string_view FLEX_CLIENT_ID_HEADER = "DSId";
    static constexpr std::string_view REMOTE_CREDENTIALS_HEADER = "DSRemoteCredentials";
    static constexpr std::string_view REQUEST_TIMEOUT_HEADER = "DSRequestTimeout";
    static constexpr std::string_view STATUS_CODE_HEADER = "DSStatusCode";

    Value body = Value::null();
    Text clientId;
    Text destination;
    ObjectPtr headers;  // a dynamic object; never null after construction or decoding
    Text messageId;
    double timestamp = 0;
    double timeToLive = 0;

    // Reading a header of a message whose headers are absent gives undefined.
    Value header(std::string_view name) const;
    bool hasHeader(std::string_view name) const;
    void setHeader(std::string_view name, Value value);
    void removeHeader(std::string_view name);

    void unlink() override;
};

using AbstractMessagePtr = std::shared_ptr<AbstractMessage>;

// A new message id in the broker's form: 32 upper-case hexadecimal digits in groups of 8-4-4-4-12.
Text createUID(Random& random);
// The text form of a 16-byte id sent as bytes by the small message forms (lower case, grouped as
// above); any other length gives null.
Text uidFromBytes(const std::vector<uint8_t>& bytes);
// The 16 bytes of an id in text form, or nothing when the text is not one.
std::vector<uint8_t> uidToBytes(std::string_view uid);
// Ids are compared without regard to the case of their hexadecimal digits.
bool sameUID(const Text& a, const Text& b);

}  // namespace kalvo::platform

namespace kalvo {
using platform::AbstractMessage;
using platform::AbstractMessagePtr;
}  // namespace kalvo
