/*
 * Extends the framework's title window with a header of its own, bubbles over the window and modal
 * dialogs that cover only its content. Setters store options and invalidate; the layout pass then
 * reads them in layoutChrome() and updateDisplayList(), with sizes from the header metrics for
 * desktop, mobile landscape or mobile portrait. Header clicks and the matching methods both end as
 * events on the window, and acting on them is left to its listeners. Bubbles and local dialogs
 * share state: the bubble layer is hidden while a dialog is up and shown again when the last one
 * goes.
 */
#include "uikit/view/windows/KalvoWindow.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "core/features/FeatureHost.h"
#include "platform/display/Stage.h"
#include "platform/ui/containers/ClassInfoFor.h"
#include "platform/ui/controls/ControlSupport.h"
#include "platform/ui/style/StyleManager.h"
#include "platform/ui/tweens/Tween.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/ClassObject.h"
#include "platform/value/Error.h"
#include "runtime/logging/LogUtil.h"
#include "uikit/view/controls/Button.h"
#include "uikit/view/images/KitArt.h"
#include "uikit/view/images/ResizeCursors.h"

namespace kalvo {

using platform::DisplayObject;
using platform::Event;
using platform::MouseEvent;

namespace {

// The values are positional and must keep the order in which HeaderMetrics declares its fields, in
// all three sets. headerMetrics() picks one of them, so a size changed here has no effect on the
// other two modes.
constexpr KalvoWindow::HeaderMetrics kDesktop{"minimizeButtonSkin", "maximizeButtonSkin", 20, 16, 29, 16, 24, 20, 14};
constexpr KalvoWindow::HeaderMetrics kMobileLandscape{
    "minimizeMobileButtonSkin", "maximizeMobileButtonSkin", 40, 32, 58, 32, 32, 32, 21};
constexpr KalvoWindow::HeaderMetrics kMobilePortrait{
    "minimizeMobileButtonSkin", "maximizeMobileButtonSkin", 60, 48, 87, 48, 45, 45, 28};

// Gap between two header buttons, and their distance from the header's top.
constexpr double kButtonGap = 3;
constexpr double kButtonY = 2;
constexpr double kTitleY = 3;
constexpr double kTitleXWithoutIcon = 10;
constexpr double kIconGap = 5;

// Gives a factory, not an object: the art is built when the factory is called, so setting up the
// static cursor symbols below creates no display objects.
template <class T>
platform::CursorManager::CursorFactory artOf() {
    return [] { return std::static_pointer_cast<DisplayObject>(std::make_shared<T>()); };
}

// Whether o is one of the container's own (content) children.
bool holds(const platform::Container& c, const DisplayObject* o) {
    for (const DisplayObjectPtr& child : c.contentChildren())
        if (child.get() == o) return true;
    return false;
}

// The title's text format: the text styles of the style names in the window's
// "titleStyleName" (the first name that sets a style wins), else the window's own, in the
// disabled colour while the window is disabled.
TextFormat titleFormat(const UIComponent& window) {
    TextFormat f = platform::textFormatFromStyles(window);
    Value names = window.getStyle("titleStyleName");
    // Without a text in "titleStyleName" the window's own format stands as it is.
    if (!names.isText()) return f;
    std::vector<const platform::CSSStyleDeclaration*> declarations;
    // The names are separated by white space, and a name without a declaration is passed over.
    std::istringstream in(names.asText().str());
    for (std::string one; in >> one;)
        if (const auto* d = platform::StyleManager::getInstance().findDeclaration("." + one)) declarations.push_back(d);
    // Each style is looked up on its own. For "a b", where .a sets a fontSize of 14 and .b a
    // fontSize of 12 and a color, the title gets size 14 from .a and the colour from .b.
    auto styled = [&](std::string_view name) -> Value {
        for (const auto* d : declarations)
            if (const Value* v = d->findStyle(name)) return *v;
        return Value();
    };
    // A value of the wrong kind, an empty font name or a size of zero or less leaves the window's
    // own setting in place.
    if (Value v = styled("fontFamily"); v.isText() && !v.asText().empty()) f.font = v.asText();
    if (Value v = styled("fontSize"); v.isNumber() && v.asNumber() > 0) f.size = v.asNumber();
    if (Value v = styled("fontWeight"); v.isText()) f.bold = v.asText().view() == "bold";
    if (Value v = styled("fontStyle"); v.isText()) f.italic = v.asText().view() == "italic";
    if (Value v = styled("textDecoration"); v.isText()) f.underline = v.asText().view() == "underline";
    // A disabled window tries "disabledColor", then "color", and keeps its own format's colour if
    // neither is a number.
    Value color = window.enabled() ? styled("color") : styled("disabledColor");
    if (!window.enabled() && !color.isNumber()) color = styled("color");
    // Keeps the low 24 bits: 0xFF336699 becomes 0x336699.
    if (color.isNumber()) f.color = static_cast<uint32_t>(color.asNumber()) & 0xFFFFFF;
    return f;
}

bool popupFocus() {
    return features::on(features::popupFocus);
}

}  // namespace

const platform::CursorManager::CursorFactory KalvoWindow::sizeNSCursorSymbol = artOf<IconResizeDirectionNS22x22>();
const platform::CursorManager::CursorFactory KalvoWindow::sizeNESWCursorSymbol = artOf<IconResizeDirectionNESW22x22>();
const platform::CursorManager::CursorFactory KalvoWindow::sizeWECursorSymbol = artOf<IconResizeDirectionWE22x22>();
const platform::CursorManager::CursorFactory KalvoWindow::sizeNWSECursorSymbol = artOf<IconResizeDirectionNWSE22x22>();
const platform::CursorManager::CursorFactory KalvoWindow::sizeAllCursorSymbol = artOf<IconResizeDirectionAll22x22>();

// Goes straight to assignMoveable(), past the base setter, which drops the value while the popup
// focus feature is on.
void ExceptionalKalvoWindow::setIsMoveable(bool v) {
    assignMoveable(v);
}

KalvoWindow::KalvoWindow() : logger_(LogUtil::getLogger(classInfoStatic())) {
    setLayout(platform::PanelLayout::Vertical);
    setShowCloseButton(false);
    setUseMobileStyle(features::on(features::lessIsMoreUI));
    const bool fixed = popupFocus();
    // Written to the fields directly, because the setters refuse every change while the popup
    // focus feature is on. With the feature on the window thus starts fixed, and the setters keep
    // it so.
    isMoveable_ = !fixed;
    resizable_ = !fixed;
}

KalvoWindow::~KalvoWindow() {
    // A cursor this window set must not outlive it.
    removeCursorOnly();
}

// --- options

void KalvoWindow::setIsMoveable(bool v) {
    if (popupFocus()) return;
    isMoveable_ = v;
}

void KalvoWindow::setResizable(bool v) {
    if (popupFocus()) return;
    resizable_ = v;
    invalidateDisplayList();
}

void KalvoWindow::setIsModalOnPopupFocus(bool v) {
    // Where the GUI manager puts the window is decided when it is added.
    if (parent()) return;
    isModalOnPopupFocus_ = v;
}

// The field is written before the event goes out, so a listener that asks the window reads the new
// value. Setting the same value again dispatches nothing.
void KalvoWindow::changeOption(bool& field, bool v, const char* property) {
    if (field == v) return;
    const bool old = field;
    field = v;
    dispatchPropertyChange(Text(property), Value(old), Value(v));
}

void KalvoWindow::setIsSticky(bool v) {
    changeOption(isSticky_, v, "isSticky");
}

void KalvoWindow::setStayOnTop(bool v) {
    changeOption(stayOnTop_, v, "stayOnTop");
}

void KalvoWindow::setWindowTitleIcon(const Value& icon) {
    // The picture itself is handed to the image control in layoutChrome(), so an icon may be set
    // before the header exists.
    if (strictEquals(icon, windowTitleIcon_)) return;
    Value old = windowTitleIcon_;
    windowTitleIcon_ = icon;
    invalidateDisplayList();
    dispatchPropertyChange(Text("windowTitleIcon"), old, icon);
}

void KalvoWindow::setShowMinimizeButton(bool v) {
    showMinimizeButton_ = v;
    invalidateDisplayList();
}

void KalvoWindow::setShowMaximizeButton(bool v) {
    showMaximizeButton_ = v;
    invalidateDisplayList();
}

// The portrait style needs both the portrait state and usePortraitStyleOnMobile; otherwise mobile
// windows use the landscape one. Outside mobile mode the style name is emptied, which also
// replaces a name set by someone else.
void KalvoWindow::applyMobileStyleName() {
    if (useMobileStyle_)
        setStyleName(Text(portrait_ && usePortraitStyleOnMobile ? "mobileWindowPortrait" : "mobileWindow"));
    else
        setStyleName(Text(""));
    invalidateSize();
    invalidateDisplayList();
}

void KalvoWindow::setUseMobileStyle(bool v) {
    useMobileStyle_ = v;
    applyMobileStyleName();
}

void KalvoWindow::setPortrait(bool v) {
    if (portrait_ == v) return;
    portrait_ = v;
    // Outside mobile mode the orientation changes no style, but it is stored and announced for a
    // later switch.
    if (useMobileStyle_) applyMobileStyleName();
    // The early return above makes sure the value really changed, so !v is the old one.
    dispatchPropertyChange(Text("portrait"), Value(!v), Value(v));
}

// Must choose by the same conditions as applyMobileStyleName(), or the header's sizes would not
// fit the window's style.
const KalvoWindow::HeaderMetrics& KalvoWindow::headerMetrics() const {
    if (!useMobileStyle_) return kDesktop;
    return portrait_ && usePortraitStyleOnMobile ? kMobilePortrait : kMobileLandscape;
}

// --- children

std::shared_ptr<platform::Button> KalvoWindow::makeHeaderButton(const char* automationSuffix, const char* eventType) {
    // The button starts hidden and outside the automatic layout; layoutChrome() shows, sizes and
    // places it. The handler keeps the eventType pointer as it is, so it must point to a string
    // that outlives the button, as the event constants do.
    auto button = std::make_shared<uikit::Button>();
    button->setVisible(false);
    button->setEnabled(enabled() && parentComponent() != nullptr);
    button->setTabEnabled(false);
    button->setIncludeInLayout(false);
    button->setName(Text(name().str() + automationSuffix));
    // A plain pointer is enough for the comparison; a shared one inside the button's own listener
    // would keep the button alive for good.
    const platform::Button* raw = button.get();
    // Held by the button for its life, called only while this window lives.
    button
        ->addEventListener(
            Text(MouseEvent::CLICK), [this, raw, eventType](Event& e) { onHeaderButtonClick(e, raw, eventType); },
            weakOf(this))
        .detach();
    titleBar()->addChild(button);
    return button;
}

// Only a click whose target is the button itself becomes a window event. A click from something
// inside it has its default action prevented instead.
void KalvoWindow::onHeaderButtonClick(Event& e, const platform::Button* button, const char* eventType) {
    if (e.target() == button) {
        dispatchEvent(std::make_shared<Event>(Text(eventType)));
        return;
    }
    e.preventDefault();
}

void KalvoWindow::createChildren() {
    // The base goes first: the title bar, the close button and the chrome layer used below come
    // from it.
    TitleWindow::createChildren();
    installPointerHandlers();
    titleBar()->setName(Text(name().str() + "TitleBar"));
    // The window draws its own title text, cut to the header's width.
    if (TextField* plain = titleTextField()) plain->setVisible(false);
    // A part that already exists is kept, here and below, so each is made at most once.
    if (!minimizeButton_) minimizeButton_ = makeHeaderButton("MinimizeButton", MINIMIZE);
    if (TitleWindowCloseButton* closeButton = this->closeButton()) {
        closeButton->setName(Text(name().str() + "CloseButton"));
        closeButton->setUseHandCursor(true);
    }
    if (!maximizeButton_) maximizeButton_ = makeHeaderButton("MaximizeButton", MAXIMIZE);
    if (!titleIcon_) {
        titleIcon_ = std::make_shared<LazyQueuedImage>();
        titleIcon_->setStyle(Text("brokenImageSkin"), classValue(BrokenImage::classInfoStatic()));
        titleIcon_->setVisible(false);
        titleIcon_->setIncludeInLayout(false);
        titleBar()->addChild(titleIcon_);
    }
    if (!titleText_) {
        titleText_ = std::make_shared<TruncatingUITextField>();
        titleText_->setSelectable(false);
        // The text spans the header under the buttons: the pointer goes through it.
        titleText_->setMouseEnabled(false);
        titleText_->setDefaultTextFormat(titleFormat(*this));
        titleText_->setText(title());
        // Only the height changes here; the width follows in layoutTitleText(), when the window's
        // size is known.
        titleText_->setFieldSize(titleText_->fieldWidth(), headerMetrics().titleHeight);
        // Beneath the buttons, which it runs under.
        titleBar()->addChildAt(titleText_, 0);
    }
    if (isPersistentLayout) {
        // A persistent layout is refused with an exception when the window has no name. Set both
        // before the children are created.
        if (name().empty()) throw Error(Text("A KalvoWindow with persistent layout needs an automationName by force!"));
        restoreLayout();
    }
    if (!bubbleContainer_) {
        bubbleContainer_ = std::make_shared<Canvas>();
        bubbleContainer_->setClipContent(false);
        // Only the bubbles take the pointer, never the layer over the whole window.
        bubbleContainer_->setMouseEnabled(false);
        bubbleContainer_->setIncludeInLayout(false);
        chrome()->addChild(bubbleContainer_);
    }
}

void KalvoWindow::showTitle(const Text& t) {
    Panel::showTitle(t);
    // Compares with the full text, because the shown one may have been cut to fit and would then
    // differ from the title every time.
    if (titleText_ && titleText_->fullText() != title()) {
        titleText_->setText(title());
        invalidateDisplayList();
    }
}

// A finite "headerHeight" style wins outright. Otherwise the height follows the title field, and
// an empty title takes a fixed value from the metrics, so the header does not collapse.
double KalvoWindow::getHeaderHeight() const {
    double styled = getStyleNumber("headerHeight");
    if (std::isfinite(styled)) return styled;
    const HeaderMetrics& m = headerMetrics();
    const double textHeight =
        titleText_ && !titleText_->text().empty() ? titleText_->fieldHeight() : m.emptyHeaderTextHeight;
    return textHeight + HEADER_PADDING;
}

void KalvoWindow::layoutChrome(double w, double h) {
    TitleWindow::layoutChrome(w, h);
    // The header parts are made together in createChildren(); before that there is nothing to lay
    // out.
    if (!minimizeButton_) return;
    const HeaderMetrics& m = headerMetrics();
    minimizeButton_->setVisible(showMinimizeButton_);
    maximizeButton_->setVisible(showMaximizeButton_);
    // Skins and sizes are set on every pass, because the mobile mode or the orientation may have
    // changed since the last one.
    minimizeButton_->setStyleName(Text(m.minimizeStyle));
    maximizeButton_->setStyleName(Text(m.maximizeStyle));
    for (auto* b : {minimizeButton_.get(), maximizeButton_.get()}) {
        b->setWidth(m.buttonWidth);
        b->setHeight(m.buttonHeight);
    }
    TitleWindowCloseButton* closeButton = this->closeButton();
    if (closeButton) {
        closeButton->setWidth(m.closeWidth);
        closeButton->setHeight(m.closeHeight);
    }

    double titleX = kTitleXWithoutIcon;
    if (!windowTitleIcon_.isNullish()) {
        titleIcon_->setVisible(true);
        // The source is passed on only when the icon changed, so that a mere resize does not hand
        // the same picture to the control again.
        if (!strictEquals(titleIconGiven_, windowTitleIcon_)) {
            titleIconGiven_ = windowTitleIcon_;
            titleIcon_->setSource(windowTitleIcon_);
        }
        titleIcon_->setWidth(m.iconSize);
        titleIcon_->setHeight(m.iconSize);
        titleIcon_->move(1, 1);
        // The title starts behind the icon and its gap: an icon of 24 gives 24 + 5 = 29, against
        // 10 without an icon.
        titleX = m.iconSize + kIconGap;
    } else {
        titleIcon_->setVisible(false);
    }

    const platform::EdgeMetrics border = Container::borderMetrics();
    // x moves from the right edge to the left, and each placed button takes its width plus the
    // gap. With w at 300, no right border and three buttons 20 wide, they land at 277, 254 and
    // 231.
    double x = w - border.right;
    auto place = [&x](UIComponent& b) {
        const double bw = b.getExplicitOrMeasuredWidth();
        b.setActualSize(bw, b.getExplicitOrMeasuredHeight());
        x -= bw + kButtonGap;
        b.move(x, kButtonY);
    };
    // The call order is the order from right to left: close, maximize, minimize. A button that is
    // not shown takes no room, so the others move up.
    if (closeButton && showCloseButton()) place(*closeButton);
    if (showMaximizeButton_) place(*maximizeButton_);
    if (showMinimizeButton_) place(*minimizeButton_);

    // The buttons are not subtracted from the width, since the title runs beneath them. A window
    // narrower than its margins gives 0, not a negative width.
    layoutTitleText(titleX, std::max(0.0, w - titleX - border.left - border.right), m.titleHeight);
}

void KalvoWindow::layoutTitleText(double x, double width, double height) {
    // The format follows the window's styles and its enabled state; the text is cut again at
    // the new width.
    titleText_->setDefaultTextFormat(titleFormat(*this));
    titleText_->setText(title());
    titleText_->setX(x);
    titleText_->setY(kTitleY);
    titleText_->setFieldSize(titleText_->fieldWidth(), height);
    titleText_->setWidth(width);
}

void KalvoWindow::updateDisplayList(double w, double h) {
    TitleWindow::updateDisplayList(w, h);
    // The container is kept after its last dialog has gone but is then no child of the window, so
    // its existence alone does not mean it needs a layout.
    if (dialogContainer_ && holds(*this, dialogContainer_.get())) {
        // The container covers the whole content area.
        const platform::EdgeMetrics vm = viewMetrics();
        dialogContainer_->move(0, 0);
        // Takes off the borders and the header: w at 400 with 10 on either side gives 380. Very
        // small windows end at 0.
        dialogContainer_->setActualSize(std::max(0.0, w - vm.left - vm.right), std::max(0.0, h - vm.top - vm.bottom));
    }
    // The bubble layer stays the topmost part of the chrome level.
    if (Canvas* layer = chrome(); layer && bubbleContainer_) {
        DisplayObjectPtr bubbles = bubbleContainer_;
        const int last = layer->numChildren() - 1;
        // Moved only when something was added above it, so an ordinary layout pass leaves the
        // child order alone.
        if (layer->getChildIndex(bubbles) != last) layer->setChildIndex(bubbles, last);
        bubbleContainer_->move(0, 0);
        bubbleContainer_->setActualSize(w, h);
    }
    if (additionalChrome_ && chrome() && holds(*chrome(), additionalChrome_.get())) {
        additionalChrome_->setY(getStyleNumber("headerHeight", 0));
    }
}

Canvas& KalvoWindow::additionalChromeContainer() {
    // Made on first use; later calls return the same canvas. It takes no pointer events itself, so
    // its empty area does not get in the way of what lies beneath.
    if (!additionalChrome_) {
        additionalChrome_ = std::make_shared<Canvas>();
        additionalChrome_->setClipContent(false);
        additionalChrome_->setMouseEnabled(false);
        additionalChrome_->setIncludeInLayout(false);
        if (Canvas* layer = chrome()) {
            layer->addChild(additionalChrome_);
            additionalChrome_->setY(getStyleNumber("headerHeight", 0));
        }
        invalidateDisplayList();
    }
    return *additionalChrome_;
}

// --- events of the header buttons

void KalvoWindow::dispatchButtonEvent(const DisplayObject* button, const char* type) {
    // Without the button there is no event. Its visibility is not asked, so a window whose button
    // exists but is hidden can still be closed, minimized or maximized from code.
    if (!button) return;
    dispatchEvent(std::make_shared<Event>(Text(type)));
}

void KalvoWindow::close() {
    dispatchButtonEvent(closeButton(), CLOSE);
}

void KalvoWindow::minimize() {
    dispatchButtonEvent(minimizeButton_.get(), MINIMIZE);
}

void KalvoWindow::maximize() {
    dispatchButtonEvent(maximizeButton_.get(), MAXIMIZE);
}

// --- bubbles

void KalvoWindow::addBubble(const UIComponentPtr& component) {
    // The bubble layer is made in createChildren(); a bubble added before that is not kept.
    if (!bubbleContainer_ || !component) return;
    bubbleContainer_->addChild(component);
}

void KalvoWindow::removeBubble(const UIComponentPtr& component) {
    // A component that is not in the layer is left alone, so removing twice does no harm.
    if (!bubbleContainer_ || !component || !holds(*bubbleContainer_, component.get())) return;
    bubbleContainer_->removeChild(component);
}

bool KalvoWindow::containerIsVisible() const {
    return bubbleContainer_ && bubbleContainer_->visible();
}

void KalvoWindow::hideBubbles() {
    // Hides the layer as a whole: the bubbles stay in it and come back with unhideBubbles(). Local
    // dialogs use the same visibility flag.
    if (bubbleContainer_) bubbleContainer_->setVisible(false);
}

void KalvoWindow::unhideBubbles() {
    if (bubbleContainer_) bubbleContainer_->setVisible(true);
}

// --- window-local modal dialogs

void KalvoWindow::DialogCover::drawBackground(double w, double h) {
    Canvas::drawBackground(w, h);
    // Catches the pointer over its whole area, whatever its style draws, so the content
    // beneath cannot be used.
    graphics().clear();
    // Colour 0 at alpha 0 shows nothing, yet the filled rectangle still gives the cover an area
    // the pointer can hit.
    graphics().beginFill(0, 0);
    graphics().drawRect(0, 0, w, h);
    graphics().endFill();
}

// The container is made for the first dialog and used again for later ones, so styleName takes
// effect only in the call that makes it.
void KalvoWindow::addWindowLocalModalDialog(const DisplayObjectPtr& dialog, const Text& styleName) {
    if (!dialog) return;
    if (!dialogContainer_) {
        dialogContainer_ = std::make_shared<DialogCover>();
        dialogContainer_->setStyleName(styleName);
        dialogContainer_->setMouseEnabled(true);
        dialogContainer_->setHorizontalScrollPolicy(platform::ScrollPolicy::Off);
        dialogContainer_->setVerticalScrollPolicy(platform::ScrollPolicy::Off);
        dialogContainer_->setIncludeInLayout(false);
        // A dialog that takes itself away leaves the container as removing it here does.
        dialogContainer_
            ->addEventListener(
                Text(Event::REMOVED),
                [this](Event& e) {
                    // The event also arrives for the container's own removal, which the target
                    // test leaves out. The rest waits for callLater(), so that the children are
                    // counted after the removal is done.
                    if (e.target() != dialogContainer_.get()) callLater([this] { onDialogChildRemoved(); });
                },
                weakOf(this))
            .detach();
        invalidateDisplayList();
    }
    // Only components know the centring styles; another display object keeps the position its
    // caller gave it.
    if (auto* styled = dynamic_cast<UIComponent*>(dialog.get())) {
        styled->setStyle(Text("horizontalCenter"), 0);
        styled->setStyle(Text("verticalCenter"), 0);
    }
    dialogContainer_->addChild(dialog);
    restack();
    // The first dialog brings the container into the window and hides the bubbles; further dialogs
    // only stack up inside it.
    if (dialogContainer_->numChildren() == 1) {
        addChild(dialogContainer_);
        dialogContainer_->move(0, 0);
        if (bubbleContainer_) bubbleContainer_->setVisible(false);
    }
    invalidateDisplayList();
}

void KalvoWindow::removeWindowLocalModalDialog(const DisplayObjectPtr& dialog) {
    if (!dialogContainer_ || !dialog || !holds(*dialogContainer_, dialog.get())) return;
    // Counted before the removal, while the dialog is still a child. The delayed
    // onDialogChildRemoved() that follows finds the container already taken out and changes
    // nothing more.
    const bool last = dialogContainer_->numChildren() == 1;
    dialogContainer_->removeChild(dialog);
    if (last) takeOutDialogContainer();
    restack();
}

void KalvoWindow::takeOutDialogContainer() {
    // The test allows this to be called when the container is already out. The container object
    // stays for the next dialog.
    if (holds(*this, dialogContainer_.get())) removeChild(dialogContainer_);
    if (bubbleContainer_) bubbleContainer_->setVisible(true);
}

void KalvoWindow::onDialogChildRemoved() {
    if (!dialogContainer_) return;
    // Counts anew, because a dialog may have been added between the removal and this delayed call;
    // the container then has to stay.
    if (dialogContainer_->numChildren() == 0 && holds(*this, dialogContainer_.get())) takeOutDialogContainer();
    restack();
}

// Only the topmost dialog is visible. Of three, the first two are hidden; when the third goes, the
// second appears. With no dialogs left the loop does nothing.
void KalvoWindow::restack() {
    const int n = dialogContainer_->numChildren();
    for (int i = 0; i < n; ++i) dialogContainer_->getChildAt(i)->setVisible(i == n - 1);
}

}  // namespace kalvo
