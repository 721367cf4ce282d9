/*
 * Keeps a preview's purchase state and the life of its bubble. Purchase depends on a readiness
 * flag and a restriction flag; the second is worked out from the product and the own user's
 * standing, both when it is evaluated directly and when the bubble text is built. Changes are
 * announced by one shared event, after which listeners read isPurchaseEnabled again. The user, the
 * profiles and the bubble manager come from a weakly held host, so the code has to cope with its
 * absence.
 */
#include "framework/shopWorld/view/WorldShopPreviewComponent.h"

#include <cmath>

#include "callproxy/interfaces/gui/Gui.gen.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "framework/shop/events/ShopEvents.h"
#include "framework/shopWorld/model/WorldShopPreviewRules.h"
#include "platform/display/MouseEvent.h"
#include "platform/util/WeakSelf.h"
#include "uikit/bubbles/IBubble.h"

namespace kalvo {

using namespace worldshoppreview;

WorldShopPreviewComponent::WorldShopPreviewComponent() {
    setPercentWidth(100);
    setPercentHeight(100);
}

void WorldShopPreviewComponent::createChildren() {
    UIComponent::createChildren();
    // The listeners hold the component weakly; a strong reference stored in its own listener list
    // would keep it alive.
    auto weak = platform::weakOf(this);
    rollOver_ =
        addEventListener(Text(platform::MouseEvent::ROLL_OVER), weakly(weak, &WorldShopPreviewComponent::rolledOver));
    rollOut_ =
        addEventListener(Text(platform::MouseEvent::ROLL_OUT), weakly(weak, &WorldShopPreviewComponent::rolledOut));
}

WorldShopPreviewComponent::~WorldShopPreviewComponent() = default;

bool WorldShopPreviewComponent::isPurchaseEnabled() const {
    return ready_ && (!accessRestricted_ || ownUserIgnoresRestrictions(ownUser()));
}

std::shared_ptr<IUserData> WorldShopPreviewComponent::ownUser() const {
    auto shown = host();
    return shown ? shown->ownUser() : nullptr;
}

// Announces even when the value stays the same, unlike setAccessRestricted.
void WorldShopPreviewComponent::setReady(bool ready) {
    ready_ = ready;
    dispatchEvent(std::make_shared<ShopEvent>(Text(ShopEvent::IS_PURCHASE_ENABLED_CHANGED)));
}

void WorldShopPreviewComponent::setAccessRestricted(bool restricted) {
    if (restricted == accessRestricted_) return;
    accessRestricted_ = restricted;
    dispatchEvent(std::make_shared<ShopEvent>(Text(ShopEvent::IS_PURCHASE_ENABLED_CHANGED)));
}

void WorldShopPreviewComponent::evaluateRestriction() {
    const auto product = lineItem_ ? lineItem_->product() : nullptr;
    if (!product || lineItem_->inPossession()) return setAccessRestricted(false);
    auto shown = host();
    if (!shown) return;
    // A null message means unrestricted. The test is for null, not for empty, so an empty but
    // non-null message would still restrict.
    if (auto own = readOwnStanding(shown->ownUser(), shown->profiles()))
        setAccessRestricted(!restrictionMessage(*product, *own).isNull());
}

// Unlike evaluateRestriction, this clears the flag when the own standing cannot be read. Without a
// product it returns early and leaves the flag alone.
Text WorldShopPreviewComponent::getBubbleText() {
    const auto product = lineItem_ ? lineItem_->product() : nullptr;
    if (!product) return Text("");
    if (!lineItem_->inPossession()) {
        // Without the own profile yet the item counts as unrestricted; nothing waits for it.
        auto shown = host();
        if (auto own = shown ? readOwnStanding(shown->ownUser(), shown->profiles()) : std::nullopt) {
            const Text message = restrictionMessage(*product, *own);
            setAccessRestricted(!message.isNull());
            if (!message.isNull()) return message;
            return descriptionText(*product);
        }
    }
    setAccessRestricted(false);
    return descriptionText(*product);
}

void WorldShopPreviewComponent::showBubble(const std::shared_ptr<platform::DisplayObjectContainer>& anchor,
                                           std::string_view style, const Text& text, double horizontalOffset) {
    if (text.empty() || !anchor) return;
    auto shown = host();
    auto bubbles = shown ? shown->bubbleManager() : std::nullopt;
    if (!bubbles) return;
    bubble_ = bubbles->createBubble(anchor, Text(style), Value(text));
    bubbleManager_ = std::move(bubbles);
    if (auto* styled = dynamic_cast<platform::UIComponent*>(bubble_.get())) {
        styled->setStyle(Text("textMaxWidth"), Value(TEXT_MAX_WIDTH));
        // NaN stands for "no offset given", so 0 remains a usable offset.
        if (!std::isnan(horizontalOffset)) styled->setStyle(Text("horizontalOffset"), Value(horizontalOffset));
    }
}

void WorldShopPreviewComponent::removeShownBubble() {
    if (!bubble_) return;
    // Both members are emptied before the manager is called, so a nested call during the removal
    // finds no bubble and returns.
    auto shown = std::move(bubble_);
    bubble_.reset();
    auto bubbles = std::move(bubbleManager_);
    bubbleManager_.reset();
    if (bubbles) bubbles->removeBubble(shown);
}

void WorldShopPreviewComponent::dispose() {
    removeShownBubble();
    // Detaching comes last because the parent may hold the last owning reference to this
    // component.
    if (auto* parent = parentRaw()) parent->removeChild(this);
}

void WorldShopPreviewComponent::updateDisplayList(double w, double h) {
    UIComponent::updateDisplayList(w, h);
    // A transparent hit area, so the pointer is noticed over the whole preview.
    graphics().clear();
    graphics().beginFill(0xFFFFFF, 0);
    graphics().drawRect(0, 0, w, h);
    graphics().endFill();
}

}  // namespace kalvo
