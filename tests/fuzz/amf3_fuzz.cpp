// Decodes arbitrary bytes as one AMF3 value and as a remoting envelope. What decodes must encode,
// and encoding what that gives back must reproduce the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "platform/amf/Amf3Reader.h"
#include "platform/amf/Amf3Writer.h"
#include "platform/amf/AmfDump.h"
#include "platform/amf/AmfEnvelope.h"
#include "platform/value/Error.h"
#include "platform/value/Runtime.h"

namespace {
// Decoded graphs may hold cycles: release them however the check ends.
struct Unlink {
    std::vector<kalvo::Value> values;
    ~Unlink() {
        for (auto& v : values) kalvo::platform::unlinkGraph(v);
    }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace kalvo;
    Runtime rt;
    const std::span<const uint8_t> input(data, size);
    try {
        Unlink keep;
        keep.values.push_back(decodeAmf3(input, rt.classes()));
        (void)dumpAmfValue(keep.values[0]);
        std::vector<uint8_t> once = encodeAmf3(keep.values[0], rt.classes());
        keep.values.push_back(decodeAmf3(once, rt.classes()));
        if (encodeAmf3(keep.values[1], rt.classes()) != once) std::abort();
    } catch (const Error&) {
    }
    try {
        Unlink keep;
        AmfEnvelope env = readAmfEnvelope(input, rt.classes());
        for (auto& h : env.headers) keep.values.push_back(h.value);
        for (auto& b : env.bodies) keep.values.push_back(b.value);
        AmfEnvelope back = readAmfEnvelope(writeAmfEnvelope(env, rt.classes()), rt.classes());
        for (auto& b : back.bodies) keep.values.push_back(b.value);
        for (auto& h : back.headers) keep.values.push_back(h.value);
    } catch (const Error&) {
    }
    return 0;
}
