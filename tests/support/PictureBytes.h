#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Pictures made in the tests with the codec libraries' own encoders.
namespace kalvo::testing {

// w x h RGBA pixels, 0xAARRGGBB each, row by row.
std::vector<uint8_t> makePng(int w, int h, const std::vector<uint32_t>& argb);
// An opaque w x h picture of one colour 0xRRGGBB.
std::vector<uint8_t> makeJpeg(int w, int h, uint32_t rgb);
// A 2 x 2 GIF: red, green / blue, transparent (the graphics control's index 3).
std::vector<uint8_t> makeGif();

// Files a user may choose as a picture that are none the client can take: empty, a JPEG cut
// short, a text file named .jpg, and a JPEG whose header says 40,000 x 40,000.
struct BadPictureFile {
    std::string what;
    std::vector<uint8_t> bytes;
};
std::vector<BadPictureFile> badPictureFiles();

}  // namespace kalvo::testing
