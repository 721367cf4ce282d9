/*
 * Picks a decoder from the leading bytes and turns PNG, JPEG or GIF data into one BitmapData of
 * 32-bit ARGB words. Each decoder reads the size, checks it against the limits and only then
 * allocates the bitmap. The libraries report trouble by result or by longjmp, and the decoders
 * turn both into an Error thrown by fail(). decodeOrWarn() converts that exception into a log line
 * and a null result.
 */
#include "platform/media/ImageDecoder.h"

// clang-format off
#include <cstdio>  // jpeglib.h needs FILE declared first
#include <jpeglib.h>
#include <jerror.h>  // after jpeglib.h, whose types it uses
// clang-format on
#include <gif_lib.h>
#include <png.h>

#include <bit>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/log/Log.h"
#include "platform/value/Error.h"

namespace kalvo::platform {

namespace {

[[noreturn]] void fail(const std::string& what) {
    throw Error(Text(what));
}

void checkSize(std::string_view format, int64_t w, int64_t h, const ImageDecoder::Limits& limits) {
    if (w <= 0 || h <= 0) fail(std::string(format) + " picture has no pixels");
    // The sides are tested first, so the product is only formed from two values that fit an int
    // and cannot overflow 64 bits.
    if (w > limits.maxSide || h > limits.maxSide || w * h > limits.maxPixels)
        fail(std::string(format) + " picture too large: " + std::to_string(w) + " x " + std::to_string(h));
}

void premultiplyAll(BitmapData& bd) {
    uint32_t* p = bd.data();
    // Treats the rows as packed, width words each with no padding between them.
    const std::size_t n = static_cast<std::size_t>(bd.width()) * static_cast<std::size_t>(bd.height());
    for (std::size_t i = 0; i < n; ++i) p[i] = BitmapData::premultiply(p[i]);
    bd.touch();
}

// --- PNG through libpng's simplified API, which reports errors by result instead of longjmp.

BitmapDataPtr decodePng(std::span<const uint8_t> bytes, const ImageDecoder::Limits& limits) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    // libpng wants the structure zeroed and the version set before the first call, and refuses a
    // version it does not match.
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        fail(std::string("damaged PNG: ") + image.message);
    const int64_t w = image.width, h = image.height;
    try {
        checkSize("PNG", w, h, limits);
    } catch (...) {
        // The header is read but png_image_finish_read(), which would release the reader, is not
        // going to run, so it is freed by hand before the error goes on.
        png_image_free(&image);
        throw;
    }
    // 0xAARRGGBB words in host order, the layout BitmapData keeps.
    image.format = std::endian::native == std::endian::little ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
    auto bd = std::make_shared<BitmapData>(static_cast<int>(w), static_cast<int>(h), true, 0);
    // The first null is a background colour, needed only when alpha is being removed; the last is
    // a colour map, which a direct-colour format does not have.
    if (!png_image_finish_read(&image, nullptr, bd->data(), bd->stride(), nullptr))
        fail(std::string("damaged PNG: ") + image.message);
    premultiplyAll(*bd);
    return bd;
}

// --- JPEG through libjpeg. Its errors longjmp back into the two small functions below; no
// C++ object lives in the frames that the jump leaves.

struct JpegErrorManager {
    // Must stay the first member: libjpeg hands back only a pointer to this part, and the handlers
    // cast it to the whole struct.
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    // The data ended before the picture did: libjpeg fills the rest grey and only warns.
    bool cut;
};

void jpegErrorExit(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<JpegErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    // libjpeg requires that this handler does not return, so control goes to the setjmp that ran
    // last, which then yields false to its caller.
    std::longjmp(err->jump, 1);
}

void jpegSilent(j_common_ptr cinfo, int level) {
    // Warnings have level -1 and trace messages 0 or more. Only the early end of the data is
    // recorded; other warnings are dropped, and decoding goes on.
    if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF) reinterpret_cast<JpegErrorManager*>(cinfo->err)->cut = true;
}

