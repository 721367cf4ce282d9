#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "callproxy/Features.gen.h"
#include "platform/value/ClassObject.h"
#include "platform/value/Value.h"

namespace kalvo {

class ISocialNetworkController;
class PostStrategy;
class WallPostType;

// Access to the client's social network: the controller of the network that hosts the client,
// chosen once. The first controller that registers while its feature is on stays the active one
// for the life of the client (of its runtime); nothing replaces or removes it, not even deleting
// its context. Every getter gives none while no network is active.
class SocialNetworkUtils {
public:
    // Ignored without a message when a controller is already active or the feature is off.
    static void addSocialNetworkController(std::shared_ptr<ISocialNetworkController> controller,
                                           features::Switch feature);
    static std::shared_ptr<ISocialNetworkController> activeController();

    static bool isSomeSocialNetworkConnected();
    // Connected and the feature "postToSocialNetwork" on.
    static bool canPostToSocialNetwork();
    static Text socialNetworkInternalIdentifier();
    static Text socialNetworkInternalAbbr();
    static std::shared_ptr<ClassObject> socialNetworkIconClass();
    static std::shared_ptr<ClassObject> socialNetworkIconLargeClass();
    // A new picture of the icon class, or none.
    static Value socialNetworkIcon();
    static Value socialNetworkIconLarge();
    static std::shared_ptr<PostStrategy> getPostStrategy(std::shared_ptr<WallPostType> postType,
                                                         Text postIndex = Text());

    // The classes of the network controllers and the friend loader, for start-up to make
    // nameable by declaration scripts.
    static std::vector<const ClassInfo*> memberClasses();
};

}  // namespace kalvo
