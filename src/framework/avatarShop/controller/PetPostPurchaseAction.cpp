/*
 * Makes a freshly uploaded look a pet's own, as a chain of server calls in which each step starts
 * from the reply to the one before. storeNewAvatar checks the pet and sends the new directory to
 * the profile service, onBaseUriSet publishes the configuration, and onStored informs the room,
 * removes the replaced directory and may offer a Facebook post. A failure on the way ends in the
 * base class's answerFault, a success in answerResult. The pet must be set before storing starts,
 * and the old directory travels through the callbacks because the profile is overwritten halfway.
 */
#include "framework/avatarShop/controller/PetPostPurchaseAction.h"

#include <string>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "core/builder/PathBuilder.h"
#include "core/external/HostingPage.h"
#include "core/features/FeatureHost.h"
#include "core/or/ObjectPublisher.h"
#include "core/or/ObjectStoreDescription.h"
#include "core/rpc/FireAndForgetResponder.h"
#include "core/rpc/Services.h"
#include "domain/Shared.gen.h"
#include "domain/catalogue/Appearance.api.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/IMyProfileInfoExtended.h"
#include "domain/profile/PetProfile.gen.h"
#include "domain/profile/SocialNetwork.gen.h"
#include "domain/profile/UserTask.gen.h"
#include "domain/services/IKalvoRPCManager.h"
#include "domain/services/ProfileService.gen.h"
#include "framework/avatarShop/AvatarShop.texts.h"
#include "framework/avatarShop/model/ShopAvatarServices.h"
#include "framework/avatarShop/view/RenderScreen.h"
#include "platform/log/Log.h"
#include "platform/remoting/AsyncMessage.h"
#include "platform/remoting/Fault.h"
#include "platform/remoting/FaultEvent.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/value/Pending.h"
#include "runtime/context/Contexts.h"
#include "runtime/logging/ErrorLevel.h"
#include "texts/Shared.texts.h"
#include "uikit/controller/ShareDialogHost.h"
#include "uikit/view/windows/FacebookPostDialog.h"

