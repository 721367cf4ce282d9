#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/value/Error.h"
#include "platform/value/Text.h"

namespace kalvo {

// The mobile device's own services, as MobileDeviceMedia drives them. The phone build plays it
// with the operating system's services; tests with a scriptable fake. Each "on..." slot is the
// client's listener: set while the client listens, empty otherwise; the device calls a copy of a
// slot, and only while it is set (the client may clear or replace it from inside the call). Calls that fail throw;
// PermissionError when the lack of a permission is why.
class MobileDevice {
public:
    enum class PermissionStatus { Unknown, Granted, WhileInUse, Denied };
    static bool isGranted(PermissionStatus s) {
        return s == PermissionStatus::Granted || s == PermissionStatus::WhileInUse;
    }
    // "granted", "only_when_in_use", "denied", "unknown".
    static const char* toText(PermissionStatus s);

    class PermissionError : public Error {
    public:
        using Error::Error;
    };

    // A picture the user chose. Asynchronous media is still being read by the device: the
    // client waits for its loader to finish before handing it on.
    struct Media {
        bool async = false;
        std::vector<uint8_t> bytes;
    };

    // The photo library (browsing) or the camera's still-image capture screen.
    class MediaAccess {
    public:
        virtual ~MediaAccess() = default;
        // Starts browsing or launches the camera.
        virtual void start() = 0;
        virtual void requestPermission() = 0;
        std::function<void(const Media&)> onChosen;
        std::function<void()> onCancel;
        std::function<void(PermissionStatus)> onPermission;
    };

    // A microphone or a camera, as far as its permission goes.
    class PermissionSource {
    public:
        virtual ~PermissionSource() = default;
        virtual void requestPermission() = 0;
        virtual std::string describe() const = 0;
        std::function<void(PermissionStatus)> onPermission;
    };

    struct DateDialogOptions {
        std::string mode = "date";
        Text title;
        std::string theme = "light";
        Text acceptLabel;
        Text cancelLabel;
    };
    class DateDialog {
    public:
        virtual ~DateDialog() = default;
        // month from 0.
        virtual void setDate(int32_t year, int32_t month, int32_t day) = 0;
        virtual void show() = 0;
        virtual void dispose() = 0;
        std::function<void(double timeMs)> onSelect;
        std::function<void()> onClose;
    };

    virtual ~MobileDevice() = default;

    // Photo library and camera capture; null when the device has none.
    virtual bool photoLibrarySupported() = 0;
    virtual std::shared_ptr<MediaAccess> makePhotoLibrary() = 0;
    virtual bool cameraCaptureSupported() = 0;
    virtual std::shared_ptr<MediaAccess> makeCameraCapture() = 0;

    virtual PermissionStatus microphonePermission() = 0;
    virtual std::shared_ptr<PermissionSource> defaultMicrophone() = 0;
    virtual PermissionStatus cameraPermission() = 0;
    // The names of the cameras, or none when the device does not list them.
    virtual std::optional<std::vector<std::string>> cameraNames() = 0;
    virtual std::shared_ptr<PermissionSource> cameraByName(const std::string& name) = 0;
    virtual std::shared_ptr<PermissionSource> cameraAt(std::size_t index) = 0;
    virtual std::shared_ptr<PermissionSource> defaultCamera() = 0;
    // The application came back to the foreground.
    std::function<void()> onActivate;

    // Null when the device can build no native date dialog.
    virtual std::shared_ptr<DateDialog> makeDateDialog(const DateDialogOptions& options) = 0;
    virtual bool isAndroid() = 0;
    // Immersive full screen without the display cut-out (Android).
    virtual void restoreImmersiveFullScreen() = 0;
    virtual void hideStatusBar() = 0;

    virtual bool hasFirebaseSignOn() = 0;
    // Asks the signed-in Firebase user for its ID token; done is called once, with the token or
    // with none on failure.
    virtual void fetchFirebaseToken(bool forceRefresh, std::function<void(std::optional<Text> token)> done) = 0;
};

}  // namespace kalvo
