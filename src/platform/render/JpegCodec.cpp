/*
 * Turns a bitmap's premultiplied pixels into packed RGB bytes and has libjpeg compress them into
 * memory. encode holds the buffers and the libjpeg struct, and compress makes the calls that do
 * the work. An error inside those calls long-jumps back into compress, which returns false, and
 * encode then throws.
 */
#include "platform/render/JpegCodec.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>

// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>

#include "platform/render/ImageFile.h"
#include "platform/value/Error.h"

namespace kalvo::platform {

namespace {

// libjpeg's default error handler exits the process; this one jumps back to the encoder.
struct ErrorManager {
    // Must stay the first member: cinfo->err points at this base, and onError casts that pointer
    // to the whole ErrorManager.
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

[[noreturn]] void onError(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    std::longjmp(err->jump, 1);
}

void onMessage(j_common_ptr) {}  // warnings are not printed to stderr

// The setjmp scope holds no C++ objects: the longjmp must not skip a destructor.
bool compress(jpeg_compress_struct* cinfo, ErrorManager* err, unsigned char** out, unsigned long* outSize,
              unsigned char* rgb, int width, int height, int quality) {
    // Set before jpeg_create_compress, which can itself end in onError.
    if (setjmp(err->jump)) return false;
    jpeg_create_compress(cinfo);
    jpeg_mem_dest(cinfo, out, outSize);
    cinfo->image_width = JDIMENSION(width);
    cinfo->image_height = JDIMENSION(height);
    cinfo->input_components = 3;
    cinfo->in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so the input fields are filled in first; the quality
    // call then replaces the default tables.
    jpeg_set_defaults(cinfo);
    jpeg_set_quality(cinfo, quality, TRUE);
    jpeg_start_compress(cinfo, TRUE);
    const std::size_t rowBytes = std::size_t(width) * 3;
    while (cinfo->next_scanline < cinfo->image_height) {
        JSAMPROW row = rgb + std::size_t(cinfo->next_scanline) * rowBytes;
        // Advances next_scanline, which is what ends the loop.
        jpeg_write_scanlines(cinfo, &row, 1);
    }
    jpeg_finish_compress(cinfo);
    return true;
}

}  // namespace

std::vector<uint8_t> JpegCodec::encode(const BitmapData& bd, int quality) {
    quality = std::clamp(quality, kMinQuality, kMaxQuality);
    const int w = bd.width();
    const int h = bd.height();
    std::vector<unsigned char> rgb(std::size_t(w) * std::size_t(h) * 3);
    const uint32_t* px = bd.data();
    for (std::size_t i = 0; i < std::size_t(w) * std::size_t(h); ++i) {
        const uint32_t p = BitmapData::unpremultiply(px[i]);
        // The shifts drop the alpha byte: an unmultiplied 0x80FF4000 is stored as FF 40 00.
        rgb[i * 3] = static_cast<unsigned char>(p >> 16);
        rgb[i * 3 + 1] = static_cast<unsigned char>(p >> 8);
        rgb[i * 3 + 2] = static_cast<unsigned char>(p);
    }

    jpeg_compress_struct cinfo{};
    ErrorManager err{};
    cinfo.err = jpeg_std_error(&err.base);
    err.base.error_exit = onError;
    err.base.output_message = onMessage;
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    const bool ok = compress(&cinfo, &err, &out, &outSize, rgb.data(), w, h, quality);
    // Runs after a failure too; cinfo starts zeroed, so there is nothing to release if creation
    // itself failed.
    jpeg_destroy_compress(&cinfo);
    std::vector<uint8_t> bytes;
    if (ok && out) bytes.assign(out, out + outSize);
    std::free(out);  // the memory destination allocates with malloc
    if (!ok || bytes.empty()) throw Error("JPEG encoding failed");
    return bytes;
}

void JpegCodec::writeFile(const BitmapData& bd, const std::string& path, int quality) {
    writeImageFile(path, encode(bd, quality));
}

}  // namespace kalvo::platform