namespace kalvo {

namespace {

const Logger& logger() {
    return *Log::instance().getLogger("com.kalvo.module.shopAvatar.PetPostPurchaseAction");
}

// The base class puts this scheme before the uploaded path; storeNewAvatar takes it off again to
// build the public URL.
constexpr std::string_view kSchema = "s3:";

// "<owner>-<line item>" of the own user: the only pets whose looks this client may write.
bool isOwnPetId(const std::string& id, int32_t owner) {
    // For owner 12 the prefix is "12-": "12-345" passes, "123-4" fails the comparison, "12-" is
    // too short and "12-3a" fails the digit loop.
    const std::string prefix = std::to_string(owner) + "-";
    // The length test comes before the loop, so that an id without a number after the dash is
    // refused instead of passing an empty loop.
    if (owner <= 0 || id.size() <= prefix.size() || id.compare(0, prefix.size(), prefix) != 0) return false;
    for (std::size_t i = prefix.size(); i < id.size(); ++i)
        if (id[i] < '0' || id[i] > '9') return false;
    return true;
}

// Packs a failure found on the client as a FaultEvent holding a Fault, so that the responder gets
// a code and a text just as from an event.
Value faultValue(const Text& code, const Text& text) {
    auto fault = std::make_shared<platform::Fault>(code, text);
    return Value(std::static_pointer_cast<Object>(std::make_shared<FaultEvent>(fault, nullptr, nullptr)));
}

}  // namespace

PetPostPurchaseAction::PetPostPurchaseAction(std::shared_ptr<IRenderConfig> config,
                                             std::shared_ptr<IAvatarRenderer> renderer,
                                             std::weak_ptr<IBaseShopAvatarController> controller,
                                             std::shared_ptr<IResponder> responder,
                                             std::optional<IQualityController::Stub> quality)
    : PostPurchaseAction(std::move(config), std::move(renderer), std::move(controller), std::move(responder),
                         std::move(quality)) {}

void PetPostPurchaseAction::setPetProfile(std::shared_ptr<BasePetProfile> pet) {
    petProfile_ = std::move(pet);
    // The render screen is gone after dispose, and a null pet leaves the name on the screen as it
    // was.
    if (renderScreen_ && petProfile_) renderScreen_->setPetName(petProfile_->name());
}

void PetPostPurchaseAction::applyStartQuality() {
    // onStored turns the suggestion window on again once the look is stored.
    if (quality()) quality()->setShowSuggestionWindow(false);
}

void PetPostPurchaseAction::storeNewAvatar(Text baseUri) {
    const std::string uri = baseUri.str();
    // The public form serves the comparison with the pet's directory below; the server is sent
    // baseUri with its scheme.
    const Text publicUrl = PathBuilder::buildS3Url(Text(uri.rfind(kSchema, 0) == 0 ? uri.substr(kSchema.size()) : uri));
    // Read now, because onBaseUriSet overwrites the profile's directory before onStored needs the
    // old one.
    const Text oldDir = petProfile_ ? petProfile_->avatarDir() : Text();
    // With an unchanged directory there is nothing to store, and the purchase still ends as a
    // success. Going on would let onStored delete the very look the pet wears.
    if (baseUri.empty() || publicUrl == oldDir) {
        answerResult(Value::null());
        return;
    }
    // Ownership is checked before the first server call, so a refused pet leaves the profile, the
    // configuration and the stored files unchanged.
    const int32_t owner = shopavatar::ownProfileId();
    if (!petProfile_ || !isOwnPetId(petProfile_->profileId().str(), owner)) {
        answerFault(faultValue(Text(BAD_PET_CODE), Text("the look of a pet the user does not own is not stored")));
        return;
    }
    auto manager = shopavatar::rpcManager();
    if (!manager) {
        // A missing manager takes the same way out as a failed call: error shown, shop answered.
        onBaseUriFault(Value::null());
        return;
    }
    // Copied while the job is still held: once the renderer is released, currentTicket gives null,
    // but onStored needs the ticket to delete the old look.
    ticket_ = currentTicket();
    // From here dispose leaves the renderer alone, until onBaseUriSet or onBaseUriFault ends the
    // saving.
    beginSavingBaseUri();
    // The callbacks hold a strong reference, so the action outlives a shop that lets go of it
    // while the call is under way.
    auto self = std::static_pointer_cast<PetPostPurchaseAction>(shared_from_this());
    ProfileService service;
    service.setRPCManager(std::weak_ptr<IKalvoRPCManager>(manager));
    service.setPetBaseUri(
        makeResponder([self, baseUri, oldDir](const Value& event) { self->onBaseUriSet(baseUri, oldDir, event); },
                      [self](const Value& event) { self->onBaseUriFault(event); }),
        petProfile_->profileId(), baseUri);
}

void PetPostPurchaseAction::onBaseUriSet(const Text& baseUri, const Text& oldDir, const Value& event) {
    const Value reply = resultOf(event);
    // The reply's text becomes the pet's directory, which announce and the Facebook dialog read
    // later; a reply of another kind leaves the directory as it was.
    if (reply.isText()) petProfile_->setAvatarDir(reply.asText());
    auto config = avatarConfig();
    // Both changes must precede the publishing below, which is handed this same object.
    if (config) {
        config->compress();
        config->setAvatarBaseUri(baseUri);
    }
    const int32_t owner = shopavatar::ownProfileId();
    // For owner 12 and pet "12-345" this is the user's directory followed by "/Pets/12-345".
    const Text path(PathBuilder::buildUserDir(owner).str() + "/Pets/" + petProfile_->profileId().str());
    auto self = std::static_pointer_cast<PetPostPurchaseAction>(shared_from_this());
    // An exception thrown while publishing starts reaches neither callback, so it is turned into a
    // fault here; otherwise the shop would wait for an answer.
    try {
        ObjectPublisher::publish(
            {std::make_shared<ObjectStoreDescription>(path, Value(std::dynamic_pointer_cast<Object>(config)), true)},
            shopavatar::rpcManager(),
            makeResponder(
                [self, oldDir](const Value& e) {
                    // Before the answer, so that the unsaved-changes mark is already gone when the
                    // shop hears of the success.
                    self->onStored(oldDir);
                    self->answerResult(resultOf(e));
                },
                [self](const Value& e) { self->answerFault(e); }));
    } catch (const std::exception& e) {
        answerFault(faultValue(Text("Client.Error"), Text(e.what())));
    }
    // Publishing may still be under way here: the flag covers the base-URI call alone. If the
    // action was disposed meanwhile, the renderer goes now, and onStored later works with the kept
    // ticket.
    endSavingBaseUri();
}

void PetPostPurchaseAction::onBaseUriFault(const Value& event) {
    // The pet keeps its old directory, as the profile is changed on success alone.
    endSavingBaseUri();
    showError(ErrorLevel::DEBUG, Text("Error setting avatar " + faultStringOf(event).str()));
    answerFault(event);
}

void PetPostPurchaseAction::onStored(const Text& oldDir) {
    // The room hears of the new look, and the old look goes, only once the new one is stored.
    announce();
    const std::string old = oldDir.str();
    const std::size_t slash = old.rfind('/');
    // The old look's last segment is put below the ticket's folder: with ticket path "t/Pets", an
    // old directory "x/y/look7" gives "t/Pets/look7". An old directory ending in "/" is skipped,
    // since its empty segment would name the whole folder. Looks below "/Shared/Pets/" are kept.
    if (ticket_ && !old.empty() && old.find("/Shared/Pets/") == std::string::npos && slash != std::string::npos &&
        slash + 1 < old.size()) {
        const std::string path = ticket_->path().str() + "/" + old.substr(slash + 1);
        // The path is checked once more there against the user's own Pets folder, and a path
        // outside it is logged and kept.
        deleteReplacedLook(Text(path), {PathBuilder::buildUserDir(shopavatar::ownProfileId()).str() + "/Pets"});
    }
    if (facebookReachable()) showFacebookDialog();
    releaseRenderer();
    // The controller is held weakly and may be gone if the shop was closed while the look was
    // being stored.
    if (auto c = controller()) c->setHasChanges(false);
    trackPage(RENDER_SUCCESS_PAGE);
    if (quality()) quality()->setShowSuggestionWindow(true);
}

void PetPostPurchaseAction::announce() const {
    auto user = IUserHost::Stub(Contexts::get(contexts::User)).authUser();
    const Text room = user ? user->currentRoom() : Text();
    auto messaging = Contexts::available(contexts::RPCManager);
    // Without a user the room is empty too, so user can be used below this line.
    if (room.empty() || !messaging) return;
    auto body = std::make_shared<BasePetProfileChangedMessage>();
    body->set(Text("petProfileId"), Value(petProfile_->profileId()));
    // Just the changed property travels, keyed by its name, not the whole pet profile.
    auto changes = std::make_shared<Object>();
    changes->set(Text("avatarDir"), Value(petProfile_->avatarDir()));
    body->set(Text("changeMap"), Value(changes));
    body->set(Text("senderId"), Value(user->profileId()));
    auto message = std::make_shared<platform::AsyncMessage>();
    message->body = Value(std::static_pointer_cast<Object>(body));
    message->setHeader("KalvoType", Value(Text(CHANGED_MESSAGE_TYPE)));
    // The look is already stored, so a failed message is merely logged; an exception leaving here
    // would skip the rest of onStored and the shop's answer.
    try {
        messaging->as<IMessagingManager>().sendToRoom(room,
                                                      Text(std::string(Services::ROOM_SUBTOPIC_PREFIX) + room.str()),
                                                      message, std::make_shared<FireAndForgetResponder>());
    } catch (const std::exception& e) {
        logger().warn("the room does not hear of the pet's new look: {0}", {Value(Text(e.what()))});
    }
}

bool PetPostPurchaseAction::facebookReachable() {
    // Tested first, so that the hosting page is not called while the feature is off.
    if (!features::on(features::facebookIntegration)) return false;
    // Its answer does not matter, only that the page could be asked.
    return HostingPage::callForAnswer("fb_connectStatus", Args()).has_value();
}

void PetPostPurchaseAction::showFacebookDialog() const {
    if (!petProfile_) return;
    const Text pet = petProfile_->name();
    if (auto analytics = Contexts::available(contexts::Analytics))
        analytics->as<IAnalytics>().trackGenlog(TrackUserActionType::VIRAL_HOOK_VIEW, Text("petRender"),
                                                Text("petRender"));
    auto user = IUserHost::Stub(Contexts::get(contexts::User)).authUser();
    auto extended = user ? std::dynamic_pointer_cast<IMyProfileInfoExtended>(user->profile()) : nullptr;
    // Reading the base profile may fail; the post then goes without the owner's name instead of
    // breaking off onStored.
    auto compact = extended ? platform::readOr([&] { return extended->baseProfileInfo(); }, nullptr) : nullptr;
    const Text owner = compact ? compact->name() : Text("");
    auto provider = std::make_shared<PostToSocialNetworkResourceProvider>();
    provider->setFacebookMessage(Text(""));
    provider->setFacebookName(texts::shop::fb_petCaption(owner, pet));
    provider->setFacebookCaption(Text(""));
    provider->setFacebookDescription(texts::shop::fb_petDescription(pet));
    // Built from the directory the server's reply has set, so the picture is that of the new look.
    provider->setFacebookImageUrl(Text(petProfile_->avatarDir().str() + "/thumb/preview_150.png"));
    provider->setFacebookActionLink(texts::shop::fb_petActionLink());
    // For owner 12 this gives "partnerId=~12&CampaignID=PET_FB".
    provider->setFacebookQueryString(
        Text("partnerId=~" + std::to_string(shopavatar::ownProfileId()) + "&CampaignID=PET_FB"));
    provider->setTrackingCode(Text("/JS/FBPost/PetRender/"));
    // The view was tracked above, when the dialog was prepared; the click is left to the provider.
    provider->setAnalyticsTrackGenlogAction(TrackUserActionType::VIRAL_HOOK_CLICK);
    provider->setAnalyticsTrackGenlogObject(Text("petRender"));
    provider->setAnalyticsTrackGenlogFunnelMeta(Text("petRender"));
    auto dialog = std::make_shared<FacebookPostDialog>(clientShareDialogHost());
    dialog->setTitleLabelText(texts::toolbar::petSavedSuccessfullyHeadline(pet));
    dialog->setDescriptionLabelText(texts::toolbar::petPublishStoryOnFacebook(pet));
    dialog->setImageSource(Value(provider->facebookImageUrl()));
    dialog->setFacebookButtonText(texts::toolbar::avatarPublishStoryOnFacebook());
    dialog->setFacebookPostResourceProvider(provider);
    if (auto gui = Contexts::available(contexts::GuiManager)) gui->as<IGuiManager>().addModalDialog(dialog, true, true);
    trackPage(FACEBOOK_POST_PAGE);
}

}  // namespace kalvo
