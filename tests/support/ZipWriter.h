#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace kalvo::testing {

// A ZIP archive of the given entries (name, content), in that order, deflated.
std::vector<uint8_t> makeZip(const std::vector<std::pair<std::string, std::string>>& entries);

}  // namespace kalvo::testing
