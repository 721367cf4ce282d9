/*
 * Drives the door, web link and ad part forms with typed keys on a stage and checks what ends up
 * in the object being edited. The fixture puts a form on the stage, runs one frame and gathers its
 * text inputs, which the tests then address by index. A form writes while the user is still
 * typing, so a refused text leaves behind the last accepted one, which may be a shorter piece of
 * the same input. The border thickness tells the two apart: 0 for accepted, 1 for refused.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "module/world2/objects/World2AdPartImpl.h"
#include "module/world2/objects/World2DoorObjectImpl.h"
#include "module/world2/objects/World2HttpLinkObjectImpl.h"
#include "module/world2/objects/editors/DoorEditor.h"
#include "module/world2/objects/editors/HttpLinkEditor.h"
#include "module/world2/objects/editors/ToolboxAddEditor.h"
#include "support/ui/UITestStage.h"

namespace kalvo {
namespace {

using platform::TextInput;

// Walks the children depth first, so an index in the result follows the order of the display tree.
// An input that is found is not searched further, which keeps its inner parts out of the list.
void collectInputs(const DisplayObject& node, std::vector<std::shared_ptr<TextInput>>& out) {
    auto* container = dynamic_cast<const DisplayObjectContainer*>(&node);
    if (!container) return;
    for (int i = 0; i < container->numChildren(); ++i) {
        const auto& child = container->getChildAt(i);
        if (auto input = std::dynamic_pointer_cast<TextInput>(child))
            out.push_back(input);
        else
            collectInputs(*child, out);
    }
}

// A form on a stage, edited by typed keys as the user edits it.
class ObjectEditorFormsTest : public ::testing::Test {
protected:
    // Replaces the input list on each call, so the indexes refer to the form shown last. The
    // inputs are gathered only after the data is set and a frame has run.
    template <class Form>
    std::shared_ptr<Form> show(std::shared_ptr<Object> data) {
        auto form = ui.add(std::make_shared<Form>());
        form->setData(std::move(data));
        ui.runFrames(1);
        inputs.clear();
        collectInputs(*form, inputs);
        return form;
    }
    // Types the text key by key into the input, after clearing it.
    void retype(std::size_t input, const std::string& text) {
        // The old text is dropped in one step rather than by key. Focus must come before typing,
        // because ui.type() is given no target.
        inputs.at(input)->setText(Text(""));
        inputs.at(input)->setFocus();
        ui.type(text);
    }
    // The fallback of -1 matches neither expected thickness, so a style that is not set fails both
    // comparisons.
    static double border(const TextInput& input) { return input.getStyleNumber("borderThickness", -1); }

    testing::UITestStage ui{400, 300};
    std::vector<std::shared_ptr<TextInput>> inputs;
};

TEST_F(ObjectEditorFormsTest, DoorTakesRoomIdsAndPlaceholdersOnly) {
    auto door = std::make_shared<World2DoorObjectImpl>();
    door->setDestroom(Text("9-9-9"));
    show<DoorEditor>(door);
    ASSERT_EQ(inputs.size(), 2u);
    struct Case {
        const char* typed;
        bool accepted;
        const char* written;  // after typing it key by key from "9-9-9"
    };
    // The form judges the text after each key. For "1-2-3-4-5" the pieces "1-2-3" and "1-2-3-4"
    // are accepted and written, then "1-2-3-4-" is refused, so the door keeps "1-2-3-4". No piece
    // of "1-3100" is a full id, so the starting value survives. A placeholder counts without its
    // closing brace, but a bare "%{" does not.
    const Case cases[] = {
        {"1-3100-0", true, "1-3100-0"},
        {"0-1234567-0-2", true, "0-1234567-0-2"},
        {"%{rooms.start}", true, "%{rooms.start}"},
        {"%{rooms.start", true, "%{rooms.start"},
        {"1-3100", false, "9-9-9"},
        // The whole id was taken on the way; the trailing dash is not.
        {"1-3100-0-", false, "1-3100-0"},
        {"1-2-3-4-5", false, "1-2-3-4"},
        {"%{", false, "9-9-9"},
        {"-1-2-3", false, "9-9-9"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.typed);
        // Each case starts from the same destination, otherwise a value written by the previous
        // case would pass for the one kept after a refusal.
        door->setDestroom(Text("9-9-9"));
        retype(0, k.typed);
        EXPECT_EQ(inputs[0]->text(), k.typed) << "every character of a destination may be typed";
        EXPECT_EQ(door->destroom(), k.written) << "a refused text keeps the last one written";
        EXPECT_EQ(border(*inputs[0]), k.accepted ? 0 : 1);
    }
    // The space and the semicolon are dropped as they are typed, while the letter stays because
    // placeholders need letters.
    retype(0, "1 2;x");
    EXPECT_EQ(inputs[0]->text(), "12x") << "other characters cannot be typed";
    retype(1, "Lobby");
    EXPECT_EQ(door->tooltip(), "Lobby");
}

TEST_F(ObjectEditorFormsTest, WebLinkWritesTheAddressOnlyFromHttpOn) {
    auto link = std::make_shared<World2HttpLinkObjectImpl>();
    link->setClickTag(Text("https://old.example"));
    show<HttpLinkEditor>(link);
    ASSERT_EQ(inputs.size(), 2u);
    // The input is cleared and focused by hand here because the checks have to run between single
    // keys.
    inputs[0]->setText(Text(""));
    inputs[0]->setFocus();
    for (const char* key : {"h", "t", "t"}) {
        ui.type(key);
        EXPECT_EQ(link->clickTag(), "https://old.example") << inputs[0]->text().str();
        EXPECT_EQ(border(*inputs[0]), 1);
        EXPECT_EQ(inputs[0]->getStyle("borderColor").asNumber(), 0xFF0000);
    }
    // The fourth letter completes "http", which is enough to be written although no host follows
    // yet.
    ui.type("p");
    EXPECT_EQ(link->clickTag(), "http");
    EXPECT_EQ(border(*inputs[0]), 0);
    ui.type("://kalvo.example");
    EXPECT_EQ(link->clickTag(), "http://kalvo.example");
    retype(0, "Http://x");
    EXPECT_EQ(link->clickTag(), "http://kalvo.example") << "the letter case counts";
    retype(1, "_blank");
    EXPECT_EQ(link->target(), "_blank");
}

TEST_F(ObjectEditorFormsTest, AdPartSettingsAreWrittenAsTypedAndAnEmptyDurationIsZero) {
    auto part = std::make_shared<World2AdPartImpl>();
    show<ToolboxAddEditor>(part);
    ASSERT_EQ(inputs.size(), 3u);
    retype(0, "ads/banner.swf");
    ASSERT_TRUE(part->adConfig()) << "the first edit gives the part its settings";
    EXPECT_EQ(part->adConfig()->get("contentUrl").asText(), "ads/banner.swf");
    retype(1, "http://kalvo.example/ad");
    EXPECT_EQ(part->adConfig()->get("clickTag").asText(), "http://kalvo.example/ad");
    // The letter is filtered out while typing, so "2a5000" reaches the settings as the number
    // 25000.
    retype(2, "2a5000");
    EXPECT_EQ(inputs[2]->text(), "25000");
    EXPECT_EQ(part->adConfig()->get("refreshDuration").asNumber(), 25000);
    // "25000" has five digits: one press here and four in the loop.
    ui.key(8, 8);  // deleting every digit leaves an empty text
    for (int i = 0; i < 4; ++i) ui.key(8, 8);
    ASSERT_EQ(inputs[2]->text(), "");
    EXPECT_EQ(part->adConfig()->get("refreshDuration").asNumber(), 0);

    // The value is reduced and not clamped: 4294967296 is exactly 2^32 and gives 0, and one more
    // gives 1.
    EXPECT_EQ(ToolboxAddEditor::readDuration("4294967296"), 0u) << "wraps modulo 2^32";
    EXPECT_EQ(ToolboxAddEditor::readDuration("4294967297"), 1u);
}

}  // namespace
}  // namespace kalvo
