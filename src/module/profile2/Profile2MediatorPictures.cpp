// The profile window's picture and shortcut actions: the VIP background of the own profile and
// going to the room the shown user is in.
#include <algorithm>
#include <string>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "core/context/Contexts.h"
#include "core/logging/ErrorLevel.h"
#include "core/profile/UserProfileData.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/ProfileInfo.gen.h"
#include "domain/services/ProfileService.gen.h"
#include "module/profile2/Profile2Mediator.h"
#include "module/profile2/ProfileProxy2.h"
#include "module/profile2/ProfileWindowView.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/geom/Matrix.h"
#include "platform/media/ImageDecoder.h"
#include "platform/remoting/FaultEvent.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/render/JpegCodec.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/value/ByteArray.h"
#include "platform/value/Coerce.h"
#include "platform/value/Pending.h"
#include "uikit/LocalFileRetriever.h"

namespace kalvo {

// Scales by the larger of the two side ratios so that both sides reach the box. If the box were
// 400 by 300, a picture of 1000 by 600 would have ratios 0.4 and 0.5; at 0.5 it becomes 500 by
// 300, dx is -50, and 50 pixels are cut on the left and on the right.
std::shared_ptr<BitmapData> Profile2Mediator::fitBackground(const BitmapData& picture) {
    const double w = picture.width();
    const double h = picture.height();
    // The picture covers the box and is never enlarged; the overflow is cut equally on both sides.
    const double scale = std::min(1.0, std::max(BACKGROUND_WIDTH / w, BACKGROUND_HEIGHT / h));
    // An offset is zero or negative: a side that does not overflow starts at 0.
    const double dx = w * scale > BACKGROUND_WIDTH ? (BACKGROUND_WIDTH - w * scale) / 2 : 0;
    const double dy = h * scale > BACKGROUND_HEIGHT ? (BACKGROUND_HEIGHT - h * scale) / 2 : 0;
    // A side smaller than the box keeps its own length, so the result can be smaller than the box
    // but has no empty margin. The opaque white ground shows through transparent pixels, since
    // JPEG stores no transparency.
    auto canvas = std::make_shared<BitmapData>(static_cast<int>(std::min(w, BACKGROUND_WIDTH)),
                                               static_cast<int>(std::min(h, BACKGROUND_HEIGHT)), true, 0xFFFFFFFF);
    // The bitmap needs a shared picture while the parameter is only a const reference, so the
    // pixels are copied and the caller's picture stays untouched.
    auto source = std::make_shared<BitmapData>(picture.width(), picture.height(), picture.transparent());
    source->copyPixels(picture, picture.rect(), {0, 0});
    platform::Bitmap bitmap(source, true);
    platform::Matrix matrix;
    matrix.scale(scale, scale);
    matrix.translate(dx, dy);
    canvas->draw(bitmap, matrix, nullptr, platform::BlendMode::Normal, nullptr, true);
    return canvas;
}

// Decodes, fits and encodes again, so a PNG also leaves here as JPEG. Exceptions are not caught
// here; uploadBackground() turns them into a message.
std::vector<uint8_t> Profile2Mediator::backgroundJpeg(std::span<const uint8_t> bytes) {
    auto picture = ImageDecoder::decode(bytes);
    return JpegCodec::encode(*fitBackground(*picture), BACKGROUND_QUALITY);
}

void Profile2Mediator::onVipPictureUpload(Event& event) {
    // Keeps the event from travelling on to further ancestors once it is handled here.
    event.stopPropagation();
    retrieveFileLocally();
}

void Profile2Mediator::retrieveFileLocally() {
    auto retriever = LocalFileRetriever::getInstance();
    if (!retriever) return;
    retriever->retrieveFileLocally(
        [weak = weakSelf<Profile2Mediator>()](std::shared_ptr<ByteArray> bytes) {
            // The file may arrive after the mediator is gone, so the callback holds it weakly and
            // locks it for the length of the upload call. Null bytes end the action without a
            // message. The view passed on stays valid because the callback owns the array, and
            // uploadBackground() keeps only its own encoded copy.
            auto self = weak.lock();
            if (self && bytes) self->uploadBackground(bytes->view());
        },
        {{Text("images"), Text("*.jpeg;*.jpg;*.JPG;*.JPEG;*.png;*.PNG")}});
}

void Profile2Mediator::uploadBackground(std::span<const uint8_t> bytes) {
    if (!view_) return;
    std::vector<uint8_t> jpeg;
    try {
        // Converted before the uploading flag is raised, so a file that cannot be decoded leaves
        // the flag as it was.
        jpeg = backgroundJpeg(bytes);
    } catch (const std::exception& e) {
        // Not a picture: nothing is sent, and the user hears why.
        if (auto errors = Contexts::available(contexts::ErrorManager))
            errors->as<IErrorManager>().showErrorText(ErrorLevel::INFO, Text(e.what()));
        return;
    }
    view_->componentData.isUploadingBG = true;
    if (auto service = remote<ProfileService>())
        service->setBackground(responder(&Profile2Mediator::backgroundStored, &Profile2Mediator::backgroundFailed),
                               std::make_shared<ByteArray>(std::move(jpeg)));
}

void Profile2Mediator::backgroundStored(const Value& event) {
    if (!view_ || !bundle_) return;
    view_->componentData.isUploadingBG = false;
    // The service's result is the picture's version number; it goes into the profile info only if
    // the bundle yields one.
    if (auto full = readOr([&] { return bundle_->profileInfo(); }, nullptr))
        full->setBgPictureVersion(platform::toNumber(platform::resultOf(event)));
}

// Only the flag needs the view; the error is shown even when the window's view is already gone.
void Profile2Mediator::backgroundFailed(const Value& fault) {
    if (view_) view_->componentData.isUploadingBG = false;
    const Text message = platform::faultStringOf(fault);
    // The server's own words are shown only to users with the debug privilege: "timeout" becomes
    // "(timeout)". For others, or when there is no message, the detail is an empty text, and the
    // general error still gets its one parameter.
    const std::string detail =
        hasPrivilege("SHOW_DEBUG_INFO") && !message.isNull() && !message.empty() ? "(" + message.str() + ")" : "";
    const Value parameter[] = {Value(Text(detail))};
    if (auto errors = Contexts::available(contexts::ErrorManager))
        errors->as<IErrorManager>().showErrorText(ErrorLevel::INFO,
                                                  platform::ResourceManager::getInstance().getString(
                                                      Text("toolbar"), Text("generalServerError"), Args(parameter, 1)));
}

// Does nothing when there is no bundle, no online status or no isrn to go to, so callers need not
// check first.
void Profile2Mediator::changeToRoom() {
    auto status = bundle_ ? readOr([&] { return bundle_->onlineStatus(); }, nullptr) : nullptr;
    if (!status || status->isrn().isNull() || status->isrn().empty()) return;
    // Exactly the user's instance of a cloned room, even while the own avatar walks.
    if (auto bus = available<IWorldController>(contexts::WorldBus))
        bus->requestRoomChange(status->isrn(), true, false, false, false, true);
}

}  // namespace kalvo
