// Without libFuzzer, a fuzz target replays its corpus: every file under the folders given.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

// Hands the bytes of each corpus file to the fuzz target linked in, all in one process, so an
// abort there ends the run at that input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size);

int main(int argc, char** argv) {
    std::size_t files = 0;
    for (int i = 1; i < argc; ++i) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(argv[i])) {
            if (!entry.is_regular_file()) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            // The empty braces become the end-of-stream iterator; an empty file gives size 0, and
            // data() may then be null.
            std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
            LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
            ++files;
        }
    }
    std::printf("replayed %zu inputs\n", files);
    // No arguments or only empty folders fail too, so a mistyped corpus setup cannot pass
    // unnoticed.
    return files == 0 ? 1 : 0;
}
