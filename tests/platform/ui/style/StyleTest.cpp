/*
 * Covers the way of a style from sheet text to component: parsing it, finding the value that
 * applies, and telling components of a change. The fixture puts a parent and a child probe on a
 * stage; the probes record which styles they were told about and when they are measured and laid
 * out. The parser tests go straight to parseCss and look at the rules and faults it returns,
 * including for random input. The last two tests read the built-in sheet, first for its names and
 * then for the plain values a test stage puts in their place.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/ui/Probe.h"
#include "platform/ui/skins/SkinDrawing.h"
#include "platform/ui/style/BuiltinStyleSheet.h"
#include "platform/value/Object.h"
#include "support/ui/UITestStage.h"

namespace kalvo::platform {
namespace {

// A subclass, so the type selector chain has two links: "Fancy", then "UIComponent".
class Fancy : public Probe {
public:
    using Probe::Probe;
    // The static is built on the first call and links to the class info of Probe, which continues
    // the chain toward UIComponent.
    static const ClassInfo& classInfoStatic() {
        static const ClassInfo info({.qualifiedName = "kalvo.test::Fancy", .base = &Probe::classInfoStatic()});
        return info;
    }
    // Without this override a Fancy would report the class info of Probe, and its type chain would
    // not contain the name Fancy.
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

class StyleTest : public ::testing::Test {
protected:
    testing::UITestStage ui{200, 100, false};
    std::shared_ptr<Probe::Log> log = std::make_shared<Probe::Log>();
    std::shared_ptr<Probe> parent = Probe::make("parent", log);
    std::shared_ptr<Fancy> child = std::make_shared<Fancy>("child", log);

    // Joining the stage and running the first frame may already report style changes. The records
    // are emptied afterwards, so a test sees only what it causes itself.
    void SetUp() override {
        parent->addChild(child);
        ui.add(parent);
        ui.runFrames(1);
        parent->stylesChanged.clear();
        child->stylesChanged.clear();
    }
};

TEST_F(StyleTest, LookupGoesInlineClassTypeChainParentThenGlobal) {
    struct Case {
        const char* what;
        const char* sheet;
        const char* style;
        // An undefined Value means that no style is found.
        Value expected;
    };
    const Case cases[] = {
        {"global default", "global { color: 1; padding: 1; }", "color", 1},
        {"inheriting style from the parent", "global { color: 1; } .p { color: 2; }", "color", 2},
        {"non-inheriting style skips the parent", "global { padding: 1; } .p { padding: 2; }", "padding", 1},
        {"own type chain before the parent", "global { color: 1; } .p { color: 2; } UIComponent { color: 3; }", "color",
         3},
        {"own type selector before the base", "UIComponent { padding: 3; } Fancy { padding: 4; }", "padding", 4},
        {"class selector before type selectors", "Fancy { padding: 4; } .big { padding: 5; }", "padding", 5},
        {"first of several class names", ".big { padding: 5; } .small { padding: 6; }", "padding", 6},
        {"nothing anywhere", "global { color: 1; }", "padding", Value()},
    };
    parent->setStyleName(Text("p"));
    // The order in this list decides, not the order in the sheet: the case with both classes
    // writes .big first, yet expects 6 from .small.
    child->setStyleName(Text("small big"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Declarations stay in the style manager from case to case, so every selector the table
        // uses is cleared first. Otherwise the padding of an earlier .big would answer in the case
        // that expects nothing.
        for (const char* selector : {"global", "UIComponent", "Fancy", ".big", ".small", ".p"})
            ui.styles().clearStyleDeclaration(Text(selector), false);
        ASSERT_TRUE(ui.styles().loadStyleSheet(c.sheet).empty());
        Value got = child->getStyle(c.style);
        EXPECT_TRUE(strictEquals(got, c.expected) || (got.isUndefined() && c.expected.isUndefined()));
    }
    // Inline wins over everything, and clearing it falls back.
    child->setStyle(Text("padding"), 9);
    EXPECT_EQ(child->getStyle("padding").asInt(), 9);
    child->clearStyle(Text("padding"));
    // The sheet loaded last sets nothing but a global color, so with the inline value gone there
    // is no padding left to find.
    EXPECT_TRUE(child->getStyle("padding").isUndefined());
    // An inline inheriting style on the parent reaches the child.
    parent->setStyle(Text("color"), 7);
    // The global color is 1 at this point, so 7 shows that the parent is asked before the global
    // default.
    EXPECT_EQ(child->getStyle("color").asInt(), 7);
}

TEST_F(StyleTest, StyleChangedReachesWhoeverTheChangeConcerns) {
    using Names = std::vector<std::string>;
    parent->setStyle(Text("padding"), 3);
    EXPECT_EQ(parent->stylesChanged, Names{"padding"});
    EXPECT_TRUE(child->stylesChanged.empty()) << "a non-inheriting style stays with its component";

    parent->setStyle(Text("color"), 3);
    EXPECT_EQ(child->stylesChanged, Names{"color"});
    // Through plain containers at any depth, inheriting on the way up as well.
    auto outer = std::make_shared<Sprite>();
    // The two sprites between parent and deep carry no styles of their own; both the notice and
    // the lookup have to pass through them.
    auto inner = std::make_shared<Sprite>();
    auto deep = std::make_shared<Fancy>("deep", log);
    parent->addChild(outer);
    outer->addChild(inner);
    inner->addChild(deep);
    // Adding it to the tree may have reported a change already, which must not count for the next
    // check.
    deep->stylesChanged.clear();
    parent->setStyle(Text("color"), 4);
    EXPECT_EQ(deep->stylesChanged, Names{"color"});
    EXPECT_EQ(deep->getStyle("color").asInt(), 4);
    child->stylesChanged.clear();

    child->stylesChanged.clear();
    parent->setStyleName(Text("x"));
    // The empty name stands for any style, so whoever receives it has to assume that all of them
    // may differ.
    EXPECT_EQ(child->stylesChanged, Names{""}) << "a new style name may change anything below";

    parent->stylesChanged.clear();
    child->stylesChanged.clear();
    auto decl = std::make_shared<CSSStyleDeclaration>(Text(".x"));
    // The parent already has the style name x, so a declaration arriving under .x changes its
    // styles without a call on the parent.
    ui.styles().setStyleDeclaration(Text(".x"), decl);
    EXPECT_EQ(parent->stylesChanged, Names{""});
    EXPECT_EQ(child->stylesChanged, Names{""});
    decl->setStyle(Text("padding"), 4);
    // The first entry is left from registering the declaration, as the list was not cleared in
    // between; only padding is new.
    EXPECT_EQ(parent->stylesChanged, (Names{"", "padding"})) << "a held declaration tells of its changes";
    // The 3 was set inline at the start of the test and hides the 4 of the declaration.
    EXPECT_EQ(parent->getStyle("padding").asInt(), 3) << "inline still wins";

    // A style change measures and draws again.
    ui.runFrames(1);
    log->clear();
    parent->setStyle(Text("padding"), 5);
    ui.runFrames(1);
    // One measure and one layout, both of the parent. The child must not show up, because padding
    // does not inherit and nothing changed for it.
    EXPECT_EQ(*log, (Probe::Log{"measure:parent", "layout:parent 20x10"}));
}

TEST_F(StyleTest, ParsesTheSubsetIntoValues) {
    CssSheet sheet = parseCss(R"css(
        /* a comment
           over lines */
        Button, .header {
            font-size: 12px;
            alpha: 0.5;
            offset: -3;
            color: #FF8000;
            border-color: 0x00ff00;
            short-color: #abc;
            font-family: "DejaVu Sans";
            quote: 'single';
            skin: ClassReference("ButtonSkin");
            none: ClassReference(null);
            fill-colors: #FFFFFF, #000000;
            enabled: false;
            align: left
        }
    )css");
    // The message is built only when the assertion fails, and then there is an error, so front()
    // is valid.
    ASSERT_TRUE(sheet.errors.empty()) << sheet.errors.front().line << ": " << sheet.errors.front().message;
    // A selector list separated by commas stays one rule with two selectors, not two rules with
    // copied styles.
    ASSERT_EQ(sheet.rules.size(), 1u);
    const CssRule& r = sheet.rules[0];
    EXPECT_EQ(r.selectors, (std::vector<Text>{Text("Button"), Text(".header")}));
    // Names are looked up in their camel-case form, since the parser turns font-size into
    // fontSize. A missing name is reported as a failure and gives undefined, so the remaining
    // checks still run.
    auto style = [&](const char* name) {
        for (const auto& [n, v] : r.styles)
            if (n == Text(name)) return v;
        ADD_FAILURE() << "no style " << name;
        return Value();
    };
    // The unit px is dropped and leaves a plain number.
    EXPECT_EQ(style("fontSize").asInt(), 12);
    EXPECT_EQ(style("alpha").asNumber(), 0.5);
    EXPECT_EQ(style("offset").asInt(), -3);
    EXPECT_EQ(style("color").asNumber(), 0xFF8000);
    EXPECT_EQ(style("borderColor").asNumber(), 0x00FF00);
    // Each digit of the short form is doubled, so #abc reads as AABBCC.
    EXPECT_EQ(style("shortColor").asNumber(), 0xAABBCC);
    EXPECT_EQ(style("fontFamily").asText(), Text("DejaVu Sans"));
    EXPECT_EQ(style("quote").asText(), Text("single"));
    EXPECT_EQ(style("skin").asText(), Text("ButtonSkin"));
    // The bare word null gives a null value, while a quoted name gives that name as text.
    EXPECT_TRUE(style("none").isNull());
    EXPECT_FALSE(style("enabled").asBool());
    EXPECT_TRUE(style("enabled").isBool());
    // The last style of a rule needs no semicolon.
    EXPECT_EQ(style("align").asText(), Text("left"));
    // Values separated by commas become one Array in their written order.
    auto fills = style("fillColors").as<Array>();
    ASSERT_TRUE(fills);
    ASSERT_EQ(fills->length(), 2u);
    EXPECT_EQ(fills->items()[0].asNumber(), 0xFFFFFF);
    EXPECT_EQ(fills->items()[1].asNumber(), 0);
}

