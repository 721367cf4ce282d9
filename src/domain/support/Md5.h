#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace kalvo {

// The MD5 digest (RFC 1321) of bytes as 32 hexadecimal digits. The letter case is the peers'
// agreement; this is the one place that decides it.
std::string md5Hex(std::span<const uint8_t> bytes);

}  // namespace kalvo
