/*
 * Lays out and fills the bubble: product name, headline, progress, promotion pictures,
 * availability, invitation, skip price, rewards and needs. Setters store a value and report the
 * change; plain texts are written at once through refreshTexts, while rewards and needs wait for
 * commitProperties and promotion pictures for updateDisplayList. The product is looked up through
 * a weakly held host when the sku is set, and again when it arrives late. Values may be set before
 * the children exist, since createChildren ends by applying what is stored.
 */
#include "framework/bubbles/HLOStatusBubble.h"

#include <cctype>
#include <cmath>
#include <string>

#include "callproxy/CallProxy.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "core/versioning/Versions.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/catalogue/InteractiveObjects.gen.h"
#include "framework/bubbles/Bubbles.texts.h"
#include "framework/bubbles/HLORequiredItemRenderer.h"
#include "framework/bubbles/HLORewardsBox.h"
#include "framework/bubbles/LocalHLObjectAction.h"
#include "platform/ui/controls/CachedImage.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Coerce.h"
#include "platform/value/ItemPendingError.h"
#include "platform/value/Pending.h"
#include "platform/value/Responder.h"
#include "texts/Shared.texts.h"
#include "uikit/model/ProductUtils.h"
#include "uikit/view/controls/PatchedText.h"

namespace kalvo {

namespace {

// Missing and undefined both give nullptr, but an explicit null is returned as a value, so a
// caller that converts it has to test isNull itself.
const Value* entry(const std::shared_ptr<Object>& map, std::string_view key) {
    if (!map) return nullptr;
    const Value* v = map->members().find(key);
    return v && !v->isUndefined() ? v : nullptr;
}

// NaN marks a missing entry, which keeps it apart from a real 0.
double number(const std::shared_ptr<Object>& map, std::string_view key) {
    const Value* v = entry(map, key);
    return v ? platform::toNumber(*v) : std::nan("");
}

// Turns a null text into an empty one, so the setters that receive it compare and show plain
// strings.
Text attributeText(const IProduct& product, std::string_view name) {
    const Text t = platform::coerceText(ProductUtils::getAttributeValue(&product, name, Value(Text(""))));
    return t.isNull() ? Text("") : t;
}

// Both flags change together, so a hidden part is also left out of the layout.
void show(UIComponent& part, bool visible) {
    part.setVisible(visible);
    part.setIncludeInLayout(visible);
}

bool isControl(unsigned char c) {
    return c < 0x20 || c == 0x7F;
}

// Percent-encodes everything but unreserved characters, so a name stays one segment of the path.
std::string encodeSegment(std::string_view text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (const unsigned char c : text) {
        // The byte is unsigned on purpose: std::isalnum must not get a negative value, and c >> 4
        // below has to stay within 0 to 15 for bytes from 0x80 up.
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // High half first: a blank, 0x20, becomes "%20".
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// A part of the bubble is as large as its content: never a scroll bar.
void fitted(platform::Container& c) {
    c.setHorizontalScrollPolicy(platform::ScrollPolicy::Off);
    c.setVerticalScrollPolicy(platform::ScrollPolicy::Off);
}

}  // namespace

// --- promotion row

HLOPromotionRow::HLOPromotionRow() {
    fitted(*this);
    setClipContent(false);
    // The pictures start at the row's own edge.
    setStyle(Text("borderStyle"), Value(Text("none")));
}

// Width of the whole row with a margin before, between and after the pictures: two pictures 40 and
// 30 wide give 70 plus three margins. An empty row gives 0 rather than one margin, and
// updateDisplayList takes that 0 as nothing to show.
double HLOPromotionRow::finalX() const {
    double x = MARGIN;
    int pictures = 0;
    for (const auto& child : contentLayoutChildren()) {
        x += child->getExplicitOrMeasuredWidth() + MARGIN;
        ++pictures;
    }
    return pictures ? x : 0;
}

// Height is the fixed HEIGHT, or 0 for an empty row so that it takes no space in the bubble.
platform::ContentSize HLOPromotionRow::measureContent() {
    const double w = finalX();
    return {w, w > 0 ? HEIGHT : 0, w, w > 0 ? HEIGHT : 0};
}

// Ignores the size offered and places the pictures by their own widths. The steps must match those
// in finalX, otherwise the row is centred by a width it does not have.
void HLOPromotionRow::layoutContent(double, double) {
    double x = MARGIN;
    for (const auto& child : contentLayoutChildren()) {
        const double w = child->getExplicitOrMeasuredWidth();
        child->setActualSize(w, child->getExplicitOrMeasuredHeight());
        child->move(x, 0);
        x += w + MARGIN;
    }
}

// --- the view

HLOStatusBubble::HLOStatusBubble() {
    setName(Text("HLOStatusBubble"));
    setStyle(Text("verticalGap"), Value(5));
    setStyle(Text("horizontalAlign"), Value(Text("center")));
    setStyle(Text("verticalAlign"), Value(Text("middle")));
    setStyle(Text("paddingLeft"), Value(10));
    setStyle(Text("paddingRight"), Value(10));
    setStyle(Text("paddingTop"), Value(0));
    setStyle(Text("paddingBottom"), Value(0));
    setMinWidth(200);
    fitted(*this);
}

HLOStatusBubble::~HLOStatusBubble() = default;

// False for the four server inputs that have a progress line in updateProgress. refreshTexts uses
// it for the description; -1, no known input, counts as shown.
bool HLOStatusBubble::isHeadlineShown(int32_t inputs) {
    return inputs != 2 && inputs != 3 && inputs != 8 && inputs != 9;
}

// inputs is a set of bit flags here, unlike the server input, which is compared as a number; one
// matching bit is enough.
bool HLOStatusBubble::isInputShown(int32_t inputs) {
    return (inputs & (HLObjectAction::ENABLE | HLObjectAction::BOOST | HLObjectAction::CLICK |
                      LocalHLObjectAction::REWARD_EXPIRED)) != 0;
}

// Callers save the old value before they assign, because by now the field already holds the new
// one.
void HLOStatusBubble::notify(const char* property, const Value& oldValue, const Value& newValue) {
    dispatchPropertyChange(Text(property), oldValue, newValue);
}

// --- properties

void HLOStatusBubble::setSku(const Text& sku) {
    // From here on sku_ is never null, so the comparison in productCame and the search below work
    // on a plain string.
    sku_ = sku.isNull() ? Text("") : sku;
    if (sku_.empty()) return;
    // The lookup may fill name, description and availability right away if the cache already holds
    // the product.
    lookUpProduct();
    // The caption is chosen from the sku and from isOthers_ as they stand at this moment.
    const bool transfer = sku_.view().find(TRANSFER_SKU_MARK) != std::string_view::npos;
    caption_ = transfer || isOthers_ ? texts::world::reqItemsTra() : texts::world::reqItems();
    // Before the children exist the caption just stays in caption_, and createChildren copies it
    // into the label.
    if (transactionInfo_) transactionInfo_->setText(caption_);
}

// Availability is recomputed because it depends on this text: it is worked out only while the
// invitation is empty, so clearing the text can bring the line up.
void HLOStatusBubble::setClickNowText(const Text& text) {
    const Text old = clickNowText_;
    clickNowText_ = text;
    updateAvailability();
    refreshTexts();
    notify("clickNowText", Value(old), Value(text));
}

void HLOStatusBubble::setNeeds(std::shared_ptr<ArrayCollection> needs) {
    // Compared by pointer: the same collection with changed contents is not noticed, so a caller
    // passes a new one to get a new row.
    if (needs == needs_) return;
    const Value old(std::static_pointer_cast<Object>(needs_));
    needs_ = std::move(needs);
    // The renderers are built in commitProperties, so several changes before the next validation
    // cost one rebuild.
    needsChanged_ = true;
    invalidateProperties();
    notify("needs", old, Value(std::static_pointer_cast<Object>(needs_)));
}

// Besides the reward lines, committing this also replaces serverInput_ with the entry found in the
// object, so a number set by hand before that commit does not last.
void HLOStatusBubble::setGives(std::shared_ptr<Object> gives) {
    if (gives == gives_) return;
    const Value old(gives_);
    gives_ = std::move(gives);
    givesChanged_ = true;
    invalidateProperties();
    notify("gives", old, Value(gives_));
}

void HLOStatusBubble::setServerInput(int32_t v) {
    if (v == serverInput_) return;
    const int32_t old = serverInput_;
    serverInput_ = v;
    // The description's visibility depends on this number, so the texts are refreshed although
    // none of them changed.
    refreshTexts();
    notify("serverInput", Value(old), Value(v));
}

void HLOStatusBubble::setInputs(int32_t v) {
    if (v == inputs_) return;
    const int32_t old = inputs_;
    inputs_ = v;
    refreshTexts();
    notify("inputs", Value(old), Value(v));
}

void HLOStatusBubble::setHloStatusBubbleHeadlineText(const Text& text) {
    // Lookups can be repeated and set the same text again; an equal one causes no refresh and no
    // event.
    if (text == headline_) return;
    const Text old = headline_;
    headline_ = text;
    refreshTexts();
    notify("hloStatusBubbleHeadlineText", Value(old), Value(text));
}

void HLOStatusBubble::setHloStatusBubbleHeadlineProgressText(const Text& text) {
    if (text == progress_) return;
    const Text old = progress_;
    progress_ = text;
    refreshTexts();
    notify("hloStatusBubbleHeadlineProgressText", Value(old), Value(text));
}

void HLOStatusBubble::setProductName(const Text& text) {
    if (text == productName_) return;
    const Text old = productName_;
    productName_ = text;
    refreshTexts();
    notify("productName", Value(old), Value(text));
}

void HLOStatusBubble::setProductDescription(const Text& text) {
    if (text == productDescription_) return;
    const Text old = productDescription_;
    productDescription_ = text;
    refreshTexts();
    notify("productDescription", Value(old), Value(text));
}

void HLOStatusBubble::setSkipPrice(int32_t v) {
    if (v == skipPrice_) return;
    const int32_t old = skipPrice_;
    skipPrice_ = v;
    // A price of 0 or less hides the whole skip row, picture included.
    refreshTexts();
    notify("skipPrice", Value(old), Value(v));
}

void HLOStatusBubble::setSkipCurrency(std::shared_ptr<ProductCurrency> currency) {
    if (currency == skipCurrency_) return;
    const Value old(std::static_pointer_cast<Object>(skipCurrency_));
    skipCurrency_ = std::move(currency);
    refreshTexts();
    notify("skipCurrency", old, Value(std::static_pointer_cast<Object>(skipCurrency_)));
}

void HLOStatusBubble::setPromotionArray(std::shared_ptr<Array> names) {
    if (names == promotionArray_) return;
    const Value old(std::static_pointer_cast<Object>(promotionArray_));
    promotionArray_ = std::move(names);
    // The pictures are rebuilt in updateDisplayList, not in commitProperties, so the display list
    // has to be invalidated along with the flag.
    promotionsChanged_ = true;
    invalidateProperties();
    invalidateDisplayList();
    notify("promotionArray", old, Value(std::static_pointer_cast<Object>(promotionArray_)));
}

// --- the product

void HLOStatusBubble::lookUpProduct() {
    // Dropped first, so that updateAvailability cannot describe the former product while the new
    // one is still on its way.
    product_.reset();
    auto host = host_.lock();
    auto cache = host ? host->products() : std::nullopt;
    if (!cache) return;
    const Text sku = sku_;
    // The retry carries the sku it was started for, not the current one, which lets productCame
    // recognise a late answer.
    readOrRetry([&] { productArrived(cache->getProductBySku(sku)); }, weakly(this, &HLOStatusBubble::productCame, sku));
}

// An answer for a sku that has since been replaced is ignored; otherwise the whole lookup runs
// again, now with the product in reach.
void HLOStatusBubble::productCame(const Text& sku) {
    if (sku_ == sku) lookUpProduct();
}

void HLOStatusBubble::productArrived(const std::shared_ptr<IProduct>& product) {
    product_ = product;
    // An unknown product leaves name and description as they were.
    if (!product_) return;
    setProductName(attributeText(*product_, "title"));
    setProductDescription(attributeText(*product_, "description"));
    // Needs product_ to be set, which is why it comes after the assignment above.
    updateAvailability();
}

// Picks the stock line for limited and unique products. With limit 10 and 7 sold it reports 3 of
// 10 left. For a product that is both, having bought it outranks being sold out: limit 10, 10 sold
// and 1 bought gives the bought line, while 0 bought gives sold out. A product that is neither
// keeps the line it had.
void HLOStatusBubble::updateAvailability() {
    if (!clickNowText_.empty() || !product_) return;
    const IProduct& p = *product_;
    const bool unique = ProductUtils::hasPositiveAttribute(&p, "isUnique");
    // Zero or negative once the limit is reached, but used only in the branches that have checked
    // limit against sold.
    const int32_t left = p.limit() - p.sold();
    Text line;
    bool known = true;
    if (p.limit() > 0 && unique) {
        if (p.limit() > p.sold() && p.boughtCount() == 0)
            line = texts::shop::UniqueLimitedItemsItemsLeft(left, p.limit());
        else if (p.boughtCount() != 0)
            line = texts::shop::UniqueItemBought();
        else
            line = texts::shop::LimitedSoldOut();
    } else if (p.limit() > 0) {
        line =
            p.limit() > p.sold() ? texts::shop::LimitedItemsItemsLeft(left, p.limit()) : texts::shop::LimitedSoldOut();
    } else if (unique) {
        line = p.boughtCount() == 0 ? texts::shop::UniqueItemBuyable() : texts::shop::UniqueItemBought();
    } else {
        known = false;
    }
    // Without a new line there is nothing to store, and an unchanged one raises no event.
    if (!known || line == availability_) return;
    const Text old = availability_;
    availability_ = line;
    refreshTexts();
    notify("availabilityText", Value(old), Value(line));
}

// --- children and validation

void HLOStatusBubble::createChildren() {
    // This field doubles as the mark that the children exist; refreshTexts tests it too. A second
    // call would add every part twice.
    if (hloStatusBubbleText_) return;
    VBox::createChildren();
    auto label = [](const char* name) {
        auto l = std::make_shared<platform::Label>();
        l->setName(Text(name));
        return l;
    };
    hloStatusBubbleText_ = std::make_shared<PatchedText>();
    hloStatusBubbleText_->setName(Text("hloStatusBubbleText"));
    // The parts are stacked in the order they are added, so moving an addChild call moves the part
    // on screen.
    addChild(hloStatusBubbleText_);
    hloStatusBubbleText2_ = label("hloStatusBubbleText2");
    addChild(hloStatusBubbleText2_);
    hloStatusBubbleProgressText_ = label("hloStatusBubbleProgressText");
    addChild(hloStatusBubbleProgressText_);
    promotionContainer_ = std::make_shared<HLOPromotionRow>();
    promotionContainer_->setName(Text("promotionContainer"));
    addChild(promotionContainer_);
    containerBox_ = std::make_shared<platform::VBox>();
    fitted(*containerBox_);
    containerBox_->setName(Text("containerBox"));
    containerBox_->setStyle(Text("horizontalAlign"), Value(Text("center")));
    descriptionLabel_ = label("productDescription");
    containerBox_->addChild(descriptionLabel_);
    availabilityLabel_ = label("availabilityText");
    containerBox_->addChild(availabilityLabel_);
    addChild(containerBox_);
    clickNowLabel_ = label("clickNowText");
    addChild(clickNowLabel_);
    skipRow_ = std::make_shared<platform::HBox>();
    fitted(*skipRow_);
    skipRow_->setName(Text("skipRow"));
    skipRow_->setStyle(Text("horizontalGap"), Value(3));
    skipRow_->setStyle(Text("verticalAlign"), Value(Text("middle")));
    skipLabel_ = label("skipPrice");
    skipRow_->addChild(skipLabel_);
    skipCurrencyPicture_ = std::make_shared<platform::CachedImage>();
    skipCurrencyPicture_->setName(Text("skipCurrency"));
    // Shares the cache group of the promotion pictures.
    skipCurrencyPicture_->setCacheGroup(Text(PROMOTION_GROUP));
    skipCurrencyPicture_->setMouseEnabled(false);
    skipCurrencyPicture_->setScaleContent(false);
    skipRow_->addChild(skipCurrencyPicture_);
    addChild(skipRow_);
    givesGroup_ = std::make_shared<platform::VBox>();
    fitted(*givesGroup_);
    givesGroup_->setName(Text("givesGroup"));
    givesGroup_->setStyle(Text("horizontalAlign"), Value(Text("center")));
    givesItemBox_ = std::make_shared<HLORewardsBox>();
    givesGroup_->addChild(givesItemBox_);
    dividerRule_ = std::make_shared<platform::VBox>();
    fitted(*dividerRule_);
    dividerRule_->setName(Text("dividerRule"));
    dividerRule_->setHeight(1);
    dividerRule_->setPercentWidth(100);
    dividerRule_->graphics().beginFill(0xC0C0C0);
    dividerRule_->graphics().drawRect(0, 0, 160, 1);
    dividerRule_->graphics().endFill();
    givesGroup_->addChild(dividerRule_);
    transactionInfo_ = label("transactionInfo");
    // The sku may have been set before this label existed; its caption was kept for this point.
    transactionInfo_->setText(caption_);
    givesGroup_->addChild(transactionInfo_);
    addChild(givesGroup_);
    transactionItemBox_ = std::make_shared<platform::HBox>();
    fitted(*transactionItemBox_);
    transactionItemBox_->setName(Text("transactionItemBox"));
    transactionItemBox_->setStyle(Text("horizontalGap"), Value(5));
    addChild(transactionItemBox_);
    // Caption, needs row and divider stay hidden until needs are set.
    show(*transactionInfo_, false);
    show(*transactionItemBox_, false);
    show(*dividerRule_, false);
    // Needs committed before the row existed were only marked as pending; this builds them now
    // that the three parts they use are there.
    if (needsRowPending_) rebuildNeeds();
    // The setters skip refreshTexts while there are no labels, so values stored until now reach
    // the screen here.
    refreshTexts();
}

// Applies rewards and needs once per change. Rewards come first; either part updates the divider
// at its end, so the last one to run sees both boxes in their final state.
void HLOStatusBubble::commitProperties() {
    VBox::commitProperties();
    if (givesChanged_) {
        givesChanged_ = false;
        if (gives_) {
            // The server input has to be set before updateProgress, which chooses the kind of
            // progress line by it. A missing or null entry becomes -1.
            const Value* inputs = entry(gives_, "server.inputs");
            setServerInput(inputs && !inputs->isNull() ? platform::toInt32(*inputs) : -1);
            updateProgress();
            if (givesItemBox_) givesItemBox_->setRewards(gives_);
            // Reads whether the rewards box is visible, so it must follow setRewards, which
            // decides that.
            updateDivider();
            invalidateSize();
            invalidateDisplayList();
        }
    }
    if (needsChanged_) {
        needsChanged_ = false;
        // Commit can come before createChildren; the flag then hands the rebuild over to it, since
        // needsChanged_ is already cleared.
        if (transactionInfo_ && transactionItemBox_ && dividerRule_)
            rebuildNeeds();
        else
            needsRowPending_ = true;
    }
}

// Chooses one progress line by owner and server input: a duration for 8 and 9, steps for 2 and 3
// when both a ceiling and a boost cost are given, and the help progress for an item of somebody
// else. In the remaining cases, or without the host's services, the former text stays.
void HLOStatusBubble::updateProgress() {
    if (!isOthers_ && (serverInput_ == 8 || serverInput_ == 9)) {
        auto host = host_.lock();
        auto util = host ? host->hloUtil() : std::nullopt;
        auto converter = host ? host->converter() : std::nullopt;
        if (!util || !converter) return;
        const int32_t seconds = util->getDuration(gives_);
        const Text duration = converter->convertSecondsTo_d_h_min_sec_HigherThanZero(seconds, false, true);
        setHloStatusBubbleHeadlineProgressText(Text(texts::world::interactiveTime().str() + " " + duration.str()));
    } else if (!isOthers_ && entry(gives_, "server.ceiling") && entry(gives_, "server.boostCost") &&
               (serverInput_ == 2 || serverInput_ == 3)) {
        auto host = host_.lock();
        if (auto util = host ? host->hloUtil() : std::nullopt)
            setHloStatusBubbleHeadlineProgressText(util->getSteps(gives_, static_cast<int32_t>(counter_)));
    } else if (isOthers_ && entry(gives_, "server.helpCeiling")) {
        const double ceiling = number(gives_, "server.helpCeiling");
        // With a help ceiling of 10 and a counter of 3 the text is given 7 and 10. ceiling is a
        // double, so a counter above it yields a negative number instead of wrapping round.
        setHloStatusBubbleHeadlineProgressText(texts::world::hloHelpProgress(ceiling - counter_, ceiling));
    }
}

// Builds the row from scratch. It uses the row and its caption without testing them, so both
// callers make sure that the children exist.
void HLOStatusBubble::rebuildNeeds() {
    needsRowPending_ = false;
    transactionItemBox_->removeAllChildren();
    if (needs_) {
        for (const Value& v : needs_->items()) {
            auto need = v.as<HLONeedItem>();
            // Entries that are not needs are skipped and leave no empty place in the row.
            if (!need) continue;
            auto renderer = std::make_shared<HLORequiredItemRenderer>();
            // The host must be set before the need, because setNeedStatus looks the title up at
            // once and would find no product cache without it.
            renderer->setHost(host_);
            renderer->setIsOthers(isOthers_);
            renderer->setObjectKey(objectKey_);
            renderer->setNeedStatus(need);
            transactionItemBox_->addChild(renderer);
        }
    }
    // Counts renderers, not entries of needs_, so a collection without a usable need hides caption
    // and row just like a null one.
    const bool any = transactionItemBox_->numChildren() > 0;
    show(*transactionInfo_, any);
    show(*transactionItemBox_, any);
    updateDivider();
    invalidateSize();
    invalidateDisplayList();
}

// The line separates rewards from needs, so it shows only while both boxes are visible. Call it
// after either of them changes.
void HLOStatusBubble::updateDivider() {
    if (!dividerRule_) return;
    show(*dividerRule_,
         givesItemBox_ && givesItemBox_->visible() && transactionItemBox_ && transactionItemBox_->visible());
}

// In the order shown; empty before the children are created.
std::vector<std::shared_ptr<HLORequiredItemRenderer>> HLOStatusBubble::needRenderers() const {
    std::vector<std::shared_ptr<HLORequiredItemRenderer>> out;
    if (!transactionItemBox_) return out;
    for (int i = 0; i < transactionItemBox_->numChildren(); ++i)
        if (auto r = std::dynamic_pointer_cast<HLORequiredItemRenderer>(transactionItemBox_->getChildAt(i)))
            out.push_back(r);
    return out;
}

// In the order shown, and without entries for the names that promotionPictureUrl turned down.
std::vector<std::shared_ptr<platform::CachedImage>> HLOStatusBubble::promotionPictures() const {
    std::vector<std::shared_ptr<platform::CachedImage>> out;
    if (!promotionContainer_) return out;
    for (int i = 0; i < promotionContainer_->numChildren(); ++i)
        if (auto p = std::dynamic_pointer_cast<platform::CachedImage>(promotionContainer_->getChildAt(i)))
            out.push_back(p);
    return out;
}

// Builds the picture address from a tag name. Names can come from the product's "promotionName"
// attribute, so one with a slash, a backslash, ".." or a control character gives an empty string,
// which rebuildPromotions skips. "limited" ends in "limited.png", and "20 percent" in
// "20%20percent.png".
std::string HLOStatusBubble::promotionPictureUrl(const Text& name) {
    const std::string_view n = name.view();
    if (n.empty() || n.find('/') != std::string_view::npos || n.find('\\') != std::string_view::npos ||
        n.find("..") != std::string_view::npos)
        return {};
    for (const unsigned char c : n)
        if (isControl(c)) return {};
    // Every segment goes encoded: the folder's own blank would make the address invalid.
    std::string path;
    const std::string_view folder = PROMOTION_PATH;
    // Encodes the folder piece by piece and puts the slashes back, since encodeSegment would turn
    // them into "%2F". Text after the last slash is not copied, so the folder constant has to end
    // with one.
    for (std::size_t from = 0, slash; (slash = folder.find('/', from)) != std::string_view::npos; from = slash + 1)
        path += encodeSegment(folder.substr(from, slash - from)) + "/";
    return Versions::getVersionedResourcePath(path + encodeSegment(n) + ".png");
}

// Gives the picture address for a currency, or an empty string when there is none or its name has
// any other character: "Gold_Bar" becomes "gold_bar.png", while "coin2" gives no picture.
std::string HLOStatusBubble::currencyPictureUrl(const std::shared_ptr<ProductCurrency>& currency) {
    if (!currency || currency->val().isNull()) return {};
    std::string name;
    for (const char c : currency->val().view()) {
        // Only the currency names the client knows make a file name: letters and "_".
        if (!std::isalpha(static_cast<unsigned char>(c)) && c != '_') return {};
        name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (name.empty()) return {};
    return Versions::getVersionedResourcePath(std::string(CURRENCY_PATH) + name + ".png");
}

void HLOStatusBubble::rebuildPromotions() {
    promotionsChanged_ = false;
    promotionContainer_->removeAllChildren();
    // Reads promotionArray_ without a test; updateDisplayList calls this only when the array and
    // the row exist.
    for (const Value& v : promotionArray_->items()) {
        const std::string url = promotionPictureUrl(platform::coerceText(v));
        if (url.empty()) continue;
        auto picture = std::make_shared<platform::CachedImage>();
        picture->setCacheGroup(Text(PROMOTION_GROUP));
        picture->setMouseEnabled(false);
        picture->setScaleContent(false);
        picture->setSource(Value(Text(url)));
        promotionContainer_->addChild(picture);
    }
    // The row's width follows from its pictures, and the bubble's size from the row, so both are
    // measured again.
    promotionContainer_->invalidateSize();
    invalidateSize();
}

void HLOStatusBubble::updateDisplayList(double w, double h) {
    // Runs before the box lays out its children, so the new pictures already belong to the row
    // during that pass.
    if (promotionContainer_ && promotionArray_ && promotionsChanged_) rebuildPromotions();
    VBox::updateDisplayList(w, h);
    if (!promotionContainer_) return;
    const double finalX = promotionContainer_->finalX();
    if (finalX > 0) {
        promotionContainer_->setActualSize(finalX, HLOPromotionRow::HEIGHT);
        // Centres the row after the box has placed it, keeping the y from that layout: in a bubble
        // 200 wide a row of 120 starts at 40. Done earlier, the box's own layout would overwrite
        // it.
        promotionContainer_->move(w / 2 - finalX / 2, promotionContainer_->y());
    } else {
        promotionContainer_->setActualSize(0, 0);
        promotionContainer_->move(0, promotionContainer_->y());
    }
}

// Which line shows what: the title always, the headline and the description unless the item runs
// by boosts or time (its progress line says more), the invitation while the item takes an action.
void HLOStatusBubble::refreshTexts() {
    // Without labels the values stay in their fields until createChildren calls this at its end.
    if (!hloStatusBubbleText_) return;
    hloStatusBubbleText_->setText(productName_);
    show(*hloStatusBubbleText_, !productName_.empty());
    hloStatusBubbleText2_->setText(headline_);
    show(*hloStatusBubbleText2_, !headline_.empty());
    hloStatusBubbleProgressText_->setText(progress_);
    show(*hloStatusBubbleProgressText_, !progress_.empty());
    descriptionLabel_->setText(productDescription_);
    // The one text that also depends on the server input: with 2, 3, 8 or 9 it stays hidden even
    // when it is set.
    show(*descriptionLabel_, !productDescription_.empty() && isHeadlineShown(serverInput_));
    availabilityLabel_->setText(availability_);
    show(*availabilityLabel_, !availability_.empty());
    clickNowLabel_->setText(clickNowText_.isNull() ? Text("") : clickNowText_);
    // An invitation needs both a text and at least one action flag, so setting the inputs alone
    // can show or hide it.
    show(*clickNowLabel_, !clickNowText_.empty() && isInputShown(inputs_));
    skipLabel_->setText(Text(std::to_string(skipPrice_)));
    const std::string currencyUrl = currencyPictureUrl(skipCurrency_);
    // This method runs after each text change, so the source is set only when the address differs
    // and the same picture is not assigned again.
    if (platform::coerceText(skipCurrencyPicture_->source()).str() != currencyUrl)
        skipCurrencyPicture_->setSource(currencyUrl.empty() ? Value::null() : Value(Text(currencyUrl)));
    show(*skipCurrencyPicture_, !currencyUrl.empty());
    show(*skipRow_, skipPrice_ > 0);
    // Parts may have appeared, vanished or changed length, so the bubble has to be measured again.
    invalidateSize();
}

}  // namespace kalvo
