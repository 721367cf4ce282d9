/*
 * Builds a titled container out of ordinary content plus raw children that stay out of its layout:
 * a header band with the title field, and a decoration layer kept on top. The header's height is
 * reported as the top border, which is how the content comes to lie below it, and the same height
 * centres the title and the close button. The title window adds that button and dragging to the
 * header through the overridable createChildren and layoutChrome steps, each of which runs the
 * panel's own step first. Setters work before the children exist, since the values are stored and
 * applied on creation.
 */
#include "platform/ui/containers/Panel.h"

#include <algorithm>

#include "platform/display/MouseEvent.h"
#include "platform/display/Stage.h"
#include "platform/ui/containers/Box.h"
#include "platform/ui/containers/ClassInfoFor.h"
#include "platform/ui/skins/ProgrammaticSkin.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Coerce.h"
#include "platform/value/Object.h"

namespace kalvo::platform {

namespace {

// The casts are unchecked, so these accessors may only be given a Panel or a subclass. Setting
// goes through setTitle, so it also ends a declared title.
const PropertyInfo kPanelProperties[] = {
    {"title", "String", true, [](const Object& o) { return Value(static_cast<const Panel&>(o).title()); },
     [](Object& o, const Value& v) { static_cast<Panel&>(o).setTitle(toDisplayText(v)); }},
};

const PropertyInfo kTitleWindowProperties[] = {
    {"showCloseButton", "Boolean", true,
     [](const Object& o) { return Value(static_cast<const TitleWindow&>(o).showCloseButton()); },
     [](Object& o, const Value& v) { static_cast<TitleWindow&>(o).setShowCloseButton(toBoolean(v)); }},
};

}  // namespace

// --- header and chrome

void PanelTitleBar::updateDisplayList(double w, double h) {
    // The owner's "headerColors" from top to bottom: one colour, or a gradient of them.
    graphics().clear();
    // The colours are styles of the panel, not of the bar, so a bar without a parent has nothing
    // to draw with and stays cleared.
    UIComponent* owner = parentComponent();
    if (!owner) return;
    SkinFill fill = skinFillFromStyles(*owner, "headerColors", "headerAlphas");
    fill.rotationDegrees = 90;
    drawRoundRect(graphics(), 0, 0, w, h, {}, fill);
}

ChromeLayer::ChromeLayer() {
    setClipContent(false);
    setHorizontalScrollPolicy(ScrollPolicy::Off);
    setVerticalScrollPolicy(ScrollPolicy::Off);
}

// With no skin the layer has no border or background that could cover the content beneath it.
std::shared_ptr<UIComponent> ChromeLayer::makeBorderSkin() {
    return nullptr;
}

// --- panel

Panel::Panel() = default;

// Class info written by hand: its property table is code.
const ClassInfo& Panel::classInfoStatic() {
    static const ClassInfo info({
        .qualifiedName = "Panel",
        .base = &Container::classInfoStatic(),
        .factory = [] { return std::static_pointer_cast<Object>(std::make_shared<Panel>()); },
        .properties = kPanelProperties,
    });
    return info;
}

// The header parts go into rawChildren(), apart from the content, and are excluded from layout
// because layoutChrome places them. The title field exists before applyTitleFormat runs, which
// gives it a title set earlier.
void Panel::createChildren() {
    Container::createChildren();
    titleBar_ = std::make_shared<PanelTitleBar>();
    titleBar_->setIncludeInLayout(false);
    rawChildren().addChild(titleBar_);
    titleField_ = std::make_shared<TextField>();
    titleField_->setSelectable(false);
    // The field takes no mouse input, so a press on the title text counts as one on the header and
    // can start a title window's drag.
    titleField_->setMouseEnabled(false);
    titleField_->setAutoSize(TextFieldAutoSize::Left);
    titleBar_->addChild(titleField_);
    applyTitleFormat();
    chrome_ = std::make_shared<ChromeLayer>();
    chrome_->setIncludeInLayout(false);
    rawChildren().addChild(chrome_);
}

void Panel::applyTitleFormat() {
    // Styles can change before createChildren has made the field; createChildren calls this again.
    if (!titleField_) return;
    // Starts from the field's current format, so a style that is absent or of the wrong kind
    // leaves that attribute as it was. Bold is set regardless of styles.
    TextFormat f = titleField_->defaultTextFormat();
    if (Value v = getStyle("fontFamily"); v.isText()) f.font = v.asText();
    if (Value v = getStyle("fontSize"); v.isNumber()) f.size = v.asNumber();
    if (std::vector<uint32_t> c = colorsOf(getStyle("color")); !c.empty()) f.color = c.front();
    f.bold = true;
    titleField_->setDefaultTextFormat(f);
    titleField_->setText(title_);
}

void Panel::styleChanged(const Text& name) {
    Container::styleChanged(name);
    applyTitleFormat();
}

void Panel::setTitle(const Text& t) {
    // Dropping the binding first keeps a later change of the runtime's texts from overwriting the
    // title given here.
    declaredTitle_ = BoundText();
    showTitle(t);
}

void Panel::setTitle(texts::TextRef<0> t) {
    // The callback goes to showTitle and not to setTitle, which would replace the very binding
    // that is calling.
    declaredTitle_ = BoundText(t, [this](const Text& shown) { showTitle(shown); });
}

void Panel::showTitle(const Text& t) {
    // Null is stored as empty text, so title_ is never null after a call and a null title on an
    // untitled panel is compared as empty text.
    Text next = t.isNull() ? Text("") : t;
    if (next == title_) return;
    title_ = next;
    if (titleField_) titleField_->setText(title_);
    invalidateSize();
    invalidateDisplayList();
}

void Panel::setLayout(PanelLayout l) {
    if (l == layout_) return;
    layout_ = l;
    invalidateSize();
    invalidateDisplayList();
}

double Panel::getHeaderHeight() const {
    double styled = getStyleNumber("headerHeight");
    // An unset or infinite style falls through to the title's height, while a negative one counts
    // as 0. With no style and a field 18 high the header is 26; before the field exists it is just
    // the padding.
    if (std::isfinite(styled)) return std::max(0.0, styled);
    return (titleField_ ? titleField_->fieldHeight() : 0) + HEADER_PADDING;
}

EdgeMetrics Panel::borderMetrics() const {
    EdgeMetrics m = Container::borderMetrics();
    // The header covers the top border instead of adding to it: a border of 1 and a header of 26
    // give 26, not 27.
    m.top = std::max(m.top, getHeaderHeight());
    return m;
}

void Panel::measure() {
    Container::measure();
    // Wide enough for the title as well.
    if (titleField_ && !title_.empty())
        setMeasuredWidth(std::max(measuredWidth(), titleField_->fieldWidth() + 2 * TITLE_X));
}

ContentSize Panel::measureContent() {
    switch (layout_) {
        case PanelLayout::Vertical:
        case PanelLayout::Horizontal: {
            BoxDirection d = layout_ == PanelLayout::Vertical ? BoxDirection::Vertical : BoxDirection::Horizontal;
            return measureBox(contentLayoutChildren(), boxSettingsFromStyles(*this, d));
        }
        case PanelLayout::Absolute:
            break;
    }
    // Absolute layout ends up here, both in measuring and in layoutContent; the two switches must
    // pair the same layouts with the same helpers, or the measured size won't fit the result.
    return measureCanvas(contentLayoutChildren());
}

void Panel::layoutContent(double w, double h) {
    switch (layout_) {
        case PanelLayout::Vertical:
        case PanelLayout::Horizontal: {
            BoxDirection d = layout_ == PanelLayout::Vertical ? BoxDirection::Vertical : BoxDirection::Horizontal;
            layoutBox(contentLayoutChildren(), boxSettingsFromStyles(*this, d), w, h);
            return;
        }
        case PanelLayout::Absolute:
            break;
    }
    layoutCanvas(contentLayoutChildren(), w, h);
}

void Panel::updateDisplayList(double w, double h) {
    Container::updateDisplayList(w, h);
    // Virtual, so this one call also places the parts a subclass adds to the header.
    layoutChrome(w, h);
    // The chrome level stays above the content, the header and the scroll bars.
    if (chrome_) {
        DisplayObjectPtr layer = chrome_;
        // Children added since the last pass may lie above the layer. The index is compared first
        // so that the child list is reordered only when needed.
        if (rawChildren().getChildIndex(layer) != rawChildren().numChildren() - 1)
            rawChildren().setChildIndex(layer, rawChildren().numChildren() - 1);
        chrome_->move(0, 0);
        chrome_->setActualSize(w, h);
    }
}

void Panel::layoutChrome(double w, double) {
    // One check covers both parts, as createChildren makes the title field right after the bar.
    if (!titleBar_) return;
    const double hh = getHeaderHeight();
    titleBar_->move(0, 0);
    titleBar_->setActualSize(w, hh);
    titleField_->setX(TITLE_X);
    // Relative to the bar, the field's parent: a header of 26 and a field of 18 give 4. A field
    // taller than the header starts at 0 instead of above it.
    titleField_->setY(std::max(0.0, (hh - titleField_->fieldHeight()) / 2));
}

// --- close button

TitleWindowCloseButton::TitleWindowCloseButton() {
    setButtonMode(true);
    setUseHandCursor(true);
}

void TitleWindowCloseButton::measure() {
    setMeasuredWidth(SIZE);
    setMeasuredHeight(SIZE);
}

void TitleWindowCloseButton::updateDisplayList(double w, double h) {
    Graphics& g = graphics();
    g.clear();
    drawButtonSkin(g, *this, "upSkin", w, h);
    std::vector<uint32_t> color = colorsOf(getStyle("color"));
    g.lineStyle(2, color.empty() ? 0 : color.front());
    g.moveTo(w * 0.3, h * 0.3);
    g.lineTo(w * 0.7, h * 0.7);
    g.moveTo(w * 0.7, h * 0.3);
    g.lineTo(w * 0.3, h * 0.7);
}

// --- title window

TitleWindow::TitleWindow() = default;
TitleWindow::~TitleWindow() = default;

// Class info written by hand: its property table is code.
const ClassInfo& TitleWindow::classInfoStatic() {
    static const ClassInfo info({
        .qualifiedName = "TitleWindow",
        .base = &Panel::classInfoStatic(),
        .factory = [] { return std::static_pointer_cast<Object>(std::make_shared<TitleWindow>()); },
        .properties = kTitleWindowProperties,
    });
    return info;
}

void TitleWindow::createChildren() {
    Panel::createChildren();
    closeButton_ = std::make_shared<TitleWindowCloseButton>();
    // Applies a setShowCloseButton made before the button existed. The button is created either
    // way and merely hidden, so toggling it later needs no new child.
    closeButton_->setVisible(showCloseButton_);
    closeButton_->setIncludeInLayout(false);
    titleBar()->addChild(closeButton_);
    // Held by the parts for their life, called only while this window lives.
    closeButton_
        ->addEventListener(
            Text(MouseEvent::CLICK), [this](Event&) { dispatchEvent(std::make_shared<Event>(Text(CLOSE))); },
            weakOf(this))
        .detach();
    titleBar()
        ->addEventListener(
            Text(MouseEvent::MOUSE_DOWN), [this](Event& e) { onHeaderPress(static_cast<MouseEvent&>(e)); },
            weakOf(this))
        .detach();
}

void TitleWindow::setShowCloseButton(bool v) {
    if (v == showCloseButton_) return;
    showCloseButton_ = v;
    if (closeButton_) closeButton_->setVisible(v);
    invalidateDisplayList();
}

void TitleWindow::layoutChrome(double w, double h) {
    Panel::layoutChrome(w, h);
    if (!closeButton_) return;
    const double bw = closeButton_->getExplicitOrMeasuredWidth();
    const double bh = closeButton_->getExplicitOrMeasuredHeight();
    const double hh = getHeaderHeight();
    closeButton_->setActualSize(bw, bh);
    // Right-aligned inside the border with 4 to spare: a window 300 wide with a right border of 1
    // and a button of 16 puts it at 279. The position is in the title bar's space, which starts at
    // the window's own corner and has its full width.
    closeButton_->move(w - Container::borderMetrics().right - bw - 4, std::max(0.0, (hh - bh) / 2));
}

void TitleWindow::onHeaderPress(MouseEvent& e) {
    if (!enabled() || !isPopUp()) return;
    // A press on the close button, or on anything inside it, must stay a click and not begin a
    // move.
    if (auto* target = dynamic_cast<DisplayObject*>(e.target());
        target && closeButton_ && (target == closeButton_.get() || closeButton_->contains(target)))
        return;
    startDragging(e);
}

Point TitleWindow::toParent(double stageX, double stageY) const {
    // x() and y() are in the parent's space, so pointer positions must be converted to it before
    // they are compared. Without a parent the stage point is used as it is.
    if (DisplayObjectContainer* p = parentRaw()) return p->globalToLocal({stageX, stageY});
    return {stageX, stageY};
}

void TitleWindow::startDragging(MouseEvent& e) {
    Stage* s = stage();
    if (!s) return;
    Point p = toParent(e.stageX, e.stageY);
    // Pressing at 130 in a window whose x is 100 stores 30; when the pointer reaches 180, dragMove
    // puts the window at 150. Keeping the offset stops the window from jumping its corner to the
    // pointer.
    regX_ = p.x - x();
    regY_ = p.y - y();
    // The whole stage's moves and the release, caught before any control sees them.
    dragMove_.follow(*s, Text(MouseEvent::MOUSE_MOVE), [this](Event& ev) { dragMove(static_cast<MouseEvent&>(ev)); });
    dragUp_.follow(*s, Text(MouseEvent::MOUSE_UP), [this](Event&) { stopDragging(); });
}

void TitleWindow::dragMove(MouseEvent& e) {
    e.stopPropagation();
    Point p = toParent(e.stageX, e.stageY);
    move(p.x - regX_, p.y - regY_);
}

void TitleWindow::stopDragging() {
    // Both followers end together, since either one left active would go on reacting to the stage.
    // NaN marks that there is no grab offset.
    dragMove_.reset();
    dragUp_.reset();
    regX_ = NaN;
    regY_ = NaN;
}

}  // namespace kalvo::platform
