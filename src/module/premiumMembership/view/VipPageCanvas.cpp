/*
 * Lays out the frame that the result pages fill in. createChildren() builds the box, text and
 * button row, lets the page add its buttons through createButtons(), and puts the close button on
 * top. Pages then supply the picture through showPicture() and report property changes through
 * changed(), which schedules their commitProperties(). updateDisplayList() centres the box and
 * keeps the close button at its corner.
 */
#include "module/premiumMembership/view/VipPageCanvas.h"

#include <vector>

#include "module/premiumMembership/Billing.texts.h"
#include "platform/display/MouseEvent.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/util/WeakSelf.h"
#include "texts/Texts.gen.h"

namespace kalvo::premiumMembership {

namespace {
constexpr double PADDING = 16;
constexpr double BUTTON_ROW = 44;
}  // namespace

// The comparison is exact: a null, empty or differently cased status is not a first purchase.
bool isFirstPurchaseStatus(const Text& vipStatus) {
    return !vipStatus.isNull() && vipStatus.view() == "NONE";
}

// The three names are kept as pointers and read later, in createChildren() and showPicture(), so
// they must outlive the page, as literals do.
VipPageCanvas::VipPageCanvas(const char* boxName, const char* pictureName, const char* textName)
    : boxName_(boxName), pictureName_(pictureName), textName_(textName) {
    setPercentWidth(100);
    setPercentHeight(100);
}

VipPageCanvas::~VipPageCanvas() = default;

void VipPageCanvas::createChildren() {
    platform::Canvas::createChildren();
    // A repeated call must not build a second set of children and listeners.
    if (box_) return;
    box_ = std::make_shared<platform::Canvas>();
    box_->setName(Text(boxName_));
    box_->setWidth(BOX_WIDTH);
    box_->setHeight(BOX_HEIGHT);
    addChild(box_);

    text_ = std::make_shared<PatchedText>();
    text_->setName(Text(textName_));
    text_->setSelectable(false);
    text_->setMouseEnabled(false);
    text_->setMouseChildren(false);
    text_->setWidth(BOX_WIDTH - 2 * PADDING);
    text_->setStyle(Text("textAlign"), Value(Text("center")));
    // The picture starts at 16 and a 64 pixel sign ends at 80; the text starts at 88, which leaves
    // a gap of 8.
    text_->move(PADDING, PADDING + 72);
    box_->addChild(text_);
    // The buttons sit in one centred row near the bottom edge.
    buttonBox_ = std::make_shared<platform::HBox>();
    buttonBox_->setName(Text("buttonBox"));
    buttonBox_->setStyle(Text("horizontalGap"), Value(8));
    buttonBox_->setStyle(Text("horizontalAlign"), Value(Text("center")));
    buttonBox_->setWidth(BOX_WIDTH - 2 * PADDING);
    // The row's top is at 300 - 44 = 256 within the box.
    buttonBox_->move(PADDING, BOX_HEIGHT - BUTTON_ROW);
    box_->addChild(buttonBox_);
    // Must come after buttonBox_ is made, because addButton() puts each button into it.
    createButtons();
    // The close button lies over the box's corner.
    closeButton_ = std::make_shared<uikit::CloseButton>(false);
    closeButton_->setName(Text("closeButton"));
    listeners_.push_back(closeButton_->addEventListener(
        Text(platform::MouseEvent::CLICK),
        platform::weakly(platform::weakOf(this), [](VipPageCanvas* page, Event&) { page->raiseReset(); })));
    // A child of the page and not of the box, added after it so that it is drawn above. It
    // therefore does not move with the box and is placed separately in updateDisplayList().
    addChild(closeButton_);
}

// The click handler holds the page weakly and does nothing once the page is gone. A handler from
// makeButton() casts the page to the handler's class, so a page may pass only methods of its own
// class or its bases.
std::shared_ptr<uikit::Button> VipPageCanvas::addButton(const char* name, const texts::TextRef<0>& caption,
                                                        std::function<void(VipPageCanvas&)> onClick) {
    auto button = std::make_shared<uikit::Button>();
    button->setName(Text(name));
    button->setLabel(caption());
    button->setButtonMode(true);
    button->setUseHandCursor(true);
    button->setWidth(120);
    listeners_.push_back(button->addEventListener(
        Text(platform::MouseEvent::CLICK),
        platform::weakly(platform::weakOf(this), [onClick](VipPageCanvas* page, Event&) { onClick(*page); })));
    buttonBox_->addChild(button);
    return button;
}

void VipPageCanvas::showPicture(DisplayObjectPtr picture) {
    // Before the box exists the picture is dropped, not remembered, so pages call this after
    // createChildren(). Showing the same object again changes nothing.
    if (!box_ || picture == picture_) return;
    if (picture_ && picture_->parent()) box_->removeChild(picture_);
    picture_ = std::move(picture);
    // Null just takes the old picture away.
    if (!picture_) return;
    picture_->setName(Text(pictureName_));
    // Centres a picture 64 wide, at x = 178; one of another width would sit off centre.
    picture_->setX((BOX_WIDTH - 64) / 2);
    picture_->setY(PADDING);
    box_->addChild(picture_);
}

void VipPageCanvas::raiseReset() {
    dispatchEvent(std::make_shared<Event>(Text(RESET)));
}

// Callers store the new value first, so a listener that reads the property during the notice
// already sees it.
void VipPageCanvas::changed(const char* property, const Value& old, const Value& now) {
    invalidateProperties();
    dispatchPropertyChange(Text(property), old, now);
}

void VipPageCanvas::updateDisplayList(double w, double h) {
    platform::Canvas::updateDisplayList(w, h);
    // The dimmed backdrop over the panel, then the page's white box.
    auto& g = graphics();
    // Drawing adds to what is there, so without clearing, each pass would darken the
    // half-transparent backdrop further.
    g.clear();
    g.beginFill(BACKDROP_COLOR, BACKDROP_ALPHA);
    g.drawRect(0, 0, w, h);
    g.endFill();
    // A page 500 wide puts the box at x = 40. One 400 wide would give -10, which becomes 0, so a
    // box that does not fit loses its right side and not its left.
    const double x = std::max(0.0, (w - BOX_WIDTH) / 2);
    const double y = std::max(0.0, (h - BOX_HEIGHT) / 2);
    if (box_) {
        box_->move(x, y);
        auto& b = box_->graphics();
        b.clear();
        b.beginFill(BOX_COLOR);
        b.drawRect(0, 0, BOX_WIDTH, BOX_HEIGHT);
        b.endFill();
    }
    if (closeButton_) closeButton_->move(x + BOX_WIDTH - closeButton_->width() - 4, y + 4);
}

}  // namespace kalvo::premiumMembership
