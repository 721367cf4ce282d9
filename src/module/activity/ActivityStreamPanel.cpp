/*
 * Shows an activity list as a column of rows under a header with the view selector and the
 * settings button, plus a shop area for picking an emotigram. Changes of the messaging data or of
 * its list mark the rows dirty, and commitProperties rebuilds them from the watched list. The shop
 * follows the view state instead and is rebuilt at once when that state or the products change.
 * User actions leave as events; the panel itself alters neither the list nor its entries.
 */
#include "module/activity/ActivityStreamPanel.h"

#include "domain/Shared.gen.h"
#include "domain/catalogue/IProduct.h"
#include "domain/content/DictionaryCollection.h"
#include "domain/content/NotificationEnvelopes.gen.h"
#include "framework/activityStream/ActivityPostFeedbackItem.h"
#include "framework/activityStream/CommentBoxItem.h"
#include "framework/activityStream/IActivityMessagingData.h"
#include "framework/activityStream/ShowMoreItem.h"
#include "module/activity/Activity.texts.h"
#include "module/activity/ActivityCommentInputEvent.h"
#include "module/activity/ActivityMessageEvent.h"
#include "module/activity/ActivityStreamEvent.h"
#include "platform/display/MouseEvent.h"
#include "platform/events/EventDispatcher.h"
#include "platform/events/PropertyChangeEvent.h"
#include "platform/ui/collections/CollectionEvent.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Coerce.h"
#include "runtime/events/KalvoVMEvent.h"
#include "texts/Shared.texts.h"
#include "uikit/model/ProductUtils.h"
#include "uikit/view/images/LazyImage.h"

