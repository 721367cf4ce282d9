// The picture bar: the capture and its cache, the fit table, the album hand-over, the save
// dialog, the mobile rules and the share control read once.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/social/Social.rec.h"
#include "domain/Core.gen.h"
#include "module/snapshot/BoothPanels.h"
#include "module/snapshot/SnapshotFixture.h"
#include "module/snapshot/picture/TakePictureComponent.h"
#include "platform/display/Shape.h"
#include "platform/media/ImageDecoder.h"
#include "platform/ui/containers/Canvas.h"
#include "platform/value/ByteArray.h"
#include "support/client/RecordingMember.h"
#include "support/client/RecordingNeighbours.h"
#include "support/ui/Named.h"
#include "uikit/controller/LocalFileSaver.h"
#include "uikit/view/controls/Button.h"

using kalvo::testing::named;

namespace kalvo::snapshot::testing {
namespace {

// The save dialog: what it was given.
class RecordingSaver : public LocalFileSaver {
public:
    // One entry is kept per save() call, so a test can check how often a save was asked for as
    // well as what was handed over.
    struct Saved {
        std::vector<uint8_t> bytes;
        std::string name;
    };
    std::vector<Saved> saved;
    void save(std::vector<uint8_t> bytes, const Text& suggestedName) override {
        saved.push_back({std::move(bytes), suggestedName.str()});
    }
};

// The share context's member: it can share, and records each shared picture by its size.
class Sharing : public kalvo::testing::RecordingMember<IIncentivation> {
public:
    // The base class is handed a copy of the log before the member takes it by move. Bases are
    // initialised before members, so the pointer is still set when the base reads it.
    explicit Sharing(std::shared_ptr<CallLog> log)
        : RecordingMember("IncentivationMediator", log), log_(std::move(log)) {}
    bool canShareImage() override { return true; }
    void shareImage(std::shared_ptr<platform::BitmapData> picture) override {
        log_->append("shareImage " + std::to_string(picture->width()) + " x " + std::to_string(picture->height()));
    }

private:
    std::shared_ptr<CallLog> log_;
};

// Sizes are read back from the encoded bytes themselves, so a check fails if the encoder was given
// a picture of another size.
platform::BitmapDataPtr decoded(const std::shared_ptr<ByteArray>& bytes) {
    return platform::ImageDecoder::decode(bytes->view());
}

// Records what leaves the bar: saves go to the saver, showProfile arguments to shown, and the
// order of minimize, showProfile and shareImage to the client's one log. A test calls build()
// first, because area and bar are null until then.
class TakePictureTest : public SnapshotTest {
protected:
    TakePictureTest() {
        // The saver comes from a member initialiser, so it already exists when the constructor
        // body installs it.
        LocalFileSaver::setInstance(saver);
        auto bus = client.facade().createContext(Text(contexts::WorldBus));
        bus->registerCommand(Text("showProfile"), std::make_shared<usertest::FnFactory>([this](Args args) {
                                 shown.emplace_back(args.begin(), args.end());
                                 client.log()->append("showProfile");
                                 return Value();
                             }));
    }

    // The picture area: w x h, with a stand-in for the avatars (a red 100 x 200 figure at 50, 60)
    // and nothing else, under a bar that must not show in the picture.
    void build(double w, double h) {
        // A width or height of 0 is allowed and gives an area that yields no capture. The figure
        // covers x 50 to 150 and y 60 to 260, so (100, 150) lies on it and (10, 10) beside it.
        area = std::make_shared<platform::Canvas>();
        area->setWidth(w);
        area->setHeight(h);
        auto avatars = std::make_shared<platform::Shape>();
        avatars->graphics().beginFill(0xFF0000);
        avatars->graphics().drawRect(50, 60, 100, 200);
        avatars->graphics().endFill();
        area->addChild(avatars);
        ui.add(area);
        bar = std::make_shared<TakePictureComponent>();
        bar->setTarget(area);
        bar->setHost(panels);
        ui.add(bar);
        // Written to the same log as showProfile, so that a test can compare the order of the two.
        minimizes = bar->addEventListener(Text(TakePictureComponent::MINIMIZE),
                                          [this](platform::Event&) { client.log()->append("minimize"); });
        // This frame is the bar's first showing. Whatever the bar reads only once, such as the
        // share context, must be in place before build() is called.
        ui.runFrames(1);
    }

