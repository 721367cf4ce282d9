#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace kalvo::tools {

// The bytes of the file a command-line tool was given, or nothing after saying on err, under
// the tool's name, why they cannot be had (no such file, a folder, unreadable).
std::optional<std::vector<uint8_t>> readToolInput(std::string_view tool, const std::string& path, std::ostream& err);

}  // namespace kalvo::tools
