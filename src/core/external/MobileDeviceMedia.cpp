#include "core/external/MobileDeviceMedia.h"

#include <cmath>
#include <string>

#include "core/adapter/ResourceManagerBundles.h"
#include "platform/events/Event.h"
#include "platform/events/IOErrorEvent.h"
#include "platform/log/Swallow.h"
#include "platform/loop/EventLoop.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Date.h"
#include "platform/value/Runtime.h"
#include "runtime/logging/LogUtil.h"
#include "texts/Texts.gen.h"

namespace kalvo {

namespace {

IKalvoLogger& logger() {
    static const auto log = LogUtil::getLogger("com.kalvo.utils.mobile::MobileDeviceMedia");
    return *log;
}

std::string describeError() {
    return platform::errorStackTrace(std::current_exception());
}

}  // namespace

const char* MobileDevice::toText(PermissionStatus s) {
    switch (s) {
        case PermissionStatus::Granted:
            return "granted";
        case PermissionStatus::WhileInUse:
            return "only_when_in_use";
        case PermissionStatus::Denied:
            return "denied";
        case PermissionStatus::Unknown:
            break;
    }
    return "unknown";
}

MobileDeviceMedia::MobileDeviceMedia(std::shared_ptr<MobileDevice> device, std::shared_ptr<ILocaleBundles> bundles)
    : device_(std::move(device)), bundles_(std::move(bundles)) {
    if (!device_) throw Error(Text("MobileDeviceMedia needs a device"));
}

// --- pictures

bool MobileDeviceMedia::supportsBrowseForImage() {
    return device_->photoLibrarySupported();
}
bool MobileDeviceMedia::supportsTakePicture() {
    return device_->cameraCaptureSupported();
}

std::shared_ptr<MobileDevice::MediaAccess> MobileDeviceMedia::photoLibrary() {
    if (!library_) library_ = device_->makePhotoLibrary();
    return library_;
}

std::shared_ptr<MobileDevice::MediaAccess> MobileDeviceMedia::cameraCapture() {
    if (!capture_) capture_ = device_->makeCameraCapture();
    return capture_;
}

void MobileDeviceMedia::stopListening(const MobileDevice::MediaAccess& access) {
    pickerListeners_.erase(&access);
}

void MobileDeviceMedia::forgetPictureCallbacks() {
    pictureCompletion_ = nullptr;
    pictureCancel_ = nullptr;
}

void MobileDeviceMedia::browseForImage(PictureCallback completion, Callback cancel) {
    auto library = photoLibrary();
    if (!library) {
        // Callers ask supportsBrowseForImage first; a device without a library gives nothing.
        if (cancel) cancel();
        return;
    }
    pick(library, std::move(completion), std::move(cancel), true);
}

void MobileDeviceMedia::takePicture(PictureCallback completion) {
    if (auto capture = cameraCapture()) pick(capture, std::move(completion), nullptr, false);
}

void MobileDeviceMedia::pick(const std::shared_ptr<MobileDevice::MediaAccess>& access, PictureCallback completion,
                             Callback cancel, bool browsing) {
    // One pair of callbacks for both pickers: a new request replaces an earlier one's.
    pictureCompletion_ = std::move(completion);
    pictureCancel_ = std::move(cancel);
    auto weak = weakOf(this);
    std::weak_ptr<MobileDevice::MediaAccess> weakAccess = access;
    PickerListeners& listening = pickerListeners_[access.get()];
    listening.chosen =
        access->onChosen(weakly(weak, [weakAccess](MobileDeviceMedia* self, const MobileDevice::Media& media) {
            auto picker = weakAccess.lock();
            if (!picker) return;
            self->stopListening(*picker);
            self->loadPicture(media);
        }));
    listening.cancel = access->onCancel(weakly(weak, [weakAccess](MobileDeviceMedia* self) {
        auto picker = weakAccess.lock();
        if (!picker) return;
        self->stopListening(*picker);
        self->cancelPicking();
    }));
    startPicking(access, browsing);
}

void MobileDeviceMedia::cancelPicking() {
    // Only browsing has a cancel callback; the camera's cancel tells nobody.
    Callback cancelled = std::move(pictureCancel_);
    forgetPictureCallbacks();
    if (cancelled) cancelled();
}

void MobileDeviceMedia::startPicking(const std::shared_ptr<MobileDevice::MediaAccess>& access, bool browsing) {
    try {
        access->start();
        return;
    } catch (const MobileDevice::PermissionError&) {
        swallow(logger(), "no permission yet: it is asked for below");
    } catch (const std::exception&) {
        logger().warn(Text(std::string(browsing ? "browsing the photo library" : "launching the camera") +
                           " failed: " + describeError()));
        stopListening(*access);
        cancelPicking();
        return;
    }
    auto weak = weakOf(this);
    std::weak_ptr<MobileDevice::MediaAccess> weakAccess = access;
    pickerListeners_[access.get()].permission = access->onPermission(
        weakly(weak, [weakAccess, browsing](MobileDeviceMedia* self, MobileDevice::PermissionStatus status) {
            auto picker = weakAccess.lock();
            if (!picker) return;
            self->pickerListeners_[picker.get()].permission.reset();
            if (MobileDevice::isGranted(status)) {
                self->startPicking(picker, browsing);
                return;
            }
            // Refused: nobody is told, the picture just does not come.
            self->stopListening(*picker);
            self->forgetPictureCallbacks();
        }));
    try {
        access->requestPermission();
    } catch (const std::exception&) {
        logger().debug(Text("asking for the picture permission failed: " + describeError()));
        // The camera's capture screen stays as it is: the user may still cancel it.
        if (!browsing) return;
        stopListening(*access);
        cancelPicking();
    }
}

void MobileDeviceMedia::loadPicture(const MobileDevice::Media& media) {
    // The load calls the completion it was started for, even if a new request comes meanwhile.
    PictureCallback completion = std::move(pictureCompletion_);
    forgetPictureCallbacks();
    loaderListeners_.clear();
    auto loader = std::make_shared<Loader>();
    pictureLoader_ = loader;
    if (!media.async) {
        loader->loadBytes(media.bytes);
        if (completion) completion(loader);
        return;
    }
    auto weak = weakOf(this);
    std::weak_ptr<Loader> weakLoader = loader;
    auto& info = *loader->contentLoaderInfo();
    loaderListeners_.push_back(info.addEventListener(
        Text(Event::COMPLETE), weakly(weak, [weakLoader, completion](MobileDeviceMedia* self, Event&) {
            auto done = weakLoader.lock();
            if (!done) return;
            self->loaderListeners_.clear();
            if (completion) completion(done);
        })));
    // Nobody is told of a failed picture: it just does not come.
    loaderListeners_.push_back(
        info.addEventListener(Text(platform::IOErrorEvent::IO_ERROR), weakly(weak, &MobileDeviceMedia::pictureFailed)));
    loader->loadBytes(media.bytes);
}

void MobileDeviceMedia::pictureFailed() {
    loaderListeners_.clear();
}

// --- permissions

MobileDeviceMedia::Kept MobileDeviceMedia::takeKept() {
    Kept kept = kept_ ? std::move(*kept_) : Kept{};
    kept_.reset();
    return kept;
}

void MobileDeviceMedia::requestWebcamPermissions(Callback granted, Callback denied) {
    if (MobileDevice::isGranted(device_->microphonePermission())) {
        requestCameraPermission(std::move(granted), std::move(denied));
        return;
    }
    kept_ = Kept{std::move(granted), std::move(denied)};
    try {
        microphone_ = device_->defaultMicrophone();
        if (!microphone_) throw Error(Text("the device has no microphone"));
        microphoneAnswer_ = microphone_->onPermission(weakly(this, &MobileDeviceMedia::onMicrophoneAnswer));
        microphone_->requestPermission();
    } catch (const std::exception&) {
        logger().debug(Text("asking for the microphone permission failed: " + describeError()));
        microphoneAnswer_.reset();
        if (Callback refused = takeKept().denied) refused();
    }
}

void MobileDeviceMedia::onMicrophoneAnswer(MobileDevice::PermissionStatus status) {
    microphoneAnswer_.reset();
    Kept kept = takeKept();
    if (MobileDevice::isGranted(status)) {
        requestCameraPermission(std::move(kept.granted), std::move(kept.denied));
    } else if (kept.denied) {
        kept.denied();
    }
}

void MobileDeviceMedia::requestCameraPermission(Callback granted, Callback denied) {
    if (MobileDevice::isGranted(device_->cameraPermission())) {
        if (granted) granted();
        return;
    }
    kept_ = Kept{std::move(granted), std::move(denied)};
    std::optional<std::vector<std::string>> names;
    std::shared_ptr<MobileDevice::PermissionSource> camera;
    try {
        names = device_->cameraNames();
        if (names && !names->empty()) {
            camera = device_->cameraByName(names->back());
            if (!camera) camera = device_->cameraAt(names->size() - 1);
        }
        if (!camera) camera = device_->defaultCamera();
        if (!camera) throw Error(Text("the device has no camera"));
        // Replaces the listener on an earlier camera.
        cameraAnswer_ = camera->onPermission(weakly(this, &MobileDeviceMedia::onCameraAnswer));
    } catch (const std::exception&) {
        warnNoCamera(names, camera ? camera->describe() : std::string("null"));
        if (camera && camera == camera_) cameraAnswer_.reset();
        if (Callback refused = takeKept().denied) refused();
        return;
    }
    camera_ = camera;
    try {
        camera->requestPermission();
    } catch (const std::exception&) {
        logger().debug(Text("asking for the camera permission failed: " + describeError()));
        cameraAnswer_.reset();
        if (Callback refused = takeKept().denied) refused();
        return;
    }
    if (!kept_) return;  // answered while asking
    // The answer may never come when the user leaves for the system settings: the return to the
    // client decides then. Watched a moment later, so the asking itself does not count.
    auto weak = weakOf(this);
    EventLoop& loop = EventLoop::current();
    activationTimer_ = loop.setTimeout(kActivationDelayMs, weakly(weak, [weak](MobileDeviceMedia* self) {
                                           self->activation_ =
                                               self->device_->onActivate(weakly(weak, &MobileDeviceMedia::onActivated));
                                       }));
}

void MobileDeviceMedia::warnNoCamera(const std::optional<std::vector<std::string>>& names, const std::string& camera) {
    std::string list = "null";
    if (names) {
        list = "[";
        for (std::size_t i = 0; i < names->size(); ++i) list += (i ? "," : "") + (*names)[i];
        list += "]";
    }
    const ValueList values{Value(Text(MobileDevice::toText(device_->cameraPermission()))), Value(Text(list)),
                           Value(Text(camera)), Value(Text(describeError()))};
    logger().warn(Text("Error at get a device camera; permission status: {0}, camera names: {1}, camera instance: "
                       "{2}\n{3}"),
                  values);
}

void MobileDeviceMedia::stopActivationWatch() {
    activationTimer_.reset();
    activation_.reset();
}

void MobileDeviceMedia::onCameraAnswer(MobileDevice::PermissionStatus status) {
    cameraAnswer_.reset();
    stopActivationWatch();
    if (!kept_) return;
    Kept kept = takeKept();
    Callback decided = MobileDevice::isGranted(status) ? std::move(kept.granted) : std::move(kept.denied);
    if (decided) decided();
}

void MobileDeviceMedia::onActivated() {
    stopActivationWatch();
    if (!kept_) return;
    Kept kept = takeKept();
    Callback decided =
        MobileDevice::isGranted(device_->cameraPermission()) ? std::move(kept.granted) : std::move(kept.denied);
    if (decided) decided();
}

// --- date

Text MobileDeviceMedia::label(const char* key, const char* fallback) {
    if (!bundles_) bundles_ = ResourceManagerBundles::create();
    Text text = bundles_->getString(Text(texts::toolbar::BUNDLE), Text(key), Value::null(), Value());
    return text.isNull() ? Text(fallback) : text;
}

void MobileDeviceMedia::requestDate(std::shared_ptr<IResponder> responder, const Text& title,
                                    std::optional<double> year, std::optional<double> month,
                                    std::optional<double> day) {
    if (dateDialog_) {
        if (responder) fault(*responder, kUnavailable, kUnavailableText);
        return;
    }
    MobileDevice::DateDialogOptions options;
    options.title = title;
    options.acceptLabel = label("generalContinue", "Continue");
    options.cancelLabel = label("generalCancel", "Cancel");
    auto dialog = device_->makeDateDialog(options);
    if (!dialog) {
        if (responder) fault(*responder, kUnsupported, kUnsupportedText);
        return;
    }
    dateDialog_ = dialog;
    dateResponder_ = std::move(responder);
    if (year) {
        dialog->setDate(static_cast<int32_t>(std::trunc(*year)), static_cast<int32_t>(std::trunc(month.value_or(0))),
                        static_cast<int32_t>(std::trunc(day.value_or(1))));
    }
    dateSelect_ = dialog->onSelect(weakly(this, &MobileDeviceMedia::onDateSelected));
    dateClose_ = dialog->onClose(weakly(this, &MobileDeviceMedia::onDateClosed));
    dialog->show();
}

void MobileDeviceMedia::closeDateDialog() {
    auto dialog = std::move(dateDialog_);
    dateDialog_.reset();
    if (!dialog) return;
    dateSelect_.reset();
    dateClose_.reset();
    dialog->dispose();
}

void MobileDeviceMedia::onDateSelected(double timeMs) {
    closeDateDialog();
    auto responder = std::move(dateResponder_);
    if (responder) answer(*responder, Value(std::static_pointer_cast<Object>(std::make_shared<Date>(timeMs))));
}

void MobileDeviceMedia::onDateClosed() {
    closeDateDialog();
    auto responder = std::move(dateResponder_);
    if (responder) fault(*responder, kCancelled, kCancelledText);
    // The native dialog brought the system bars back.
    if (device_->isAndroid()) device_->restoreImmersiveFullScreen();
    device_->hideStatusBar();
}

// --- sign-on token

void MobileDeviceMedia::requestFirebaseToken(std::shared_ptr<IResponder> responder) {
    if (!device_->hasFirebaseSignOn()) {
        if (responder) fault(*responder, kTokenFault, kTokenUnsupportedText);
        return;
    }
    if (responder) tokenWaiters_.push_back(std::move(responder));
    if (token_) {
        onToken(token_);
        return;
    }
    if (fetchingToken_) return;
    fetchingToken_ = true;
    device_->fetchFirebaseToken(false, weakly(this, &MobileDeviceMedia::onToken));
}

void MobileDeviceMedia::onToken(std::optional<Text> token) {
    fetchingToken_ = false;
    // Answered ones leave the list, so a later request does not answer them again.
    auto waiting = std::move(tokenWaiters_);
    tokenWaiters_.clear();
    if (token) token_ = token;
    for (const auto& responder : waiting) {
        if (token)
            answer(*responder, Value(*token));
        else
            fault(*responder, kTokenFault, kTokenFailedText);
    }
}

}  // namespace kalvo
