// The local chat posts that announce the room's most famous, richest-home and most social user.
#include <cmath>
#include <ctime>

#include "callproxy/CallProxy.h"
#include "domain/Shared.gen.h"
#include "domain/content/IChatMessage.h"
#include "domain/profile/BaseProfile.gen.h"
#include "module/world2/World2.texts.h"
#include "module/world2/avatar/World2AvatarImpl.h"
#include "module/world2/avatar/controller/World2AvatarMediator.h"
#include "platform/loop/EventLoop.h"
#include "platform/value/Runtime.h"
#include "runtime/context/Contexts.h"
#include "uikit/view/controls/LocaleText.h"

namespace kalvo {

namespace {

// A line the client writes into its own room chat; it never goes to the server.
class LocalChatPost : public PublicChatLocalMessage, public IChatMessage {
public:
    const Text& sender() const override { return sender_; }
    void setSender(Text value) override { sender_ = std::move(value); }
    const Text& message() const override { return message_; }
    void setMessage(Text value) override { message_ = std::move(value); }
    int32_t chatColor() const override { return chatColor_; }
    void setChatColor(int32_t value) override { chatColor_ = value; }
    bool isLink() const override { return isLink_; }
    void setIsLink(bool value) override { isLink_ = value; }
    int32_t senderId() const override { return senderId_; }
    void setSenderId(int32_t value) override { senderId_ = value; }

private:
    Text sender_;
    Text message_;
    int32_t chatColor_ = 0;
    bool isLink_ = false;
    int32_t senderId_ = 0;
};

// Sunday 0 to Saturday 6, in local time at the loop clock's time of day.
int localWeekday() {
    const double nowMs = EventLoop::current().clock().wallTimeMs();
    const auto seconds = static_cast<std::time_t>(std::floor(nowMs / 1000.0));
    std::tm local{};
    localtime_r(&seconds, &local);
    return local.tm_wday;
}

}  // namespace

void World2AvatarMediator::markChanged(std::string_view kind, bool set) {
    // Only a mark this user now holds is announced.
    if (!facade() || !avatarImpl_ || !set) return;
    post(kind);
}

void World2AvatarMediator::post(std::string_view kind) {
    auto bus = Contexts::available(WORLD_BUS);
    if (!bus || !avatarImpl_) return;
    const auto info = avatarImpl_->baseProfileInfo();
    if (!info) {
        // Only the latest kind waits for the profile.
        sendMostFamousPost_ = kind == "mostFamous";
        sendHighestHomeValuePost_ = kind == "highestHomeValue";
        sendMostSocialPost_ = kind == "mostSocial";
        return;
    }
    const int32_t id = avatarImpl_->id();
    const std::string key = std::string(kind) + "Post" + std::to_string(postVariant(id, localWeekday()));
    const Text name = info->name();
    const Value parameters[] = {Value(name)};
    const Text text = findText(texts::world::BUNDLE, Text(key), parameters);
    auto message = std::make_shared<LocalChatPost>();
    message->setMessage(Text("[" + (text.isNull() ? std::string() : text.str()) + "]"));
    message->setIsLink(true);
    message->setChatColor(0);
    message->setSender(name);
    message->setSenderId(id);
    bus->call("sendLocalChatMessage", {Value(std::static_pointer_cast<Object>(message))});
}

}  // namespace kalvo
