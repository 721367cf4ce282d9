// swfdump over files: the header and every tag of an animation file, a sprite's tags indented,
// the clip it shows, and each bad input or call a clear error with its exit status.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/swfdump/Swfdump.h"
#include "support/AnimationFileWriter.h"
#include "support/ToolTestFolder.h"

namespace kalvo::swfdump {
namespace {

using Bytes = std::vector<uint8_t>;

using Result = kalvo::testing::ToolResult;

// Writes an animation file into the fixture's folder and runs the tool in-process on it. As dir_
// is initialised from folder_, the two must keep their order.
class SwfdumpTest : public ::testing::Test {
protected:
    std::string write(const Bytes& data, const std::string& name = "walk.swf") { return folder_.write(data, name); }
    static Result run(std::vector<std::string> args) { return kalvo::testing::runTool(&swfdump::run, args); }

    kalvo::testing::TestFolder folder_{"swfdump-test"};
    std::filesystem::path dir_ = folder_.path();
};

// Two labelled frames that between them cover both ways of showing an image: "south" is placed as
// a bare shape, and "west", being the last, sits inside a sprite. Its offset of -5, 4 must turn up
// in the placement matrix and in the clip's bounds.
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
    // The whole text is compared, so a change in what the file writer emits shows up here too.
    // Shapes are stored small and scaled up by their placement: "south" is 3 x 4.5 px with a
    // factor of 20, which gives the 60 x 90 px of frame 1. A sprite's tags are numbered from 0
    // again, and the header's count of 14 covers the outer tags alone.
    EXPECT_EQ(r.out,
              "CWS version 9, FileLength 248, stage 0 0 100 x 100 px, 12 fps, FrameCount 2, 14 tags\n"
              "0: FileAttributes (69) 4 bytes: flags 0x19\n"
              "1: Metadata (77) 80 bytes, long header: "
              "<kalvoMeta><generatedSwf>1</generatedSwf><isMovement>1</isMovement></kalvoMeta>\n"
              "2: SetBackgroundColor (9) 3 bytes: #CCCCCC\n"
              "3: FrameLabel (43) 6 bytes: \"south\"\n"
              "4: DefineShape3 (32) 26 bytes: id 2, bounds 0 0 3 x 4.5 px\n"
              "5: PlaceObject2 (26) 12 bytes: depth 0, id 2, matrix 20 0 0 20 0 0\n"
              "6: ShowFrame (1) 0 bytes\n"
              "7: FrameLabel (43) 5 bytes: \"west\"\n"
              "8: RemoveObject2 (28) 2 bytes: depth 0\n"
              "9: DefineShape3 (32) 24 bytes: id 4, bounds 0 0 0.5 x 1 px\n"
              "10: DefineSprite (39) 21 bytes: id 5, FrameCount 1\n"
              "  0: PlaceObject2 (26) 11 bytes: depth 1, id 4, matrix 1 0 0 1 0 0\n"
              "  1: ShowFrame (1) 0 bytes\n"
              "  2: End (0) 0 bytes\n"
              "11: PlaceObject2 (26) 14 bytes: depth 1, id 5, matrix 20 0 0 20 -5 4\n"
              "12: ShowFrame (1) 0 bytes\n"
              "13: End (0) 0 bytes\n"
              "clip: 2 frames, 2 loaded\n"
              "  label \"south\" at frame 1\n"
              "  label \"west\" at frame 2\n"
              "  frame 1: shape (bounds 0 0 60 x 90 px)\n"
              "  frame 2: sprite (bounds -5 4 10 x 20 px)\n");

    // Without --clip, the tags alone; the clip part is only added.
    const Result tagsOnly = run({path});
    EXPECT_EQ(tagsOnly.status, 0);
    // Cutting the first output at "clip: " leaves exactly what the plain call must print.
    EXPECT_EQ(tagsOnly.out, r.out.substr(0, r.out.find("clip: ")));
}

TEST_F(SwfdumpTest, BadInputsAndCallsAreClearErrors) {
    // One well-formed file serves several rows: as it is, with another version byte, and cut after
    // 12 bytes, which leaves the 8-byte header and only the first 4 bytes of the compressed part.
    const Bytes good = kalvo::testing::writeAnimationFile(walk());
    Bytes newer = good;
    // The version is the byte after the three-letter signature; 10 is one above the highest that
    // the tool accepts.
    newer[3] = 10;
    // A plain file whose one placement is cut short: its line says so, the others still print.
    const Bytes cutPlacement{'F', 'W', 'S', 9, 17, 0, 0, 0, 0x00, 0x00, 0x0C, 0x00, 0x00, 0x82, 0x06, 0x06, 0x00};
    struct Row {
        const char* name;
        std::vector<std::string> args;  // "{path}" is the written file
        // No value means that nothing is written and the path names a missing file. That differs
        // from an empty Bytes, which writes a file of length 0.
        std::optional<Bytes> file;
        int status;
        // Output must match in full, while err is only the start of what is expected.
        std::string out;
        std::string err;
    } rows[] = {
        {"no file named", {}, std::nullopt, 2, "", "usage: swfdump [--clip] FILE\n"},
        {"an unknown option", {"--all", "{path}"}, good, 2, "", "usage: swfdump [--clip] FILE\n"},
        {"no such file", {"{path}"}, std::nullopt, 1, "", "swfdump: {path}: no such file\n"},
        {"an empty file", {"{path}"}, Bytes{}, 1, "", "swfdump: {path}: empty file\n"},
        {"a newer version", {"{path}"}, newer, 1, "", "swfdump: {path}: version 10 is newer than 9\n"},
        {"a stream that does not inflate",
         {"{path}"},
         Bytes(good.begin(), good.begin() + 12),
         1,
         "",
         "swfdump: {path}: cannot uncompress\n"},
        {"a damaged tag",
         {"--clip", "{path}"},
         cutPlacement,
         1,
         "FWS version 9, FileLength 17, stage 0 0 0 x 0 px, 12 fps, FrameCount 0, 1 tags\n"
         "0: PlaceObject2 (26) 2 bytes: damaged (truncated data: 2 bytes wanted at offset 1, 1 left)\n",
         ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string path = row.file ? write(*row.file) : (dir_ / "missing.swf").string();
        std::vector<std::string> args;
        // The path is known only at run time, so an argument that is exactly "{path}" is replaced
        // by it.
        for (const auto& a : row.args) args.push_back(a == "{path}" ? path : a);
        const Result r = run(args);
        EXPECT_EQ(r.status, row.status);
        // The damaged tag is reported within the listing, on standard output, and the run still
        // ends with status 1 and no clip part. Its header bytes 0x82 0x06 read as 0x0682 = 26 * 64
        // + 2: tag 26 with 2 bytes. After the first of these, only 1 is left where 2 are wanted.
        EXPECT_EQ(r.out, row.out);
        std::string err = row.err;
        // 6 is the length of "{path}", which stands at most once in each expected text.
        if (auto at = err.find("{path}"); at != std::string::npos) err.replace(at, 6, path);
        EXPECT_EQ(r.err.substr(0, err.size()), err);
        // Needed beside the line above, since an empty expected text is the start of any message
        // and would let unexpected errors pass.
        EXPECT_EQ(r.err.empty(), err.empty());
    }
}

}  // namespace
}  // namespace kalvo::swfdump
