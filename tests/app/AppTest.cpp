#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "ProgramRun.h"
#include "app/AppOptions.h"
#include "app/ClientHost.h"
#include "app/PlaceholderScene.h"
#include "app/StartupScreen.h"
#include "platform/display/Stage.h"
#include "platform/log/LineFormattingTarget.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/ManualClock.h"
#include "platform/render/PngCodec.h"
#include "platform/value/Error.h"
#include "platform/value/Runtime.h"
#include "support/render/PixelBox.h"
#include "support/smallworld/SmallWorld.h"
#include "support/world/RoomDescription.h"
#include "support/world/services/ProfileService.h"
#include "support/world/services/RoomManagementService.h"
#include "support/world/services/RoomService.h"
#include "support/world/services/SignOnService.h"

namespace kalvo::app {
namespace {

template <class F>
std::string errorOf(F&& f) {
    try {
        f();
    } catch (const Error& e) {
        return e.what();
    }
    return "(accepted)";
}

TEST(AppOptionsTest, FlagsAndValuesInBothSpellings) {
    const AppOptions o = AppOptions::parse(
        {"--headless", "--screenshot", "out.png", "--frames=12", "--width", "640", "--height=480", "--until-settled"});
    EXPECT_TRUE(o.headless);
    EXPECT_TRUE(o.untilSettled);
    EXPECT_EQ(o.screenshotPath, "out.png");
    EXPECT_EQ(o.frames, 12u);
    EXPECT_EQ(o.width, 640);
    EXPECT_EQ(o.height, 480);
    EXPECT_FALSE(o.help);

    const AppOptions none = AppOptions::parse({});
    EXPECT_FALSE(none.headless);
    EXPECT_TRUE(none.screenshotPath.empty());
    EXPECT_EQ(none.frames, 0u);
    EXPECT_FALSE(none.untilSettled);
    EXPECT_EQ(none.width, AppOptions::kDefaultWidth);
    EXPECT_EQ(none.height, AppOptions::kDefaultHeight);
    EXPECT_TRUE(AppOptions::parse({"--help"}).help);
}

// No message repeats a value: "hunter2" stands for a secret given in the wrong place.
TEST(AppOptionsTest, BadArgumentsAreNamedInTheErrorWithoutTheirValue) {
    struct Case {
        std::vector<std::string_view> args;
        const char* message;
    };
    const Case cases[] = {
        {{"--fullscreen"}, "unknown option \"--fullscreen\""},
        {{"--channel-password=hunter2"}, "unknown option \"--channel-password\""},
        {{"--channel-password", "hunter2"}, "unknown option \"--channel-password\""},
        {{"hunter2"}, "argument 1 is not an option (options begin with \"--\")"},
        {{"--headless", "hunter2"}, "argument 2 is not an option (options begin with \"--\")"},
        {{"--setting", "channel_password=hunter2"}, "--setting: unknown setting \"channel_password\""},
        {{"--setting", "hunter2"}, "--setting: expected NAME=VALUE"},
        {{"--param", "=hunter2"}, "--param: expected NAME=VALUE"},
        {{"--setting=allow-insecure-grants=hunter2"}, "--setting: expected true or false"},
        {{"--screenshot"}, "--screenshot needs a value"},
        {{"--screenshot="}, "--screenshot: needs a file name"},
        {{"--frames", "hunter2"}, "--frames: expected a whole number from 1 to 1099511627776"},
        {{"--frames", "0"}, "--frames: expected a whole number from 1 to 1099511627776"},
        {{"--frames", "-3"}, "--frames: expected a whole number from 1 to 1099511627776"},
        {{"--width", "12px"}, "--width: expected a whole number from 1 to 8191"},
        {{"--height", "8192"}, "--height: expected a whole number from 1 to 8191"},
        {{"--width", ""}, "--width: expected a whole number from 1 to 8191"},
        {{"--connect", "hunter2"}, "--connect: expected HOST:PORT:TOHOST:TOPORT"},
        {{"--connect", "a:1:b:hunter2"}, "--connect: expected HOST:PORT:TOHOST:TOPORT with ports from 1 to 65535"},
        {{"--headless=hunter2"}, "--headless takes no value"},
        {{"--width", "8191", "--height", "8191"}, "--width times --height must stay below 16777216 pixels"},
        {{"--settings"}, "--settings needs a file name"},
        {{"--settings", "--headless"}, "--settings needs a file name"},
        {{"--settings="}, "--settings needs a file name"},
    };
    for (const Case& c : cases) EXPECT_EQ(errorOf([&] { AppOptions::load(c.args); }), c.message);
}

TEST(AppOptionsTest, ConnectRulesAreReadWhole) {
    const AppOptions o = AppOptions::parse({"--connect", "s1.kalvo.test:80:127.0.0.1:5000", "--connect=b:1:c:65535"});
    ASSERT_EQ(o.connectTo.size(), 2u);
    EXPECT_EQ(o.connectTo[0].host, "s1.kalvo.test");
    EXPECT_EQ(o.connectTo[0].port, 80);
    EXPECT_EQ(o.connectTo[0].toHost, "127.0.0.1");
    EXPECT_EQ(o.connectTo[0].toPort, 5000);
    EXPECT_EQ(o.connectTo[1].toPort, 65535);
}

TEST(PlaceholderSceneTest, StaysCentredWhenTheStageIsResized) {
    // Its title is a declared text: with no bundle, the English stand-in.
    Runtime runtime;
    Runtime::Scope scope{runtime};
    auto stage = std::make_shared<Stage>(400, 200);
    PlaceholderScene scene(stage);
    EXPECT_EQ(stage->color(), PlaceholderScene::kBackground);
    EXPECT_EQ(scene.title()->text(), "Kalvo");
    auto centre = [&] {
        const Rectangle b = scene.panel()->getBounds(stage.get());
        return Point{b.x + b.width / 2, b.y + b.height / 2};
    };
    EXPECT_NEAR(centre().x, 200, 1);
    EXPECT_NEAR(centre().y, 100, 1);
    stage->resize(1000, 700);
    EXPECT_NEAR(centre().x, 500, 1);
    EXPECT_NEAR(centre().y, 350, 1);
}

TEST(StartupScreenTest, TheSlowStartShowsTheBarThenThePanelOfTheMainContext) {
    Runtime runtime;
    Runtime::Scope scope{runtime};
    auto loop = std::make_shared<EventLoop>(std::make_shared<ManualClock>(), 5);
    auto stage = std::make_shared<Stage>(400, 300);
    auto above = std::make_shared<Sprite>();
    stage->addChild(above);
    auto screen = StartupScreen::create(*loop, stage, "de");
    // Below what the client shows (its failure texts), over the whole stage.
    EXPECT_EQ(stage->getChildAt(0).get(), screen->root().get());
    EXPECT_EQ(stage->getChildAt(1).get(), above.get());
    EXPECT_EQ(screen->root()->getBounds(stage.get()).width, 400);

    // Start-up reports through the framework's preloader, whose events the screen follows.
    auto preloader = std::make_shared<FrameworkPreloader>();
    screen->setPreloader(preloader);
    loop->advance(400);
    preloader->initProgress();
    preloader->initProgress();
    ASSERT_TRUE(screen->showing());
    ASSERT_TRUE(screen->progressBar());
    stage->resize(800, 600);
    EXPECT_EQ(screen->stageWidth(), 800);

    screen->setStatus("Main is up");
    EXPECT_FALSE(screen->scene());
    preloader->initComplete();
    ASSERT_TRUE(screen->scene());
    EXPECT_TRUE(preloader->done());
    EXPECT_EQ(screen->scene()->status()->text(), "Main is up");
    EXPECT_EQ(screen->root()->parent(), nullptr);
    EXPECT_EQ(stage->getChildAt(0).get(), screen->scene()->panel().get());

    auto failing = StartupScreen::create(*loop, stage, "");
    loop->advance(400);
    failing->initProgress();
    failing->initProgress();
    failing->failed();
    ASSERT_TRUE(failing->progressBar());
    EXPECT_FALSE(std::dynamic_pointer_cast<PreloaderProgressBar>(failing->progressBar())->visible());
    EXPECT_FALSE(failing->scene());
}

// Each colour channel within a twelfth of its range: a gradient's rows fall between its stops.
bool near(uint32_t pixel, uint32_t rgb) {
    for (int shift : {0, 8, 16})
        if (std::abs(int((pixel >> shift) & 0xFF) - int((rgb >> shift) & 0xFF)) > 0x18) return false;
    return true;
}

TEST(KalvoExecutableTest, HeadlessScreenshotShowsThePlaceholder) {
    const auto path = std::filesystem::temp_directory_path() / ("kalvo-app-" + std::to_string(::getpid()) + ".png");
    std::filesystem::remove(path);
    ASSERT_EQ(
        runKalvo({"--headless", "--screenshot", path.string(), "--frames", "2", "--width", "320", "--height", "200"})
            .status,
        0);
    auto shot = PngCodec::readFile(path.string());
    std::filesystem::remove(path);
    ASSERT_EQ(shot->width(), 320);
    ASSERT_EQ(shot->height(), 200);
    EXPECT_EQ(shot->getPixel(0, 0), PlaceholderScene::kBackground);
    EXPECT_EQ(shot->getPixel(319, 199), PlaceholderScene::kBackground);
    // The panel sits in the middle, with the white title on it.
    int panel = 0, white = 0;
    for (int y = 60; y < 140; ++y)
        for (int x = 80; x < 240; ++x) {
            const uint32_t p = shot->getPixel(x, y);
            panel += p == PlaceholderScene::kPanel;
            white += p == PlaceholderScene::kTextColor;
        }
    EXPECT_GT(panel, 2000);
    EXPECT_GT(white, 200);
}

// A file in the temporary folder, removed with the object.
struct TempFile {
    explicit TempFile(const std::string& text, const char* name = "kalvo-settings-")
        : path(std::filesystem::temp_directory_path() / (name + std::to_string(::getpid()))) {
        std::ofstream(path) << text;
    }
    ~TempFile() { std::filesystem::remove_all(path); }
    std::filesystem::path path;
};

TEST(AppOptionsTest, SettingsFileUnderTheCommandLine) {
    TempFile file(
        "# a comment\n\nservice-url = http://a.example/amf\nparam.affiliate = kalvo_us\n"
        "testing-domain = kalvo.test\nchannel-password = hunter2\nframes = 3\nwidth = 640\nheadless = true\n"
        "connect = a:1:b:2\nallowed-page-functions = showHelp,openShopPage\n");
    auto o = AppOptions::load({"--settings", file.path.string(), "--frames", "9", "--width=1000", "--connect=c:3:d:4"});
    EXPECT_EQ(o.serviceUrl, "http://a.example/amf");
    EXPECT_EQ(o.launchParameters.at("affiliate"), "kalvo_us");
    EXPECT_EQ(o.settings.at("channel-password"), "hunter2");
    EXPECT_TRUE(o.headless);
    // The command line wins, even where it gives the default.
    EXPECT_EQ(o.frames, 9u);
    EXPECT_EQ(o.width, 1000);
    ASSERT_EQ(o.connectTo.size(), 2u);
    EXPECT_EQ(o.connectTo[1].host, "c");
    EXPECT_EQ(ClientHost::settingsFrom(o).testingDomain, "kalvo.test");
    EXPECT_EQ(ClientHost::settingsFrom(o).allowedPageFunctions, (std::vector<std::string>{"showHelp", "openShopPage"}));
    EXPECT_TRUE(ClientHost::settingsFrom(AppOptions{}).allowedPageFunctions.empty());
}

TEST(AppOptionsTest, AnimationSettingsAreReadByTheirNames) {
    auto o =
        AppOptions::load({"--setting=analyze-animations=true", "--setting=animation-male-dance-path=http://a/d.zip"});
    const auto settings = ClientHost::settingsFrom(o);
    EXPECT_TRUE(settings.analyzeAnimations);
    EXPECT_EQ(settings.animationTestPaths,
              (std::map<std::string, std::string>{{"animation-male-dance-path", "http://a/d.zip"}}));
    EXPECT_FALSE(ClientHost::settingsFrom(AppOptions{}).analyzeAnimations);
    EXPECT_EQ(errorOf([] { AppOptions::load({"--setting=analyze-animations=yes"}); }),
              "--setting: expected true or false");
    EXPECT_NE(errorOf([] { AppOptions::load({"--setting=animation-male-jump-path=x"}); }).find("unknown setting"),
              std::string::npos);
}

// Where pasted links are looked up comes from the settings file, as the run writes it.
TEST(AppOptionsTest, VideoLookUpSettingsAreReadFromTheSettingsFile) {
    TempFile file(
        "video-data-host = videos.kalvo.test:4443\nvideo-data-key = test-key\nphoto-api-host = photos.kalvo.test\n"
        "photo-api-key = photo-key\nvideo-max-unchecked-duration = 600\ntrusted-certificates = /tmp/a.pem\n");
    const auto o = AppOptions::load({"--settings", file.path.string()});
    const VideoLookupSettings lookups = ClientHost::settingsFrom(o).videoLookups;
    EXPECT_EQ(lookups.videoDataHost, "videos.kalvo.test:4443");
    EXPECT_EQ(lookups.videoDataKey, "test-key");
    EXPECT_EQ(lookups.photoApiHost, "photos.kalvo.test");
    EXPECT_EQ(lookups.photoApiKey, "photo-key");
    EXPECT_EQ(lookups.maxUncheckedDurationSeconds, 600);
    EXPECT_EQ(o.settings.at("trusted-certificates"), "/tmp/a.pem");
    // No built-in key.
    EXPECT_EQ(ClientHost::settingsFrom(AppOptions{}).videoLookups.videoDataKey, "");
}

// The public room pages' base address is a setting; only a web address is taken.
TEST(AppOptionsTest, TheUserRoomPageBaseIsAWebAddress) {
    auto o = AppOptions::load({"--setting=user-room-page-base=https://rooms.kalvo.test/p"});
    EXPECT_EQ(ClientHost::settingsFrom(o).userRoomPageBase, "https://rooms.kalvo.test/p");
    EXPECT_EQ(ClientHost::settingsFrom(AppOptions{}).userRoomPageBase, "") << "empty: the web host's";
    for (const char* bad : {"javascript:alert(1)", "file:///etc/passwd", "rooms.kalvo.test", ""})
        EXPECT_EQ(errorOf([bad] { AppOptions::load({std::string("--setting=user-room-page-base=") + bad}); }),
                  "--setting: expected an http or https address")
            << bad;
}

// An error in the settings file names the file, the line and the key, never the value.
TEST(AppOptionsTest, SettingsFileErrorsNameFileLineAndKey) {
    struct Case {
        const char* text;
        const char* message;  // after "FILE:"
    };
    const Case cases[] = {
        {"frames = 3\nchannel_password = hunter2\n", "2: unknown setting \"channel_password\""},
        {"# note\nframes = hunter2\n", "2: frames: expected a whole number from 1 to 1099511627776"},
        {"hunter2\n", "1: expected \"name = value\""},
        {"= hunter2\n", "1: expected \"name = value\""},
        {"my hunter2 = x\n", "1: unknown setting (not a name)"},
        {"allow-insecure-grants = hunter2\n", "1: allow-insecure-grants: expected true or false"},
        {"headless = hunter2\n", "1: headless: expected true or false"},
        {"connect = hunter2\n", "1: connect: expected HOST:PORT:TOHOST:TOPORT"},
        {"param. = hunter2\n", "1: unknown setting \"param.\""},
        {"settings = hunter2\n", "1: unknown setting \"settings\""},
    };
    for (const Case& c : cases) {
        TempFile file(c.text);
        EXPECT_EQ(errorOf([&] {
                      AppOptions::load({"--settings", file.path.string()});
                  }),
                  file.path.string() + ":" + c.message);
    }
}

TEST(AppOptionsTest, SettingsMustBeOneReadableFile) {
    TempFile folder("", "kalvo-settings-folder-");
    std::filesystem::remove(folder.path);
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const std::string path = folder.path.string();
    std::vector<Case> cases{
        {{"--settings", path}, "--settings: cannot read \"" + path + "\""},
        {{"--settings=" + path, "--settings", path}, "--settings is given twice"},
    };
    for (const Case& c : cases) {
        const std::vector<std::string_view> args(c.args.begin(), c.args.end());
        EXPECT_EQ(errorOf([&] { AppOptions::load(args); }), c.message);
    }
    std::filesystem::create_directories(folder.path);
    EXPECT_EQ(errorOf([&] {
                  AppOptions::load({"--settings", path});
              }),
              "--settings: \"" + path + "\" is a folder, not a settings file");
}

// A usage error is one line that points to --help, and never repeats a value.
TEST(KalvoExecutableTest, UsageErrorsAreOneLine) {
    struct Case {
        std::vector<std::string> args;
        const char* err;
    };
    const Case cases[] = {
        {{"--frames", "hunter2"},
         "kalvo: --frames: expected a whole number from 1 to 1099511627776; see kalvo --help\n"},
        {{"--channel-password=hunter2"}, "kalvo: unknown option \"--channel-password\"; see kalvo --help\n"},
        {{"--settings"}, "kalvo: --settings needs a file name; see kalvo --help\n"},
    };
    for (const Case& c : cases) {
        const ProgramRun run = runKalvo(c.args);
        EXPECT_EQ(run.status, 2) << c.err;
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.out, "");
    }
    const ProgramRun help = runKalvo({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--settings FILE"), std::string::npos);
}

TEST_F(SmallWorldRunTest, TheScreenshotShowsTheMainContextThatIsUp) {
    const ProgramRun run = runHeadless(
        writeSettings("world.settings", small.clientBase(), small.serviceUrl(), small.connectRules()), "120");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("kalvo: main context Vuvivevere is up; "), std::string::npos) << run.out;
    EXPECT_EQ(run.err.find("start-up failed"), std::string::npos) << run.err;
    // Only a run that waits for the settled screen says when it settled.
    EXPECT_EQ(run.out.find("settled after"), std::string::npos) << run.out;
    // The manifest's version directory served the declaration file; the lookup went out.
    EXPECT_EQ(world.requestCount(testing::SmallWorld::kHost,
                                 std::string("/client/") + testing::SmallWorld::kVersion + "/bootstrap.ctz"),
              1);
    EXPECT_GE(world.callCount("ServiceRepository", "getServiceInfosMap"), 1);

    // Not blank: the client's background, and in the middle its panel with white text on it; or,
    // once the run has entered the start room, the room above them (its first tile there).
    auto picture = PngCodec::readFile(shot.string());
    ASSERT_EQ(picture->width(), AppOptions::kDefaultWidth);
    ASSERT_EQ(picture->height(), AppOptions::kDefaultHeight);
    // In the room the own avatar may stand anywhere after its walk-in, so any of the room's tiles
    // in the middle or at the corner tells the room is shown.
    auto isTile = [](uint32_t pixel) {
        for (const auto& tile : testing::SmallWorld::startRoomTiles())
            if ((pixel & 0xFFFFFF) == tile.rgb) return true;
        return false;
    };
    if (isTile(picture->getPixel(500, 250)) || isTile(picture->getPixel(0, 0))) return;
    EXPECT_EQ(picture->getPixel(0, 0), PlaceholderScene::kBackground);
    EXPECT_EQ(picture->getPixel(picture->width() - 1, picture->height() - 1), PlaceholderScene::kBackground);
    int panel = 0, white = 0;
    for (int y = 250; y < 450; ++y)
        for (int x = 250; x < 750; ++x) {
            const uint32_t p = picture->getPixel(x, y);
            panel += p == PlaceholderScene::kPanel;
            white += p == PlaceholderScene::kTextColor;
        }
    EXPECT_GT(panel, 10000);
    EXPECT_GT(white, 500);
}

// The run ends in the small world's start room. The view opens at zoom 1.5 on the top left tile
// (0x4477AA), where the own avatar beams in and walks in (the camera following it), drawn from its
// look's files, the folder a save of the look through the client's creator view stored: a whole
// figure in the look's colours, not the grey placeholder.
TEST_F(SmallWorldRunTest, TheScreenshotShowsTheStartRoomsTilesAndTheOwnAvatarsLook) {
    const ProgramRun run =
        runSettled(writeSettings("world.settings", small.clientBase(), small.serviceUrl(), small.connectRules()));
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    auto picture = PngCodec::readFile(shot.string());
    ASSERT_NE(picture, nullptr);
    const auto& tiles = testing::SmallWorld::startRoomTiles();
    const auto colours = testing::SmallWorld::lookColours(testing::SmallWorld::kUserId);
    auto look = [&](uint32_t rgb) { return testing::SmallWorld::nearColour(colours, rgb); };
    // The figure's pixels, in its directions' colours (the placeholder has none of them), and the
    // box they fill.
    int figure = 0, left = picture->width(), right = -1, top = picture->height(), bottom = -1;
    for (int y = 30; y < 640; ++y)
        for (int x = 0; x < picture->width(); ++x) {
            if (!look(picture->getPixel(x, y) & 0xFFFFFF)) continue;
            ++figure;
            left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
        }
    ASSERT_GT(figure, 0) << "no figure\n" << run.out;
    // Wherever the avatar walked (where the view stops depends on when the tiles came), the room's
    // tiles show beside it and below its shadow; its panel stands above its head.
    auto tile = [&](uint32_t rgb) {
        return std::any_of(tiles.begin(), tiles.end(), [&](const auto& t) { return t.rgb == rgb; });
    };
    const int middleX = (left + right) / 2, middleY = (top + bottom) / 2;
    for (const auto& [x, y] :
         std::vector<std::pair<int, int>>{{left - 60, middleY}, {right + 60, middleY}, {middleX, bottom + 60}}) {
        const uint32_t p = picture->getPixel(x, y) & 0xFFFFFF;
        EXPECT_TRUE(tile(p)) << x << ", " << y << ": " << std::hex << p << "\n" << run.out;
    }
    // The saved figure stands some 230 pixels high on the screen (up to 10000 of its pixels show,
    // fewer in a pose turned aside or where the panels cover it): a figure, not a few dots of one,
    // and no more than one.
    EXPECT_GE(figure, 2000);
    EXPECT_LE(figure, 100 * 300);
}

// The own figure on the run's screen has the saved look's build: its head on top, its shirt
// below the head and below the shirt its trousers, longer than the shirt. The head and trousers
// are looked for in the shirt's column, where they are the own figure's (every figure has the
// same head).
TEST_F(SmallWorldRunTest, TheOwnFigureShowsItsHeadAboveItsShirtAboveItsTrousers) {
    using platform::testing::findPixels;
    const ProgramRun run =
        runSettled(writeSettings("world.settings", small.clientBase(), small.serviceUrl(), small.connectRules()));
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    auto picture = PngCodec::readFile(shot.string());
    ASSERT_NE(picture, nullptr);
    const auto parts = testing::SmallWorld::lookParts(testing::SmallWorld::kUserId);
    auto in = [](uint32_t colour) {
        return [colour](uint32_t p) { return testing::SmallWorld::nearColour({colour}, p & 0xFFFFFF); };
    };
    const auto shirt = findPixels(*picture, in(parts.shirt), 0, 30, picture->width(), 640);
    ASSERT_GE(shirt.count, 1000) << "no shirt\n" << run.out;
    const int x0 = std::max(0, shirt.left - 20), x1 = std::min(picture->width(), shirt.right + 21);
    // From the screen's top edge: where the view stops depends on when the tiles came, and the
    // head may stand under the top bar's row (which has nothing of the head's colour there).
    const auto head = findPixels(*picture, in(parts.head), x0, 0, x1, shirt.bottom + 1);
    const auto legs = findPixels(*picture, in(parts.trousers), x0, shirt.top, x1, 640);
    ASSERT_GE(legs.count, 600) << "no trousers below the shirt";
    // Where the walk-in ends at the room's back edge, the view (which shows no edge of the room
    // inside it) leaves the head above the screen: only a shirt with a head's room above it shows
    // the head.
    const int shirtMiddle = (shirt.top + shirt.bottom) / 2;
    if (shirt.top >= 60) {
        ASSERT_GE(head.count, 300) << "no head above the shirt";
        EXPECT_LT(head.top, shirt.top);
        // Turned aside, the camera's tilt slants the joins; they stay above and below the shirt's middle.
        EXPECT_LT(head.bottom, shirtMiddle) << "the head reaches into the shirt";
    }
    EXPECT_GT(legs.bottom, shirt.bottom);
    EXPECT_GT(legs.top, shirtMiddle) << "the trousers reach up into the shirt";
    // Legs longer than the shirt and no wider than it with its sleeves: a figure, not one block.
    EXPECT_LE(legs.width(), shirt.width() + 2);
    EXPECT_GE(legs.height(), shirt.height());
}

// A planted start room with two overlapping objects, in either order of the room's list: the
// screenshot shows the tile where nothing stands, each object where it stands alone, and where
// they overlap the one standing further down (nearer). The view opens the 1200 × 800 room at
// zoom 1.5, centred in the 1000 × 700 screen area: a room point (x, y) is at (1.5x − 400,
// 1.5y − 250).
TEST_F(SmallWorldRunTest, APlantedRoomShowsItsTilesAndTheNearerObjectWhereTwoOverlap) {
    constexpr uint32_t kTile = 0x336699, kFar = 0xCC3333, kNear = 0x33CC33;
    for (bool nearFirst : {false, true}) {
        SCOPED_TRACE(nearFirst ? "near first" : "far first");
        testing::RoomDescription room;
        room.isrn = testing::SmallWorld::kStartRoom;
        room.width = 1200;
        room.height = 800;
        room.defaultPosition = std::make_pair(600.0, 500.0);  // the avatar stands clear of the points below
        room.tiles.push_back({0, 0, 1200, 800, kTile});
        const testing::RoomDescription::Item far{"A1", 520, 420, 160, 120, kFar, {}};
        const testing::RoomDescription::Item near{"B2", 600, 460, 160, 120, kNear, {}};
        room.objects = nearFirst ? std::vector{near, far} : std::vector{far, near};
        // The user has no look here: it stays a placeholder where it was placed, with no beam-in and
        // walk-in moving the view.
        small.profileService().setUser({.id = testing::SmallWorld::kUserId, .name = testing::SmallWorld::kUserName});
        testing::plantRoomDescription(world, small.roomManagementService(), small.repositoryService(), room);
        const ProgramRun run =
            runSettled(writeSettings("world.settings", small.clientBase(), small.serviceUrl(), small.connectRules()));
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        auto picture = PngCodec::readFile(shot.string());
        ASSERT_NE(picture, nullptr);
        auto at = [&](double x, double y) {
            return picture->getPixel(int(1.5 * x - 400), int(1.5 * y - 250)) & 0xFFFFFF;
        };
        EXPECT_EQ(at(400, 250), kTile) << "the tile where nothing stands";
        EXPECT_EQ(at(460, 320), kFar) << "the far object alone";
        EXPECT_EQ(at(660, 450), kNear) << "the near object alone";
        EXPECT_EQ(at(560, 380), kNear) << "the overlap shows the nearer object";
        EXPECT_EQ(at(700, 380), kTile) << "right of both";
    }
}

// With the small world's token the login manager of the main context signs its user on: the
// sign-on reaches the world with the launch values, and no login is needed.
TEST_F(SmallWorldRunTest, TheSmallWorldsTokenSignsItsUserOn) {
    const ProgramRun run =
        runSettled(writeSettings("world.settings", small.clientBase(), small.serviceUrl(), small.connectRules()));
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    const auto signOns = small.signOnService().signOns();
    ASSERT_GE(signOns.size(), 1u) << run.out << run.err;
    EXPECT_EQ(signOns[0].token, testing::SmallWorld::kSignOnToken);
    EXPECT_EQ(signOns[0].text, "null;kalvo_de;null;null");
    EXPECT_GE(world.callCount("ProfileService", "getCommonLinks"), 1);
    EXPECT_EQ(world.callCount("AuthenticationService", "login"), 0);
    // The session started with the signed-on user and went through to its last step.
    EXPECT_GE(world.callCount("ProfileService", "claimRewards"), 1);
    EXPECT_NE((run.out + run.err).find("log in complete"), std::string::npos) << run.out << run.err;
    // The channel password never reaches the terminal.
    EXPECT_EQ(run.out.find(testing::SmallWorld::kChannelPassword), std::string::npos);
    EXPECT_EQ(run.err.find(testing::SmallWorld::kChannelPassword), std::string::npos);
}

// After the sign-on the run enters the small world's start room: the room service lets the user
// in, and the run ends with the room status "roomEntered". Before that it says once how long the
// client took to settle: at least the second the screen must stand still, at most the whole run.
TEST_F(SmallWorldRunTest, TheRunEntersTheStartRoomAfterTheSignOn) {
    const auto before = std::chrono::steady_clock::now();
    const ProgramRun run =
        runSettled(writeSettings("world.settings", small.clientBase(), small.serviceUrl(), small.connectRules()));
    const auto whole =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - before).count();
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    const std::string settledLine = "kalvo: settled after ";
    const size_t at = run.out.find(settledLine);
    ASSERT_NE(at, std::string::npos) << run.out;
    size_t digits = 0;
    const long long settledMs = std::stoll(run.out.substr(at + settledLine.size()), &digits);
    EXPECT_EQ(run.out.substr(at + settledLine.size() + digits, 4), " ms\n") << run.out;
    EXPECT_GE(settledMs, 1000) << run.out;
    EXPECT_LE(settledMs, whole) << run.out;
    EXPECT_EQ(run.out.find(settledLine, at + 1), std::string::npos) << "said twice\n" << run.out;
    EXPECT_LT(run.out.find("kalvo: settled after "), run.out.find("kalvo: room status ")) << run.out;
    EXPECT_EQ(small.roomManagementService().infoRequests().front(), testing::SmallWorld::kStartRoom);
    bool entered = false;
    for (const auto& call : small.roomService().calls())
        entered =
            entered || (call.operation == "enter" && !call.refused && call.isrn == testing::SmallWorld::kStartRoom &&
                        call.caller == testing::SmallWorld::kUserId);
    EXPECT_TRUE(entered) << run.out << run.err;
    EXPECT_NE(run.out.find("kalvo: room status \"roomEntered\""), std::string::npos) << run.out << run.err;
}

// With a log file the terminal keeps the program's own lines and the client's warnings and errors;
// the file holds the whole log, every level.
TEST_F(SmallWorldRunTest, WithALogFileTheTerminalKeepsTheProgramsLinesAndTheClientsWarningsAndErrors) {
    const std::filesystem::path log = dir / "client.log";
    // An unknown domain id is a warning of start-up's.
    const ProgramRun run =
        runSettled(writeSettings("world.settings", small.clientBase(), small.serviceUrl(), small.connectRules()),
                   {"--log-file", log.string(), "--param", "domainId=999999"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    const std::string logged = readAll(log);
    EXPECT_NE(logged.find("DEBUG "), std::string::npos) << "the debug lines are in the file";
    EXPECT_NE(logged.find("log in complete"), std::string::npos);
    EXPECT_NE(run.out.find("kalvo: room status \"roomEntered\""), std::string::npos) << run.out;
    bool warned = false;
    for (const std::string& stream : {run.out, run.err}) {
        std::istringstream lines(stream);
        for (std::string line; std::getline(lines, line);) {
            // What the sanitizer build reports at exit ends what the program wrote.
            if (line.starts_with("-----")) break;
            if (line.starts_with("kalvo: ")) continue;
            EXPECT_TRUE(LineFormattingTarget::isWarningOrWorse(line)) << "on the terminal: " << line;
            EXPECT_NE(logged.find(line), std::string::npos) << "not in the file: " << line;
            warned = warned || line.find("ignoring the unknown domainId 999999") != std::string::npos;
        }
    }
    EXPECT_TRUE(warned) << run.err;
    // The channel password reaches neither the terminal nor the file.
    EXPECT_EQ(logged.find(testing::SmallWorld::kChannelPassword), std::string::npos);
}

// The run command's pair: kalvo_world, then the client against the settings it writes. Until the
// client has settled in its start room the terminal shows only the program's own lines: no
// warning of a context or a world bus call that the world's declarations leave out.
TEST(RunCommandTest, TheClientStartsAgainstTheRunsWorldWithoutAWarning) {
    const auto dir = std::filesystem::temp_directory_path() / ("kalvo-run-world-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string settings = (dir / "world.settings").string();
    int input[2], output[2];
    ASSERT_EQ(::pipe(input), 0);
    ASSERT_EQ(::pipe(output), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, input[1]);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    std::string program = KALVO_WORLD_EXECUTABLE;
    std::string settingsArg = settings;
    char* argv[] = {program.data(), settingsArg.data(), nullptr};
    pid_t world = 0;
    const int spawned = posix_spawn(&world, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(input[0]);
    ::close(output[1]);
    ASSERT_EQ(spawned, 0);
    // The world says when it serves (after its settings are written); its end closes the pipe.
    std::string said;
    char buffer[256];
    for (ssize_t n; said.find('\n') == std::string::npos && (n = ::read(output[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, static_cast<std::size_t>(n));
    ::close(output[0]);
    ProgramRun run;
    if (said.starts_with("kalvo_world: serving"))
        run = runKalvo({"--settings", settings, "--stores", (dir / "stores").string(), "--log-file",
                        (dir / "client.log").string(), "--headless", "--screenshot", (dir / "shot.png").string(),
                        "--until-settled"});
    ::close(input[1]);  // the world serves until its input closes
    int status = 0;
    ::waitpid(world, &status, 0);
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(said.starts_with("kalvo_world: serving")) << said;
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("kalvo: room status \"roomEntered\""), std::string::npos) << run.out;
    for (const std::string& stream : {run.out, run.err}) {
        std::istringstream lines(stream);
        for (std::string line; std::getline(lines, line);) {
            // What the sanitizer build reports at exit ends what the program wrote.
            if (line.starts_with("-----")) break;
            EXPECT_TRUE(line.starts_with("kalvo: ")) << "on the terminal: " << line;
        }
    }
}

// A main context that no declaration has fails the start: the run waiting for the settled screen
// ends with its name and exit status 1.
TEST_F(SmallWorldRunTest, AnUndeclaredMainContextFailsTheStartWithItsName) {
    const ProgramRun run =
        runSettled(writeSettings("world.settings", small.clientBase(), small.serviceUrl(), small.connectRules()),
                   {"--main-context", "com.kalvo::NoSuchMain"});
    EXPECT_EQ(run.status, 1) << run.out << run.err;
    EXPECT_NE(run.err.find("kalvo: start-up failed: the main context com.kalvo::NoSuchMain failed to load"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(run.out.find("is up"), std::string::npos) << run.out;
}

// Headless, a failed start ends the run at once with the error on the terminal.
TEST_F(SmallWorldRunTest, AFailedStartExitsNonZeroWithTheError) {
    world.addFile(std::string("/client/") + testing::SmallWorld::kVersion + "/bootstrap.ctz", "not a declaration file");
    struct Case {
        const char* what;
        std::string settings;
        const char* error;
    };
    const Case cases[] = {
        {"no server",
         writeSettings("none.settings", "http://s1.kalvo.test:1/client/", "http://s1.kalvo.test:1/amf",
                       {"s1.kalvo.test:1:127.0.0.1:1"}),
         "kalvo: start-up failed: contextDeclarationFault [IOErrorEvent type=\"ioError\""},
        {"refused declaration file",
         writeSettings("world.settings", small.clientBase(), small.serviceUrl(), small.connectRules()),
         "kalvo: start-up failed: fault applying context declarations "},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(shot);
        const ProgramRun run = runHeadless(c.settings, "100000");
        EXPECT_EQ(run.status, 1) << c.what << "\n" << run.err;
        EXPECT_NE(run.err.find(c.error), std::string::npos) << c.what << "\n" << run.err;
        EXPECT_EQ(run.out.find("is up"), std::string::npos) << c.what;
        // The picture shows the failure over the preloader's gradient, dark at the top, light below.
        auto picture = PngCodec::readFile(shot.string());
        EXPECT_TRUE(near(picture->getPixel(picture->width() / 2, 0), StartupScreen::kTop)) << c.what;
        EXPECT_TRUE(near(picture->getPixel(picture->width() / 2, picture->height() - 1), StartupScreen::kBottom))
            << c.what;
    }
}

}  // namespace
}  // namespace kalvo::app
