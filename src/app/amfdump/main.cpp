// amfdump: prints the AMF3 values of a file (one after another), or their content checksums, so a
// checksum that differs from the server's can be looked into.
//
//   amfdump FILE                    one readable line per value
//   amfdump --checksum FILE         the checksum of each value
//   amfdump --checksum-steps FILE   the checksum and the value of every step

#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "domain/DefaultClassMappings.gen.h"
#include "domain/support/ChecksumBuilder.h"
#include "platform/amf/Amf3Reader.h"
#include "platform/amf/AmfDump.h"
#include "platform/value/BuiltinClasses.h"
#include "platform/value/Error.h"
#include "platform/value/Runtime.h"

namespace {

int usage() {
    std::cerr << "usage: amfdump [--checksum | --checksum-steps] FILE\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string_view mode;
    std::string path;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--checksum" || arg == "--checksum-steps") {
            mode = arg;
        } else if (arg.starts_with("--") || !path.empty()) {
            return usage();
        } else {
            path = arg;
        }
    }
    if (path.empty()) return usage();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::cerr << "amfdump: cannot read " << path << "\n";
        return 1;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    kalvo::Runtime runtime;
    kalvo::registerBuiltinClasses(runtime.classes());
    kalvo::DefaultClassMappings::registerDefaultClassMappings(runtime.classes());

    kalvo::Amf3Reader reader(bytes, runtime.classes());
    int status = 0;
    for (std::size_t index = 0; !reader.atEnd(); ++index) {
        kalvo::Value value;
        try {
            value = reader.readValue();
        } catch (const std::exception& e) {
            std::cerr << "amfdump: value " << index << ": " << e.what() << "\n";
            return 1;
        }
        if (mode.empty()) {
            std::cout << index << ": " << kalvo::dumpAmfValue(value) << "\n";
        } else {
            kalvo::ChecksumBuilder builder;
            try {
                builder.addUnknown(value);
                std::cout << index << ": checksum " << builder.checksum() << "\n";
            } catch (const std::exception& e) {
                std::cout << index << ": " << e.what() << "\n";
                status = 1;
            }
            if (mode == "--checksum-steps") {
                std::cout << "  steps:";
                for (int32_t v : builder.checksumValues) std::cout << ' ' << v;
                std::cout << "\n";
            }
        }
        kalvo::platform::unlinkGraph(value);
    }
    return status;
}