// Lives in decodeJpeg()'s frame, so the message and the decompressor are still there after a jump
// has left one of the helpers.
struct JpegJob {
    jpeg_decompress_struct cinfo;
    JpegErrorManager err;
};

bool jpegReadHeader(JpegJob& job, const uint8_t* data, std::size_t size) {
    // The standard handlers are filled in first because this call would overwrite the two
    // replacements. All of it comes before the decompressor is created, since creating it can
    // already report an error.
    job.cinfo.err = jpeg_std_error(&job.err.pub);
    job.err.pub.error_exit = jpegErrorExit;
    job.err.pub.emit_message = jpegSilent;
    job.err.message[0] = 0;
    if (setjmp(job.err.jump)) return false;
    jpeg_create_decompress(&job.cinfo);
    jpeg_mem_src(&job.cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&job.cinfo, TRUE);
    return true;
}

bool jpegReadPixels(JpegJob& job, uint8_t* out, std::size_t stride) {
    // The jump target set by jpegReadHeader() belongs to a frame that has returned, so a new one
    // is needed before any further libjpeg call.
    if (setjmp(job.err.jump)) return false;
    // Has to sit between reading the header, which picks a default output format, and starting the
    // decompressor, which fixes it. These formats fill the alpha byte with 0xFF, so the pixels
    // need no premultiplying.
    job.cinfo.out_color_space = std::endian::native == std::endian::little ? JCS_EXT_BGRA : JCS_EXT_ARGB;
    jpeg_start_decompress(&job.cinfo);
    while (job.cinfo.output_scanline < job.cinfo.output_height) {
        JSAMPROW row = out + static_cast<std::size_t>(job.cinfo.output_scanline) * stride;
        jpeg_read_scanlines(&job.cinfo, &row, 1);
    }
    jpeg_finish_decompress(&job.cinfo);
    return true;
}

BitmapDataPtr decodeJpeg(std::span<const uint8_t> bytes, const ImageDecoder::Limits& limits) {
    JpegJob job;
    // Clears the cut flag and leaves a null memory manager, which lets the guard below run even if
    // the decompressor was never fully created.
    std::memset(&job, 0, sizeof job);
    struct Destroy {
        JpegJob& job;
        ~Destroy() { jpeg_destroy_decompress(&job.cinfo); }
    } destroy{job};
    if (!jpegReadHeader(job, bytes.data(), bytes.size())) fail(std::string("damaged JPEG: ") + job.err.message);
    checkSize("JPEG", job.cinfo.image_width, job.cinfo.image_height, limits);
    // libjpeg does not convert these colour spaces to RGB, so they are refused here, before the
    // bitmap is allocated.
    if (job.cinfo.jpeg_color_space == JCS_CMYK || job.cinfo.jpeg_color_space == JCS_YCCK)
        fail("unsupported JPEG colour space (CMYK)");
    auto bd = std::make_shared<BitmapData>(static_cast<int>(job.cinfo.image_width),
                                           static_cast<int>(job.cinfo.image_height), false, 0xFF000000);
    if (!jpegReadPixels(job, reinterpret_cast<uint8_t*>(bd->data()), static_cast<std::size_t>(bd->stride())))
        fail(std::string("damaged JPEG: ") + job.err.message);
    // A file that stops early still counts as read, with filler in the missing rows; only this
    // flag tells it from a whole one.
    if (job.err.cut) fail("damaged JPEG: the file ends before the picture");
    if (job.cinfo.output_width != static_cast<JDIMENSION>(bd->width()) ||
        job.cinfo.output_height != static_cast<JDIMENSION>(bd->height()))
        fail("damaged JPEG: size changed while decoding");
    bd->touch();
    return bd;
}

// --- GIF through giflib, record by record, so no image is allocated at a size the file names
// before that size was checked.

struct GifSource {
    std::span<const uint8_t> bytes;
    std::size_t pos = 0;
};

