/*
 * Draws chat lines as bubbles and groups them into stacks, one per profile id, on a single layer
 * that moves from room view to room view. A new line makes or finds its stack, adds a bubble with
 * its own timer, drops the oldest beyond the limit, then arranges the bubbles and places the
 * stack. Later moves of the avatar go through follow() and shift the stack as a whole. A stack
 * lives in stacks_ and on the layer together, and removeStack() takes it from both.
 */
#include "module/chat/ChatBubbleManager.h"

#include <algorithm>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "core/profile/PetProfileData.h"
#include "core/profile/UserProfileData.h"
#include "domain/Messages.gen.h"
#include "domain/room/Geometry.gen.h"
#include "platform/display/Graphics.h"
#include "platform/display/TextField.h"
#include "platform/log/Swallow.h"
#include "platform/value/Coerce.h"

namespace kalvo {

using platform::Sprite;

ChatBubbleManager::ChatBubbleManager() : layer_(std::make_shared<Sprite>()) {
    layer_->setName(Text("chatBubbles"));
    // With the layer and its children deaf to the mouse, clicks on a bubble reach the room
    // underneath.
    layer_->setMouseEnabled(false);
    layer_->setMouseChildren(false);
}

ChatBubbleManager::~ChatBubbleManager() = default;

void ChatBubbleManager::dispose() {
    turnBubblesOff();
    if (auto parent = layer_->parent()) parent->removeChild(layer_);
}

// Each room view has a chat-bubble layer of its own: the bubbles' layer joins the current one
// whenever it is not shown.
void ChatBubbleManager::ensureLayer() {
    // A parent alone is not enough: a layer still attached to a room view that has left the stage
    // has to move to the current one.
    if (layer_->parent() && layer_->stage()) return;
    if (auto parent = layer_->parent()) parent->removeChild(layer_);
    if (auto bus = available(contexts::WorldBus)) bus->as<IWorld2RoomImpl>().addChatBubbleComponent(layer_);
}

std::shared_ptr<ProfileBundle> ChatBubbleManager::profileOf(const std::string& avatarType,
                                                            const std::string& profileId) const {
    auto cache = available(contexts::ProfileManager);
    if (!cache) return nullptr;
    try {
        // Pets are looked up by the id as text, other avatars by the id as a number.
        if (avatarType == "Pet") return cache->as<IProfileHost>().getPetProfileData(Text(profileId));
        return cache->as<IProfileHost>().getUserProfileData(platform::toInt32(Value(Text(profileId))));
    } catch (const std::exception&) {
        swallow(log(), "a bubble without a profile shows no picture");
        return nullptr;
    }
}

ChatBubbleManager::Stack& ChatBubbleManager::stackFor(const std::string& avatarType, const std::string& profileId) {
    // One lookup serves both cases: an existing stack comes back with the profile and listener it
    // already has, and the set-up below runs for a new one.
    auto [it, made] = stacks_.try_emplace(profileId);
    Stack& stack = it->second;
    if (!made) return stack;
    stack.view = std::make_shared<Sprite>();
    stack.view->setName(Text("bubbles_" + profileId));
    layer_->addChild(stack.view);
    stack.profile = profileOf(avatarType, profileId);
    if (stack.profile) {
        // The subscription is kept in the stack, so it goes when the stack is erased.
        stack.following =
            stack.profile->addEventListener(Text(IAvatarPositionDispatcher::AVATAR_SCREEN_POSITION_CHANGED),
                                            weakly(&ChatBubbleManager::follow, profileId));
    }
    return stack;
}

void ChatBubbleManager::follow(const std::string& profileId) {
    // The stack is found again by id, since it may have been removed between two position changes.
    if (auto found = stacks_.find(profileId); found != stacks_.end()) place(found->second);
}

std::shared_ptr<Sprite> ChatBubbleManager::makeBubble(const Text& text, bool isPrivate) {
    auto bubble = std::make_shared<Sprite>();
    auto field = std::make_shared<platform::TextField>();
    platform::TextFormat format;
    format.font = Text("DejaVu Sans");
    format.size = 12;
    format.color = 0x000000;
    field->setDefaultTextFormat(format);
    field->setSelectable(false);
    field->setWordWrap(true);
    field->setMultiline(true);
    // The field gets its full width first, so that the text wraps before it is measured;
    // afterwards it shrinks to the text. A measured width of 100 gives a field of 104 and, with
    // the padding of 6 on both sides, a bubble 116 wide.
    field->setFieldSize(MAX_TEXT_WIDTH, 20);
    // Other users' words are shown as they typed them: never as markup.
    field->setText(text);
    const double textWidth = std::min(MAX_TEXT_WIDTH, field->textWidth() + 4);
    const double textHeight = field->textHeight() + 4;
    field->setFieldSize(textWidth, textHeight);
    field->setX(PADDING);
    field->setY(PADDING);
    const double w = textWidth + 2 * PADDING;
    const double h = textHeight + 2 * PADDING;
    auto& g = bubble->graphics();
    g.lineStyle(1, BORDER);
    g.beginFill(isPrivate ? PRIVATE_FILL : PUBLIC_FILL);
    g.drawRoundRect(0, 0, w, h, 10, 10);
    g.endFill();
    bubble->addChild(field);
    return bubble;
}

void ChatBubbleManager::addChatBubble(const Text& text, const Text& avatarType, const Text& profileId,
                                      const std::shared_ptr<ChatBubbleType>& kind) {
    if (text.isNull() || text.empty() || profileId.isNull() || profileId.empty()) return;
    // The typing indicator is for others to show as they like; the chat shows none.
    if (kind && kind->val() == ChatBubbleType::PROTO_VALUE) return;
    ensureLayer();
    const std::string id = profileId.str();
    Stack& stack = stackFor(avatarType.isNull() ? std::string("Avatar") : avatarType.str(), id);
    const bool isPrivate = kind && kind->val() == ChatBubbleType::PRIVATE_VALUE;
    Bubble bubble{makeBubble(text, isPrivate), text.str(), {}};
    // The timer carries the id and the view instead of a reference into the stack, because stack
    // and bubble may both be gone when it fires.
    bubble.timer = loop().setTimeout(BUBBLE_LIFETIME_MS, weakly(&ChatBubbleManager::expire, id, bubble.view));
    stack.view->addChild(bubble.view);
    stack.bubbles.push_back(std::move(bubble));
    // New bubbles are appended, so the front is the oldest: a fourth line pushes out the first
    // before its time is up.
    while (stack.bubbles.size() > MAX_BUBBLES) {
        stack.view->removeChild(stack.bubbles.front().view);
        stack.bubbles.erase(stack.bubbles.begin());
    }
    layout(stack);
    place(stack);
}

// Newest at the bottom, older ones above it, each centred on the avatar.
void ChatBubbleManager::layout(Stack& stack) {
    // Coordinates are relative to the stack, whose origin is the bottom centre, so y runs
    // negative. With a newest bubble 30 high and an older one of 46, the tops are at -30 and,
    // after the gap of 4, at -80.
    double bottom = 0;
    for (auto it = stack.bubbles.rbegin(); it != stack.bubbles.rend(); ++it) {
        const auto& view = it->view;
        const double h = view->height();
        view->setX(-view->width() / 2);
        view->setY(bottom - h);
        bottom -= h + GAP;
    }
}

void ChatBubbleManager::place(Stack& stack) {
    const auto& at = stack.profile ? stack.profile->avatarScreenPosition() : nullptr;
    // Until its avatar has a place in the room, a stack is not shown.
    stack.view->setVisible(at != nullptr);
    if (!at) return;
    // Whole pixels: an avatar at (200.4, 300) puts the stack's origin at (200, 185).
    stack.view->setX(std::round(at->x()));
    stack.view->setY(std::round(at->y() - OFFSET_Y));
}

void ChatBubbleManager::expire(const std::string& profileId, const std::shared_ptr<Sprite>& view) {
    auto it = stacks_.find(profileId);
    if (it == stacks_.end()) return;
    auto& bubbles = it->second.bubbles;
    auto found = std::find_if(bubbles.begin(), bubbles.end(), [&](const Bubble& b) { return b.view == view; });
    // A bubble pushed out by newer ones is no longer in the list, and there is nothing left to do.
    if (found == bubbles.end()) return;
    it->second.view->removeChild(view);
    bubbles.erase(found);
    // An empty stack is dropped with its listener; the next line of that profile builds a new one
    // and looks the profile up again.
    if (bubbles.empty())
        removeStack(profileId);
    else
        layout(it->second);
}

void ChatBubbleManager::removeStack(const std::string& profileId) {
    auto it = stacks_.find(profileId);
    if (it == stacks_.end()) return;
    layer_->removeChild(it->second.view);
    stacks_.erase(it);
}

void ChatBubbleManager::removeChatBubbleContainer(const Text& profileId) {
    if (!profileId.isNull()) removeStack(profileId.str());
}

void ChatBubbleManager::turnBubblesOff() {
    // The ids are copied first, because removeStack() erases from the map that is being walked.
    std::vector<std::string> ids;
    for (const auto& [id, stack] : stacks_) ids.push_back(id);
    for (const auto& id : ids) removeStack(id);
}

std::vector<std::string> ChatBubbleManager::bubbleTexts(const std::string& profileId) const {
    std::vector<std::string> texts;
    if (auto it = stacks_.find(profileId); it != stacks_.end())
        for (const auto& bubble : it->second.bubbles) texts.push_back(bubble.text);
    return texts;
}

std::shared_ptr<Sprite> ChatBubbleManager::stackOf(const std::string& profileId) const {
    auto it = stacks_.find(profileId);
    return it == stacks_.end() ? nullptr : it->second.view;
}

}  // namespace kalvo
