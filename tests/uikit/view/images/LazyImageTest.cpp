/*
 * Checks how the image controls turn a source (a loader, URL, class, factory or clip) into shown
 * content, and which events they send on the way. The fixture serves a red picture and a failing
 * address from a local file server, and points the resource base path at it. Tests set a source,
 * run the loop or single frames, then compare content, event counts and stage pixels. Holding and
 * releasing a served file makes the loading state observable. Failures to create art are followed
 * through the server log to a recorder that stands in for the remote call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/GeneratedCallProxy.h"
#include "callproxy/ProxyRepository.h"
#include "callproxy/TypeBridge.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "core/mapping/Mapping.h"
#include "domain/Log.gen.h"
#include "domain/log/EmailLogService.h"
#include "domain/services/Services.gen.h"
#include "platform/display/Bitmap.h"
#include "platform/media/Loader.h"
#include "platform/value/ClassObject.h"
#include "platform/value/Error.h"
#include "runtime/logging/ServerLog.h"
#include "runtime/mvc/ControllerMediator.h"
#include "runtime/mvc/KalvoFacade.h"
#include "support/PictureBytes.h"
#include "support/client/RecordingRPCManager.h"
#include "support/ui/UITestStage.h"
#include "support/world/FileServer.h"
#include "uikit/ClientTypeBridges.h"
#include "uikit/controller/ToolTipManagers.h"
#include "uikit/model/ClassFactory.h"
#include "uikit/view/images/KalvoAssetClip.h"
#include "uikit/view/images/KitArt.h"
#include "uikit/view/images/LazyImage.h"
#include "uikit/view/images/QueuedImage.h"
#include "uikit/view/images/QueuedPicture.h"

namespace kalvo {
namespace {

using testing::UITestStage;

class NoParameters : public ILaunchParameters {
public:
    Text parameter(std::string_view) const override { return Text(); }
};

// The remote-call manager's context, whose log service only records what it is asked to send.
class FakeRpc : public ControllerMediator, public IRPCManager::Unbuilt {
public:
    // The recorder is shared with the fixture, which reads the recorded calls from it.
    explicit FakeRpc(std::shared_ptr<testing::RecordingRPCManager> recorder) : recorder_(std::move(recorder)) {}
    Text getMediatorName() const override { return Text("RPCManager"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IRPCManager::desc}; }
    void initialize() override {}
    void dispose() override {}
    // Only the e-mail service is known here; a request for another name gets null. The stub
    // receives the recorder as a weak pointer, so the shared pointers held by this object and the
    // fixture are what keep it alive.
    std::shared_ptr<IKalvoService> getRemoteService(Text name) override {
        if (name != "EmailService") return nullptr;
        auto email = std::make_shared<EmailService>();
        email->setRPCManager(std::weak_ptr<IKalvoRPCManager>(recorder_));
        return email;
    }

private:
    std::shared_ptr<testing::RecordingRPCManager> recorder_;
};

// Pictures served from the loopback file server, the kit's art registered, a client facade with
// the remote-call manager's context, and the events of the image under test.
class LazyImageTest : public ::testing::Test {
protected:
    // The order matters: the files are in place before the server starts, and the base path is
    // taken from the started server's address. The picture is 4 x 4 pixels of one opaque red, so
    // whichever pixel of the scaled image a test reads has the same colour.
    LazyImageTest() {
        const auto png = testing::makePng(4, 4, std::vector<uint32_t>(16, 0xFFFF0000));
        server.addFile("/pics/red.png", std::string(png.begin(), png.end()), "image/png");
        server.failWith("/pics/gone.png", 404);
        server.start();
        registerClientTypeBridges(TypeBridges::of(ui.runtime()));
        registerKitArt(ui.runtime().classes());
        installBrokenImage();
        Mapping::getInstance().resourceBasePath = server.url("/pics/");
        auto rpc = std::make_shared<FakeRpc>(recorder);
        // The facade gets the fake as the manager's context. The same object then supplies the
        // service stub for the log, so a logged message ends up in the recorder.
        facade->createContext(contexts::RPCManager, Text(), {}, {rpc});
        // The runtime's server log sends through the log service, as the remote-call manager gives it.
        ServerLog::instance().setLogService(EmailLogService::forStub(rpc->getRemoteService(Text("EmailService"))));
    }

    // Builds an image of the wanted class at 40 x 40, which makes (20, 20) its middle while it
    // stays at the origin. Listening starts before the caller sets a source, so the first event is
    // counted too. Every image made in a test writes to the same event list, so counts add up
    // across images.
    template <class T>
    std::shared_ptr<T> make() {
        auto image = std::make_shared<T>();
        image->setWidth(40);
        image->setHeight(40);
        ui.add(image);
        for (const char* type : {LazyImage::IMAGE_LOADED, "propertyChange", LazyQueuedImage::TOOL_TIP_CHANGED})
            image->addEventListener(Text(type), [this, type](Event&) { events.push_back(type); }).detach();
        return image;
    }
    // Returns false when the condition has not come true within the limit, so callers wrap it in
    // an assertion.
    bool runUntil(const std::function<bool()>& done) { return ui.loop().runUntil(done, 5000); }
    // A loader that has finished loading the red picture.
    LoaderPtr loadedLoader() {
        // Waits for both signs, since content alone does not say that loading has ended. The tests
        // that use it rely on a loader with nothing left to report.
        auto loader = std::make_shared<Loader>();
        loader->load(URLRequest(server.url("/pics/red.png")));
        EXPECT_TRUE(runUntil([&] { return loader->content() && !loader->isLoading(); }));
        return loader;
    }
    // Runs the loop and frames until a stage pixel shows the colour (real time, at most 5 s).
    bool pixelBecomes(int x, int y, uint32_t color) {
        for (int i = 0; i < 250; ++i) {
            // The condition is false on purpose: the loop then runs its whole 20 ms slice, leaving
            // time for the download, before a frame is drawn and the pixel read.
            ui.loop().runUntil([] { return false; }, 20);
            ui.runFrames(1);
            if (ui.pixel(x, y) == color) return true;
        }
        return false;
    }
    int count(const std::string& type) const {
        return static_cast<int>(std::count(events.begin(), events.end(), type));
    }

    // Members are built in this order and destroyed in reverse. The facade therefore goes before
    // the stage, and the server outlives the stage whose images download from it. The constructor
    // body can use all of them, because their initialisers have run by then.
    testing::FileServer server;
    UITestStage ui;
    std::shared_ptr<testing::RecordingRPCManager> recorder = std::make_shared<testing::RecordingRPCManager>();
    std::unique_ptr<ProxyRepository> repository = std::make_unique<ProxyRepository>(&GeneratedCallProxy::make);
    std::unique_ptr<KalvoFacade> facade = std::make_unique<KalvoFacade>(std::make_shared<NoParameters>(), Value(), 0);
    std::vector<std::string> events;
};

TEST_F(LazyImageTest, ALoadedLoaderShowsAtOnceOnceAndIsReadBackFromTheSource) {
    auto image = make<LazyImage>();
    auto loader = loadedLoader();
    image->setSource(Value(loader));
    EXPECT_EQ(count("imageLoaded"), 1) << "at once, before any frame";
    // The loader itself becomes the content, not the picture inside it.
    EXPECT_EQ(image->content(), loader);
    EXPECT_EQ(image->source().as<Loader>(), loader);
    image->setSource(Value(loader));
    EXPECT_EQ(count("imageLoaded"), 1) << "the same loader twice does nothing";
    ui.runFrames(1);
    EXPECT_EQ(ui.pixel(20, 20), 0xFF0000u);
}

TEST_F(LazyImageTest, ALoaderStillLoadingShowsWhenItCompletesAndAFailedOneTheBrokenPicture) {
    // The server keeps the answer back until the release below. Without this the download could
    // finish before the checks of the empty state.
    server.hold("/pics/red.png");
    auto image = make<LazyImage>();
    auto loader = std::make_shared<Loader>();
    loader->load(URLRequest(server.url("/pics/red.png")));
    image->setSource(Value(loader));
    EXPECT_EQ(count("imageLoaded"), 0);
    EXPECT_EQ(image->content(), nullptr) << "nothing while it loads";
    server.release("/pics/red.png");
    ASSERT_TRUE(runUntil([&] { return count("imageLoaded") == 1; }));
    EXPECT_EQ(image->content(), loader);
    ui.runFrames(1);
    EXPECT_EQ(ui.pixel(20, 20), 0xFF0000u);

    // Unloaded: the image empties.
    loader->unload();
    // The image must follow the loader's unloading by itself: no new source is set here, yet both
    // source and content become null.
    ASSERT_TRUE(runUntil([&] { return image->source().isNull(); }));
    EXPECT_EQ(image->content(), nullptr);

    auto failing = std::make_shared<Loader>();
    failing->load(URLRequest(server.url("/pics/gone.png")));
    image->setSource(Value(failing));
    // The wait is for content instead of the event, since the picture to come is the broken one
    // and not the loader.
    ASSERT_TRUE(runUntil([&] { return image->content() != nullptr; }));
    EXPECT_NE(dynamic_cast<BrokenImage*>(image->content().get()), nullptr) << "the style's broken picture";
    ui.runFrames(1);
    // Column 1 is at the left edge of the 40 px image, where the broken picture draws its frame.
    EXPECT_EQ(ui.pixel(1, 20), BrokenImage::FRAME_COLOR);
}

TEST_F(LazyImageTest, ALoaderWhoseContentKeepsItsParentOutWaitsForItsCompletion) {
    auto image = make<LazyImage>();
    auto loader = loadedLoader();
    // The loader has its content already, but with this flag off the image may not take it at once
    // as it does in the first test.
    loader->contentLoaderInfo()->setChildAllowsParent(false);
    image->setSource(Value(loader));
    EXPECT_EQ(count("imageLoaded"), 0);
    EXPECT_EQ(image->content(), nullptr);
    // The completion is sent by hand because the real one has passed. The flag is still off, so it
    // is the event that makes the image show the loader.
    loader->contentLoaderInfo()->dispatchEvent(std::make_shared<Event>(Text("complete")));
    EXPECT_EQ(count("imageLoaded"), 1);
    EXPECT_EQ(image->content(), loader);
}

TEST_F(LazyImageTest, OtherValuesShowAtOnceAndFactoriesStandForTheirUrl) {
    auto image = make<LazyImage>();
    const std::string url = server.url("/pics/red.png");
    image->setSource(Value(Text(url)));
    EXPECT_EQ(count("imageLoaded"), 1) << "a URL reports at once, before its download";
    // The download is awaited so that the factory sources below start from a settled image.
    ASSERT_TRUE(runUntil([&] { return image->loader() && image->loader()->content(); }));

    auto props = std::make_shared<Object>();
    props->set(Text("imgUrl"), Value(Text(url)));
    // This factory has no class, only properties; the image reads the address from "imgUrl". The
    // address equals the one it holds, so the source becomes null, whereas the next factory names
    // another address and that becomes the source.
    image->setSource(Value(std::make_shared<ClassFactory>(nullptr, Value(props))));
    EXPECT_TRUE(image->source().isNull()) << "a factory naming the URL already held leaves none";
    auto other = std::make_shared<Object>();
    other->set(Text("imgUrl"), Value(Text("http://elsewhere.test/x.png")));
    image->setSource(Value(std::make_shared<ClassFactory>(nullptr, Value(other))));
    EXPECT_EQ(image->source().asText(), Text("http://elsewhere.test/x.png"));
    image->setSource(Value(std::make_shared<ClassFactory>()));
    EXPECT_TRUE(image->source().isNull()) << "a factory without properties";
    EXPECT_EQ(image->content(), nullptr);

    // An art class is made; the broken-picture class goes to the framework's image as a class;
    // a timeline clip shows inside a plain container.
    image->setSource(classValue(FameStar::classInfoStatic()));
    EXPECT_NE(dynamic_cast<FameStar*>(image->content().get()), nullptr);
    // The style names this class as the broken picture before it is set as the source. That makes
    // the difference from FameStar above: the base image's source must be the class object itself,
    // not an instance made from it.
    image->setStyle(Text("brokenImageSkin"), classValue(BrokenImage::classInfoStatic()));
    image->setSource(classValue(BrokenImage::classInfoStatic()));
    EXPECT_NE(dynamic_cast<ClassObject*>(image->platform::Image::source().asPtr<Object>()), nullptr);
    EXPECT_NE(dynamic_cast<BrokenImage*>(image->content().get()), nullptr);
    auto clip = std::make_shared<KalvoAssetClip>();
    image->setSource(Value(std::static_pointer_cast<Object>(clip)));
    // The clip is not the content itself. A Sprite is, with the clip as its only child, so code
    // that needs the clip has to look one level down.
    auto holder = std::dynamic_pointer_cast<Sprite>(image->content());
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->numChildren(), 1);
    EXPECT_EQ(holder->getChildAt(0), clip);
    // Seven sources were set: the URL, three factories, two classes and the clip. Each reported
    // once, including the factories that left no source.
    EXPECT_EQ(count("imageLoaded"), 7);
}

TEST_F(LazyImageTest, TimelineClipClassesByThemselvesOrTheirImmediateBase) {
    // Each description points to its base, so the child must exist before the grandchild and live
    // as long; static storage gives both.
    static const ClassInfo child({.qualifiedName = "test::ClipChild", .base = &KalvoAssetClip::classInfoStatic()});
    static const ClassInfo grandChild({.qualifiedName = "test::ClipGrandChild", .base = &child});
    EXPECT_TRUE(LazyImage::isTimelineClipClass(KalvoAssetClip::classInfoStatic()));
    EXPECT_TRUE(LazyImage::isTimelineClipClass(platform::UIMovieClip::classInfoStatic()));
    EXPECT_TRUE(LazyImage::isTimelineClipClass(child));
    EXPECT_FALSE(LazyImage::isTimelineClipClass(grandChild)) << "deeper ancestry is not examined";
    EXPECT_FALSE(LazyImage::isTimelineClipClass(FameStar::classInfoStatic()));
}

TEST_F(LazyImageTest, AnArtClassThatCannotBeMadeIsReportedOnceToTheServerLog) {
    // Making an instance throws, which must not escape from setSource: the test goes on after the
    // call and reads the logged record.
    static const ClassInfo failing({.qualifiedName = "test::FailingArt",
                                    .base = &Sprite::classInfoStatic(),
                                    .factory = []() -> std::shared_ptr<Object> { throw Error(Text("art missing")); }});
    auto image = make<LazyImage>();
    image->setName(Text("picture"));
    image->setSource(classValue(failing));
    ASSERT_EQ(recorder->calls.size(), 1u);
    const auto& call = recorder->calls[0];
    EXPECT_EQ(call.destination, "EmailService");
    EXPECT_EQ(call.operation, "log");
    auto record = call.args.at(0).as<LogMessage>();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->shortMessage(), Text("Error at setting LazyImage source"));
    EXPECT_EQ(record->faultCode(), Text("Error.SetLazyImageSource"));
    EXPECT_EQ(record->logSeverity()->val(), Text("Warning"));
    const std::string message = record->message().str();
    // A search limited to position 0 tests for a prefix. The text between "class: " and ".picture"
    // is deliberately left out of both checks, so only the fixed beginning and the part from the
    // image's name onwards are compared.
    EXPECT_EQ(message.rfind("Error at setting LazyImage source\nclass: ", 0), 0u) << message;
    EXPECT_NE(message.find(".picture\nprofileId: 0\nvalue: [class FailingArt]\nerror: art missing"), std::string::npos)
        << message;
    EXPECT_EQ(message.find("air version"), std::string::npos) << "no shell version set";
    EXPECT_EQ(count("imageLoaded"), 1) << "the class still goes on to the framework's image";
}

TEST_F(LazyImageTest, QueuedImageShowsTheCachesPictureForAResourcePathOnce) {
    // The first token gives way to the base path, while the second stays in the address as plain
    // text.
    EXPECT_EQ(QueuedImage::resourceUrl("${resourceBase}a${resourceBase}.png"), server.url("/pics/a${resourceBase}.png"))
        << "only the first token goes";
    auto image = make<QueuedImage>();
    image->setSource(Value(Text("${resourceBase}red.png")));
    image->setSource(Value(Text("${resourceBase}red.png")));
    EXPECT_EQ(count("propertyChange"), 1) << "the same text twice does nothing";
    EXPECT_EQ(image->source().asText(), Text("${resourceBase}red.png"));
    ASSERT_TRUE(pixelBecomes(20, 20, 0xFF0000));
    // Setting the same text again must not cause a second download either.
    EXPECT_EQ(server.requestCount("/pics/red.png"), 1);

    // No token is used here. A bare name resolves against the base path as well, so this reaches
    // the address that the server answers with 404.
    image->setSource(Value(Text("gone.png")));
    ASSERT_TRUE(pixelBecomes(20, 20, BrokenImage::CROSS_COLOR)) << "the kit's broken picture replaces the stand-in";
}

TEST_F(LazyImageTest, QueuedImageWithoutLoaderShowsNoProgressBox) {
    server.hold("/pics/red.png");
    auto withBox = make<QueuedImage>();
    auto without = make<QueuedImage>();
    // Moved down by 100 so that the two 40 px images do not overlap; its middle is then at (20,
    // 120).
    without->move(0, 100);
    without->setShowLoader(false);
    withBox->setSource(Value(Text("red.png")));
    without->setSource(Value(Text("red.png")));
    // One frame is enough to draw the box. The picture is still held back, so whatever shows at
    // the first image's middle cannot be the picture.
    ui.runFrames(1);
    EXPECT_NE(ui.pixel(20, 20), UITestStage::kStageColor) << "the progress box";
    EXPECT_EQ(ui.pixel(20, 120), UITestStage::kStageColor) << "no progress box";
    server.release("/pics/red.png");
    EXPECT_TRUE(pixelBecomes(20, 120, 0xFF0000));
    EXPECT_TRUE(pixelBecomes(20, 20, 0xFF0000));
}

TEST_F(LazyImageTest, ResourceImageShowsTheUrlOfAFactoryAndIgnoresOtherFactories) {
    auto image = make<ResourceImage>();
    auto props = std::make_shared<Object>();
    props->set(Text("imgUrl"), Value(Text(server.url("/pics/red.png"))));
    auto factory = Value(std::make_shared<ClassFactory>(nullptr, Value(props)));
    image->setSource(factory);
    EXPECT_EQ(image->platform::Image::source().asText(), Text(server.url("/pics/red.png")));
    ASSERT_TRUE(runUntil([&] { return image->loader() && image->loader()->content(); }));
    const auto shown = image->content();
    // This is a new factory object with the same address, followed by one without properties. The
    // shown content stays the same object, so the address decides and not the identity of the
    // factory.
    image->setSource(Value(std::make_shared<ClassFactory>(nullptr, Value(props))));
    image->setSource(Value(std::make_shared<ClassFactory>()));
    EXPECT_EQ(image->content(), shown) << "no new URL: the picture stays";
    image->setSource(classValue(BrokenImage::classInfoStatic()));
    // A class source clears the remembered address. If it stayed, setting the first factory again
    // would count as no change and the broken picture would remain.
    EXPECT_TRUE(image->imageUrl().empty());
    EXPECT_NE(dynamic_cast<BrokenImage*>(image->content().get()), nullptr) << "a class made by the framework's image";
    image->setSource(factory);
    EXPECT_EQ(image->platform::Image::source().asText(), Text(server.url("/pics/red.png")))
        << "forgotten, so shown again";
}

TEST_F(LazyImageTest, TheForcedTooltipIsRegisteredAndAnnouncedOnEverySet) {
    auto image = make<LazyQueuedImage>();
    image->setSource(classValue(FameStar::classInfoStatic()));  // something under the pointer
    // With no delay the tip is there as soon as the pointer has moved, so it can be read without
    // running the clock.
    MobileForcedToolTipManager::setShowDelay(0);
    image->setMobileForcedToolTip(Text("Shop"));
    image->setMobileForcedToolTip(Text("Shop"));
    // Unlike a repeated source, a repeated tooltip text is announced again: two sets, two events.
    EXPECT_EQ(count("toolTipChanged"), 2);
    ui.validate();
    ui.moveTo(20, 20);
    auto tip = MobileForcedToolTipManager::currentToolTip();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->text(), Text("Shop"));
    // The point lies outside the 40 px image, so the pointer has left it before the source
    // changes.
    ui.moveTo(300, 250);

    // A URL loads under a fresh context in a new code domain; other values take none.
    image->setSource(Value(Text(server.url("/pics/red.png"))));
    ASSERT_NE(image->loaderContext(), nullptr);
    EXPECT_TRUE(image->loaderContext()->checkPolicyFile);
    EXPECT_NE(image->loaderContext()->applicationDomain, nullptr);
    // The loader must use the very context that the image reports, not one with equal settings.
    EXPECT_EQ(image->loader()->context(), image->loaderContext());
    image->setSource(classValue(PrestigeLevel::classInfoStatic()));
    EXPECT_EQ(image->loaderContext(), nullptr);
}

}  // namespace
}  // namespace kalvo
