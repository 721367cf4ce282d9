/*
 * Prints a SWF file as text: one header line, one line per tag, and with --clip the frames of the
 * clip built from it. run parses the arguments and lends the file's bytes to runOn, which reads
 * the header and tags and passes them to dumpTags; that calls detail for each tag and itself for a
 * sprite's inner tags. Damage in one tag is noted on the output and the dump goes on, but the exit
 * status becomes 1 and no clip is built. The clip comes last because building it takes over the
 * parsed file.
 */
#include "app/swfdump/Swfdump.h"

#include <algorithm>
#include <exception>
#include <iomanip>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/tools/ToolInput.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Shape.h"
#include "platform/swf/SwfCharacters.h"
#include "platform/swf/SwfInput.h"
#include "platform/swf/SwfMovie.h"

namespace kalvo::swfdump {

namespace {

using platform::SwfBudget;
using platform::SwfInput;

constexpr std::string_view kUsage =
    "usage: swfdump [--clip] FILE\n"
    "  (no option)  the header, then one line per tag (a sprite's tags indented below it)\n"
    "  --clip       then the clip the file shows: its frames, labels and what each frame shows\n";

struct Options {
    bool clip = false;
    std::string path;
};

// Options and the path may come in either order. A second path, another word starting with "-" or
// no path at all gives nullopt, which the caller turns into the usage text: "a.swf --clip" is
// accepted, "a.swf b.swf" is not.
std::optional<Options> parse(std::span<const std::string_view> args) {
    Options o;
    for (std::string_view arg : args) {
        if (arg == "--clip")
            o.clip = true;
        else if (arg.starts_with("-") || !o.path.empty())
            return std::nullopt;
        else
            o.path = arg;
    }
    if (o.path.empty()) return std::nullopt;
    return o;
}

// Stream formatting drops trailing zeros and keeps six significant digits: 20.0 gives "20", where
// std::to_string would give "20.000000".
std::string number(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

std::string matrixText(const platform::Matrix& m) {
    return "matrix " + number(m.a) + " " + number(m.b) + " " + number(m.c) + " " + number(m.d) + " " + number(m.tx) +
           " " + number(m.ty);
}

std::string rectText(const platform::Rectangle& r) {
    return number(r.x) + " " + number(r.y) + " " + number(r.width) + " x " + number(r.height) + " px";
}

// The fields are read in the order they lie in the body, and each read moves the reader on. A
// field whose flag is set must therefore be read even when its value is not printed, or all later
// ones come out wrong.
std::string placementText(const platform::SwfTag& tag) {
    SwfInput in(tag.data);
    std::string out;
    if (tag.tagType == platform::SwfTagCode::PlaceObject) {
        // The body holds the id before the depth, the reverse of the printed order, so the id is
        // kept until the depth has been read.
        const uint16_t id = in.u16();
        out = "depth " + std::to_string(in.u16()) + ", id " + std::to_string(id);
        return out + ", " + matrixText(platform::readSwfMatrix(in));
    }
    const uint8_t flags = in.u8();
    // Only PlaceObject3 has a second flag byte. Zero for PlaceObject2 makes the class test below
    // fail without reading anything.
    const uint8_t flags2 = tag.tagType == platform::SwfTagCode::PlaceObject3 ? in.u8() : 0;
    out = "depth " + std::to_string(in.u16());
    // A class name is there when 0x08 is set, or when 0x10 is set together with the id flag 0x02.
    // With flags2 0x10 and flags 0x02 both a class and an id are read; with flags2 0x10 alone,
    // neither.
    if ((flags2 & 0x08) || ((flags2 & 0x10) && (flags & 0x02))) out += ", class " + in.string();
    if (flags & 0x02) out += ", id " + std::to_string(in.u16());
    if (flags & 0x01) out += ", move";
    if (flags & 0x04) out += ", " + matrixText(platform::readSwfMatrix(in));
    if (flags & 0x08) {
        // Read only to step past it, so that the ratio, name and clip depth after it are found.
        platform::readSwfColorTransform(in, true);
        out += ", colour transform";
    }
    if (flags & 0x10) out += ", ratio " + std::to_string(in.u16());
    if (flags & 0x20) out += ", name \"" + in.string() + "\"";
    if (flags & 0x40) out += ", clips to depth " + std::to_string(in.u16());
    if (flags & 0x80) out += ", clip actions (never run)";
    return out;
}

// What a tag holds, in a few words; throws SwfError when its body is damaged.
std::string detail(const platform::SwfTag& tag) {
    namespace Code = platform::SwfTagCode;
    SwfInput in(tag.data);
    // A new budget for each tag: what one picture or shape uses up is not counted against the next
    // tag.
    SwfBudget budget;
    switch (tag.tagType) {
        case Code::FileAttributes: {
            std::ostringstream s;
            // At least two digits, so 8 prints as 0x08; a larger value is not cut.
            s << "flags 0x" << std::hex << std::setw(2) << std::setfill('0') << in.u32();
            return s.str();
        }
        case Code::Metadata:
            // Ends at the first zero byte, or takes the whole body when there is none.
            return std::string(tag.data.begin(), std::find(tag.data.begin(), tag.data.end(), 0));
        case Code::SetBackgroundColor: {
            std::ostringstream s;
            s << "#" << std::hex << std::uppercase << std::setfill('0');
            // The width holds for one output only, so it is set again for each byte, while hex and
            // fill stay. Without int() the byte would print as a character. Bytes 0, 128, 255 give
            // #0080FF.
            for (int i = 0; i < 3; ++i) s << std::setw(2) << int(in.u8());
            return s.str();
        }
        case Code::FrameLabel:
            return "\"" + in.string() + "\"";
        case Code::RemoveObject: {
            // Read in a statement of its own: the operands of + have no fixed order of evaluation,
            // so two reads in one expression could swap id and depth.
            const uint16_t id = in.u16();
            return "id " + std::to_string(id) + ", depth " + std::to_string(in.u16());
        }
        case Code::RemoveObject2:
            return "depth " + std::to_string(in.u16());
        case Code::PlaceObject:
        case Code::PlaceObject2:
        case Code::PlaceObject3:
            return placementText(tag);
        case Code::DefineBitsJPEG3: {
            uint16_t id = 0;
            // The picture is decoded in full, not just measured, so damage in its data shows up as
            // a damaged tag.
            auto image = platform::decodeSwfJpeg3(tag.data, budget, &id);
            in.u16();
            const uint32_t jpeg = in.u32();
            // The 6 bytes are the id (2) and the JPEG length (4); what is left after the JPEG is
            // alpha. A body of 1000 bytes with a JPEG of 900 leaves 94.
            return "id " + std::to_string(id) + ", " + std::to_string(image->width()) + " x " +
                   std::to_string(image->height()) + " px, JPEG " + std::to_string(jpeg) + " bytes, alpha " +
                   std::to_string(tag.data.size() - 6 - jpeg) + " bytes";
        }
        case Code::DefineBitsLossless:
        case Code::DefineBitsLossless2: {
            uint16_t id = 0;
            auto image = platform::decodeSwfLossless(tag.data, tag.tagType == Code::DefineBitsLossless2, budget, &id);
            // Steps over the id, which the decoder has already given, to reach the format byte.
            in.u16();
            return "id " + std::to_string(id) + ", format " + std::to_string(in.u8()) + ", " +
                   std::to_string(image->width()) + " x " + std::to_string(image->height()) + " px";
        }
        case Code::DefineShape:
        case Code::DefineShape2:
        case Code::DefineShape3: {
            auto shape = platform::readSwfShape(tag.tagType, tag.data, nullptr, budget);
            return "id " + std::to_string(shape.id) + ", bounds " + rectText(shape.bounds);
        }
        case Code::DefineSprite: {
            const uint16_t id = in.u16();
            return "id " + std::to_string(id) + ", FrameCount " + std::to_string(in.u16());
        }
        case Code::SymbolClass: {
            const uint16_t n = in.u16();
            std::string out;
            for (uint16_t i = 0; i < n; ++i) {
                const uint16_t id = in.u16();
                out += (i ? ", " : "") + std::string("id ") + std::to_string(id) + " " + in.string();
            }
            return out;
        }
        case Code::DoAction:
        case Code::DoInitAction:
        case Code::DoABC:
        case 72:
            return "code, never run";
        default:
            return "";
    }
}

// One line per tag; a sprite's tags below it, indented. False when a tag is damaged.
bool dumpTags(const std::vector<platform::SwfTag>& tags, int indent, std::ostream& out) {
    // Turns false at the first damaged tag, at whatever depth, and stays so.
    bool whole = true;
    for (std::size_t i = 0; i < tags.size(); ++i) {
        const auto& tag = tags[i];
        // The line is left open here: the detail text or the damage note completes it.
        out << std::string(std::size_t(indent) * 2, ' ') << i << ": " << platform::swfTagName(tag.tagType) << " ("
            << tag.tagType << ") " << tag.data.size() << " bytes" << (tag.longHeader ? ", long header" : "");
        // Caught per tag, so the tags after a damaged one are still listed.
        try {
            const std::string text = detail(tag);
            if (!text.empty()) out << ": " << text;
            out << "\n";
            if (tag.tagType == platform::SwfTagCode::DefineSprite) {
                std::span<const uint8_t> body(tag.data);
                // The inner tags start after the sprite's id and frame count, 2 bytes each. &=
                // runs the call even when whole is already false; && would leave out the sprites
                // that follow a damaged tag.
                whole &= dumpTags(platform::readSwfTags(body.subspan(4), tag.offset), indent + 1, out);
            }
        } catch (const platform::SwfError& e) {
            out << ": damaged (" << e.what() << ")\n";
            whole = false;
        }
    }
    return whole;
}

std::string kind(const platform::DisplayObject& object) {
    if (dynamic_cast<const platform::MovieClip*>(&object)) return "sprite";
    if (dynamic_cast<const platform::Shape*>(&object)) return "shape";
    if (dynamic_cast<const platform::Bitmap*>(&object)) return "bitmap";
    return "object";
}

// Moves the clip's playhead through every frame, so the clip must not be in use elsewhere
// meanwhile; it ends stopped on frame 1.
void dumpClip(platform::MovieClip& clip, std::ostream& out) {
    out << "clip: " << clip.totalFrames() << " frames, " << clip.framesLoaded() << " loaded\n";
    for (const auto& label : clip.currentLabels())
        out << "  label \"" << label.name.str() << "\" at frame " << label.frame << "\n";
    for (int f = 1; f <= clip.totalFrames(); ++f) {
        // Frames count from 1. The jump has to come before the children and bounds are read, as
        // both belong to the current frame.
        clip.gotoAndStop(f);
        out << "  frame " << f << ":";
        for (int i = 0; i < clip.numChildren(); ++i) out << " " << kind(*clip.getChildAt(i));
        // Measured in the clip's own coordinates.
        const auto bounds = clip.getBounds(&clip);
        out << " (bounds " << rectText(bounds) << ")\n";
    }
    clip.gotoAndStop(1);
}

int runOn(const Options& o, std::span<const uint8_t> input, std::ostream& out, std::ostream& err) {
    std::optional<platform::SwfFile> file;
    try {
        file = platform::SwfFile::read(input);
    } catch (const platform::SwfError& e) {
        err << "swfdump: " << o.path << ": " << e.what() << "\n";
        return 1;
    }
    // No value, as opposed to an exception, means an empty file or too new a version. Emptiness is
    // tested before the version byte input[3] is read for the message.
    if (!file) {
        err << "swfdump: " << o.path << ": "
            << (input.empty() ? "empty file" : "version " + std::to_string(input[3]) + " is newer than 9") << "\n";
        return 1;
    }
    out << (file->compressed ? "CWS" : "FWS") << " version " << int(file->version) << ", FileLength "
        << file->fileLength << ", stage " << rectText(file->frameSizePixels()) << ", " << file->frameRate
        << " fps, FrameCount " << file->frameCount << ", " << file->tags.size() << " tags\n";
    int status = dumpTags(file->tags, 0, out) ? 0 : 1;
    // Only a file whose tags were all read whole is built into a clip.
    if (o.clip && status == 0) {
        try {
            // The file is moved from here on, so nothing below may use its header or tags.
            auto movie = platform::SwfMovie::build(std::move(*file));
            dumpClip(*movie.root, out);
        } catch (const platform::SwfError& e) {
            err << "swfdump: " << o.path << ": the clip cannot be built: " << e.what() << "\n";
            status = 1;
        }
    }
    return status;
}

}  // namespace

int run(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
    const auto options = parse(args);
    // The lambda may dereference options because it runs only when a path was passed, and a path
    // is passed only when options has a value.
    return tools::runOnToolInput("swfdump", kUsage, options ? std::optional(options->path) : std::nullopt, out, err,
                                 [&](std::span<const uint8_t> input) { return runOn(*options, input, out, err); });
}

}  // namespace kalvo::swfdump
