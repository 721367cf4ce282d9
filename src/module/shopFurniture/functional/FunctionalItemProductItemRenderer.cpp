/*
 * Draws one functional item and keeps it current while the list reuses the tile for other entries.
 * Setting the data starts listening to the entry's amount and looks up its product, which may
 * arrive later. Both changes only set flags and invalidate; commitProperties then updates picture,
 * amount and check mark together, and updateDisplayList places them. Since data and product can be
 * out of step for a while, they are compared by sku before the product is shown. Pointer events
 * run separately, through a delayed bubble and the administrators' click requests.
 */
#include "module/shopFurniture/functional/FunctionalItemProductItemRenderer.h"

#include <algorithm>
#include <string>

#include "callproxy/CallProxy.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "domain/catalogue/IProduct.h"
#include "framework/shop/events/ShopEvents.h"
#include "framework/shop/model/ShopAdminRequests.h"
#include "module/shopFurniture/functional/FunctionalItemData.h"
#include "module/shopFurniture/functional/IFunctionalItemTileHost.h"
#include "platform/display/Graphics.h"
#include "platform/display/MouseEvent.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Coerce.h"
#include "platform/value/ItemPendingError.h"
#include "runtime/proxy/ItemPendingResponder.h"
#include "uikit/bubbles/IBubble.h"
#include "uikit/model/ProductUtils.h"
#include "uikit/view/controls/BackgroundContainer.h"
#include "uikit/view/images/GreenChecker20x20.h"
#include "uikit/view/images/LazyImage.h"

