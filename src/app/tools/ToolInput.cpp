#include "app/tools/ToolInput.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace kalvo::tools {

std::optional<std::vector<uint8_t>> readToolInput(std::string_view tool, const std::string& path, std::ostream& err) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status)) {
        err << tool << ": " << path << ": no such file\n";
        return std::nullopt;
    }
    if (std::filesystem::is_directory(status)) {
        err << tool << ": " << path << " is a folder, not a file\n";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        err << tool << ": cannot read " << path << "\n";
        return std::nullopt;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        err << tool << ": cannot read " << path << "\n";
        return std::nullopt;
    }
    return bytes;
}

}  // namespace kalvo::tools
