/*
 * Builds the bubble content, fills it from the constructor's values and has the bubble manager
 * show it beside the view. initialize() sets this up and dispose() undoes it; registered_ marks
 * the time between, and late callbacks check it. On mobile a one-shot timer leads to
 * listenOnStage(), whose two listeners send taps to stageTapped(), which relays them, ignores them
 * or closes the bubble.
 */
#include "framework/bubbles/BaseHLOBubbleMediator.h"

#include <string>

#include "callproxy/CallProxy.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "core/features/FeatureHost.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "framework/bubbles/HLOStatusBubble.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/Stage.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Coerce.h"
#include "platform/value/Runtime.h"
#include "runtime/context/Contexts.h"
#include "texts/Shared.texts.h"
#include "uikit/bubbles/ISimpleBubble.h"
#include "uikit/model/ProductUtils.h"

namespace kalvo {

BaseHLOBubbleMediator::BaseHLOBubbleMediator(std::shared_ptr<platform::DisplayObjectContainer> view, Text sku,
                                             Text objectKey, uint32_t counter, Text clickNowText, Text bubbleStyle,
                                             bool isOthers)
    : view_(std::move(view)),
      sku_(std::move(sku)),
      objectKey_(std::move(objectKey)),
      counter_(counter),
      clickNowText_(std::move(clickNowText)),
      bubbleStyle_(bubbleStyle.empty() ? Text("auto") : std::move(bubbleStyle)),
      isOthers_(isOthers) {}

BaseHLOBubbleMediator::~BaseHLOBubbleMediator() = default;

Text BaseHLOBubbleMediator::clickNowFor(bool preview) {
    if (preview) return Text();
    return texts::world::hloClickNow();
}

Text BaseHLOBubbleMediator::headlineOf(const std::shared_ptr<IProduct>& product, std::string_view attribute) {
    const Text raw = platform::coerceText(ProductUtils::getAttributeValue(product.get(), attribute, Value(Text(""))));
    std::string text = raw.isNull() ? std::string() : raw.str();
    // The search resumes at the erased spot because the rest of the text moves down to it: "{0}{0}
    // left" loses both marks at index 0 and becomes " left".
    for (std::size_t at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", at)) text.erase(at, 3);
    return Text(text);
}

std::shared_ptr<CallProxy> BaseHLOBubbleMediator::productCache() {
    return Contexts::available(HLOStatusBubble::PRODUCT_CACHE);
}

std::optional<IProductCacheController::Stub> BaseHLOBubbleMediator::products() const {
    return available<IProductCacheController>(HLOStatusBubble::PRODUCT_CACHE);
}

std::optional<IHLOUtil::Stub> BaseHLOBubbleMediator::hloUtil() const {
    return available<IHLOUtil>(HLOStatusBubble::UTIL);
}

std::optional<IConverterUtil::Stub> BaseHLOBubbleMediator::converter() const {
    return available<IConverterUtil>(HLOStatusBubble::CONVERTER);
}

void BaseHLOBubbleMediator::initialize() {
    registered_ = true;
    bubbleManager_ = Contexts::available(BUBBLE_MANAGER);
    content_ = std::make_shared<HLOStatusBubble>();
    // Held weakly, because this mediator owns the content and a strong reference back would close
    // a cycle.
    content_->setHost(platform::weakOf(this));
    viewComponent_ = Value(std::static_pointer_cast<Object>(content_));
    content_->setClickNowText(clickNowText_);
    content_->setSku(sku_);
    content_->setCounter(counter_);
    content_->setIsOthers(isOthers_);
    content_->setObjectKey(objectKey_);
    // Without a manager or a view the content exists and is filled, but no bubble is shown.
    if (!bubbleManager_ || !view_) return;
    bubble_ = bubbleManager_->as<IBubbleManager>().createSimpleBubble(view_, bubbleStyle_, content_, true);
    if (!bubble_) return;
    UIComponent& shown = bubble_->bubbleComponent();
    // With its children out of the pointer's reach, the bubble component itself is the target of a
    // tap, which the comparison in stageTapped() relies on.
    shown.setMouseChildren(false);
    if (!features::on(features::mobile)) {
        // The bubble never hides the item below it from the pointer.
        shown.setMouseEnabled(false);
        return;
    }
    shown.setButtonMode(true);
    shown.setUseHandCursor(true);
    if (!shown.stage()) return;
    // Listening starts in a later turn of the loop, so the tap that opened the bubble is not taken
    // for a tap elsewhere that closes it.
    stageTimer_ = loop().setTimeout(1, weakly(&BaseHLOBubbleMediator::listenOnStage));
}

void BaseHLOBubbleMediator::listenOnStage() {
    stageTimer_.reset();
    if (!registered_ || !bubble_) return;
    platform::Stage* stage = bubble_->bubbleComponent().stage();
    if (!stage) return;
    // Click and press are both watched, so one tap on the bubble gives the view a clone of each.
    stageClick_ =
        stage->addEventListener(Text(platform::MouseEvent::CLICK), weakly(&BaseHLOBubbleMediator::stageTapped));
    stageDown_ =
        stage->addEventListener(Text(platform::MouseEvent::MOUSE_DOWN), weakly(&BaseHLOBubbleMediator::stageTapped));
}

void BaseHLOBubbleMediator::stageTapped(platform::Event& event) {
    if (!registered_ || !view_ || !facade() || !bubble_) return;
    Object* target = event.target();
    UIComponent* bubble = &bubble_->bubbleComponent();
    if (target == bubble) {
        // A tap on the bubble acts as a tap on the item.
        view_->dispatchEvent(event.clone());
        return;
    }
    auto* shown = dynamic_cast<platform::DisplayObject*>(target);
    // The reward mark of an item takes its own taps.
    if (shown && shown->classInfo().qualifiedName().find("RewardActiveMarkAnimation") != std::string_view::npos) return;
    // Climbs from the target towards the stage: a tap on the view or on anything inside it leaves
    // the bubble open. A target that is no display object skips the loop and counts as a tap
    // elsewhere.
    for (platform::DisplayObject* at = shown; at; at = at->parentRaw()) {
        if (at == view_.get()) return;
        if (dynamic_cast<platform::Stage*>(at)) break;
    }
    if (auto manager = Contexts::available(HLO_MANAGER)) manager->as<IHLOManager>().removeInteractivityBubble(nullptr);
}

// Clearing registered_ first turns late refill() callbacks and listenOnStage() into no-ops. The
// manager has to take the bubble down before both references are dropped. After a first call the
// null checks let a second one pass without effect.
void BaseHLOBubbleMediator::dispose() {
    registered_ = false;
    if (content_) {
        content_->setCounter(0);
        content_->setInputs(0);
    }
    stageTimer_.reset();
    stageClick_.reset();
    stageDown_.reset();
    if (bubble_ && bubbleManager_) bubbleManager_->as<IBubbleManager>().removeSimpleBubble(bubble_);
    bubble_.reset();
    bubbleManager_.reset();
    content_.reset();
    viewComponent_ = Value();
    view_.reset();
}

}  // namespace kalvo
