/*
 * Turns a shared list of private chat messages into rows of two labels, and the typed line into a
 * bubbling event. setMessages and linesChanged only mark the rows stale; commitProperties later
 * drops them and builds new ones from shownLines and shownTimes. The list is held by pointer, so
 * after adding to it a caller must use linesChanged for the line to show. Sending does not touch
 * the list: the sender's own line shows once someone appends it.
 */
#include "module/profile2/view/ChatModuleComponent.h"

#include <cmath>

#include "core/utils/TimeUtils.h"
#include "domain/Shared.gen.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/TextInput.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Date.h"
#include "runtime/events/KalvoVMEvent.h"

namespace kalvo {

ChatModuleComponent::ChatModuleComponent() {
    setName(Text("chatModuleComponent"));
    setPercentWidth(100);
    setPercentHeight(100);
}

ChatModuleComponent::~ChatModuleComponent() = default;

void ChatModuleComponent::createChildren() {
    platform::VBox::createChildren();
    lines_ = std::make_shared<platform::VBox>();
    lines_->setPercentWidth(100);
    lines_->setPercentHeight(100);
    input_ = std::make_shared<platform::TextInput>();
    input_->setName(Text("privateChatInput"));
    input_->setPercentWidth(100);
    addChild(lines_);
    addChild(input_);
    enter_ = input_->addEventListener(Text(platform::TextInput::ENTER), [this](Event&) { sendTyped(); });
}

void ChatModuleComponent::setMessages(std::shared_ptr<ArrayCollection> messages) {
    messages_ = std::move(messages);
    linesChanged();
}

void ChatModuleComponent::linesChanged() {
    linesDirty_ = true;
    invalidateProperties();
}

std::vector<std::string> ChatModuleComponent::shownLines() const {
    std::vector<std::string> out;
    if (!messages_) return out;
    for (const auto& item : messages_->items()) {
        auto line = item.as<PrivateChatMessage>();
        // Items of another type are passed over. shownTimes has to pass over the same ones,
        // because commitProperties pairs both results by index.
        if (!line) continue;
        const Text sender = line->sender();
        out.push_back((sender.isNull() ? std::string() : sender.str()) + ": " +
                      (line->message().isNull() ? std::string() : line->message().str()));
    }
    return out;
}

std::vector<std::string> ChatModuleComponent::shownTimes() const {
    std::vector<std::string> out;
    if (!messages_) return out;
    for (const auto& item : messages_->items()) {
        auto line = item.as<PrivateChatMessage>();
        if (!line) continue;
        const double at = line->timestamp();
        // A timestamp that is NaN, infinite, zero or negative still adds an entry, an empty one,
        // so the times stay as long as the lines.
        out.push_back(std::isfinite(at) && at > 0
                          ? TimeUtils::getTimeString(std::make_shared<platform::Date>(at), false).str()
                          : std::string());
    }
    return out;
}

void ChatModuleComponent::commitProperties() {
    platform::VBox::commitProperties();
    // Before createChildren has run the flag stays set, so messages given early are drawn by a
    // later commit.
    if (!linesDirty_ || !lines_) return;
    linesDirty_ = false;
    lines_->removeAllChildren();
    const auto texts = shownLines();
    const auto times = shownTimes();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        auto row = std::make_shared<platform::HBox>();
        row->setPercentWidth(100);
        auto time = std::make_shared<platform::Label>();
        time->setName(Text("time"));
        time->setText(Text(times[i]));
        auto label = std::make_shared<platform::Label>();
        label->setPercentWidth(100);
        label->setText(Text(texts[i]));
        row->addChild(time);
        row->addChild(label);
        lines_->addChild(row);
    }
}

void ChatModuleComponent::sendTyped() {
    if (!input_) return;
    const Text typed = input_->text();
    // Only null and empty input is held back; a line of spaces is sent.
    if (typed.isNull() || typed.empty()) return;
    // The field is emptied before the event goes out, so a handler already finds it blank; the
    // text travels in the local copy.
    input_->setText(Text(""));
    dispatchEvent(std::make_shared<KalvoVMDataEvent>(Text(PRIVATE_CHAT_MESSAGE_SEND), Value(typed), true));
}

}  // namespace kalvo