TEST_F(StyleTest, FaultsNameTheirLineAndTheRestStillApplies) {
    struct Case {
        const char* what;
        const char* sheet;
        int line;          // of the first fault
        // Tells how far a fault reaches: a bad value costs that one style, a bad selector its
        // whole rule, and an unclosed string ends with its line, so rule B after it still counts.
        std::size_t good;  // styles that still apply, over all rules
    };
    const Case cases[] = {
        {"bad colour", "A {\n color: #12345;\n size: 1;\n}", 2, 1},
        {"missing colon", "A {\n color 1;\n size: 2;\n}", 2, 1},
        {"unknown unit", "A { size: 3em; }\nB { size: 1; }", 1, 1},
        {"unclosed string", "A {\n name: \"abc;\n}\nB { size: 1; }", 2, 1},
        {"bad selector", "A > B { size: 1; }\nC {\n size: 2;\n}", 1, 1},
        {"unclosed comment", "A { size: 1; }\n/* never ends", 2, 1},
        {"unclosed rule", "A {\n size: 1;\n", 3, 1},
        {"garbage", "}}}\n@import x;\nA { size: 1; }", 1, 1},
        {"unknown function", "A {\n s: url(x);\n t: 1;\n}", 2, 1},
        {"binary junk", "A { s: \x01\x02; }", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CssSheet sheet = parseCss(c.sheet);
        ASSERT_FALSE(sheet.errors.empty());
        // Only the first fault is compared, as one mistake may lead to further ones.
        EXPECT_EQ(sheet.errors.front().line, c.line) << sheet.errors.front().message;
        std::size_t good = 0;
        for (const CssRule& r : sheet.rules) good += r.styles.size();
        EXPECT_EQ(good, c.good);
    }
}

TEST(CssParser, AnyInputEndsWithRulesOrFaultsNeverACrash) {
    // Sheets made of the subset's own pieces, cut and shuffled at random (a fixed seed).
    const char* pieces[] = {"A",    ".b",   ",",  "{",      "}",    ":",   ";",
                            " ",    "\n",   "/*", "*/",     "\"x",  "'",   "#",
                            "#fff", "0x",   "12", "-3.5px", "px",   "em",  "ClassReference(",
                            ")",    "true", "\\", "@",      "\x01", "\xFF"};
    uint64_t state = 42;
    // A linear congruential generator whose unsigned arithmetic wraps at 64 bits. The shift keeps
    // the upper 31 bits, because the low bits of such a generator repeat after short periods. The
    // same sheets therefore come up in every run.
    auto next = [&state] {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<uint32_t>(state >> 33);
    };
    for (int round = 0; round < 3000; ++round) {
        std::string sheet;
        // Takes 0 to 39 pieces, so the empty sheet can occur too.
        for (uint32_t n = next() % 40; n > 0; --n) sheet += pieces[next() % std::size(pieces)];
        CssSheet parsed = parseCss(sheet);
        // A fault at the end of the input may lie after the last line break, hence one more than
        // the breaks counted.
        int lines = 1 + static_cast<int>(std::count(sheet.begin(), sheet.end(), '\n'));
        for (const CssError& e : parsed.errors) {
            ASSERT_GE(e.line, 1) << sheet;
            ASSERT_LE(e.line, lines) << sheet;
            ASSERT_FALSE(e.message.empty());
        }
    }
}

TEST(BuiltinStyleSheet, ParsesCleanlyAndHoldsTheKitsNames) {
    CssSheet sheet = parseCss(builtinStyleSheet());
    ASSERT_TRUE(sheet.errors.empty()) << sheet.errors.front().line << ": " << sheet.errors.front().message;
    // No sheet is loaded here: the stage's style manager is expected to hold the built-in one from
    // the start.
    testing::UITestStage ui(10, 10, false);
    struct Case {
        const char* selector;
        const char* style;
    };
    for (Case c :
         {Case{"global", "modalTransparency"}, Case{"Button", "upSkin"}, Case{".StandardButton", "fillColors"},
          Case{".roundCloseButtonSkinMobile", "cornerRadius"}, Case{".kalvoGradient", "backgroundColorStart"},
          Case{".blackBackgroundWithAlphaDialog", "backgroundColor"}, Case{".mobileWindowPortrait", "headerHeight"},
          Case{".blackBackgroundWithWhiteBorderS", "borderAlpha"}, Case{"TitleWindow", "headerHeight"}}) {
        SCOPED_TRACE(c.selector);
        auto d = ui.styles().getStyleDeclaration(c.selector);
        ASSERT_TRUE(d);
        EXPECT_TRUE(d->hasStyle(c.style)) << c.style;
    }
}

TEST(BuiltinStyleSheet, TheTestStageFlattensEveryColourOfIt) {
    // The third argument keeps its default here, unlike on the other stages in these tests, and
    // colours, alphas and corner radii are then expected to have fixed plain values.
    testing::UITestStage ui(10, 10);
    for (const Text& selector : ui.styles().selectors()) {
        for (const auto& [name, value] : ui.styles().getStyleDeclaration(selector)->styles()) {
            SCOPED_TRACE(selector.str() + " " + name.str());
            // Gives a list of numbers, so a style with several colours, such as fillColors, has
            // each of them checked.
            std::vector<double> numbers = numbersOf(value);
            // The search respects case: it finds backgroundColor and fillColors, but the plain
            // name color needs its own comparison.
            if (name == Text("color") || name.view().find("Color") != std::string_view::npos) {
                // Without this an empty list would pass, since the loop below would compare
                // nothing.
                ASSERT_FALSE(numbers.empty());
                for (double n : numbers) EXPECT_EQ(n, testing::UITestStage::testColorFor(name.view()));
            } else if (name == Text("cornerRadius")) {
                EXPECT_EQ(value.asNumber(), 0);
            } else if (name.view().find("Alpha") != std::string_view::npos) {
                for (double n : numbers) EXPECT_EQ(n, 1);
            }
        }
    }
}

}  // namespace
}  // namespace kalvo::platform
