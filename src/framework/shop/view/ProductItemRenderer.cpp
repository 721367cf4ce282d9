/*
 * Draws one product as a tile and tells the lists around it what the pointer does there. Data
 * enters through setData, which splits it into an owned item and its product; the setters store
 * values, raise changed flags and invalidate, and commitProperties later builds or drops the parts
 * from them. updateDisplayList then places whatever parts exist. Parts that can turn grey share
 * one list, so they go in through addGreyable and come out through removePart. The roll, click and
 * press handlers first ask whether the tile takes the pointer at all, then send shop events and
 * start the delayed bubble.
 */
#include "framework/shop/view/ProductItemRenderer.h"

#include <algorithm>
#include <string>

#include "callproxy/CallProxy.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "callproxy/interfaces/shop/Shop.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "core/features/FeatureHost.h"
#include "core/shop/IInventoryShopState.h"
#include "core/versioning/Versions.h"
#include "domain/Shared.gen.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/catalogue/ProductRules.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/Friends.gen.h"
#include "domain/profile/IMyProfileInfoExtended.h"
#include "domain/profile/MyProfileInfo.api.h"
#include "domain/support/WireEventSource.h"
#include "framework/shop/events/ShopEvents.h"
#include "framework/shop/view/IProductTileHost.h"
#include "framework/shop/view/PriceLabel.h"
#include "framework/shop/view/ProductItemRendererArt.h"
#include "framework/shop/view/ShopItemRenderers.h"
#include "platform/display/Graphics.h"
#include "platform/display/MouseEvent.h"
#include "platform/events/PropertyChangeEvent.h"
#include "platform/ui/DragSource.h"
#include "platform/ui/controls/CachedImage.h"
#include "platform/ui/controls/List.h"
#include "platform/ui/managers/DragManager.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Coerce.h"
#include "platform/value/Runtime.h"
#include "texts/Shared.texts.h"
#include "texts/Texts.gen.h"
#include "uikit/bubbles/IBubble.h"
#include "uikit/model/ProductUtils.h"
#include "uikit/view/controls/BackgroundContainer.h"
#include "uikit/view/controls/DeleteButton.h"
#include "uikit/view/images/CounterDot.h"
#include "uikit/view/images/GroupEloRatingStar.h"
#include "uikit/view/images/LazyImage.h"
#include "uikit/view/images/LevelBadges.h"

