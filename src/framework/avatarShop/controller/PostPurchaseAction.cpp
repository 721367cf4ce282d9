/*
 * Drives the renderer's render-and-upload job after a purchase and turns its events into answers
 * for the shop's responder. startRendering subscribes to the job and starts it; the end of the
 * rendering sends an interim "hide&block", the end of the upload hands the path to the subclass's
 * storeNewAvatar, and a failure ends in a fault. Two flags steer the rest: answered_ lets just the
 * first final answer through, and isSavingBaseUri_ decides whether dispose cancels the job at once
 * or leaves the renderer to endSavingBaseUri.
 */
#include "framework/avatarShop/controller/PostPurchaseAction.h"

#include <algorithm>
#include <string>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "callproxy/interfaces/shop/Shop.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "core/rpc/FireAndForgetResponder.h"
#include "domain/Shared.gen.h"
#include "domain/catalogue/Appearance.api.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/IMyProfileInfoExtended.h"
#include "domain/profile/VipMembership.h"
#include "domain/services/CallerServices.gen.h"
#include "domain/services/IKalvoRPCManager.h"
#include "framework/avatarShop/AvatarShop.texts.h"
#include "framework/avatarShop/model/IAvatarRenderJob.h"
#include "framework/avatarShop/model/ShopAvatarServices.h"
#include "framework/avatarShop/view/RenderScreen.h"
#include "framework/creatorAvatar/view/IAvatarRenderer.h"
#include "platform/events/ProgressEvent.h"
#include "platform/log/Log.h"
#include "platform/remoting/FaultEvent.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/ArrayCollection.h"
#include "runtime/context/Contexts.h"
#include "runtime/events/KalvoVMEvent.h"
#include "runtime/logging/ErrorLevel.h"

