/*
 * Holds the runtime's device media and supplies the base behaviour for devices without such
 * features. Requests that take a responder are refused through fault(), which like answer() wraps
 * its content in an event and calls the responder before returning.
 */
#include "core/external/DeviceMedia.h"

#include "platform/remoting/FaultEvent.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/value/PerRuntime.h"

namespace kalvo {

namespace {

// The per-runtime slot of instance(), kept alive by the runtime.
struct DeviceMediaSlot {
    std::shared_ptr<DeviceMedia> media;
};

DeviceMediaSlot& slot() {
    return platform::perRuntime<DeviceMediaSlot>();
}

}  // namespace

std::shared_ptr<DeviceMedia> DeviceMedia::instance() {
    return slot().media;
}

void DeviceMedia::setInstance(std::shared_ptr<DeviceMedia> media) {
    // Replaces whatever was installed before; a null pointer leaves the runtime without device
    // media.
    slot().media = std::move(media);
}

// None of the callbacks is called here, not even cancel or denied. A caller that waits for one
// must ask the matching "supports" or "canRequest" question first.
void DeviceMedia::browseForImage(PictureCallback, Callback) {}
void DeviceMedia::takePicture(PictureCallback) {}
void DeviceMedia::requestWebcamPermissions(Callback, Callback) {}
void DeviceMedia::requestCameraPermission(Callback, Callback) {}

void DeviceMedia::requestDate(std::shared_ptr<IResponder> responder, const Text&, std::optional<double>,
                              std::optional<double>, std::optional<double>) {
    // fault() takes a reference, so a missing responder has to be caught here.
    if (responder) fault(*responder, kUnsupported, kUnsupportedText);
}

void DeviceMedia::requestFirebaseToken(std::shared_ptr<IResponder> responder) {
    if (responder) fault(*responder, kTokenFault, kTokenUnsupportedText);
}

void DeviceMedia::fault(IResponder& responder, const char* code, const char* text) {
    auto event =
        std::make_shared<FaultEvent>(std::make_shared<platform::Fault>(Text(code), Text(text)), nullptr, nullptr);
    responder.fault(Value(std::static_pointer_cast<Object>(event)));
}

void DeviceMedia::answer(IResponder& responder, Value value) {
    auto event = std::make_shared<ResultEvent>(std::move(value), nullptr, nullptr);
    responder.result(Value(std::static_pointer_cast<Object>(event)));
}

}  // namespace kalvo
