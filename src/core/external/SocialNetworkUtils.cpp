/*
 * Keeps one network controller per runtime and answers questions about the hosting network by
 * forwarding them to it. Controllers enter through addSocialNetworkController. The getters read
 * the stored controller anew on each call, so their answers can change once a network has
 * registered, and callers should not keep an early empty one.
 */
#include "core/external/SocialNetworkUtils.h"

#include "callproxy/interfaces/social/Social.gen.h"
#include "core/external/PostStrategy.h"
#include "core/external/SocialNetworkControllers.h"
#include "core/external/SocialNetworkFriendsLoader.h"
#include "core/features/FeatureHost.h"
#include "platform/ui/controls/ControlSupport.h"
#include "platform/value/PerRuntime.h"

namespace kalvo {

namespace {

// The runtime's choice of network.
struct ActiveSocialNetwork {
    std::shared_ptr<ISocialNetworkController> controller;
};

// The state belongs to the current runtime, so two runtimes in one process choose their networks
// independently.
ActiveSocialNetwork& state() {
    return platform::perRuntime<ActiveSocialNetwork>();
}

// Both a missing class and a class that yields no display object give an empty value, so callers
// have one case to check.
Value pictureOf(const std::shared_ptr<ClassObject>& cls) {
    if (!cls) return Value();
    auto picture = platform::createDisplayObject(Value(std::static_pointer_cast<Object>(cls)));
    return picture ? Value(std::static_pointer_cast<Object>(picture)) : Value();
}

}  // namespace

void SocialNetworkUtils::addSocialNetworkController(std::shared_ptr<ISocialNetworkController> controller,
                                                    features::Switch feature) {
    ActiveSocialNetwork& active = state();
    // A controller whose feature is off does not take the place: if the first to register is
    // switched off and the second is on, the second becomes active. The switch is read just here,
    // so turning it off later leaves the controller active.
    if (active.controller || !controller || !features::on(feature)) return;
    active.controller = std::move(controller);
}

std::shared_ptr<ISocialNetworkController> SocialNetworkUtils::activeController() {
    return state().controller;
}

// This rests on isConnectAvailable, which tells whether the network can be used, not whether the
// user is signed on. Partner controllers answer true, so for them an active controller is enough.
bool SocialNetworkUtils::isSomeSocialNetworkConnected() {
    auto controller = activeController();
    return controller && controller->isConnectAvailable();
}

// The posting switch is read on each call, so changing it takes effect without a new registration.
bool SocialNetworkUtils::canPostToSocialNetwork() {
    return isSomeSocialNetworkConnected() && features::on(features::postToSocialNetwork);
}

Text SocialNetworkUtils::socialNetworkInternalIdentifier() {
    auto controller = activeController();
    return controller ? controller->identifier() : Text();
}

Text SocialNetworkUtils::socialNetworkInternalAbbr() {
    auto controller = activeController();
    return controller ? controller->internalAbbr() : Text();
}

std::shared_ptr<ClassObject> SocialNetworkUtils::socialNetworkIconClass() {
    auto controller = activeController();
    return controller ? controller->iconClass() : nullptr;
}

std::shared_ptr<ClassObject> SocialNetworkUtils::socialNetworkIconLargeClass() {
    auto controller = activeController();
    return controller ? controller->iconLargeClass() : nullptr;
}

Value SocialNetworkUtils::socialNetworkIcon() {
    return pictureOf(socialNetworkIconClass());
}

Value SocialNetworkUtils::socialNetworkIconLarge() {
    return pictureOf(socialNetworkIconLargeClass());
}

std::shared_ptr<PostStrategy> SocialNetworkUtils::getPostStrategy(std::shared_ptr<WallPostType> postType,
                                                                  Text postIndex) {
    auto controller = activeController();
    return controller ? controller->getPostStrategy(std::move(postType), std::move(postIndex)) : nullptr;
}

// A new controller class must be added here as well, or start-up does not receive it with this
// list.
std::vector<const ClassInfo*> SocialNetworkUtils::memberClasses() {
    return {&FacebookController::classInfoStatic(),        &KimbelController::classInfoStatic(),
            &UlmaroskController::classInfoStatic(),        &PeltorisController::classInfoStatic(),
            &HanvoltController::classInfoStatic(),         &WexaController::classInfoStatic(),
            &SorvatController::classInfoStatic(),          &JaspController::classInfoStatic(),
            &SocialNetworkFriendsLoader::classInfoStatic()};
}

}  // namespace kalvo
