#pragma once

#include <memory>
#include <string_view>

#include "platform/value/ArrayCollection.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

class P2D;

// The model member "Profile2Proxy" of a profile window: what the controller knew when it opened the
// window, and the partner's private chat list, the very list the controller keeps, so later lines
// show up in it.
class ProfileProxy2 : public Proxy {
public:
    static constexpr std::string_view NAME = "Profile2Proxy";

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    Text getProxyName() const override { return Text(NAME); }
    void initialize() override {}
    void dispose() override {}

    int32_t profileId = 0;
    Text nickName;
    std::shared_ptr<P2D> currentp2D;
    std::shared_ptr<ArrayCollection> chatMessages;
    int32_t chatHistory = 0;
    bool showChat = false;
    bool showFriendshipDialog = false;
    bool openFriendsTab = false;
    Text showGameRequestId;
    bool showPhotos = false;
    Value photoToAdd;
    Text showAdminDialog;
    bool showSettings = false;
};

}  // namespace kalvo
