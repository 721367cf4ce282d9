#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/display/BitmapData.h"
#include "platform/display/Stage.h"
#include "platform/render/PngCodec.h"

namespace kalvo::platform::testing {

// The test environment names the source tree; __FILE__ may be relative when the compiler cache
// rewrites paths.
inline std::filesystem::path testsDir() {
    if (const char* src = std::getenv("KALVO_SOURCE_DIR")) return std::filesystem::path(src) / "tests";
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
}

inline std::filesystem::path renderTestDir() {
    return testsDir() / "platform" / "render";
}

// Golden images of every test live together in tests/golden/.
inline std::filesystem::path goldenDir() {
    return testsDir() / "golden";
}

// Must run before pango first looks at fonts.
inline void useTestFonts() {
    setenv("FONTCONFIG_FILE", (renderTestDir() / "fonts.conf").c_str(), 1);
}

inline int channelDiff(uint32_t a, uint32_t b) {
    int d = 0;
    for (int sh = 0; sh < 32; sh += 8) d = std::max(d, std::abs(int((a >> sh) & 0xFF) - int((b >> sh) & 0xFF)));
    return d;
}

// Compares with the golden image of that name: every channel within tolerance, except at most
// `looseFraction` of the pixels (antialiasing differs between cairo builds). KALVO_UPDATE_GOLDEN=1
// writes the image instead, to be looked at by eye before it is committed.
inline void expectMatchesGolden(const BitmapData& bd, const std::string& name, int tolerance = 8,
                                double looseFraction = 0.01) {
    auto path = goldenDir() / (name + ".png");
    if (std::getenv("KALVO_UPDATE_GOLDEN")) {
        PngCodec::writeFile(bd, path.string());
        return;
    }
    ASSERT_TRUE(std::filesystem::exists(path)) << "missing golden image " << path;
    auto golden = PngCodec::readFile(path.string());
    ASSERT_EQ(golden->width(), bd.width());
    ASSERT_EQ(golden->height(), bd.height());
    int bad = 0;
    for (int y = 0; y < bd.height(); ++y)
        for (int x = 0; x < bd.width(); ++x)
            if (channelDiff(golden->getPixel32(x, y), bd.getPixel32(x, y)) > tolerance) ++bad;
    EXPECT_LE(bad, int(looseFraction * bd.width() * bd.height())) << name << ": " << bad << " pixels differ";
}

// The whole stage as drawn, over black.
inline std::shared_ptr<BitmapData> drawStage(const Stage& stage) {
    auto picture = std::make_shared<BitmapData>(stage.stageWidth(), stage.stageHeight(), false, 0xFF000000);
    picture->draw(stage);
    return picture;
}

// Writes the picture as "<name>.png" where KALVO_TEST_SCREENSHOTS points, to be looked at by eye;
// without that variable it does nothing.
inline void keepScreenshot(const BitmapData& shot, const std::string& name) {
    if (const char* dir = std::getenv("KALVO_TEST_SCREENSHOTS"))
        PngCodec::writeFile(shot, (std::filesystem::path(dir) / (name + ".png")).string());
}

}  // namespace kalvo::platform::testing
