/*
 * Makes a bought look the avatar's current one once its directory is known. storeNewAvatar works
 * out what differs from the own compact profile and sends it to the server; onBaseUriSet copies
 * the answer into the profiles in memory and hands a new style to AvatarDescriptionUpdate;
 * onStored answers the shop, reports the change and has the replaced directory deleted. A fault on
 * the way goes to the responder, and the old directory stays. The Change record travels by value
 * through the callbacks, which also hold the action until the answers are in.
 */
#include "module/shopAvatar/AvatarPostPurchaseAction.h"

#include <string>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "core/builder/PathBuilder.h"
#include "core/external/PostStrategy.h"
#include "core/external/SocialNetworkUtils.h"
#include "core/or/ObjectRefImpl.h"
#include "core/or/ObjectStoreDescription.h"
#include "core/profile/ProfileHost.h"
#include "core/profile/UserProfileData.h"
#include "core/rpc/FireAndForgetResponder.h"
#include "core/utils/UserTasks.h"
#include "domain/catalogue/Appearance.api.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/Friends.gen.h"
#include "domain/profile/IMyProfileInfoExtended.h"
#include "domain/profile/ProfileInfo.gen.h"
#include "domain/profile/SocialNetwork.gen.h"
#include "domain/profile/UserTask.gen.h"
#include "domain/services/IKalvoRPCManager.h"
#include "domain/services/ProfileService.gen.h"
#include "framework/avatarShop/model/ShopAvatarServices.h"
#include "framework/creatorAvatar/view/IAvatarRenderer.h"
#include "module/shopAvatar/AvatarDescriptionUpdate.h"
#include "platform/log/Log.h"
#include "platform/remoting/FaultEvent.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Pending.h"
#include "runtime/context/Contexts.h"
#include "runtime/logging/ErrorLevel.h"
#include "texts/Shared.texts.h"
#include "uikit/controller/ShareDialogHost.h"
#include "uikit/view/windows/LinkToChangedUserContentDialog.h"

