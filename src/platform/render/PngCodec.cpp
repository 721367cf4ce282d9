/*
 * Converts bitmaps to PNG bytes and back, with libpng reading and writing memory through the
 * callbacks here. encode and decode hold the vectors and the libpng structs, while the helpers
 * that set a jump point take raw pointers and report failure as false, so that the caller can
 * destroy the structs before it throws. Decoding reads the header first, because the row buffer is
 * sized from it, and the rows second. The file methods add only file access around these two.
 */
#include "platform/render/PngCodec.h"

#include <png.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/render/ImageFile.h"
#include "platform/value/Error.h"

namespace kalvo::platform {

namespace {

// The read position that readBytes keeps between calls. It borrows the caller's vector, which must
// stay alive and unchanged until the read ends.
struct ReadState {
    const std::vector<uint8_t>* bytes;
    std::size_t pos = 0;
};

// libpng reports errors through longjmp; these callbacks stay inside C and never throw.
void readBytes(png_structp png, png_bytep out, png_size_t n) {
    auto* s = static_cast<ReadState*>(png_get_io_ptr(png));
    // png_error does not return; it jumps to the helper now running. With 33 bytes in all, a
    // request for 8 at position 30 stops here before the copy.
    if (s->pos + n > s->bytes->size()) png_error(png, "truncated");
    std::memcpy(out, s->bytes->data() + s->pos, n);
    s->pos += n;
}

void writeBytes(png_structp png, png_bytep data, png_size_t n) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + n);
}

// There is nothing to flush in a vector, but a null callback would make libpng fall back to its
// own flush, which treats the io pointer as a FILE.
void flushNothing(png_structp) {}

// The setjmp scopes hold no C++ objects: libpng's longjmp must not skip a destructor.
bool writeImage(png_structp png, png_infop info, std::vector<uint8_t>* out, png_bytep* rows, int w, int h, bool alpha) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, out, writeBytes, flushNothing);
    png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), 8, alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Pictures are encoded on the display frame's time (a save's thumbnails): one filter and
    // fast compression cost a few per cent in size and a fraction of the time.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_set_compression_level(png, 1);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    return true;
}

bool readHeader(png_structp png, png_infop info, ReadState* state, png_uint_32* w, png_uint_32* h) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_read_fn(png, state, readBytes);
    png_set_user_limits(png, BitmapData::kMaxSide, BitmapData::kMaxSide);
    png_read_info(png, info);
    *w = png_get_image_width(png, info);
    *h = png_get_image_height(png, info);
    // These transforms bring palette, grey, 16-bit and alpha-less images to four 8-bit channels,
    // which is the row size of width * 4 that decode allocates. The 0xFF filler makes an image
    // without transparency opaque.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    // Comes after the transforms, since it fixes the row layout from those chosen so far.
    png_read_update_info(png, info);
    return true;
}

bool readRows(png_structp png, png_bytep* rows) {
    // A jump point of its own is needed: the one set in readHeader ended when that function
    // returned.
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_image(png, rows);
    // Reading on to the end chunk makes a file that is cut off after its pixels fail as well.
    png_read_end(png, nullptr);
    return true;
}

}  // namespace

std::vector<uint8_t> PngCodec::encode(const BitmapData& bd) {
    std::vector<uint8_t> out;
    const bool alpha = bd.transparent();
    const int channels = alpha ? 4 : 3;
    std::vector<uint8_t> rows(std::size_t(bd.width()) * std::size_t(bd.height()) * std::size_t(channels));
    for (int y = 0; y < bd.height(); ++y) {
        for (int x = 0; x < bd.width(); ++x) {
            uint32_t p = bd.getPixel32(x, y);
            // Rows are packed without padding: pixel (2, 1) of an opaque bitmap 10 wide starts at
            // byte (10 + 2) * 3 = 36.
            uint8_t* d = &rows[(std::size_t(y) * std::size_t(bd.width()) + std::size_t(x)) * std::size_t(channels)];
            d[0] = uint8_t(p >> 16);
            d[1] = uint8_t(p >> 8);
            d[2] = uint8_t(p);
            if (alpha) d[3] = uint8_t(p >> 24);
        }
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        // Takes a null png too, so this one branch serves both failed creations.
        png_destroy_write_struct(&png, nullptr);
        throw Error("PNG encoder unavailable");
    }
    std::vector<png_bytep> rowPtrs(std::size_t(bd.height()));
    for (int y = 0; y < bd.height(); ++y)
        rowPtrs[std::size_t(y)] = &rows[std::size_t(y) * std::size_t(bd.width()) * std::size_t(channels)];
    bool ok = writeImage(png, info, &out, rowPtrs.data(), bd.width(), bd.height(), alpha);
    png_destroy_write_struct(&png, &info);
    if (!ok) throw Error("PNG encoding failed");
    return out;
}

std::shared_ptr<BitmapData> PngCodec::decode(const std::vector<uint8_t>& bytes) {
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) throw Error("not a PNG image");
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        throw Error("PNG decoder unavailable");
    }
    ReadState state{&bytes};
    std::vector<uint8_t> rows;
    std::vector<png_bytep> rowPtrs;
    png_uint_32 w = 0, h = 0;
    // Failures are noted here and thrown only after png_destroy_read_struct has run.
    const char* problem = nullptr;
    if (!readHeader(png, info, &state, &w, &h)) {
        problem = "invalid PNG image";
    } else if (uint64_t(w) * h >= uint64_t(BitmapData::kMaxPixels) || w == 0 || h == 0) {
        // The product is taken in 64 bits, so two large sides cannot wrap round to a value below
        // the limit.
        problem = "PNG image too large";
    } else {
        rows.resize(std::size_t(w) * h * 4);
        rowPtrs.resize(h);
        for (png_uint_32 y = 0; y < h; ++y) rowPtrs[y] = &rows[std::size_t(y) * w * 4];
        if (!readRows(png, rowPtrs.data())) problem = "invalid PNG image";
    }
    png_destroy_read_struct(&png, &info, nullptr);
    if (problem) throw Error(problem);
    auto bd = std::make_shared<BitmapData>(int(w), int(h), true, 0);
    uint32_t* px = bd->data();
    for (std::size_t i = 0; i < std::size_t(w) * h; ++i) {
        const uint8_t* s = &rows[i * 4];
        // libpng's byte order is R, G, B, A, while a pixel is packed with alpha on top: bytes 10
        // 20 30 FF become 0xFF102030.
        px[i] = BitmapData::premultiply((uint32_t(s[3]) << 24) | (uint32_t(s[0]) << 16) | (uint32_t(s[1]) << 8) | s[2]);
    }
    bd->touch();
    return bd;
}

void PngCodec::writeFile(const BitmapData& bd, const std::string& path) {
    writeImageFile(path, encode(bd));
}

std::shared_ptr<BitmapData> PngCodec::readFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) throw Error("cannot read " + path);
    // The extra parentheses keep this from being parsed as a function declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    return decode(bytes);
}

}  // namespace kalvo::platform
