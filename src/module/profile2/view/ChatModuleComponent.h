#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/ui/containers/Box.h"
#include "platform/util/Subscription.h"
#include "platform/value/ArrayCollection.h"

namespace kalvo {

namespace platform {
class Label;
class TextInput;
}  // namespace platform

// The private chat tab's view: the conversation, oldest line first, each line after the time of
// day it was sent or received (server time), and the line being typed. Enter sends the typed line as a bubbling
// PRIVATE_CHAT_MESSAGE_SEND event whose data is the text. Every line is plain text: names and messages never turn into
// markup.
class ChatModuleComponent : public platform::VBox {
public:
    static constexpr const char* PRIVATE_CHAT_MESSAGE_SEND = "privateChatMessageSend";

    ChatModuleComponent();
    ~ChatModuleComponent() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // The conversation shown; `linesChanged` shows what it holds now.
    void setMessages(std::shared_ptr<ArrayCollection> messages);
    void linesChanged();
    // What the lines read, "name: text" each, in order.
    std::vector<std::string> shownLines() const;
    // The time of day shown before each line ("9:07"), in order; empty for a line without a time.
    std::vector<std::string> shownTimes() const;
    const std::shared_ptr<platform::TextInput>& input() const { return input_; }
    void sendTyped();

protected:
    void createChildren() override;
    void commitProperties() override;

private:
    std::shared_ptr<ArrayCollection> messages_;
    std::shared_ptr<platform::VBox> lines_;
    std::shared_ptr<platform::TextInput> input_;
    Subscription enter_;
    bool linesDirty_ = true;
};

}  // namespace kalvo
