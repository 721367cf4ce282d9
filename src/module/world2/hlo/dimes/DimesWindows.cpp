/*
 * Builds three dialogs and the convert bar that two of them hold: one to pick an item and type an
 * amount to exchange, one to buy a bundle, and a VIP-only notice. The bar and the exchange window
 * store what their setters receive and call invalidateProperties(); commitProperties() then writes
 * the fields to the controls, so a setter may run before the controls exist. User actions leave as
 * events, CONVERT_DIMES from a bar and the others from the window itself, and no dialog sends an
 * exchange or a purchase. The outcome comes back through calls such as openConfirmationWindow(),
 * setExchanging() and setBuying().
 */
#include <string>

#include "domain/WorldServices.gen.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "module/world2/World2.texts.h"
#include "module/world2/hlo/dimes/DimesAlertWindow.h"
#include "module/world2/hlo/dimes/DimesBundleWindow.h"
#include "module/world2/hlo/dimes/DimesConvertBar.h"
#include "module/world2/hlo/dimes/DimesExchangeWindow.h"
#include "module/world2/hlo/dimes/SortedFunctionalItemsForDimesExchange.h"
#include "platform/events/Event.h"
#include "platform/ui/containers/Box.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/TextInput.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Coerce.h"
#include "uikit/model/ProductUtils.h"

namespace kalvo {

namespace {

// Sends a bare event with nothing in it but its type; a listener that needs more has to read it
// from the component.
void dispatchFrom(platform::UIComponent& component, const char* type) {
    component.dispatchEvent(std::make_shared<Event>(Text(type)));
}

// Gives an undefined Value both when `object` is no object and when it lacks the member, so
// callers need only one check. The member is copied out while `o` still holds the object.
Value memberOf(const Value& object, std::string_view name) {
    auto o = object.asObject();
    const Value* v = o ? o->members().find(name) : nullptr;
    return v ? *v : Value();
}

std::shared_ptr<platform::Button> makeButton(const char* name, Text label) {
    auto button = std::make_shared<platform::Button>();
    button->setName(Text(name));
    button->setLabel(label);
    return button;
}

std::shared_ptr<platform::Label> makeLabel(const char* name) {
    auto label = std::make_shared<platform::Label>();
    label->setName(Text(name));
    label->setText(Text(""));
    return label;
}

// The item's title for the menu, its sku where the product has none.
std::string titleOf(const FIExchangeItem& item) {
    const auto& product = item.functionalItem();
    const std::string sku = SortedFunctionalItemsForDimesExchange::skuOf(item);
    if (!product) return sku;
    const Text title = platform::coerceText(ProductUtils::getAttributeValue(product.get(), "title", Value(Text(""))));
    return title.isNull() || title.empty() ? sku : title.str();
}

// A whole number typed into the amount field; 0 for anything else, which sends nothing.
int32_t typedAmount(const Text& text) {
    const std::string digits = text.str();
    // At most nine digits reach stoi: 999999999 fits an int32_t, while 9999999999 would make it
    // throw. Signs, spaces and points are refused as well, so "-5" and "1.5" both give 0.
    if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) return 0;
    return std::stoi(digits);
}

}  // namespace

// --- the bar

DimesConvertBar::DimesConvertBar(bool takesAmount) : takesAmount_(takesAmount) {}

DimesConvertBar::~DimesConvertBar() = default;

// A null caption is stored as empty text, so commitProperties() can hand the field to the label
// unchecked.
void DimesConvertBar::setCaption(Text caption) {
    captionText_ = caption.isNull() ? Text("") : std::move(caption);
    invalidateProperties();
}

void DimesConvertBar::setButtonLabel(Text label) {
    buttonText_ = label.isNull() ? Text("") : std::move(label);
    invalidateProperties();
}

void DimesConvertBar::setActive(bool active) {
    active_ = active;
    invalidateProperties();
}

// Announces the conversion with whatever `coins` holds at this moment. It neither reads the amount
// field nor looks at active_, which is left to pressed(), so code calling it directly must set
// `coins` first.
void DimesConvertBar::convert() {
    dispatchEvent(std::make_shared<Event>(Text(CONVERT_DIMES), true));
}

