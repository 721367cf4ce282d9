/*
 * Decodes a file of consecutive AMF3 values and writes a readable line, a checksum or the
 * re-encoded bytes for each. The arguments are parsed first, then a shared tool helper is given
 * the path and a callback that works on the input bytes. That callback inflates them if asked,
 * fills the class registry and reads value after value until the end. A value that cannot be
 * decoded ends the run, while a failed checksum only turns the exit status to 1.
 */
#include "app/amfdump/Amfdump.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "app/tools/ToolInput.h"
#include "domain/DefaultClassMappings.gen.h"
#include "domain/support/ChecksumBuilder.h"
#include "platform/amf/Amf3Reader.h"
#include "platform/amf/Amf3Writer.h"
#include "platform/amf/AmfDump.h"
#include "platform/amf/Zlib.h"
#include "platform/value/BuiltinClasses.h"
#include "platform/value/Error.h"
#include "platform/value/Runtime.h"
#include "runtime/context/ContextDeclarationFile.h"

namespace kalvo::amfdump {

namespace {

constexpr std::string_view kUsage =
    "usage: amfdump [--zlib] [--checksum | --checksum-steps | --recode] FILE\n"
    "  (no mode)         one readable line per AMF3 value\n"
    "  --checksum        the content checksum of each value\n"
    "  --checksum-steps  the checksum and the value of every step\n"
    "  --recode          every value re-encoded, as bytes on standard output\n"
    "  --zlib            inflate FILE first (a declaration file); 4 bytes left after the first\n"
    "                    value are its scripts version\n";

enum class Mode { Dump, Checksum, ChecksumSteps, Recode };

struct Options {
    Mode mode = Mode::Dump;
    bool zlib = false;
    std::string path;
};

// Gives nullopt for a second mode flag (even the same one), an unknown option, a second file or no
// file. Repeating --zlib is harmless, and a lone "-" counts as an unknown option, not as standard
// input.
std::optional<Options> parse(std::span<const std::string_view> args) {
    Options o;
    bool modeSet = false;
    auto setMode = [&](Mode m) {
        if (modeSet) return false;
        o.mode = m;
        modeSet = true;
        return true;
    };
    for (std::string_view arg : args) {
        bool ok = true;
        if (arg == "--checksum")
            ok = setMode(Mode::Checksum);
        else if (arg == "--checksum-steps")
            ok = setMode(Mode::ChecksumSteps);
        else if (arg == "--recode")
            ok = setMode(Mode::Recode);
        else if (arg == "--zlib")
            o.zlib = true;
        else if (arg.starts_with("-") || !o.path.empty())
            ok = false;
        else
            o.path = arg;
        if (!ok) return std::nullopt;
    }
    if (o.path.empty()) return std::nullopt;
    return o;
}

// Decoded graphs may hold cycles: release each however its turn ends.
struct Unlink {
    // Held by reference, so the value must be declared before the guard: the graph is then
    // unlinked before the value itself is destroyed, on early returns too.
    Value& value;
    ~Unlink() { platform::unlinkGraph(value); }
};

// Returns 1 if the value could not be summed, else 0. The error goes to out in place of the
// checksum, which keeps one entry per index.
int checksum(const Value& value, std::size_t index, bool steps, std::ostream& out) {
    ChecksumBuilder builder;
    int status = 0;
    try {
        builder.addUnknown(value);
        out << index << ": checksum " << builder.checksum() << "\n";
    } catch (const std::exception& e) {
        out << index << ": " << e.what() << "\n";
        status = 1;
    }
    // Runs after a failure as well, printing whatever steps the builder had recorded by then.
    if (steps) {
        out << "  steps:";
        for (int32_t v : builder.checksumValues) out << ' ' << v;
        out << "\n";
    }
    return status;
}

int runOn(const Options& o, std::span<const uint8_t> input, std::ostream& out, std::ostream& err) {
    std::vector<uint8_t> inflated;
    if (o.zlib) {
        try {
            inflated = zlibInflate(input, kDeclarationFileInflateLimit);
        } catch (const Error& e) {
            err << "amfdump: " << o.path << ": " << e.what() << "\n";
            return 1;
        }
        // From here on input views the inflated bytes, which is why that vector is declared
        // outside this block: the reader uses them until the function returns.
        input = inflated;
    }

    // The registry is filled before anything is decoded, and the same one serves the reader and
    // the re-encoding.
    Runtime runtime;
    registerBuiltinClasses(runtime.classes());
    DefaultClassMappings::registerDefaultClassMappings(runtime.classes());

    Amf3Reader reader(input, runtime.classes());
    int status = 0;
    for (std::size_t index = 0; !reader.atEnd(); ++index) {
        // The version is recognised by position and size alone: 104 inflated bytes whose first
        // value takes 100 leave exactly 4 at index 1. With 5 left, or without --zlib, the rest is
        // read as further values.
        if (o.zlib && index == 1 && reader.bytesAvailable() == 4) {
            const std::size_t start = reader.position();
            const int32_t version = reader.readInt();
            // Recode copies the four raw bytes, so that its output covers the whole inflated input
            // and no text gets mixed in.
            if (o.mode == Mode::Recode)
                out.write(reinterpret_cast<const char*>(input.data() + start), 4);
            else
                out << "scripts version " << version << "\n";
            break;
        }
        const std::size_t start = reader.position();
        Value value;
        try {
            value = reader.readValue();
        } catch (const std::exception& e) {
            // Stops here because the start of the next value is unknown once one fails to decode.
            // Lines already written for earlier values stay.
            err << "amfdump: value " << index << ": " << e.what() << "\n";
            return 1;
        }
        Unlink release{value};
        switch (o.mode) {
            case Mode::Dump:
                out << index << ": " << dumpAmfValue(value) << "\n";
                break;
            case Mode::Checksum:
            case Mode::ChecksumSteps:
                // Or-ing keeps the status at 1 once any value has failed, whatever the later ones
                // give.
                status |= checksum(value, index, o.mode == Mode::ChecksumSteps, out);
                break;
            case Mode::Recode: {
                std::vector<uint8_t> again;
                try {
                    again = encodeAmf3(value, runtime.classes());
                } catch (const std::exception& e) {
                    err << "amfdump: value " << index << " cannot be encoded again: " << e.what() << "\n";
                    return 1;
                }
                out.write(reinterpret_cast<const char*>(again.data()), static_cast<std::streamsize>(again.size()));
                // Where the input was not written the way this codec writes it, say so.
                const auto original = input.subspan(start, reader.position() - start);
                // Comparing with both end iterators makes a difference in length count too. It is
                // only reported on err and leaves the exit status alone.
                if (!std::equal(original.begin(), original.end(), again.begin(), again.end()))
                    err << "amfdump: value " << index << " (bytes " << start << " to " << reader.position()
                        << ") re-encodes to other bytes\n";
                break;
            }
        }
    }
    return status;
}

}  // namespace

int run(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
    const auto options = parse(args);
    // A rejected command line reaches the helper as a missing path. The callback dereferences
    // options, so it relies on being called only when there was a path.
    return tools::runOnToolInput("amfdump", kUsage, options ? std::optional(options->path) : std::nullopt, out, err,
                                 [&](std::span<const uint8_t> input) { return runOn(*options, input, out, err); });
}

}  // namespace kalvo::amfdump