int gifRead(GifFileType* gif, GifByteType* buf, int n) {
    auto* src = static_cast<GifSource*>(gif->UserData);
    if (n <= 0) return 0;
    std::size_t left = src->bytes.size() - src->pos;
    // At the end of the data giflib gets fewer bytes than it asked for and reports a read error.
    // Since take is at most left, pos never passes the end and the subtraction above cannot wrap.
    std::size_t take = std::min<std::size_t>(left, static_cast<std::size_t>(n));
    std::memcpy(buf, src->bytes.data() + src->pos, take);
    src->pos += take;
    return static_cast<int>(take);
}

std::string gifMessage(int code) {
    const char* m = GifErrorString(code);
    // giflib returns null for a code it does not know, and a std::string must not be built from
    // null.
    return m ? m : "unknown error";
}

BitmapDataPtr decodeGif(std::span<const uint8_t> bytes, const ImageDecoder::Limits& limits) {
    GifSource src{bytes};
    int err = 0;
    GifFileType* gif = DGifOpen(&src, gifRead, &err);
    if (!gif) fail("damaged GIF: " + gifMessage(err));
    // Closes the file on the normal return and on every throw below.
    struct Close {
        GifFileType* gif;
        ~Close() {
            int e = 0;
            DGifCloseFile(gif, &e);
        }
    } close{gif};

    // -1 equals no colour index, so nothing is transparent until a graphics control extension
    // names one.
    int transparentIndex = -1;
    for (;;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif, &type) == GIF_ERROR) fail("damaged GIF: " + gifMessage(gif->Error));
        if (type == TERMINATE_RECORD_TYPE) fail("GIF without a picture");
        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* ext = nullptr;
            if (DGifGetExtension(gif, &code, &ext) == GIF_ERROR) fail("damaged GIF: " + gifMessage(gif->Error));
            // ext[0] is the block's length and its data starts at ext[1]. Bit 0 of the flags says
            // that the index in the fourth data byte counts: the block 4, 1, 10, 0, 7 makes index
            // 7 transparent.
            if (code == GRAPHICS_EXT_FUNC_CODE && ext && ext[0] >= 4 && (ext[1] & 1)) transparentIndex = ext[4];
            // The remaining sub-blocks must be consumed, up to the null that ends them, before the
            // next record can be read.
            while (ext) {
                if (DGifGetExtensionNext(gif, &ext) == GIF_ERROR) fail("damaged GIF: " + gifMessage(gif->Error));
            }
            continue;
        }
        if (type != IMAGE_DESC_RECORD_TYPE) continue;
        if (DGifGetImageDesc(gif) == GIF_ERROR) fail("damaged GIF: " + gifMessage(gif->Error));
        const GifImageDesc& desc = gif->Image;
        checkSize("GIF", desc.Width, desc.Height, limits);
        // A screen side given as 0 falls back to the frame's side. Frame and canvas are checked
        // separately because the frame sizes the line buffer and the canvas sizes the bitmap.
        int64_t canvasW = gif->SWidth > 0 ? gif->SWidth : desc.Width;
        int64_t canvasH = gif->SHeight > 0 ? gif->SHeight : desc.Height;
        checkSize("GIF", canvasW, canvasH, limits);
        // The frame's own colour table takes precedence over the one shared by the file.
        const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
        if (!map || !map->Colors) fail("damaged GIF: no colour table");

        auto bd = std::make_shared<BitmapData>(static_cast<int>(canvasW), static_cast<int>(canvasH), true, 0);
        std::vector<GifByteType> line(static_cast<std::size_t>(desc.Width));
        auto putRow = [&](int row) {
            const int64_t y = desc.Top + row;
            if (y < 0 || y >= canvasH) return;
            uint32_t* dst = bd->data() + y * canvasW;
            for (int i = 0; i < desc.Width; ++i) {
                // The frame may reach past the canvas and is clipped: with Left 5, Width 10 and a
                // canvas 12 wide, pixels 0 to 6 land on 5 to 11 and the rest are skipped.
                const int64_t x = desc.Left + i;
                const int index = line[static_cast<std::size_t>(i)];
                // Skipped pixels keep the 0 the bitmap was filled with, which is full
                // transparency. An index outside the colour table is treated the same way.
                if (x < 0 || x >= canvasW || index == transparentIndex || index >= map->ColorCount) continue;
                const GifColorType& c = map->Colors[index];
                dst[x] = 0xFF000000u | (uint32_t(c.Red) << 16) | (uint32_t(c.Green) << 8) | c.Blue;
            }
        };
        auto readRow = [&](int row) {
            // Rows outside the canvas are still read, because the compressed rows can only be
            // taken in sequence.
            if (DGifGetLine(gif, line.data(), desc.Width) == GIF_ERROR) fail("damaged GIF: " + gifMessage(gif->Error));
            putRow(row);
        };
        if (desc.Interlace) {
            // Interlaced rows are stored in four passes. For a height of 10 they arrive as 0, 8,
            // then 4, then 2, 6, then 1, 3, 5, 7, 9.
            static constexpr int start[4] = {0, 4, 2, 1};
            static constexpr int step[4] = {8, 8, 4, 2};
            for (int pass = 0; pass < 4; ++pass)
                for (int row = start[pass]; row < desc.Height; row += step[pass]) readRow(row);
        } else {
            for (int row = 0; row < desc.Height; ++row) readRow(row);
        }
        bd->touch();  // opaque pixels and full transparency need no premultiplying
        return bd;
    }
}

}  // namespace

