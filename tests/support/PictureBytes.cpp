/*
 * Encodes small pictures in memory with libpng, libjpeg and giflib, and derives unusable files
 * from them. Each encoder hands its bytes over differently: the PNG is measured and then written,
 * the JPEG grows in a buffer the library allocates, and the GIF is appended through a callback.
 * The bad files start from makeJpeg's output, which is then cut or patched.
 */
#include "support/PictureBytes.h"

// clang-format off
#include <cstdio>  // jpeglib.h needs FILE declared first
#include <jpeglib.h>
// clang-format on
#include <gif_lib.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace kalvo::testing {

// argb must hold at least w * h pixels, since libpng reads that many from the buffer built here.
std::vector<uint8_t> makePng(int w, int h, const std::vector<uint32_t>& argb) {
    std::vector<uint8_t> rgba;
    for (uint32_t p : argb) {
        // Alpha moves from the top byte to the last: 0x80112233 becomes 11 22 33 80, the byte
        // order of PNG_FORMAT_RGBA.
        rgba.push_back(uint8_t(p >> 16));
        rgba.push_back(uint8_t(p >> 8));
        rgba.push_back(uint8_t(p));
        rgba.push_back(uint8_t(p >> 24));
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(w);
    image.height = static_cast<png_uint_32>(h);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With no output buffer this call only reports the size needed; the row stride of 0 means rows
    // without padding.
    png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr);
    std::vector<uint8_t> out(size);
    png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr);
    out.resize(size);
    return out;
}

std::vector<uint8_t> makeJpeg(int w, int h, uint32_t rgb) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    // The error handler is set before the compressor is created, because creation itself may
    // report an error.
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* mem = nullptr;
    unsigned long memSize = 0;
    // Starting from a null buffer makes the library allocate and enlarge it; it is freed below
    // with std::free.
    jpeg_mem_dest(&cinfo, &mem, &memSize);
    cinfo.image_width = static_cast<JDIMENSION>(w);
    cinfo.image_height = static_cast<JDIMENSION>(h);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space, so that comes first; the quality follows, as
    // the defaults would overwrite it.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 95, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    // One row serves the whole picture, since every row is the same.
    std::vector<uint8_t> row(static_cast<std::size_t>(w) * 3);
    for (int x = 0; x < w; ++x) {
        row[x * 3] = uint8_t(rgb >> 16);
        row[x * 3 + 1] = uint8_t(rgb >> 8);
        row[x * 3 + 2] = uint8_t(rgb);
    }
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&cinfo, &r, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // mem and memSize are final only after jpeg_finish_compress, and destroying the compressor
    // leaves this buffer to the caller.
    std::vector<uint8_t> out(mem, mem + memSize);
    std::free(mem);
    return out;
}

namespace {
int gifWrite(GifFileType* gif, const GifByteType* buf, int n) {
    auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
    out->insert(out->end(), buf, buf + n);
    // giflib takes any count other than n as a failed write.
    return n;
}
}  // namespace

std::vector<uint8_t> makeGif() {
    std::vector<uint8_t> out;
    int err = 0;
    GifFileType* gif = EGifOpen(&out, gifWrite, &err);
    // The map's size must be a power of two; index 3 is black here but is marked transparent
    // below.
    GifColorType colours[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {0, 0, 0}};
    ColorMapObject* map = GifMakeMapObject(4, colours);
    // Chosen before the screen descriptor, which writes the header; the graphics control extension
    // belongs to GIF89a.
    EGifSetGifVersion(gif, true);
    EGifPutScreenDesc(gif, 2, 2, 2, 0, map);
    GraphicsControlBlock gcb{};
    gcb.DisposalMode = DISPOSAL_UNSPECIFIED;
    gcb.TransparentColor = 3;
    GifByteType ext[4];
    std::size_t len = EGifGCBToExtension(&gcb, ext);
    // Has to precede the image it applies to.
    EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(len), ext);
    EGifPutImageDesc(gif, 0, 0, 2, 2, false, nullptr);
    GifPixelType row0[2] = {0, 1};
    GifPixelType row1[2] = {2, 3};
    EGifPutLine(gif, row0, 2);
    EGifPutLine(gif, row1, 2);
    // Closing writes the trailer through gifWrite, so out is complete only now. giflib keeps its
    // own copy of the map, hence the separate free.
    EGifCloseFile(gif, &err);
    GifFreeMapObject(map);
    return out;
}

std::vector<BadPictureFile> badPictureFiles() {
    const std::vector<uint8_t> jpeg = makeJpeg(16, 16, 0x3366CC);
    // Cut in its picture data, as an interrupted copy is: the tables and the frame are whole.
    const std::vector<uint8_t> photo = makeJpeg(640, 480, 0x3366CC);
    std::vector<uint8_t> cut(photo.begin(), photo.begin() + static_cast<std::ptrdiff_t>(photo.size() * 4 / 5));
    const std::string text = "Dear Smalla, here is the picture you asked for.\n";
    std::vector<uint8_t> huge = jpeg;
    // The bound keeps i + 8, the low byte of the width, inside the file.
    for (std::size_t i = 0; i + 8 < huge.size(); ++i)
        if (huge[i] == 0xFF && huge[i + 1] == 0xC0) {
            // The frame header: length (2), precision (1), height (2), width (2).
            for (std::size_t at : {i + 5, i + 7}) {
                // 40000 is 0x9C40, so the bytes 9C 40 go in, high byte first, at i + 5 for the
                // height and i + 7 for the width.
                huge[at] = 40000 >> 8;
                huge[at + 1] = 40000 & 0xFF;
            }
            break;
        }
    return {{"an empty file", {}},
            {"a cut JPEG", cut},
            {"a text file named .jpg", std::vector<uint8_t>(text.begin(), text.end())},
            {"a JPEG header of 40,000 x 40,000", huge}};
}

}  // namespace kalvo::testing