    std::shared_ptr<RecordingSaver> saver = std::make_shared<RecordingSaver>();
    // The booth's panels, which make the bar in the window, answer what it asks.
    std::shared_ptr<BoothPanels> panels = std::make_shared<BoothPanels>();
    std::shared_ptr<platform::Canvas> area;
    std::shared_ptr<TakePictureComponent> bar;
    std::vector<ValueList> shown;
    Subscription minimizes;
};

TEST_F(TakePictureTest, TheCaptureIsOpaqueBlackWhereNothingCoversItAndCachedUntilChanged) {
    build(300, 280);
    auto capture = bar->check();
    ASSERT_NE(capture, nullptr);
    EXPECT_EQ(capture->width(), 300);
    EXPECT_EQ(capture->height(), 280);
    EXPECT_FALSE(capture->transparent());
    EXPECT_EQ(capture->getPixel32(10, 10), 0xFF000000u);
    // The figure's red comes back with full alpha. getPixel32 includes the alpha byte, whereas
    // getPixel, used further down, gives the colour alone.
    EXPECT_EQ(capture->getPixel32(100, 150), 0xFFFF0000u);
    // Pointers are compared, so an equal but newly drawn bitmap would fail here.
    EXPECT_EQ(bar->check(), capture);
    bar->changed();
    // changed() drops the held bitmap at once, and the next check() draws the new one.
    EXPECT_EQ(bar->bmp(), nullptr);
    // The local pointer keeps the old bitmap alive, so the new one cannot land at the same address
    // and pass for the old.
    EXPECT_NE(bar->check(), capture);
}

TEST_F(TakePictureTest, TheFitTableKeepsProportionsAndEnlargesSmallCaptures) {
    // w and h are the capture, pw and ph its size fitted into 640 x 480, tw and th its size fitted
    // into 90 x 70.
    struct Case {
        int w, h, pw, ph, tw, th;
    };
    // The smaller of the two ratios scales both sides, and fractions are cut off. For 1000 x 700
    // in 640 x 480 the ratios are 0.64 and about 0.686, so 0.64 gives 640 x 448. For 1024 x 768 in
    // 90 x 70 the height comes to 67.5 and becomes 67. A capture of 320 x 240 is doubled to 640 x
    // 480.
    for (const Case c : {Case{1000, 700, 640, 448, 90, 63}, Case{1280, 720, 640, 360, 90, 50},
                         Case{1024, 768, 640, 480, 90, 67}, Case{320, 240, 640, 480, 90, 67}}) {
        EXPECT_EQ(TakePictureComponent::fittedSize(c.w, c.h, 640, 480), std::make_pair(c.pw, c.ph)) << c.w;
        EXPECT_EQ(TakePictureComponent::fittedSize(c.w, c.h, 90, 70), std::make_pair(c.tw, c.th)) << c.w;
    }
    // The bytes are JPEGs of those sizes.
    build(1000, 700);
    // Takes the capture first, so that there is a picture to resize.
    bar->check();
    auto photo = platform::ImageDecoder::decode(bar->resizeAndCompress(640, 480));
    EXPECT_EQ(photo->width(), 640);
    EXPECT_EQ(photo->height(), 448);
    EXPECT_EQ(platform::ImageDecoder::sniff(bar->resizeAndCompress(90, 70)), platform::ImageFormat::Jpeg);
}

TEST_F(TakePictureTest, DownloadAndAlbumShareOneCaptureAndAChangeMakesANewOne) {
    build(1000, 700);
    EXPECT_TRUE(bar->canDownload());
    EXPECT_TRUE(bar->downloadButton()->visible());
    // No share context is created in this test, so both the flag and the button must say no.
    EXPECT_FALSE(bar->canShare());
    EXPECT_FALSE(named<uikit::Button>(*bar, "shareButton")->visible());
    bar->saveToDevice();
    ASSERT_EQ(saver->saved.size(), 1u);
    EXPECT_EQ(saver->saved[0].name, "kalvo-snapshot.jpg");
    // The download keeps the full 1000 x 700, unlike the album's copy, which is fitted into 640 x
    // 480.
    auto full = platform::ImageDecoder::decode(saver->saved[0].bytes);
    EXPECT_EQ(full->width(), 1000);
    EXPECT_EQ(full->height(), 700);
    const auto first = bar->bmp();
    bar->addToAlbum();
    EXPECT_EQ(bar->bmp(), first) << "one capture serves both";
    ASSERT_EQ(shown.size(), 1u);
    const ValueList& args = shown[0];
    // The album opens through showProfile with five arguments: 0, two empty ones, the action
    // "openPhotos" and an object holding both files. The position of each counts.
    ASSERT_EQ(args.size(), 5u);
    EXPECT_EQ(args[0].asNumber(), 0);
    EXPECT_TRUE(args[1].isNull() || args[1].isUndefined());
    EXPECT_TRUE(args[2].isNull() || args[2].isUndefined());
    EXPECT_EQ(args[3].asText().str(), "openPhotos");
    auto data = args[4].as<Object>();
    ASSERT_NE(data, nullptr);
    auto image = data->get("image").as<S3File>(), thumb = data->get("thumb").as<S3File>();
    ASSERT_NE(image, nullptr);
    ASSERT_NE(thumb, nullptr);
    EXPECT_EQ(image->contentType().str(), "image/jpeg");
    EXPECT_EQ(thumb->contentType().str(), "image/jpeg");
    EXPECT_EQ(image->metaData()->get("isphoto").asText().str(), "1");
    // The large picture must not carry the thumbnail's mark, since the metadata is what tells the
    // two files apart.
    EXPECT_FALSE(image->metaData()->has("isthumb"));
    EXPECT_EQ(thumb->metaData()->get("isthumb").asText().str(), "1");
    EXPECT_EQ(decoded(image->data())->width(), 640);
    EXPECT_EQ(decoded(image->data())->height(), 448);
    EXPECT_EQ(decoded(thumb->data())->width(), 90);
    EXPECT_EQ(decoded(thumb->data())->height(), 63);
    // The avatars moved: the album gets a fresh capture that shows it.
    area->getChildAt(0)->setX(400);
    // Moving a child does not by itself drop the cached capture; this call does.
    bar->changed();
    bar->addToAlbum();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_NE(bar->bmp(), first);
    // The shape's x of 400 is added to the 50 at which the figure is drawn, so it now covers x 450
    // to 550. Its old place at (100, 150) must be black again.
    EXPECT_EQ(bar->bmp()->getPixel(500, 150), 0xFF0000u);
    EXPECT_EQ(bar->bmp()->getPixel(100, 150), 0x000000u);
    // The desktop client never minimises the booth.
    EXPECT_EQ(logged("minimize"), 0u);
}

TEST_F(TakePictureTest, OnMobileNoDownloadIsOfferedAndTheBoothStepsAsideBeforeTheAlbum) {
    // Switched on before build(), so that the bar is created under the mobile rules.
    features::enable(features::mobile);
    build(320, 240);
    EXPECT_FALSE(bar->canDownload());
    EXPECT_FALSE(bar->downloadButton()->visible());
    bar->addToAlbum();
    // The whole log is compared, so minimize must come first and each entry may appear only once.
    EXPECT_EQ(log(), (std::vector<std::string>{"minimize", "showProfile"}));
}

TEST_F(TakePictureTest, AnEmptyAreaDoesNothing) {
    // One side of zero is enough for there to be no capture, even though the height is 300.
    build(0, 300);
    bar->saveToDevice();
    bar->addToAlbum();
    bar->share();
    EXPECT_EQ(bar->bmp(), nullptr);
    EXPECT_TRUE(saver->saved.empty());
    EXPECT_TRUE(shown.empty());
}

TEST_F(TakePictureTest, TheShareControlIsReadOnceAtCreation) {
    // Absent at the first showing: never offered, even once the context is there.
    build(100, 100);
    client.context(contexts::Share, std::make_shared<Sharing>(client.log()));
    // A further frame gives the bar the chance to notice the new context, which it must not take.
    ui.runFrames(1);
    EXPECT_FALSE(bar->canShare());
    bar->share();
    EXPECT_TRUE(log().empty());
    // There at the first showing: offered, and the full capture is shared.
    auto later = std::make_shared<TakePictureComponent>();
    later->setTarget(area);
    later->setHost(panels);
    ui.add(later);
    ui.runFrames(1);
    EXPECT_TRUE(later->canShare());
    EXPECT_TRUE(named<uikit::Button>(*later, "shareButton")->visible());
    later->share();
    // The log holds this one entry in all, which also shows that the first bar's share() did
    // nothing.
    EXPECT_EQ(log(), (std::vector<std::string>{"shareImage 100 x 100"}));
}

TEST_F(TakePictureTest, TheSuggestedNameLosesPathSeparators) {
    client.texts("snapshot", {{"downloadFileName", "../my/snap\\shot"}});
    // Both kinds of slash are dropped and the dots stay: "../my/snap\shot" becomes "..mysnapshot",
    // and then the extension is added.
    EXPECT_EQ(TakePictureComponent::suggestedFileName().str(), "..mysnapshot.jpg");
    // A name made only of dots would mean a directory, so a fixed name takes its place.
    EXPECT_EQ(LocalFileSaver::safeFileName(".."), "file");
    EXPECT_EQ(LocalFileSaver::safeFileName("a\nb"), "ab");
}

}  // namespace
}  // namespace kalvo::snapshot::testing
