/*
 * Drives the device media services against a fake mobile device: a test starts a request, plays
 * the device's answer by hand, and compares what the callbacks or responders recorded. Time stands
 * on a manual clock, so delays pass when a test advances the loop. The plain base class is checked
 * for its refusals first, then the mobile one for tokens, camera and microphone permission, date
 * dialogs and picture sources. Much of the checking concerns requests that can be answered twice,
 * late or not at all, where a caller must not hear more than one outcome. The last tests cover the
 * app rating conditions and their delivery through a context.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/TypeBridge.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "core/bridges/CoreTypeBridges.h"
#include "core/external/AppRatingCondition.h"
#include "core/external/DeviceMedia.h"
#include "core/external/MobileDeviceMedia.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/ManualClock.h"
#include "platform/remoting/FaultEvent.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/value/Coerce.h"
#include "platform/value/Date.h"
#include "platform/value/Runtime.h"
#include "support/FakeMobileDevice.h"
#include "support/PictureBytes.h"
#include "support/client/CoreTest.h"
#include "support/client/LogTestSupport.h"

namespace kalvo {
namespace {

using testing::FakeMobileDevice;
using Status = MobileDevice::PermissionStatus;

// What one responder heard, as "result <text>" or "fault <code>: <text>".
struct Heard {
    std::vector<std::string> lines;
    // The handlers hold a raw pointer to this object, so a Heard has to outlive the request it
    // listens to.
    std::shared_ptr<IResponder> responder() {
        return makeResponder(
            [this](const Value& v) {
                // The answer may arrive wrapped in a ResultEvent or as the bare value; both end up
                // as the same kind of line.
                auto event = v.as<ResultEvent>();
                const Value& r = event ? event->result : v;
                // Dates are recorded as their whole time value, which keeps the expected text
                // independent of date formatting.
                if (auto date = r.as<Date>())
                    lines.push_back("result date " + std::to_string(static_cast<int64_t>(date->time())));
                else
                    lines.push_back("result " + toDisplayText(r).str());
            },
            [this](const Value& v) {
                // A fault of another type is still recorded, as "fault ?", so it cannot pass
                // unnoticed as silence.
                auto event = v.as<FaultEvent>();
                lines.push_back(event
                                    ? "fault " + event->fault->faultCode.str() + ": " + event->fault->faultString.str()
                                    : std::string("fault ?"));
            });
    }
};

class DeviceMediaTest : public ::testing::Test {
protected:
    // The members below are initialised before this body runs, so the loop and the log target
    // already exist when they are hooked up.
    DeviceMediaTest() {
        EventLoop::install(runtime, loop);
        Log::instance().addTarget(logs);
    }
    // Each call makes a new media with no token or open dialog of its own, while the device stays
    // shared. The bundles are read at this moment, so a test that needs labels must set them
    // before calling.
    std::shared_ptr<MobileDeviceMedia> mobile() {
        auto media = std::make_shared<MobileDeviceMedia>(device, bundles);
        return media;
    }
    // The text is copied into the callback, and calls keeps the order in which callbacks ran. One
    // entry per expected outcome also exposes a callback that ran twice.
    DeviceMedia::Callback note(std::string what) {
        return [this, what] { calls.push_back(what); };
    }

    Runtime runtime;
    std::shared_ptr<EventLoop> loop = std::make_shared<EventLoop>(std::make_shared<ManualClock>(), 1);
    std::shared_ptr<testing::RecordingTarget> logs = std::make_shared<testing::RecordingTarget>();
    std::shared_ptr<FakeMobileDevice> device = std::make_shared<FakeMobileDevice>();
    std::shared_ptr<ILocaleBundles> bundles;  // set by the date tests
    std::vector<std::string> calls;
};

// The base answers the two kinds of request differently. Picture and permission calls do nothing,
// with neither the granted nor the denied callback run, so a caller has to ask the supports and
// can-request methods first. Date and token requests fault before the call returns.
TEST_F(DeviceMediaTest, TheBaseSupportsNothingAndFaultsDateAndTokenAtOnce) {
    EXPECT_EQ(DeviceMedia::instance(), nullptr);
    auto base = std::make_shared<DeviceMedia>();
    DeviceMedia::setInstance(base);
    EXPECT_EQ(DeviceMedia::instance(), base);

    EXPECT_FALSE(base->supportsBrowseForImage());
    EXPECT_FALSE(base->supportsTakePicture());
    EXPECT_FALSE(base->canRequestWebcamPermissions());
    base->browseForImage([this](const std::shared_ptr<Loader>&) { calls.push_back("picture"); }, note("cancel"));
    base->takePicture([this](const std::shared_ptr<Loader>&) { calls.push_back("picture"); });
    base->requestWebcamPermissions(note("granted"), note("denied"));
    base->requestCameraPermission(note("granted"), note("denied"));
    EXPECT_TRUE(calls.empty());

    Heard heard;
    base->requestDate(heard.responder(), Text("Birthday"), 1990);
    base->requestFirebaseToken(heard.responder());
    EXPECT_EQ(heard.lines, (std::vector<std::string>{"fault Unsupported: This operation is unsupported on this kind "
                                                     "of device",
                                                     "fault fault: unsupported"}));
    // A missing responder is tolerated: there is nobody to fault, and the call must still return
    // normally.
    EXPECT_NO_THROW(base->requestDate(nullptr, Text("no responder")));
    EXPECT_NO_THROW(base->requestFirebaseToken(nullptr));
}

TEST_F(DeviceMediaTest, TokenRequestsDuringOneFetchAreAnsweredInOrderThenAtOnce) {
    auto media = mobile();
    Heard a, b, c, later;
    std::vector<std::string> order;
    for (auto* h : {&a, &b, &c}) media->requestFirebaseToken(h->responder());
    // Three requests share one fetch: the first starts it and the other two join its waiters.
    ASSERT_EQ(device->tokenFetches.size(), 1u);
    EXPECT_EQ(device->events, (std::vector<std::string>{"fetchToken"}));
    EXPECT_TRUE(a.lines.empty());

    device->finishTokenFetch(Text("tok-1"));
    for (auto* h : {&a, &b, &c}) EXPECT_EQ(h->lines, (std::vector<std::string>{"result tok-1"}));

    // Once received, a token answers at once; nobody answered before hears it again.
    media->requestFirebaseToken(later.responder());
    EXPECT_EQ(later.lines, (std::vector<std::string>{"result tok-1"}));
    EXPECT_EQ(a.lines.size(), 1u);
    // The late request was served from the stored token, so no second fetch was opened and the
    // event count stays at 1.
    EXPECT_TRUE(device->tokenFetches.empty());
    EXPECT_EQ(device->events.size(), 1u);
}

// A failure is not remembered. It clears the waiters and leaves the media ready to fetch again, so
// a and b keep their single fault line while c gets the token of the second fetch.
TEST_F(DeviceMediaTest, AFailedTokenFetchFaultsEveryWaiterAndTheNextRequestFetchesAgain) {
    auto media = mobile();
    Heard a, b, c;
    media->requestFirebaseToken(a.responder());
    media->requestFirebaseToken(b.responder());
    device->finishTokenFetch(std::nullopt);
    const std::vector<std::string> failed{std::string("fault fault: ") + MobileDeviceMedia::kTokenFailedText};
    EXPECT_EQ(a.lines, failed);
    EXPECT_EQ(b.lines, failed);

    media->requestFirebaseToken(c.responder());
    ASSERT_EQ(device->tokenFetches.size(), 1u);
    device->finishTokenFetch(Text("tok-2"));
    EXPECT_EQ(c.lines, (std::vector<std::string>{"result tok-2"}));
    EXPECT_EQ(a.lines.size(), 1u);

    device->firebase = false;
    Heard none;
    // Uses a new media because the first one has already received a token and could answer from it
    // without looking at the device.
    mobile()->requestFirebaseToken(none.responder());
    EXPECT_EQ(none.lines, (std::vector<std::string>{"fault fault: unsupported"}));
}

// Two sources can settle a request: the system's answer, and the app becoming active again.
// Whichever comes first runs one callback and drops both, so the other finds nothing to call.
TEST_F(DeviceMediaTest, CameraPermissionIsDecidedOnceByTheAnswerOrTheReturnToTheApp) {
    auto media = mobile();
    // Already granted: granted at once, nobody asked.
    device->cameraStatus = Status::WhileInUse;
    media->requestCameraPermission(note("granted"), note("denied"));
    EXPECT_EQ(calls, (std::vector<std::string>{"granted"}));
    EXPECT_EQ(device->defaultCam->permissionRequests, 0);

    // The answer first, then the return to the app: one call.
    calls.clear();
    device->cameraStatus = Status::Unknown;
    media->requestCameraPermission(note("granted"), note("denied"));
    EXPECT_EQ(device->defaultCam->permissionRequests, 1);
    // The listener for the return to the app is added 100 ms after the request, so the loop has to
    // be advanced before an activation can count.
    loop->advance(100);
    ASSERT_TRUE(device->hasActivateListeners());
    device->defaultCam->answer(Status::Granted);
    // The answer must also remove the activation listener; otherwise the activation on the next
    // line could decide a request that is already settled.
    EXPECT_FALSE(device->hasActivateListeners());
    device->activate();
    EXPECT_EQ(calls, (std::vector<std::string>{"granted"}));

    // The return first decides by the status at that moment; the late answer finds no callbacks.
    calls.clear();
    media->requestCameraPermission(note("granted"), note("denied"));
    device->activate();  // within the first 100 ms: not yet watched
    EXPECT_TRUE(calls.empty());
    loop->advance(100);
    // No answer has come yet. The activation reads this status and reports "denied", and the
    // Granted answer that follows changes nothing.
    device->cameraStatus = Status::Denied;
    device->activate();
    device->defaultCam->answer(Status::Granted);
    EXPECT_EQ(calls, (std::vector<std::string>{"denied"}));
}

// The choice falls on the last entry of the name list. With "front" and "back" listed, the camera
// named "back" is asked and the front one is passed over.
TEST_F(DeviceMediaTest, TheLastListedCameraIsAskedByNameThenByPositionThenTheDefault) {
    auto media = mobile();
    auto front = std::make_shared<FakeMobileDevice::FakeSource>("front");
    auto back = std::make_shared<FakeMobileDevice::FakeSource>("back");
    device->cameras = {front, back};
    device->cameraList = std::vector<std::string>{"front", "back"};
    media->requestCameraPermission(note("granted"), note("denied"));
    EXPECT_EQ(back->permissionRequests, 1);
    back->answer(Status::Denied);
    EXPECT_EQ(calls, (std::vector<std::string>{"denied"}));

    // A name that finds nothing: the position in the list.
    device->cameraList = std::vector<std::string>{"x", "y"};
    media->requestCameraPermission(note("granted"), note("denied"));
    EXPECT_EQ(back->permissionRequests, 2);

    // Without a name list there is neither a name nor a position to go by, so the default camera
    // is asked.
    device->cameraList.reset();
    media->requestCameraPermission(note("granted"), note("denied"));
    EXPECT_EQ(device->defaultCam->permissionRequests, 1);
}

TEST_F(DeviceMediaTest, NoCameraLogsTheWarningAndDenies) {
    auto media = mobile();
    // Neither listed name leads to a camera and there is no default to fall back on. The request
    // has to end in "denied" instead of leaving the caller waiting.
    device->defaultCam = nullptr;
    device->cameraList = std::vector<std::string>{"a", "b"};
    device->cameraStatus = Status::Denied;
    media->requestCameraPermission(note("granted"), note("denied"));
    EXPECT_EQ(calls, (std::vector<std::string>{"denied"}));
    ASSERT_FALSE(logs->lines.empty());
    const std::string& line = logs->lines.back();
    // Searching from position 0 and expecting 0 makes this a starts-with test, so text after the
    // prefix, such as further error detail, is free to differ.
    EXPECT_EQ(line.rfind("WARN com.kalvo.utils.mobile.MobileDeviceMedia Error at get a device camera; permission "
                         "status: denied, camera names: [a,b], camera instance: null\nError: the device has no camera",
                         0),
              0u)
        << line;
}

TEST_F(DeviceMediaTest, WebcamAsksTheMicrophoneFirstAndARefusalAsksNoCamera) {
    auto media = mobile();
    EXPECT_TRUE(media->canRequestWebcamPermissions());
    // The microphone is the gate: the camera is asked once the microphone is granted, so a refusal
    // ends the request with the camera's count still at 0.
    media->requestWebcamPermissions(note("granted"), note("denied"));
    EXPECT_EQ(device->microphone->permissionRequests, 1);
    device->microphone->answer(Status::Denied);
    device->microphone->answer(Status::Granted);  // no longer listened to
    EXPECT_EQ(calls, (std::vector<std::string>{"denied"}));
    EXPECT_EQ(device->defaultCam->permissionRequests, 0);

    // Granted: the camera follows with the same callbacks.
    calls.clear();
    // The refusal above did not change the device's stored microphone status, so this request asks
    // again.
    media->requestWebcamPermissions(note("granted"), note("denied"));
    device->microphone->answer(Status::Granted);
    EXPECT_EQ(device->defaultCam->permissionRequests, 1);
    device->defaultCam->answer(Status::Granted);
    EXPECT_EQ(calls, (std::vector<std::string>{"granted"}));

    // Asking fails: denied.
    calls.clear();
    // The ask itself fails and no answer will follow, so "denied" has to be reported right away.
    device->microphone->requestFails = true;
    media->requestWebcamPermissions(note("granted"), note("denied"));
    EXPECT_EQ(calls, (std::vector<std::string>{"denied"}));

    // Microphone already allowed: straight to the camera.
    calls.clear();
    // The microphone's requestFails is still set, so asking it would give "denied". Hearing
    // "granted" therefore shows that the status was enough and no request was made.
    device->microphoneStatus = Status::Granted;
    device->cameraStatus = Status::Granted;
    media->requestWebcamPermissions(note("granted"), note("denied"));
    EXPECT_EQ(calls, (std::vector<std::string>{"granted"}));
}

// Echoes the bundle and key instead of a translation, so the dialog's button labels show which
// entries were looked up.
class Labels : public ILocaleBundles {
public:
    Text getString(const Text& bundle, const Text& key, const Value&, const Value&) override {
        return Text(bundle.str() + "/" + key.str());
    }
    Value getObject(const Text&, const Text&, const Value&) override { return Value(); }
};

TEST_F(DeviceMediaTest, OneDateDialogAtATime) {
    bundles = std::make_shared<Labels>();
    auto media = mobile();
    Heard first, second, third;
    media->requestDate(first.responder(), Text("Birthday"));
    ASSERT_EQ(device->dialogs.size(), 1u);
    // Refers to the dialog itself and not to the vector slot, so it is not tied to the vector's
    // storage when more dialogs are added.
    auto& dialog = *device->dialogs[0];
    EXPECT_TRUE(dialog.shown);
    EXPECT_FALSE(dialog.presetDate);  // the dialog's own default date
    EXPECT_EQ(dialog.options.title, "Birthday");
    EXPECT_EQ(dialog.options.mode, "date");
    EXPECT_EQ(dialog.options.theme, "light");
    EXPECT_EQ(dialog.options.acceptLabel, "toolbar/generalContinue");
    EXPECT_EQ(dialog.options.cancelLabel, "toolbar/generalCancel");

    // The second request faults at once and opens no dialog. The first one is left undisturbed and
    // still gets its date below.
    media->requestDate(second.responder(), Text("again"), 2000);
    EXPECT_EQ(second.lines, (std::vector<std::string>{"fault Unavailable: this operation isn't available due to "
                                                      "another operation still in progress"}));
    EXPECT_EQ(device->dialogs.size(), 1u);

    dialog.select(631152000000.0);
    EXPECT_EQ(first.lines, (std::vector<std::string>{"result date 631152000000"}));
    // Choosing a date disposes the dialog and frees the place for the next request.
    EXPECT_TRUE(dialog.disposed);
    // The device is not set to Android here, so closing the dialog triggers no screen calls. The
    // cancelled dialog further down does, once android is true.
    EXPECT_TRUE(device->events.empty());

    // A year alone presets month 0 and day 1; month and day are cut to whole numbers.
    media->requestDate(third.responder(), Text("t"), 1990);
    EXPECT_EQ(device->dialogs.back()->presetDate, (std::vector<int32_t>{1990, 0, 1}));
    device->android = true;
    // Closing without a choice is reported as a fault, so the responder is not left waiting. It
    // also ends the operation, which is why the next request can open a dialog.
    device->dialogs.back()->close();
    EXPECT_EQ(third.lines, (std::vector<std::string>{"fault Cancelled: User cancelled the operation"}));
    EXPECT_EQ(device->events, (std::vector<std::string>{"immersive", "hideStatusBar"}));

    // The fractions are dropped, not rounded: 5.7 gives 5 and 12.9 gives 12.
    media->requestDate(third.responder(), Text("t"), 1990, 5.7, 12.9);
    EXPECT_EQ(device->dialogs.back()->presetDate, (std::vector<int32_t>{1990, 5, 12}));

    device->canMakeDateDialog = false;
    Heard none;
    // Needs a new media, because the first still has the 5.7 and 12.9 dialog open and would fault
    // with "Unavailable" instead.
    mobile()->requestDate(none.responder(), Text("t"));
    EXPECT_EQ(none.lines,
              (std::vector<std::string>{"fault Unsupported: This operation is unsupported on this kind of device"}));
}

TEST_F(DeviceMediaTest, BrowsingDeliversThePictureLoaderOrEndsQuietly) {
    auto media = mobile();
    std::vector<std::shared_ptr<Loader>> delivered;
    auto completion = [&](const std::shared_ptr<Loader>& l) { delivered.push_back(l); };

    // Media there at once: the completion comes right away, the picture in a later turn.
    media->browseForImage(completion, note("cancel"));
    EXPECT_EQ(device->library->starts, 1);
    // The first field says whether the media loads asynchronously. With false, the completion has
    // run by the time choose returns.
    device->library->choose({false, testing::makePng(2, 2, {0xffff0000, 0xff00ff00, 0xff0000ff, 0xffffffff})});
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0], media->pictureLoader());
    // A finished browse has to stop listening, or a later event from the reused library would
    // reach the old callbacks.
    EXPECT_FALSE(device->library->listening());

    // Asynchronous media: the completion waits for the loader; a failed load calls nobody.
    media->browseForImage(completion, note("cancel"));
    device->library->choose({true, testing::makePng(1, 1, {0xff000000})});
    EXPECT_EQ(delivered.size(), 1u);
    // Runs the loop until the second picture is delivered, with 2000 as the limit so that a load
    // that never completes fails the test instead of hanging it.
    loop->runUntil([&] { return delivered.size() == 2; }, 2000);
    ASSERT_EQ(delivered.size(), 2u);
    EXPECT_NE(delivered[1]->content(), nullptr);
    media->browseForImage(completion, note("cancel"));
    // These bytes are no picture. The loop turns that follow give the load time to fail, and the
    // count stays at 2 with no cancel reported.
    device->library->choose({true, {'n', 'o', 't'}});
    for (int i = 0; i < 5; ++i) loop->runOnce(10);
    EXPECT_EQ(delivered.size(), 2u);
    EXPECT_TRUE(calls.empty());

    // Cancel calls cancel once.
    media->browseForImage(completion, note("cancel"));
    device->library->cancel();
    // The first cancel already removed the listeners, so the second one has nothing to call.
    device->library->cancel();
    EXPECT_EQ(calls, (std::vector<std::string>{"cancel"}));

    // Without permission: asked; refused ends quietly, granted browses again.
    calls.clear();
    device->library->permitted = false;
    media->browseForImage(completion, note("cancel"));
    EXPECT_EQ(device->library->permissionRequests, 1);
    device->library->answer(Status::Denied);
    EXPECT_FALSE(device->library->listening());
    EXPECT_TRUE(calls.empty());
    media->browseForImage(completion, note("cancel"));
    // Must be set before the answer, because a grant starts browsing again at once and an
    // unpermitted start would only ask once more.
    device->library->permitted = true;
    device->library->answer(Status::Granted);
    // Starts that lack permission count too: three for the pictures, one for the cancelled browse,
    // one refused, one that had to ask, and one restarted by the grant make 7.
    EXPECT_EQ(device->library->starts, 7);
    device->library->choose({false, testing::makePng(1, 1, {0xff000000})});
    EXPECT_EQ(delivered.size(), 3u);

    // Asking fails: cancel.
    device->library->permitted = false;
    // A failed ask differs from a refusal: the refusal above ended quietly, while this one runs
    // the cancel callback.
    device->library->requestFails = true;
    media->browseForImage(completion, note("cancel"));
    EXPECT_EQ(calls, (std::vector<std::string>{"cancel"}));
    EXPECT_EQ(device->libraryMade, 1);  // made once, then reused
}

// Taking a picture has no cancel callback, so cancelling just stops the listening and leaves the
// delivered count alone.
TEST_F(DeviceMediaTest, TakingAPictureAsksAgainAfterPermissionAndCancelCallsNobody) {
    auto media = mobile();
    int delivered = 0;
    auto completion = [&](const std::shared_ptr<Loader>&) { ++delivered; };
    device->capture->permitted = false;
    device->capture->requestFails = true;  // ignored: the capture screen may still answer
    media->takePicture(completion);
    // Unlike in browsing, a failed ask keeps the request alive, which is what lets the grant below
    // restart it.
    EXPECT_TRUE(device->capture->listening());
    device->capture->permitted = true;
    device->capture->answer(Status::Granted);
    // One start was refused for lack of permission and one followed the grant.
    EXPECT_EQ(device->capture->starts, 2);
    device->capture->choose({false, testing::makePng(1, 1, {0xff000000})});
    EXPECT_EQ(delivered, 1);

    media->takePicture(completion);
    device->capture->cancel();
    EXPECT_FALSE(device->capture->listening());
    EXPECT_EQ(delivered, 1);
    EXPECT_EQ(device->captureMade, 1);
}

TEST(AppRatingCondition, ValuesCarryTheClassNameAndCompareByClassAndVal) {
    Runtime runtime;
    EXPECT_EQ(AppRatingCondition::LEVEL_UP->val(), "AppRatingCondition.LEVEL_UP");
    EXPECT_EQ(AppRatingCondition::DAILY_BONUS_WIN->toString(), "AppRatingCondition.DAILY_BONUS_WIN");
    EXPECT_EQ(AppRatingCondition::FRIENDSHIP_REQUESTS->val(), "AppRatingCondition.FRIENDSHIP_REQUESTS");
    // A separate object with the same text equals the constant, so conditions that were rebuilt
    // from their text can still be compared with equals.
    auto copy = std::make_shared<AppRatingCondition>(Text("AppRatingCondition.LEVEL_UP"));
    EXPECT_TRUE(copy->equals(Value(std::static_pointer_cast<Object>(AppRatingCondition::LEVEL_UP))));
    EXPECT_FALSE(copy->equals(Value(std::static_pointer_cast<Object>(AppRatingCondition::FRIENDSHIP_REQUESTS))));
    // The text is the same but the class is the base WireEnum, and that alone makes the two
    // unequal.
    auto otherKind = std::make_shared<WireEnum>(Text("AppRatingCondition.LEVEL_UP"));
    EXPECT_FALSE(copy->equals(Value(std::static_pointer_cast<Object>(otherKind))));
}

// Stands at the receiving end of the app rating context. Naming the interface's descriptor as its
// interest ties it to those calls, and each triggerAppRating that arrives is stored with its
// arguments.
class AppRatingRecorder : public ControllerMediator, public IAppRating::Unbuilt {
public:
    Text getMediatorName() const override { return Text("AppRating"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IAppRating::desc}; }
    void initialize() override {}
    void dispose() override {}
    void triggerAppRating(std::shared_ptr<AppRatingCondition> condition, int32_t count) override {
        received.emplace_back(condition, count);
    }
    std::vector<std::pair<std::shared_ptr<AppRatingCondition>, int32_t>> received;
};

class AppRatingCallTest : public testing::CoreTest {};

TEST_F(AppRatingCallTest, TheConditionTravelsThroughTheAppRatingContext) {
    // The bridges are registered before the call is made, so the condition's type is known when it
    // passes through the context.
    registerCoreTypeBridges(TypeBridges::of(runtime));
    auto recorder = std::make_shared<AppRatingRecorder>();
    // The context must exist with its mediator before Contexts::get looks it up on the next line.
    facade->createContext(contexts::AppRating, Text(), {}, {recorder});
    Contexts::get(contexts::AppRating)->as<IAppRating>().triggerAppRating(AppRatingCondition::LEVEL_UP, 12);
    ASSERT_EQ(recorder->received.size(), 1u);
    // Compares pointers, not text: the receiver gets the very LEVEL_UP constant, so code there may
    // test conditions by identity.
    EXPECT_EQ(recorder->received[0].first, AppRatingCondition::LEVEL_UP);
    EXPECT_EQ(recorder->received[0].second, 12);
}

}  // namespace
}  // namespace kalvo
