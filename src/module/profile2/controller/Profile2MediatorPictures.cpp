// The profile window's picture and shortcut actions: the VIP background of the own profile, the
// profile picture (a new one through the crop-and-upload tool, deleting it), buying the look the
// shown user wears, the VIP membership offer and going to the room the shown user is in.
#include <algorithm>
#include <cmath>
#include <string>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/shop/Shop.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "core/avatarStyles/AvatarConfigLoader.h"
#include "core/external/DeviceMedia.h"
#include "core/features/FeatureHost.h"
#include "core/or/ObjectRefImpl.h"
#include "core/profile/ProfileHost.h"
#include "core/profile/UserProfileData.h"
#include "domain/catalogue/Appearance.gen.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/MyProfileInfoImpl.h"
#include "domain/profile/ProfileInfo.gen.h"
#include "domain/services/CallerServices.gen.h"
#include "domain/services/ProfileService.gen.h"
#include "module/profile2/Profile2.texts.h"
#include "module/profile2/controller/Profile2Mediator.h"
#include "module/profile2/events/DirectPurchaseEvent.h"
#include "module/profile2/model/ProfileProxy2.h"
#include "module/profile2/view/ProfileDialogs.h"
#include "module/profile2/view/ProfileWindowView.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/events/PropertyChangeEvent.h"
#include "platform/geom/Matrix.h"
#include "platform/log/Log.h"
#include "platform/log/Swallow.h"
#include "platform/media/ImageDecoder.h"
#include "platform/remoting/FaultEvent.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/render/JpegCodec.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/value/ByteArray.h"
#include "platform/value/Coerce.h"
#include "platform/value/Pending.h"
#include "runtime/context/Contexts.h"
#include "runtime/logging/ErrorLevel.h"
#include "runtime/mvc/IContextFacade.h"
#include "texts/Shared.texts.h"
#include "uikit/controller/LocalFileRetriever.h"
#include "uikit/view/windows/YesNoModalDialog.h"

