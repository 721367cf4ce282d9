#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/value/ClassInfo.h"
#include "platform/value/Object.h"

namespace kalvo::platform {

struct AmfHeader {
    Text name;
    bool mustUnderstand = false;
    Value value;
};

struct AmfBody {
    Text target;    // "null" in requests, "/1/onResult" and the like in replies
    Text response;  // "/1" in requests, "" in replies
    Value value;
};

// One remoting message as it travels over HTTP: an AMF0 envelope of headers and bodies, each
// with reference tables of its own.
struct AmfEnvelope {
    uint16_t version = 3;
    std::vector<AmfHeader> headers;
    std::vector<AmfBody> bodies;
};

// Declared header and body lengths are not trusted (brokers write placeholders such as
// 0xFFFFFFFF): values are read by their content. Bytes left after the last body are an error.
AmfEnvelope readAmfEnvelope(std::span<const uint8_t> data, const ClassRegistry& classes);
// Version 3 writes objects in AMF3 through the switch marker; lengths are the real ones.
std::vector<uint8_t> writeAmfEnvelope(const AmfEnvelope& envelope, const ClassRegistry& classes);

}  // namespace kalvo::platform

namespace kalvo {
using platform::AmfBody;
using platform::AmfEnvelope;
using platform::AmfHeader;
using platform::readAmfEnvelope;
using platform::writeAmfEnvelope;
}  // namespace kalvo
