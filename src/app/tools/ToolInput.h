#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kalvo::tools {

// The bytes of the file a command-line tool was given, or nothing after saying on err, under
// the tool's name, why they cannot be had (no such file, a folder, unreadable).
std::optional<std::vector<uint8_t>> readToolInput(std::string_view tool, const std::string& path, std::ostream& err);

// A tool's run on the file it was given: without a path (the call's words were off) the usage
// goes to err (status 2); else the file's bytes go to body, whose status is returned. A file that
// cannot be read, an exception out of body or output that cannot be written is said on err under
// the tool's name (status 1).
int runOnToolInput(std::string_view tool, std::string_view usage, const std::optional<std::string>& path,
                   std::ostream& out, std::ostream& err, const std::function<int(std::span<const uint8_t>)>& body);

}  // namespace kalvo::tools