namespace kalvo {

namespace {

// The click subscription goes into the caller's vector, which ties it to the right part of the
// view: clicks_ for parts built once, rowClicks_ and shopClicks_ for parts that are cleared and
// built again.
std::shared_ptr<platform::Button> button(const Text& label, const char* name, std::function<void()> onClick,
                                         std::vector<Subscription>& clicks) {
    auto b = std::make_shared<platform::Button>();
    b->setLabel(label);
    b->setName(Text(name));
    clicks.push_back(
        b->addEventListener(Text(platform::MouseEvent::CLICK), [fn = std::move(onClick)](Event&) { fn(); }));
    return b;
}

std::shared_ptr<platform::Label> label(const Text& text, const char* name) {
    auto l = std::make_shared<platform::Label>();
    l->setName(Text(name));
    // Plain text: names and comments are other users' words.
    l->setText(text);
    return l;
}

// The line an entry is shown with: what its activity carries as text, else its kind.
Text entryText(const ActivityEnvelope& entry) {
    auto content = entry.content().asObject();
    // An entry whose content is no object gets an empty line rather than a failure.
    if (!content) return Text();
    const Value message = content->get("message");
    if (message.isText() && !message.asText().empty()) return message.asText();
    // Reached when the message is missing, is not text or is empty, so that such a row still shows
    // something.
    return content->classInfo().qualifiedName();
}

// What an emotigram is called in the choice: its title, else its sku.
Text emotigramTitle(const IProduct& product) {
    if (auto attributes = product.attributes()) {
        const Value title = attributes->get("title");
        if (title.isText() && !title.asText().empty()) return title.asText();
    }
    return product.sku();
}

}  // namespace

// --- comment box

ActivityCommentBox::ActivityCommentBox() {
    setName(Text("commentBox"));
    setPercentWidth(100);
}

// Once the input exists it is the only source, because typing does not update pendingMessage_.
// Before that, the text last given to setMessage is returned.
Text ActivityCommentBox::message() const {
    return input_ ? input_->text() : pendingMessage_;
}

// Keeps the text in both places: createChildren copies pendingMessage_ into the new input, so a
// message set earlier is not lost.
void ActivityCommentBox::setMessage(Text message) {
    pendingMessage_ = message;
    if (input_) input_->setText(message);
}

void ActivityCommentBox::setEmotigramProduct(std::shared_ptr<IProduct> product) {
    emotigram_ = std::move(product);
    showEmotigram();
}

// The event carries the box itself, not a copy of its text. The message and the emotigram stay in
// place, since nothing is cleared here.
void ActivityCommentBox::post() {
    auto self = std::dynamic_pointer_cast<IActivityCommentInput>(platform::weakOf(this).lock());
    dispatchEvent(std::make_shared<ActivityCommentInputEvent>(Text(ActivityCommentInputEvent::POST_ACTIVITY_COMMENT),
                                                              std::move(self)));
}

void ActivityCommentBox::chooseEmotigram() {
    auto self = std::dynamic_pointer_cast<IActivityCommentInput>(platform::weakOf(this).lock());
    dispatchEvent(std::make_shared<ActivityCommentInputEvent>(Text(ActivityCommentInputEvent::ADD_COMMENT_EMOTIGRAMM),
                                                              std::move(self)));
}

void ActivityCommentBox::createChildren() {
    platform::VBox::createChildren();
    input_ = std::make_shared<platform::TextInput>();
    input_->setName(Text("commentInput"));
    input_->setPercentWidth(100);
    input_->setText(pendingMessage_);
    addChild(input_);
    auto row = std::make_shared<platform::HBox>();
    emotigramLabel_ = label(Text(""), "emotigramLabel");
    emotigramButton_ = button(texts::alert::activityStreamEmotigram(), "emotigramButton",
                              platform::weakly(this, &ActivityCommentBox::chooseEmotigram), clicks_);
    post_ = button(texts::alert::activityStreamPostComment(), "postButton",
                   platform::weakly(this, &ActivityCommentBox::post), clicks_);
    row->addChild(emotigramLabel_);
    row->addChild(emotigramButton_);
    row->addChild(post_);
    addChild(row);
    // Shows a product that was set before the label existed, which showEmotigram had to skip at
    // that time.
    showEmotigram();
}

void ActivityCommentBox::showEmotigram() {
    // A null product empties the label, so setEmotigramProduct(nullptr) takes the choice back on
    // screen too.
    if (emotigramLabel_) emotigramLabel_->setText(emotigram_ ? emotigram_->sku() : Text(""));
}

// --- view selector

ActivityStreamSelector::ActivityStreamSelector() : selectedValue_(ActivityListTypes::SHOW_ALL) {
    setName(Text("streamSelector"));
}

// Moves the mark without an event, for a view chosen from outside; choose is the path that
// announces the change.
void ActivityStreamSelector::setSelectedValue(Text listType) {
    selectedValue_ = std::move(listType);
    mark();
}

void ActivityStreamSelector::choose(const Text& listType) {
    if (listType == selectedValue_) return;
    // The new value is stored before the event goes out, so a listener that asks for the selected
    // value already gets the new one.
    setSelectedValue(listType);
    dispatchEvent(std::make_shared<KalvoVMDataEvent>(Text(CHANGE_VIEW), Value(listType), true));
}

void ActivityStreamSelector::createChildren() {
    platform::HBox::createChildren();
    const std::pair<std::string_view, texts::TextRef<0>> choices[] = {
        {ActivityListTypes::SHOW_ALL, texts::alert::activityStreamShowAll},
        {ActivityListTypes::SHOW_COMMENTS, texts::alert::activityStreamShowComments}};
    for (const auto& [type, text] : choices) {
        // The list type doubles as the button's name, which mark compares with the selected value.
        // The translated label plays no part in it.
        auto b = button(text(), std::string(type).c_str(),
                        platform::weakly(this, &ActivityStreamSelector::choose, Text(type)), clicks_);
        b->setToggle(true);
        buttons_.push_back(b);
        addChild(b);
    }
    mark();
}

void ActivityStreamSelector::mark() {
    for (const auto& b : buttons_) b->setSelected(b->name() == selectedValue_);
}

// --- panel

ActivityStreamPanel::ActivityStreamPanel() {
    setName(Text("activityStreamPanel"));
    setPercentWidth(100);
    setPercentHeight(100);
    addState(platform::State{Text(SHOP_STATE), Text(), {}});
    // The state is registered without content of its own; this listener is what makes the shop
    // appear on entering it and vanish on leaving it.
    clicks_.push_back(addEventListener(Text(platform::StateChangeEvent::CURRENT_STATE_CHANGE),
                                       platform::weakly(this, &ActivityStreamPanel::rebuildShop)));
}

ActivityStreamPanel::~ActivityStreamPanel() = default;

// Ownership decides more than the settings button: rowFor adds the publish and delete buttons only
// for the own stream, so the rows must be rebuilt as well. Before the children exist only the flag
// is kept, and createChildren applies it.
void ActivityStreamPanel::setIsOwnStream(bool own) {
    if (own == isOwnStream_) return;
    isOwnStream_ = own;
    if (settings_) settings_->setVisible(own);
    rowsChanged();
}

void ActivityStreamPanel::setMessagingData(std::shared_ptr<IActivityMessagingData> data) {
    data_ = std::move(data);
    // Ends the listening to the previous data even when the new data is null or has no dispatcher.
    dataChange_.reset();
    if (data_ && data_->dispatcher())
        dataChange_ = data_->dispatcher()->addEventListener(Text(platform::PropertyChangeEvent::PROPERTY_CHANGE),
                                                            platform::weakly(this, &ActivityStreamPanel::watchList));
    // The list the data already holds is announced by no event, so it is picked up here. Null data
    // leads to a null list and thereby to empty rows.
    watchList();
}

// Runs on every property change of the data, not just on a new list. The comparison keeps the
// subscription while the list stays the same object and moves it when the list is replaced; the
// rows are marked dirty in both cases.
void ActivityStreamPanel::watchList() {
    auto list = data_ ? data_->activityList() : nullptr;
    if (list != watched_) {
        watched_ = list;
        listChange_.reset();
        if (watched_)
            listChange_ = collectionEvents(*watched_).addEventListener(
                Text(CollectionEvent::COLLECTION_CHANGE), platform::weakly(this, &ActivityStreamPanel::rowsChanged));
    }
    rowsChanged();
}

// Only marks the rows, so that a burst of changes costs one rebuild: ten added entries before the
// next commitProperties call set the same flag ten times, and rebuildRows then runs once.
void ActivityStreamPanel::rowsChanged() {
    rowsDirty_ = true;
    invalidateProperties();
}

void ActivityStreamPanel::commitProperties() {
    platform::VBox::commitProperties();
    if (rowsDirty_) rebuildRows();
}

void ActivityStreamPanel::setEmotigramProducts(std::vector<std::shared_ptr<IProduct>> products) {
    emotigrams_ = std::move(products);
    rebuildShop();
}

// Only moves the mark and enables the accept button. The choice is announced when the user accepts
// it, so switching from one tile to another sends nothing.
void ActivityStreamPanel::selectEmotigram(const std::shared_ptr<IProduct>& product) {
    selectedEmotigram_ = product;
    markEmotigrams();
}

void ActivityStreamPanel::cancelEmotigram() {
    chooseEmotigram(nullptr);
}

// One event covers both outcomes: the accepted product, or null for a cancelled choice. The panel
// does not leave SHOP_STATE by itself here; the selection is dropped in rebuildShop once the state
// has changed.
void ActivityStreamPanel::chooseEmotigram(const std::shared_ptr<IProduct>& product) {
    dispatchEvent(std::make_shared<KalvoVMDataEvent>(
        Text(SHOP_FINISHED), product ? Value(std::dynamic_pointer_cast<Object>(product)) : Value::null()));
}

void ActivityStreamPanel::showMore() {
    dispatchEvent(std::make_shared<ActivityStreamEvent>(Text(ActivityStreamEvent::SHOW_MORE)));
}

void ActivityStreamPanel::openSettings() {
    dispatchEvent(std::make_shared<ActivityStreamEvent>(Text(ActivityStreamEvent::OPEN_ACTIVITY_SETTINGS)));
}

void ActivityStreamPanel::publish(const std::shared_ptr<ActivityEnvelope>& entry) {
    dispatchEvent(std::make_shared<ActivityMessageEvent>(Text(ActivityMessageEvent::PUBLISH_ACTIVITY), entry));
}

void ActivityStreamPanel::remove(const std::shared_ptr<ActivityEnvelope>& entry) {
    dispatchEvent(std::make_shared<ActivityMessageEvent>(Text(ActivityMessageEvent::DELETE_ACTIVITY), entry));
}

void ActivityStreamPanel::createChildren() {
    platform::VBox::createChildren();
    auto header = std::make_shared<platform::HBox>();
    header->setPercentWidth(100);
    selector_ = std::make_shared<ActivityStreamSelector>();
    header->addChild(selector_);
    settings_ = button(texts::alert::activityStreamSettings(), "settingsButton",
                       platform::weakly(this, &ActivityStreamPanel::openSettings), clicks_);
    settings_->setVisible(isOwnStream_);
    header->addChild(settings_);
    addChild(header);
    // Created but not added here: it appears only where the list holds a CommentBoxItem, for which
    // rowFor returns it. It must exist before rebuildRows is called below.
    commentBox_ = std::make_shared<ActivityCommentBox>();
    shop_ = std::make_shared<platform::VBox>();
    shop_->setName(Text("emotigramShop"));
    shop_->setVisible(false);
    addChild(shop_);
    rows_ = std::make_shared<platform::VBox>();
    rows_->setName(Text("activityRows"));
    rows_->setPercentWidth(100);
    addChild(rows_);
    // Data and products may have been set before the children existed, when both rebuilds returned
    // early, so they are run once now.
    rebuildRows();
    rebuildShop();
}

void ActivityStreamPanel::rebuildRows() {
    // Returns with rowsDirty_ untouched, so a rebuild requested too early stays pending.
    if (!rows_) return;
    rowsDirty_ = false;
    // The subscriptions belong to the rows about to be removed. Without this step the vector would
    // grow with each rebuild.
    rowClicks_.clear();
    rows_->removeAllChildren();
    if (!watched_) return;
    for (const Value& item : watched_->items())
        if (auto entry = item.as<ActivityEnvelope>())
            if (auto row = rowFor(entry)) rows_->addChild(row);
}

// Picks the row by the type of the entry's content, with the placeholders tested before the
// ordinary case. A list of a CommentBoxItem, an activity with the message "hi" and a ShowMoreItem
// gives the comment box, a row reading "hi" and the button for more.
std::shared_ptr<platform::UIComponent> ActivityStreamPanel::rowFor(const std::shared_ptr<ActivityEnvelope>& entry) {
    const Value& content = entry->content();
    // The one comment box keeps what is typed while the list changes around it.
    if (content.as<CommentBoxItem>()) return commentBox_;
    if (content.as<ShowMoreItem>())
        return button(texts::alert::activityStreamShowMore(), "showMore",
                      platform::weakly(this, &ActivityStreamPanel::showMore), rowClicks_);
    if (content.as<ActivityPostFeedbackItem>())
        return label(texts::alert::activityStreamPostFeedback(), "postFeedback");
    auto row = std::make_shared<platform::HBox>();
    row->setName(Text("activity"));
    row->setPercentWidth(100);
    row->addChild(label(entryText(*entry), "activityText"));
    if (isOwnStream_) {
        auto self = platform::weakOf(this);
        // The click handlers hold the entry weakly, so a row does not keep alive an entry that the
        // list has dropped. A click on such a row does nothing.
        std::weak_ptr<ActivityEnvelope> weakEntry = entry;
        if (!entry->isPublished())
            row->addChild(button(texts::alert::activityStreamPublish(), "publishButton",
                                 weakly(
                                     self,
                                     [](ActivityStreamPanel* panel, const std::weak_ptr<ActivityEnvelope>& shown) {
                                         if (auto e = shown.lock()) panel->publish(e);
                                     },
                                     weakEntry),
                                 rowClicks_));
        // Offered for every ordinary entry of the own stream, published or not. Whether the entry
        // can be deleted is not checked here.
        row->addChild(button(texts::alert::activityStreamDelete(), "deleteButton",
                             weakly(
                                 self,
                                 [](ActivityStreamPanel* panel, const std::weak_ptr<ActivityEnvelope>& shown) {
                                     if (auto e = shown.lock()) panel->remove(e);
                                 },
                                 weakEntry),
                             rowClicks_));
    }
    return row;
}

// Builds the shop from scratch on a state change, on new products and once from createChildren.
// Outside SHOP_STATE it only empties and hides the area, so products may be set at any time and
// show up when the state is entered.
void ActivityStreamPanel::rebuildShop() {
    if (!shop_) return;
    shopClicks_.clear();
    emotigramToggles_.clear();
    // Keeps markEmotigrams from touching a button that is no longer shown.
    acceptEmotigram_.reset();
    shop_->removeAllChildren();
    const bool choosing = currentState() == SHOP_STATE;
    shop_->setVisible(choosing);
    if (!choosing) {
        // Each choice starts unselected.
        selectedEmotigram_.reset();
        return;
    }
    shop_->addChild(label(texts::alert::EmotigramShopCategory1(), "emotigramCategory"));
    auto tiles = std::make_shared<platform::HBox>();
    tiles->setName(Text("emotigrams"));
    const auto weak = platform::weakOf(this);
    for (const auto& product : emotigrams_) {
        // The title and the picture below need a product, so a null element gets no tile.
        if (!product) continue;
        auto tile = std::make_shared<platform::VBox>();
        tile->setName(Text("emotigramTile"));
        auto picture = std::make_shared<LazyQueuedImage>();
        picture->setName(Text("emotigramPicture"));
        picture->setSource(Value(ProductUtils::getImage(product.get(), picture)));
        tile->addChild(picture);
        auto toggle = button(emotigramTitle(*product), "emotigram",
                             weakly(weak, &ActivityStreamPanel::selectEmotigram, product), shopClicks_);
        toggle->setToggle(true);
        tile->addChild(toggle);
        // Pairs each toggle with its product because the toggles share one name and titles may
        // repeat. The mark then depends on the product object alone.
        emotigramToggles_.emplace_back(product, toggle);
        tiles->addChild(tile);
    }
    shop_->addChild(tiles);
    auto buttons = std::make_shared<platform::HBox>();
    acceptEmotigram_ = button(texts::alert::EmotigramShopAcceptButton(), "emotigramAccept",
                              weakly(weak,
                                     [](ActivityStreamPanel* self) {
                                         // Without a selection nothing is sent, since a null
                                         // product would reach the listeners as a cancelled
                                         // choice.
                                         if (self->selectedEmotigram_) self->chooseEmotigram(self->selectedEmotigram_);
                                     }),
                              shopClicks_);
    buttons->addChild(acceptEmotigram_);
    buttons->addChild(button(texts::toolbar::generalCancelButtonLabel(), "emotigramCancel",
                             weakly(weak, &ActivityStreamPanel::cancelEmotigram), shopClicks_));
    shop_->addChild(buttons);
    // Sets the state of the new buttons: with nothing selected, no toggle is marked and the accept
    // button starts disabled.
    markEmotigrams();
}

// Selecting one tile and then another leaves only the second marked, since each toggle is set anew
// by comparing product pointers.
void ActivityStreamPanel::markEmotigrams() {
    // A toggle flips on every click: the mark follows the selection.
    for (const auto& [product, toggle] : emotigramToggles_) toggle->setSelected(product == selectedEmotigram_);
    if (acceptEmotigram_) acceptEmotigram_->setEnabled(selectedEmotigram_ != nullptr);
}

}  // namespace kalvo
