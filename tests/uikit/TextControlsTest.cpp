/*
 * Tests text controls with real text measurement, because wrapping, truncation and link positions
 * depend on the glyphs. A stage subclass installs the measurer, and two helpers turn a rendered
 * area into a list of colours and search it, which lets the link test check what is drawn as well
 * as the style sheet. The remaining tests follow a text through narrowing and widening, through
 * locale changes, and through the soft keyboard handler that watches an input.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "platform/text/PangoTextLayout.h"
#include "platform/ui/containers/Box.h"
#include "platform/ui/resources/ResourceBundle.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/ui/resources/TextRef.h"
#include "support/ui/UITestStage.h"
#include "uikit/view/controls/KalvoTextInputMX.h"
#include "uikit/view/controls/PatchedText.h"
#include "uikit/view/controls/TruncatingUITextField.h"

namespace kalvo {
namespace {

using testing::UITestStage;

// The test stage with the real text measurer: text wraps, cuts and hit-tests as it is drawn.
class TextStage : public UITestStage {
public:
    // Installed on the stage's runtime during construction, so controls that a test adds
    // afterwards are measured with it.
    TextStage() { PangoTextLayout::install(runtime()); }
};

// Long enough to need more than two lines in a box 120 wide and to be cut at 80, yet it fits whole
// in a field 1500 wide.
const char* kLongText = "one two three four five six seven eight nine ten eleven twelve thirteen";

TEST(PatchedText, WithAPercentWidthMeasuresNothingUntilLaidOutThenFitsItsWrappedText) {
    TextStage ui;
    auto box = ui.add(std::make_shared<platform::VBox>());
    box->setWidth(120);
    auto t = std::make_shared<PatchedText>();
    t->setPercentWidth(100);
    t->setText(Text(kLongText));
    box->addChild(t);
    // Both phases are called by hand, ahead of any layout of the box. The percentage has no width
    // to refer to yet, so the measured size has to be 0 by 0.
    t->validateProperties();
    t->validateSize();
    EXPECT_EQ(t->measuredWidth(), 0);
    EXPECT_EQ(t->measuredHeight(), 0);

    ui.runFrames(2);
    // The room left for the text is the box width less its side paddings, each counted as 0 if the
    // style is not set.
    const double width = box->width() - box->getStyleNumber("paddingLeft", 0) - box->getStyleNumber("paddingRight", 0);
    EXPECT_EQ(t->lastLayoutWidth(), t->width());
    EXPECT_LE(t->width(), width);
    EXPECT_GT(t->textField()->numLines(), 2)
        << "wrapped at the width it got " << t->width() << " " << box->width() << " " << t->textField()->fieldWidth()
        << " " << t->textField()->wordWrap() << " [" << t->textField()->text().str() << "] "
        << t->textField()->textWidth() << " " << t->height();
    EXPECT_EQ(t->height(), t->measuredHeight());
    // The field keeps a gutter above and below its text, hence twice the constant.
    EXPECT_GE(t->height(), t->textField()->textHeight() + 2 * TextField::kGutter);
    EXPECT_TRUE(t->textField()->wordWrap());
}

// The colours of the pixels drawn inside a stage rectangle, other than the stage's.
std::vector<uint32_t> inkIn(TextStage& ui, const Rectangle& r) {
    auto shot = ui.render();
    std::vector<uint32_t> ink;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x)
            if (uint32_t c = shot->getPixel(x, y); c != UITestStage::kStageColor) ink.push_back(c);
    return ink;
}

// Whether some pixel is the colour, give or take the blend of a glyph's edge.
bool has(const std::vector<uint32_t>& ink, uint32_t color) {
    auto near = [color](uint32_t c) {
        for (int shift : {16, 8, 0})
            if (std::abs(int((c >> shift) & 0xFF) - int((color >> shift) & 0xFF)) > 0x30) return false;
        return true;
    };
    return std::any_of(ink.begin(), ink.end(), near);
}

TEST(TextWithPseudoSelectorsInHTML, LinksTakeTheirColoursFromStylesUnderThePointer) {
    TextStage ui;
    auto t = std::make_shared<TextWithPseudoSelectorsInHTML>();
    // 255 is 0x0000FF, the blue expected below. The three styles get clearly different colours so
    // that has() can tell the states apart despite blended edges.
    t->setStyle(Text("aLink"), Value(255));
    t->setStyle(Text("aHover"), Value(0xFF0000));
    t->setStyle(Text("aActive"), Value(0x00AA00));
    t->setHtmlText(Text("Go <a href=\"event:go\">PROFILE</a> now"));
    t->setWidth(300);
    ui.add(t);
    ui.runFrames(1);
    ASSERT_TRUE(t->styleSheet());
    EXPECT_EQ(t->styleSheet()->getStyle("a:link").at("color"), Text("#0000FF"));
    // There is no separate style for visited links here; they take the colour of aLink.
    EXPECT_EQ(t->styleSheet()->getStyle("a:visited").at("color"), Text("#0000FF"));
    EXPECT_EQ(t->styleSheet()->getStyle("a:hover").at("textDecoration"), Text("underline"));
    EXPECT_EQ(t->textField()->styleSheet(), t->styleSheet()) << "the field draws with the same sheet";

    // The link's box on the stage.
    const TextField& f = *t->textField();
    // The word has seven letters, so the caret position seven further on marks its right end, and
    // the distance between the two x values is the link's width.
    const int begin = static_cast<int>(f.utf16().find(u"PROFILE"));
    const Rectangle a = f.caretBounds(begin), b = f.caretBounds(begin + 7);
    // Caret bounds are relative to the field, while rendering and the pointer work in stage
    // coordinates, so the corner is converted first.
    const Point origin = f.localToGlobal({a.x, a.y});
    const Rectangle link{origin.x, origin.y, b.x - a.x, a.height};
    std::vector<uint32_t> ink = inkIn(ui, link);
    EXPECT_TRUE(has(ink, 0x0000FF));
    EXPECT_FALSE(has(ink, 0xFF0000));

    ui.moveTo(link.x + link.width / 2, link.y + link.height / 2);
    ink = inkIn(ui, link);
    EXPECT_TRUE(has(ink, 0xFF0000)) << "hover colour under the pointer";
    EXPECT_FALSE(has(ink, 0x0000FF));
    // The button stays down until the release below, and the picture has to be taken in between.
    ui.press(link.x + link.width / 2, link.y + link.height / 2);
    EXPECT_TRUE(has(inkIn(ui, link), 0x00AA00)) << "active colour while pressed";
    ui.release(link.x + link.width / 2, link.y + link.height / 2);

    // One of the three styles builds a new sheet at once; a change of all styles no longer does.
    auto before = t->styleSheet();
    t->setStyle(Text("aHover"), Value(0x123456));
    EXPECT_NE(t->styleSheet(), before);
    EXPECT_EQ(t->styleSheet()->getStyle("a:hover").at("color"), Text("#123456"));
    // Taken again after the rebuild, since the comparison below must be with the newest sheet.
    before = t->styleSheet();
    t->setStyleName(Text("someOtherStyle"));
    t->setStyle(Text("color"), Value(0x00FF00));
    EXPECT_EQ(t->styleSheet(), before);
}

// The text is "#" and six upper-case hex digits of the low 24 bits: 0x10 is padded to "#000010",
// and 0xFF123456 loses its top byte and becomes "#123456".
TEST(TextWithPseudoSelectorsInHTML, ColourTexts) {
    struct Case {
        uint32_t color;
        const char* text;
    };
    for (const Case& c : {Case{255, "#0000FF"}, Case{0, "#000000"}, Case{0xABCDEF, "#ABCDEF"},
                          Case{0xFF123456, "#123456"}, Case{0x10, "#000010"}})
        EXPECT_EQ(TextWithPseudoSelectorsInHTML::colorText(c.color), Text(c.text)) << c.color;
    TextStage ui;
    auto t = ui.add(std::make_shared<TextWithPseudoSelectorsInHTML>());
    ui.validate();
    ASSERT_TRUE(t->styleSheet());
    // The key has to be absent, not present with some default, while textDecoration is set even
    // without a colour.
    EXPECT_EQ(t->styleSheet()->getStyle("a:link").count("color"), 0u) << "an unset colour style sets no colour";
    EXPECT_EQ(t->styleSheet()->getStyle("a:link").at("textDecoration"), Text("none"));
    // -1 has all bits set, so its low 24 bits give white.
    t->setStyle(Text("aLink"), Value(-1));
    EXPECT_EQ(t->styleSheet()->getStyle("a:link").at("color"), Text("#FFFFFF"));
}

TEST(TruncatingUITextField, CutToANarrowWidthAndWholeAgainWhenWidened) {
    TextStage ui;
    auto f = ui.add(std::make_shared<TruncatingUITextField>());
    // The field starts wide, so setting the text and cutting it are separate steps and the cut
    // comes from setWidth alone.
    f->setFieldSize(1000, 20);
    f->setText(Text(kLongText));
    EXPECT_EQ(f->fullText(), Text(kLongText));
    f->setWidth(80);
    EXPECT_TRUE(f->isTruncated());
    const std::string cut = f->text().str();
    ASSERT_GT(cut.size(), 3u);
    EXPECT_EQ(cut.substr(cut.size() - 3), "...");
    // Searching backwards from position 0 can match only at the start, so a result of 0 means that
    // the part before the dots is a prefix of the full text.
    EXPECT_EQ(std::string(kLongText).rfind(cut.substr(0, cut.size() - 3), 0), 0u) << "a start of the full text";
    EXPECT_LE(f->textWidth() + 2 * TextField::kGutter, 80);

    // Every new width starts from the full text. That is what allows a shorter cut at 40 and the
    // whole text at 2000, where a text cut for good could not grow back.
    f->setWidth(40);
    EXPECT_LT(f->text().str().size(), cut.size()) << "cut from the full text again, not from the cut one";
    f->setWidth(2000);
    EXPECT_FALSE(f->isTruncated());
    EXPECT_EQ(f->text(), Text(kLongText));

    // Text shown another way gives way to the full text at the next width.
    f->setHtmlText(Text("<b>other</b>"));
    f->setWidth(1500);
    EXPECT_EQ(f->text(), Text(kLongText));
    // Even the three dots need not fit in 5; they are kept all the same, so the field is not left
    // blank.
    f->setWidth(5);
    EXPECT_EQ(f->text(), Text("...")) << "nothing fits: the indicator alone";
}

// The kit's own text controls given a declared text follow the locale chain until a text of
// their own (the device keyboard's, for an input) replaces it.
TEST(TruncatingUITextField, ADeclaredTextFollowsTheLocaleUntilAnotherTextIsSet) {
    TextStage ui;
    auto& resources = ResourceManager::of(ui.runtime());
    // The same key exists in both bundles with different texts, so the text shown tells which
    // locale was used.
    for (const auto& [locale, text] : {std::pair{"en_US", "Shop"}, std::pair{"de_DE", "Laden"}}) {
        auto bundle = std::make_shared<platform::ResourceBundle>(Text(locale), Text("toolbar"));
        bundle->set(Text("title"), Value(Text(text)));
        resources.addResourceBundle(bundle);
    }
    constexpr texts::TextRef<0> kTitle{"toolbar", "title"};
    auto field = ui.add(std::make_shared<TruncatingUITextField>());
    auto input = ui.add(std::make_shared<KalvoTextInputMX>());
    field->setText(kTitle);
    input->setText(kTitle);
    EXPECT_EQ(field->fullText(), "Shop");
    EXPECT_EQ(input->text(), "Shop");
    // The first locale in the chain wins where both have the key, so both controls change without
    // being set again.
    resources.setLocaleChain({Text("de_DE"), Text("en_US")});
    EXPECT_EQ(field->fullText(), "Laden");
    EXPECT_EQ(input->text(), "Laden");

    field->setText(Text("Mine"));
    // Goes through the interface, the way a keyboard handler reaches the input, and must end the
    // link to the resource just as the field's own setter does.
    static_cast<IKalvoTextInput&>(*input).setText(Text("typed"));
    // Controls still tied to the resource would switch to "Shop" here.
    resources.setLocaleChain({Text("en_US")});
    EXPECT_EQ(field->fullText(), "Mine");
    EXPECT_EQ(input->text(), "typed");
    // Replacing the text must also drop the change listener of each control, or the manager would
    // go on notifying them.
    EXPECT_FALSE(resources.hasEventListener(ResourceManager::CHANGE));
}

// Keeps what the facade hands it.
class WatchingHandler : public SoftKeyboardHandler {
public:
    void watch(IKalvoTextInput& input, bool flag) override { calls.push_back({"watch", &input, flag}); }
    void unwatch(IKalvoTextInput& input) override { calls.push_back({"unwatch", &input, false}); }
    void unwatchAutomatically(IKalvoTextInput& input, bool on) override { calls.push_back({"auto", &input, on}); }
    struct Call {
        std::string what;
        IKalvoTextInput* input;
        bool flag;
        // Member by member, so inputs are equal only if they are the same object.
        bool operator==(const Call&) const = default;
    };
    std::vector<Call> calls;
};

TEST(KalvoTextInputMX, WatchesItselfThroughTheFacadeWhichServesItThroughItsInterface) {
    TextStage ui;
    auto handler = std::make_shared<WatchingHandler>();
    // Registered before the inputs are made, since they report themselves to the handler early and
    // those calls would otherwise not be logged.
    SoftKeyboardUtil::registerHandler(handler);
    // Declared outside the block because it is compared after the input has gone; from then on it
    // serves only as an address and must not be dereferenced.
    IKalvoTextInput* seen = nullptr;
    {
        auto input = ui.add(std::make_shared<KalvoTextInputMX>(true));
        auto leave = [&] { ui.stage().removeChild(input); };
        // Never added to the stage, so its watch call below shows that construction alone is
        // enough. Without an argument the flag is false.
        auto plain = std::make_shared<KalvoTextInputMX>();
        IKalvoTextInput* self = input.get();
        ASSERT_EQ(handler->calls.size(), 2u);
        EXPECT_EQ(handler->calls[0], (WatchingHandler::Call{"watch", self, true}));
        EXPECT_EQ(handler->calls[1], (WatchingHandler::Call{"watch", plain.get(), false}));
        EXPECT_TRUE(input->needsSoftKeyboard());
        seen = handler->calls[0].input;

        // The handler types into the input and reads its settings through the interface.
        seen->setText(Text("hello"));
        EXPECT_EQ(input->text(), Text("hello"));
        input->setRestrict(Text("a-z"));
        EXPECT_EQ(seen->restrict(), Text("a-z"));
        input->setRestrict(std::nullopt);
        EXPECT_TRUE(seen->restrict().isNull());
        seen->setEditable(false);
        EXPECT_FALSE(input->editable());
        EXPECT_EQ(seen->softKeyboardType(), Text("default"));
        EXPECT_EQ(seen->autoCapitalize(), Text("sentence"));
        EXPECT_TRUE(seen->skipSymbols());
        EXPECT_TRUE(seen->hideOnMobileEnter());
        input->setHideOnMobileEnter(false);
        EXPECT_FALSE(seen->hideOnMobileEnter());
        EXPECT_EQ(handler->calls.size(), 2u) << "hideOnMobileEnter is only stored";

        input->setUnwatchAutomatically(true);
        EXPECT_TRUE(input->unwatchAutomatically());
        EXPECT_EQ(handler->calls.back(), (WatchingHandler::Call{"auto", self, true}));
        // Emptied so that the two calls counted after the block can come only from the inputs'
        // departure.
        handler->calls.clear();
        leave();
    }
    // Gone while still watched: the handler is told, so it holds no dead input.
    EXPECT_EQ(handler->calls.size(), 2u);
    // Counts matches instead of looking at a fixed index, so the order in which the two inputs go
    // does not matter.
    EXPECT_TRUE(
        std::count(handler->calls.begin(), handler->calls.end(), WatchingHandler::Call{"unwatch", seen, false}));
}

}  // namespace
}  // namespace kalvo
