#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

// For the tests of the command-line tools: a folder for their input files, and a run of a tool
// that keeps what it printed.
namespace kalvo::testing {

struct ToolResult {
    int status = -1;
    std::string out;
    std::string err;
};

using ToolRun = int (*)(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

inline ToolResult runTool(ToolRun run, const std::vector<std::string>& args) {
    std::vector<std::string_view> views(args.begin(), args.end());
    std::ostringstream out, err;
    ToolResult r;
    r.status = run(views, out, err);
    r.out = out.str();
    r.err = err.str();
    return r;
}

// A folder of the running test's own under the temporary folder, removed with it.
class TestFolder {
public:
    explicit TestFolder(const std::string& prefix)
        : path_(std::filesystem::temp_directory_path() /
                (prefix + "-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        std::filesystem::create_directories(path_);
    }
    ~TestFolder() { std::filesystem::remove_all(path_); }
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The file's path.
    std::string write(const std::vector<uint8_t>& data, const std::string& name) const {
        const auto file = path_ / name;
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data.data()), data.size());
        return file.string();
    }

private:
    std::filesystem::path path_;
};

}  // namespace kalvo::testing
