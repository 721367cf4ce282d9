/*
 * Trims and restyles the framework's rich text editor in two steps, each started by a listener set
 * in the constructor. On "initialize" the parts exist and customize removes, renames and restyles
 * them; on "creationComplete" completed sets the text format and, on non-mobile builds, turns on
 * the self-drawn frame. From then on each display pass hides the framework's border and redraws
 * that frame from the text area's current bounds and styles. Focus handling is separate:
 * applyFocus places the caret and, on mobile builds, installs the click handler.
 */
#include "uikit/view/controls/KalvoRichTextEditor.h"

#include "core/features/FeatureHost.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/ui/controls/ControlSupport.h"
#include "platform/ui/skins/SkinDrawing.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Coerce.h"

namespace kalvo {

namespace {

// The seven icons: white marks on a 16 x 16 square, drawn once.
enum class Mark { Bold, Underline, AlignLeft, AlignCenter, AlignRight, AlignJustify, Bullet };

// Draws its mark in the constructor and holds no state afterwards, so a different mark needs a new
// icon.
class EditorIcon : public Sprite {
public:
    explicit EditorIcon(Mark mark) {
        Graphics& g = graphics();
        g.beginFill(0xFFFFFF);
        switch (mark) {
            case Mark::Bold:
                g.drawRect(4, 2, 3, 12);
                g.drawRect(7, 2, 4, 3);
                g.drawRect(7, 7, 5, 2);
                g.drawRect(7, 11, 5, 3);
                break;
            case Mark::Underline:
                g.drawRect(4, 2, 2, 9);
                g.drawRect(10, 2, 2, 9);
                g.drawRect(4, 10, 8, 2);
                g.drawRect(3, 14, 10, 1);
                break;
            case Mark::Bullet:
                for (double y : {3.0, 7.0, 11.0}) {
                    g.drawRect(2, y, 2, 2);
                    g.drawRect(6, y, 8, 2);
                }
                break;
            default: {
                const double widths[] = {12, 8, 12, 8};
                for (int i = 0; i < 4; ++i) {
                    // Justified lines all take the full 12; the other alignments alternate 12 and
                    // 8, so that the ragged side shows.
                    const double w = mark == Mark::AlignJustify ? 12 : widths[i];
                    const double x = mark == Mark::AlignLeft || mark == Mark::AlignJustify ? 2
                                     : mark == Mark::AlignRight                            ? 14 - w
                                                                                           : 8 - w / 2;
                    // The lines keep a margin of 2 at the sides. An 8 wide line starts at 2 when
                    // left-aligned, at 14 - 8 = 6 when right-aligned and at 8 - 4 = 4 when
                    // centred; the four tops are 2, 5.5, 9 and 12.5.
                    g.drawRect(x, 2 + i * 3.5, w, 2);
                }
            }
        }
        g.endFill();
    }
};

// Makes a new sprite on each call, so no two buttons share one icon object.
Value icon(Mark mark) {
    return Value(std::static_pointer_cast<Object>(std::make_shared<EditorIcon>(mark)));
}

// Detaches a part from whatever parent it has; a part without a parent is left as it is. The part
// must be owned by a shared_ptr, because shared_from_this is used for the removal.
void leave(UIComponent& part) {
    if (auto* parent = part.parentRaw())
        parent->removeChild(std::static_pointer_cast<DisplayObject>(part.shared_from_this()));
}

}  // namespace

KalvoRichTextEditor::KalvoRichTextEditor() : mobile_(features::on(features::mobile)) {
    // The framework reports the parts made ("initialize") and the editor complete; both once.
    listeners_.push_back(addEventListener(Text("initialize"), [this](Event& e) {
        // The target check ignores the same event when it comes from a part inside the editor.
        if (e.target() == this) customize();
    }));
    listeners_.push_back(addEventListener(Text("creationComplete"), [this](Event& e) {
        if (e.target() == this) completed();
    }));
}

KalvoRichTextEditor::~KalvoRichTextEditor() = default;

// Must run after the framework has made the parts, since it dereferences them without a check.
void KalvoRichTextEditor::customize() {
    // Part names are the editor's name plus a suffix: an editor named "bio" gets "bioTextArea";
    // without a name it is just "TextArea".
    const Text own = name().isNull() ? Text("") : name();
    auto named = [&own](UIComponent& part, const char* suffix) { part.setName(Text(own.str() + suffix)); };

    auto& area = *textArea();
    for (const char* style : {"color", "fontSize", "fontWeight", "fontStyle"}) area.clearStyle(Text(style));
    area.setStyle(Text("backgroundColor"), Value(static_cast<double>(FIELD_COLOR)));
    // This border lasts on mobile builds; on the others completed replaces it with the self-drawn
    // frame.
    area.setStyle(Text("borderStyle"), Value(Text("solid")));
    if (!mobile_) area.setStyle(Text("paddingRight"), Value(10));
    named(area, "TextArea");

    setExplicitMinWidth(0);
    setExplicitMinHeight(0);

    leave(*fontFamilyCombo());
    leave(*linkTextInput());
    leave(*italicButton());
    for (const auto& rule : rules()) leave(*rule);

    setFontSizeArray({8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24});
    auto& sizes = *fontSizeCombo();
    sizes.setEditable(false);
    sizes.setWidth(50);
    named(sizes, "FontSizeCombobox");

    const std::pair<platform::Button*, std::pair<Mark, const char*>> buttons[] = {
        {boldButton().get(), {Mark::Bold, "BoldButton"}},
        {underlineButton().get(), {Mark::Underline, "UnderlineButton"}},
        {bulletButton().get(), {Mark::Bullet, "BulletButton"}}};
    // The empty label leaves the icon as the button's sole content, which fits the fixed 24 x 24
    // size.
    for (const auto& [button, art] : buttons) {
        button->setWidth(24);
        button->setHeight(24);
        button->setLabel(Text(""));
        button->setIcon(icon(art.first));
        button->setStyleName(Text("StandardButton"));
        named(*button, art.second);
    }

    auto& align = *alignButtons();
    align.setHeight(24);
    align.setStyleName(Text("ToggleButtonBar"));
    align.setStyle(Text("buttonStyleName"), Value(Text("StandardButton")));
    align.setStyle(Text("buttonWidth"), Value(24));
    const std::pair<Mark, const char*> aligns[] = {{Mark::AlignLeft, "AlignLeft"},
                                                   {Mark::AlignCenter, "AlignCenter"},
                                                   {Mark::AlignRight, "AlignRight"},
                                                   {Mark::AlignJustify, "AlignJustify"}};
    // Icons and names are matched to the bar's buttons by position, so the table above must keep
    // the bar's order. The double bound covers a bar with fewer or more than four buttons.
    for (std::size_t i = 0; i < align.buttons().size() && i < 4; ++i) {
        align.buttons()[i]->setLabel(Text(""));
        align.buttons()[i]->setIcon(icon(aligns[i].first));
        named(*align.buttons()[i], aligns[i].second);
    }

    auto& picker = *colorPicker();
    // With the swatch hidden and the background transparent, the picker's look is left to its
    // style name, which the two roll listeners below switch.
    picker.swatch()->setVisible(false);
    picker.setStyleName(Text("kalvoColorPicker"));
    picker.setStyle(Text("backgroundAlpha"), Value(0));
    picker.setButtonMode(true);
    picker.setUseHandCursor(true);
    named(picker, "ColorPicker");
    listeners_.push_back(picker.addEventListener(
        Text(MouseEvent::ROLL_OVER), [this](Event&) { colorPicker()->setStyleName(Text("kalvoColorPickerOver")); }));
    listeners_.push_back(picker.addEventListener(
        Text(MouseEvent::ROLL_OUT), [this](Event&) { colorPicker()->setStyleName(Text("kalvoColorPicker")); }));
    if (mobile_) {
        // Pressing the arrow lets the soft keyboard close.
        listeners_.push_back(picker.downArrowButton()->addEventListener(
            Text(MouseEvent::MOUSE_DOWN),
            [this](Event&) {
                if (Stage* s = stage()) s->setFocus(nullptr);
            },
            weakOf(this)));
    }
    // White, once the framework has set its own colour.
    callLater(weakly(this, &KalvoRichTextEditor::selectWhite));
}

// Called through callLater from customize; set directly there, the white would be overwritten by
// the framework's own colour.
void KalvoRichTextEditor::selectWhite() {
    colorPicker()->setSelectedColor(0xFFFFFF);
}

void KalvoRichTextEditor::completed() {
    if (completed_) return;
    completed_ = true;
    auto& area = *textArea();
    if (!mobile_) {
        // The editor's own frame replaces the text area's border skin.
        area.setStyle(Text("borderStyle"), Value(Text("none")));
        area.setStyle(Text("backgroundAlpha"), Value(0));
        drawsFrame_ = true;
        // The frame flag is read while drawing, so a new display pass is needed for the frame to
        // appear.
        invalidateDisplayList();
    }
    if (const auto& field = area.textField()) {
        area.setStyle(Text("color"), Value(static_cast<double>(0xFFFFFF)));
        // The styles' own format first, so that it does not replace the one set here.
        area.validateProperties();
        // Starts from the field's current format, so that settings other than font, size and
        // colour are kept.
        platform::TextFormat f = field->defaultTextFormat();
        f.font = Text("kalvoFont");
        f.size = 12;
        f.color = 0xFFFFFF;
        field->setDefaultTextFormat(f);
    }
}

// The base pass comes first because the frame is drawn from the text area's position and size,
// which that pass may change.
void KalvoRichTextEditor::updateDisplayList(double w, double h) {
    RichTextEditor::updateDisplayList(w, h);
    if (border()->visible()) border()->setVisible(false);
    drawFieldFrame();
}

// Paints the frame as two filled rounded rectangles, not as a line: the border colour first, then
// the background colour one pixel further in. An area of 200 x 100 with radius 4 gets an inner
// fill of 198 x 98 with radius 3, leaving a ring one pixel wide. The graphics are cleared even
// when no frame is wanted.
void KalvoRichTextEditor::drawFieldFrame() {
    Graphics& g = graphics();
    g.clear();
    if (!drawsFrame_) return;
    const auto& area = *textArea();
    const double radius = area.getStyleNumber("cornerRadius", 0);
    const platform::CornerRadii corners{radius, radius, radius, radius};
    platform::drawRoundRect(g, area.x(), area.y(), area.width(), area.height(), corners,
                            platform::SkinFill::solid(platform::styleColor(area, "borderColor", 0x000000)));
    // The lower limits of 0 keep an area narrower than 2 pixels, or a radius below 1, from giving
    // negative sizes.
    platform::drawRoundRect(g, area.x() + 1, area.y() + 1, std::max(0.0, area.width() - 2),
                            std::max(0.0, area.height() - 2),
                            platform::CornerRadii{std::max(0.0, radius - 1), std::max(0.0, radius - 1),
                                                  std::max(0.0, radius - 1), std::max(0.0, radius - 1)},
                            platform::SkinFill::solid(platform::styleColor(area, "backgroundColor", FIELD_COLOR)));
}

// Called before "initialize", this also stops customize and completed from running. A later
// applyFocus on a mobile build installs the click handler again.
void KalvoRichTextEditor::destroy() {
    listeners_.clear();
    clickHandler_.reset();
}

// Needs the text area to exist. Builds without the mobile feature stop after the focus is set, so
// they never get a click handler.
void KalvoRichTextEditor::applyFocus() {
    auto& area = *textArea();
    area.setSelection(0, 0);
    area.setFocus();
    if (!mobile_) return;
    requestSoftKeyboard();
    // Removed and added again: installed exactly once however often the focus is applied.
    clickHandler_.reset();
    clickHandler_ = addEventListener(Text(MouseEvent::CLICK), [this](Event& e) { onClick(e); });
}

void KalvoRichTextEditor::onClick(Event& event) {
    auto* field = dynamic_cast<platform::TextField*>(event.target());
    if (!field) return;
    Stage* s = stage();
    // A field that already has the focus is left alone, so the caret stays where the user's click
    // put it.
    if (s && s->focus() == field) return;
    auto& area = *textArea();
    area.setFocus();
    requestSoftKeyboard();
    const int end = area.textField()->length();
    // An empty selection at the text's length: with 12 characters it is (12, 12), the place after
    // the last one.
    area.setSelection(end, end);
}

void KalvoRichTextEditor::requestSoftKeyboard() {
    // The device keyboard itself is the platform's; the editor records each request.
    ++softKeyboardRequests_;
}

}  // namespace kalvo
