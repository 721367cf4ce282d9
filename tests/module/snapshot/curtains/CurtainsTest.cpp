// The curtain pictures: thumbnails, scale modes, catalogue entries and addresses, the five
// drawing modes by pixels, the drag clamp, the chooser's VIP gate and its add entries.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/avatar/AvatarViewUtils.h"
#include "core/mapping/Mapping.h"
#include "domain/profile/BaseProfile.gen.h"
#include "module/snapshot/BoothPanels.h"
#include "module/snapshot/SnapshotFixture.h"
#include "module/snapshot/curtains/AddInfo.h"
#include "module/snapshot/curtains/AddRenderer.h"
#include "module/snapshot/curtains/ChangeCurtainsComponent.h"
#include "module/snapshot/curtains/CurtainImage.h"
#include "module/snapshot/curtains/CurtainImageComponent.h"
#include "module/snapshot/curtains/CurtainRenderer.h"
#include "module/snapshot/curtains/CurtainSources.h"
#include "module/snapshot/curtains/EditCurtainImageComponent.h"
#include "module/snapshot/curtains/GivenCurtainImageLoader.h"
#include "module/snapshot/curtains/ManageCurtainComponent.h"
#include "platform/display/MouseEvent.h"
#include "platform/log/Log.h"
#include "platform/ui/containers/Canvas.h"
#include "platform/ui/controls/RichTextControls.h"
#include "runtime/events/KalvoVMEvent.h"
#include "support/PictureBytes.h"
#include "support/client/LogTestSupport.h"
#include "support/ui/Named.h"
#include "uikit/controller/LocalFileRetriever.h"
#include "uikit/view/controls/Button.h"

using kalvo::testing::named;

