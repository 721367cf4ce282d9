// The metadata of avatar animation files as the clips read it: the flags of the files the
// animation file builder writes, in both file forms, and nothing from a file without them.
#include <gtest/gtest.h>

#include "core/avatar/AvatarSwfTag.h"
#include "module/world2/avatar/SWFHeaderReader.h"
#include "support/AnimationFileWriter.h"

namespace kalvo {
namespace {

using Flags = std::map<std::string, std::string>;

// Files built here share one 4 by 4 picture without a bitmap and differ in their metadata alone,
// so a difference in what the reader returns can come only from the flags.
kalvo::testing::AnimationFile withMetadata(std::vector<std::pair<std::string, std::string>> metadata) {
    kalvo::testing::AnimationFile f;
    f.metadata = std::move(metadata);
    f.images = {{"south", {.bitmap = nullptr, .color = 0xFFFF0000, .width = 4, .height = 4}}};
    return f;
}

TEST(SWFHeaderReaderTest, ReadsTheFlagsOfAnimationFiles) {
    const auto walk = withMetadata({{AvatarSwfTag::GENERATED_SWF, "1"}, {AvatarSwfTag::IS_MOVEMENT, "1"}});
    const auto still = withMetadata({{AvatarSwfTag::GENERATED_SWF, "1"}});
    // Pins the raw XML text once, so a wrong flag further down can be placed either in the tag
    // itself or in the step from XML to flags.
    EXPECT_EQ(SWFHeaderReader::readMetadata(kalvo::testing::writeAnimationFile(still)),
              "<kalvoMeta><generatedSwf>1</generatedSwf></kalvoMeta>");
    struct Row {
        const char* name;
        std::vector<uint8_t> bytes;
        Flags flags;
    } rows[] = {
        {"a movement file", kalvo::testing::writeAnimationFile(walk), {{"generatedSwf", "1"}, {"isMovement", "1"}}},
        {"uncompressed",
         kalvo::testing::writeAnimationFileUncompressed(walk),
         {{"generatedSwf", "1"}, {"isMovement", "1"}}},
        {"a still file", kalvo::testing::writeAnimationFile(still), {{"generatedSwf", "1"}}},
        {"an element without text gives nothing",
         kalvo::testing::writeAnimationFile(withMetadata({{"isMovement", ""}})),
         {}},
        {"metadata that is not XML", kalvo::testing::writeAnimationFile(withMetadata({{"a b", "<"}})), {}},
        {"not a movie file", {'n', 'o', 'p', 'e'}, {}},
        {"empty", {}, {}},
    };
    // A row without flags expects an empty map, so broken, foreign and empty input has to come
    // back as no flags and not as an exception.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(SWFHeaderReader::readFlags(row.bytes), row.flags);
    }
}

TEST(SWFHeaderReaderTest, TakesChildElementsOfTheRootOnly) {
    // Key b gets x, its own text up to the nested c, whose 2 is neither joined to it nor listed as
    // a flag. The loose text under the root gives no entry.
    EXPECT_EQ(SWFHeaderReader::parseFlags("<m><a>1</a><!-- note --><b>x<c>2</c></b>text</m>"),
              (Flags{{"a", "1"}, {"b", "x"}}));
    EXPECT_EQ(SWFHeaderReader::parseFlags("<!DOCTYPE m [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><m><a>&e;</a></m>"),
              (Flags{{"a", "&e;"}}))
        << "entities are never looked up";
}

}  // namespace
}  // namespace kalvo
