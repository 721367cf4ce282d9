#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "platform/media/Loader.h"
#include "platform/value/Responder.h"

namespace kalvo {

// What features ask of the device: pictures from the photo library or the camera, camera and
// microphone access, a date from a native picker, the sign-on token of the device's Firebase
// account. This base supports nothing: every "supports" question is false, the picture and
// permission requests do nothing, and the date and token requests fault at once. The mobile
// application installs a MobileDeviceMedia; elsewhere instance() may stay null.
class DeviceMedia {
public:
    // Receives the loader of the picture; callers read its content as the picture's bitmap.
    using PictureCallback = std::function<void(const std::shared_ptr<Loader>& loader)>;
    using Callback = std::function<void()>;

    static constexpr const char* kUnsupported = "Unsupported";
    static constexpr const char* kUnsupportedText = "This operation is unsupported on this kind of device";
    static constexpr const char* kTokenFault = "fault";
    static constexpr const char* kTokenUnsupportedText = "unsupported";

    virtual ~DeviceMedia() = default;

    // The device media of the current runtime, or null; set once at start-up.
    static std::shared_ptr<DeviceMedia> instance();
    static void setInstance(std::shared_ptr<DeviceMedia> media);

    virtual bool supportsBrowseForImage() { return false; }
    virtual void browseForImage(PictureCallback completion, Callback cancel = nullptr);
    virtual bool supportsTakePicture() { return false; }
    virtual void takePicture(PictureCallback completion);
    virtual bool canRequestWebcamPermissions() { return false; }
    // Microphone, then camera.
    virtual void requestWebcamPermissions(Callback granted, Callback denied);
    virtual void requestCameraPermission(Callback granted, Callback denied);
    // The chosen date as a Date result. Here: fault kUnsupported, only when a responder is given.
    virtual void requestDate(std::shared_ptr<IResponder> responder, const Text& title,
                             std::optional<double> year = std::nullopt, std::optional<double> month = std::nullopt,
                             std::optional<double> day = std::nullopt);
    // The token text as the result. Here: fault kTokenFault, kTokenUnsupportedText.
    virtual void requestFirebaseToken(std::shared_ptr<IResponder> responder);

    // A fault event with code and text, handed to the responder's fault callback.
    static void fault(IResponder& responder, const char* code, const char* text);
    // A result event carrying value, handed to the responder's result callback.
    static void answer(IResponder& responder, Value value);
};

}  // namespace kalvo
