/*
 * Converts between bytes and an envelope: a version, counted headers, then counted bodies. Reading
 * and writing follow the same field order, and both reset the reference tables before each value,
 * so no reference reaches across values. Reading fills an envelope owned by the outer function,
 * which can then clean up when a later part fails.
 */
#include "platform/amf/AmfEnvelope.h"

#include <string>

#include "platform/amf/Amf0Reader.h"
#include "platform/amf/Amf0Writer.h"
#include "platform/amf/AmfError.h"

namespace kalvo::platform {

namespace {

AmfEnvelope readEnvelope(Amf0Reader& r, AmfEnvelope& env);

}  // namespace

AmfEnvelope readAmfEnvelope(std::span<const uint8_t> data, const ClassRegistry& classes) {
    Amf0Reader r(data, classes);
    // Declared outside the try block so that the handler can still reach the values read before
    // the failure.
    AmfEnvelope env;
    try {
        return readEnvelope(r, env);
    } catch (...) {
        // Values of earlier headers and bodies may hold cycles.
        for (auto& h : env.headers) unlinkGraph(h.value);
        for (auto& b : env.bodies) unlinkGraph(b.value);
        throw;
    }
}

namespace {

AmfEnvelope readEnvelope(Amf0Reader& r, AmfEnvelope& env) {
    env.version = r.readU16();
    // With 20 bytes left, 20 / 7 allows 2 headers and a count of 3 fails. The reported offset 2 is
    // where the count starts, just after the version.
    const uint16_t headerCount = r.readU16();
    // A header takes at least 7 bytes, a body at least 9: counts beyond that are refused early.
    if (headerCount > r.bytesAvailable() / 7)
        r.fail("header count " + std::to_string(headerCount) + " exceeds what is left", 2);
    env.headers.reserve(headerCount);
    for (uint16_t i = 0; i < headerCount; ++i) {
        AmfHeader h;
        h.name = r.readUtf8();
        h.mustUnderstand = r.readU8() != 0;
        // Steps over the declared length; readValue() finds the end of the value itself.
        r.readU32();
        r.resetTables();
        h.value = r.readValue();
        env.headers.push_back(std::move(h));
    }
    const std::size_t countAt = r.position();
    const uint16_t bodyCount = r.readU16();
    if (bodyCount > r.bytesAvailable() / 9)
        r.fail("body count " + std::to_string(bodyCount) + " exceeds what is left", countAt);
    env.bodies.reserve(bodyCount);
    for (uint16_t i = 0; i < bodyCount; ++i) {
        AmfBody b;
        b.target = r.readUtf8();
        b.response = r.readUtf8();
        r.readU32();
        r.resetTables();
        b.value = r.readValue();
        env.bodies.push_back(std::move(b));
    }
    if (!r.atEnd()) r.fail(std::to_string(r.bytesAvailable()) + " bytes after the last body", r.position());
    // env is a reference, so it has to be moved explicitly to avoid copying the whole envelope.
    return std::move(env);
}

}  // namespace

std::vector<uint8_t> writeAmfEnvelope(const AmfEnvelope& env, const ClassRegistry& classes) {
    Amf0Writer w(classes, env.version >= 3);
    // Writes a zero length, then the value, then patches the length in. With the length at 10 and
    // 25 bytes written in the end, it becomes 25 - 10 - 4 = 11.
    auto writeLengthAndValue = [&](const Value& v) {
        const std::size_t lengthAt = w.bytes().size();
        w.writeU32(0);
        w.resetTables();
        w.writeValue(v);
        w.patchU32(lengthAt, static_cast<uint32_t>(w.bytes().size() - lengthAt - 4));
    };
    w.writeU16(env.version);
    // The counts are 16-bit fields: without this check the casts below would turn 65536 into 0.
    if (env.headers.size() > 0xFFFF || env.bodies.size() > 0xFFFF)
        throw AmfError("AMF0 encode", "more than 65535 headers or bodies", 0);
    w.writeU16(static_cast<uint16_t>(env.headers.size()));
    for (const auto& h : env.headers) {
        w.writeUtf8(h.name.view());
        w.writeU8(h.mustUnderstand ? 1 : 0);
        writeLengthAndValue(h.value);
    }
    w.writeU16(static_cast<uint16_t>(env.bodies.size()));
    for (const auto& b : env.bodies) {
        w.writeUtf8(b.target.view());
        w.writeUtf8(b.response.view());
        writeLengthAndValue(b.value);
    }
    return w.takeBytes();
}

}  // namespace kalvo::platform
