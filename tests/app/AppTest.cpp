#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/AppOptions.h"
#include "app/ClientHost.h"
#include "app/PlaceholderScene.h"
#include "platform/display/Stage.h"
#include "platform/render/PngCodec.h"
#include "platform/value/Error.h"
#include "support/smallworld/SmallWorld.h"

extern char** environ;

namespace kalvo::app {
namespace {

TEST(AppOptionsTest, FlagsAndValuesInBothSpellings) {
    const AppOptions o =
        AppOptions::parse({"--headless", "--screenshot", "out.png", "--frames=12", "--width", "640", "--height=480"});
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.screenshotPath, "out.png");
    EXPECT_EQ(o.frames, 12u);
    EXPECT_EQ(o.width, 640);
    EXPECT_EQ(o.height, 480);
    EXPECT_FALSE(o.help);

    const AppOptions none = AppOptions::parse({});
    EXPECT_FALSE(none.headless);
    EXPECT_TRUE(none.screenshotPath.empty());
    EXPECT_EQ(none.frames, 0u);
    EXPECT_EQ(none.width, AppOptions::kDefaultWidth);
    EXPECT_EQ(none.height, AppOptions::kDefaultHeight);
    EXPECT_TRUE(AppOptions::parse({"--help"}).help);
}

TEST(AppOptionsTest, BadArgumentsAreNamedInTheError) {
    struct Case {
        std::vector<std::string_view> args;
        const char* message;
    };
    const Case cases[] = {
        {{"--fullscreen"}, "unknown option \"--fullscreen\""},
        {{"screenshot.png"}, "unknown option \"screenshot.png\""},
        {{"--screenshot"}, "--screenshot needs a value"},
        {{"--screenshot="}, "--screenshot needs a file name"},
        {{"--frames", "0"}, "--frames: expected a whole number from 1 to 1099511627776, got \"0\""},
        {{"--frames", "-3"}, "--frames: expected a whole number from 1 to 1099511627776, got \"-3\""},
        {{"--width", "12px"}, "--width: expected a whole number from 1 to 8191, got \"12px\""},
        {{"--height", "8192"}, "--height: expected a whole number from 1 to 8191, got \"8192\""},
        {{"--width", ""}, "--width: expected a whole number from 1 to 8191, got \"\""},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--width", "8191", "--height", "8191"}, "--width times --height must stay below 16777216 pixels"},
    };
    for (const Case& c : cases) {
        try {
            AppOptions::parse(c.args);
            ADD_FAILURE() << "accepted: " << c.message;
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

TEST(PlaceholderSceneTest, StaysCentredWhenTheStageIsResized) {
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

// Runs the built executable with an argument vector (no shell) and returns its exit status.
// The child sees the test fonts alone, and the sanitizer suppressions of system libraries.
int runKalvo(const std::vector<std::string>& args, const std::string& stdoutPath = {}) {
    const char* src = std::getenv("KALVO_SOURCE_DIR");
    const std::filesystem::path testsDir =
        src ? std::filesystem::path(src) / "tests" : std::filesystem::path(__FILE__).parent_path().parent_path();
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string_view v(*e);
        if (!v.starts_with("LSAN_OPTIONS=") && !v.starts_with("FONTCONFIG_FILE=")) env.emplace_back(v);
    }
    env.push_back("LSAN_OPTIONS=suppressions=" + (testsDir / "lsan.supp").string());
    env.push_back("FONTCONFIG_FILE=" + (testsDir / "platform" / "render" / "fonts.conf").string());
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    std::string program = KALVO_APP_EXECUTABLE;
    std::vector<std::string> copies = args;
    std::vector<char*> argv{program.data()};
    for (auto& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!stdoutPath.empty())
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(KalvoExecutableTest, HeadlessScreenshotShowsThePlaceholder) {
    const auto path = std::filesystem::temp_directory_path() / ("kalvo-app-" + std::to_string(::getpid()) + ".png");
    std::filesystem::remove(path);
    ASSERT_EQ(
        runKalvo({"--headless", "--screenshot", path.string(), "--frames", "2", "--width", "320", "--height", "200"}),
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

TEST(KalvoExecutableTest, StartsAgainstTheSmallWorld) {
    testing::TestWorld world;
    testing::SmallWorld small(world);
    const auto dir = std::filesystem::temp_directory_path() / ("kalvo-run-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    {
        std::ofstream settings(dir / "world.settings");
        settings << "service-url = " << small.serviceUrl() << "\n"
                 << "client-base = " << small.clientBase() << "\n"
                 << "manifest = " << testing::SmallWorld::kManifest << "\n"
                 << "environment = testing\n"
                 << "param.affiliate = kalvo_de\n";
        for (const auto& rule : small.connectRules()) settings << "connect = " << rule << "\n";
    }
    const std::string out = (dir / "stdout.txt").string();
    ASSERT_EQ(runKalvo({"--settings", (dir / "world.settings").string(), "--stores", (dir / "stores").string(),
                        "--headless", "--frames", "40"},
                       out),
              0);
    std::ifstream in(out);
    const std::string printed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove_all(dir);
    EXPECT_NE(printed.find("kalvo: started; "), std::string::npos) << printed;
    // The manifest's version directory served the declaration file; the lookup went out.
    EXPECT_EQ(world.requestCount(testing::SmallWorld::kHost, std::string("/client/") + testing::SmallWorld::kVersion +
                                                                 "/bootstrap.ctz"),
              1);
    EXPECT_GE(world.callCount("ServiceRepository", "getServiceInfosMap"), 1);
}

TEST(AppOptionsTest, SettingsFileUnderTheCommandLine) {
    const auto path = std::filesystem::temp_directory_path() / ("kalvo-settings-" + std::to_string(::getpid()));
    {
        std::ofstream f(path);
        f << "# a comment\n\nservice-url = http://a.example/amf\nparam.affiliate = kalvo_us\n"
          << "testing-domain = kalvo.test\nframes = 3\n";
    }
    auto o = AppOptions::load({"--settings", path.string(), "--frames", "9"});
    EXPECT_EQ(o.serviceUrl, "http://a.example/amf");
    EXPECT_EQ(o.launchParameters.at("affiliate"), "kalvo_us");
    EXPECT_EQ(o.frames, 9u);  // the command line wins
    EXPECT_EQ(ClientHost::settingsFrom(o).testingDomain, "kalvo.test");
    {
        std::ofstream f(path);
        f << "no equals sign here\n";
    }
    EXPECT_THROW(AppOptions::load({"--settings", path.string()}), Error);
    std::filesystem::remove(path);
    EXPECT_THROW(AppOptions::load({"--settings", path.string()}), Error);  // unreadable
    EXPECT_THROW(AppOptions::parse({"--setting", "no-such-setting=1"}), Error);
    EXPECT_THROW(AppOptions::parse({"--param", "=x"}), Error);
    EXPECT_THROW(ClientHost::settingsFrom(AppOptions::parse({"--setting", "allow-insecure-grants=maybe"})), Error);
}

TEST(KalvoExecutableTest, BadOptionsExitWithUsage) {
    EXPECT_EQ(runKalvo({"--frames", "none"}), 2);
    EXPECT_EQ(runKalvo({"--help"}), 0);
}

}  // namespace
}  // namespace kalvo::app
