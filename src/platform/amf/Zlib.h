#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/value/ByteArray.h"

namespace kalvo::platform {

// Every inflate has a cap: a small stream can expand enormously.
inline constexpr std::size_t kDefaultInflateLimit = 256u * 1024 * 1024;

std::vector<uint8_t> zlibDeflate(std::span<const uint8_t> data);
// Inflates one zlib stream; truncated or damaged input, or output beyond maxSize, is an Error.
std::vector<uint8_t> zlibInflate(std::span<const uint8_t> data, std::size_t maxSize = kDefaultInflateLimit);
// The first maxSize bytes of a stream that may hold more (a file whose header names its length):
// inflating stops there. A damaged or truncated stream is an Error; one that ends earlier gives
// what it holds.
std::vector<uint8_t> zlibInflatePrefix(std::span<const uint8_t> data, std::size_t maxSize);

// The byte array's compress() and uncompress(): the whole content is replaced and the position
// moves to the end (compress) or the start (uncompress).
void compressByteArray(ByteArray& bytes);
void uncompressByteArray(ByteArray& bytes, std::size_t maxSize = kDefaultInflateLimit);

}  // namespace kalvo::platform

namespace kalvo {
using platform::compressByteArray;
using platform::uncompressByteArray;
using platform::zlibDeflate;
using platform::zlibInflate;
using platform::zlibInflatePrefix;
}  // namespace kalvo
