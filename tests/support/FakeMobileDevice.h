/*
 * Plays the phone's side of media picking, permissions, date dialogs and the sign-on token. The
 * client calls the overridden methods, which count or log some of the calls and return the fields
 * a test has set beforehand. The test then calls the short methods of its own, such as choose,
 * answer or finishTokenFetch, to hand the outcome to the inherited notifiers or to a stored
 * callback. The device owns its sources by shared pointer, so the test and the client work on the
 * same objects.
 */
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/external/MobileDevice.h"

namespace kalvo::testing {

// A mobile device that a test plays: it records what the client asks, answers at once where
// the test scripted it, and otherwise waits for the test to tell the client's listeners.
class FakeMobileDevice : public MobileDevice {
public:
    using Status = PermissionStatus;

    // The photo library or the camera capture screen.
    class FakeAccess : public MediaAccess {
    public:
        int starts = 0;
        int permissionRequests = 0;
        // start() fails for lack of permission while this is false.
        bool permitted = true;
        bool requestFails = false;
        void start() override {
            // Counted before the check, so a refused start is in the total: one refused and one
            // permitted start leave starts at 2.
            ++starts;
            if (!permitted) throw PermissionError(Text("permission not granted"));
        }
        void requestPermission() override {
            ++permissionRequests;
            if (requestFails) throw Error(Text("cannot ask"));
        }
        bool listening() const { return hasListeners(); }
        void choose(Media media) { chosen(media); }
        void cancel() { cancelled(); }
        // Passes the status on and leaves permitted as it is; a test that grants access sets that
        // field too before the client starts again.
        void answer(Status s) { permissionAnswered(s); }
    };

    class FakeSource : public PermissionSource {
    public:
        // The parameter hides the field of the same name, so std::move(name) takes from the
        // parameter.
        explicit FakeSource(std::string name) : name(std::move(name)) {}
        std::string name;
        int permissionRequests = 0;
        bool requestFails = false;
        void requestPermission() override {
            ++permissionRequests;
            if (requestFails) throw Error(Text("cannot ask"));
        }
        std::string describe() const override { return "[camera " + name + "]"; }
        void answer(Status s) { permissionAnswered(s); }
    };

    class FakeDateDialog : public DateDialog {
    public:
        DateDialogOptions options;
        // Empty until setDate is called, then year, month and day in that order, as passed.
        std::optional<std::vector<int32_t>> presetDate;
        bool shown = false;
        bool disposed = false;
        void setDate(int32_t y, int32_t m, int32_t d) override { presetDate = std::vector<int32_t>{y, m, d}; }
        void show() override { shown = true; }
        void dispose() override { disposed = true; }
        void select(double timeMs) { selected(timeMs); }
        void close() { closed(); }
    };

    // --- what the test sets
    std::shared_ptr<FakeAccess> library = std::make_shared<FakeAccess>();
    std::shared_ptr<FakeAccess> capture = std::make_shared<FakeAccess>();
    Status microphoneStatus = Status::Unknown;
    std::shared_ptr<FakeSource> microphone = std::make_shared<FakeSource>("microphone");
    Status cameraStatus = Status::Unknown;
    // Returned as it stands and not derived from cameras; a test that needs names and sources to
    // agree fills both. Unset and an empty list are different answers.
    std::optional<std::vector<std::string>> cameraList;
    std::vector<std::shared_ptr<FakeSource>> cameras;  // by position, found by name too
    std::shared_ptr<FakeSource> defaultCam = std::make_shared<FakeSource>("default");
    bool canMakeDateDialog = true;
    bool android = false;
    bool firebase = true;

    // --- what the client did
    std::vector<std::string> events;
    std::vector<std::shared_ptr<FakeDateDialog>> dialogs;
    std::vector<std::function<void(std::optional<Text>)>> tokenFetches;  // waiting, in order
    int libraryMade = 0;
    int captureMade = 0;

    bool photoLibrarySupported() override { return true; }
    std::shared_ptr<MediaAccess> makePhotoLibrary() override {
        ++libraryMade;
        return library;
    }
    bool cameraCaptureSupported() override { return true; }
    std::shared_ptr<MediaAccess> makeCameraCapture() override {
        ++captureMade;
        return capture;
    }
    PermissionStatus microphonePermission() override { return microphoneStatus; }
    std::shared_ptr<PermissionSource> defaultMicrophone() override { return microphone; }
    PermissionStatus cameraPermission() override { return cameraStatus; }
    std::optional<std::vector<std::string>> cameraNames() override { return cameraList; }
    std::shared_ptr<PermissionSource> cameraByName(const std::string& name) override {
        // The first match wins when two cameras share a name, and null entries are skipped.
        for (auto& c : cameras)
            if (c && c->name == name) return c;
        return nullptr;
    }
    std::shared_ptr<PermissionSource> cameraAt(std::size_t index) override {
        // With two cameras, index 1 gives the second and index 2 gives null.
        return index < cameras.size() ? cameras[index] : nullptr;
    }
    std::shared_ptr<PermissionSource> defaultCamera() override { return defaultCam; }
    std::shared_ptr<DateDialog> makeDateDialog(const DateDialogOptions& options) override {
        // A refused dialog leaves no entry in dialogs.
        if (!canMakeDateDialog) return nullptr;
        auto d = std::make_shared<FakeDateDialog>();
        d->options = options;
        dialogs.push_back(d);
        return d;
    }
    bool isAndroid() override { return android; }
    void restoreImmersiveFullScreen() override { events.push_back("immersive"); }
    void hideStatusBar() override { events.push_back("hideStatusBar"); }
    bool hasFirebaseSignOn() override { return firebase; }
    void fetchFirebaseToken(bool forceRefresh, std::function<void(std::optional<Text>)> done) override {
        // The callback is only stored here, so the client stays waiting until finishTokenFetch
        // runs it.
        events.push_back(forceRefresh ? "fetchToken forced" : "fetchToken");
        tokenFetches.push_back(std::move(done));
    }

    // Ends the oldest waiting token fetch.
    void finishTokenFetch(std::optional<Text> token) {
        // At least one fetch must be waiting. The callback leaves the list before it runs, because
        // it may ask for another token and so append to the same vector.
        auto done = std::move(tokenFetches.front());
        tokenFetches.erase(tokenFetches.begin());
        done(std::move(token));
    }
    void activate() { activated(); }
};

}  // namespace kalvo::testing
