/*
 * Exercises buttons, labels, wrapping text and text inputs on a stage that measures real text.
 * Expected sizes are derived from what the inner text field reports, not written as fixed numbers,
 * because they depend on the font. Pointer and key input changes state at once, while skins, sizes
 * and truncation follow with a frame, so tests run one before they read those. One table-driven
 * test compares a control whose text changed with one made with that text, down to the pixels. The
 * input tests cover typing, selection, limits, composed text and the value that form checks read.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ControlsStage.h"
#include "platform/display/TextEvent.h"
#include "platform/ui/containers/Box.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/TextInput.h"

namespace kalvo::platform {
namespace {

using testing::UITestStage;

TEST(Button, StatesFollowThePointerAndAToggleFlipsOnClick) {
    ControlsStage ui(200, 100);
    auto b = ui.add(std::make_shared<Button>());
    b->setLabel(Text("OK"));
    b->move(10, 10);
    b->setWidth(80);
    b->setHeight(30);
    int changes = 0, clicks = 0;
    b->addEventListener(Text(Event::CHANGE), [&](Event&) { ++changes; }).detach();
    b->addEventListener(Text("click"), [&](Event&) { ++clicks; }).detach();
    ui.runFrames(1);
    // A pixel of the fill away from the centred label.
    auto fill = [&] {
        // The state changes with the input, but the skin is drawn again in a frame, so one runs
        // before the pixel is read. The point is 4 px inside the button, which starts at (10, 10).
        ui.runFrames(1);
        return ui.pixel(14, 14);
    };
    EXPECT_EQ(b->skinState(), "up");
    EXPECT_EQ(fill(), UITestStage::kFillColor);
    ui.moveTo(15, 15);
    EXPECT_EQ(b->skinState(), "over");
    EXPECT_EQ(fill(), UITestStage::kRollOverColor);
    ui.press(15, 15);
    EXPECT_EQ(b->skinState(), "down");
    EXPECT_EQ(fill(), UITestStage::kSelectionColor);
    // The pointer leaves while the button is held down, so the release lands outside.
    ui.moveTo(150, 80);
    ui.release(150, 80);
    EXPECT_EQ(b->skinState(), "up") << "a release off the button ends the press without a click";
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(ui.pixel(10, 10), UITestStage::kBorderColor);

    b->setToggle(true);
    ui.click(15, 15);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(b->selected());
    // The pointer is still over the button after the click, hence the selected form of "over" and
    // not of "up".
    EXPECT_EQ(b->skinState(), "selectedOver");
    EXPECT_EQ(changes, 1);
    // The count stays at 1 although the value flips, so a listener can tell the user's toggle from
    // one made by code.
    b->setSelected(false);
    EXPECT_EQ(changes, 1) << "code that sets selected sends no change";

    b->setEnabled(false);
    ui.click(15, 15);
    EXPECT_EQ(clicks, 1) << "a disabled button is never clicked";
    EXPECT_EQ(b->skinState(), "disabled");
}

TEST(Button, CentresItsIconAndLabelTogether) {
    ControlsStage ui(200, 100);
    auto b = ui.add(std::make_shared<Button>());
    auto icon = std::make_shared<Sprite>();
    icon->graphics().beginFill(0x00FF00);
    icon->graphics().drawRect(0, 0, 16, 16);
    icon->graphics().endFill();
    b->setIcon(Value(icon));
    b->setLabel(Text("Go"));
    ui.runFrames(1);
    // The label's width is known once a frame has laid the button out; the sums below are built on
    // it.
    const double labelW = b->textField()->width();
    const double gap = b->getStyleNumber("horizontalGap");  // the sheet's
    EXPECT_EQ(b->measuredWidth(), 10 + 16 + gap + labelW + 10) << "paddings, icon, gap, label";
    // The 40 extra pixels are split into 20 on each side, so the icon moves from its padding of 10
    // to 30, and the label keeps its gap to the icon.
    b->setWidth(b->measuredWidth() + 40);
    ui.runFrames(1);
    EXPECT_EQ(icon->x(), 10 + 20) << "the extra room split on both sides";
    EXPECT_EQ(b->textField()->x(), icon->x() + 16 + gap);
    // Half a pixel is rounded, so the icon stays on whole pixels at an odd height.
    EXPECT_EQ(icon->y(), std::round((b->height() - 16) / 2));
    EXPECT_EQ(ui.pixel(static_cast<int>(icon->x()) + 8, static_cast<int>(icon->y()) + 8), 0x00FF00u);
}

// Just the "over" state has a skin of its own, so the others fall back to the drawn one and
// currentSkin() is null for them.
TEST(Button, NamedSkinsReplaceTheDrawnOne) {
    ControlsStage ui(200, 100);
    auto b = ui.add(std::make_shared<Button>());
    auto overSkin = std::make_shared<Sprite>();
    overSkin->graphics().beginFill(0x336699);
    // Drawn at 10 x 10 while the button is 60 x 20, so the pixel read at (58, 18) has this colour
    // only if the skin is stretched.
    overSkin->graphics().drawRect(0, 0, 10, 10);
    b->setStyle(Text("overSkin"), Value(overSkin));
    b->setWidth(60);
    b->setHeight(20);
    ui.runFrames(1);
    EXPECT_EQ(b->currentSkin(), nullptr);
    ui.moveTo(5, 5);
    ui.runFrames(1);
    EXPECT_EQ(b->currentSkin(), overSkin);
    EXPECT_EQ(ui.pixel(58, 18), 0x336699u) << "the skin is stretched over the button";
    ui.moveTo(150, 80);
    ui.runFrames(1);
    EXPECT_EQ(b->currentSkin(), nullptr);
    // Once its state is left, the skin is taken off the display list and not merely hidden.
    EXPECT_EQ(overSkin->parent(), nullptr);
}

TEST(Label, TruncatesToItsWidthAndShowsTheWholeTextWhenWideAgain) {
    ControlsStage ui(400, 100);
    auto l = ui.add(std::make_shared<Label>());
    const Text full("A rather long label that cannot fit");
    l->setText(full);
    ui.runFrames(1);
    // The measured width of the whole text, used below as a width that just fits it.
    double wide = l->measuredWidth();
    EXPECT_FALSE(l->isTruncated());
    EXPECT_EQ(l->textField()->text(), full);

    l->setWidth(80);
    ui.runFrames(1);
    ASSERT_TRUE(l->isTruncated());
    std::string shown = l->textField()->text().str();
    EXPECT_TRUE(shown.ends_with("...")) << shown;
    // Without the three dots the shown text must be a beginning of the full one, so the cut is
    // made at the end.
    EXPECT_TRUE(full.view().starts_with(shown.substr(0, shown.size() - 3))) << shown;
    // The field keeps a gutter on both sides of its text, so the text itself has 80 less two
    // gutters.
    EXPECT_LE(l->textField()->textWidth() + 2 * TextField::kGutter, 80);
    EXPECT_EQ(l->text(), full) << "the property keeps the whole text";
    EXPECT_EQ(l->toolTip(), full) << "the whole text as the tooltip";

    l->setWidth(wide);
    ui.runFrames(1);
    EXPECT_FALSE(l->isTruncated());
    EXPECT_EQ(l->textField()->text(), full);
    EXPECT_TRUE(l->toolTip().empty());

    // From here the label has a tooltip set by code, and truncating must not overwrite it as it
    // filled the empty one before.
    l->setToolTip(Text("own"));
    l->setWidth(80);
    ui.runFrames(1);
    EXPECT_TRUE(l->isTruncated());
    EXPECT_EQ(l->toolTip(), "own") << "a tooltip of its own stays";

    l->setTruncateToFit(false);
    l->setWidth(80);
    ui.runFrames(1);
    EXPECT_EQ(l->textField()->text(), full) << "without truncateToFit the text is clipped, not cut";
}

TEST(TextControl, MeasuresTheHeightOfItsTextAtItsWidth) {
    ControlsStage ui(400, 300);
    auto t = ui.add(std::make_shared<TextControl>());
    t->setText(Text("one two three four five six seven eight nine ten eleven twelve"));
    ui.runFrames(1);
    double oneLine = t->measuredHeight();
    EXPECT_EQ(t->textField()->numLines(), 1) << "without a width the text keeps to one line";

    t->setWidth(80);
    ui.runFrames(1);
    EXPECT_GT(t->textField()->numLines(), 2);
    // One line measures its line height h plus two gutters g, so two lines take 2h + 2g, which is
    // twice the one-line measure less 2g. Wrapped text of three or more lines must exceed that.
    EXPECT_GT(t->measuredHeight(), 2 * oneLine - 2 * TextField::kGutter);
    EXPECT_EQ(t->height(), t->measuredHeight()) << "its height fits the wrapped text";
    EXPECT_EQ(t->measuredMinHeight(), t->measuredHeight()) << "an explicit width: the minimum is the measure";
}

TEST(TextControl, TakesItsWidthFromItsLayoutWithAPercentWidth) {
    // A parent that gives its child 90 pixels and the height the child measures.
    class Holder : public UIComponent {
    protected:
        // The height comes from the child's own measure, so the child has to measure again once it
        // knows it is 90 wide, and this has to run again with the new height.
        void updateDisplayList(double, double) override {
            for (const auto& child : children())
                if (auto* c = dynamic_cast<UIComponent*>(child.get())) c->setActualSize(90, c->measuredHeight());
        }
    };
    ControlsStage ui(400, 300);
    auto holder = ui.add(std::make_shared<Holder>());
    auto t = std::make_shared<TextControl>();
    t->setPercentWidth(100);
    t->setText(Text("one two three four five six seven eight nine ten eleven twelve"));
    holder->addChild(t);
    // Validated by hand, before a layout has given the text a width. With a percent width the text
    // cannot know where to wrap, so it measures as 0 rather than as one long line.
    t->validateProperties();
    t->validateSize();
    EXPECT_EQ(t->measuredWidth(), 0) << "no width before the first layout";
    EXPECT_EQ(t->measuredHeight(), 0);
    // Several frames leave room for the width to arrive, the text to be measured at it and the
    // holder to pass on the new height.
    ui.runFrames(3);
    EXPECT_EQ(t->lastLayoutWidth(), 90);
    EXPECT_GT(t->textField()->numLines(), 2);
    EXPECT_EQ(t->height(), t->measuredHeight()) << "measured again at the width it got";
    EXPECT_GE(t->measuredHeight(), t->textField()->textHeight());
}

// Texts that arrive after a window opened (names, counts, prices): a control laid out with one
// text and given another must measure, lay out and draw as one made with the second text.
struct TextChangeCase {
    const char* name;
    // The control, and what goes on the stage (the control or a container holding it).
    std::function<std::pair<UIComponentPtr, UIComponentPtr>()> build;
    // Whether the second text wraps (a width too narrow for it); otherwise it keeps to one line.
    bool wraps = false;
};

// Whatever is not a Button is cast to Label unchecked, so the table may build just buttons and
// controls derived from Label; another kind needs its own branch here and in fieldOf.
void showText(UIComponent& c, const Text& t) {
    if (auto* b = dynamic_cast<Button*>(&c)) return b->setLabel(t);
    static_cast<Label&>(c).setText(t);
}

const TextField& fieldOf(const UIComponent& c) {
    if (auto* b = dynamic_cast<const Button*>(&c)) return *b->textField();
    return *static_cast<const Label&>(c).textField();
}

// For a control without a container: it is both the one tested and the one put on the stage.
template <class T>
std::pair<UIComponentPtr, UIComponentPtr> alone(std::shared_ptr<T> c) {
    return {c, c};
}

// The box is a container: its children go into its content.
template <class T>
std::pair<UIComponentPtr, UIComponentPtr> inside(std::shared_ptr<Box> holder, std::shared_ptr<T> c) {
    holder->addChild(c);
    return {c, holder};
}

// Returns the same control, so that the style can be set inside an expression of the table.
template <class T>
std::shared_ptr<T> centred(std::shared_ptr<T> c) {
    c->setStyle(Text("textAlign"), Value(Text("center")));
    return c;
}

// The test calls each build function twice and needs two independent controls, so the functions
// make new objects on every call. The widths are chosen against the long text: it fits on one line
// in 360 pixels and wraps in 120.
const TextChangeCase kTextChangeCases[] = {
    {"label on the stage", [] { return alone(std::make_shared<Label>()); }},
    {"label in a box", [] { return inside(std::make_shared<HBox>(), std::make_shared<Label>()); }},
    {"centred label measured in a box",
     [] { return inside(std::make_shared<VBox>(), centred(std::make_shared<Label>())); }},
    {"centred label with a width",
     [] {
         auto l = centred(std::make_shared<Label>());
         l->setWidth(360);
         return alone(l);
     }},
    {"centred text at its box's width",
     [] {
         auto box = std::make_shared<VBox>();
         box->setWidth(360);
         auto t = centred(std::make_shared<TextControl>());
         t->setPercentWidth(100);
         return inside(box, t);
     }},
    {"centred text with a narrow width wraps",
     [] {
         auto t = centred(std::make_shared<TextControl>());
         t->setWidth(120);
         return alone(t);
     },
     true},
    {"centred button label", [] { return alone(centred(std::make_shared<Button>())); }},
};

// The columns of the stage's drawing where the rectangle holds text (dark pixels).
std::pair<int, int> inkColumns(const BitmapData& screen, const Rectangle& r) {
    // Both stay -1 when no dark pixel is found. The last column is included: ink in columns 12 to
    // 30 gives {12, 30}, a width of 30 + 1 - 12 = 19.
    int first = -1, last = -1;
    for (int x = int(r.x); x < int(r.x + r.width); ++x)
        for (int y = int(r.y); y < int(r.y + r.height); ++y) {
            const uint32_t c = screen.getPixel(x, y);
            // All three channels must be dark, so the pale edge pixels of smoothed glyphs do not
            // count and the ink can come out slightly narrower than the measured text.
            if (((c >> 16) & 0xFF) < 0x60 && ((c >> 8) & 0xFF) < 0x60 && (c & 0xFF) < 0x60) {
                if (first < 0) first = x;
                last = x;
                // One dark pixel settles the column.
                break;
            }
        }
    return {first, last};
}

// Both controls come from the same build function and differ only in when the long text arrives,
// so a size, line break or drawing left over from the short text shows up as a difference between
// them.
TEST(Label, ATextChangedAfterTheFirstLayoutIsLaidOutAndDrawnAnew) {
    const Text before("Bob");
    const Text after("Bob the Builder has 12345 coins to spend");
    for (const TextChangeCase& c : kTextChangeCases) {
        SCOPED_TRACE(c.name);
        ControlsStage ui(400, 200);
        // One laid out with a short text; one with the long text from the start, set before it
        // is on the stage.
        auto [changed, changedHolder] = c.build();
        showText(*changed, before);
        ui.add(changedHolder);
        auto [fresh, freshHolder] = c.build();
        showText(*fresh, after);
        // Keeps the two apart on the 200-pixel-high stage, with the same x so that their pixels
        // can be compared column by column.
        freshHolder->move(0, 100);
        ui.add(freshHolder);
        // Lets the short text settle fully, so that the change below meets a finished layout;
        // after the change a single frame has to be enough.
        ui.runFrames(3);
        const double shortWidth = changed->width();
        // The long text comes; one frame lays it out.
        showText(*changed, after);
        ui.runFrames(1);

        const TextField& field = fieldOf(*changed);
        EXPECT_EQ(field.text(), after);
        EXPECT_EQ(changed->measuredWidth(), fresh->measuredWidth());
        EXPECT_EQ(changed->measuredHeight(), fresh->measuredHeight());
        EXPECT_EQ(changed->width(), fresh->width());
        EXPECT_EQ(changed->height(), fresh->height());
        if (c.wraps) {
            EXPECT_GT(field.numLines(), 1) << "a narrow width still wraps";
            EXPECT_EQ(changed->width(), 120);
        } else {
            EXPECT_EQ(field.numLines(), 1) << "no wrap where the text fits";
            // NaN stands for a width that is not set. Controls with a fixed or percent width keep
            // it, so growth is expected only of those sized by their text.
            if (std::isnan(changed->explicitWidth()) && std::isnan(changed->percentWidth())) {
                EXPECT_GT(changed->width(), shortWidth + 100) << "the control grows with its text";
            }
            // The text width is rounded up and both gutters are added; a field narrower than that
            // could wrap or clip the line's last word.
            EXPECT_GE(field.fieldWidth(), std::ceil(field.textWidth()) + 2 * TextField::kGutter)
                << "the box holds the whole line";
        }
        if (auto* l = dynamic_cast<Label*>(changed.get())) {
            EXPECT_FALSE(l->isTruncated());
        }

        // Drawn as the fresh one, and centred where the text is centred.
        auto screen = ui.render();
        // Bounds in the stage's coordinates, as the control may sit inside a box while the pixels
        // are read from the whole stage.
        const Rectangle area = changed->getBounds(&ui.stage());
        const Rectangle freshArea = fresh->getBounds(&ui.stage());
        // An empty area would have no pixels to compare and would pass unnoticed.
        ASSERT_GT(area.width, 0);
        // Counts pixels that differ at the same offset within both areas; each comparison adds 0
        // or 1.
        int differing = 0;
        for (int y = 0; y < int(area.height); ++y)
            for (int x = 0; x < int(area.width); ++x)
                differing += screen->getPixel(int(area.x) + x, int(area.y) + y) !=
                             screen->getPixel(int(freshArea.x) + x, int(freshArea.y) + y);
        EXPECT_EQ(differing, 0) << "pixels that differ from the control made with the text";
        const auto [first, last] = inkColumns(*screen, area);
        ASSERT_GE(first, 0) << "the text is drawn";
        if (!c.wraps) {
            // The tolerance covers the space at the ends of glyphs and the smoothed edges that are
            // not counted as ink.
            EXPECT_NEAR(last + 1 - first, field.textWidth(), 3) << "the whole line is drawn";
            if (changed->getStyle("textAlign").asText() == "center") {
                // The middle of the ink against the middle of the control: columns 100 to 259 give
                // (100 + 259 + 1) / 2 = 180, the middle of a control 360 wide at x 0.
                EXPECT_NEAR((first + last + 1) / 2.0, area.x + area.width / 2, 2) << "centred in the width it has";
            }
        }
    }
}

TEST(Label, EventLinksDispatchALinkEventAndTakeTheSheetsColours) {
    ControlsStage ui(400, 100);
    auto t = ui.add(std::make_shared<TextControl>());
    auto sheet = std::make_shared<TextStyleSheet>();
    sheet->setStyle("a:link", {{"color", Text("#0000FF")}, {"textDecoration", Text("none")}});
    sheet->setStyle("a:hover", {{"color", Text("#FF0000")}, {"textDecoration", Text("underline")}});
    t->setStyleSheet(sheet);
    // Two links, of which just the first has the "event:" prefix; the text after the prefix is
    // what the link event carries.
    t->setHtmlText(Text("Go <a href=\"event:openProfile\">PROFILE</a> or <a href=\"http://x.test/\">WEB</a>"));
    t->setWidth(300);
    ui.runFrames(1);
    std::vector<std::string> links;
    t->addEventListener(Text(TextEvent::LINK), [&](Event& e) {
         links.push_back(static_cast<TextEvent&>(e).text.str());
     }).detach();

    const TextField& f = *t->textField();
    // The format a character is drawn in: the field applies the sheet's link rules as it draws.
    auto shownFormat = [&](int index) {
        // A run covers begin up to but not including end; an index outside the runs gets a default
        // format.
        for (const TextField::Run& r : f.displayedRuns())
            if (index >= r.begin && index < r.end) return r.format;
        return TextFormat{};
    };
    // Searched in UTF-16, so that the positions found count the same units as the field's run and
    // caret indices.
    std::u16string shown = f.utf16();
    int profile = static_cast<int>(shown.find(u"PROFILE"));
    int web = static_cast<int>(shown.find(u"WEB"));
    EXPECT_EQ(shownFormat(profile).color, 0x0000FFu);
    EXPECT_EQ(shownFormat(0).color, UITestStage::kTextColor) << "plain text keeps its colour";

    auto middleOf = [&](int index) {
        // A character lies between the caret places before and after it, so their middle is a
        // point well inside it. The result is in the control's coordinates, and callers add the
        // control's position.
        Rectangle a = f.caretBounds(index), b = f.caretBounds(index + 1);
        return Point{f.x() + (a.x + b.x) / 2, f.y() + a.y + a.height / 2};
    };
    Point overProfile = middleOf(profile + 2);
    // Hovering changes the displayed format without a frame being run.
    ui.moveTo(t->x() + overProfile.x, t->y() + overProfile.y);
    EXPECT_EQ(shownFormat(profile).color, 0xFF0000u) << "a:hover under the pointer";
    EXPECT_EQ(shownFormat(profile).underline, true);
    EXPECT_EQ(shownFormat(web).color, 0x0000FFu) << "only the link under the pointer";
    ui.click(t->x() + overProfile.x, t->y() + overProfile.y);
    Point overWeb = middleOf(web + 1);
    ui.click(t->x() + overWeb.x, t->y() + overWeb.y);
    Point overPlain = middleOf(0);
    // The third click is on plain text and the second on the web link, so the list must still hold
    // one entry. It also takes the pointer off both links.
    ui.click(t->x() + overPlain.x, t->y() + overPlain.y);
    EXPECT_EQ(links, std::vector<std::string>{"openProfile"}) << "only \"event:\" links, only on a link";
    EXPECT_EQ(shownFormat(profile).color, 0x0000FFu) << "a:link again once the pointer left";
}

TEST(TextInput, EditsBySyntheticKeysAndPointer) {
    ControlsStage ui(400, 100);
    auto in = ui.add(std::make_shared<TextInput>());
    in->move(10, 10);
    int changes = 0, enters = 0;
    in->addEventListener(Text(Event::CHANGE), [&](Event& e) {
          // Listeners get the control as the target, not the text field inside it that is being
          // edited.
          EXPECT_EQ(e.target(), in.get());
          ++changes;
      }).detach();
    in->addEventListener(Text(TextInput::ENTER), [&](Event&) { ++enters; }).detach();
    ui.runFrames(1);
    EXPECT_EQ(in->width(), TextInput::kDefaultWidth);

    // Typed keys go to the focused object, so the input needs the focus before type().
    in->setFocus();
    ui.type("hello");
    EXPECT_EQ(in->text(), "hello");
    EXPECT_EQ(changes, 5);
    // Shift with the left arrow selects back from the caret; typing replaces the selection.
    ui.key(37, 0, {.shift = true});
    ui.key(37, 0, {.shift = true});
    EXPECT_EQ(in->selectionBeginIndex(), 3);
    EXPECT_EQ(in->selectionEndIndex(), 5);
    ui.type("p!");
    EXPECT_EQ(in->text(), "help!");
    ui.key(13, 13);
    EXPECT_EQ(enters, 1);

    // A click places the caret where it lands.
    const TextField& f = *in->textField();
    Rectangle at1 = f.caretBounds(1);
    // The caret bounds are in the field's coordinates, so the field's position and the input's own
    // 10 are added. One pixel to the right is still nearer to place 1 than to place 2.
    ui.click(10 + f.x() + at1.x + 1, 10 + f.y() + at1.y + at1.height / 2);
    EXPECT_EQ(f.caretIndex(), 1);

    in->setText(Text(""));
    in->setRestrict(Text("0-9"));
    in->setMaxChars(4);
    int before = changes;
    // The letters are dropped and do not count towards the limit: 1, 2, 3 and 4 fill the four
    // places and 5 is refused.
    ui.type("1a2b345");
    EXPECT_EQ(in->text(), "1234") << "restrict drops letters, maxChars the fifth digit";
    EXPECT_GT(changes, before);
    // Text set by code passes both limits, with its letters and its length beyond four.
    in->setText(Text("code is not held"));
    EXPECT_EQ(in->text(), "code is not held");

    // Lifts both limits, since the composed text below is not made of digits; 0 means no maximum.
    in->setRestrict(std::nullopt);
    in->setMaxChars(0);
    in->setText(Text(""));
    in->setFocus();
    ui.stage().composition(Text("ka"));
    ui.stage().composition(Text("kan"));
    EXPECT_EQ(in->text(), "") << "composed text joins only when committed";
    // The composition ends with an empty string, and the committed text then arrives as ordinary
    // text input.
    ui.stage().composition(Text(""));
    ui.stage().textInput(Text("漢"));
    EXPECT_EQ(in->text(), "漢");

    in->setEditable(false);
    ui.type("x");
    EXPECT_EQ(in->text(), "漢");
}

// A form's validators read the value "text" of their field: it follows typed keys, code that sets
// the text, and the start, so a check never judges a stale or missing text.
TEST(TextInput, AnswersItsTextAsTheValueText) {
    ControlsStage ui(400, 100);
    auto in = ui.add(std::make_shared<TextInput>());
    ui.runFrames(1);
    // Asks again on each call, so every check sees the value as it is at that moment.
    auto answered = [&] { return in->value(Text(TextInput::TEXT_PROPERTY)); };
    // A value that is not text is treated as empty here, so the start is compared without
    // requiring a type; after typing it must be text.
    EXPECT_EQ(answered().isText() ? answered().asText().str() : "", in->text().str()) << "at the start";
    in->setFocus();
    ui.type("Den");
    ASSERT_TRUE(answered().isText());
    EXPECT_EQ(answered().asText(), "Den");
    ui.key(8, 8);
    EXPECT_EQ(answered().asText(), "De") << "a deletion";
    in->setText(Text("Set by code"));
    EXPECT_EQ(answered().asText(), "Set by code");
    EXPECT_TRUE(in->value(Text("selected")).isNull()) << "other values stay as they were";
}

// The same key that sends ENTER from a single-line input must here write a line break into the
// text and leave the ENTER count at 0.
TEST(TextArea, EnterStartsANewLineAndTheTextWraps) {
    ControlsStage ui(400, 200);
    auto area = ui.add(std::make_shared<TextArea>());
    int enters = 0;
    area->addEventListener(Text(TextInput::ENTER), [&](Event&) { ++enters; }).detach();
    area->setWidth(100);
    ui.runFrames(1);
    // No height is set, so this is the area's own default, which must leave room for more than two
    // lines while the area is still empty.
    EXPECT_GT(area->height(), 2 * area->textField()->getLineMetrics(0).height);
    area->setFocus();
    ui.type("ab");
    ui.key(13, 13);
    ui.type("cd");
    EXPECT_EQ(area->text(), "ab\ncd");
    EXPECT_EQ(enters, 0);
}

}  // namespace
}  // namespace kalvo::platform
