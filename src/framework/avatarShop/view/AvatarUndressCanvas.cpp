/*
 * Shows the worn items in a centred panel over a click-catching canvas and fades the whole in and
 * out. Items may arrive before or after the children exist: setInventoryData keeps the collection
 * and the grid width, and createChildren or the live tile list takes them from there. That stored
 * width drives the layout in updateDisplayList, so a wider grid widens the panel. Both fades go
 * through fadeTo and share one tween, and closing is announced only when the fade out has
 * completed.
 */
#include "framework/avatarShop/view/AvatarUndressCanvas.h"

#include <cmath>

#include "framework/avatarShop/AvatarShop.texts.h"
#include "framework/avatarShop/view/UndressTileList.h"
#include "platform/display/Graphics.h"
#include "platform/display/MouseEvent.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Image.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/tweens/Easing.h"
#include "platform/ui/tweens/Tween.h"
#include "platform/util/WeakSelf.h"

namespace kalvo {

namespace {

constexpr double kPadding = 10;
constexpr double kHeader = 30;
constexpr double kPicture = 75;
constexpr double kClose = 20;

// The inner containers lay their children out at their explicit sizes.
void place(platform::UIComponent& c, double x, double y, double w, double h) {
    // Sizes are set only where they differ, since this runs for each part on every layout pass.
    if (c.explicitWidth() != w) c.setWidth(w);
    if (c.explicitHeight() != h) c.setHeight(h);
    c.move(x, y);
}

}  // namespace

// --- the panel

AvatarUndressCanvas::AvatarUndressCanvas() {
    setPercentWidth(100);
    setPercentHeight(100);
    setStyle(Text("borderStyle"), Value(Text("none")));
    // Starts fully transparent, so that the fade in on reaching the stage has something to rise
    // from.
    setAlpha(0);
}

AvatarUndressCanvas::~AvatarUndressCanvas() {
    // A fade still running is stopped here, so that it does not outlive the canvas it works on.
    if (fade_) fade_->kill();
}

void AvatarUndressCanvas::createChildren() {
    platform::Canvas::createChildren();
    panel_ = std::make_shared<platform::Canvas>();
    panel_->setName(Text("undressPanel"));
    panel_->setStyleName(Text("undressPanelBackground"));
    // Opaque, so that clicks inside the panel are not clicks beside it.
    panel_->setStyle(Text("backgroundColor"), Value(0xFFFFFF));
    header_ = std::make_shared<platform::Canvas>();
    header_->setName(Text("undressHeader"));
    body_ = std::make_shared<platform::Canvas>();
    body_->setName(Text("undressBody"));
    title_ = std::make_shared<platform::Label>();
    title_->setName(Text("undressTitle"));
    title_->setText(texts::shop::undressPaneTitle);
    closeButton_ = std::make_shared<platform::Button>();
    closeButton_->setName(Text("undressCloseButton"));
    closeButton_->setStyleName(Text("closeButton"));
    closeButton_->setWidth(kClose);
    closeButton_->setHeight(kClose);
    picture_ = std::make_shared<platform::Image>();
    picture_->setName(Text("undressPicture"));
    picture_->setStyleName(Text("shopUndressPicture"));
    tileList_ = std::make_shared<UndressTileList>();
    tileList_->setName(Text("undressTiles"));
    tileList_->setStyle(Text("borderStyle"), Value(Text("none")));
    // Takes over whatever setInventoryData stored before the children existed; without such a call
    // this is the empty collection and the minimum width.
    tileList_->setDataProvider(inventoryData_);
    tileList_->setColumnCount(static_cast<int>(tileListWidth_ / TILE_SIZE));
    tileList_->setWidth(tileListWidth_);
    tileList_->setHeight(TILE_SIZE * TILES_VERTICAL);
    header_->addChild(title_);
    header_->addChild(closeButton_);
    body_->addChild(picture_);
    body_->addChild(tileList_);
    panel_->addChild(header_);
    panel_->addChild(body_);
    addChild(panel_);

    listeners_.push_back(closeButton_->addEventListener(
        Text(platform::MouseEvent::CLICK), [this](platform::Event&) { fadeOut(); }, platform::weakOf(this)));
    // Only a click beside the panel, on this canvas itself, closes it.
    listeners_.push_back(addEventListener(
        Text(platform::MouseEvent::CLICK),
        [this](platform::Event& event) {
            if (event.target() == this) fadeOut();
        },
        platform::weakOf(this)));
    listeners_.push_back(addEventListener(
        Text(platform::Event::ADDED_TO_STAGE), [this](platform::Event&) { fadeIn(); }, platform::weakOf(this)));
}

// Null counts as an empty collection, so inventoryData_ can be read without a check here and in
// createChildren.
void AvatarUndressCanvas::setInventoryData(std::shared_ptr<ArrayCollection> items) {
    inventoryData_ = items ? std::move(items) : std::make_shared<ArrayCollection>();
    const auto n = static_cast<unsigned>(inventoryData_->length());
    // Integer division rounding up: 10 items give (10 + 2) / 3 = 4 columns and a width of 300,
    // while 9 items, or none, stay at 3 columns and 225.
    const unsigned columns = std::max(TILES_HORIZONTAL_MIN, (n + TILES_VERTICAL - 1) / TILES_VERTICAL);
    const double old = tileListWidth_;
    tileListWidth_ = static_cast<double>(TILE_SIZE * columns);
    if (tileList_) {
        tileList_->setColumnCount(static_cast<int>(columns));
        tileList_->setWidth(tileListWidth_);
        tileList_->setDataProvider(inventoryData_);
    }
    // Listeners hear only of a real change in width, such as 225 to 300; the layout is renewed in
    // either case.
    if (old != tileListWidth_) dispatchPropertyChange(Text("tileListWidth"), Value(old), Value(tileListWidth_));
    invalidateDisplayList();
}

void AvatarUndressCanvas::setPortrait(bool v) {
    if (v == portrait_) return;
    portrait_ = v;
    // Equal values have returned above, so the old value must be the opposite of v.
    dispatchPropertyChange(Text("portrait"), Value(!v), Value(v));
}

void AvatarUndressCanvas::updateDisplayList(double w, double h) {
    platform::Canvas::updateDisplayList(w, h);
    // A transparent fill makes the area beside the panel take clicks.
    platform::Graphics& g = graphics();
    // Without clearing, each layout pass would add another rectangle to the ones drawn before.
    g.clear();
    g.beginFill(0x000000, 0);
    g.drawRect(0, 0, w, h);
    g.endFill();

    const double gridW = tileListWidth_;
    const double gridH = static_cast<double>(TILE_SIZE * TILES_VERTICAL);
    // With the minimum grid of 225 the panel is 10 + 75 + 10 + 225 + 10 = 330 wide and 30 + 225 +
    // 10 = 265 high.
    const double panelW = kPadding + kPicture + kPadding + gridW + kPadding;
    const double panelH = kHeader + gridH + kPadding;
    // Rounded to whole pixels: in an area of 800 by 600 the smallest panel lands at 235, 168. An
    // area smaller than the panel gives negative offsets, so it hangs over on both sides.
    place(*panel_, std::round((w - panelW) / 2), std::round((h - panelH) / 2), panelW, panelH);
    place(*header_, 0, 0, panelW, kHeader);
    // The title ends one padding before the close button: in a panel 330 wide it spans 10 to 290
    // and the button 300 to 320.
    place(*title_, kPadding, 0, panelW - 3 * kPadding - kClose, kHeader);
    place(*closeButton_, panelW - kPadding - kClose, (kHeader - kClose) / 2, kClose, kClose);
    place(*body_, 0, kHeader, panelW, gridH);
    place(*picture_, kPadding, 0, kPicture, kPicture);
    place(*tileList_, 2 * kPadding + kPicture, 0, gridW, gridH);
}

void AvatarUndressCanvas::fadeIn() {
    fadeTo(1, nullptr);
}

// Nothing here takes the canvas off its parent; that is left to whoever listens for CLOSE.
void AvatarUndressCanvas::fadeOut() {
    // A fresh event for each dispatch, not one bound event object.
    fadeTo(0, weakly(this, [](AvatarUndressCanvas* self) {
               self->dispatchEvent(std::make_shared<platform::Event>(Text(CLOSE)));
           }));
}

void AvatarUndressCanvas::fadeTo(double alpha, std::function<void()> done) {
    // The earlier fade must go first, or two tweens would pull alpha in different directions when
    // a close interrupts the fade in.
    if (fade_) fade_->kill();
    // shared_from_this needs the canvas to be owned by a shared_ptr, so no fade may start from the
    // constructor.
    fade_ = platform::Tweens::current().to(std::static_pointer_cast<Object>(shared_from_this()), FADE_SECONDS,
                                           {{Text("alpha"), alpha}},
                                           {.ease = Easing::linear, .onComplete = std::move(done)});
}

}  // namespace kalvo