void DimesConvertBar::pressed() {
    if (!active_) return;
    // Only a bar with an amount field overwrites `coins`; a bundle's bar has no field and keeps
    // the price that buildBars() gave it.
    if (amount_) coins = typedAmount(amount_->text());
    convert();
}

void DimesConvertBar::createChildren() {
    platform::HBox::createChildren();
    // The button is made last, so its presence means the whole row stands; a second pass would add
    // the controls twice.
    if (button_) return;
    caption_ = makeLabel("caption");
    addChild(caption_);
    if (takesAmount_) {
        amount_ = std::make_shared<platform::TextInput>();
        amount_->setName(Text("amount"));
        amount_->setRestrict(Text("0-9"));
        // The same limit as in typedAmount(), which turns a longer text into 0; the two have to
        // change together.
        amount_->setMaxChars(9);
        amount_->setWidth(60);
        addChild(amount_);
    }
    button_ = makeButton("convert", buttonText_);
    click_ = button_->addEventListener(Text("click"), weakly(this, &DimesConvertBar::pressed));
    addChild(button_);
    invalidateProperties();
}

void DimesConvertBar::commitProperties() {
    platform::HBox::commitProperties();
    // Until the children exist the values just wait in their fields; createChildren() asks for
    // another commit once it is done.
    if (!button_) return;
    caption_->setText(captionText_);
    button_->setLabel(buttonText_);
    button_->setEnabled(active_);
}

// --- exchange window

DimesExchangeWindow::DimesExchangeWindow() : bar_(std::make_shared<DimesConvertBar>(true)) {
    // The bar is created with the window and not in createChildren(), so exchange() can use it
    // before the content is built.
    setAutomationName(Text("DimesExchangeWindow"));
    setTitle(texts::world::dimesExchangeTitle);
    setShowCloseButton(true);
    setShowMinimizeButton(false);
    setShowMaximizeButton(false);
    bar_->setName(Text("exchangeBar"));
    bar_->setButtonLabel(texts::world::dimesExchangeButton());
}

DimesExchangeWindow::~DimesExchangeWindow() = default;

void DimesExchangeWindow::setUserIsInDimexRoom(bool v) {
    userIsInDimexRoom_ = v;
    invalidateProperties();
}

void DimesExchangeWindow::setBuyDimesEnabled(bool v) {
    buyDimesEnabled_ = v;
    invalidateProperties();
}

// Takes a new menu but keeps the chosen item: passing fku_ back through setFku() picks a default
// only if nothing was chosen, and reads the count again in either case.
void DimesExchangeWindow::setAllRates(std::shared_ptr<SortedFunctionalItemsForDimesExchange> rates) {
    allRates_ = std::move(rates);
    menuChanged_ = true;
    setFku(fku_);
}

void DimesExchangeWindow::setDimes(int32_t dimes) {
    dimes_ = dimes;
    invalidateProperties();
}

// A null or empty sku selects the first sorted item, which is the one with the highest rate once
// the rates are loaded. With no items to choose from, the sku is stored as it came.
void DimesExchangeWindow::setFku(Text sku) {
    if ((sku.isNull() || sku.empty()) && allRates_ && !allRates_->sortedItems().empty())
        sku = Text(SortedFunctionalItemsForDimesExchange::skuOf(*allRates_->sortedItems().front()));
    fku_ = std::move(sku);
    updateFiCountBySku(true);
}

int32_t DimesExchangeWindow::exchangeRate() const {
    return allRates_ && !fku_.isNull() ? allRates_->rateOf(fku_.str()) : 0;
}

void DimesExchangeWindow::openConfirmationWindow(int32_t dimes) {
    confirmedDimes_ = dimes;
    showMessage(texts::world::dimesExchanged(dimes));
}

