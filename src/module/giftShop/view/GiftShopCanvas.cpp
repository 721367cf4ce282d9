/*
 * Puts the gift shop's pages, category bar and message layer into one canvas and passes the shop's
 * data on to them. One page at a time is shown by the view state, while names, balance and page
 * data go to the pages through the setters whether or not they are on show. Button clicks leave as
 * events for the shop to answer, except `back`, which closes the message layer here. The layer's
 * fade is steered by hiding_, which showMessageDialog and hideMessageDialog set and fadeEnded
 * reads. dispose stops the listeners and the fade.
 */
#include "module/giftShop/view/GiftShopCanvas.h"

#include "callproxy/interfaces/core/Core.gen.h"
#include "core/user/UserDataEventTypes.h"
#include "module/giftShop/GiftShop.texts.h"
#include "module/giftShop/events/ShopCategoryChangeEvent.h"
#include "module/giftShop/view/GiftConfirmationCanvas.h"
#include "module/giftShop/view/GiftGrantCanvas.h"
#include "module/giftShop/view/GiftShopAlertPreviewCanvas.h"
#include "module/giftShop/view/GiftShopProducts.h"
#include "platform/display/MouseEvent.h"
#include "platform/ui/State.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/RichTextControls.h"
#include "platform/ui/tweens/Tween.h"
#include "platform/util/WeakSelf.h"
#include "uikit/view/controls/Button.h"
#include "uikit/view/controls/IconToggleButtonBar.h"