namespace kalvo::snapshot::testing {
namespace {

// Colours without alpha, as getPixel and the stage's pixel give them. A bitmap is filled with
// 0xFF000000 added, which makes it opaque. White is also what the empty stage shows.
constexpr uint32_t kRed = 0xFF0000, kBlue = 0x0000FF, kWhite = 0xFFFFFF;

class CurtainsTest : public SnapshotTest {};

TEST_F(CurtainsTest, ThumbnailsFitFiftyPixelsNeverEnlargeAndRefuseAZeroSide) {
    struct Case {
        int w, h, tw, th;
    };
    // 97 * (50 / 97) is just below 50 in doubles and is cut to 49.
    for (const Case c : {Case{100, 40, 50, 20}, Case{30, 20, 30, 20}, Case{97, 97, 49, 49}, Case{40, 100, 20, 50},
                         Case{4000, 3000, 50, 37}, Case{200, 3, 50, 0}}) {
        auto picture = std::make_shared<platform::BitmapData>(c.w, c.h, false, 0xFF000000u | kRed);
        auto thumb = CurtainImage::makeThumbnail(picture);
        // A side of zero makes no bitmap. fromPicture refuses the picture as well, so no curtain
        // exists without a thumbnail.
        if (c.th == 0) {
            EXPECT_EQ(thumb, nullptr) << c.w << " x " << c.h;
            EXPECT_EQ(CurtainImage::fromPicture(picture), nullptr);
            continue;
        }
        ASSERT_NE(thumb, nullptr) << c.w << " x " << c.h;
        EXPECT_EQ(thumb->width(), c.tw) << c.w << " x " << c.h;
        EXPECT_EQ(thumb->height(), c.th) << c.w << " x " << c.h;
        // The middle must have the picture's colour, which shows that the picture was drawn and
        // not just the white ground.
        EXPECT_EQ(thumb->getPixel(thumb->width() / 2, thumb->height() / 2), kRed);
    }
    // A transparent picture shows the thumbnail's opaque white.
    auto clear = std::make_shared<platform::BitmapData>(10, 10, true, 0x00000000);
    // getPixel32 includes the alpha, so this also checks that the thumbnail is opaque.
    EXPECT_EQ(CurtainImage::makeThumbnail(clear)->getPixel32(5, 5), 0xFFFFFFFFu);
}

// A picture beyond 4096 pixels a side, as a camera takes it, is offered scaled down to fit with
// its aspect and its colours; one within the bound is kept as it is.
TEST_F(CurtainsTest, PicturesLargerThanTheBoothDrawsAreScaledDownToFit) {
    struct Case {
        int w, h, fw, fh;
    };
    // Unlike in the thumbnails, the shorter side is rounded here: 3472 * 4096 / 4624 is about
    // 3075.5 and gives 3076, 3000 * 4096 / 5000 is 2457.6 and gives 2458. The last case lies
    // exactly on the bound and is not scaled.
    for (const Case c : {Case{4624, 3472, 4096, 3076}, Case{3000, 5000, 2458, 4096}, Case{4097, 2000, 4096, 2000},
                         Case{4096, 2000, 4096, 2000}}) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        auto picture = halves(c.w, c.h, kRed, kBlue);
        auto img = CurtainImage::fromPicture(picture);
        ASSERT_NE(img, nullptr);
        EXPECT_EQ(img->large()->width(), c.fw);
        EXPECT_EQ(img->large()->height(), c.fh);
        if (c.fw == c.w && c.fh == c.h) {
            EXPECT_EQ(img->large(), picture) << "kept as it is";
        }
        // A quarter and three quarters of the width are the middles of the two halves, far from
        // the seam, where scaling may mix the colours.
        EXPECT_EQ(img->large()->getPixel(c.fw / 4, c.fh / 2), kRed);
        EXPECT_EQ(img->large()->getPixel(c.fw * 3 / 4, c.fh / 2), kBlue);
        ASSERT_NE(img->small(), nullptr);
    }
}

TEST_F(CurtainsTest, ScaleModesAreTheFiveNamesExactlyAndOnlyChangesFire) {
    // The names are compared exactly, with no change of case and no trimming. "repeat" is the
    // label the texts give to tiled and not a mode.
    for (const char* name : {"none", "tiled", "stretch", "zoom", "letterbox"})
        EXPECT_TRUE(CurtainImage::isScaleMode(name)) << name;
    for (const char* name : {"None", "Tiled", "ZOOM", "", " zoom", "repeat"})
        EXPECT_FALSE(CurtainImage::isScaleMode(name)) << name;

    auto img = CurtainImage::fromPicture(halves(20, 10, kRed, kBlue));
    EXPECT_EQ(img->scaleMode().str(), "zoom");
    std::vector<std::string> fired;
    std::vector<Subscription> subs;
    for (const char* type : {CurtainImage::SCALE_MODE_CHANGED, CurtainImage::X_CHANGED, CurtainImage::Y_CHANGED})
        subs.push_back(img->addEventListener(Text(type), [&fired, type](platform::Event&) { fired.push_back(type); }));
    // A new curtain starts with zoom and x at 0, so these two calls set what is already there and
    // must stay silent. A listener that redraws or reports is then not called for nothing.
    img->setScaleMode(Text("zoom"));
    img->setX(0);
    EXPECT_TRUE(fired.empty());
    img->setScaleMode(Text("none"));
    img->setX(3);
    img->setY(4);
    EXPECT_EQ(fired, (std::vector<std::string>{"scaleModeChanged", "xChanged", "yChanged"}));
}

TEST_F(CurtainsTest, OnlyRelativePathsBelowTheResourceBaseAreFetched) {
    struct Case {
        const char* url;
        bool safe;
    };
    // Each part between slashes must be a name: an empty part, "." and ".." are refused, and with
    // them a slash at the start or the end. A dot inside a name, as in "b.c", is fine. A scheme, a
    // backslash and a line break are refused wherever they stand.
    for (const Case c :
         {Case{"snapshot/curtains/beach.jpg", true}, Case{"beach.jpg", true}, Case{"a/b.c/d.png", true},
          Case{"", false}, Case{"/snapshot/beach.jpg", false}, Case{"https://elsewhere.test/x.png", false},
          Case{"//elsewhere.test/x.png", false}, Case{"snapshot/../../etc/passwd", false}, Case{"..", false},
          Case{"a/./b.png", false}, Case{"a\\b.png", false}, Case{"a//b.png", false}, Case{"a/b.png/", false},
          Case{"a\nb.png", false}})
        EXPECT_EQ(GivenCurtainImageLoader::isSafePicturePath(c.url), c.safe) << c.url;
}

TEST_F(CurtainsTest, AnEntryOutsideTheResourceBaseIsSkippedWithTheWarningAndOtherTextOffersNothing) {
    auto target = std::make_shared<kalvo::testing::RecordingTarget>();
    // The target hears warnings and above, so the comparison at the end also shows that the first
    // two calls warned of nothing.
    platform::Log::instance().setTargetLevel(target, LogEventLevel::WARN);
    auto bkgs = std::make_shared<ArrayCollection>(), frgs = std::make_shared<ArrayCollection>();
    // Neither a list nor JSON: nothing starts.
    CurtainSources::startEntries("not json", bkgs, frgs);
    CurtainSources::startEntries(R"({"url": "a.png", "bkg": true})", bkgs, frgs);
    // Only the first item is an entry, and its path leaves the base. The number and the text are
    // passed over without a warning, so one line is expected in all.
    CurtainSources::startEntries(R"([{"url": "../a.png", "bkg": true}, 3, "x"])", bkgs, frgs);
    // Gives a load that was started by mistake the time to add its row before the lists are
    // checked.
    ui.runFrames(2);
    EXPECT_EQ(bkgs->length(), 0u);
    EXPECT_EQ(frgs->length(), 0u);
    EXPECT_EQ(target->lines, (std::vector<std::string>{"WARN com.kalvo.snapshot.GivenCurtainImageLoader error "
                                                       "invalidUrl:0 at loading given curtain image: ../a.png"}));
}

TEST_F(CurtainsTest, TheVipBackgroundAddressNeedsVipStatusAndAPictureVersion) {
    // Sets the host from which the expected addresses below are built.
    AvatarViewUtils::setS3SwfUrl(Text("avatars.kalvo.test"));
    auto status = [](const char* v) { return std::make_shared<VipStatus>(Text(v)); };
    // The user id is filled up to nine digits and split into three folders: 1001 becomes
    // 000/001/001 and 1234567 becomes 001/234/567. The picture version is the file name.
    const std::string five = "http://avatars.kalvo.test/User/000/001/001/Background/AvatarContext/5.jpg";
    EXPECT_EQ(CurtainSources::vipBackgroundUrl(1001, status("HIDDEN"), 5), five);
    EXPECT_EQ(CurtainSources::vipBackgroundUrl(1001, status("VIP"), 5), five);
    EXPECT_EQ(CurtainSources::vipBackgroundUrl(1234567, status("GOLD_VIP"), 12),
              "http://avatars.kalvo.test/User/001/234/567/Background/AvatarContext/12.jpg");
    // Version 0 means there is no picture, so even a VIP gets the empty text instead of an
    // address.
    EXPECT_EQ(CurtainSources::vipBackgroundUrl(1001, status("VIP"), 0), "");
    EXPECT_EQ(CurtainSources::vipBackgroundUrl(1001, status("NONE"), 5), "");
    // A status the client does not know, or none at all, is no VIP status.
    EXPECT_EQ(CurtainSources::vipBackgroundUrl(1001, nullptr, 5), "");
    EXPECT_EQ(CurtainSources::vipBackgroundUrl(1001, status("PLATINUM"), 5), "");
    // This flag lies in the shared Mapping object and changes every address built after it, so it
    // is set last. substr(4) takes off "http" and keeps the rest of the address for the
    // comparison.
    Mapping::getInstance().isHttps = true;
    EXPECT_EQ(CurtainSources::vipBackgroundUrl(1001, status("HIDDEN_GOLD"), 5), "https" + five.substr(4));
}

// The local file chooser: the filters it was given, and the bytes it hands over at once.
class ChosenFile : public LocalFileRetriever {
public:
    std::vector<std::vector<Filter>> asked;
    // Null stands for a chooser that hands over nothing: the request is noted, but the callback is
    // not called.
    std::shared_ptr<ByteArray> bytes;
    // The callback runs before this returns, so a case can check the picked curtains right after
    // pickOwnPicture.
    void retrieveFileLocally(Callback callback, std::vector<Filter> filters) override {
        asked.push_back(std::move(filters));
        if (bytes) callback(bytes);
    }
};

TEST_F(CurtainsTest, AnOwnPictureComesFromAJpegOrPngFileAsARemovableCurtainAndNeverOnAPhoneWithoutLibrary) {
    auto chooser = std::make_shared<ChosenFile>();
    // The chooser replaces the shared instance, so it is taken out again at the end of the case.
    LocalFileRetriever::setInstance(chooser);
    std::vector<CurtainImagePtr> picked;
    auto pick = [&picked](const CurtainImagePtr& img) { picked.push_back(img); };
    const auto jpeg = kalvo::testing::makeJpeg(80, 40, kBlue);
    chooser->bytes = std::make_shared<ByteArray>(std::vector<uint8_t>(jpeg.begin(), jpeg.end()));
    CurtainSources::pickOwnPicture(pick);
    ASSERT_EQ(chooser->asked.size(), 1u);
    ASSERT_EQ(chooser->asked[0].size(), 1u);
    EXPECT_EQ(chooser->asked[0][0].description.str(), "images");
    // The pattern names the endings in small and in capital letters, and the text must match to
    // the letter.
    EXPECT_EQ(chooser->asked[0][0].extensions.str(), "*.jpeg;*.jpg;*.JPG;*.JPEG;*.png;*.PNG");
    ASSERT_EQ(picked.size(), 1u);
    EXPECT_TRUE(picked[0]->removable());
    EXPECT_FALSE(picked[0]->isGiven());
    EXPECT_FALSE(picked[0]->isVIP());
    EXPECT_EQ(picked[0]->scaleMode().str(), "zoom");
    // 80 x 40 is scaled by 50 / 80, which gives 50 x 25.
    EXPECT_EQ(picked[0]->small()->width(), 50);
    EXPECT_EQ(picked[0]->small()->height(), 25);
    // Bytes that are no picture add nothing.
    chooser->bytes = std::make_shared<ByteArray>(std::vector<uint8_t>{'<', 'h', 't', 'm', 'l', '>'});
    CurtainSources::pickOwnPicture(pick);
    // Still the one curtain from before: the callback got the bytes, but they could not be read as
    // a picture.
    EXPECT_EQ(picked.size(), 1u);
    // A phone without a photo library picker offers nothing.
    features::enable(features::mobile);
    // The feature needs no reset here, since the fixture switches it off before each case.
    CurtainSources::pickOwnPicture(pick);
    // The count stays at the two earlier requests, so on the phone the file chooser was not even
    // asked.
    EXPECT_EQ(chooser->asked.size(), 2u);
    LocalFileRetriever::setInstance(nullptr);
}

// One curtain view in an area of its own at the stage's top left.
struct Area {
    std::shared_ptr<platform::Canvas> canvas = std::make_shared<platform::Canvas>();
    std::shared_ptr<CurtainImageComponent> view = std::make_shared<CurtainImageComponent>();
    // The picture is set before the area reaches the stage, and two frames are run so that pixels
    // can be read at once. At the stage's top left, points in the area are also points on the
    // stage. Nothing takes the canvas off again, so a case with several areas must remove each one
    // itself.
    Area(kalvo::testing::UITestStage& ui, double w, double h, CurtainImagePtr img) {
        canvas->setWidth(w);
        canvas->setHeight(h);
        canvas->addChild(view);
        view->setImg(std::move(img));
        ui.add(canvas);
        ui.runFrames(2);
    }
};

TEST_F(CurtainsTest, TheFiveModesDrawByTheirFormulas) {
    // A 20 x 10 picture, red on the left, blue on the right, in a 40 x 40 area on white.
    struct Probe {
        int x, y;
        uint32_t rgb;
    };
    struct Case {
        const char* mode;
        std::vector<Probe> probes;
    };
    // Letterbox takes the smaller of 40 / 20 and 40 / 10 and scales by 2, zoom the larger and
    // scales by 4. With zoom the seam lies at -20 + 40 = 20. For tiled a point is taken modulo 20
    // and 10: (25, 15) falls on (5, 5), which is red, and (35, 35) on (15, 5), which is blue.
    const std::vector<Case> cases{
        // The area filled exactly.
        {"stretch", {{5, 2, kRed}, {5, 37, kRed}, {35, 2, kBlue}, {35, 37, kBlue}}},
        // 40 x 20, 10 from the top; above and below the layers below show.
        {"letterbox", {{5, 5, kWhite}, {5, 15, kRed}, {35, 25, kBlue}, {35, 35, kWhite}}},
        // 80 x 40 from x -20: the middle quarter of each half shows.
        {"zoom", {{2, 2, kRed}, {15, 38, kRed}, {25, 2, kBlue}, {38, 38, kBlue}}},
        // Natural size from the top left, repeated.
        {"tiled", {{5, 5, kRed}, {15, 5, kBlue}, {25, 15, kRed}, {35, 35, kBlue}}},
        // Natural size at (10, 5), cut at the edges.
        {"none", {{5, 5, kWhite}, {12, 7, kRed}, {27, 12, kBlue}, {35, 20, kWhite}}},
    };
    for (const Case& c : cases) {
        auto img = CurtainImage::fromPicture(halves(20, 10, kRed, kBlue));
        img->setScaleMode(Text(c.mode));
        // The position is set for every mode but counts only for none. Tiled still starts at the
        // top left, and the fitted modes stay centred.
        img->setX(10);
        img->setY(5);
        Area area(ui, 40, 40, img);
        for (const Probe& p : c.probes) {
            EXPECT_EQ(ui.pixel(p.x, p.y), p.rgb) << c.mode << " at " << p.x << ", " << p.y;
        }
        // Nothing is drawn beyond the area.
        EXPECT_EQ(ui.pixel(45, 5), kWhite) << c.mode;
        // All areas lie at the same place, so the old one must go before the next is drawn, or its
        // pixels could show through where white is expected.
        ui.stage().removeChild(area.canvas);
    }
}

TEST_F(CurtainsTest, SwitchingModesKeepsThePositionAndNoViewDrawsWithoutACurtain) {
    auto img = CurtainImage::fromPicture(halves(20, 10, kRed, kBlue));
    img->setScaleMode(Text("none"));
    // 20 x 10 at (20, 30) ends exactly at the corner of the 40 x 40 area, so the whole picture
    // shows and the top left stays white.
    img->setX(20);
    img->setY(30);
    Area area(ui, 40, 40, img);
    EXPECT_EQ(ui.pixel(5, 5), kWhite);
    EXPECT_EQ(ui.pixel(22, 32), kRed);
    // The view is not told directly. It follows the curtain's change by itself and has redrawn one
    // frame later.
    img->setScaleMode(Text("zoom"));
    ui.runFrames(1);
    EXPECT_EQ(ui.pixel(5, 5), kRed);
    // Zoom draws without the position but must not reset it, so that going back to none finds the
    // picture where the user left it.
    EXPECT_EQ(img->x(), 20);
    EXPECT_EQ(img->y(), 30);
    img->setScaleMode(Text("none"));
    ui.runFrames(1);
    EXPECT_EQ(ui.pixel(5, 5), kWhite);
    EXPECT_EQ(ui.pixel(22, 32), kRed);
    // Taking the curtain away must also clear what was already drawn.
    area.view->setImg(nullptr);
    ui.runFrames(1);
    EXPECT_EQ(ui.pixel(22, 32), kWhite);
}

TEST_F(CurtainsTest, DraggingInModeNoneIsClampedToTheAreaAndTellsThePhoto) {
    // The size of the picture, the way of the pointer from (50, 50), and the position expected at
    // the end.
    struct Case {
        int w, h;
        double dx, dy, x, y;
    };
    // 200 x 100 in 640 x 480 stops at x 440; 1000 x 300 stays at x 0 and moves between 0 and 180.
    // A pointer that leaves the area ends the drag where it was.
    for (const Case c :
         {Case{200, 100, 900, 0, 440, 0}, Case{200, 100, 100, 50, 100, 50}, Case{1000, 300, 300, 100, 0, 100},
          Case{1000, 300, 300, 900, 0, 180}, Case{1000, 300, -50, -50, 0, 0}}) {
        auto img = CurtainImage::fromPicture(halves(c.w, c.h, kRed, kBlue));
        img->setScaleMode(Text("none"));
        Area area(ui, 640, 480, img);
        int changes = 0;
        // Heard on the canvas and not on the view, so the event has to travel up to the parent, as
        // it must to reach the photo.
        auto sub = area.canvas->addEventListener(Text(PICTURE_CHANGED), [&changes](platform::Event&) { ++changes; });
        // The way is split into four steps. By 900 to the right the pointer is at 275, 500 and
        // then 725, outside the area: the second step asks for x 450 and is held at 640 - 200 =
        // 440. By 900 down, the first step asks for y 225 and is held at 480 - 300 = 180.
        ui.drag(50, 50, 50 + c.dx, 50 + c.dy, 4);
        EXPECT_EQ(img->x(), c.x) << c.w << " by " << c.dx;
        EXPECT_EQ(img->y(), c.y) << c.w << " by " << c.dy;
        // A change per step inside the area.
        EXPECT_GE(changes, c.dx > 500 || c.dy > 400 ? 1 : 4) << c.w << " by " << c.dx;
        // The drag must be over both after a release and after the pointer has left the area.
        EXPECT_FALSE(area.view->isDragging());
        // The drawn picture has the new place at once, with no further frame.
        EXPECT_EQ(area.view->pictureView()->x(), c.x);
        ui.stage().removeChild(area.canvas);
    }
}

// The list of one layer with a VIP status the case sets: nullopt while it loads.
class GatedList : public ManageCurtainComponent {
public:
    using ManageCurtainComponent::ManageCurtainComponent;
    // Three answers are possible: nullopt while the profile loads, a null pointer when it is
    // loaded without a status, and a status. The default is the second, so VIP pictures are
    // refused unless a case sets something else.
    std::optional<std::shared_ptr<VipStatus>> status = std::shared_ptr<VipStatus>(nullptr);
    int picks = 0;

protected:
    // Read again at each pick, so a case can change the status while the list is shown.
    std::optional<std::shared_ptr<VipStatus>> ownVipStatus() override { return status; }
    // Stands in for the file chooser and adds its picture before it returns. halves is public and
    // static, so this class can use it without being a fixture.
    void pickOwnPicture() override {
        ++picks;
        addToPhoto(CurtainSources::ownPictureFromBitmap(SnapshotTest::halves(30, 30, kRed, kRed)));
    }
};

class CurtainListTest : public CurtainsTest {
protected:
    void build(const char* type) {
        holder = std::make_shared<platform::Canvas>();
        holder->setWidth(600);
        holder->setHeight(100);
        const Text t(type);
        // The shown lists start as upload and template for the chosen pictures, and as back, vipA,
        // vipB and free for the given ones. Cases pick tiles by these places.
        chosen = std::make_shared<ArrayCollection>(
            ValueList{AddInfo::row(AddInfo::UPLOAD(), t), AddInfo::row(AddInfo::TEMPLATE(), t)});
        given = std::make_shared<ArrayCollection>(ValueList{AddInfo::row(AddInfo::BACK(), t)});
        for (auto* img : {&vipA, &vipB, &free}) {
            *img = CurtainImage::fromPicture(halves(40, 20, kRed, kBlue));
            (*img)->setIsGiven(true);
            given->addItem(rows::curtain(t, *img));
        }
        // The rows are already in the list, but they refer to the same curtain objects, so flags
        // and modes set now still reach them.
        vipA->setIsVIP(true);
        vipB->setIsVIP(true);
        // A mode other than the default zoom, so that a copy can be seen to have taken it over.
        free->setScaleMode(Text("tiled"));
        list = std::make_shared<GatedList>(t);
        list->setHost(panels);
        list->setCurtains(chosen);
        list->setGiven(given);
        holder->addChild(list);
        ui.add(holder);
        // The holder stands where the window would be, so it hears only what leaves the list.
        // Removals are noted in added as well, told apart by the name of the event.
        for (const char* event : {"addbkg", "addfrg", "removebkg", "removefrg"})
            subs.push_back(holder->addEventListener(Text(event), [this, event](platform::Event& e) {
                added.push_back({event, rows::curtainOf(static_cast<KalvoVMDataEvent&>(e).data)});
            }));
        subs.push_back(list->addEventListener(Text(ManageCurtainComponent::EDIT_CURTAIN), [this](platform::Event& e) {
            edited.push_back(rows::curtainOf(static_cast<KalvoVMDataEvent&>(e).data));
        }));
        // Builds the first tiles; without them the click helpers find nothing.
        ui.runFrames(1);
    }
    // A click on the tile of the row in the shown list.
    void clickTile(const CurtainImagePtr& img) {
        // Only tiles of the list now shown are searched, so a given picture can be clicked only
        // after the template entry has opened its list. The click goes to the thumbnail inside the
        // tile, not to the tile.
        for (const auto& tile : list->tiles())
            if (auto r = std::dynamic_pointer_cast<CurtainRenderer>(tile); r && r->img() == img) {
                named<platform::Sprite>(*r, "thumbnail")
                    ->dispatchEvent(std::make_shared<platform::MouseEvent>(Text("click")));
                return;
            }
        FAIL() << "no tile of that curtain is shown";
    }
    void clickAdd(const std::shared_ptr<AddInfo>& add) {
        // Add entries are compared by pointer, which works because each kind is one shared object.
        for (const auto& tile : list->tiles())
            if (auto r = std::dynamic_pointer_cast<AddRenderer>(tile); r && r->add() == add) {
                r->dispatchEvent(std::make_shared<platform::MouseEvent>(Text("click")));
                return;
            }
        FAIL() << "no add tile of that kind is shown";
    }
    // Counts the error dialogs in the client's log that begin with this text; whatever the log
    // adds after a space does not matter.
    int dialogs(const std::string& text) const { return static_cast<int>(logged("showErrorText 0 " + text)); }

