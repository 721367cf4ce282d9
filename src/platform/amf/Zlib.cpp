/*
 * Wraps zlib for whole buffers and byte arrays. Both inflate functions share one chunked loop and
 * differ only in whether reaching maxSize ends the work or is an error. The byte array functions
 * build the result separately and then swap it in, so a failure leaves the content as it was.
 */
#include "platform/amf/Zlib.h"

#include <zlib.h>

#include <algorithm>
#include <limits>
#include <string>

#include "platform/value/Error.h"

namespace kalvo::platform {

std::vector<uint8_t> zlibDeflate(std::span<const uint8_t> data) {
    if (data.size() > std::numeric_limits<uLong>::max() / 2) throw Error(Text("zlib: input too large"));
    // Holds the worst-case size going in; compress2() replaces it with the real size, to which the
    // buffer is then cut.
    uLongf bound = compressBound(static_cast<uLong>(data.size()));
    std::vector<uint8_t> out(bound);
    if (compress2(out.data(), &bound, data.data(), static_cast<uLong>(data.size()), Z_DEFAULT_COMPRESSION) != Z_OK)
        throw Error(Text("zlib: compression failed"));
    out.resize(bound);
    return out;
}

namespace {
// With stopAtLimit, output beyond maxSize is not an error: inflating ends there.
std::vector<uint8_t> inflateStream(std::span<const uint8_t> data, std::size_t maxSize, bool stopAtLimit) {
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK) throw Error(Text("zlib: cannot start inflating"));
    // Frees zlib's state on every way out, including the throws and the early return.
    struct End {
        z_stream& z;
        ~End() { inflateEnd(&z); }
    } end{zs};
    std::vector<uint8_t> out;
    uint8_t chunk[16384];
    std::size_t offset = 0;
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        if (zs.avail_in == 0 && offset < data.size()) {
            // avail_in is narrower than size_t on common 64-bit platforms, so input is fed in
            // pieces of at most 1 GiB.
            const std::size_t n = std::min<std::size_t>(data.size() - offset, 1u << 30);
            zs.next_in = const_cast<Bytef*>(data.data() + offset);
            zs.avail_in = static_cast<uInt>(n);
            offset += n;
        }
        zs.next_out = chunk;
        zs.avail_out = sizeof chunk;
        rc = inflate(&zs, Z_NO_FLUSH);
        if (rc == Z_NEED_DICT || rc == Z_DATA_ERROR || rc == Z_MEM_ERROR)
            throw Error(Text(std::string("zlib: damaged stream (") + (zs.msg ? zs.msg : "no detail") + ")"));
        const std::size_t produced = sizeof chunk - zs.avail_out;
        // With maxSize 20000 and a full first chunk of 16384 bytes, only 20000 - 16384 = 3616
        // bytes of the next are kept.
        if (stopAtLimit && out.size() + produced >= maxSize) {
            out.insert(out.end(), chunk, chunk + (maxSize - out.size()));
            return out;
        }
        if (out.size() + produced > maxSize)
            throw Error(Text("zlib: inflated data exceeds the limit of " + std::to_string(maxSize) + " bytes"));
        out.insert(out.end(), chunk, chunk + produced);
        // No progress with all input used means the stream was cut short; empty input ends here
        // too.
        if (rc == Z_BUF_ERROR || (produced == 0 && zs.avail_in == 0 && offset >= data.size() && rc != Z_STREAM_END))
            throw Error(Text("zlib: truncated stream"));
    }
    return out;
}
}  // namespace

std::vector<uint8_t> zlibInflate(std::span<const uint8_t> data, std::size_t maxSize) {
    return inflateStream(data, maxSize, false);
}

std::vector<uint8_t> zlibInflatePrefix(std::span<const uint8_t> data, std::size_t maxSize) {
    return inflateStream(data, maxSize, true);
}

void compressByteArray(ByteArray& bytes) {
    auto packed = zlibDeflate(bytes.view());
    bytes.bytes() = std::move(packed);
    bytes.setPosition(bytes.length());
}

void uncompressByteArray(ByteArray& bytes, std::size_t maxSize) {
    auto unpacked = zlibInflate(bytes.view(), maxSize);
    bytes.bytes() = std::move(unpacked);
    bytes.setPosition(0);
}

}  // namespace kalvo::platform
