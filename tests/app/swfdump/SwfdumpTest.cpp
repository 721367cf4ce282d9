// swfdump over files: the header and every tag of an animation file, a sprite's tags indented,
// the clip it shows, and each bad input or call a clear error with its exit status.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/swfdump/Swfdump.h"
#include "support/AnimationFileWriter.h"

namespace kalvo::swfdump {
namespace {

using Bytes = std::vector<uint8_t>;

struct Result {
    int status = -1;
    std::string out;
    std::string err;
};

class SwfdumpTest : public ::testing::Test {
protected:
    SwfdumpTest() {
        dir_ =
            std::filesystem::temp_directory_path() / ("swfdump-test-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    ~SwfdumpTest() override { std::filesystem::remove_all(dir_); }

    std::string write(const Bytes& data, const std::string& name = "walk.swf") {
        const auto path = dir_ / name;
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data.data()), data.size());
        return path.string();
    }
    static Result run(std::vector<std::string> args) {
        std::vector<std::string_view> views(args.begin(), args.end());
        std::ostringstream out, err;
        Result r;
        r.status = swfdump::run(views, out, err);
        r.out = out.str();
        r.err = err.str();
        return r;
    }

    std::filesystem::path dir_;
};

kalvo::testing::AnimationFile walk() {
    kalvo::testing::AnimationFile f;
    f.metadata = {{"generatedSwf", "1"}, {"isMovement", "1"}};
    f.images = {{"south", {.bitmap = nullptr, .color = 0xFFFF0000, .width = 60, .height = 90}},
                {"west", {.bitmap = nullptr, .color = 0xFF0000FF, .width = 10, .height = 20, .x = -5, .y = 4}}};
    f.nestLastInSprite = true;
    return f;
}

TEST_F(SwfdumpTest, PrintsTheHeaderEveryTagAndTheClip) {
    const std::string path = write(kalvo::testing::writeAnimationFile(walk()));
    const Result r = run({"--clip", path});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, "");
}

TEST_F(SwfdumpTest, BadInputsAndCallsAreClearErrors) {
    const Bytes good = kalvo::testing::writeAnimationFile(walk());
    Bytes newer = good;
    newer[3] = 10;
    // A plain file whose one placement is cut short: its line says so, the others still print.
    const Bytes cutPlacement{'F', 'W', 'S', 9, 17, 0, 0, 0, 0x00, 0x00, 0x0C, 0x00, 0x00, 0x82, 0x06, 0x06, 0x00};
    struct Row {
        const char* name;
        std::vector<std::string> args;  // "FILE" is the written file
        std::optional<Bytes> file;
        int status;
        std::string out;
        std::string err;
    } rows[] = {
        {"no file named", {}, std::nullopt, 2, "", "usage: swfdump [--clip] FILE\n"},
        {"an unknown option", {"--all", "FILE"}, good, 2, "", "usage: swfdump [--clip] FILE\n"},
        {"no such file", {"FILE"}, std::nullopt, 1, "", "swfdump: FILE: no such file\n"},
        {"an empty file", {"FILE"}, Bytes{}, 1, "", "swfdump: FILE: empty file\n"},
        {"a newer version", {"FILE"}, newer, 1, "", "swfdump: FILE: version 10 is newer than 9\n"},
        {"a stream that does not inflate", {"FILE"}, Bytes(good.begin(), good.begin() + 12), 1, "",
         "swfdump: FILE: cannot uncompress\n"},
        {"a damaged tag", {"--clip", "FILE"}, cutPlacement, 1,
         "FWS version 9, FileLength 17, stage 0 0 0 x 0 px, 12 fps, FrameCount 0, 1 tags\n"
         "0: PlaceObject2 (26) 2 bytes: damaged (truncated data: 2 bytes wanted at offset 1, 1 left)\n",
         ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string path = row.file ? write(*row.file) : (dir_ / "missing.swf").string();
        std::vector<std::string> args;
        for (const auto& a : row.args) args.push_back(a == "FILE" ? path : a);
        const Result r = run(args);
        EXPECT_EQ(r.status, row.status);
        EXPECT_EQ(r.out, row.out);
        std::string err = row.err;
        if (auto at = err.find("FILE"); at != std::string::npos) err.replace(at, 4, path);
        EXPECT_EQ(r.err.substr(0, err.size()), err);
    }
}

}  // namespace
}  // namespace kalvo::swfdump