// Reads the user's count of the selected item again. The flag has no effect: the inventory is
// asked on every call.
void DimesExchangeWindow::updateFiCountBySku(bool) {
    invalidateProperties();
    if (!allRates_ || fku_.isNull()) {
        fiCount_ = 0;
        return;
    }
    // If the count cannot be read now, amountOf() still gives the one read last, or 0 if there was
    // none.
    allRates_->refreshAmount(fku_.str());
    fiCount_ = allRates_->amountOf(fku_.str());
}

void DimesExchangeWindow::openAlertWindow() {
    rateAlertShown_ = true;
    showMessage(texts::world::dimesRateChanged());
}

void DimesExchangeWindow::setExchanging(bool exchanging) {
    exchanging_ = exchanging;
    invalidateProperties();
}

// There is a single message line, so the confirmation of an exchange and the notice of a changed
// rate replace each other; the latest one stays.
void DimesExchangeWindow::showMessage(Text text) {
    message_ = std::move(text);
    invalidateProperties();
}

// Exchanges a given amount without the amount field: it sets the bar's `coins` and calls
// convert(), so neither the typed text nor the bar's active state plays a part.
void DimesExchangeWindow::exchange(int32_t amount) {
    // Taken in once the window is owned: a child needs its parent's shared ownership.
    if (!bar_->parent()) addChild(bar_);
    bar_->coins = amount;
    bar_->convert();
}

void DimesExchangeWindow::requestBundles() {
    dispatchFrom(*this, OPEN_BUNDLE_WINDOW);
}

void DimesExchangeWindow::requestDimexRoom() {
    dispatchFrom(*this, GOTO_DIMEX_ROOM);
}

void DimesExchangeWindow::createChildren() {
    KalvoWindow::createChildren();
    if (items_) return;
    auto column = std::make_shared<platform::VBox>();
    column->setName(Text("dimesExchange"));
    column->setPercentWidth(100);
    addChild(column);
    dimesLabel_ = makeLabel("dimes");
    items_ = std::make_shared<platform::VBox>();
    items_->setName(Text("items"));
    itemLabel_ = makeLabel("selectedItem");
    messageLabel_ = makeLabel("message");
    bundlesButton_ = makeButton("buyDimes", texts::world::dimesToBundles());
    dimexRoomButton_ = makeButton("exchangeRoom", texts::world::dimesToExchangeRoom());
    clicks_.push_back(
        bundlesButton_->addEventListener(Text("click"), weakly(this, &DimesExchangeWindow::requestBundles)));
    clicks_.push_back(
        dimexRoomButton_->addEventListener(Text("click"), weakly(this, &DimesExchangeWindow::requestDimexRoom)));
    column->addChild(dimesLabel_);
    column->addChild(items_);
    column->addChild(itemLabel_);
    // exchange() may already have put the bar directly into the window; it is taken out there
    // before it gets its place in the column.
    if (bar_->parent()) bar_->parent()->removeChild(bar_);
    column->addChild(bar_);
    column->addChild(messageLabel_);
    column->addChild(bundlesButton_);
    column->addChild(dimexRoomButton_);
    menuChanged_ = true;
    invalidateProperties();
}

// Replaces all item buttons with one per sorted item, in the same order. commitProperties() pairs
// buttons and items by position, so a menu with a new order has to come in through setAllRates(),
// which asks for this rebuild.
void DimesExchangeWindow::buildItemButtons() {
    for (const auto& button : itemButtons_) items_->removeChild(button);
    itemButtons_.clear();
    itemClicks_.clear();
    if (!allRates_) return;
    for (const auto& item : allRates_->sortedItems()) {
        auto button = makeButton("item", Text(titleOf(*item)));
        button->setToggle(true);
        const Text sku(SortedFunctionalItemsForDimesExchange::skuOf(*item));
        // The click carries the sku itself and not a position, so it selects the right item
        // whatever the order of the menu.
        itemClicks_.push_back(button->addEventListener(Text("click"), weakly(this, &DimesExchangeWindow::setFku, sku)));
        items_->addChild(button);
        itemButtons_.push_back(button);
    }
}