namespace kalvo::giftShop {

namespace {

constexpr double BAR_HEIGHT = 40;
constexpr double BUTTON_WIDTH = 110;
constexpr double BUTTON_HEIGHT = 24;

std::shared_ptr<uikit::Button> button(const char* name, const texts::TextRef<0>& label, const char* style) {
    auto b = std::make_shared<uikit::Button>();
    b->setName(Text(name));
    b->setLabel(label());
    if (style) b->setStyleName(Text(style));
    return b;
}

// The page goes in as the first child, beneath the bar, the message layer and the hint, so
// switching states does not cover them.
platform::State stateShowing(const char* name, const platform::DisplayObjectPtr& page) {
    return platform::State{
        Text(name),
        Text(),
        {std::make_shared<platform::AddChild>(nullptr, page, platform::AddChild::Position::FirstChild)}};
}

}  // namespace

GiftShopCanvas::GiftShopCanvas() {
    setName(Text("giftShopCanvas"));
    // Every page is laid out to the canvas's size: nothing in it scrolls.
    setHorizontalScrollPolicy(platform::ScrollPolicy::Off);
    setVerticalScrollPolicy(platform::ScrollPolicy::Off);
    bar_ = std::make_shared<IconToggleButtonBar>();
    bar_->setName(Text("toggleButtonBar"));
    bar_->setResourceBundleName(Text("shop"));
    messageCanvas_ = std::make_shared<platform::Canvas>();
    messageCanvas_->setName(Text("messageCanvas"));
    messageCanvas_->setStyle(Text("backgroundColor"), Value(0xF2F2F2));
    messageCanvas_->setVisible(false);
    messageCanvas_->setAlpha(0);
    preview_ = std::make_shared<GiftShopAlertPreviewCanvas>();
    preview_->setName(Text("giftShopAlertPreview"));
    vip_ = button("vipButton", texts::shop::giftShopVipButton, "buttonYellow");
    back_ = button("back", texts::shop::giftShopCancelButton, "buttonGrey");
    send_ = button("send", texts::shop::giftShopMakeGiftButton, nullptr);
    hint_ = std::make_shared<platform::Canvas>();
    hint_->setName(Text("nothingAvailableHint"));
    hint_->setVisible(false);
    noMessagesLabel_ = std::make_shared<platform::Label>();
    noMessagesLabel_->setName(Text("noMessagesLabel"));
    noMessagesLabel_->setText(texts::shop::noItems);
    products_ = std::make_shared<GiftShopProducts>();
    grant_ = std::make_shared<GiftGrantCanvas>();
    confirmation_ = std::make_shared<GiftConfirmationCanvas>();
    addState(stateShowing(DEFAULT_STATE, products_));
    addState(stateShowing(GRANT_VIEW_STATE, grant_));
    addState(stateShowing(GRANT_RESULT_STATE, grant_));
    addState(stateShowing(CONFIRMATION_STATE, confirmation_));
    setCurrentState(Text(DEFAULT_STATE));
}

GiftShopCanvas::~GiftShopCanvas() = default;

void GiftShopCanvas::createChildren() {
    platform::Canvas::createChildren();
    // Later children lie on top: the message layer covers the bar, and the hint lies above both.
    addChild(bar_);
    messageCanvas_->addChild(preview_);
    messageCanvas_->addChild(vip_);
    messageCanvas_->addChild(back_);
    messageCanvas_->addChild(send_);
    addChild(messageCanvas_);
    hint_->addChild(noMessagesLabel_);
    addChild(hint_);
    listeners_.push_back(
        bar_->addEventListener(Text(platform::ToggleButtonBar::ITEM_CLICK), weakly(this, &GiftShopCanvas::barClicked)));
    // The handlers hold the canvas weakly, as the buttons are its own children: a strong pointer
    // would make a cycle that keeps both alive.
    std::weak_ptr<GiftShopCanvas> weak = weakOf(this);
    listeners_.push_back(
        send_->addEventListener(Text(platform::MouseEvent::CLICK), weakly(weak, [](GiftShopCanvas* self) {
                                    self->dispatchEvent(std::make_shared<Event>(Text(SEND_GIFT), true));
                                })));
    listeners_.push_back(
        back_->addEventListener(Text(platform::MouseEvent::CLICK),
                                weakly(weak, &GiftShopCanvas::hideMessageDialog, static_cast<Event*>(nullptr))));
    listeners_.push_back(
        vip_->addEventListener(Text(platform::MouseEvent::CLICK), weakly(weak, [](GiftShopCanvas* self) {
                                   self->dispatchEvent(std::make_shared<Event>(Text(OPEN_PREMIUM_MEMBERSHIP), true));
                               })));
}

void GiftShopCanvas::measure() {
    platform::Canvas::measure();
    // The canvas fits its children to the window it fills: the category bar's full width, or the
    // buttons placed from the right edge the last time, would otherwise hold it wider than the
    // window, whose edge would cut off the last tab and the send button.
    setMeasuredMinWidth(0);
}

void GiftShopCanvas::updateDisplayList(double w, double h) {
    platform::Canvas::updateDisplayList(w, h);
    bar_->move(0, 0);
    bar_->setLimitWidth(w);
    bar_->setActualSize(w, BAR_HEIGHT);
    // The three pages are sized whether shown or not, so a state change finds its page already
    // laid out. With h = 475 each gets 435 below the bar.
    for (const platform::UIComponentPtr& page :
         std::initializer_list<platform::UIComponentPtr>{products_, grant_, confirmation_}) {
        page->move(0, BAR_HEIGHT);
        page->setActualSize(w, h - BAR_HEIGHT);
    }
    messageCanvas_->move(0, 0);
    messageCanvas_->setActualSize(w, h);
    preview_->move((w - preview_->getExplicitOrMeasuredWidth()) / 2, 60);
    preview_->setActualSize(preview_->getExplicitOrMeasuredWidth(), preview_->getExplicitOrMeasuredHeight());
    // The buttons sit 12 below the preview: a height of 268 gives 60 + 268 + 12 = 340. At w = 448,
    // back starts at 208 and ends at 318, and send starts at 328, leaving 10 between them and 10
    // at the right edge.
    const double row = 60 + preview_->getExplicitOrMeasuredHeight() + 12;
    vip_->move(10, row);
    back_->move(w - 2 * BUTTON_WIDTH - 20, row);
    send_->move(w - BUTTON_WIDTH - 10, row);
    for (const auto& b : {vip_, back_, send_}) b->setActualSize(BUTTON_WIDTH, BUTTON_HEIGHT);
    hint_->move(w / 2 - 150, h / 2 - 20);
    hint_->setActualSize(300, 40);
    noMessagesLabel_->setActualSize(300, 24);
}

// The old user's subscription goes first, so that its balance changes no longer reach the grant
// page. The last call hands over the balance as it stands, because the event tells only of later
// changes; without a user it is 0.
void GiftShopCanvas::setAuthUser(std::shared_ptr<IUserData> user) {
    balance_.reset();
    authUser_ = std::move(user);
    grant_->setAuthUser(authUser_);
    if (authUser_)
        balance_ = authUser_->addEventListener(Text(UserDataEventTypes::BALANCE_CHANGED),
                                               weakly(this, &GiftShopCanvas::balanceChanged));
    balanceChanged();
}

void GiftShopCanvas::balanceChanged() {
    grant_->setUserBalance(authUser_ ? authUser_->balance() : 0);
}

void GiftShopCanvas::setCurrentPageableGiftData(PageableGiftDataPtr data) {
    pageableGiftData_ = std::move(data);
    products_->setPageableGiftData(pageableGiftData_);
}

void GiftShopCanvas::setReceiverName(const Text& name) {
    receiverName_ = name;
    preview_->setReceiverName(name);
    confirmation_->setReceiverName(name);
    grant_->setReceiverName(name);
}

void GiftShopCanvas::setOwnerName(const Text& name) {
    ownerName_ = name;
    preview_->setOwnerName(name);
    confirmation_->setOwnerName(name);
}

// The bar gets an empty collection in place of null, while tabConfigs_ itself stays null, which
// barClicked checks for.
void GiftShopCanvas::setTabConfigs(std::shared_ptr<ArrayCollection> tabs) {
    tabConfigs_ = std::move(tabs);
    bar_->setTabConfigs(tabConfigs_ ? tabConfigs_ : std::make_shared<ArrayCollection>());
}

// The base class switches the page first; then the grant page, shared by two states, is told on
// each change, so leaving "grantResult" also takes it out of its result form.
void GiftShopCanvas::setCurrentState(const Text& state) {
    platform::UIComponent::setCurrentState(state);
    grant_->setResultForm(state.view() == GRANT_RESULT_STATE);
}

void GiftShopCanvas::barClicked(Event& event) {
    auto* clicked = dynamic_cast<TabBarItemEvent*>(&event);
    // Checked against the present tabs before reading: with 4 tabs, indexes 0 to 3 pass. An entry
    // that is not a TabConfig still raises the event, with a null tab.
    if (!clicked || !tabConfigs_ || clicked->index < 0 ||
        static_cast<std::size_t>(clicked->index) >= tabConfigs_->length())
        return;
    auto tab = std::dynamic_pointer_cast<TabConfig>(tabConfigs_->getItemAt(clicked->index).asObject());
    dispatchEvent(std::make_shared<ShopCategoryChangeEvent>(Text(ShopCategoryChangeEvent::SHOP_CATEGORY_CHANGE), tab,
                                                            true, true));
}

// Still true while the layer fades out, as it turns invisible only in fadeEnded.
bool GiftShopCanvas::messageDialogShown() const {
    return messageCanvas_->visible();
}

void GiftShopCanvas::showMessageDialog() {
    // Calls off a hide under way: its completion then finds hiding_ false and leaves the layer
    // visible.
    hiding_ = false;
    messageCanvas_->setVisible(true);
    messageCanvas_->setAlpha(0);
    messageFade_ = platform::Tweens::current().to(messageCanvas_, FADE_SECONDS, {{Text("alpha"), 1}});
}

// The parameter is not read; it lets the method also serve as an event handler. The layer stays
// visible until the fade ends, or it would vanish at once.
void GiftShopCanvas::hideMessageDialog(Event*) {
    if (!messageCanvas_->visible()) return;
    hiding_ = true;
    platform::TweenOptions options;
    options.onComplete = weakly(this, &GiftShopCanvas::fadeEnded);
    messageFade_ = platform::Tweens::current().to(messageCanvas_, FADE_SECONDS, {{Text("alpha"), 0}}, options);
}

void GiftShopCanvas::fadeEnded() {
    if (!hiding_) return;
    hiding_ = false;
    messageCanvas_->setVisible(false);
}

void GiftShopCanvas::dispose() {
    listeners_.clear();
    balance_.reset();
    // Stops a fade still running, so that it does not keep changing the layer after this.
    if (messageFade_) messageFade_->kill();
    bar_->dispose();
    preview_->dispose();
    tabConfigs_.reset();
}

}  // namespace kalvo::giftShop