namespace kalvo {

namespace {

const Logger& logger() {
    return *Log::instance().getLogger("com.kalvo.module.shopAvatar.AvatarPostPurchaseAction");
}

constexpr std::string_view kSchema = "s3:";
constexpr std::string_view kSwf = "/swf";
constexpr std::string_view kThumb = "/thumb/preview_300.png";

// Only a leading "s3:" is cut off: "s3:a/b" is passed on as "a/b", and a text without the prefix
// goes in unchanged.
Text publicUrlOf(const Text& baseUri) {
    const std::string uri = baseUri.str();
    return PathBuilder::buildS3Url(Text(uri.rfind(kSchema, 0) == 0 ? uri.substr(kSchema.size()) : uri));
}

// The text after the first ":" up to a second one.
std::string repositoryPathOf(const std::string& uri) {
    // Both "x:a/b" and "x:a/b:1" give "a/b". Without a colon the result is empty, which the caller
    // takes as no path.
    const std::size_t first = uri.find(':');
    if (first == std::string::npos) return {};
    const std::size_t second = uri.find(':', first + 1);
    return uri.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
}

// Null and empty both stand for no effect, so a look with a null sku and a profile with an empty
// one do not count as a change.
bool sameSku(const Text& a, const Text& b) {
    return (a.isNull() || a.empty()) ? (b.isNull() || b.empty()) : a == b;
}

// A null result is ordinary here: a read that throws is only logged, and the callers go on without
// the profile.
std::shared_ptr<IBaseProfileInfo> ownBaseProfile(int32_t profileId) {
    std::shared_ptr<IBaseProfileInfo> base;
    try {
        readIfLoaded([&] { base = ProfileHost::getInstance()->getBaseProfileInfo(profileId); });
    } catch (const std::exception& e) {
        logger().debug("no own compact profile: {0}", {Value(Text(e.what()))});
    }
    return base;
}

// Null without a signed-in user, and also when the user's profile is not an IMyProfileInfo.
std::shared_ptr<IMyProfileInfo> ownProfile() {
    auto user = IUserHost::Stub(Contexts::get(contexts::User)).authUser();
    return user ? std::dynamic_pointer_cast<IMyProfileInfo>(user->profile()) : nullptr;
}

// The partner network's activity for the shared look; its answer and fault are ignored.
void postPartnerActivity(const Text& title, const Text& text) {
    // There is no responder to tell here, so a missing manager is thrown to the caller.
    auto manager = shopavatar::rpcManager();
    if (!manager) throw Error(Text("no remote-call manager"));
    ProfileService service;
    service.setRPCManager(std::weak_ptr<IKalvoRPCManager>(manager));
    service.postDorvasActivity(std::make_shared<FireAndForgetResponder>(), title, text);
}

}  // namespace

AvatarPostPurchaseAction::AvatarPostPurchaseAction(std::shared_ptr<IRenderConfig> config,
                                                   std::shared_ptr<IAvatarRenderer> renderer,
                                                   std::shared_ptr<AvatarStyle> style,
                                                   std::weak_ptr<IBaseShopAvatarController> controller, Text bundle,
                                                   std::shared_ptr<IResponder> responder,
                                                   std::optional<IQualityController::Stub> quality)
    : PostPurchaseAction(std::move(config), std::move(renderer), std::move(controller), std::move(responder),
                         std::move(quality)),
      avatarStyle_(std::move(style)) {
    setScreenBundle(std::move(bundle));
}

void AvatarPostPurchaseAction::setUp(AvatarPostPurchaseSetup setup) {
    // Stays empty without a GUI manager, which is why each use of quality() below tests it first.
    std::optional<IQualityController::Stub> quality;
    if (auto gui = Contexts::available(contexts::GuiManager)) quality.emplace(gui);
    setParts(std::move(setup.avatarConfig), std::move(setup.renderer), std::move(setup.controller),
             std::move(setup.responder), std::move(quality));
    avatarStyle_ = std::move(setup.avatarStyle);
    setScreenBundle(std::move(setup.resourceBundle));
}

void AvatarPostPurchaseAction::applyStartQuality() {
    if (!quality()) return;
    // The suggestion window stays off from here until onStored discards the render quality and
    // turns it on again.
    quality()->setShowSuggestionWindow(false);
    quality()->applyRenderQuality();
}

void AvatarPostPurchaseAction::storeNewAvatar(Text baseUri) {
    const int32_t profileId = shopavatar::ownProfileId();
    // The bundle serves only the thumbnail and the picture of the share dialog, so failing to read
    // it does not stop the store.
    try {
        userProfileData_ = ProfileHost::getInstance()->getUserProfileData(profileId);
    } catch (const std::exception& e) {
        logger().debug("no own profile bundle: {0}", {Value(Text(e.what()))});
    }
    auto base = ownBaseProfile(profileId);
    Change change;
    change.baseUri = baseUri;
    std::shared_ptr<LineItemId> effectItem;
    auto components = std::dynamic_pointer_cast<IBaseAvatarComponentsAccessor>(avatarConfig());
    const auto& effects = components ? components->appearanceEffect() : nullptr;
    // Only the first effect counts. With an empty list the item and the sku stay unset, so a
    // profile that still names an effect is seen as changed and the server is told to drop it.
    if (effects && effects->length() > 0)
        if (auto item = effects->getItemAt(0).as<ILineItem>()) {
            effectItem = item->itemId();
            if (item->product()) change.effectSku = item->product()->sku();
        }
    change.effectChanged = !sameSku(change.effectSku, base ? base->appearanceEffectSku() : Text());
    // The profile keeps the public address of the "/swf" folder, so the uri is brought into that
    // form before the two are compared: "s3:a/b" becomes the address built from "a/b" with "/swf"
    // behind it. Without a profile the directory counts as changed.
    change.directoryChanged =
        Text(publicUrlOf(baseUri).str() + std::string(kSwf)) != (base ? base->avatarDir() : Text());
    // With the same directory and the same effect there is nothing to send, and the shop hears
    // success with a null result.
    if (!change.directoryChanged && !change.effectChanged) {
        answerResult(Value::null());
        return;
    }
    auto manager = shopavatar::rpcManager();
    // A missing manager takes the same way out as a fault of the call, only with a null event.
    if (!manager) {
        onBaseUriFault(Value::null());
        return;
    }
    ticket_ = currentTicket();
    // Opened before the call so that it is in place whenever the answer comes; onBaseUriSet and
    // onBaseUriFault both close it.
    beginSavingBaseUri();
    auto self = std::static_pointer_cast<AvatarPostPurchaseAction>(shared_from_this());
    ProfileService service;
    service.setRPCManager(std::weak_ptr<IKalvoRPCManager>(manager));
    // The call holds the action: its answer is stored even after the shop let go of it.
    service.setAvatarBaseUri(makeResponder([self, change](const Value& event) { self->onBaseUriSet(change, event); },
                                           [self](const Value& event) { self->onBaseUriFault(event); }),
                             baseUri, change.directoryChanged, effectItem, change.effectChanged);
}

void AvatarPostPurchaseAction::onBaseUriSet(const Change& change, const Value& event) {
    const int32_t profileId = shopavatar::ownProfileId();
    // The reply should be a text with the avatar's new folder. Any other reply leaves avatarDir
    // null, and then the directory and the thumbnail in memory stay as they were while the style
    // is still stored.
    const Value reply = resultOf(event);
    const Text avatarDir = reply.isText() ? reply.asText() : Text();
    if (auto base = ownBaseProfile(profileId)) {
        try {
            if (change.directoryChanged && !avatarDir.isNull()) base->setAvatarDir(avatarDir);
            // The reply names the effect now shown as well; keeping the old one would price it as
            // changed again.
            if (change.directoryChanged || change.effectChanged) base->setAppearanceEffectSku(change.effectSku);
        } catch (const std::exception& e) {
            // The server already has the new look, so a profile that cannot be written is no
            // reason to stop: the description still has to be stored.
            logger().debug("the own compact profile keeps its look: {0}", {Value(Text(e.what()))});
        }
    }
    if (change.directoryChanged && !avatarDir.isNull()) {
        // A folder "x/swf" gives "x/thumb/preview_300.png", while "x/swf/y" keeps its middle and
        // gives "x/swf/y/thumb/preview_300.png".
        std::string thumb = avatarDir.str();
        // Only a closing "/swf" is the files' folder; one inside the address is part of it.
        if (thumb.size() >= kSwf.size() && thumb.compare(thumb.size() - kSwf.size(), kSwf.size(), kSwf) == 0)
            thumb.resize(thumb.size() - kSwf.size());
        try {
            auto profile = userProfileData_ ? userProfileData_->profileInfo() : nullptr;
            if (profile) profile->setAvatarThumb(Text(thumb + std::string(kThumb)));
        } catch (const std::exception& e) {
            logger().debug("the own profile keeps its picture: {0}", {Value(Text(e.what()))});
        }
    }
    auto config = avatarConfig();
    // This same object is published with the description below, so it must be compressed and carry
    // the new uri before that.
    if (config) {
        config->compress();
        config->setAvatarBaseUri(change.baseUri);
    }
    // A new object is made instead of changing avatarStyle_, because the update looks the old
    // style up by identity and onStored still reads the old directory from it. Both share one
    // configuration reference, so the configuration is stored again under the same path.
    auto newStyle = std::make_shared<AvatarStyle>();
    auto configRef = avatarStyle_ ? avatarStyle_->avatarConfigRef() : nullptr;
    newStyle->setName(avatarStyle_ ? avatarStyle_->name() : Text());
    newStyle->setAvatarConfigRef(configRef);
    newStyle->setAvatarBaseUri(change.baseUri);
    const std::string path = configRef ? repositoryPathOf(configRef->uri().str()) : std::string();
    AvatarDescriptionUpdate::Extras extras;
    // Without a configuration or a path for it the description is published alone.
    if (config && !path.empty())
        extras.push_back(std::make_shared<ObjectStoreDescription>(
            Text(path), Value(std::dynamic_pointer_cast<Object>(config)), true));
    auto self = std::static_pointer_cast<AvatarPostPurchaseAction>(shared_from_this());
    auto update = std::make_shared<AvatarDescriptionUpdate>(profileId);
    // On success the rest of the work goes on in onStored; a fault goes straight to the responder,
    // so nothing is deleted.
    update->updateAvatarStyle(avatarStyle_, newStyle, true,
                              makeResponder([self, change](const Value& e) { self->onStored(change, e); },
                                            [self](const Value& e) { self->answerFault(e); }),
                              std::move(extras));
    if (auto profile = ownProfile(); profile && config) profile->setAvatarSex(config->sex());
    // Ends only the saving of the uri. The description's store may still be running at this point,
    // and its outcome arrives through the responder above.
    endSavingBaseUri();
}

void AvatarPostPurchaseAction::onBaseUriFault(const Value& event) {
    endSavingBaseUri();
    // Shown at debug level only; the shop learns of the failure from the event passed on below.
    showError(ErrorLevel::DEBUG, Text("Error setting avatar " + faultStringOf(event).str()));
    answerFault(event);
}

void AvatarPostPurchaseAction::onStored(const Change& change, const Value& event) {
    // The dialog reads its picture from the own profile, where onBaseUriSet has already put a new
    // thumbnail if there is one.
    if (SocialNetworkUtils::canPostToSocialNetwork()) showShareDialog();
    // The look is stored: the shop still hears so; a failed report is logged, not lost.
    if (Contexts::has(contexts::UserTaskManager))
        reportUserTask(TASK_TRIGGER, "AvatarPostPurchaseAction", TaskFailure::log);
    releaseRenderer();
    // The shop may have let go of its controller while the calls were running, so it is tested
    // first.
    if (auto c = controller()) c->setHasChanges(false);
    // AvatarDescriptionUpdate answers with the bare style, not with a result event. Where resultOf
    // finds nothing to unpack, the value itself is therefore passed on.
    answerResult(resultOf(event).isUndefined() ? event : resultOf(event));
    trackPage(RENDER_SUCCESS_PAGE);
    if (auto profiles = Contexts::available(contexts::ProfileController))
        profiles->as<IProfile2Controller>().incrementBadge(Text(BADGE));
    // The counterpart of applyStartQuality.
    if (quality()) {
        quality()->discardRenderQuality();
        quality()->setShowSuggestionWindow(true);
    }
    // The replaced look goes only now that nothing points at it any more.
    const std::string old = avatarStyle_ ? avatarStyle_->avatarBaseUri().str() : std::string();
    // The old directory is deleted only when the look has moved to another one, and whatever lies
    // under "/FirstRun/" or "/Shared/" is kept. The comparison with the new uri keeps the
    // directory just stored from being deleted.
    if (change.directoryChanged && !old.empty() && old.find("/FirstRun/") == std::string::npos &&
        old.find("/Shared/") == std::string::npos && Text(old) != change.baseUri) {
        const std::size_t colon = old.find(':');
        if (colon != std::string::npos) {
            // The same cut as in repositoryPathOf: "s3:a/old" gives "a/old". An old uri without a
            // colon is left alone.
            const std::size_t next = old.find(':', colon + 1);
            const std::string path =
                old.substr(colon + 1, next == std::string::npos ? std::string::npos : next - colon - 1);
            deleteReplacedLook(Text(path), {PathBuilder::buildUserDir(shopavatar::ownProfileId()).str() + "/Avatars"});
        }
    }
}

void AvatarPostPurchaseAction::showShareDialog() const {
    if (auto analytics = Contexts::available(contexts::Analytics))
        analytics->as<IAnalytics>().trackGenlog(TrackUserActionType::VIRAL_HOOK_VIEW, Text("avatarRender"),
                                                Text("avatarRender"));
    auto strategy = SocialNetworkUtils::getPostStrategy(WallPostType::AVATAR_CHANGED);
    // Where the network has no strategy of its own a plain one takes its place, so the fields
    // below can be filled in either way.
    if (!strategy) strategy = std::make_shared<PostStrategy>(WallPostType::AVATAR_CHANGED);
    auto provider = std::make_shared<LinkToChangedUserContentResourceProvider>();
    provider->setSavedSuccessfullyHeadlineText(texts::toolbar::avatarSavedSuccessfullyHeadline());
    provider->setShowFriendsLinkText(texts::toolbar::avatarShowFriendsLinkText());
    provider->setPublishStoryOnSocialnetworkText(texts::toolbar::avatarPublishStoryOnFacebook());
    provider->setCopyLinkButtonLabelText(texts::toolbar::roomCopyLinkButton());
    // Stays null when the profile is missing or cannot be read; the dialog is then still made,
    // with that null as its picture.
    Text thumb;
    try {
        auto profile = userProfileData_ ? userProfileData_->profileInfo() : nullptr;
        if (profile) thumb = profile->avatarThumb();
    } catch (const std::exception& e) {
        logger().debug("no own picture for the post: {0}", {Value(Text(e.what()))});
    }
    provider->setBitmap(Value(thumb));
    // The abbreviation goes into both tracking paths: "XX" gives "/Client/XXPOST/Avatar" and
    // "/js/XXPost/avatar_XX". The capitals differ between the two, so neither can be derived from
    // the other by a change of prefix.
    const std::string tag = SocialNetworkUtils::socialNetworkInternalAbbr().str();
    strategy->imageId = thumb;
    strategy->analyticsTrackPage = Text("/Client/" + tag + "POST/Avatar");
    strategy->analyticsTrackingPath = Text("/js/" + tag + "Post/avatar_" + tag);
    // The click carries the same object and funnel names as the view tracked at the top, so the
    // two can be set against each other.
    strategy->analyticsTrackGenlogAction = TrackUserActionType::VIRAL_HOOK_CLICK;
    strategy->analyticsTrackGenlogObject = Text("avatarRender");
    strategy->analyticsTrackGenlogFunnelMeta = Text("avatarRender");
    auto dialog = std::make_shared<LinkToChangedUserContentDialog>(clientShareDialogHost());
    dialog->setPublishTarget(Text("avatar"));
    dialog->setResourceProvider(provider);
    dialog->setPostStrategy(strategy);
    // A free function, so the dialog needs no reference to this action, which may be gone by the
    // time the user shares.
    dialog->setPartnerActivityPost(&postPartnerActivity);
    if (auto gui = Contexts::available(contexts::GuiManager)) gui->as<IGuiManager>().addModalDialog(dialog, true, true);
}

}  // namespace kalvo