void DimesExchangeWindow::commitProperties() {
    KalvoWindow::commitProperties();
    // Leaving before menuChanged_ is looked at keeps the request for new buttons alive until there
    // is a box to put them in.
    if (!items_) return;
    if (menuChanged_) {
        menuChanged_ = false;
        buildItemButtons();
    }
    dimesLabel_->setText(texts::world::dimesYourDimes(dimes_));
    // One branch is a temporary, so the whole expression yields a temporary vector; the const
    // reference keeps it alive to the end of the method.
    const auto& sorted = allRates_ ? allRates_->sortedItems() : std::vector<std::shared_ptr<FIExchangeItem>>{};
    std::shared_ptr<FIExchangeItem> selected;
    for (std::size_t i = 0; i < sorted.size() && i < itemButtons_.size(); ++i) {
        const bool isSelected = SortedFunctionalItemsForDimesExchange::skuOf(*sorted[i]) == fku_.str();
        // Toggle buttons flip by themselves when clicked. Setting each one from fku_ leaves
        // exactly the chosen item pressed, even after a click on the item already selected.
        itemButtons_[i]->setSelected(isSelected);
        if (isSelected) selected = sorted[i];
    }
    itemLabel_->setText(
        selected ? texts::world::dimesItemRate(Text(titleOf(*selected)), exchangeRate(), static_cast<double>(fiCount_))
                 : texts::world::dimesNoItems());
    // Nothing to exchange without an item, and one exchange at a time.
    bar_->setActive(selected && !exchanging_);
    // A sku that the present menu lacks leaves `selected` null: the label then says there are no
    // items and the bar disappears.
    bar_->setVisible(selected != nullptr);
    messageLabel_->setText(message_);
    bundlesButton_->setVisible(buyDimesEnabled_);
    // An invisible control would still take up its place in the column, so it is taken out of the
    // layout too.
    bundlesButton_->setIncludeInLayout(buyDimesEnabled_);
    dimexRoomButton_->setVisible(!userIsInDimexRoom_);
    dimexRoomButton_->setIncludeInLayout(!userIsInDimexRoom_);
}

// --- bundle window

DimesBundleWindow::DimesBundleWindow() {
    setAutomationName(Text("DimesBundleWindow"));
    setTitle(texts::world::dimesBundleTitle);
    setShowCloseButton(true);
    setShowMinimizeButton(false);
    setShowMaximizeButton(false);
}

DimesBundleWindow::~DimesBundleWindow() = default;

// May be called before or after the window is built. Without an owner the bundles are only stored,
// since a child needs its parent's shared ownership, and createChildren() makes the bars later.
void DimesBundleWindow::setDimesBundle(std::shared_ptr<Array> bundles) {
    dimesBundle_ = std::move(bundles);
    bundlesChanged_ = true;
    // The bars stand as soon as the window is owned, shown or not yet.
    if (!weak_from_this().expired()) buildContent();
    if (list_) buildBars();
    invalidateProperties();
}

// Makes one bar per bundle, in the order of the array, which is what the index of buy() refers to.
// Old bars go first, so a null array leaves the list empty.
void DimesBundleWindow::buildBars() {
    bundlesChanged_ = false;
    for (const auto& bar : bars_) list_->removeChild(bar);
    bars_.clear();
    if (!dimesBundle_) return;
    for (const Value& bundle : dimesBundle_->items()) {
        auto bar = std::make_shared<DimesConvertBar>();
        bar->setName(Text("bundle"));
        int32_t dimes = 0;
        // A bundle arrives either as a typed object or as a plain one with the same three members;
        // both end up in the same fields of the bar.
        if (auto typed = bundle.as<DimesExchangeBundle>()) {
            bar->coins = typed->coins();
            bar->bundleId = typed->bundleId();
            dimes = typed->dimes();
        } else {
            bar->coins = platform::toInt32(memberOf(bundle, "coins"));
            const Value id = memberOf(bundle, "bundleId");
            // An absent id stays a null Text instead of being coerced into some text.
            bar->bundleId = id.isUndefined() ? Text() : platform::coerceText(id);
            dimes = platform::toInt32(memberOf(bundle, "dimes"));
        }
        bar->setCaption(texts::world::dimesBundleOffer(dimes, bar->coins));
        bar->setButtonLabel(texts::world::dimesBuyButton());
        // Bars built while a purchase is on its way start out locked like the ones they replace.
        bar->setActive(!buying_);
        list_->addChild(bar);
        bars_.push_back(bar);
    }
}

