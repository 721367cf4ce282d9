/*
 * Drives a stream panel from its events: paging, commenting and choosing an emotigram start in
 * listeners that initialize subscribes, and the first two end in a server answer. Page answers
 * come back through pageResponder to loadStreamResult or loadStreamFault, together with the
 * settings of the request. Comment answers carry the input they came from, so the right box is
 * cleared. An emotigram choice is a detour: the input waits in a member while the panel shows its
 * shop state, and the finishing event hands it the product.
 */
#include "module/activity/ActivityOtherInstMediator.h"

#include <algorithm>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/shop/Shop.gen.h"
#include "core/features/FeatureHost.h"
#include "core/rpc/ContextAwareAsyncResponder.h"
#include "domain/Shared.gen.h"
#include "domain/catalogue/IProduct.h"
#include "domain/catalogue/ShopQueries.gen.h"
#include "domain/content/DictionaryCollection.h"
#include "domain/content/NotificationEnvelopes.gen.h"
#include "domain/services/CallerServices.gen.h"
#include "domain/services/ShopService.gen.h"
#include "framework/activityStream/IActivityMessagingData.h"
#include "module/activity/Activity.texts.h"
#include "module/activity/ActivityCommentInputEvent.h"
#include "module/activity/ActivityStreamEvent.h"
#include "module/activity/ActivityStreamPanel.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/remoting/FaultEvent.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/ui/containers/Container.h"
#include "platform/value/ArrayCollection.h"
#include "runtime/context/Contexts.h"
#include "runtime/events/KalvoVMEvent.h"
#include "runtime/logging/ErrorLevel.h"
#include "runtime/mvc/IContextFacade.h"
#include "uikit/controller/ShopProductInfoOpener.h"

