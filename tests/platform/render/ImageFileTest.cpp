/*
 * Puts the PNG and JPEG file writers through the same three destinations: a full device, a path
 * whose parent directory does not exist, and an ordinary file. The writers sit in a table behind
 * one signature, and failureOf turns the outcome of a write into text, so success and failure are
 * both checked as strings.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/display/BitmapData.h"
#include "platform/render/JpegCodec.h"
#include "platform/render/PngCodec.h"
#include "platform/value/Error.h"

namespace kalvo::platform {
namespace {

namespace fs = std::filesystem;

struct Writer {
    const char* name;
    std::function<void(const BitmapData&, const std::string&)> write;
};

const Writer kWriters[] = {
    {"png", [](const BitmapData& bd, const std::string& p) { PngCodec::writeFile(bd, p); }},
    {"jpeg", [](const BitmapData& bd, const std::string& p) { JpegCodec::writeFile(bd, p); }},
};

std::string failureOf(const Writer& w, const BitmapData& bd, const std::string& path) {
    try {
        w.write(bd, path);
    } catch (const Error& e) {
        return e.what();
    }
    // Empty means no Error was thrown; an exception of another type is not caught here and fails
    // the test.
    return "";
}

// A picture small enough to sit in a write buffer fails only when that buffer goes out: the
// writer reports it all the same, with the system's reason.
TEST(ImageFileTest, AWriteThatTheFileSystemRefusesIsReported) {
    const BitmapData bd(4, 3, false, 0xFF336699u);
    const fs::path dir = fs::temp_directory_path() / ("kalvo-imagefile-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    for (const auto& w : kWriters) {
        SCOPED_TRACE(w.name);
        // On Linux this device opens normally and refuses the data written to it.
        EXPECT_NE(failureOf(w, bd, "/dev/full").find("No space left on device"), std::string::npos);
        EXPECT_NE(failureOf(w, bd, (dir / "missing" / "x").string()).find("No such file"), std::string::npos);

        const fs::path good = dir / (std::string("ok.") + w.name);
        EXPECT_EQ(failureOf(w, bd, good.string()), "");
        EXPECT_GT(fs::file_size(good), 0u);
    }
    // PNG is lossless, so the last pixel of the 4 by 3 picture must match exactly; the JPEG is
    // checked only for being non-empty.
    EXPECT_EQ(PngCodec::readFile((dir / "ok.png").string())->getPixel32(3, 2), 0xFF336699u);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace kalvo::platform