namespace kalvo {

namespace {

// A missing attribute falls back to an empty text.
Text attributeText(const IProduct& product, std::string_view name) {
    return platform::toDisplayText(ProductUtils::getAttributeValue(&product, name, Value(Text(""))));
}

}  // namespace

FunctionalItemProductItemRenderer::FunctionalItemProductItemRenderer() {
    setMinWidth(WIDTH);
    setMinHeight(HEIGHT);
}

FunctionalItemProductItemRenderer::~FunctionalItemProductItemRenderer() = default;

// The factory and its tiles hold the host weakly, so a list that keeps them does not keep the host
// alive.
ItemRendererFactoryPtr FunctionalItemProductItemRenderer::factory(std::weak_ptr<IFunctionalItemTileHost> host) {
    return std::make_shared<const ItemRendererFactory>([host = std::move(host)] {
        auto tile = std::make_shared<FunctionalItemProductItemRenderer>();
        tile->setHost(host);
        return std::static_pointer_cast<platform::UIComponent>(tile);
    });
}

// The order of adding is the stacking order: background, picture, amount. None of them takes the
// mouse, so the tile itself is the target of roll-overs and clicks.
void FunctionalItemProductItemRenderer::createChildren() {
    platform::UIComponent::createChildren();
    background_ = std::make_shared<BackgroundContainer>(Text("shopItemRendererGradientSelectedBackground"));
    background_->setMouseEnabled(false);
    background_->setMouseChildren(false);
    addChild(background_);
    productImage_ = std::make_shared<LazyQueuedImage>();
    productImage_->setScaleContent(false);
    productImage_->setMouseEnabled(false);
    productImage_->setMouseChildren(false);
    addChild(productImage_);
    amountLabel_ = std::make_shared<platform::Label>();
    amountLabel_->setName(Text("amountLabel"));
    amountLabel_->setStyleName(Text("blackFont12"));
    // Without padding the label's width is the width of its text, which the check mark's position
    // depends on.
    for (const char* padding : {"paddingLeft", "paddingTop", "paddingRight", "paddingBottom"})
        amountLabel_->setStyle(Text(padding), Value(0));
    amountLabel_->setMouseEnabled(false);
    addChild(amountLabel_);
    const auto weak = platform::weakOf(this);
    pointer_.push_back(addEventListener(Text(platform::MouseEvent::ROLL_OVER),
                                        weakly(this, &FunctionalItemProductItemRenderer::rollOver), weak));
    pointer_.push_back(addEventListener(Text(platform::MouseEvent::ROLL_OUT),
                                        weakly(this, &FunctionalItemProductItemRenderer::rollOut), weak));
    pointer_.push_back(addEventListener(Text(platform::MouseEvent::CLICK),
                                        weakly(this, &FunctionalItemProductItemRenderer::clicked), weak));
}

// Null when the tile has no data or data of another type; callers treat both as an empty tile.
std::shared_ptr<FunctionalItemData> FunctionalItemProductItemRenderer::entry() const {
    return data_.as<FunctionalItemData>();
}

// The old entry's subscription is dropped first, so its later amount changes no longer touch this
// tile. The data must be stored before the fetch, because fetchProduct gives up unless the wanted
// entry is the current one.
void FunctionalItemProductItemRenderer::setData(const Value& item) {
    if (strictEquals(item, data_)) return;
    entryListening_.reset();
    dataChanged_ = true;
    data_ = item;
    if (auto current = entry()) {
        entryListening_ = current->addEventListener(Text(FunctionalItemData::AMOUNT_CHANGED),
                                                    weakly(this, &FunctionalItemProductItemRenderer::amountChanged),
                                                    platform::weakOf(this));
        // The previous entry's product may stay in place until the new one arrives; productMatches
        // keeps it from being shown meanwhile.
        fetchProduct(current);
    } else {
        setProduct(nullptr);
    }
    invalidateProperties();
    dispatchEvent(std::make_shared<platform::Event>(Text("dataChanged")));
}

// Gets the product from the host's cache at once or, if it is still pending, tries again when it
// has come. Without a host or cache the product is left as it is.
void FunctionalItemProductItemRenderer::fetchProduct(const std::shared_ptr<FunctionalItemData>& wanted) {
    // A reused tile may have moved on to another entry by the time the product arrives.
    if (!wanted || entry() != wanted) return;
    auto host = host_.lock();
    auto cache = host ? host->products() : std::nullopt;
    if (!cache) return;
    try {
        setProduct(cache->getProductBySku(wanted->sku()));
    } catch (ItemPendingError& pending) {
        // The entry is held weakly, so a waiting request does not keep alive an entry the list has
        // dropped. The retry runs through the same checks and may wait once more. If the tile went
        // from entry A to B meanwhile, A's answer changes nothing.
        const std::weak_ptr<FunctionalItemData> weakEntry = wanted;
        pending.addResponder(std::make_shared<ItemPendingResponder>(
            std::static_pointer_cast<Object>(shared_from_this()), [weakEntry](const ObjectPtr& target, Args) {
                auto tile = std::dynamic_pointer_cast<FunctionalItemProductItemRenderer>(target);
                if (auto again = weakEntry.lock(); tile && again) tile->fetchProduct(again);
            }));
    }
}

void FunctionalItemProductItemRenderer::setProduct(std::shared_ptr<IProduct> product) {
    if (product == product_) return;
    product_ = std::move(product);
    productChanged_ = true;
    invalidateProperties();
}

// List data is only stored and announced; nothing drawn here depends on it, so nothing is
// invalidated.
void FunctionalItemProductItemRenderer::setListData(const Value& value) {
    if (strictEquals(value, listData_)) return;
    listData_ = value;
    dispatchEvent(std::make_shared<platform::Event>(Text("listDataChanged")));
}

// Shares the flag of setData, so the next commit runs the same update as for a new entry.
void FunctionalItemProductItemRenderer::amountChanged() {
    dataChanged_ = true;
    invalidateProperties();
}

// Compares skus because a reused tile can hold the new entry "lamp" and still the product "chair";
// that gives false, and the picture stays empty until the lamp arrives.
bool FunctionalItemProductItemRenderer::productMatches() const {
    auto current = entry();
    return product_ && current && product_->sku() == current->sku();
}

void FunctionalItemProductItemRenderer::commitProperties() {
    platform::UIComponent::commitProperties();
    // Before createChildren there is nothing to fill. The flags stay set, so a later commit
    // catches up.
    if (!productImage_) return;
    if (productChanged_ || dataChanged_) {
        if (productMatches()) {
            // Test tools find the tile by this name.
            setName(Text("product_" + product_->sku().str()));
            auto owner = std::dynamic_pointer_cast<Object>(entry());
            auto source = ProductUtils::getImage(product_.get(), owner);
            productImage_->setSource(source ? Value(source) : Value::null());
        } else {
            // Clears the picture of the previous entry, which a reused tile would otherwise go on
            // showing.
            productImage_->setSource(Value::null());
        }
    }
    if (productChanged_ || dataChanged_) updateAmount();
    productChanged_ = false;
    dataChanged_ = false;
}

// The amount needs only the entry and appears even while the product is pending; the check mark
// also needs the matching product, since durability is read from it.
void FunctionalItemProductItemRenderer::updateAmount() {
    auto current = entry();
    amountLabel_->setText(current ? Text(std::to_string(current->amount())) : Text(""));
    // Durable items stay after use: a positive "server.durable" ("yes", "on", "1", ...).
    const bool positive = current && current->amount() > 0 && productMatches() &&
                          ProductUtils::hasPositiveAttribute(product_.get(), "server.durable");
    // The mark is made or removed only when its state changes, so a change from 3 to 2 keeps the
    // same one and a change to 0 removes it.
    if (positive && !checker_) {
        checker_ = std::make_shared<GreenChecker20x20>();
        // Scales the image from its own size to CHECKER_SIZE, the size that the layout reckons
        // with.
        checker_->setScaleX(CHECKER_SIZE / GreenChecker20x20::SIZE);
        checker_->setScaleY(CHECKER_SIZE / GreenChecker20x20::SIZE);
        addChild(checker_);
    } else if (!positive && checker_) {
        removeChild(checker_);
        checker_ = nullptr;
    }
    // A text of another length moves the label and the mark, so the layout must run again.
    invalidateSize();
    invalidateDisplayList();
}

// Zero, the value read when the style is not set, and negative widths give the default of 50;
// imageHeight follows the same rule.
double FunctionalItemProductItemRenderer::imageWidth() const {
    const double w = getStyleNumber("productImageWidth", 0);
    return w > 0 ? w : DEFAULT_IMAGE_SIZE;
}

double FunctionalItemProductItemRenderer::imageHeight() const {
    const double h = getStyleNumber("productImageHeight", 0);
    return h > 0 ? h : DEFAULT_IMAGE_SIZE;
}

// The size is fixed and ignores the contents, so tiles stay equal whatever the picture or amount.
void FunctionalItemProductItemRenderer::measure() {
    setMeasuredWidth(WIDTH);
    setMeasuredHeight(HEIGHT);
    setMeasuredMinWidth(WIDTH);
    setMeasuredMinHeight(HEIGHT);
}

// Worked example for 74 by 94 with a picture of 50 by 50: the background is 60 high, the picture
// sits at (12, 5) and the amount starts at y 62. A label of 14 by 16 gets x 30, and the check mark
// then goes to (45, 60), centred on the label's height.
void FunctionalItemProductItemRenderer::updateDisplayList(double w, double h) {
    platform::UIComponent::updateDisplayList(w, h);
    auto& g = graphics();
    g.clear();
    // Transparent, so that the whole tile takes the pointer.
    g.beginFill(0, 0);
    g.drawRect(0, 0, w, h);
    g.endFill();
    const double imageW = imageWidth(), imageH = imageHeight();
    const double backgroundH = imageH + 10;
    background_->move(0, 0);
    background_->setActualSize(w, backgroundH);
    productImage_->setActualSize(imageW, imageH);
    productImage_->move((w - imageW) / 2, (backgroundH - imageH) / 2);
    const double labelW = amountLabel_->getExplicitOrMeasuredWidth();
    const double labelH = amountLabel_->getExplicitOrMeasuredHeight();
    amountLabel_->setActualSize(labelW, labelH);
    const double labelX = (w - labelW) / 2, labelY = backgroundH + 2;
    amountLabel_->move(labelX, labelY);
    // Just right of the end of the amount.
    if (checker_) {
        checker_->setX(labelX + labelW + 1);
        checker_->setY(labelY + (labelH - CHECKER_SIZE) / 2);
    }
}

// A product without a title gets no bubble, even if it has a description. The text is put together
// now and handed to the timer.
void FunctionalItemProductItemRenderer::rollOver(platform::Event&) {
    if (!product_ || !ProductUtils::hasAttributeValue(product_.get(), "title")) return;
    std::string html = "<b>" + attributeText(*product_, "title").str() + "</b>";
    if (ProductUtils::hasAttributeValue(product_.get(), "description"))
        html += "<br/>" + attributeText(*product_, "description").str();
    // Drops a timer still waiting, so that at most one bubble is due at a time.
    bubbleTimer_.reset();
    bubbleTimer_ = platform::EventLoop::current().setTimeout(
        BUBBLE_DELAY_MS, weakly(this, &FunctionalItemProductItemRenderer::addBubble, Text(html)));
}

void FunctionalItemProductItemRenderer::rollOut(platform::Event&) {
    removeBubble();
}

// The shown bubble goes first, even when no new one follows because product, text or bubble
// manager is absent.
void FunctionalItemProductItemRenderer::addBubble(const Text& text) {
    bubbleTimer_.reset();
    if (bubble_) {
        // The member is emptied before the manager is called, so code run by that call finds no
        // bubble left to remove.
        auto shown = std::move(bubble_);
        bubble_ = nullptr;
        if (auto bubbles = bubbleManager()) bubbles->removeBubble(shown);
    }
    if (!product_ || text.isNull() || text.empty()) return;
    auto bubbles = bubbleManager();
    if (!bubbles) return;
    bubble_ = bubbles->createBubble(std::static_pointer_cast<platform::DisplayObjectContainer>(shared_from_this()),
                                    Text("auto"), Value(text));
}

// Leaving the tile within the delay only cancels the timer; later, it removes the bubble itself.
void FunctionalItemProductItemRenderer::removeBubble() {
    bubbleTimer_.reset();
    if (!bubble_) return;
    auto shown = std::move(bubble_);
    bubble_ = nullptr;
    if (auto bubbles = bubbleManager()) bubbles->removeBubble(shown);
}

std::optional<IBubbleManager::Stub> FunctionalItemProductItemRenderer::bubbleManager() const {
    auto host = host_.lock();
    return host ? host->bubbleManager() : std::nullopt;
}

// A click that is no administrators' request, or comes before the product, passes on untouched. A
// request is stopped here and sent on as its own event with the product.
void FunctionalItemProductItemRenderer::clicked(platform::Event& event) {
    auto* mouse = dynamic_cast<platform::MouseEvent*>(&event);
    const char* type = mouse && product_ ? shopAdminRequestOf(*mouse) : nullptr;
    if (!type) return;
    event.stopPropagation();
    dispatchEvent(std::make_shared<ShopAdminEvent>(Text(type), product_, true));
}

}  // namespace kalvo