namespace kalvo {

namespace {

// The privilege is looked up when a request is sent and the answer is copied into the fault
// handler, so a fault can still be reported after the mediator is gone.
constexpr const char* SHOW_DEBUG_INFO = "SHOW_DEBUG_INFO";

const platform::Logger& logger() {
    return *platform::Log::instance().getLogger("com.kalvo.profile2.Profile2Mediator");
}

// Without an available ErrorManager context the message is dropped silently, so callers must not
// rely on the user having seen it.
void showError(int32_t level, const Text& text) {
    if (auto errors = Contexts::available(contexts::ErrorManager))
        errors->as<IErrorManager>().showErrorText(level, text);
}

// "generalServerError" with the fault's words in brackets, for those who may read them only.
void showServerError(bool showDebugInfo, const Value& fault) {
    // The fault may carry no words at all. Null and empty are both ruled out below so that no bare
    // "()" appears: "disk full" becomes "(disk full)" for a viewer with the privilege and an empty
    // text for anyone else.
    const Text message = platform::faultStringOf(fault);
    const std::string detail = showDebugInfo && !message.isNull() && !message.empty() ? "(" + message.str() + ")" : "";
    const Value parameter[] = {Value(Text(detail))};
    showError(ErrorLevel::INFO, texts::toolbar::generalServerError(parameter[0]));
}

// Both NaN and 0 mean that there is no background. NaN needs its own test because it compares
// unequal to 0 and would otherwise count as a stored picture. backgroundDeleted writes the 0.
bool hasBackground(double version) {
    return !std::isnan(version) && version != 0;
}

}  // namespace

// --- the VIP background

std::shared_ptr<BitmapData> Profile2Mediator::fitBackground(const BitmapData& picture) {
    // Taken as doubles so that the ratios below are not cut to whole numbers. A 760 x 400 picture
    // gives ratios 0.5 and 0.875; the larger one wins, so it is drawn at 665 x 350 and fills the
    // box. A 200 x 100 picture gives 1.9 and 3.5, is held at 1 and keeps its size.
    const double w = picture.width();
    const double h = picture.height();
    // The picture covers the box and is never enlarged; the overflow is cut equally on both sides.
    const double scale = std::min(1.0, std::max(BACKGROUND_WIDTH / w, BACKGROUND_HEIGHT / h));
    // The offset is zero or negative: it pushes half of the overflow out past the left edge and
    // leaves the other half beyond the right. For 760 x 400 it is (380 - 665) / 2 = -142.5, while
    // the height fits exactly and dy stays 0.
    const double dx = w * scale > BACKGROUND_WIDTH ? (BACKGROUND_WIDTH - w * scale) / 2 : 0;
    const double dy = h * scale > BACKGROUND_HEIGHT ? (BACKGROUND_HEIGHT - h * scale) / 2 : 0;
    // The canvas shrinks with a picture smaller than the box, each side on its own: 1000 x 200
    // gives 380 x 200 rather than a padded 380 x 350. It starts opaque white because JPEG has no
    // alpha channel, so see-through parts of the picture end up white.
    auto canvas = std::make_shared<BitmapData>(static_cast<int>(std::min(w, BACKGROUND_WIDTH)),
                                               static_cast<int>(std::min(h, BACKGROUND_HEIGHT)), true, 0xFFFFFFFF);
    // Bitmap wants shared ownership of its pixels, but the picture is only borrowed by reference,
    // so it gets a copy of its own.
    auto source = std::make_shared<BitmapData>(picture.width(), picture.height(), picture.transparent());
    source->copyPixels(picture, picture.rect(), {0, 0});
    platform::Bitmap bitmap(source, true);
    platform::Matrix matrix;
    // Scaling comes before moving because dx and dy were worked out from the scaled size and are
    // already in canvas pixels.
    matrix.scale(scale, scale);
    matrix.translate(dx, dy);
    canvas->draw(bitmap, matrix, nullptr, platform::BlendMode::Normal, nullptr, true);
    return canvas;
}

// Turns raw file bytes into the JPEG without needing a window or a mediator. The fit and quality
// are the same as in uploadBackground. Bytes that do not decode give an empty vector, which
// callers must check for.
std::vector<uint8_t> Profile2Mediator::backgroundJpeg(std::span<const uint8_t> bytes) {
    auto picture = ImageDecoder::decodeOrWarn(bytes, logger(), "the chosen background picture");
    if (!picture) return {};
    return JpegCodec::encode(*fitBackground(*picture), BACKGROUND_QUALITY);
}

// With no background stored there is nothing to delete, so the file choice opens directly;
// otherwise a dialog first asks whether to replace or delete the picture.
void Profile2Mediator::onVipPictureUpload() {
    if (!view_ || !bundle_) return;
    // A full profile that cannot be read counts as having no background, so the user can still
    // choose a file.
    auto full = readOr([&] { return bundle_->profileInfo(); }, nullptr);
    if (!full || !hasBackground(full->bgPictureVersion())) {
        retrieveFileLocally();
        return;
    }
    auto dialog = std::make_shared<VIPBackgroundImageModalDialog>();
    // The listener below is held by the dialog itself. Capturing a shared pointer there would make
    // the dialog keep itself alive, hence the weak one.
    std::weak_ptr<VIPBackgroundImageModalDialog> weakDialog = dialog;
    dialogListeners_.push_back(dialog->addEventListener(
        Text(VIPBackgroundImageModalDialog::VIP_BROWSE_BG_FILE),
        [then = platform::weakly(weakSelf<Profile2Mediator>(), [weakDialog](Profile2Mediator* self) {
             // The dialog goes before the file choice opens, so the two are not up together.
             if (auto d = weakDialog.lock()) self->removeModal(d);
             self->retrieveFileLocally();
         })](Event& event) mutable {
            // Stopped even once the mediator is gone.
            event.stopPropagation();
            then();
        }));
    // This listener does not need the dialog: deleteVipBackground finds it through
    // currentModalDialog_ and closes it.
    dialogListeners_.push_back(dialog->addEventListener(
        Text(VIPBackgroundImageModalDialog::VIP_DELETE_BG),
        [then = platform::weakly(weakSelf<Profile2Mediator>(), &Profile2Mediator::deleteVipBackground)](
            Event& event) mutable {
            // Stopped even once the mediator is gone.
            event.stopPropagation();
            then();
        }));
    addClosable(dialog);
    addModalProfileDialog(dialog, Text("blackBackgroundWithAlphaDialog"));
}

// Tries the device's own picture chooser first and the file dialog second. The first hands over a
// decoded bitmap and the second raw bytes, which is why uploadBackground has two overloads. Both
// callbacks hold the mediator weakly, since the user may close the window while choosing.
void Profile2Mediator::retrieveFileLocally() {
    auto weak = weakSelf<Profile2Mediator>();
    if (auto media = DeviceMedia::instance(); media && media->supportsBrowseForImage()) {
        media->browseForImage(platform::weakly(weak, [](Profile2Mediator* self, const std::shared_ptr<Loader>& loader) {
            // A missing loader, or content that is not a bitmap, ends the attempt without a
            // message and without touching the stored background.
            auto bitmap = loader ? std::dynamic_pointer_cast<platform::Bitmap>(loader->content()) : nullptr;
            if (bitmap && bitmap->bitmapData()) self->uploadBackground(*bitmap->bitmapData());
        }));
        // Once the device chooser was opened, the file dialog is not tried as well, whatever the
        // user does there.
        return;
    }
    // Phones without a photo library offer no file choice.
    if (features::on(features::mobile)) return;
    auto retriever = LocalFileRetriever::getInstance();
    if (!retriever) return;
    retriever->retrieveFileLocally(platform::weakly(weak,
                                                    [](Profile2Mediator* self, std::shared_ptr<ByteArray> bytes) {
                                                        if (bytes) self->uploadBackground(bytes->view());
                                                    }),
                                   {{Text("images"), Text("*.jpeg;*.jpg;*.JPG;*.JPEG;*.png;*.PNG")}});
}

void Profile2Mediator::uploadBackground(std::span<const uint8_t> bytes) {
    // Checked before decoding, so a file that arrives after the window has closed costs no work.
    if (!view_) return;
    // Not a picture: nothing is sent and the background stays.
    auto picture = ImageDecoder::decodeOrWarn(bytes, logger(), "the chosen background picture");
    if (picture) uploadBackground(*picture);
}

void Profile2Mediator::uploadBackground(const BitmapData& picture) {
    if (!view_) return;
    // Marks the upload as running before the request goes out. backgroundStored takes the mark
    // away on success, the fault handler in sendBackground on failure.
    view_->componentData.isUploadingBG = true;
    sendBackground(JpegCodec::encode(*fitBackground(picture), BACKGROUND_QUALITY));
}

void Profile2Mediator::sendBackground(std::vector<uint8_t> jpeg) {
    auto service = remote<ProfileService>();
    if (!service) return;
    // A fault is told even when the window has closed meanwhile; only the window's state needs it.
    auto failed = [done = platform::weakly(weakSelf<Profile2Mediator>(),
                                           [](Profile2Mediator* self) {
                                               // The mediator can outlive its view, so the view is
                                               // checked again when the fault arrives.
                                               if (self->view_) self->view_->componentData.isUploadingBG = false;
                                           }),
                   debug = hasPrivilege(SHOW_DEBUG_INFO)](const Value& fault) mutable {
        // Does nothing once the mediator is gone. The message after it uses only the captured flag
        // and the fault, so it does not depend on the mediator.
        done();
        showServerError(debug, fault);
    };
    // The success side is bound weakly, so an answer that comes after the mediator's end is
    // dropped. The bytes are moved into the request, and the vector must not be used afterwards.
    service->setBackground(makeResponder(weakly(&Profile2Mediator::backgroundStored), failed),
                           std::make_shared<ByteArray>(std::move(jpeg)));
}

// The call's result is the new background version. Writing it into the cached full profile matters
// beyond display: onVipPictureUpload reads it next time to decide whether to offer deletion.
void Profile2Mediator::backgroundStored(const Value& event) {
    if (!view_ || !bundle_) return;
    view_->componentData.isUploadingBG = false;
    if (auto full = readOr([&] { return bundle_->profileInfo(); }, nullptr))
        full->setBgPictureVersion(platform::toNumber(platform::resultOf(event)));
}

void Profile2Mediator::deleteVipBackground() {
    if (!view_) return;
    view_->componentData.isUploadingBG = true;
    // The cast makes sure that only the background dialog is closed. If another modal dialog has
    // taken its place, that one stays open.
    if (auto dialog = std::dynamic_pointer_cast<VIPBackgroundImageModalDialog>(currentModalDialog_))
        removeModal(dialog);
    auto service = remote<ProfileService>();
    if (!service) return;
    auto failed = [done = platform::weakly(weakSelf<Profile2Mediator>(),
                                           [](Profile2Mediator* self) {
                                               if (self->view_) self->view_->componentData.isUploadingBG = false;
                                           }),
                   debug = hasPrivilege(SHOW_DEBUG_INFO)](const Value& fault) mutable {
        done();
        showServerError(debug, fault);
    };
    service->deleteBackground(makeResponder(weakly(&Profile2Mediator::backgroundDeleted), failed));
}

void Profile2Mediator::backgroundDeleted() {
    if (!view_ || !bundle_) return;
    view_->componentData.isUploadingBG = false;
    // Version 0 is what hasBackground reads as none, so the next upload request goes straight to
    // the file choice.
    if (auto full = readOr([&] { return bundle_->profileInfo(); }, nullptr)) full->setBgPictureVersion(0);
}

// --- the profile picture

Text Profile2Mediator::imageUploadAndCropName() const {
    // The name starts with this window's own context URI, so the tools of two profile windows do
    // not collide: a window at "x::y" gets "x::y::ImageUploadAndCrop". Without a facade the result
    // is a null text.
    auto context = facade();
    return context ? Text(context->getContextUri().str() + "::ImageUploadAndCrop") : Text();
}

void Profile2Mediator::chooseNewImageHandler() {
    auto context = facade();
    if (!context) return;
    // The tool chooses, crops and uploads the picture itself; one at a time per window.
    const Text name = imageUploadAndCropName();
    // The lookup by name is what keeps the tool single: a second request while its context exists
    // does nothing.
    if (!context->contextExists(name)) context->createContext(name, Text(contexts::ProfileImageCropAndUpload));
}

void Profile2Mediator::deleteProfileImage() {
    if (!view_) return;
    auto dialog = std::make_shared<YesNoModalDialog>();
    // The confirm and title names set next are keys looked up in this bundle, not finished texts.
    dialog->setResourceBundleName(Text(texts::prfile::BUNDLE));
    dialog->setConfirmResourceName(Text(texts::prfile::keys::confirmDeleteImage));
    dialog->setTitleResourceName(Text(texts::prfile::keys::confirmDeleteText));
    dialogListeners_.push_back(
        dialog->addEventListener(Text(YesNoModalDialog::CONFIRM), weakly(&Profile2Mediator::handleDeleteImage)));
    addClosable(dialog);
    addModalProfileDialog(dialog, Text("blackBackgroundWithAlphaDialog"));
}

// Runs once the user has confirmed. The owner deletes through ProfileService, anyone else through
// AdminService, and the busy mark stays until the answer or fault comes back.
void Profile2Mediator::handleDeleteImage() {
    if (!view_ || !model_) return;
    view_->componentData.isDeletingImage = true;
    auto failed = [done = platform::weakly(weakSelf<Profile2Mediator>(),
                                           [](Profile2Mediator* self) {
                                               if (self->view_) self->view_->componentData.isDeletingImage = false;
                                           }),
                   debug = hasPrivilege(SHOW_DEBUG_INFO)](const Value& fault) mutable {
        done();
        // A refusal for lack of rights is told apart by its code and shown as a warning with its
        // reason, whatever the viewer's debug privilege. Other faults take the general path, where
        // the words are hidden from ordinary viewers.
        const Text code = platform::faultCodeOf(fault);
        if (!code.isNull() && code.view() == "IllegalState.InsufficientPrivileges") {
            const Text reason = platform::faultStringOf(fault);
            showError(ErrorLevel::WARNING,
                      Text("deleting image failed : " + (reason.isNull() ? std::string() : reason.str())));
            return;
        }
        showServerError(debug, fault);
    };
    // The owner's call carries no profile id, while the administrator's must name the shown user.
    // The flag bound into each responder tells imageDeleted which way was taken.
    if (view_->componentData.isOwnProfile) {
        if (auto service = remote<ProfileService>())
            service->deleteProfilePhoto(makeResponder(weakly(&Profile2Mediator::imageDeleted, false), failed));
    } else if (auto admin = remote<AdminService>()) {
        admin->deleteProfilePhoto(makeResponder(weakly(&Profile2Mediator::imageDeleted, true), failed),
                                  model_->profileId);
    }
    // The question closes as soon as the request is sent, not when it is answered. The cast spares
    // a dialog of another kind.
    if (auto dialog = std::dynamic_pointer_cast<YesNoModalDialog>(currentModalDialog_)) removeModal(dialog);
}

void Profile2Mediator::imageDeleted(bool byAdministrator) {
    if (!view_ || !bundle_) return;
    view_->componentData.isDeletingImage = false;
    // After deleting the own picture, the cached versions are left alone here; the changes below
    // are for another user's profile only.
    if (!byAdministrator) return;
    // The shown user's placeholder picture shows at once.
    if (auto base = readOr([&] { return bundle_->baseProfileInfo(); }, nullptr)) base->setPictureVersion(0);
    // The base and the full profile are separate cached records and are reset independently, so
    // one that cannot be read does not keep the other from changing.
    if (auto full = readOr([&] { return bundle_->profileInfo(); }, nullptr)) full->setPictureVersion(0);
}

// Copies the picture version from the cached profile to the signed-in user's own one. It must be
// registered for the own profile only, as listenToPictureRequests does, or another user's version
// would be written there. It runs on each property change, not just those of the picture.
void Profile2Mediator::baseProfilePropertyChanged() {
    auto own = authUser_ ? authUser_->profile() : nullptr;
    if (!own || !bundle_) return;
    try {
        if (auto base = readOr([&] { return bundle_->baseProfileInfo(); }, nullptr))
            own->setPictureVersion(base->pictureVersion());
    } catch (const std::exception&) {
        swallow(log(), "the own picture version stays as it was");
    }
}

// --- buying the shown look

void Profile2Mediator::onDirectPurchaseClick(const std::shared_ptr<AvatarStyle>& avatarStyle) {
    // The flag lets one purchase be prepared at a time. It stays set across the asynchronous load,
    // so each way out has to pass through openShopForLook or directPurchaseFailed; otherwise later
    // clicks would be ignored.
    if (directPurchaseIsOpening_ || !model_ || !bundle_) return;
    directPurchaseIsOpening_ = true;
    auto base = readOr([&] { return bundle_->baseProfileInfo(); }, nullptr);
    // The name is fixed now, because the look arrives later; the nickname stands in when the base
    // profile cannot be read.
    directPurchaseName_ = base ? base->name() : model_->nickName;
    if (avatarStyle && avatarStyle->avatarConfigRef()) {
        // Kept as a member so that a repeated read can tell whether it still belongs to the
        // current purchase.
        directPurchaseRef_ = std::make_shared<ObjectRefImpl>(avatarStyle->avatarConfigRef()->uri());
        readDirectPurchaseConfig(directPurchaseRef_);
        return;
    }
    // The look of the user's selected style.
    directPurchaseLoader_ = std::make_shared<AvatarConfigLoader>(model_->profileId);
    auto weak = weakSelf<Profile2Mediator>();
    // Joins the other path again at openShopForLook. The loader is held in a member so that it
    // lives until the answer arrives.
    directPurchaseLoader_->loadSelectedAvatarConfig(
        platform::weakly(weak,
                         [](Profile2Mediator* self, const Value& event) {
                             // The look is the answer's result, read before the call.
                             self->openShopForLook(platform::resultOf(event));
                         }),
        weakly(&Profile2Mediator::directPurchaseFailed));
}

// May run several times for one purchase, since readOrRetry is given this same method to call
// again. A repeat is ignored when the purchase has ended or its reference is no longer the current
// one.
void Profile2Mediator::readDirectPurchaseConfig(const std::shared_ptr<ObjectRefImpl>& ref) {
    if (!directPurchaseIsOpening_ || ref != directPurchaseRef_) return;
    Value config;
    try {
        if (!readOrRetry([&] { config = ref->getData(); }, weakly(&Profile2Mediator::readDirectPurchaseConfig, ref),
                         weakly(&Profile2Mediator::directPurchaseFailed)))
            return;
    } catch (const std::exception&) {
        swallow(log(), "the look's configuration did not load; the user may try again");
        // Swallowing the exception alone would leave the flag set and block further purchases, so
        // the failure path is taken too.
        directPurchaseFailed();
        return;
    }
    openShopForLook(config);
}

// Both ways of loading a look end here. A value that is not an AvatarConfig, null included, counts
// as a failed load.
void Profile2Mediator::openShopForLook(const Value& value) {
    auto config = value.as<AvatarConfig>();
    if (!config) {
        directPurchaseFailed();
        return;
    }
    try {
        config->extract(false);
    } catch (const std::exception&) {
        // The shop asks for the items by sku itself.
        swallow(log(), "the look's items stay unresolved here");
    }
    // Every sku of every slot, each slot in its own order.
    auto skus = std::make_shared<Array>();
    if (const auto& map = config->compressedSkus())
        for (const auto& [slot, list] : map->members().entries()) {
            // A slot's list can come as either of two collection types, so the loop works on a
            // plain pointer to the items of whichever it is.
            const ValueList* items = nullptr;
            if (auto collection = list.as<ArrayCollection>())
                items = &collection->items();
            else if (auto array = list.as<Array>())
                items = &array->items();
            // A slot holding anything else is skipped without giving up the rest of the look.
            if (!items) continue;
            // Values that are not text and empty texts are left out, while repeats are kept: slots
            // holding [a, ""] and [b, a] add a, b, a.
            for (const Value& sku : *items)
                if (sku.isText() && !sku.asText().empty()) skus->push(sku);
        }
    // Name and sex are copied into the callback together with the skus, so it needs nothing from
    // the mediator and is unaffected by the reset below or by a next purchase.
    const Text name = directPurchaseName_;
    const auto sex = config->sex();
    Contexts::resolve({Text(contexts::AvatarShop)}, [skus, name, sex](const std::vector<Value>& proxies) {
        if (auto shop = proxies.empty() ? nullptr : proxies[0].as<CallProxy>())
            IShop::Stub(shop).openShopWithDirectPurchase(skus, name, sex);
    });
    // The purchase counts as finished once the shop has been asked for, without waiting for it to
    // open.
    directPurchaseIsOpening_ = false;
    directPurchaseRef_.reset();
    directPurchaseLoader_.reset();
}

void Profile2Mediator::directPurchaseFailed() {
    // Nothing is shown; a new look purchase can start.
    directPurchaseIsOpening_ = false;
    // Clearing the reference also disarms a repeated read still under way, because its own
    // reference no longer matches.
    directPurchaseRef_.reset();
    directPurchaseLoader_.reset();
}

// --- VIP membership and the user's room

void Profile2Mediator::showPremiumMembership() {
    // When no proxy comes back the request simply ends; the callback captures nothing and so does
    // not depend on this window.
    Contexts::resolve({Text(contexts::PremiumMembership)}, [](const std::vector<Value>& proxies) {
        if (auto membership = proxies.empty() ? nullptr : proxies[0].as<CallProxy>())
            IPremiumMembership::Stub(membership).openPremiumMembershipDialog();
    });
}

void Profile2Mediator::changeToRoom() {
    // The room comes from the shown user's online status. With no status, or one without a room
    // id, the request does nothing.
    auto status = bundle_ ? readOr([&] { return bundle_->onlineStatus(); }, nullptr) : nullptr;
    if (!status || status->isrn().isNull() || status->isrn().empty()) return;
    // Exactly the user's instance of a cloned room, even while the own avatar walks.
    if (auto bus = available<IWorldController>(contexts::WorldBus))
        bus->requestRoomChange(status->isrn(), true, false, false, false, true);
}

// --- the view's requests

void Profile2Mediator::listenToPictureRequests() {
    // The view must already exist, as it is used here unchecked. Each subscription is stored in
    // listeners_ rather than with those of the dialogs, which have a list of their own.
    auto on = [&](const char* type, auto handler) {
        listeners_.push_back(view_->addEventListener(Text(type), handler));
    };
    on("changeToRoom", weakly(&Profile2Mediator::changeToRoom));
    on("chooseNewImage", weakly(&Profile2Mediator::chooseNewImageHandler));
    auto weak = weakSelf<Profile2Mediator>();
    // Each request is stopped even once the mediator is gone.
    on("uploadVIPPicture",
       [then = platform::weakly(weak, &Profile2Mediator::onVipPictureUpload)](Event& event) mutable {
           event.stopPropagation();
           then();
       });
    on("deleteProfileImage",
       [then = platform::weakly(weak, &Profile2Mediator::deleteProfileImage)](Event& event) mutable {
           event.stopPropagation();
           then();
       });
    on("showPremiumMembership",
       [then = platform::weakly(weak, &Profile2Mediator::showPremiumMembership)](Event& event) mutable {
           // The offer is the whole answer: no other handler of the view sees the request.
           event.stopImmediatePropagation();
           then();
       });
    on(profile2::DirectPurchaseEvent::DIRECT_PURCHASE_AVATAR,
       platform::weakly(weak, [](Profile2Mediator* self, Event& event) {
           // An event of another type passes a null style, which onDirectPurchaseClick answers by
           // loading the user's selected look.
           auto* purchase = dynamic_cast<profile2::DirectPurchaseEvent*>(&event);
           self->onDirectPurchaseClick(purchase ? purchase->avatarStyle : nullptr);
       }));
    // What follows is for the owner's window only. A base profile that cannot be read or sends no
    // events is passed over, and the own picture version is then not kept in step.
    if (!isOwnProfile() || !bundle_) return;
    // The own picture version follows the cached own profile.
    if (auto base =
            std::dynamic_pointer_cast<EventDispatcher>(readOr([&] { return bundle_->baseProfileInfo(); }, nullptr)))
        listeners_.push_back(base->addEventListener(Text(platform::PropertyChangeEvent::PROPERTY_CHANGE),
                                                    weakly(&Profile2Mediator::baseProfilePropertyChanged)));
}

}  // namespace kalvo
