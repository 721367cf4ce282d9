#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/Sprite.h"
#include "platform/loop/EventLoop.h"
#include "platform/util/Subscription.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

class ChatBubbleType;
class ProfileBundle;

// The member "ChatBubbleManager" of the chat: speech bubbles over avatars and pets in the room's
// chat-bubble layer. The bubbles of one avatar or pet sit in one stack above its figure, the
// newest at the bottom, and the stack follows the avatar's screen position as the profile cache
// publishes it. Each bubble goes after BUBBLE_LIFETIME_MS; a stack keeps MAX_BUBBLES.
class ChatBubbleManager : public ControllerMediator {
public:
    static constexpr std::string_view NAME = "ChatBubbleManager";
    static constexpr int64_t BUBBLE_LIFETIME_MS = 8000;
    static constexpr std::size_t MAX_BUBBLES = 3;
    // From the avatar's feet to the bottom of its stack: above the head.
    static constexpr double OFFSET_Y = 115;
    static constexpr double GAP = 4;
    static constexpr double MAX_TEXT_WIDTH = 180;
    static constexpr double PADDING = 6;
    static constexpr uint32_t PUBLIC_FILL = 0xFFFFFF;
    static constexpr uint32_t PRIVATE_FILL = 0xFFF2B3;
    static constexpr uint32_t BORDER = 0x333333;

    ChatBubbleManager();
    ~ChatBubbleManager() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getMediatorName() const override { return Text(NAME); }
    void initialize() override {}
    void dispose() override;

    void addChatBubble(const Text& text, const Text& avatarType, const Text& profileId,
                       const std::shared_ptr<ChatBubbleType>& kind);
    void removeChatBubbleContainer(const Text& profileId);
    void turnBubblesOff();

    // --- state, for tests
    const std::shared_ptr<platform::Sprite>& layer() const { return layer_; }
    // The texts shown over the profile id, oldest first.
    std::vector<std::string> bubbleTexts(const std::string& profileId) const;
    // The stack of the profile id, or null.
    std::shared_ptr<platform::Sprite> stackOf(const std::string& profileId) const;

private:
    struct Bubble {
        std::shared_ptr<platform::Sprite> view;
        std::string text;
        PendingTimer timer{};
    };
    struct Stack {
        std::shared_ptr<platform::Sprite> view;
        std::shared_ptr<ProfileBundle> profile;
        Subscription following;
        std::vector<Bubble> bubbles;
    };

    void ensureLayer();
    Stack& stackFor(const std::string& avatarType, const std::string& profileId);
    std::shared_ptr<ProfileBundle> profileOf(const std::string& avatarType, const std::string& profileId) const;
    void follow(const std::string& profileId);
    static std::shared_ptr<platform::Sprite> makeBubble(const Text& text, bool isPrivate);
    void layout(Stack& stack);
    void place(Stack& stack);
    void expire(const std::string& profileId, const std::shared_ptr<platform::Sprite>& view);
    void removeStack(const std::string& profileId);

    std::shared_ptr<platform::Sprite> layer_;
    std::map<std::string, Stack> stacks_;
};

}  // namespace kalvo