// Any value from 0 up counts as a finished purchase: 500 shows the text for 500 dimes and the OK
// button, while a negative value shows neither.
void DimesBundleWindow::openConfirmationWindow(int32_t value) {
    confirmedValue_ = value;
    invalidateProperties();
}

void DimesBundleWindow::setBuying(bool buying) {
    buying_ = buying;
    for (const auto& bar : bars_) bar->setActive(!buying);
}

// Starts the purchase of the bundle at this position as its bar would; an index past the end does
// nothing.
void DimesBundleWindow::buy(std::size_t index) {
    if (index < bars_.size()) bars_[index]->convert();
}

void DimesBundleWindow::confirm() {
    dispatchFrom(*this, CONFIRM_BUY);
}

void DimesBundleWindow::requestExchange() {
    dispatchFrom(*this, GOTO_EXCHANGE);
}

void DimesBundleWindow::createChildren() {
    KalvoWindow::createChildren();
    buildContent();
}

// Reached from setDimesBundle() as well as createChildren(), whichever comes first; list_ marks
// the content as built, so the later call changes nothing.
void DimesBundleWindow::buildContent() {
    if (list_) return;
    auto column = std::make_shared<platform::VBox>();
    column->setName(Text("dimesBundles"));
    column->setPercentWidth(100);
    addChild(column);
    list_ = std::make_shared<platform::VBox>();
    list_->setName(Text("bundles"));
    confirmationLabel_ = makeLabel("confirmation");
    confirmButton_ = makeButton("ok", texts::world::dimesOk());
    exchangeButton_ = makeButton("exchange", texts::world::dimesToExchange());
    clicks_.push_back(confirmButton_->addEventListener(Text("click"), weakly(this, &DimesBundleWindow::confirm)));
    clicks_.push_back(
        exchangeButton_->addEventListener(Text("click"), weakly(this, &DimesBundleWindow::requestExchange)));
    column->addChild(list_);
    column->addChild(confirmationLabel_);
    column->addChild(confirmButton_);
    column->addChild(exchangeButton_);
    buildBars();
    invalidateProperties();
}

void DimesBundleWindow::commitProperties() {
    KalvoWindow::commitProperties();
    if (!list_) return;
    if (bundlesChanged_) buildBars();
    const bool confirmed = confirmedValue_ >= 0;
    confirmationLabel_->setText(confirmed ? texts::world::dimesBought(confirmedValue_) : Text(""));
    // The confirmation's OK closes the window; before a purchase there is nothing to confirm.
    confirmButton_->setVisible(confirmed);
    confirmButton_->setIncludeInLayout(confirmed);
}

// --- alert

DimesAlertWindow::DimesAlertWindow() {
    setAutomationName(Text("DimesAlertWindow"));
    setTitle(texts::world::dimesVipOnlyTitle);
    setShowCloseButton(true);
    setShowMinimizeButton(false);
    setShowMaximizeButton(false);
}

DimesAlertWindow::~DimesAlertWindow() = default;

// Only announces the wish to close; the window stays until whoever listens for CLOSE takes it
// down.
void DimesAlertWindow::close() {
    dispatchFrom(*this, platform::TitleWindow::CLOSE);
}

void DimesAlertWindow::createChildren() {
    KalvoWindow::createChildren();
    if (ok_) return;
    auto column = std::make_shared<platform::VBox>();
    column->setName(Text("vipOnly"));
    addChild(column);
    text_ = makeLabel("text");
    // The wording never changes, so it is set here once and this window needs no
    // commitProperties() of its own.
    text_->setText(texts::world::dimesVipOnly);
    ok_ = makeButton("ok", texts::world::dimesOk());
    click_ = ok_->addEventListener(Text("click"), weakly(this, &DimesAlertWindow::close));
    column->addChild(text_);
    column->addChild(ok_);
}

}  // namespace kalvo