    std::shared_ptr<platform::Canvas> holder;
    std::shared_ptr<ArrayCollection> chosen, given;
    std::shared_ptr<GatedList> list;
    // The booth's panels, which make the lists in the window, tell the refusals.
    std::shared_ptr<BoothPanels> panels = std::make_shared<BoothPanels>();
    CurtainImagePtr vipA, vipB, free;
    std::vector<std::pair<std::string, CurtainImagePtr>> added;
    std::vector<CurtainImagePtr> edited;
    // The last member, so the subscriptions are destroyed before the vectors their listeners write
    // to.
    std::vector<Subscription> subs;
};

// Must be the same text the fixture sets for the background refusal, or the counts of dialogs
// would stay at 0.
const std::string kBkgBlocked = "The background you try to select is only for VIPs!";

TEST_F(CurtainListTest, AVipOnlyPickIsSilentFirstAndToldFromTheSecondPickOfTheSamePictureOn) {
    build("bkg");
    clickAdd(AddInfo::TEMPLATE());
    EXPECT_EQ(list->viewState().str(), "given");
    clickTile(vipA);
    EXPECT_EQ(dialogs(kBkgBlocked), 0);
    clickTile(vipA);
    EXPECT_EQ(dialogs(kBkgBlocked), 1);
    clickTile(vipA);
    EXPECT_EQ(dialogs(kBkgBlocked), 2);
    // A, B, A: each differs from the one before.
    clickTile(vipB);
    // Only the last refused picture is remembered. B replaced A, so this pick of A counts as a
    // first one again and the number stays at 2.
    clickTile(vipA);
    EXPECT_EQ(dialogs(kBkgBlocked), 2);
    EXPECT_TRUE(added.empty());
    EXPECT_EQ(list->viewState().str(), "given");
    // Add entries keep the memory of A.
    clickAdd(AddInfo::BACK());
    clickAdd(AddInfo::TEMPLATE());
    // A was the last refusal before the list was left and opened again, so it is told at once.
    clickTile(vipA);
    EXPECT_EQ(dialogs(kBkgBlocked), 3);
    // A free pick goes through and clears it.
    clickTile(free);
    ASSERT_EQ(added.size(), 1u);
    // An accepted pick leads back to the chosen pictures, so the template entry has to be clicked
    // again before the next pick.
    EXPECT_EQ(list->viewState().str(), "");
    clickAdd(AddInfo::TEMPLATE());
    clickTile(vipA);
    EXPECT_EQ(dialogs(kBkgBlocked), 3);
    // Leaving the screen forgets it too.
    clickTile(vipA);
    EXPECT_EQ(dialogs(kBkgBlocked), 4);
    holder->removeChild(list);
    // The list comes back still showing the given pictures, as the next click finds its tile
    // without opening them. Only the memory of the refused picture is gone.
    holder->addChild(list);
    clickTile(vipA);
    EXPECT_EQ(dialogs(kBkgBlocked), 4);
    // While the own profile loads, a VIP-only pick does nothing at all.
    list->status = std::nullopt;
    // A was refused just before, so with a loaded profile both of these picks would be told and
    // the count would be 6.
    clickTile(vipA);
    clickTile(vipA);
    EXPECT_EQ(dialogs(kBkgBlocked), 4);
}

TEST_F(CurtainListTest, TheForegroundListTellsItsOwnText) {
    build("frg");
    clickAdd(AddInfo::TEMPLATE());
    clickTile(vipA);
    clickTile(vipA);
    EXPECT_EQ(dialogs("The foreground you try to select is only for VIPs!"), 1);
    // The text follows the type of the list, so the background's refusal must not appear along
    // with it.
    EXPECT_EQ(dialogs(kBkgBlocked), 0);
}

TEST_F(CurtainListTest, APickAddsAnIndependentRemovableCopyOverTheSameBitmaps) {
    build("bkg");
    // Set after the list was built and still in force, because the status is asked for at the
    // pick.
    list->status = std::make_shared<VipStatus>(Text("GOLD_VIP"));
    // Each accepted pick closes the given list, so it is opened again in every round.
    for (int i = 0; i < 2; ++i) {
        clickAdd(AddInfo::TEMPLATE());
        clickTile(i == 0 ? free : vipA);
    }
    ASSERT_EQ(added.size(), 2u);
    // A reference into the vector, valid only while nothing more is added; a further pick in this
    // case could move the elements.
    const auto& copy = added[0].second;
    EXPECT_EQ(added[0].first, "addbkg");
    EXPECT_NE(copy, free);
    // The bitmaps are shared by pointer, so picking a picture twice does not double its pixels.
    // Only the settings are separate.
    EXPECT_EQ(copy->large(), free->large());
    EXPECT_EQ(copy->small(), free->small());
    EXPECT_EQ(copy->scaleMode().str(), "tiled");
    EXPECT_TRUE(copy->removable());
    EXPECT_TRUE(copy->isGiven());
    EXPECT_FALSE(copy->isVIP());
    // The copy keeps the VIP mark of the given picture.
    EXPECT_TRUE(added[1].second->isVIP());
    // A change of the copy leaves the given picture alone.
    copy->setScaleMode(Text("none"));
    copy->setX(7);
    EXPECT_EQ(free->scaleMode().str(), "tiled");
    EXPECT_EQ(free->x(), 0);
}

TEST_F(CurtainListTest, ChosenPicturesAreEditedAndRemovedGivenOnesNeverRemoved) {
    build("bkg");
    // The window puts chosen rows before the two add rows.
    chosen->addItemAt(rows::curtain(Text("bkg"), free), chosen->length() - 2);
    // The row was added behind the list's back, so a frame is needed before its tile exists.
    ui.runFrames(1);
    ASSERT_EQ(list->tiles().size(), 3u);
    // In the chosen list a click opens the picture for editing, while the same click in the given
    // list adds a copy.
    clickTile(free);
    ASSERT_EQ(edited.size(), 1u);
    EXPECT_EQ(edited[0], free);
    auto tile = std::dynamic_pointer_cast<CurtainRenderer>(list->tiles()[0]);
    tile->closeButton()->dispatchEvent(std::make_shared<platform::MouseEvent>(Text("click")));
    ASSERT_EQ(added.size(), 1u);
    // The list only reports the removal; taking the row out is left to the window, which is not
    // part of this case.
    EXPECT_EQ(added[0].first, "removebkg");
    // In the given list the removal stops at the list.
    clickAdd(AddInfo::TEMPLATE());
    // Tile 0 is the back entry, so this is vipA. Its close button is hidden, which is why the
    // event is sent by hand.
    auto givenTile = std::dynamic_pointer_cast<CurtainRenderer>(list->tiles()[1]);
    givenTile->dispatchEvent(std::make_shared<KalvoVMDataEvent>(Text("removebkg"), givenTile->data(), true));
    EXPECT_EQ(added.size(), 1u);
    // The upload entry adds the device's picture at once and keeps the view state.
    clickAdd(AddInfo::BACK());
    clickAdd(AddInfo::UPLOAD());
    EXPECT_EQ(list->picks, 1);
    ASSERT_EQ(added.size(), 2u);
    // An own picture can be removed and is not marked as given, unlike the copies from the given
    // list.
    EXPECT_TRUE(added[1].second->removable());
    EXPECT_FALSE(added[1].second->isGiven());
    EXPECT_EQ(list->viewState().str(), "");
}

TEST_F(CurtainListTest, TilesShowTheirBadgesAndTheAddEntriesTheirTooltips) {
    build("frg");
    clickAdd(AddInfo::TEMPLATE());
    auto own = CurtainSources::ownPictureFromBitmap(halves(10, 10, kRed, kRed));
    // An own picture does not normally stand in the given list. It is put there so that one list
    // shows both badges: the tiles are back, vipA, vipB, free and this one at 4.
    given->addItem(rows::curtain(Text("frg"), own));
    ui.runFrames(1);
    ASSERT_EQ(list->tiles().size(), 5u);
    auto back = std::dynamic_pointer_cast<AddRenderer>(list->tiles()[0]);
    EXPECT_EQ(back->viewState().str(), "back");
    EXPECT_EQ(back->toolTip().str(), "Back");
    auto a = std::dynamic_pointer_cast<CurtainRenderer>(list->tiles()[1]);
    EXPECT_TRUE(named<platform::UIComponent>(*a, "vipBadge")->visible());
    EXPECT_FALSE(named<platform::UIComponent>(*a, "ownBadge")->visible());
    // The close button follows removable, which the given pictures are not and the own one is.
    EXPECT_FALSE(a->closeButton()->visible());
    auto mine = std::dynamic_pointer_cast<CurtainRenderer>(list->tiles()[4]);
    EXPECT_FALSE(named<platform::UIComponent>(*mine, "vipBadge")->visible());
    EXPECT_TRUE(named<platform::UIComponent>(*mine, "ownBadge")->visible());
    EXPECT_TRUE(mine->closeButton()->visible());
    // The key is made of the kind of the entry and the type of the list, here add_template_frg.
    EXPECT_EQ(AddRenderer::tooltipFor(*AddInfo::TEMPLATE(), Text("frg")).str(), "Select a given foreground");
    EXPECT_EQ(AddRenderer::tooltipFor(*AddInfo::UPLOAD(), Text("bkg")).str(), "Upload an own background");
}

// The panel without its loads: the given lists stay as made.
class QuietPanel : public ChangeCurtainsComponent {
protected:
    // Empty, so no load can add rows and the given lists hold just their back entry, whatever the
    // timing.
    void startLoads() override {}
};

TEST_F(CurtainsTest, ThePanelEditsAChosenCurtainAndTellsColourAndBack) {
    auto chosen = std::make_shared<ArrayCollection>(
        ValueList{AddInfo::row(AddInfo::UPLOAD(), Text("bkg")), AddInfo::row(AddInfo::TEMPLATE(), Text("bkg"))});
    auto img = CurtainImage::fromPicture(halves(20, 10, kRed, kBlue));
    img->setRemovable(true);
    chosen->addItemAt(rows::curtain(Text("bkg"), img), 0);
    auto panel = std::make_shared<QuietPanel>();
    // Both lists are set before the panel joins the stage and builds its tiles.
    panel->setBackgrounds(chosen);
    panel->setForegrounds(std::make_shared<ArrayCollection>());
    auto holder = std::make_shared<platform::Canvas>();
    holder->setWidth(600);
    holder->setHeight(400);
    holder->addChild(panel);
    ui.add(holder);
    ui.runFrames(1);
    // Each given list starts with its back entry alone.
    ASSERT_EQ(panel->givenBackgrounds()->length(), 1u);
    EXPECT_EQ(AddInfo::of(panel->givenBackgrounds()->getItemAt(0)), AddInfo::BACK());
    // The type is kept in the row itself, so the foreground's back entry must say "frg".
    EXPECT_EQ(rows::typeOf(panel->givenForegrounds()->getItemAt(0)).str(), "frg");

    std::vector<std::string> heard;
    std::vector<Subscription> subs;
    for (const char* type : {"colorSelected", "back", PICTURE_CHANGED})
        subs.push_back(panel->addEventListener(Text(type), [&heard, type](platform::Event& e) {
            // Only the colour event carries data, a number written after its name; the other two
            // are noted by name alone.
            auto* data = dynamic_cast<KalvoVMDataEvent*>(&e);
            heard.push_back(std::string(type) + (data ? " " + std::to_string(int(data->data.asNumber())) : ""));
        }));
    named<platform::Sprite>(*panel->bkgs()->tiles()[0], "thumbnail")
        ->dispatchEvent(std::make_shared<platform::MouseEvent>(Text("click")));
    ui.runFrames(1);
    EXPECT_EQ(panel->viewState().str(), "edit");
    // The very object from the row and no copy, so edits take effect on the curtain in the photo.
    EXPECT_EQ(panel->curtainToEdit(), img);
    EXPECT_EQ(panel->editType().str(), "bkg");
    auto editor = panel->editor();
    EXPECT_EQ(editor->preview()->img(), img);
    EXPECT_EQ(editor->scaleModeCombo()->selectedIndex(), 1) << "the curtain's own mode, zoom";
    // The combo's fourth entry is "tiled", labelled "repeat": the photo hears first, then the mode changes.
    EXPECT_EQ(editor->scaleModeCombo()->dataProvider()->getItemAt(3).asText().str(), "repeat");
    // Index 3 is tiled. One choice gives one PICTURE_CHANGED, which leaves the panel for the
    // window.
    editor->chooseMode(3);
    EXPECT_EQ(img->scaleMode().str(), "tiled");
    EXPECT_EQ(heard, (std::vector<std::string>{PICTURE_CHANGED}));
    editor->backButton()->dispatchEvent(std::make_shared<platform::MouseEvent>(Text("click")));
    EXPECT_EQ(panel->viewState().str(), "");
    // The editor's back stays in the panel; the panel's own back and a colour go to the window.
    panel->colorPicked(0x12345678);
    // Puts the list into its given state, so that the last check can show that goBack resets it.
    panel->bkgs()->setViewState(Text("given"));
    panel->goBack();
    // The colour is cut to its lower 24 bits: 0x12345678 becomes 0x345678, which is 3430008. The
    // editor's back button left no "back" in this list, only goBack did.
    EXPECT_EQ(heard, (std::vector<std::string>{PICTURE_CHANGED, "colorSelected 3430008", "back"}));
    EXPECT_EQ(panel->bkgs()->viewState().str(), "");
}

}  // namespace
}  // namespace kalvo::snapshot::testing
