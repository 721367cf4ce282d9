// amfdump: prints the AMF3 values of a file (one after another), their content checksums, or the
// values re-encoded, so a checksum that differs from the server's or bytes that another encoder
// wrote can be looked into. `amfdump` without arguments prints how to call it.
#include <iostream>
#include <string_view>
#include <vector>

#include "app/amfdump/Amfdump.h"

int main(int argc, char** argv) {
    std::vector<std::string_view> args(argv + 1, argv + argc);
    return kalvo::amfdump::run(args, std::cout, std::cerr);
}
