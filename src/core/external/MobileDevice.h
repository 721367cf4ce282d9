#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/util/Listeners.h"
#include "platform/value/Error.h"
#include "platform/value/Value.h"

namespace kalvo {

// The mobile device's own services, as MobileDeviceMedia drives them. The phone build plays it
// with the operating system's services; tests with a scriptable fake. Each "on..." registration
// is a listener of the client, kept while its Subscription is (the client may drop it from inside
// the call); the device tells its listeners through the protected notifications. Calls that fail
// throw; PermissionError when the lack of a permission is why.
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
        [[nodiscard]] Subscription onChosen(std::function<void(const Media&)> listener) {
            return chosen_.add(std::move(listener));
        }
        [[nodiscard]] Subscription onCancel(std::function<void()> listener) { return cancel_.add(std::move(listener)); }
        [[nodiscard]] Subscription onPermission(std::function<void(PermissionStatus)> listener) {
            return permission_.add(std::move(listener));
        }
        bool hasListeners() const { return !chosen_.empty() || !cancel_.empty() || !permission_.empty(); }

    protected:
        void chosen(const Media& media) const { chosen_.notify(media); }
        void cancelled() const { cancel_.notify(); }
        void permissionAnswered(PermissionStatus status) const { permission_.notify(status); }

    private:
        Listeners<const Media&> chosen_;
        Listeners<> cancel_;
        Listeners<PermissionStatus> permission_;
    };

    // A microphone or a camera, as far as its permission goes.
    class PermissionSource {
    public:
        virtual ~PermissionSource() = default;
        virtual void requestPermission() = 0;
        virtual std::string describe() const = 0;
        [[nodiscard]] Subscription onPermission(std::function<void(PermissionStatus)> listener) {
            return permission_.add(std::move(listener));
        }

    protected:
        void permissionAnswered(PermissionStatus status) const { permission_.notify(status); }

    private:
        Listeners<PermissionStatus> permission_;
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
        [[nodiscard]] Subscription onSelect(std::function<void(double timeMs)> listener) {
            return select_.add(std::move(listener));
        }
        [[nodiscard]] Subscription onClose(std::function<void()> listener) { return close_.add(std::move(listener)); }

    protected:
        void selected(double timeMs) const { select_.notify(timeMs); }
        void closed() const { close_.notify(); }

    private:
        Listeners<double> select_;
        Listeners<> close_;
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
    [[nodiscard]] Subscription onActivate(std::function<void()> listener) { return activate_.add(std::move(listener)); }
    bool hasActivateListeners() const { return !activate_.empty(); }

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

protected:
    void activated() const { activate_.notify(); }

private:
    Listeners<> activate_;
};

}  // namespace kalvo
