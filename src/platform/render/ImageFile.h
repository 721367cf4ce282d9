#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kalvo::platform {

// Writes the bytes of an encoded picture to path, replacing what was there. Throws Error with
// the system's reason when any of it cannot be written, the closing write-back included, so a
// full disk never passes for a written picture.
void writeImageFile(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace kalvo::platform
