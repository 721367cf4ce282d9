#pragma once

#include <memory>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "platform/util/Subscription.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

class SocialNetworkFriendInfo;

// Brings the user's friends on the hosting social network into the own profile's friend list:
// the page (or the desktop web view) names them, the profile cache maps their network ids to
// profile ids, the profile service gives their levels. The member "SocialNetworkFriendsLoader"
// of "com.kalvo.world2::SocialNetworkFriendsLoader"; it deletes its own context when the import
// ends, with a result (Mapping's socialNetworkFriendInfosLoaded becomes true) or with a fault.
class SocialNetworkFriendsLoader final : public ControllerMediator, public ISocialNetworkFriendsLoader {
public:
    static constexpr const char* NAME = "SocialNetworkFriendsLoader";
    static constexpr std::string_view CONTEXT = contexts::SocialNetworkFriendsLoader;
    static constexpr const char* PAGE_FUNCTION = "Kalvo.Virality.getFriendInfos";
    static constexpr const char* PAGE_CALLBACK = "onGetFriendInfos";
    static constexpr const char* VIRALITY_PAGE = "getFriendInfos";

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getMediatorName() const override { return Text(NAME); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override {
        return {&ISocialNetworkFriendsLoader::desc};
    }
    // Takes the signed-on user and the remote-call manager.
    void initialize() override;
    // Drops them and withdraws the page callback.
    void dispose() override;

    // Asks the page, else the web view, for the friends; without either nothing happens.
    void loadFriendProfiles() override;

private:
    using Friends = std::vector<std::shared_ptr<SocialNetworkFriendInfo>>;

    void receiveFriendInfos(const Value& answer);
    void withProfileIds(const Value& idsByNetworkId);
    void withLevels(const Value& levelsByProfileId);
    void levelsArrived(const Value& answer);
    void levelsFailed();
    // The import is over: with a result the flag is set; the context goes either way.
    void finish(bool withResult);
    std::shared_ptr<IMyProfileInfo> ownProfile() const;

    std::shared_ptr<IUserData> user_;
    std::shared_ptr<IRPCManager> rpcManager_;
    Subscription pageCallback_;
    Friends friends_;
};

}  // namespace kalvo
