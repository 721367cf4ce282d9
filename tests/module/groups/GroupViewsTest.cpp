/*
 * Drives the group views on a test stage and checks what comes out on both sides: pixels, texts
 * and states on the stage, remote calls and log entries behind it. The fixture supplies a client
 * whose group service calls wait to be answered by index, recording members for errors and group
 * navigation, and a file picker that answers at once. Views lay themselves out in validate(), so a
 * test sets properties, validates and then reads children or pixels. Expected colours are mostly
 * read from the art itself, so they follow the pictures.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "callproxy/CallLog.h"
#include "callproxy/interfaces/core/Core.rec.h"
#include "callproxy/interfaces/social/Social.rec.h"
#include "core/features/FeatureHost.h"
#include "domain/Groups.gen.h"
#include "domain/services/CallerServices.gen.h"
#include "module/groups/GroupCalls.h"
#include "module/groups/GroupsFixture.h"
#include "module/groups/events/GroupsViewEvent.h"
#include "module/groups/model/GroupHighscoreData.h"
#include "module/groups/view/BadgeDisplay.h"
#include "module/groups/view/ContributionBar.h"
#include "module/groups/view/DropDownMenu.h"
#include "module/groups/view/GroupHighScoreListRenderer.h"
#include "module/groups/view/GroupImageView.h"
#include "platform/display/BitmapData.h"
#include "platform/media/ImageDecoder.h"
#include "platform/remoting/FaultEvent.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/render/PngCodec.h"
#include "platform/ui/controls/CachedImage.h"
#include "platform/ui/controls/Label.h"
#include "platform/value/ByteArray.h"
#include "platform/value/ClassObject.h"
#include "runtime/events/KalvoVMEvent.h"
#include "support/client/ClientUnderTest.h"
#include "support/client/RecordingMember.h"
#include "support/ui/Named.h"
#include "support/ui/UITestStage.h"
#include "uikit/controller/LocalFileRetriever.h"
#include "uikit/view/images/GroupArt.h"
#include "uikit/view/images/MarkgroupAssets.h"
#include "uikit/view/images/ProfileImage.h"

namespace kalvo {
namespace {

using groups::ContributionBar;
using groups::GroupHighScoreListRenderer;
using groups::GroupImageView;

// Hands the bytes the test sets to every request, at once, and keeps the filters asked.
class PickedFile : public LocalFileRetriever {
public:
    // Runs the callback before returning, so whatever a view sends for a chosen file has been sent
    // when chooseImage() returns. With bytes null the callback is not run, but the request is
    // still noted.
    void retrieveFileLocally(Callback callback, std::vector<Filter> filters) override {
        // Keeps the first filter only, as description and extensions joined by a space. A request
        // without filters adds an empty entry, so the number of requests stays right.
        asked.push_back(filters.empty() ? std::string()
                                        : filters[0].description.str() + " " + filters[0].extensions.str());
        if (bytes) callback(bytes);
    }
    std::shared_ptr<ByteArray> bytes;
    std::vector<std::string> asked;
};

using testing::pngOf;

// A stage with the client facade, a remote-call manager that records the group service's calls,
// an error manager that keeps the texts shown and a recording groups entry.
class GroupViewsTest : public ::testing::Test {
protected:
    GroupViewsTest() {
        // Members are initialised before this body runs, so errors, groupsEntry and file already
        // exist when they are handed over here.
        client.rpc<GroupService>()
            .context(contexts::ErrorManager, errors)
            .context(contexts::GroupsController, groupsEntry);
        LocalFileRetriever::setInstance(file);
        // The desktop client's world.
        features::disable(features::mobile);
        features::disable(features::landscape);
    }
    // The retriever is one instance for the whole process; left in place, it would hand this
    // test's file to later tests.
    ~GroupViewsTest() override { LocalFileRetriever::setInstance(nullptr); }

    // Returns a view that is already laid out. At the default size of 139 the point (70, 70),
    // clicked further down, is its middle.
    std::shared_ptr<GroupImageView> pictureView(double size = 139) {
        auto view = ui.add(std::make_shared<GroupImageView>());
        view->setActualWidth(size);
        view->setActualHeight(size);
        ui.validate();
        return view;
    }
    // The "imageChanged" events of a view: "bytes" or "none" each.
    std::vector<std::string> imageChanges;
    // The caller keeps the returned subscription while it watches. The events land in the
    // fixture's imageChanges, which a test clears when a new phase begins.
    Subscription watchImage(GroupImageView& view) {
        return view.addEventListener(Text(GroupImageView::IMAGE_CHANGED), [this](platform::Event& e) {
            // The cast is unchecked and relies on imageChanged being sent as a KalvoVMDataEvent;
            // null data says that no picture is left.
            auto& data = static_cast<KalvoVMDataEvent&>(e).data;
            imageChanges.push_back(data.isNull() ? "none" : "bytes");
        });
    }

    // The order of declaration matters from here on: ui and log come from client, the recording
    // members need log, and answering needs calls and ui. A member moved above its source would be
    // built from something not yet initialised.
    testing::ClientUnderTest client{testing::ClientUnderTest::OnStage{400, 300}};
    testing::UITestStage& ui = client.ui();
    std::shared_ptr<CallLog> log = client.log();
    std::shared_ptr<testing::RecordingMember<IErrorManager>> errors =
        std::make_shared<testing::RecordingMember<IErrorManager>>("ErrorManagerMediator", log);
    std::shared_ptr<testing::RecordingMember<IGroupsController>> groupsEntry =
        std::make_shared<testing::RecordingMember<IGroupsController>>("GroupsController", log);
    std::shared_ptr<PickedFile> file = std::make_shared<PickedFile>();
    // The server calls views on the stage raise are made as the groups mediator makes them.
    std::shared_ptr<groups::GroupCalls> calls = std::make_shared<groups::GroupCalls>();
    // Declared last and therefore destroyed first, while the stage and the calls it refers to
    // still exist.
    std::vector<Subscription> answering = calls->answerOn(ui.stage());
};

TEST_F(GroupViewsTest, TheLeagueFrameAndTheDivisionsStarsAreDrawnOverThePicture) {
    auto view = pictureView();
    // As in the rows and the challenge box: no controls over the stars.
    view->setImageButtonsEnabled(false);
    const auto* gold = MarkgroupAssets::instance().getGroupAssetById("group_frame_GOLD");
    ASSERT_NE(gold, nullptr);
    // Taken from the art class that the view is expected to use, so no colour has to be repeated
    // in the test.
    const uint32_t frameColor = std::dynamic_pointer_cast<CataloguePicture>(gold->factory()())->color();
    const uint32_t starColor =
        std::dynamic_pointer_cast<GroupArtPicture>(groupArtClass("Star_1")->factory()())->color();
    // Left middle of the frame; the top left star of three sits at (23, 23), the middle one at (70, 23).
    const auto edge = [&] { return ui.pixel(10, 70); };
    const auto leftStar = [&] { return ui.pixel(23, 22); };
    const auto middleStar = [&] { return ui.pixel(70, 22); };

    view->setGroupRankingCategory(std::make_shared<GroupRankingCategory>(Text("GOLD_0")));
    ui.validate();
    // The assertion guards getChildAt(0) on the next line, which needs a child to be there.
    ASSERT_EQ(view->frame()->numChildren(), 1);
    EXPECT_EQ(&view->frame()->getChildAt(0)->classInfo(), gold);
    // Division 0 has no star picture: the source is null and the frame's colour shows where a star
    // would be.
    EXPECT_TRUE(testing::named<platform::Image>(*view, "stars")->source().isNull());
    EXPECT_EQ(edge(), frameColor);
    EXPECT_EQ(middleStar(), frameColor);

    view->setGroupRankingCategory(std::make_shared<GroupRankingCategory>(Text("GOLD_1")));
    ui.validate();
    // The number in the picture's name runs against the division: GOLD_1 takes Star_3 and GOLD_3
    // takes Star_1.
    EXPECT_EQ(&testing::named<platform::Image>(*view, "stars")->source().as<ClassObject>()->describedClass(),
              groupArtClass("Star_3"));
    EXPECT_EQ(middleStar(), starColor);
    EXPECT_EQ(leftStar(), frameColor);

    view->setGroupRankingCategory(std::make_shared<GroupRankingCategory>(Text("GOLD_3")));
    ui.validate();
    EXPECT_EQ(&testing::named<platform::Image>(*view, "stars")->source().as<ClassObject>()->describedClass(),
              groupArtClass("Star_1"));
    EXPECT_EQ(leftStar(), starColor);

    // The same category again redraws nothing; none empties the frame.
    const auto frameArt = view->frame()->getChildAt(0);
    // This is a new object with the same text, so the view has to compare by value. A comparison
    // by pointer would rebuild the frame, and the child checked below would be another one.
    view->setGroupRankingCategory(std::make_shared<GroupRankingCategory>(Text("GOLD_3")));
    ui.validate();
    EXPECT_EQ(view->frame()->getChildAt(0), frameArt);
    view->setGroupRankingCategory(nullptr);
    ui.validate();
    EXPECT_EQ(view->frame()->numChildren(), 0);
}

TEST_F(GroupViewsTest, AnEmptyOrFailingAddressShowsThePlaceholder) {
    auto view = pictureView();
    EXPECT_TRUE(view->showsPlaceholder());
    view->setGroupImageUrl(Text("nowhere://crew.jpg"));
    // Setting an address removes the placeholder at once, before anything is loaded; it comes back
    // only when the picture turns out to be broken.
    EXPECT_FALSE(view->showsPlaceholder());
    // The failure arrives through the event loop, so the loop has to run here. The assertion fails
    // if the limit passes first.
    ASSERT_TRUE(ui.loop().runUntil([&] { return view->picture()->isBroken(); }, 10'000));
    EXPECT_TRUE(view->showsPlaceholder());
    EXPECT_EQ(view->picture()->cacheGroup(), Text("group"));
    view->setGroupImageUrl(Text(""));
    EXPECT_TRUE(view->showsPlaceholder());
}

TEST_F(GroupViewsTest, TheFirstUploadSetsThePictureAndTheSecondDeletesTheOldOneFirst) {
    auto view = pictureView();
    auto watching = watchImage(*view);
    // Fully transparent, so the colour found in the JPEGs below is the one the view put beneath
    // the picture.
    file->bytes = pngOf(640, 480, 0x00000000);
    view->chooseImage();
    EXPECT_EQ(file->asked, std::vector<std::string>{"images *.jpeg;*.jpg;*.JPG;*.JPEG;*.png;*.PNG;*.gif;*.GIF"});
    ASSERT_EQ(client.operations(), std::vector<std::string>{"setPicture"});
    // Three JPEGs, smallest first, fitted and white where the picture was transparent.
    const std::pair<int, int> sizes[] = {{40, 30}, {110, 82}, {150, 112}};
    // 640 x 480 is fitted to the widths 40, 110 and 150, and the height is cut to whole pixels:
    // 110 * 480 / 640 is 82.5 and gives 82, 150 gives 112.5 and so 112.
    for (int i = 0; i < 3; ++i) {
        auto jpeg = client.rpcCalls().calls[0].args.at(i).as<ByteArray>();
        ASSERT_TRUE(jpeg);
        auto back = platform::ImageDecoder::decode(jpeg->view());
        EXPECT_EQ(std::make_pair(back->width(), back->height()), sizes[i]);
        // Reads the blue channel of the middle pixel. The bound 0xF0 leaves room for JPEG loss,
        // while transparency turned into black would give a value near 0.
        EXPECT_GT(back->getPixel(back->width() / 2, back->height() / 2) & 0xFF, 0xF0u);
    }
    // A null answer counts as success for this call; the tests use fail() for the other outcome.
    client.answer(0, Value::null());
    ui.validate();
    EXPECT_EQ(imageChanges, std::vector<std::string>{"bytes"});
    // The view keeps the chosen file itself and not one of the scaled JPEGs, which the comparison
    // of pointers shows.
    EXPECT_EQ(view->image(), file->bytes);
    EXPECT_FALSE(view->showsPlaceholder());

    file->bytes = pngOf(100, 50, 0xFF336699);
    view->chooseImage();
    // The new picture is held back until the deletion is answered: setPicture joins the list only
    // after answer(1).
    ASSERT_EQ(client.operations(), (std::vector<std::string>{"setPicture", "deletePicture"}));
    client.answer(1, Value::null());
    ASSERT_EQ(client.operations(), (std::vector<std::string>{"setPicture", "deletePicture", "setPicture"}));
    // Argument 2 is the largest of the three. 100 x 50 is already below the width of 150 and is
    // not enlarged.
    auto large = platform::ImageDecoder::decode(client.rpcCalls().calls[2].args.at(2).as<ByteArray>()->view());
    EXPECT_EQ(std::make_pair(large->width(), large->height()), std::make_pair(100, 50));
    client.answer(2, Value::null());
    EXPECT_EQ(imageChanges, (std::vector<std::string>{"bytes", "bytes"}));
    EXPECT_EQ(log->count("showErrorText"), 0u);
}

TEST_F(GroupViewsTest, FailuresShowWhatTheServerNowHolds) {
    auto view = pictureView();
    auto watching = watchImage(*view);
    // A file that is no picture changes nothing and sends nothing.
    auto garbage = std::make_shared<ByteArray>();
    garbage->writeBytes(std::vector<uint8_t>{'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'});
    // Hands the bytes over directly, without going through the file picker.
    view->setFileData(garbage);
    EXPECT_EQ(client.operations(), std::vector<std::string>{});

    // A failed first upload keeps what was shown, silently.
    view->setGroupImageUrl(Text("http://127.0.0.1:9/crew.jpg"));
    view->setFileData(pngOf(64, 64, 0xFFFF0000));
    // Calls are numbered through the whole test: 0 fails as the first upload, 1 succeeds, 2
    // deletes, 3 fails as the replacement, 4 uploads again, 5 is the deletion that fails and 6 the
    // one that works. An upload added in between shifts all later indexes.
    client.fail(0);
    EXPECT_TRUE(imageChanges.empty());
    EXPECT_EQ(log->count("showErrorText"), 0u);
    EXPECT_EQ(view->picture()->source().asText(), Text("http://127.0.0.1:9/crew.jpg"));

    // After a successful upload, a second whose new picture fails has lost the old one on the server.
    view->setFileData(pngOf(64, 64, 0xFFFF0000));
    // This success is what makes the next upload start with deletePicture. The address set earlier
    // did not: both uploads after it went straight to setPicture.
    client.answer(1, Value::null());
    ui.validate();
    view->setFileData(pngOf(64, 64, 0xFF00FF00));
    ASSERT_EQ(client.operations(), (std::vector<std::string>{"setPicture", "setPicture", "deletePicture"}));
    client.answer(2, Value::null());
    client.fail(3);
    ui.validate();
    // Call 2 removed the old picture and call 3 failed to store the new one, so the view shows
    // neither of them, reports "none" and, unlike after the failed first upload, shows an error
    // text.
    EXPECT_TRUE(view->showsPlaceholder());
    EXPECT_EQ(imageChanges, (std::vector<std::string>{"bytes", "none"}));
    ASSERT_EQ(log->count("showErrorText"), 1u);

    // A failed deletion keeps the picture and raises nothing, but says it failed.
    view->setFileData(pngOf(64, 64, 0xFF0000FF));
    client.answer(4, Value::null());
    ui.validate();
    // Emptied so that the check after the failed deletion covers that step alone.
    imageChanges.clear();
    view->deleteImage();
    ASSERT_EQ(client.operations().back(), "deletePicture");
    client.fail(5);
    ui.validate();
    EXPECT_FALSE(view->showsPlaceholder());
    EXPECT_TRUE(imageChanges.empty());
    // One text came from the failed replacement and one from the failed deletion.
    EXPECT_EQ(log->count("showErrorText"), 2u);
    // A deletion that succeeds shows the placeholder and says the picture is gone.
    view->deleteImage();
    client.answer(6, Value::null());
    ui.validate();
    EXPECT_TRUE(view->showsPlaceholder());
    EXPECT_EQ(imageChanges, std::vector<std::string>{"none"});
}

TEST_F(GroupViewsTest, PreSetPicturesAreOnlyShownAndButtonModeOpensTheGroup) {
    auto view = pictureView();
    // A phone without a photo library offers no choice.
    features::enable(features::mobile);
    view->chooseImage();
    EXPECT_TRUE(file->asked.empty());
    // Feature switches are global, so this one is put back before the rest of the test, which
    // expects the desktop behaviour.
    features::disable(features::mobile);
    // In this mode a chosen file is shown directly from its bytes, and no server call is made for
    // it.
    view->setIsPreSettingPictureBeforeCreateGroup(true);
    file->bytes = pngOf(50, 50, 0xFF00FF00);
    view->chooseImage();
    ui.validate();
    EXPECT_EQ(view->imageSource(), file->bytes);
    EXPECT_FALSE(view->showsPlaceholder());
    EXPECT_EQ(client.operations(), std::vector<std::string>{});
    // Deleting only clears what is shown when asked so.
    view->setDeleteOnlyRemoves(true);
    view->deleteImage();
    ui.validate();
    EXPECT_TRUE(view->showsPlaceholder());
    EXPECT_EQ(client.operations(), std::vector<std::string>{});

    // Without controls a click does nothing; in button mode it opens the group.
    view->setImageButtonsEnabled(false);
    ui.click(70, 70);
    // The one request noted is that of chooseImage() above, so the click opened no picker; the
    // empty log shows that it opened no group either.
    EXPECT_TRUE(file->asked.size() == 1 && log->entries().empty());
    view->setGroupId(Text("G-77"));
    view->setButtonMode(true);
    ui.click(70, 70);
    EXPECT_EQ(log->of("openOtherGroupById"), std::vector<std::string>{"openOtherGroupById G-77"});
}

// The limit of 20 members comes before the count of 12, which the row shows as "12/20". The name
// carries markup so that a label reading it as HTML would be noticed.
std::shared_ptr<groups::GroupHighscoreData> entry(int32_t ranking, int32_t difference, bool active = false) {
    return std::make_shared<groups::GroupHighscoreData>(Text("G-1"), Text(""), Text("Kalvo <b>Crew</b>"), active, 20,
                                                        12, std::make_shared<GroupRankingCategory>(Text("GOLD_1")),
                                                        1600, ranking, difference, true);
}

TEST_F(GroupViewsTest, HighScoreRowsShowPlaceChangeMembersAndKeepTheActiveHighlight) {
    // Rankings of 0 and below show "-", others their number with a dot. The difference chooses
    // arrow and colour and is shown without its sign: -3 gives a red down arrow with 3, 4 a green
    // up arrow with 4, and 0 a white sideways arrow without a number.
    struct Case {
        int32_t ranking, difference;
        const char* place;
        const char* change;
        uint32_t color;
    } cases[] = {
        {0, -3, "-", "\u02C5 3", 0xFF0000}, {-1, 0, "-", "\u02C3 ", 0xFFFFFF}, {7, 4, "7.", "\u02C4 4", 0x8DE235}};
    // One row takes all entries in turn, so anything left over from the previous data would show
    // up in the next case.
    auto row = ui.add(std::make_shared<GroupHighScoreListRenderer>());
    row->setActualSize(400, 50);
    for (const auto& c : cases) {
        row->setData(Value(entry(c.ranking, c.difference)));
        ui.validate();
        EXPECT_EQ(testing::named<platform::Label>(*row, "place")->text().str(), c.place);
        EXPECT_EQ(testing::named<platform::Label>(*row, "change")->text().str(), c.change);
        EXPECT_EQ(platform::toUint32(testing::named<platform::Label>(*row, "change")->getStyle("color")), c.color)
            << c.change;
        EXPECT_EQ(testing::named<platform::Label>(*row, "members")->text().str(), "12/20");
        EXPECT_EQ(testing::named<platform::Label>(*row, "rating")->text().str(), "1600");
        // Names are plain text, never markup.
        EXPECT_EQ(testing::named<platform::Label>(*row, "name")->text().str(), "Kalvo <b>Crew</b>");
        EXPECT_FALSE(testing::named<platform::Label>(*row, "name")->isHtml());
    }
    EXPECT_EQ(row->state(), Text("normal"));
    // The row covers 400 x 50 from the stage's corner: (200, 25) lies on it and (200, 200) below
    // it.
    ui.moveTo(200, 25);
    EXPECT_EQ(row->state(), Text("hovered"));
    ui.moveTo(200, 200);
    EXPECT_EQ(row->state(), Text("normal"));
    // An active entry is highlighted without the pointer, and rolling in and out afterwards must
    // not take the highlight away.
    row->setData(Value(entry(3, 0, true)));
    ui.validate();
    EXPECT_EQ(row->state(), Text("hovered"));
    ui.moveTo(200, 25);
    ui.moveTo(200, 200);
    EXPECT_EQ(row->state(), Text("hovered"));
    ui.click(200, 25);
    EXPECT_EQ(log->of("openOtherGroupById"), std::vector<std::string>{"openOtherGroupById G-1"});
    // No data: no picture, normal look.
    row->setData(Value::null());
    ui.validate();
    EXPECT_EQ(row->state(), Text("normal"));
    // Null and not merely empty: the entry before had an empty address, so this shows that the
    // picture was reset.
    EXPECT_TRUE(testing::named<groups::GroupImageView>(*row, "picture")->groupImageUrl().isNull());
}

TEST_F(GroupViewsTest, LeagueDividersTakeTheirColourAndReportThePointer) {
    auto row = ui.add(std::make_shared<GroupHighScoreListRenderer>());
    row->setActualSize(400, 50);
    // The type of the data chooses the look: a GroupLeague turns the same renderer into a divider
    // with three parts and hides the labels of an entry.
    struct Case {
        const char* league;
        uint32_t color;
    } cases[] = {{"MASTER", 0x131313}, {"DIAMOND", 0x826886}, {"PLATINUM", 0xB0B5B9}, {"GOLD", 0xD9BE7B},
                 {"SILVER", 0xCCCCCC}, {"BRONZE", 0xA2746F},  {"WOOD", 0x552E19}};
    for (const auto& c : cases) {
        row->setData(Value(std::make_shared<GroupLeague>(Text(c.league))));
        ui.validate();
        EXPECT_EQ(ui.pixel(200, 45), c.color) << c.league;
        ASSERT_EQ(row->dividerParts().size(), 3u);
        EXPECT_FALSE(testing::named<platform::Label>(*row, "place")->visible());
    }
    // A name that is not a league falls back to white.
    EXPECT_EQ(GroupHighScoreListRenderer::leagueColor("none"), 0xFFFFFFu);
    std::vector<std::string> heard;
    // Listens on the stage and not on the row, so the event has to travel up to it. Its data is
    // the divider part under the pointer.
    auto over =
        ui.stage().addEventListener(Text(groups::GroupsViewEvent::LEAGUE_BAR_ROLL_OVER), [&](platform::Event& e) {
            const auto& data = static_cast<groups::GroupsViewEvent&>(e).data();
            heard.push_back(data.asObject() == row->dividerParts().front() ? "over first" : "over other");
        });
    auto out = ui.stage().addEventListener(Text(groups::GroupsViewEvent::LEAGUE_BAR_ROLL_OUT),
                                           [&](platform::Event&) { heard.push_back("out"); });
    // The pointer starts outside, so that the next move is a real roll over. The first part's x
    // plus 5 then lies inside that part.
    ui.moveTo(200, 200);
    ui.moveTo(row->dividerParts().front()->x() + 5, 25);
    ui.moveTo(200, 200);
    EXPECT_EQ(heard, (std::vector<std::string>{"over first", "out"}));
    // A divider opens nothing and is never highlighted.
    ui.click(row->dividerParts().front()->x() + 5, 25);
    EXPECT_TRUE(log->entries().empty());
    EXPECT_EQ(row->state(), Text("normal"));
}

TEST_F(GroupViewsTest, ContributionBarsCoverWhatIsNotFilled) {
    // The share is current / max held between 0 and 1, and the overlay covers the rest: 25 of 100
    // covers 75 px, 150 of 100 none and -10 of 100 all of it. A max of 0 is a case of its own: 0
    // of 0 is empty, but 5 of 0 is full.
    struct Case {
        double current, max;
        double covered;  // of 100 px
    } cases[] = {{0, 0, 100}, {150, 100, 0}, {5, 0, 0}, {25, 100, 75}, {-10, 100, 100}};
    auto bar = ui.add(std::make_shared<ContributionBar>());
    bar->setBarClassName(Text(ContributionBar::GREEN));
    bar->setActualSize(100, 21);
    const uint32_t green = std::dynamic_pointer_cast<GroupArtPicture>(bar->background())->color();
    const uint32_t empty = std::dynamic_pointer_cast<GroupArtPicture>(bar->overlay())->color();
    for (const auto& c : cases) {
        bar->setCurrentProgressValue(c.current);
        bar->setMaxProgressValue(c.max);
        ui.validate();
        // A full bar hides the overlay, so its width says nothing and visibility is checked first.
        if (c.covered == 0) {
            EXPECT_FALSE(bar->overlay()->visible()) << c.current << "/" << c.max;
            EXPECT_EQ(ui.pixel(98, 2), green);
        } else {
            ASSERT_TRUE(bar->overlay()->visible()) << c.current << "/" << c.max;
            EXPECT_DOUBLE_EQ(bar->overlay()->width(), c.covered) << c.current << "/" << c.max;
            EXPECT_EQ(ui.pixel(98, 2), empty);
        }
    }
    bar->setCurrentProgressValue(25);
    bar->setMaxProgressValue(100);
    ui.validate();
    // At 25 of 100 the edge lies at x = 25, so 10 is filled and 30 is covered: the bar fills from
    // the left.
    EXPECT_EQ(ui.pixel(10, 2), green);
    EXPECT_EQ(ui.pixel(30, 2), empty);
    // Another colour changes the background and keeps the fill; an unknown name changes nothing.
    bar->setBarClassName(Text(ContributionBar::RED));
    ui.validate();
    // Fetched again from the bar, because the picture read at the start belongs to the other
    // colour.
    const uint32_t red = std::dynamic_pointer_cast<GroupArtPicture>(bar->background())->color();
    EXPECT_NE(red, green);
    EXPECT_EQ(ui.pixel(10, 2), red);
    EXPECT_DOUBLE_EQ(bar->share(), 0.25);
    bar->setBarClassName(Text("purple"));
    EXPECT_EQ(std::dynamic_pointer_cast<GroupArtPicture>(bar->background())->color(), red);
    // The text is set apart from the numbers, so a caller that changes the progress has to supply
    // the matching text too.
    bar->setDisplayedProgressValue(Text("25 / 100"));
    ui.validate();
    EXPECT_EQ(bar->label()->text(), Text("25 / 100"));
    EXPECT_DOUBLE_EQ(bar->label()->x(), 5);
}

TEST_F(GroupViewsTest, BadgesSitOnTheBackgroundOfTheirKind) {
    auto badge = ui.add(std::make_shared<groups::BadgeDisplay>());
    ui.validate();
    // Not progressable is the starting state, so this background is there without any setter being
    // called.
    EXPECT_EQ(&badge->background()->classInfo(), groupArtClass("BadgesBgOneOff"));
    EXPECT_DOUBLE_EQ(badge->width(), 60);
    EXPECT_DOUBLE_EQ(badge->image()->x(), 3);
    EXPECT_DOUBLE_EQ(badge->image()->y(), 9);
    badge->setIsProgressable(true);
    ui.validate();
    EXPECT_EQ(&badge->background()->classInfo(), groupArtClass("BadgeBgBronze"));
    // The badge picture sits 3 px higher on this background, at 6 instead of 9.
    EXPECT_DOUBLE_EQ(badge->image()->y(), 6);
    // Still two children after the switch: the old background was replaced and not left beneath
    // the new one.
    EXPECT_EQ(badge->numChildren(), 2);
}

// The member menu's rows stop at its rounded frame: the square corners of the first and last rows
// are cut off, the inside shows the rows' colour.
TEST_F(GroupViewsTest, TheMenuRowsAreClippedToTheRoundedFrame) {
    auto entries = std::make_shared<ArrayCollection>();
    // The handlers are empty because no row is clicked here; only the drawing is of interest.
    for (const char* label : {"promote", "demote", "kick"})
        entries->addItem(Value(std::static_pointer_cast<Object>(
            std::make_shared<groups::GroupDropDownMenuItem>(Text(label), [](groups::GroupDropDownMenuItem&) {}))));
    auto menu = ui.add(std::make_shared<groups::DropDownMenu>());
    menu->move(50, 50);
    menu->setMenuData(entries);
    ui.validate();
    // The pointer takes up the left side of the menu, so the rows start after its width.
    const int left = 50 + static_cast<int>(groups::DropDownMenu::POINTER_WIDTH);
    const int right = left + static_cast<int>(groups::GroupDropDownMenuItemRenderer::WIDTH) - 1;
    // Three rows of 20 and 4 px more make 64, and the last pixel belongs to the menu: 50 + 64 - 1
    // = 113.
    const int top = 50, bottom = 50 + 3 * 20 + 4 - 1;
    const struct {
        int x, y;
        bool row;
    } cases[] = {
        {left, top, false},     {right, top, false},        {left, bottom, false},
        {right, bottom, false}, {left + 2, top + 11, true}, {right - 2, bottom - 8, true},
    };
    for (const auto& c : cases) {
        // The inner points lie at y 61 in the first row and y 105 in the third. At the corners any
        // colour but that of the rows passes, since what shows there depends on the frame and the
        // stage behind it.
        const uint32_t p = ui.pixel(c.x, c.y);
        if (c.row)
            EXPECT_EQ(p, groups::GroupDropDownMenuItemRenderer::COLOR) << c.x << "," << c.y;
        else
            EXPECT_NE(p, groups::GroupDropDownMenuItemRenderer::COLOR) << c.x << "," << c.y << " is outside the frame";
    }
}

}  // namespace
}  // namespace kalvo