ImageFormat ImageDecoder::sniff(std::span<const uint8_t> b) noexcept {
    // Each length is tested before the bytes are looked at, so empty or very short input ends as
    // Unknown.
    if (b.size() >= 8 && std::memcmp(b.data(), "\x89PNG\r\n\x1a\n", 8) == 0) return ImageFormat::Png;
    if (b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF) return ImageFormat::Jpeg;
    if (b.size() >= 6 && (std::memcmp(b.data(), "GIF87a", 6) == 0 || std::memcmp(b.data(), "GIF89a", 6) == 0))
        return ImageFormat::Gif;
    return ImageFormat::Unknown;
}

std::string_view ImageDecoder::mimeType(ImageFormat format) noexcept {
    switch (format) {
        case ImageFormat::Png:
            return "image/png";
        case ImageFormat::Jpeg:
            return "image/jpeg";
        case ImageFormat::Gif:
            return "image/gif";
        case ImageFormat::Unknown:
            break;
    }
    return {};
}

BitmapDataPtr ImageDecoder::decode(std::span<const uint8_t> bytes) {
    return decode(bytes, Limits{});
}

BitmapDataPtr ImageDecoder::decode(std::span<const uint8_t> bytes, const Limits& limits) {
    switch (sniff(bytes)) {
        case ImageFormat::Png:
            return decodePng(bytes, limits);
        case ImageFormat::Jpeg:
            return decodeJpeg(bytes, limits);
        case ImageFormat::Gif:
            return decodeGif(bytes, limits);
        case ImageFormat::Unknown:
            break;
    }
    // Needs no return after it, since fail() is declared never to return.
    fail("not a picture (PNG, JPEG or GIF)");
}

BitmapDataPtr ImageDecoder::decodeOrWarn(std::span<const uint8_t> bytes, const Logger& logger, std::string_view what,
                                         std::string* reason) {
    std::string why;
    try {
        if (auto picture = decode(bytes)) return picture;
        why = "no picture";
    } catch (const std::exception& e) {
        // Damaged, cut, too large or no picture at all: the caller goes on without it.
        why = e.what();
    }
    logger.warn("{0} cannot be read as a picture: {1}", {Value(Text(std::string(what))), Value(Text(why))});
    // Moved only now, after the log line has used the text. On success the caller's string is left
    // untouched.
    if (reason) *reason = std::move(why);
    return nullptr;
}

}  // namespace kalvo::platform
