#pragma once

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "core/adapter/ILocaleBundles.h"
#include "core/external/DeviceMedia.h"
#include "core/external/MobileDevice.h"
#include "platform/util/Subscription.h"

namespace kalvo {

// The device media of the mobile application: every request served through the device.
// Made with std::make_shared (the device's listeners hold it weakly).
class MobileDeviceMedia : public DeviceMedia, public std::enable_shared_from_this<MobileDeviceMedia> {
public:
    static constexpr const char* kUnavailable = "Unavailable";
    static constexpr const char* kUnavailableText =
        "this operation isn't available due to another operation still in progress";
    static constexpr const char* kCancelled = "Cancelled";
    static constexpr const char* kCancelledText = "User cancelled the operation";
    static constexpr const char* kTokenFailedText = "the sign-on token could not be fetched";
    static constexpr int64_t kActivationDelayMs = 100;

    // bundles: where the date dialog's button labels come from; the runtime's locale bundles
    // when null.
    explicit MobileDeviceMedia(std::shared_ptr<MobileDevice> device, std::shared_ptr<ILocaleBundles> bundles = nullptr);

    bool supportsBrowseForImage() override;
    void browseForImage(PictureCallback completion, Callback cancel = nullptr) override;
    bool supportsTakePicture() override;
    void takePicture(PictureCallback completion) override;
    bool canRequestWebcamPermissions() override { return true; }
    void requestWebcamPermissions(Callback granted, Callback denied) override;
    void requestCameraPermission(Callback granted, Callback denied) override;
    void requestDate(std::shared_ptr<IResponder> responder, const Text& title,
                     std::optional<double> year = std::nullopt, std::optional<double> month = std::nullopt,
                     std::optional<double> day = std::nullopt) override;
    // One fetch serves every request made while it runs; a received token answers every later
    // request at once. A failed fetch faults every waiting request, and the next one fetches again.
    void requestFirebaseToken(std::shared_ptr<IResponder> responder) override;

    // The loader of the picture being delivered (the last one started).
    const std::shared_ptr<Loader>& pictureLoader() const { return pictureLoader_; }

private:
    struct Kept {
        Callback granted;
        Callback denied;
    };
    struct PickerListeners {
        Subscription chosen;
        Subscription cancel;
        Subscription permission;
    };

    std::shared_ptr<MobileDevice::MediaAccess> photoLibrary();
    std::shared_ptr<MobileDevice::MediaAccess> cameraCapture();
    // browsing: the photo library (with its cancel callback), else the camera.
    void pick(const std::shared_ptr<MobileDevice::MediaAccess>& access, PictureCallback completion, Callback cancel,
              bool browsing);
    void startPicking(const std::shared_ptr<MobileDevice::MediaAccess>& access, bool browsing);
    void cancelPicking();
    void stopListening(const MobileDevice::MediaAccess& access);
    void forgetPictureCallbacks();
    void loadPicture(const MobileDevice::Media& media);

    // The kept permission callbacks, taken out (and so forgotten) in one go.
    Kept takeKept();
    void onMicrophoneAnswer(MobileDevice::PermissionStatus status);
    void onCameraAnswer(MobileDevice::PermissionStatus status);
    void onActivated();
    void stopActivationWatch();
    void warnNoCamera(const std::optional<std::vector<std::string>>& names, const std::string& camera);

    void closeDateDialog();
    void onDateSelected(double timeMs);
    void onDateClosed();
    Text label(const char* key, const char* fallback);

    void onToken(std::optional<Text> token);

    std::shared_ptr<MobileDevice> device_;
    std::shared_ptr<ILocaleBundles> bundles_;

    std::shared_ptr<MobileDevice::MediaAccess> library_;
    std::shared_ptr<MobileDevice::MediaAccess> capture_;
    std::map<const MobileDevice::MediaAccess*, PickerListeners> pickerListeners_;
    std::shared_ptr<Loader> pictureLoader_;
    std::vector<Subscription> loaderListeners_;
    void pictureFailed();
    PictureCallback pictureCompletion_;
    Callback pictureCancel_;

    std::optional<Kept> kept_;
    std::shared_ptr<MobileDevice::PermissionSource> microphone_;
    std::shared_ptr<MobileDevice::PermissionSource> camera_;
    Subscription microphoneAnswer_;
    Subscription cameraAnswer_;
    Subscription activation_;
    Subscription activationTimer_;

    std::shared_ptr<MobileDevice::DateDialog> dateDialog_;
    Subscription dateSelect_;
    Subscription dateClose_;
    std::shared_ptr<IResponder> dateResponder_;

    std::optional<Text> token_;
    bool fetchingToken_ = false;
    std::vector<std::shared_ptr<IResponder>> tokenWaiters_;
};

}  // namespace kalvo
