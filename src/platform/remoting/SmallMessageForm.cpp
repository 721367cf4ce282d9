/*
 * Encodes and decodes the small message forms level by level. Each level starts with its flag
 * bytes, and the values follow in the order of the flag bits, lowest first, so reader and writer
 * must test the bits in the same order. The async functions run the abstract part first and then
 * handle their own level. An id that converts to UID bytes is written as a byte array, and any
 * other non-null id as text.
 */
#include "platform/remoting/SmallMessageForm.h"

#include "platform/value/ByteArray.h"
#include "platform/value/Coerce.h"
#include "platform/value/Error.h"

namespace kalvo::platform::smallform {

namespace {

// Marks that another flag byte follows; the other seven bits are left to name values.
constexpr uint8_t kMore = 0x80;

// Abstract level, first byte.
constexpr uint8_t BODY_FLAG = 1, CLIENT_ID_FLAG = 2, DESTINATION_FLAG = 4, HEADERS_FLAG = 8, MESSAGE_ID_FLAG = 16,
                  TIMESTAMP_FLAG = 32, TIME_TO_LIVE_FLAG = 64;
// Abstract level, second byte.
constexpr uint8_t CLIENT_ID_BYTES_FLAG = 1, MESSAGE_ID_BYTES_FLAG = 2;
// Async level.
constexpr uint8_t CORRELATION_ID_FLAG = 1, CORRELATION_ID_BYTES_FLAG = 2;

Text textOf(const Value& v) {
    return v.isNullish() ? Text() : coerceText(v);
}

// Turns an id sent as bytes back into text. It throws when the value is not a ByteArray or does
// not convert, so a malformed id never becomes a null one.
Text uidOf(const Value& v) {
    auto bytes = v.as<ByteArray>();
    if (!bytes) throw Error(Text("small message form: an id sent as bytes is not a byte array"));
    Text uid = uidFromBytes(bytes->bytes());
    if (uid.isNull()) throw Error(Text("small message form: an id sent as bytes is not 16 bytes long"));
    return uid;
}

Value uidBytes(const std::vector<uint8_t>& bytes) {
    return Value(std::make_shared<ByteArray>(bytes));
}

}  // namespace

std::vector<uint8_t> readFlags(IDataInput& in) {
    std::vector<uint8_t> flags;
    uint8_t b = 0;
    // At least one byte is read, even for a level without values. The bytes 0x85 0x02 give two
    // entries, since only the first has the high bit set.
    do {
        b = in.readUnsignedByte();
        flags.push_back(b);
    } while (b & kMore);
    return flags;
}

void skipReserved(IDataInput& in, uint8_t flags, int from) {
    // Bit 7 is left out as it only announces another byte. With flags 0x0C and from 2, bits 2 and
    // 3 are set, so two objects are read.
    for (int bit = from; bit < 7; ++bit)
        if ((flags >> bit) & 1) in.readObject();
}

void readAbstractPart(IDataInput& in, AbstractMessage& m) {
    auto flags = readFlags(in);
    for (std::size_t i = 0; i < flags.size(); ++i) {
        const uint8_t f = flags[i];
        int reserved = 0;
        if (i == 0) {
            if (f & BODY_FLAG) m.body = in.readObject();
            if (f & CLIENT_ID_FLAG) m.clientId = textOf(in.readObject());
            if (f & DESTINATION_FLAG) m.destination = textOf(in.readObject());
            if (f & HEADERS_FLAG) {
                Value h = in.readObject();
                // A headers value that is not an object is replaced by a new empty one.
                m.headers = h.isObject() ? h.asObject() : makeObject();
            }
            if (f & MESSAGE_ID_FLAG) m.messageId = textOf(in.readObject());
            if (f & TIMESTAMP_FLAG) m.timestamp = toNumber(in.readObject());
            if (f & TIME_TO_LIVE_FLAG) m.timeToLive = toNumber(in.readObject());
            reserved = 7;
        } else if (i == 1) {
            // The byte form is read after the text form, so it wins if both are sent.
            if (f & CLIENT_ID_BYTES_FLAG) m.clientId = uidOf(in.readObject());
            if (f & MESSAGE_ID_BYTES_FLAG) m.messageId = uidOf(in.readObject());
            reserved = 2;
        }
        skipReserved(in, f, reserved);
    }
}

void readAsyncPart(IDataInput& in, AsyncMessage& m) {
    readAbstractPart(in, m);
    auto flags = readFlags(in);
    for (std::size_t i = 0; i < flags.size(); ++i) {
        const uint8_t f = flags[i];
        int reserved = 0;
        if (i == 0) {
            if (f & CORRELATION_ID_FLAG) m.correlationId = textOf(in.readObject());
            if (f & CORRELATION_ID_BYTES_FLAG) m.correlationId = uidOf(in.readObject());
            reserved = 2;
        }
        skipReserved(in, f, reserved);
    }
}

void readEmptyPart(IDataInput& in) {
    for (uint8_t f : readFlags(in)) skipReserved(in, f, 0);
}

// With a body, a destination, a message id in UID form and nothing else set, first is 1 | 4 = 5
// and second is 2. The bytes written are 0x85 0x02, then come the body, the destination and the id
// bytes.
void writeAbstractPart(IDataOutput& out, const AbstractMessage& m) {
    const auto clientBytes = uidToBytes(m.clientId.view());
    const auto messageBytes = uidToBytes(m.messageId.view());
    const bool hasHeaders = m.headers && !m.headers->members().empty();
    uint8_t first = 0, second = 0;
    if (!m.body.isNullish()) first |= BODY_FLAG;
    if (!m.clientId.isNull() && clientBytes.empty()) first |= CLIENT_ID_FLAG;
    if (!m.destination.isNull()) first |= DESTINATION_FLAG;
    if (hasHeaders) first |= HEADERS_FLAG;
    if (!m.messageId.isNull() && messageBytes.empty()) first |= MESSAGE_ID_FLAG;
    if (m.timestamp != 0) first |= TIMESTAMP_FLAG;
    if (m.timeToLive != 0) first |= TIME_TO_LIVE_FLAG;
    if (!clientBytes.empty()) second |= CLIENT_ID_BYTES_FLAG;
    if (!messageBytes.empty()) second |= MESSAGE_ID_BYTES_FLAG;
    out.writeByte(second ? (first | kMore) : first);
    if (second) out.writeByte(second);
    if (first & BODY_FLAG) out.writeObject(m.body);
    if (first & CLIENT_ID_FLAG) out.writeObject(Value(m.clientId));
    if (first & DESTINATION_FLAG) out.writeObject(Value(m.destination));
    if (first & HEADERS_FLAG) out.writeObject(Value(m.headers));
    if (first & MESSAGE_ID_FLAG) out.writeObject(Value(m.messageId));
    if (first & TIMESTAMP_FLAG) out.writeObject(Value(m.timestamp));
    if (first & TIME_TO_LIVE_FLAG) out.writeObject(Value(m.timeToLive));
    if (second & CLIENT_ID_BYTES_FLAG) out.writeObject(uidBytes(clientBytes));
    if (second & MESSAGE_ID_BYTES_FLAG) out.writeObject(uidBytes(messageBytes));
}

void writeAsyncPart(IDataOutput& out, const AsyncMessage& m) {
    writeAbstractPart(out, m);
    const auto correlationBytes = uidToBytes(m.correlationId.view());
    uint8_t f = 0;
    if (!correlationBytes.empty())
        f |= CORRELATION_ID_BYTES_FLAG;
    else if (!m.correlationId.isNull())
        f |= CORRELATION_ID_FLAG;
    // Written even when zero, because readFlags on the other side expects a byte for this level.
    out.writeByte(f);
    if (f & CORRELATION_ID_FLAG) out.writeObject(Value(m.correlationId));
    if (f & CORRELATION_ID_BYTES_FLAG) out.writeObject(uidBytes(correlationBytes));
}

}  // namespace kalvo::platform::smallform
