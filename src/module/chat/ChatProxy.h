#pragma once

#include <memory>
#include <string_view>

#include "platform/value/ArrayCollection.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

class IUserData;
class KalvoChatEvent;

// The member "ChatProxy" of "com.kalvo.chat::Chat": the room chat's list of lines, in the order
// they were added. Every line enters it through received().
class ChatProxy : public Proxy {
public:
    static constexpr std::string_view NAME = "ChatProxy";

    ChatProxy();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getProxyName() const override { return Text(NAME); }
    void initialize() override;
    void dispose() override;

    const std::shared_ptr<ArrayCollection>& collection() const { return collection_; }
    const std::shared_ptr<IUserData>& authUser() const { return authUser_; }
    void setAuthUser(std::shared_ptr<IUserData> user) { authUser_ = std::move(user); }

    // Lists the event's line unless it has no sender or its sender is on the own blacklist.
    void received(const KalvoChatEvent& event);
    void clear();
    // Whether the own blacklist holds the profile id.
    bool blacklisted(int32_t profileId) const;

private:
    std::shared_ptr<ArrayCollection> collection_;
    std::shared_ptr<IUserData> authUser_;
};

}  // namespace kalvo