namespace kalvo {

namespace {

// Reads a collection and a plain array alike. Anything else, a missing property included, gives an
// empty list, so callers loop over the result without a check of their own.
ValueList itemsOfList(const Value& list) {
    if (auto collection = list.as<ArrayCollection>()) return collection->items();
    if (auto array = list.as<Array>()) return array->items();
    return {};
}

}  // namespace

ActivityOtherInstMediator::ActivityOtherInstMediator(std::shared_ptr<platform::DisplayObjectContainer> container)
    : container_(std::move(container)) {}

ActivityOtherInstMediator::~ActivityOtherInstMediator() = default;

// The panel learns whose stream it shows before it gets the model, so isOwnStream must be settled
// before this runs. The listeners here are in place before the first page is asked for.
void ActivityOtherInstMediator::initialize() {
    BaseActivityMediator::initialize();
    panel_ = std::make_shared<ActivityStreamPanel>();
    panel_->setIsOwnStream(isOwnStream());
    panel_->setMessagingData(data_);
    // A kit container lays the panel out among its content; any other holds it as it is.
    if (auto box = std::dynamic_pointer_cast<platform::Container>(container_))
        box->addChild(panel_);
    else if (container_)
        container_->addChild(panel_);
    listeners_.push_back(panel_->addEventListener(Text(ActivityCommentInputEvent::ADD_COMMENT_EMOTIGRAMM),
                                                  weakly(&ActivityOtherInstMediator::onAddEmotigram)));
    listeners_.push_back(panel_->addEventListener(Text(ActivityCommentInputEvent::POST_ACTIVITY_COMMENT),
                                                  weakly(&ActivityOtherInstMediator::onPostComment)));
    listeners_.push_back(
        panel_->addEventListener(Text(ActivityStreamEvent::SHOW_MORE), weakly(&ActivityOtherInstMediator::onShowMore)));
    listeners_.push_back(panel_->addEventListener(Text(ActivityStreamSelector::CHANGE_VIEW),
                                                  weakly(&ActivityOtherInstMediator::onChangeView)));
    opener_ = std::make_shared<ShopProductInfoOpener>(facade());
    opener_->setPanel(panel_);
    initializeStream();
}

// Subscriptions go first, so nothing the panel does while it is taken down comes back into this
// mediator. The base is disposed last, after the panel has let go of the model.
void ActivityOtherInstMediator::dispose() {
    listeners_.clear();
    shopFinished_.reset();
    waitingForEmotigram_.reset();
    if (opener_) opener_->dispose();
    opener_.reset();
    if (panel_) {
        auto box = std::dynamic_pointer_cast<platform::Container>(container_);
        // Removal mirrors the two ways initialize places the panel: among a kit container's
        // content, or as a plain child. A panel that was never placed has no parent and is only
        // cut off from the model.
        const auto& content = box ? box->contentChildren() : std::vector<platform::DisplayObjectPtr>{};
        if (box && std::find(content.begin(), content.end(), panel_) != content.end())
            box->removeChild(panel_);
        else if (auto parent = panel_->parent())
            parent->removeChild(panel_.get());
        panel_->setMessagingData(nullptr);
    }
    BaseActivityMediator::dispose();
}

// --- pages

Text ActivityOtherInstMediator::anchorId() const {
    auto anchor = data_ ? data_->lastActivityItem() : nullptr;
    return anchor ? anchor->id() : Text();
}

// Without a list the answer is no, so initializeStream asks for nothing then. With FIRST_PAGE at
// 50, a list of 49 is short and one of 50 is not.
bool ActivityOtherInstMediator::listShort() const {
    auto list = data_ ? data_->activityList() : nullptr;
    return list && list->length() < static_cast<std::size_t>(FIRST_PAGE);
}

void ActivityOtherInstMediator::initializeStream() {
    if (data_ && listShort() && data_->hasMoreItems()) loadStream(anchorId(), FIRST_PAGE, false);
}

// The request's settings are bound into both callbacks, because the answer must be handled as the
// page that was asked for, and requests differ: after a view change one may cover comments only
// and the next everything.
std::shared_ptr<IResponder> ActivityOtherInstMediator::pageResponder(bool commentsOnly, int32_t count) {
    auto context = facade();
    // A page that arrives after the window has gone finds no one.
    return std::make_shared<ContextAwareAsyncResponder>(
        context ? context->callProxy() : nullptr, weakly(&ActivityOtherInstMediator::pageArrived, commentsOnly, count),
        weakly(&ActivityOtherInstMediator::pageFailed, commentsOnly, count));
}

void ActivityOtherInstMediator::loadStream(Text anchorId, int32_t count, bool commentsOnly) {
    auto service = remote<NotificationService>();
    if (!service || !data_) return;
    if (!isInitiallyLoaded()) setIsInitiallyLoading(true);
    service->getActivityStream(pageResponder(commentsOnly, count), data_->streamOwner(), anchorId, count, commentsOnly);
}

void ActivityOtherInstMediator::pageArrived(bool commentsOnly, int32_t count, const Value& event, const Value&) {
    loadStreamResult(event, LoadStreamToken{commentsOnly, count});
}

void ActivityOtherInstMediator::pageFailed(bool commentsOnly, int32_t count, const Value& event, const Value&) {
    loadStreamFault(event, LoadStreamToken{commentsOnly, count});
}

void ActivityOtherInstMediator::onShowMore() {
    loadMore();
}

void ActivityOtherInstMediator::onChangeView(Event& event) {
    auto* change = dynamic_cast<KalvoVMDataEvent*>(&event);
    if (!change || !data_) return;
    data_->setView(change->data.isText() ? change->data.asText() : Text(ActivityListTypes::SHOW_ALL));
    loadMore();
}

// The page size depends on what is already listed: up to 50 entries, an empty list included, ask
// for 50 more; from 51 on the request is for 20. The filter is read from the panel's selector at
// this moment, and without a selector everything is requested.
void ActivityOtherInstMediator::loadMore() {
    if (!data_ || !panel_) return;
    auto selector = panel_->streamSelector();
    const bool commentsOnly = selector && selector->selectedValue() == ActivityListTypes::SHOW_COMMENTS;
    auto list = data_->activityList();
    const int32_t count = list && list->length() > static_cast<std::size_t>(FIRST_PAGE) ? NEXT_PAGE : FIRST_PAGE;
    if (data_->hasMoreItems()) loadStream(anchorId(), count, commentsOnly);
}

// --- comments

void ActivityOtherInstMediator::onPostComment(Event& event) {
    event.stopPropagation();
    auto* post = dynamic_cast<ActivityCommentInputEvent*>(&event);
    if (post && post->item) postComment(post->item);
}

// The input travels with the responder and is left untouched until the answer: success empties it,
// a fault leaves it as it is. A comment without an emotigram goes out with a null sku.
void ActivityOtherInstMediator::postComment(std::shared_ptr<IActivityCommentInput> input) {
    auto service = remote<NotificationService>();
    if (!service || !data_ || !input) return;
    auto emotigram = input->emotigramProduct();
    service->postComment(
        responder(&ActivityOtherInstMediator::postCommentResult, &ActivityOtherInstMediator::postCommentFault, input),
        data_->streamOwner(), input->message(), emotigram ? emotigram->sku() : Text());
}

void ActivityOtherInstMediator::postCommentResult(std::shared_ptr<IActivityCommentInput> input, const Value&) {
    input->setMessage(Text(""));
    input->setEmotigramProduct(nullptr);
    // The comment itself comes back as a pushed activity of the stream's owner.
    if (showPostFeedback() && data_) data_->showPostFeedback();
}

void ActivityOtherInstMediator::postCommentFault(std::shared_ptr<IActivityCommentInput>, const Value& event) {
    // Every fault keeps what the user typed, so nothing written is lost.
    const Text code = faultCodeOf(event);
    // Missing credit is answered by the billing screen, where that feature is on, and returns
    // before the error texts. A cooldown has its own text, and every other code gets the general
    // one.
    if (code == "IllegalState.InsufficientCredit") {
        if (features::on(features::billing)) showBillingScreen();
        return;
    }
    auto errors = available<IErrorManager>(contexts::ErrorManager);
    if (!errors) return;
    if (code == "IllegalState.UserInCooldown")
        errors->showErrorText(ErrorLevel::INFO, texts::alert::streamFloodProtection());
    else
        errors->showErrorText(ErrorLevel::INFO, texts::alert::generalServerError());
}

void ActivityOtherInstMediator::showBillingScreen() {
    // The callback captures nothing of this mediator, so it does not depend on the view still
    // being there when the billing context is resolved. An empty result opens nothing.
    Contexts::resolve({Text(contexts::Billing)}, [](const std::vector<Value>& proxies) {
        if (auto proxy = proxies.empty() ? nullptr : proxies.front().as<CallProxy>())
            proxy->as<IBilling>().showBillingScreen();
    });
}

// --- emotigram choice

void ActivityOtherInstMediator::onAddEmotigram(Event& event) {
    event.stopPropagation();
    auto* choose = dynamic_cast<ActivityCommentInputEvent*>(&event);
    if (!choose || !choose->item || !panel_) return;
    // Kept until the shop state finishes, because that event brings the product but not the input
    // that asked for it. A second request before then replaces the input, and the last one gets
    // the product.
    waitingForEmotigram_ = choose->item;
    panel_->setCurrentState(Text(ActivityStreamPanel::SHOP_STATE));
    shopFinished_ = panel_->addEventListener(Text(ActivityStreamPanel::SHOP_FINISHED),
                                             weakly(&ActivityOtherInstMediator::onShopFinished));
    loadEmotigrams();
}

// The mark is set only when the service is there, so a missing service does not use up the one
// request. It stays set after success, and later choices use the products the panel was given.
void ActivityOtherInstMediator::loadEmotigrams() {
    auto shop = remote<ShopService>();
    if (emotigramsRequested_ || !shop) return;
    emotigramsRequested_ = true;
    shop->getShopConfiguration(
        responder(&ActivityOtherInstMediator::emotigramShopArrived, &ActivityOtherInstMediator::emotigramsFailed),
        ShopType::EMOTIGRAM);
}

void ActivityOtherInstMediator::emotigramShopArrived(const Value& event) {
    // The first category of the shop's menu is the one the choice offers.
    auto config = platform::resultOf(event).asObject();
    auto menuConfiguration = config ? config->get("menuConfiguration").asObject() : nullptr;
    const ValueList menu = itemsOfList(menuConfiguration ? menuConfiguration->get("menu") : Value());
    Value tag;
    // Only the direct children of the first menu entry are searched. If the first child has no tag
    // and the next two have tags A and B, A is taken and B is not looked at.
    if (auto first = menu.empty() ? nullptr : menu.front().asObject())
        for (const Value& child : itemsOfList(first->get("children")))
            if (auto node = child.asObject(); node && node->get("tag").asObject()) {
                tag = node->get("tag");
                break;
            }
    auto shop = remote<ShopService>();
    // A shop without a category offers no emotigrams.
    if (!tag.asObject() || !shop) return;
    // Sorted by date, ascending, and cut to one page: of 30 products in the category, the 24 with
    // the earliest dates are requested and the other 6 stay out of the choice.
    auto sort = std::make_shared<SortCriteria>();
    sort->setType(SortType::DATE);
    sort->setOrder(SortOrder::ASCENDING);
    auto page = std::make_shared<ProductPageParams>();
    page->setPageNumber(0);
    page->setPageSize(EMOTIGRAM_PAGE);
    shop->selectShopFilteredProducts(
        responder(&ActivityOtherInstMediator::emotigramsArrived, &ActivityOtherInstMediator::emotigramsFailed),
        AdminType::NONE, makeArray({tag}), sort, page);
}

void ActivityOtherInstMediator::emotigramsArrived(const Value& event) {
    auto page = platform::resultOf(event).asObject();
    std::vector<std::shared_ptr<IProduct>> products;
    for (const Value& item : itemsOfList(page ? page->get("items") : Value()))
        if (auto product = std::dynamic_pointer_cast<IProduct>(item.asObject())) products.push_back(product);
    if (panel_) panel_->setEmotigramProducts(std::move(products));
}

void ActivityOtherInstMediator::emotigramsFailed(const Value&) {
    // The choice stays empty; the next one asks again.
    emotigramsRequested_ = false;
}

// The waiting input is moved out, so the member is empty again whatever the event brings. The
// panel leaves the shop state with or without a product.
void ActivityOtherInstMediator::onShopFinished(Event& event) {
    shopFinished_.reset();
    auto input = std::move(waitingForEmotigram_);
    auto* finished = dynamic_cast<KalvoVMDataEvent*>(&event);
    // No choice keeps the emotigram the input had.
    if (auto product = finished ? std::dynamic_pointer_cast<IProduct>(finished->data.asObject()) : nullptr;
        product && input)
        input->setEmotigramProduct(product);
    if (panel_) panel_->setCurrentState(Text());
}

}  // namespace kalvo