namespace kalvo {

namespace {

const Logger& logger() {
    return *Log::instance().getLogger("com.kalvo.module.shopAvatar.PostPurchaseAction");
}

// Event types of the render job; they must match what the job dispatches, or the handlers below
// stay silent.
constexpr const char* kRenderProgress = "renderProgress";
constexpr const char* kRenderingComplete = "renderingComplete";
constexpr const char* kUploadComplete = "uploadComplete";
constexpr const char* kUploadFailed = "uploadFailed";
constexpr const char* kUploadOperationFailed = "uploadOperationFailed";

// Whether path lies below folder (given without a closing "/") and none of its segments climbs.
bool isBelow(const std::string& path, const std::string& folder) {
    // With folder "u/12/Pets", "u/12/Pets/a" passes; "u/12/Pets/" is too short, and "u/12/PetsX/a"
    // fails because the character after the folder is not a slash.
    if (path.size() <= folder.size() + 1 || path.compare(0, folder.size(), folder) != 0 || path[folder.size()] != '/')
        return false;
    std::size_t start = 0;
    while (start <= path.size()) {
        // Without a further slash, find gives npos and min cuts it to the path's length; start
        // then moves past the end and the loop stops.
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string_view segment(path.data() + start, end - start);
        // Whole segments are compared, so "a/../b" is refused while a name such as "a..b" passes.
        if (segment == ".." || segment == ".") return false;
        start = end + 1;
    }
    return true;
}

}  // namespace

PostPurchaseAction::PostPurchaseAction(std::shared_ptr<IRenderConfig> config, std::shared_ptr<IAvatarRenderer> renderer,
                                       std::weak_ptr<IBaseShopAvatarController> controller,
                                       std::shared_ptr<IResponder> responder,
                                       std::optional<IQualityController::Stub> quality) {
    setParts(std::move(config), std::move(renderer), std::move(controller), std::move(responder), std::move(quality));
}

void PostPurchaseAction::setParts(std::shared_ptr<IRenderConfig> config, std::shared_ptr<IAvatarRenderer> renderer,
                                  std::weak_ptr<IBaseShopAvatarController> controller,
                                  std::shared_ptr<IResponder> responder,
                                  std::optional<IQualityController::Stub> quality) {
    avatarConfig_ = std::move(config);
    avatarRenderer_ = std::move(renderer);
    // Null when the renderer offers no render job; startRendering tests for that.
    job_ = renderJobOf(avatarRenderer_);
    controller_ = std::move(controller);
    responder_ = std::move(responder);
    quality_ = std::move(quality);
}

std::shared_ptr<RenderScreen> PostPurchaseAction::makeRenderScreen() {
    auto screen = std::make_shared<RenderScreen>();
    RenderScreen::Services services;
    // Both services look up their contexts when called, not when the screen is made, and capture
    // nothing of the action, so the screen does not keep it alive.
    services.ownVipStatus = [] {
        try {
            auto user = IUserHost::Stub(Contexts::get(contexts::User)).authUser();
            auto profile = user ? std::dynamic_pointer_cast<IMyProfileInfoExtended>(user->profile()) : nullptr;
            auto base = profile ? profile->baseProfileInfo() : nullptr;
            // A missing user, profile or base profile counts as not VIP, without an exception.
            return base && VipMembership::isVip(base->vipStatus());
        } catch (const std::exception& e) {
            // Without the own profile the teaser shows: it only offers the VIP dialog.
            logger().debug("no own profile for the VIP teaser: {0}", {Value(Text(e.what()))});
            return false;
        }
    };
    services.openVipDialog = [] {
        // The dialog's context is resolved first and the callback opens the dialog; if no proxy
        // comes back, nothing opens.
        Contexts::resolve({Text(contexts::PremiumMembership)}, [](const std::vector<Value>& proxies) {
            if (auto proxy = proxies.empty() ? nullptr : proxies.front().as<CallProxy>())
                proxy->as<IPremiumMembership>().openPremiumMembershipDialog();
        });
    };
    screen->setServices(std::move(services));
    return screen;
}

void PostPurchaseAction::setScreenBundle(Text bundle) {
    // After dispose there is no screen, and the bundle is dropped.
    if (renderScreen_) renderScreen_->setBundle(std::move(bundle));
}

DisplayObjectPtr PostPurchaseAction::getRenderScreen() {
    return renderScreen_;
}

PostPurchaseAction::~PostPurchaseAction() = default;

void PostPurchaseAction::startRendering() {
    applyStartQuality();
    if (!job_) {
        // A renderer that cannot save leaves nothing to wait for; nobody has told the user yet.
        answerFault(Value(Text("the renderer cannot save the look")));
        return;
    }
    // The action holds the job and the job holds the listeners, so a strong reference here would
    // form a cycle.
    std::weak_ptr<PostPurchaseAction> weak = std::static_pointer_cast<PostPurchaseAction>(shared_from_this());
    auto on = [&](const char* type, auto method) {
        // Ahead of the shop's preview, which disposes this action on a failed save: the action
        // answers the shop first, or the purchase would never end.
        listeners_.push_back(job_->addEventListener(Text(type), weakly(weak, method), LISTENER_PRIORITY));
    };
    // Subscribed before render() and upload(), so that an event sent while they start is not
    // missed.
    on(kRenderProgress, &PostPurchaseAction::onProgress);
    on(kUploadOperationFailed, &PostPurchaseAction::onUploadOperationFailed);
    on(kUploadComplete, &PostPurchaseAction::onUploadComplete);
    on(kRenderingComplete, &PostPurchaseAction::onRenderingComplete);
    on(kUploadFailed, &PostPurchaseAction::onUploadFailed);
    job_->render();
    job_->upload();
    trackPage(renderStartPage());
}

void PostPurchaseAction::onProgress(platform::Event& event) {
    auto* progress = dynamic_cast<platform::ProgressEvent*>(&event);
    if (!progress || !renderScreen_) return;
    // Doubles keep the fraction that an integer division would lose: 30 of 120 bytes give 0.25 and
    // so 25 percent. An unknown total of 0 shows as 0.
    const double total = static_cast<double>(progress->bytesTotal);
    const double done = static_cast<double>(progress->bytesLoaded);
    renderScreen_->setAvatarRenderProgress(total > 0 ? static_cast<int>(done / total * 100) : 0);
}

void PostPurchaseAction::onRenderingComplete() {
    // This interim answer bypasses answered_, so that the final one can still follow. It is sent
    // once, and not after a final answer, which would block a shop whose purchase has ended.
    if (answered_ || hideAndBlockSent_) return;
    hideAndBlockSent_ = true;
    if (responder_) responder_->result(Value(Text(HIDE_AND_BLOCK)));
}

void PostPurchaseAction::onUploadComplete(platform::Event& event) {
    // Set before storing starts, because dispose tells the job by this flag whether the upload was
    // still unfinished.
    uploadComplete_ = true;
    auto* data = dynamic_cast<KalvoVMDataEvent*>(&event);
    const Text path = data && data->data.isText() ? data->data.asText() : Text();
    // Data that is not text leaves the path empty; the subclass then gets the bare scheme.
    storeNewAvatar(Text("s3:" + path.str()));
}

void PostPurchaseAction::onUploadFailed(platform::Event& event) {
    auto* data = dynamic_cast<KalvoVMDataEvent*>(&event);
    // The message comes from a fault in the event's data or, if that yields none, from the data
    // itself when it is plain text.
    Text message = data ? faultStringOf(data->data) : Text();
    if (message.isNull() && data && data->data.isText()) message = data->data.asText();
    showError(ErrorLevel::WARNING, message, texts::shop::avatarUploadErrorHeadline());
    // The null fault tells the shop that the user has already seen the error.
    answerFault(Value::null());
}

void PostPurchaseAction::onUploadOperationFailed() {
    // The renderer has stopped and warned the user (the null fault says so). The shop must still
    // hear that the purchase handling ended, hidden or not, or it would stay blocked.
    answerFault(Value::null());
}

void PostPurchaseAction::answerResult(const Value& result) {
    if (answered_) return;
    // Set before the responder is called, so that a call coming back into this action from there
    // cannot answer a second time.
    answered_ = true;
    if (responder_) responder_->result(result);
}

void PostPurchaseAction::answerFault(const Value& fault) {
    // Shares its flag with answerResult: a fault that arrives after a success is dropped, and the
    // other way round.
    if (answered_) return;
    answered_ = true;
    if (responder_) responder_->fault(fault);
}

void PostPurchaseAction::endSavingBaseUri() {
    isSavingBaseUri_ = false;
    // A missing screen means that dispose ran during the saving and left the renderer; it is
    // released here in its place. With a screen, the action keeps the renderer for now.
    if (!renderScreen_) releaseRenderer();
}

void PostPurchaseAction::releaseRenderer() {
    // The listeners go while the job they are registered on is still held. Afterwards
    // currentTicket gives null and dispose finds nothing to cancel.
    listeners_.clear();
    job_.reset();
    avatarRenderer_.reset();
}

std::shared_ptr<PermissionTicket> PostPurchaseAction::currentTicket() const {
    return job_ ? job_->permissionTicket() : nullptr;
}

void PostPurchaseAction::dispose() {
    // While the base URI is being saved the job is left running, and the missing screen below
    // marks the action as disposed for endSavingBaseUri.
    if (!isSavingBaseUri_ && job_) {
        // Cleared before the cancelling, so that events the job sends because of it no longer
        // reach this action.
        listeners_.clear();
        job_->cancelRender(!uploadComplete_);
        releaseRenderer();
    }
    renderScreen_.reset();
}

void PostPurchaseAction::trackPage(const char* page) const {
    if (auto analytics = Contexts::available(contexts::Analytics)) analytics->as<IAnalytics>().trackPage(Text(page));
}

void PostPurchaseAction::showError(int level, const Text& text, const Text& headline) {
    if (auto errors = Contexts::available(contexts::ErrorManager))
        errors->as<IErrorManager>().showErrorText(level, text, headline);
}

void PostPurchaseAction::deleteReplacedLook(const Text& path, const std::vector<std::string>& allowedFolders) const {
    // The ticket is set when storing starts; without one nothing can be deleted.
    if (!ticket_ || path.empty()) return;
    const std::string p = path.str();
    // One matching folder is enough, and an empty list refuses every path.
    const bool allowed =
        std::any_of(allowedFolders.begin(), allowedFolders.end(), [&](const std::string& f) { return isBelow(p, f); });
    if (!allowed) {
        // Stored styles and cached directories can be written by others: never delete outside
        // the own looks on their word.
        logger().warn("the replaced look {0} is not deleted: not an own look", {Value(path)});
        return;
    }
    auto manager = shopavatar::rpcManager();
    if (!manager) return;
    auto paths = std::make_shared<ArrayCollection>();
    paths->addItem(Value(path));
    S3Service service;
    service.setRPCManager(std::weak_ptr<IKalvoRPCManager>(manager));
    // The outcome of the deletion is not passed on to the shop: the new look is stored already,
    // and a leftover directory does not change the purchase.
    service.delete_(std::make_shared<FireAndForgetResponder>(), ticket_, paths);
}

}  // namespace kalvo
