/*
 * Gives command-line tools one way to load their input file and report failures. runOnToolInput
 * checks the path, loads the bytes through readToolInput, runs the tool's body on them and checks
 * the output last.
 */
#include "app/tools/ToolInput.h"

#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace kalvo::tools {

std::optional<std::vector<uint8_t>> readToolInput(std::string_view tool, const std::string& path, std::ostream& err) {
    std::error_code ec;
    // With an error_code a failed lookup ends in the message below, not in an exception.
    const auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status)) {
        err << tool << ": " << path << ": no such file\n";
        return std::nullopt;
    }
    // Tested before opening, since some systems let a folder be opened as a stream.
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
    // Reaching the end of the file does not set bad(); a failed read does.
    if (in.bad()) {
        err << tool << ": cannot read " << path << "\n";
        return std::nullopt;
    }
    return bytes;
}

int runOnToolInput(std::string_view tool, std::string_view usage, const std::optional<std::string>& path,
                   std::ostream& out, std::ostream& err, const std::function<int(std::span<const uint8_t>)>& body) {
    if (!path) {
        err << usage;
        return 2;
    }
    int status = 1;
    try {
        const auto input = readToolInput(tool, *path, err);
        if (!input) return 1;
        status = body(*input);
    } catch (const std::exception& e) {
        err << tool << ": " << *path << ": " << e.what() << "\n";
        return 1;
    }
    // Buffered output may fail only when flushed, so the check comes after it; a failure replaces
    // the body's status.
    out.flush();
    if (!out) {
        err << tool << ": cannot write the output\n";
        return 1;
    }
    return status;
}

}  // namespace kalvo::tools
