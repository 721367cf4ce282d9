/*
 * Shows one interaction on sale as a button with picture, name, price and VIP mark, and a hint
 * bubble for users who may not buy it. Setting the id starts loadProduct, which looks the product
 * up through the host and, if the data is still pending, runs again later; showProduct then stores
 * the result, starts the picture and leaves the texts to commitProperties. The host is held weakly
 * and asked anew for each lookup and bubble, so each use copes with its absence. The enabled state
 * and the picture are also kept in fields, since both can be set before the children exist.
 */
#include "uikit/view/controls/InteractionButton.h"

#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "core/profile/ProfileHost.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/content/DictionaryCollection.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/IMyProfileInfoExtended.h"
#include "domain/profile/VipMembership.h"
#include "platform/display/MouseEvent.h"
#include "platform/log/Log.h"
#include "platform/media/Loader.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/ItemPendingError.h"
#include "runtime/proxy/ItemPendingResponder.h"
#include "texts/Shared.texts.h"
#include "uikit/bubbles/IBubble.h"
#include "uikit/model/PriceUtils.h"
#include "uikit/model/ProductUtils.h"

namespace kalvo {

namespace {

const Logger& logger() {
    return *Log::instance().getLogger("com.kalvo.uikit.InteractionButton");
}

std::shared_ptr<platform::Image> picture(double w, double h) {
    auto image = std::make_shared<platform::Image>();
    image->setWidth(w);
    image->setHeight(h);
    return image;
}

std::shared_ptr<Label> label(const char* style) {
    auto l = std::make_shared<Label>();
    l->setStyleName(Text(style));
    l->setSelectable(false);
    return l;
}

}  // namespace

// The user and ownVip_ are read once, here, and priceText relies on them. A missing host, user or
// profile leaves ownVip_ unchanged.
InteractionButton::InteractionButton(std::weak_ptr<const IInteractionButtonHost> host) : host_(std::move(host)) {
    setExplicitMinWidth(MIN_WIDTH);
    if (auto h = host_.lock()) user_ = h->ownUser();
    try {
        if (user_)
            if (auto extended = std::dynamic_pointer_cast<IMyProfileInfoExtended>(user_->profile()))
                if (auto base = extended->baseProfileInfo()) ownVip_ = VipMembership::isVip(base->vipStatus());
    } catch (const std::exception& e) {
        // Without the own compact profile the full price shows, never a discount not granted.
        logger().debug("no own compact profile for the price: {0}", {Value(Text(e.what()))});
    }

    // The hint follows the pointer over the button; the button's own registrations live as long
    // as it does. A disabled interaction passes no click on to the button's listeners.
    addEventListener(Text(MouseEvent::ROLL_OVER), [this](Event&) { showHint(); }).detach();
    addEventListener(Text(MouseEvent::ROLL_OUT), [this](Event&) { removeHint(); }).detach();
    addEventListener(Text(Event::REMOVED_FROM_STAGE), [this](Event& e) {
        // Only the button's own removal counts, not an event that names another object as its
        // target.
        if (e.target() == this) removeHint();
    }).detach();
    // While disabled the pointer finds only the button itself, so the click is stopped here,
    // ahead of every other listener.
    addEventListener(
        Text(MouseEvent::CLICK),
        [this](Event& e) {
            // Reads recordedEnabled_ because setEnabled does not pass a false on to the Canvas,
            // whose own state may still say enabled.
            if (!recordedEnabled_) e.stopImmediatePropagation();
        },
        false, std::numeric_limits<int>::max())
        .detach();
}

InteractionButton::~InteractionButton() = default;

// Builds two layers: the inner button, and above it the row with the contents, which is added
// later and so drawn on top.
void InteractionButton::createChildren() {
    Canvas::createChildren();
    button_ = std::make_shared<uikit::Button>();
    button_->setPercentWidth(100);
    button_->setHeight(BUTTON_HEIGHT);
    // setEnabled may have been called before the button existed; the recorded state is caught up
    // here.
    button_->setEnabled(recordedEnabled_);
    addChild(button_);

    // The row shows what the button is about; the pointer passes through it to the button.
    row_ = std::make_shared<HBox>();
    row_->setY(1);
    row_->setPercentWidth(100);
    row_->setStyle(Text("verticalAlign"), Value(Text("middle")));
    row_->setStyle(Text("horizontalGap"), Value(2));
    row_->setStyle(Text("paddingLeft"), Value(5));
    row_->setStyle(Text("paddingRight"), Value(5));
    // Both switches are needed: the first covers the row itself, the second the pictures and
    // labels in it.
    row_->setMouseEnabled(false);
    row_->setMouseChildren(false);
    productImage_ = picture(24, 24);
    nameLabel_ = label("whiteFont");
    // Sets the price apart from the name: with the row's gap of 2 on either side, the distance is
    // 2 + 5 + 2 = 9.
    auto spacer = std::make_shared<UIComponent>();
    spacer->setWidth(5);
    spacer->setHeight(1);
    currencyImage_ = picture(24, 24);
    priceLabel_ = label("whiteFont12");
    priceLabel_->setStyle(Text("textAlign"), Value(Text("center")));
    priceLabel_->setExplicitMinWidth(5);
    vipImage_ = picture(18, 18);
    // The order here is the order from left to right. The list's type is spelled out because the
    // pointers are of different classes.
    for (const std::shared_ptr<UIComponent>& c : std::initializer_list<std::shared_ptr<UIComponent>>{
             productImage_, nameLabel_, spacer, currencyImage_, priceLabel_, vipImage_})
        row_->addChild(c);
    addChild(row_);
    // Shows a picture that setImage recorded before there was an image to put it in.
    productImage_->setSource(image_);
}

void InteractionButton::commitProperties() {
    Canvas::commitProperties();
    // Stands for all the row's parts, which createChildren makes together; before that there is
    // nothing to fill. Without a product the name and price become empty and the VIP mark is
    // hidden.
    if (!priceLabel_) return;
    priceLabel_->setText(priceText());
    nameLabel_->setText(product_ ? product_->title() : Text(""));
    vipImage_->setVisible(product_ && product_->isVip());
}

void InteractionButton::updateDisplayList(double w, double h) {
    Canvas::updateDisplayList(w, h);
    // An invisible face over the button's area, so the pointer finds the button also while the
    // inner button takes no pointer input (disabled).
    graphics().clear();
    graphics().beginFill(0x000000, 0);
    // At least BUTTON_HEIGHT tall, as the inner button keeps that height even when the component
    // is given less.
    graphics().drawRect(0, 0, w, std::max(h, BUTTON_HEIGHT));
    graphics().endFill();
}

void InteractionButton::setInteractionId(const Text& id) {
    // Has to be stored before the call, since loadProduct returns at once for an id that differs
    // from it.
    interactionId_ = id;
    loadProduct(id);
}

// A missing host, service or product list leads to showProduct with null, which clears the button.
// While the lookup is pending, the method returns early and the former product stays on show.
// Exceptions other than ItemPendingError reach the caller.
void InteractionButton::loadProduct(const Text& id) {
    // A late answer for an id that was replaced does nothing.
    if (id != interactionId_) return;
    std::shared_ptr<ClientInteractionProduct> found;
    try {
        auto h = host_.lock();
        auto interactions = h ? h->interactions() : std::nullopt;
        auto products = interactions ? interactions->getInteractionProducts() : nullptr;
        if (products) found = products->itemByKey(Value(id)).as<ClientInteractionProduct>();
    } catch (const ItemPendingError& pending) {
        ItemPendingError wait = pending;
        // The responder is added to a copy, as the exception is caught const. It carries the id it
        // was registered for, so the repeated call can tell whether that id is still wanted.
        // shared_from_this requires the button to be owned by a shared pointer already.
        wait.addResponder(std::make_shared<ItemPendingResponder>(
            shared_from_this(),
            [](const ObjectPtr& target, Args params) {
                std::static_pointer_cast<InteractionButton>(target)->loadProduct(params[0].asText());
            },
            ValueList{Value(id)}));
        return;
    }
    showProduct(std::move(found));
}

void InteractionButton::showProduct(std::shared_ptr<ClientInteractionProduct> product) {
    product_ = std::move(product);
    // Ends the wait for the former product's picture, which could otherwise arrive late and
    // replace the new one.
    imageLoad_.reset();
    invalidateProperties();
    if (!product_) return setImage(Value::null());
    auto owner = std::static_pointer_cast<Object>(product_);
    auto source = ProductUtils::getImage(product_.get(), owner);
    auto loader = std::dynamic_pointer_cast<platform::Loader>(source);
    if (!loader) return setImage(source ? Value(source) : Value::null());
    // A loader that has already finished is used directly, since its COMPLETE event has passed and
    // waiting for it would leave the picture empty.
    if (!loader->isLoading() && loader->content()) return setImage(Value(loader->content()));
    setImage(Value::null());
    // A failed picture leaves the picture empty; the price shows all the same.
    auto self = weakOf(this);
    // The listener hangs on the loader's own info object, so a shared pointer to the loader in it
    // could keep the loader alive through itself.
    std::weak_ptr<platform::Loader> weakLoader = loader;
    imageLoad_ =
        loader->contentLoaderInfo()->addEventListener(Text(Event::COMPLETE),
                                                      weakly(self,
                                                             [weakLoader](InteractionButton* button, Event&) {
                                                                 auto l = weakLoader.lock();
                                                                 if (l && button->productImage_ && button->product_)
                                                                     button->setImage(Value(l->content()));
                                                             }),
                                                      weakOf(this));
}

// Records the source as well as showing it, so that createChildren can apply it if the image does
// not exist yet.
void InteractionButton::setImage(const Value& source) {
    image_ = source;
    if (productImage_) productImage_->setSource(source);
}

// The free case is tested before VIP, so a missing price or an amount of 0 shows the bracketed
// word to everyone. An amount of 50 shows "50" to a user without VIP; for a VIP the profile's
// discount goes into vipPrice, or 0 when there is no profile.
Text InteractionButton::priceText() const {
    if (!product_) return Text("");
    auto price = product_->getProductprice();
    const int32_t amount = price ? price->price() : 0;
    if (amount <= 0) return Text("(" + texts::toolbar::gratis().str() + ")");
    if (!ownVip_) return Text(std::to_string(amount));
    auto profile = user_ ? user_->profile() : nullptr;
    return Text(std::to_string(vipPrice(amount, profile ? profile->vipDiscount() : 0)));
}

int32_t InteractionButton::vipPrice(int32_t price, int32_t discountPercent) {
    return PriceUtils::getVipPrice(price, discountPercent);
}

// Only true is passed to the Canvas. When false, just the inner button is disabled, so the
// component still notices the pointer and can show its hint, while the click listener from the
// constructor blocks clicks.
void InteractionButton::setEnabled(bool v) {
    recordedEnabled_ = v;
    if (v) Canvas::setEnabled(true);
    if (button_) button_->setEnabled(v);
}

// True is also the answer in doubt (no host, no user, no profile, or an exception), because it
// keeps showHint quiet. It therefore does not prove VIP status and is no basis for a discount.
// Unlike ownVip_, it is worked out again on each call.
bool InteractionButton::ownUserIsVip() const {
    // The cached compact profile decides; before it is cached no hint is shown.
    try {
        auto host = ProfileHost::getInstance();
        if (!host || !user_) return true;
        auto base = host->getBaseProfileInfo(user_->profileId());
        return !base || VipMembership::isVip(base->vipStatus());
    } catch (const std::exception& e) {
        logger().debug("no compact profile for the VIP hint: {0}", {Value(Text(e.what()))});
        return true;
    }
}

void InteractionButton::showHint() {
    if (!product_ || !product_->isVip() || ownUserIsVip()) return;
    // hint_ holds a single bubble, so a second roll-over without a roll-out between must remove
    // the first, or nothing could take it away later.
    removeHint();
    auto h = host_.lock();
    auto bubbles = h ? h->bubbles() : std::nullopt;
    if (!bubbles) return;
    hint_ = bubbles->createBubble(std::static_pointer_cast<DisplayObjectContainer>(shared_from_this()), Text("auto"),
                                  Value(texts::toolbar::buyFromObjectVIPRestriction()));
}

void InteractionButton::removeHint() {
    if (!hint_) return;
    // The field is emptied before the bubble is removed, so a call that comes back here during the
    // removal finds nothing to do. If the host or its bubbles are gone, only the reference is
    // dropped.
    auto bubble = std::move(hint_);
    hint_.reset();
    auto h = host_.lock();
    if (auto bubbles = h ? h->bubbles() : std::nullopt) bubbles->removeBubble(bubble);
}

}  // namespace kalvo
