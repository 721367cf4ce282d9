/*
 * Builds the chat window and the scrolling text list inside it. The list wraps the shared line
 * collection in a view and rewrites its text field whenever that view reports a change, so a line
 * added to the collection shows up without a call to the panel. User actions leave the panel as
 * events: send(), chooseEmote() and typed() dispatch them, and the panel itself passes nothing to
 * the room. The window state decides width, header and whether the list shows, through
 * applyStateLook(). The list and the input exist from the constructor on, the buttons only after
 * createChildren(), so setters that touch a button also keep their value in a field.
 */
#include "module/chat/ChatPanel.h"

#include <limits>

#include "callproxy/interfaces/core/Core.gen.h"
#include "core/features/FeatureHost.h"
#include "module/chat/KalvoChatEvent.h"
#include "module/chat/PublicChatMessageImpl.h"
#include "platform/display/TextField.h"
#include "platform/ui/collections/CollectionEvent.h"
#include "platform/ui/containers/Box.h"
#include "platform/ui/tweens/Tween.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Runtime.h"
#include "runtime/events/KalvoVMEvent.h"

namespace kalvo {

using platform::Button;
using platform::TextInput;

// --- ChatLineList

ChatLineList::ChatLineList() = default;

// Lets go of the old view's subscription before the view is replaced, so a change to the former
// collection no longer rewrites the rows. The explicit update at the end is needed because lines
// already in the new collection raise no change event.
void ChatLineList::setLines(std::shared_ptr<ArrayCollection> lines) {
    changes_.reset();
    view_ = platform::ListCollectionView::create(std::move(lines));
    changes_ = view_->addEventListener(Text(platform::CollectionEvent::COLLECTION_CHANGE),
                                       weakly(this, &ChatLineList::updateItemRenderers));
    updateItemRenderers();
}

// A sender "Ann" with the message "hi" gives "Ann: hi". A null message counts as empty text, and a
// value that is not a chat message gives an empty row.
std::string ChatLineList::rowOf(const Value& line) {
    const auto* chat = line.asPtr<IChatMessage>();
    if (!chat) return {};
    const std::string text = chat->message().isNull() ? std::string() : chat->message().str();
    const Text& sender = chat->sender();
    return sender.isNull() || sender.empty() ? text : sender.str() + ": " + text;
}

// Rebuilds all rows from the view, so the cost of one new line grows with the length of the list.
// rows_ is filled even while there is no text field yet; createChildren() calls this again to put
// the rows on screen.
void ChatLineList::updateItemRenderers() {
    rows_.clear();
    if (view_)
        for (const Value& line : view_->toArray()) rows_.push_back(rowOf(line));
    if (!field_) return;
    std::string all;
    for (const auto& row : rows_) all += (all.empty() ? "" : "\n") + row;
    // Lines are the users' own words: plain text, never markup.
    field_->setText(Text(all));
    if (autoScrollEnabled) field_->setScrollV(field_->maxScrollV());
}

// Rows count from 0 but scrollV from 1, hence the added one. With a maxScrollV of 7, row 0 gives
// 1, row 4 gives 5 and row 20 gives 7; a negative row gives 1.
void ChatLineList::setScrollPosition(int32_t row) {
    if (field_) field_->setScrollV(std::min(std::max(1, row + 1), field_->maxScrollV()));
}

void ChatLineList::createChildren() {
    field_ = std::make_shared<platform::TextField>();
    field_->setName(Text("chatLines"));
    platform::TextFormat format;
    format.font = Text("DejaVu Sans");
    format.size = 12;
    field_->setDefaultTextFormat(format);
    field_->setMultiline(true);
    field_->setWordWrap(true);
    addChild(field_);
    updateItemRenderers();
}

void ChatLineList::measure() {
    setMeasuredWidth(200);
    setMeasuredHeight(120);
}

void ChatLineList::updateDisplayList(double w, double h) {
    platform::UIComponent::updateDisplayList(w, h);
    if (!field_) return;
    // The new size can wrap the lines differently and so change maxScrollV, which is why scrolling
    // to the end comes after it.
    field_->setFieldSize(w, h);
    if (autoScrollEnabled) field_->setScrollV(field_->maxScrollV());
}

// --- ChatPanel

const std::vector<std::string>& ChatPanel::emoteNames() {
    static const std::vector<std::string> names{"wave", "laugh", "blink"};
    return names;
}

// The state is set before the listener is attached, so that first change does not reach
// applyStateLook(); the direct call at the end covers it. That call uses chatContainer_, which
// must exist by then.
ChatPanel::ChatPanel() {
    setName(Text("chatPanel"));
    for (const char* state : {EXPANDED, DOCKED, FLOATING, MOBILE}) addState(platform::State{Text(state), {}, {}});
    setCurrentState(Text(EXPANDED));
    chatContainer_ = std::make_shared<ChatLineList>();
    chatContainer_->setName(Text("chatContainer"));
    textInput_ = std::make_shared<TextInput>();
    textInput_->setName(Text("field_textInput"));
    // send() refuses while the input is disabled, so nothing can be sent until other code enables
    // the input and also calls setSendEnabled(true).
    textInput_->setEnabled(false);
    // A list with a share of the height measures as nothing: the minimum keeps its lines in view.
    chatContainer_->setMinHeight(LINES_MIN_HEIGHT);
    // The raw this: the listener belongs to the panel and goes with it.
    stateChange_ = addEventListener(Text("currentStateChange"), [this](Event&) { applyStateLook(); });
    applyStateLook();
}

void ChatPanel::applyStateLook() {
    const bool inToolbar = currentState() == DOCKED || currentState() == EXPANDED;
    const bool compact = currentState() == DOCKED;
    // NaN takes the place of a fixed width outside the toolbar, so DOCKED_WIDTH does not stick
    // when the panel goes on to floating or mobile.
    setWidth(inToolbar ? DOCKED_WIDTH : std::numeric_limits<double>::quiet_NaN());
    chatContainer_->setVisible(!compact);
    chatContainer_->setIncludeInLayout(!compact);
    if (compact)
        setStyle(Text("headerHeight"), Value(0.0));
    else
        clearStyle(Text("headerHeight"));
}

void ChatPanel::setChatMessages(std::shared_ptr<ArrayCollection> lines) {
    chatMessages_ = std::move(lines);
    chatContainer_->setLines(chatMessages_);
}

void ChatPanel::setSendEnabled(bool v) {
    sendEnabled_ = v;
    if (sendButton_) sendButton_->setEnabled(v);
}

void ChatPanel::setShowBubbleChat(bool v) {
    // An unchanged value raises nothing, so a listener that writes the same value back does not
    // start another round of events.
    if (showBubbleChat_ == v) return;
    const bool old = showBubbleChat_;
    showBubbleChat_ = v;
    dispatchPropertyChange(Text("showBubbleChat"), Value(old), Value(v));
    dispatchEvent(std::make_shared<Event>(Text(SHOW_BUBBLE_CHAT_CHANGED)));
}

bool ChatPanel::setRecordHolder(const std::string& name, int32_t profileId) {
    int32_t* holder = name == "mostFamous"         ? &mostFamous
                      : name == "highestHomeValue" ? &highestHomeValue
                      : name == "mostSocial"       ? &mostSocial
                                                   : nullptr;
    if (!holder) return false;
    *holder = profileId;
    return true;
}

std::shared_ptr<platform::DisplayObject> ChatPanel::taskArrowTarget() const {
    return textInput_;
}

std::shared_ptr<Button> ChatPanel::emoteButton(const std::string& name) const {
    for (const auto& [emote, button] : emoteButtons_)
        if (emote == name) return button;
    return nullptr;
}

void ChatPanel::createChildren() {
    KalvoWindow::createChildren();
    auto column = std::make_shared<platform::VBox>();
    column->setPercentWidth(100);
    column->setPercentHeight(100);
    chatContainer_->setPercentWidth(100);
    chatContainer_->setPercentHeight(100);
    column->addChild(chatContainer_);

    auto row = std::make_shared<platform::HBox>();
    row->setPercentWidth(100);
    textInput_->setPercentWidth(100);
    textInput_->setMaxChars(0);
    row->addChild(textInput_);
    subscriptions_.push_back(textInput_->addEventListener(Text(TextInput::ENTER), weakly(this, &ChatPanel::send)));
    subscriptions_.push_back(textInput_->addEventListener(Text("change"), weakly(this, &ChatPanel::typed)));
    sendButton_ = std::make_shared<Button>();
    sendButton_->setName(Text("sendButton"));
    sendButton_->setLabel(Text(">"));
    sendButton_->setEnabled(sendEnabled_);
    subscriptions_.push_back(sendButton_->addEventListener(Text("click"), weakly(this, &ChatPanel::send)));
    row->addChild(sendButton_);
    for (const auto& name : emoteNames()) {
        auto button = std::make_shared<Button>();
        button->setName(Text("emote_" + name));
        button->setLabel(Text(name));
        subscriptions_.push_back(button->addEventListener(Text("click"), weakly(this, &ChatPanel::chooseEmote, name)));
        emoteButtons_.emplace_back(name, button);
        row->addChild(button);
    }
    column->addChild(row);
    addChild(column);
}

void ChatPanel::typed() {
    if (!textInput_->text().empty()) dispatchEvent(std::make_shared<Event>(Text(SEND_PROTO_BUBBLE)));
}

void ChatPanel::showLastRows() {
    if (!chatContainer_) return;
    chatContainer_->updateItemRenderers();
    // The row count is one past the last index, and setScrollPosition() caps it at the end: the
    // newest line shows without working out its scroll position.
    chatContainer_->setScrollPosition(static_cast<int32_t>(chatContainer_->rows().size()));
}

void ChatPanel::send() {
    if (disposed_ || !sendEnabled_ || !textInput_->enabled()) return;
    const Text text = textInput_->text();
    if (text.isNull() || text.empty()) return;
    // Nobody in the room would see a longer line: it stays in the input for the user to shorten.
    if (text.utf16Length() > MAX_LINE_LENGTH) return;
    auto line = std::make_shared<PublicChatMessageImpl>();
    line->setSender(userData_ ? userData_->name() : Text(""));
    line->setSenderId(userData_ ? userData_->profileId() : 0);
    line->setMessage(text);
    line->setChatColor(static_cast<int32_t>(chatColor));
    // Cancelable, and checked right after the dispatch: a listener that wants the text kept in the
    // input has to prevent the default before it returns.
    auto event = std::make_shared<KalvoChatEvent>(Text(KalvoChatEvent::CHAT_MESSAGE_SEND), line, false, true);
    dispatchEvent(event);
    if (!event->isDefaultPrevented()) textInput_->setText(Text(""));
}

void ChatPanel::chooseEmote(const std::string& name) {
    if (disposed_) return;
    dispatchEvent(std::make_shared<KalvoVMDataEvent>(Text(EMOTE_CHOOSEN), Value(Text(name)), false, true));
}

void ChatPanel::fadeOut() {
    if (disposed_ || !visible()) return;
    platform::Tweens::current().to(shared_from_this(), FADE_MS / 1000.0, {{Text("alpha"), 0}},
                                   {.onComplete = weakly(this, &ChatPanel::fadedOut)});
}

void ChatPanel::fadedOut() {
    if (disposed_) return;
    // Hidden, so that the invisible panel takes no clicks; it comes back whole.
    setVisible(false);
    // Restored after hiding, since the other order would show the panel at full strength for a
    // moment.
    setAlpha(1);
    dispatchEvent(std::make_shared<Event>(Text(FADE_OUT)));
}

void ChatPanel::fadeIn() {
    if (disposed_) return;
    // A fade-out still running would go on lowering alpha and then call fadedOut(), which hides
    // the panel again.
    platform::Tweens::current().killTweensOf(this);
    setAlpha(1);
    setVisible(true);
    dispatchEvent(std::make_shared<Event>(Text(FADE_IN)));
}

void ChatPanel::adjustMobileStyle() {
    setUseMobileStyle(true);
    setPortrait(!features::on(features::landscape));
}

// Ends the input and button listeners. The flag also turns later calls to send(), chooseEmote()
// and the fades into no-ops, including a fade-out that completes after this.
void ChatPanel::dispose() {
    disposed_ = true;
    subscriptions_.clear();
}

}  // namespace kalvo