namespace kalvo {

namespace {

constexpr const char* TOOLBAR_BUNDLE = texts::toolbar::BUNDLE.data();
constexpr const char* TAG_VIP = "virtual:vip";
constexpr const char* TAG_LIMITED = "virtual:limited";
constexpr const char* TAG_SOLDOUT = "virtual:soldout";
constexpr const char* TAG_UNIQUE = "virtual:unique";
constexpr const char* TAG_APPEARANCE = "type:avaniappearance";
constexpr const char* EDIT_OBJECTS = "EDIT_OBJECTS";
constexpr const char* SHOW_DEBUG_INFO = "SHOW_DEBUG_INFO";

// Removes the colour and brightens a little; alpha stays.
constexpr double kR = 0.299, kG = 0.587, kB = 0.114, kBrighten = 20;
// The three colour rows hold the same weights, so red, green and blue come out equal: pure red
// (255, 0, 0) becomes 0.299 * 255 + 20, about 96, in each. Black becomes 20, so a grey tile has no
// full black.
const platform::ColorMatrixFilter GREY{
    {kR, kG, kB, 0, kBrighten, kR, kG, kB, 0, kBrighten, kR, kG, kB, 0, kBrighten, 0, 0, 0, 1, 0}};
const platform::DropShadowFilter STAR_SHADOW{
    .distance = 1, .angle = 45, .color = 0, .alpha = 0.6, .blurX = 2, .blurY = 2};

bool positive(const IProduct& product, std::string_view name) {
    return ProductUtils::hasPositiveAttribute(&product, name);
}

int32_t intAttribute(const IProduct& product, std::string_view name) {
    return ProductUtils::readInteger(ProductUtils::getAttributeValue(&product, name));
}

// Reads the product's own tag list. A product without one, or an entry that is no ProductTag,
// counts as not having the identifier.
bool hasTagIdentifier(const IProduct& product, std::string_view identifier) {
    const auto& tags = product.productTags();
    if (!tags) return false;
    for (const auto& tag : tags->items())
        if (auto* t = tag.asPtr<ProductTag>(); t && ProductRules::tagIdentifier(*t).view() == identifier) return true;
    return false;
}

// The mark is shown only when the tag map holds the identifier and the "toolbar" bundle has its
// picture under "tagIcon_" and the identifier's last part.
Value markPicture(IProduct& product, std::string_view identifier) {
    if (!ProductRules::hasTag(product, identifier)) return Value();
    const auto colon = identifier.rfind(':');
    // Only what follows the last colon enters the key: "virtual:vip" asks for "tagIcon_vip". An
    // identifier without a colon is used whole.
    const std::string key =
        "tagIcon_" + std::string(identifier.substr(colon == std::string_view::npos ? 0 : colon + 1));
    Value picture = texts::resources().getObject(Text(TOOLBAR_BUNDLE), Text(key));
    // Null and undefined both leave as an undefined Value, so the caller needs just one test.
    return picture.isUndefined() || picture.isNull() ? Value() : picture;
}

}  // namespace

// The factory is made on the first call and shared from then on. Its tiles come from the default
// constructor, so each one asks ShopItemRenderers::tileHost() for its host at the moment it is
// made.
ItemRendererFactoryPtr ProductItemRenderer::factory() {
    static const ItemRendererFactoryPtr tiles = std::make_shared<const ItemRendererFactory>(
        [] { return std::static_pointer_cast<platform::UIComponent>(std::make_shared<ProductItemRenderer>()); });
    return tiles;
}

ProductItemRenderer::ProductItemRenderer() : ProductItemRenderer(ShopItemRenderers::tileHost()) {}

// A null host is accepted: ownUser(), the queue check in setProductItem and the bubble methods
// test for it and do without the user, the inventory or the bubbles.
ProductItemRenderer::ProductItemRenderer(std::shared_ptr<IProductTileHost> host) : host_(std::move(host)) {
    glowFilter.color = 0xFFFFFF;
    glowFilter.alpha = 1;
    glowFilter.blurX = 6;
    glowFilter.blurY = 6;
    glowFilter.strength = 2;
    // The own base profile, read once: none while the own profile is still loading.
    if (auto user = ownUser())
        if (auto* own = dynamic_cast<IMyProfileInfoExtended*>(user->profile().get()))
            ownBaseProfile_ = own->baseProfileInfo();
}

ProductItemRenderer::~ProductItemRenderer() = default;

void ProductItemRenderer::createChildren() {
    // The background doubles as the sign that the children exist, so a second call adds neither
    // parts nor listeners. It is added first and therefore lies behind the parts that follow.
    if (background) return;
    background = std::make_shared<BackgroundContainer>(Text(SELECTED_STYLE));
    background->setMouseEnabled(false);
    background->setVisible(false);
    addChild(background);
    productImage = std::make_shared<LazyQueuedImage>();
    productImage->setMouseChildren(false);
    productImage->setScaleContent(false);
    addChild(productImage);
    addGreyable(productImage);
    productPriceLabel = std::make_shared<PriceLabel>();
    productPriceLabel->setStyleName(Text("blackFont14"));
    for (const char* padding : {"paddingLeft", "paddingTop", "paddingRight", "paddingBottom"})
        productPriceLabel->setStyle(Text(padding), Value(0));
    addChild(productPriceLabel);
    addGreyable(productPriceLabel);
    deleteButton = std::make_shared<DeleteButton>();
    deleteButton->setVisible(false);
    deleteClick_ = deleteButton->addEventListener(Text(platform::MouseEvent::CLICK),
                                                  weakly(this, &ProductItemRenderer::deleteClickHandler));
    addChild(deleteButton);

    const auto weak = platform::weakOf(this);
    ownEvents_.push_back(
        addEventListener(Text(platform::MouseEvent::ROLL_OVER), weakly(this, &ProductItemRenderer::rollOver), weak));
    ownEvents_.push_back(
        addEventListener(Text(platform::MouseEvent::ROLL_OUT), weakly(this, &ProductItemRenderer::rollOut), weak));
    ownEvents_.push_back(
        addEventListener(Text(platform::MouseEvent::CLICK), weakly(this, &ProductItemRenderer::clicked), weak));
    ownEvents_.push_back(
        addEventListener(Text(platform::MouseEvent::MOUSE_DOWN), weakly(this, &ProductItemRenderer::mouseDown), weak));
}

// --- data

void ProductItemRenderer::setData(const Value& item) {
    // A list that hands over the same value again ends here, with no rebuilding and no event.
    if (strictEquals(item, data_)) return;
    data_ = item;
    if (const auto& object = item.asObject()) {
        if (dynamic_cast<IProductItem*>(object.get()) || dynamic_cast<ProductIdWithCount*>(object.get()))
            setProductItem(object);
        else if (auto product = item.as<IProduct>()) {
            // A tile reused from an owned item for a product shows it in catalogue mode.
            setProductItem(nullptr);
            // Clearing the item leaves product_ as it was, so the product has to be set in a step
            // of its own.
            setProduct(std::move(product));
        }
    }
    // Sent after item and product are in place, so a listener already reads the new ones. The
    // visible parts follow later, in commitProperties.
    dispatchEvent(std::make_shared<platform::Event>(Text(DATA_CHANGED)));
}

void ProductItemRenderer::setListData(const Value& value) {
    if (strictEquals(value, listData_)) return;
    listData_ = value;
    dispatchEvent(std::make_shared<platform::Event>(Text(LIST_DATA_CHANGED)));
}

ProductItemRenderer::ItemKind ProductItemRenderer::itemKind() const {
    if (!productItem_) return ItemKind::None;
    if (dynamic_cast<ILineItem*>(productItem_.get())) return ItemKind::LineItem;
    if (dynamic_cast<ProductIdWithCount*>(productItem_.get())) return ItemKind::Aggregated;
    return ItemKind::Other;
}

void ProductItemRenderer::setProductItem(std::shared_ptr<Object> item) {
    // Items are compared by identity: an equal but separate entry still refreshes the tile.
    if (item == productItem_) return;
    productItem_ = std::move(item);
    itemChanged_ = true;
    // The parts of the product depend on the item too (mode, kind, tag): a tile reused for another
    // item of the same product works them out again.
    productChanged_ = true;
    if (productItem_) {
        // An aggregated entry carries its product and count as received members.
        if (auto* owned = dynamic_cast<IProductItem*>(productItem_.get()))
            setProduct(owned->product());
        else
            setProduct(productItem_->get("product").as<IProduct>());
    }
    // Starts from false each time, since the item shown before may have been a held one. Any gap
    // on the way (no host, no inventory, no state for the tag) leaves it false, and the stars stay
    // visible.
    held_ = false;
    // A line item waits in the queue of bought items when its tag's shop state holds its id.
    if (auto* line = dynamic_cast<ILineItem*>(productItem_.get()))
        if (auto inventory = host_ ? host_->inventory() : std::nullopt)
            if (auto state = inventory->getShopState(line->tag())) held_ = state->isItemIdHold(line->id());
    invalidateProperties();
}

void ProductItemRenderer::setProduct(std::shared_ptr<IProduct> product) {
    if (product == product_) return;
    // The old listener goes before the product does, so a late change of the previous product
    // cannot alter this tile's count.
    productWatch_.reset();
    product_ = std::move(product);
    // Only a unique product is watched, because the bought count matters to the checkmark, the
    // refusal and the bubble text for unique products alone. A product that sends no events keeps
    // the count it had when it was set.
    if (product_ && positive(*product_, "isUnique"))
        if (auto* events = dynamic_cast<WireEventSource*>(product_.get()))
            productWatch_ = events->addEventListener(Text(platform::PropertyChangeEvent::PROPERTY_CHANGE),
                                                     platform::weakly(this, [](ProductItemRenderer* self, Event& e) {
                                                         auto* change =
                                                             dynamic_cast<platform::PropertyChangeEvent*>(&e);
                                                         if (change && change->property() == "boughtCount")
                                                             self->boughtCountChanged();
                                                     }));
    if (product_) setBoughtCount(product_->boughtCount());
    productChanged_ = true;
    invalidateProperties();
}

// Without a product the count becomes -1, for unknown. isUnavailable and updateCheckmark ask for
// more than 0, so they treat it as not bought.
void ProductItemRenderer::boughtCountChanged() {
    setBoughtCount(product_ ? product_->boughtCount() : -1);
}

void ProductItemRenderer::setBoughtCount(int count) {
    if (count == boughtCount_) return;
    boughtCount_ = count;
    boughtCountChanged_ = true;
    invalidateProperties();
}

bool ProductItemRenderer::isUnavailable() const {
    // Outside catalogue mode nothing is refused, so an owned item still reacts when its product
    // has sold out since. In catalogue mode a unique product with a bought count of 1 is refused
    // even while pieces are left.
    if (!catalogueMode() || !product_) return false;
    if (positive(*product_, "isUnique") && boughtCount_ > 0) return true;
    return ProductRules::isSoldOut(product_->limit(), product_->sold());
}

void ProductItemRenderer::setIsMouseOver(bool over) {
    if (over == isMouseOver_) return;
    isMouseOver_ = over;
    // Only the style is chosen here, and hover wins over selected; whether the background shows at
    // all is decided in updateDisplayList. Before createChildren there is no background to style
    // yet.
    if (background) background->setStyleName(Text(over ? HOVER_STYLE : SELECTED_STYLE));
    invalidateDisplayList();
}

bool ProductItemRenderer::isSelected() const {
    if (data_.isUndefined() || data_.isNull()) return false;
    // The tile's own flag, set through setIsSelected, answers first; only without it is the owning
    // list asked.
    if (selectedFlag_) return true;
    // Without a known owner, the nearest ListBase among the parents is searched for. The result is
    // not kept, so a tile moved to another list asks the new one.
    auto list = owner_.lock();
    if (!list)
        for (auto* p = parentRaw(); p && !list; p = p->parentRaw())
            if (auto* found = dynamic_cast<platform::ListBase*>(p))
                list = std::static_pointer_cast<platform::ListBase>(found->shared_from_this());
    if (!list || isUnavailable()) return false;
    // The list's selection holds data values, so the comparison is with data_ and not with the
    // product: for an owned item, the item itself has to be selected.
    for (const Value& item : list->selectedItems())
        if (strictEquals(item, data_)) return true;
    return false;
}

void ProductItemRenderer::setIsSelected(bool selected) {
    // Compared with the combined answer of isSelected(), so a tile that its list already shows as
    // selected does not raise its own flag as well.
    if (selected == isSelected()) return;
    selectedFlag_ = selected;
    productChanged_ = true;
    invalidateProperties();
}

// --- the update

void ProductItemRenderer::commitProperties() {
    platform::UIComponent::commitProperties();
    // The grey is lifted while the parts change and put back at the end if it is still wanted.
    // greyNoted_ carries that wish through the steps and starts from the old state, so a commit in
    // which neither product nor count changed keeps a grey tile grey.
    const bool wasGrey = filter;
    disableFilter();
    greyNoted_ = wasGrey;
    if (productChanged_) {
        if (product_)
            updateProductParts();
        else
            removeProductParts();
        deleteButton->setVisible(isDeleteButtonVisible());
    }
    // Has to run before updatePointerInput: this step sets greyNoted_ either way, the later one
    // only raises it. In the opposite order a greyed appearance product without a checkmark would
    // lose its grey.
    if (productChanged_ || boughtCountChanged_) updateCheckmark();
    if (itemChanged_) updateCounterDot();
    updatePointerInput();
    if (greyNoted_) enableFilter();
    productChanged_ = itemChanged_ = boughtCountChanged_ = false;
    // Runs on each commit and after the parts are built, since a star made in this pass starts out
    // visible and would show on a held item.
    updateHoldingState(held_);
    invalidateSize();
    invalidateDisplayList();
}

void ProductItemRenderer::updateProductParts() {
    setName(Text("product_" + std::string(product_->sku().view())));
    // One picture loader per shown data object; a product set without data owns its own.
    const auto owner = data_.asObject() ? data_.asObject() : std::dynamic_pointer_cast<Object>(product_);
    productImage->setSource(Value(ProductUtils::getImage(product_.get(), owner)));
    productPriceLabel->setProductPrice(product_->getProductprice());
    // The visibility also steers the layout: updateDisplayList gives a hidden price no height and
    // centres the picture alone.
    productPriceLabel->setVisible(catalogueMode());
    updateLevelStarAndBonus();
    updateGroupEloRatingStar();
    updateSaleIcon();
    // Comes last and makes its pictures anew each time, so they lie above the star and the sale
    // icon even when those two were reused.
    updateMarks();
}

void ProductItemRenderer::removeProductParts() {
    productImage->setSource(Value());
    // The part is handed to removePart before its member is emptied, because removePart needs the
    // pointer to find it among the grey parts and the children.
    removePart(levelStar);
    levelStar.reset();
    removePart(bonusFpIcon);
    bonusFpIcon.reset();
    removePart(saleIcon);
    saleIcon.reset();
    removePart(groupEloRatingStar);
    groupEloRatingStar.reset();
    for (const auto& mark : productTagImages) removePart(mark);
    productTagImages.clear();
    markIdentifiers_.clear();
    for (const auto& overlay : promotionImages) removePart(overlay);
    promotionImages.clear();
    watchBaseProfile(false);
}

void ProductItemRenderer::updateLevelStarAndBonus() {
    const bool bonus = intAttribute(*product_, "bonusFp") > 0;
    const bool reqLevel = ProductUtils::hasAttribute(product_.get(), "reqLevel");
    // Star and bonus icon are decided together. A required level brings the star in catalogue mode
    // only, a positive bonus brings both in any mode: bonusFp 5 without reqLevel gives the icon
    // beside a star of level 0. suppressPromoIcon turns both off.
    const bool wanted = !suppressPromoIcon && ((catalogueMode() && reqLevel) || bonus);
    if (!wanted || !bonus) {
        removePart(bonusFpIcon);
        bonusFpIcon.reset();
    }
    if (!wanted) {
        removePart(levelStar);
        levelStar.reset();
        watchBaseProfile(false);
        return;
    }
    // A page flip reuses the star and the icon of the product before: the icon is the same
    // picture, and the star is set as a new one would be made.
    if (bonus && !bonusFpIcon) {
        bonusFpIcon = overlayPicture(Text(Versions::getVersionedResourcePath("promotions/bonusfp.png")), BONUS_FP_SIZE);
        // Taking the star's index slides the icon beneath a star that is already there. Without
        // one, the star made below is added after the icon and ends up above it anyway.
        if (levelStar)
            addChildAt(bonusFpIcon, getChildIndex(levelStar));
        else
            addChild(bonusFpIcon);
    }
    if (levelStar) {
        // The star may still run the lock animation of the product before. It is stopped and its
        // art set back to frame 1, so that checkLevelLock starts from the same state as with a new
        // star.
        levelStar->stopAnimation();
        if (const auto& art = levelStar->background()) art->gotoAndStop(1);
    } else {
        levelStar = std::make_shared<LevelStar>();
        levelStar->setWidth(STAR_WIDTH * scaling());
        addChild(levelStar);
        addGreyable(levelStar);
    }
    levelStar->setLevel(
        ProductUtils::hasAttributeValue(product_.get(), "reqLevel") ? intAttribute(*product_, "reqLevel") : 0);
    checkLevelLock();
    watchBaseProfile(true);
}

void ProductItemRenderer::updateGroupEloRatingStar() {
    // Unlike the level star, this one is dropped and made again on each update, so no lock or
    // level of an earlier product remains. The returns below then simply leave the tile without
    // it.
    removePart(groupEloRatingStar);
    groupEloRatingStar.reset();
    const auto kind = itemKind();
    // Line items and aggregated entries show no group star; it is left to plain products and other
    // owned items whose reqElo is above 0.
    if (kind == ItemKind::LineItem || kind == ItemKind::Aggregated) return;
    if (!ProductUtils::hasAttributeIntBiggerThan(product_.get(), "reqElo", 0)) return;
    groupEloRatingStar = std::make_shared<GroupEloRatingStar>();
    groupEloRatingStar->setWidth(STAR_WIDTH * scaling());
    groupEloRatingStar->setLevel(intAttribute(*product_, "reqElo"));
    addChild(groupEloRatingStar);
    addGreyable(groupEloRatingStar);
    checkGroupEloLock();
}

void ProductItemRenderer::updateSaleIcon() {
    if (!catalogueMode() || !positive(*product_, "inSale")) {
        removePart(saleIcon);
        saleIcon.reset();
        return;
    }
    // The picture is the same for any product on sale, so an icon already present stays. If the
    // bundle has no picture the member remains empty, and the next update tries again.
    if (saleIcon) return;
    Value picture = texts::resources().getObject(Text(TOOLBAR_BUNDLE), Text("sale_green"));
    if (picture.isUndefined() || picture.isNull()) return;
    saleIcon = std::make_shared<LazyImage>();
    saleIcon->setMouseEnabled(false);
    saleIcon->setScaleContent(false);
    saleIcon->setScaleX(scaling());
    saleIcon->setScaleY(scaling());
    saleIcon->setSource(picture);
    addChild(saleIcon);
    addGreyable(saleIcon);
}

void ProductItemRenderer::updateMarks() {
    for (const auto& mark : productTagImages) removePart(mark);
    productTagImages.clear();
    markIdentifiers_.clear();
    for (const auto& overlay : promotionImages) removePart(overlay);
    promotionImages.clear();
    // Tested only after the old marks are gone, so a tile that changes from a catalogue product to
    // an owned item loses them.
    if (!catalogueMode()) return;
    // Pictures and identifiers are appended together, so one index names the same mark in both
    // lists. A mark without a picture enters neither.
    const auto addMark = [this](const char* identifier, bool greyable) {
        Value picture = markPicture(*product_, identifier);
        if (picture.isUndefined()) return;
        auto mark = std::make_shared<LazyImage>();
        mark->setMouseEnabled(false);
        mark->setScaleContent(false);
        mark->setScaleX(scaling());
        mark->setScaleY(scaling());
        mark->setSource(picture);
        addChild(mark);
        if (greyable) addGreyable(mark);
        productTagImages.push_back(std::move(mark));
        markIdentifiers_.emplace_back(identifier);
    };
    if (positive(*product_, "isVip")) addMark(TAG_VIP, true);
    // A limit of 0 or less means no limit and no mark. With a limit of 10, 7 sold gives the
    // limited mark and 10 sold the sold-out mark, which is not greyable and keeps its colours on a
    // grey tile.
    if (product_->limit() > 0) {
        if (product_->limit() > product_->sold())
            addMark(TAG_LIMITED, true);
        else
            addMark(TAG_SOLDOUT, false);
    }
    if (positive(*product_, "isUnique")) addMark(TAG_UNIQUE, true);
    if (!ProductUtils::hasAttributeValue(product_.get(), "promotionName")) return;
    const std::string names = toDisplayText(ProductUtils::getAttributeValue(product_.get(), "promotionName")).str();
    // Splits the names at commas, with the end of the text counting as one. For "a,b" the first
    // pass takes "a" and moves from to 2; the second finds no comma, uses the size 3, takes "b"
    // and sets from to 4, which ends the loop.
    for (std::size_t from = 0; from <= names.size();) {
        const std::size_t comma = std::min(names.find(',', from), names.size());
        const std::string name = names.substr(from, comma - from);
        from = comma + 1;
        auto overlay =
            overlayPicture(Text(Versions::getVersionedResourcePath("promotions/" + name + ".png")), PROMOTION_SIZE);
        // Added without addGreyable, so promotion pictures stay coloured when the tile turns grey.
        addChild(overlay);
        promotionImages.push_back(std::move(overlay));
    }
}

// Makes a square picture whose size is given unscaled. It ignores the pointer, so hovering or
// pressing it counts for the tile. The caller adds it as a child and keeps it.
std::shared_ptr<platform::CachedImage> ProductItemRenderer::overlayPicture(const Text& url, double size) {
    auto picture = std::make_shared<platform::CachedImage>();
    picture->setCacheGroup(Text(PROMOTION_CACHE_GROUP));
    picture->setMouseEnabled(false);
    picture->setMouseChildren(false);
    picture->setWidth(size * scaling());
    picture->setHeight(size * scaling());
    picture->setSource(Value(url));
    return picture;
}

void ProductItemRenderer::updateCheckmark() {
    if (catalogueMode() && product_ && positive(*product_, "isUnique") && boughtCount_ > 0) {
        if (!boughtCheckmark) {
            boughtCheckmark = std::make_shared<LazyImage>();
            boughtCheckmark->setMouseEnabled(false);
            boughtCheckmark->setScaleX(scaling());
            boughtCheckmark->setScaleY(scaling());
            boughtCheckmark->setSource(Value(std::static_pointer_cast<Object>(std::make_shared<BoughtCheckmark>())));
            addChild(boughtCheckmark);
        }
        // This only notes the wish; commitProperties applies the grey at its end. The checkmark
        // itself is not among the greyable parts and keeps its colours.
        greyNoted_ = true;
        return;
    }
    removePart(boughtCheckmark);
    boughtCheckmark.reset();
    // Cancels the grey carried over from the last commit. updatePointerInput may still raise it
    // again for its own reason.
    greyNoted_ = false;
}

void ProductItemRenderer::updateCounterDot() {
    if (itemKind() != ItemKind::Aggregated) {
        removePart(counterDot);
        counterDot.reset();
        return;
    }
    if (!counterDot) {
        counterDot = std::make_shared<CounterDot>();
        counterDot->setScaleX(scaling());
        counterDot->setScaleY(scaling());
        addChild(counterDot);
    }
    // The dot shows at most MAX_AGGREGATION_COUNT. One item more shows that same number with "+"
    // and widens the dot from 18 to 22. The suffix is also cleared explicitly, because the dot is
    // reused for the next entry.
    const int count = toInt32(productItem_->get("count"));
    counterDot->setCount(std::min(count, MAX_AGGREGATION_COUNT));
    const bool more = count > MAX_AGGREGATION_COUNT;
    counterDot->setCountSuffix(more ? Text("+") : Text());
    const double size = more ? 22 : 18;
    counterDot->setSize(size, size);
}

void ProductItemRenderer::updatePointerInput() {
    // Starts from true on each commit, so a tile reused after an appearance product reacts to the
    // pointer again.
    takesPointer_ = true;
    // While appearance effects are off, an appearance product is only displayed: grey and deaf to
    // the pointer. takesPointer_ repeats this for the handlers, which check it through
    // stopWithoutPointer.
    if (product_ && !features::on(features::appearanceEffects) && hasTagIdentifier(*product_, TAG_APPEARANCE)) {
        greyNoted_ = true;
        takesPointer_ = false;
    }
    setMouseEnabled(takesPointer_);
    setMouseChildren(takesPointer_);
}

void ProductItemRenderer::updateHoldingState(bool held) {
    // The parts are hidden, not removed, so a later commit with held false brings them back
    // without building them again.
    for (const DisplayObjectPtr& part :
         {DisplayObjectPtr(levelStar), DisplayObjectPtr(bonusFpIcon), DisplayObjectPtr(groupEloRatingStar)})
        if (part) part->setVisible(!held);
}

bool ProductItemRenderer::isDeleteButtonVisible() const {
    if (hideDeleteButton) return false;
    const auto kind = itemKind();
    if (kind == ItemKind::Aggregated) return true;
    if (kind != ItemKind::LineItem) return false;
    // An item standing in a room carries "R" (or "r") and the room id as its tag.
    const std::string_view tag = dynamic_cast<ILineItem&>(*productItem_).tag().view();
    // A digit has to follow the letter: "R12" names a room and gets no delete button, while "R"
    // alone or "Red" does not name one and keeps it.
    const bool namesRoom = tag.size() >= 2 && (tag[0] == 'r' || tag[0] == 'R') && tag[1] >= '0' && tag[1] <= '9';
    return !namesRoom;
}

// --- locks

void ProductItemRenderer::checkLevelLock() {
    if (data_.isUndefined() || data_.isNull() || !levelStar || !ProductUtils::hasAttribute(product_.get(), "reqLevel"))
        return;
    // Without the own base profile yet, the star stays as it is.
    if (!ownBaseProfile_) return;
    // Only a level strictly above the own one locks: with reqLevel 10, level 9 is locked and level
    // 10 is not. The profile watch calls this too, so the lock disappears on levelling up without
    // a new commit.
    if (intAttribute(*product_, "reqLevel") > ownBaseProfile_->level())
        levelStar->showLevelLock();
    else
        levelStar->stopAnimation();
}

void ProductItemRenderer::checkGroupEloLock() {
    if (data_.isUndefined() || data_.isNull() || !groupEloRatingStar ||
        !ProductUtils::hasAttribute(product_.get(), "reqElo"))
        return;
    std::shared_ptr<MyGroupMemberInfo> group;
    if (auto user = ownUser())
        if (auto profile = user->profile())
            group = std::dynamic_pointer_cast<MyGroupMemberInfo>(profile->groupMemberInfo());
    // No user, profile, group or group id means locked, whatever the required rating. With a
    // group, equality is enough: reqElo 1200 is open to a group of 1200. The level lock differs,
    // as it leaves the star alone when the own profile is missing.
    const bool noGroup = !group || group->groupId().isNull() || group->groupId().empty();
    if (noGroup || intAttribute(*product_, "reqElo") > group->groupElo())
        groupEloRatingStar->showLevelLock();
    else
        groupEloRatingStar->stopAnimation();
}

void ProductItemRenderer::watchBaseProfile(bool watch) {
    if (!watch) {
        baseProfileWatch_.reset();
        watchingBaseProfile_ = false;
        return;
    }
    // updateLevelStarAndBonus asks for the watch on each update that shows a star; this keeps it
    // to one listener.
    if (watchingBaseProfile_) return;
    watchingBaseProfile_ = true;
    if (auto* events = dynamic_cast<WireEventSource*>(ownBaseProfile_.get()))
        baseProfileWatch_ = events->addEventListener(Text(platform::PropertyChangeEvent::PROPERTY_CHANGE),
                                                     platform::weakly(this, [](ProductItemRenderer* self, Event& e) {
                                                         auto* change =
                                                             dynamic_cast<platform::PropertyChangeEvent*>(&e);
                                                         if (change && change->property() == "level")
                                                             self->checkLevelLock();
                                                     }));
}

// --- grey and glow

// The stars keep their drop shadow, grey or not.
platform::FilterList ProductItemRenderer::partFilters(const DisplayObject& part, bool grey) const {
    // Stars are recognised by address, so a star has to be stored in its member before addGreyable
    // is called, or it gets no shadow. The list returned is meant to be complete, since the
    // callers replace a part's filters with it.
    const bool star = &part == levelStar.get() || &part == groupEloRatingStar.get();
    platform::FilterList filters;
    if (star) filters.push_back(STAR_SHADOW);
    if (grey) filters.push_back(GREY);
    return filters;
}

void ProductItemRenderer::addGreyable(const DisplayObjectPtr& part) {
    if (!part) return;
    filterIcons.push_back(part);
    // The part takes on the tile's present state at once, so one added to a grey tile is grey as
    // well.
    part->setFilters(partFilters(*part, filter));
}

void ProductItemRenderer::removePart(const DisplayObjectPtr& part) {
    // Null is accepted, so callers can drop a part without knowing whether it was ever made.
    if (!part) return;
    auto it = std::find(filterIcons.begin(), filterIcons.end(), part);
    if (it != filterIcons.end()) {
        part->setFilters({});
        filterIcons.erase(it);
    }
    // A part that is no longer a child of this tile is left where it is.
    if (part->parentRaw() == this) removeChild(part);
}

void ProductItemRenderer::enableFilter() {
    if (filter) return;
    filter = true;
    applyFilters();
}

void ProductItemRenderer::disableFilter() {
    if (!filter) return;
    filter = false;
    applyFilters();
}

void ProductItemRenderer::applyFilters() {
    for (const auto& part : filterIcons) part->setFilters(partFilters(*part, filter));
    // The picture is itself among the grey parts, and the loop has just replaced its filters, so
    // the glow has to be worked out again.
    updatePictureGlow();
}

void ProductItemRenderer::updatePictureGlow() {
    // A grey tile keeps its grey picture while hovered.
    if (filter || !productImage) return;
    // Only a hovered tile that is not selected glows. The empty list in the other case takes off a
    // glow set earlier.
    productImage->setFilters(isMouseOver_ && !isSelected() ? platform::FilterList{glowFilter} : platform::FilterList{});
}

// --- pointer

bool ProductItemRenderer::stopWithoutPointer(platform::Event& event) {
    if (takesPointer_) return false;
    event.stopPropagation();
    return true;
}

bool ProductItemRenderer::mobileAggregated() const {
    return itemKind() == ItemKind::Aggregated && features::on(features::mobile);
}

bool ProductItemRenderer::privilegedEditor() const {
    // Staff who edit rooms or see debug information may drop a product into a room unbought.
    auto user = ownUser();
    return user && (user->hasPrivilege(Text(EDIT_OBJECTS)) || user->hasPrivilege(Text(SHOW_DEBUG_INFO)));
}

std::shared_ptr<IUserData> ProductItemRenderer::ownUser() const {
    return host_ ? host_->ownUser() : nullptr;
}

void ProductItemRenderer::fireShopItemEvent(const char* type) {
    // The framework's lists read the tile's data from the event: a product, or the owned item
    // (whose product the tile shows).
    dispatchEvent(std::make_shared<ShopItemEvent>(
        Text(type), data_.asObject() ? data_ : Value(std::dynamic_pointer_cast<Object>(product_)),
        std::static_pointer_cast<platform::UIComponent>(shared_from_this()), true));
}

void ProductItemRenderer::rollOver(platform::Event& event) {
    if (stopWithoutPointer(event)) return;
    setIsMouseOver(true);
    updatePictureGlow();
    // On mobile an aggregated entry sends no roll events and shows no bubble, but it still gets
    // the hover background and the glow.
    if (!mobileAggregated()) {
        fireShopItemEvent(ShopItemEvent::SHOP_ITEM_ROLL_OVER);
        if (product_ && ProductUtils::hasAttributeValue(product_.get(), "title")) {
            // The pending timer is dropped first, so at most one bubble is waiting. The text is
            // built now and not when the timer fires, so the bubble tells the state at roll-over.
            bubbleTimer_.reset();
            bubbleTimer_ = platform::EventLoop::current().setTimeout(
                BUBBLE_DELAY_MS, weakly(this, &ProductItemRenderer::showBubbleNow, bubbleText()));
        }
    }
    if (!privilegedEditor()) return;
    // Made on the first roll-over of a privileged user and kept from then on; rollOut only hides
    // it.
    if (!dragAnchor) {
        dragAnchor = std::make_shared<LazyImage>();
        dragAnchor->setWidth(ANCHOR_SIZE);
        dragAnchor->setHeight(ANCHOR_SIZE);
        dragAnchor->setSource(Value(std::static_pointer_cast<Object>(std::make_shared<WorldEditorAnchor16x16>())));
        anchorDown_ = dragAnchor->addEventListener(Text(platform::MouseEvent::MOUSE_DOWN),
                                                   weakly(this, &ProductItemRenderer::anchorMouseDown));
    }
    // Taken out and added again, which puts the anchor above parts created since the last hover.
    if (dragAnchor->parentRaw() == this) removeChild(dragAnchor);
    addChild(dragAnchor);
    dragAnchor->setVisible(true);
    invalidateDisplayList();
}

void ProductItemRenderer::rollOut(platform::Event& event) {
    if (stopWithoutPointer(event)) return;
    setIsMouseOver(false);
    updatePictureGlow();
    if (!mobileAggregated()) {
        fireShopItemEvent(ShopItemEvent::SHOP_ITEM_ROLL_OUT);
        removeBubble();
    }
    if (dragAnchor) dragAnchor->setVisible(false);
}

void ProductItemRenderer::clicked(platform::Event& event) {
    if (stopWithoutPointer(event)) return;
    // Neither the owning list's selection nor any other listener hears a refused product.
    if (isUnavailable()) event.stopImmediatePropagation();
}

void ProductItemRenderer::mouseDown(platform::Event& event) {
    if (stopWithoutPointer(event)) return;
    // The owning list selects on the press: a refused product is not pressed at all.
    if (isUnavailable()) {
        event.stopImmediatePropagation();
        return;
    }
    auto* target = dynamic_cast<platform::DisplayObject*>(event.target());
    // Walks from the pressed object up to the tile. A press on the delete button or the drag
    // anchor, or on anything inside them, is not a press on the product and sends no event.
    for (auto* p = target; p && p != this; p = p->parentRaw())
        if (p == deleteButton.get() || p == dragAnchor.get()) return;
    fireShopItemEvent(ShopItemEvent::SHOP_ITEM_MOUSE_DOWN);
}

void ProductItemRenderer::anchorMouseDown(platform::Event& event) {
    // Stopped before any check, so that even a press that starts no drag does not reach the tile's
    // or the list's press handlers.
    event.stopImmediatePropagation();
    auto* mouse = dynamic_cast<platform::MouseEvent*>(&event);
    if (!mouse || !product_ || !dragAnchor->stage()) return;
    auto source = std::make_shared<DragSource>();
    // The drag carries the product under "value", also when the tile shows an owned item.
    source->addData(Value(std::dynamic_pointer_cast<Object>(product_)), Text("value"));
    auto image = std::make_shared<LazyQueuedImage>();
    image->setSource(Value(std::static_pointer_cast<Object>(std::make_shared<WorldEditorAnchor32x32>())));
    platform::DragManager::getInstance().doDrag(dragAnchor, source, *mouse, image);
}

void ProductItemRenderer::deleteClickHandler(platform::Event& event) {
    // The click belongs to the button alone, so it is not passed on as a click on the tile. Bubble
    // and timer are gone before the removal is announced.
    event.stopPropagation();
    removeBubble();
    auto item = std::dynamic_pointer_cast<IProductItem>(productItem_);
    dispatchEvent(
        std::make_shared<InventoryItemEvent>(Text(InventoryItemEvent::REMOVE_INVENTORY_LINE_ITEM), item, true, true));
}

// --- bubble

Text ProductItemRenderer::bubbleText() const {
    if (!product_ || !ProductUtils::hasAttributeValue(product_.get(), "title")) return Text("");
    std::string html = "<b>" + toDisplayText(ProductUtils::getAttributeValue(product_.get(), "title")).str() + "</b>";
    if (ProductUtils::hasAttributeValue(product_.get(), "description"))
        html += "<br/>" + toDisplayText(ProductUtils::getAttributeValue(product_.get(), "description")).str();
    // Outside catalogue mode title and description are the whole text; availability concerns only
    // what can still be bought.
    if (!catalogueMode()) return Text(html);
    const int32_t limit = product_->limit(), sold = product_->sold();
    const bool unique = positive(*product_, "isUnique");
    const int32_t left = limit - sold;
    // Any bought count but 0 counts as owned here, the unknown -1 included.
    Text availability;
    // For a unique and limited product, ownership is named before sold out. With limit 10 and sold
    // 7, a bought count of 0 tells that 3 of 10 are left and 1 says bought. With sold 10, a count
    // of 0 says sold out and 1 still says bought.
    if (limit > 0 && unique)
        availability = limit > sold && boughtCount_ == 0 ? texts::shop::UniqueLimitedItemsItemsLeft(left, limit)
                       : boughtCount_ != 0               ? texts::shop::UniqueItemBought()
                                                         : texts::shop::LimitedSoldOut();
    else if (limit > 0)
        availability = limit > sold ? texts::shop::LimitedItemsItemsLeft(left, limit) : texts::shop::LimitedSoldOut();
    else if (unique)
        availability = boughtCount_ == 0 ? texts::shop::UniqueItemBuyable() : texts::shop::UniqueItemBought();
    else
        return Text(html);
    html += "<br/><b>" + availability.str() + "</b>";
    return Text(html);
}

void ProductItemRenderer::showBubbleNow(Text text) {
    bubbleTimer_.reset();
    addBubble(text);
}

void ProductItemRenderer::addBubble(const Text& text) {
    // The old bubble goes before any check, so a tile has one bubble at most, and a text that is
    // refused below still clears the previous one.
    removeBubble();
    if (!product_ || text.isNull() || text.empty()) return;
    if (!host_) return;
    if (auto util = host_->hloUtil(); util && util->productIsHLO(product_)) return;
    auto bubbles = host_->bubbleManager();
    if (!bubbles) return;
    const char* style = features::on(features::lessIsMoreUI) ? "bubbleNoPointer" : "auto";
    bubble_ = bubbles->createBubble(std::static_pointer_cast<platform::DisplayObjectContainer>(shared_from_this()),
                                    Text(style), Value(text));
}

void ProductItemRenderer::removeBubble() {
    // Covers the wait as well: leaving the tile before the delay is over means no bubble appears.
    bubbleTimer_.reset();
    if (!bubble_) return;
    // The member is emptied before the manager is called, so a removal that leads back here finds
    // nothing left to do.
    auto bubble = std::move(bubble_);
    bubble_.reset();
    // Also a bubble not shown yet: the manager would show it once the tile is on the stage.
    if (auto bubbles = host_ ? host_->bubbleManager() : std::nullopt) bubbles->removeBubble(bubble);
}

// --- size and layout

void ProductItemRenderer::measure() {
    // The size comes from constants and the scale alone, not from the product or its parts, and
    // the minimum equals it, so changing the data does not change the tile's size.
    const double s = scaling();
    setMeasuredWidth(WIDTH * s);
    setMeasuredHeight(HEIGHT * s);
    setMeasuredMinWidth(WIDTH * s);
    setMeasuredMinHeight(HEIGHT * s);
}

void ProductItemRenderer::updateDisplayList(double w, double h) {
    const double s = scaling();
    auto& g = graphics();
    g.clear();
    // Transparent, so that the whole tile takes the pointer.
    g.beginFill(0, 0);
    g.drawRect(0, 0, w, h);
    g.endFill();

    // An unavailable product gets no background, neither for hover nor for selection.
    background->setVisible((isMouseOver_ || isSelected()) && !isUnavailable());
    // The background is 3 scaled units taller than the tile and centred on it. With h 100 and
    // scale 1 it is 103 high, and -1.5 is cut to -1, which becomes the top line for stars, marks
    // and the delete button.
    const double backgroundHeight = h + 3 * s;
    background->setActualSize(w, backgroundHeight);
    background->move(0, static_cast<int>((h - backgroundHeight) / 2));
    const double top = background->y();

    double imageWidth = getStyleNumber("productImageWidth", 0);
    double imageHeight = getStyleNumber("productImageHeight", 0);
    // Written as a negated comparison, so an unset, zero, negative or NaN style value falls back
    // to the default size.
    if (!(imageWidth > 0)) imageWidth = DEFAULT_IMAGE_WIDTH;
    if (!(imageHeight > 0)) imageHeight = DEFAULT_IMAGE_HEIGHT;
    imageWidth *= s;
    imageHeight *= s;
    productImage->setActualSize(imageWidth, imageHeight);
    const bool priceCounts = productPriceLabel->visible() && (catalogueMode() || forcePriceMeasurement());
    const double priceWidth = priceCounts ? productPriceLabel->getExplicitOrMeasuredWidth() : 0;
    const double priceHeight = priceCounts ? productPriceLabel->getExplicitOrMeasuredHeight() : 0;
    // Picture and price are centred as one block: with h 120, a picture of 80 and a price of 20,
    // the picture starts at 10 and the price at 90.
    const double blockTop = static_cast<int>((h - imageHeight - priceHeight) / 2);
    productImage->move(static_cast<int>((w - imageWidth) / 2), blockTop);
    productPriceLabel->setActualSize(priceWidth, priceHeight);
    productPriceLabel->move(static_cast<int>((w - priceWidth) / 2), blockTop + imageHeight);

    const double right = w;
    const double starSize = STAR_WIDTH * s;
    // Both stars take the same upper right corner, and the delete button below is aligned to the
    // same edge.
    for (UIComponent* star :
         {static_cast<UIComponent*>(levelStar.get()), static_cast<UIComponent*>(groupEloRatingStar.get())})
        if (star) star->move(static_cast<int>(right - starSize), top);
    // The icon stands directly left of the star, a little lower, and so needs the star to be
    // there.
    if (bonusFpIcon && levelStar)
        bonusFpIcon->move(static_cast<int>(right - starSize - BONUS_FP_SIZE * s), top + static_cast<int>(4 * s));
    deleteButton->setActualSize(deleteButton->getExplicitOrMeasuredWidth(),
                                deleteButton->getExplicitOrMeasuredHeight());
    deleteButton->move(static_cast<int>(right - deleteButton->width()), top);
    if (saleIcon)
        saleIcon->move(productImage->x(),
                       productImage->y() + imageHeight - static_cast<int>(saleIcon->getExplicitOrMeasuredHeight()));
    // Marks and promotion pictures share the upper left corner; where they overlap, the one added
    // later covers the earlier.
    for (const auto& mark : productTagImages) mark->move(0, top);
    for (const auto& overlay : promotionImages) overlay->move(0, top);
    if (counterDot)
        counterDot->move(static_cast<int>(w - counterDot->width()), static_cast<int>(h - counterDot->height()));
    if (dragAnchor) {
        // The anchor is not scaled with the tile; it keeps ANCHOR_SIZE in the lower left corner at
        // any scale.
        dragAnchor->setActualSize(ANCHOR_SIZE, ANCHOR_SIZE);
        dragAnchor->move(0, static_cast<int>(h - ANCHOR_SIZE));
    }
    if (boughtCheckmark)
        boughtCheckmark->move(productImage->x() + static_cast<int>((imageWidth - boughtCheckmark->width()) / 2),
                              productImage->y() + static_cast<int>((imageHeight - boughtCheckmark->height()) / 2));
    // Hover and selection both influence the glow, and a hover change invalidates the display
    // list, so the glow is brought up to date with the layout.
    updatePictureGlow();
}

}  // namespace kalvo
