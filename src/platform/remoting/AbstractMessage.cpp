#include "platform/remoting/AbstractMessage.h"

#include <cctype>

#include "platform/loop/Random.h"
#include "platform/remoting/MessageFields.h"

namespace kalvo::platform {

using namespace messagefields;

// Class info written by hand: its property table is code.
const ClassInfo& AbstractMessage::classInfoStatic() {
    using M = AbstractMessage;
    static const PropertyInfo props[] = {
        {.name = "body", .type = "any", .getter = getValue<M, &M::body>, .setter = setValue<M, &M::body>},
        {.name = "clientId", .type = "String", .getter = getText<M, &M::clientId>, .setter = setText<M, &M::clientId>},
        {.name = "destination",
         .type = "String",
         .getter = getText<M, &M::destination>,
         .setter = setText<M, &M::destination>},
        {.name = "headers",
         .type = "Object",
         .getter = getObject<M, &M::headers>,
         .setter = setObjectOrEmpty<M, &M::headers>},
        {.name = "messageId",
         .type = "String",
         .getter = getText<M, &M::messageId>,
         .setter = setText<M, &M::messageId>},
        {.name = "timestamp",
         .type = "Number",
         .getter = getNumber<M, &M::timestamp>,
         .setter = setNumber<M, &M::timestamp>},
        {.name = "timeToLive",
         .type = "Number",
         .getter = getNumber<M, &M::timeToLive>,
         .setter = setNumber<M, &M::timeToLive>},
    };
    static const ClassInfo info({.qualifiedName = "mx.messaging.messages::AbstractMessage",
                                 .base = &Object::classInfoStatic(),
                                 .properties = props});
    return info;
}

Value AbstractMessage::header(std::string_view name) const {
    return headers ? headers->get(name) : Value();
}

bool AbstractMessage::hasHeader(std::string_view name) const {
    return headers && headers->has(name);
}

void AbstractMessage::setHeader(std::string_view name, Value value) {
    if (!headers) headers = makeObject();
    headers->set(Text(name), std::move(value));
}

void AbstractMessage::removeHeader(std::string_view name) {
    if (headers) headers->members().remove(name);
}

void AbstractMessage::unlink() {
    body = Value();
    headers = makeObject();
    Object::unlink();
}

Text createUID(Random& random) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string s;
    s.reserve(36);
    uint64_t bits[2] = {random.nextU64(), random.nextU64()};
    for (int i = 0; i < 32; ++i) {
        if (i == 8 || i == 12 || i == 16 || i == 20) s.push_back('-');
        s.push_back(digits[(bits[i / 16] >> ((i % 16) * 4)) & 0xF]);
    }
    return Text(s);
}

Text uidFromBytes(const std::vector<uint8_t>& bytes) {
    if (bytes.size() != 16) return Text();
    static constexpr char digits[] = "0123456789abcdef";
    std::string s;
    s.reserve(36);
    for (std::size_t i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) s.push_back('-');
        s.push_back(digits[bytes[i] >> 4]);
        s.push_back(digits[bytes[i] & 0xF]);
    }
    return Text(s);
}

std::vector<uint8_t> uidToBytes(std::string_view uid) {
    std::vector<uint8_t> out;
    int high = -1;
    for (char c : uid) {
        if (c == '-') continue;
        int v = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                : (c >= 'a' && c <= 'f')                    ? c - 'a' + 10
                : (c >= 'A' && c <= 'F')                    ? c - 'A' + 10
                                                            : -1;
        if (v < 0) return {};
        if (high < 0) {
            high = v;
        } else {
            out.push_back(static_cast<uint8_t>(high * 16 + v));
            high = -1;
        }
    }
    if (out.size() != 16 || high >= 0) return {};
    return out;
}

bool sameUID(const Text& a, const Text& b) {
    if (a.isNull() || b.isNull() || a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a.data()[i])) !=
            std::tolower(static_cast<unsigned char>(b.data()[i])))
            return false;
    return true;
}

}  // namespace kalvo::platform
