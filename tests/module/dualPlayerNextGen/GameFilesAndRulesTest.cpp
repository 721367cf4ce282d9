// What a game file may name and what it makes, the results seen from the other client, and the
// scale of the profile pictures.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "module/dualPlayerNextGen/controller/DualPlayerGameRegistry.h"
#include "module/dualPlayerNextGen/controller/DualPlayerNextGenController.h"
#include "module/dualPlayerNextGen/model/GameResultState.h"
#include "platform/display/Sprite.h"
#include "platform/value/Error.h"
#include "platform/value/Runtime.h"

namespace kalvo::dualPlayerNextGen {
namespace {

// The first half checks the text alone through nameInFile. The second runs a registry through
// adding, creating and removing, and shows that create and add refuse a bad name with an Error.
TEST(GameFilesAndRulesTest, AGameFileNamesARegisteredGameAndNothingElse) {
    // White space around the name and a UTF-8 byte order mark are dropped, but a wrong character
    // inside rejects the whole text. The literals are split after \xBF and \x7F because the
    // following d or E would be read as another hex digit.
    const std::pair<const char*, std::optional<std::string>> names[] = {
        {"dpg_testdice", "dpg_testdice"},
        {"  dpg_testdice\r\n", "dpg_testdice"},
        {"\xEF\xBB\xBF"
         "dpg-dice\n",
         "dpg-dice"},
        {"", std::nullopt},
        {"dpg testdice", std::nullopt},
        {"../dpg_testdice", std::nullopt},
        {"dpg_testdice;rm -rf /", std::nullopt},
        {"<script>dpg</script>", std::nullopt},
        {"\x7F"
         "ELF",
         std::nullopt},
    };
    for (const auto& [text, name] : names) EXPECT_EQ(DualPlayerGameRegistry::nameInFile(text), name) << text;

    platform::Runtime runtime;
    auto& registry = DualPlayerGameRegistry::of(runtime);
    EXPECT_EQ(&registry, &DualPlayerGameRegistry::of(runtime)) << "one per runtime";
    registry.add("dpg_sprite", [] {
        return std::static_pointer_cast<platform::DisplayObject>(std::make_shared<platform::Sprite>());
    });
    // create cleans its text as nameInFile does, so the line break at the end does not hide the
    // registered name.
    EXPECT_TRUE(registry.create("dpg_sprite\n"));
    EXPECT_THROW(registry.create("dpg_chess"), Error) << "not linked into this client";
    EXPECT_THROW(registry.create("not a name"), Error);
    EXPECT_THROW(registry.add("bad name", [] { return nullptr; }), Error);
    // Adding this factory succeeds, as the name is good. The empty result shows only when create
    // calls it, and is turned into an Error there.
    registry.add("dpg_none", [] { return std::shared_ptr<platform::DisplayObject>(); });
    EXPECT_THROW(registry.create("dpg_none"), Error) << "a factory that makes nothing";
    registry.remove("dpg_sprite");
    EXPECT_FALSE(registry.has("dpg_sprite"));
}

TEST(GameFilesAndRulesTest, ResultsSeenFromTheOtherClientAndPictureScales) {
    // Only the three exact lower-case words have an opposite; "Win" with a capital gives nothing,
    // like an empty text.
    const std::pair<const char*, std::optional<std::string_view>> results[] = {
        {"win", "lose"},       {"lose", "win"},    {"draw", "draw"},
        {"Win", std::nullopt}, {"", std::nullopt}, {"null", std::nullopt},
    };
    for (const auto& [result, inverted] : results) EXPECT_EQ(GameResultState::inverted(result), inverted) << result;
    // 130 over the larger side, only for a picture larger than 130 either way.
    const struct {
        // 260 by 200 gives 130 / 260 = 0.5, and 100 by 200 gives 130 / 200 = 0.65. Exactly 130
        // stays at 1, small pictures are not enlarged, and 0 by 0 gives 1 without a division.
        double w, h, scale;
    } pictures[] = {{260, 200, 0.5}, {100, 200, 0.65}, {130, 130, 1}, {100, 80, 1}, {0, 0, 1}};
    for (const auto& p : pictures)
        EXPECT_DOUBLE_EQ(DualPlayerNextGenController::pictureScale(p.w, p.h), p.scale) << p.w << " x " << p.h;
}

}  // namespace
}  // namespace kalvo::dualPlayerNextGen
