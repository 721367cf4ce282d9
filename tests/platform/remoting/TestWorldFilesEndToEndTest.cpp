// The test world's file host, as every listener serves it: scripted failures, dropped transfers,
// cookies, and held replies that a release or a stopped listener ends.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <thread>

#include "support/world/TestWorld.h"

namespace kalvo::testing {
namespace {

constexpr const char* kHost = "s1.kalvo.test";

// Waits for the world to reach a state (a reply held, say); false when it does not within 10 s.
bool reaches(const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::yield();
    }
    return true;
}

struct TestWorldFilesTest : ::testing::Test {
    TestWorld world;
    TestWorldFilesTest() { world.addListener(kHost); }
    httplib::Result get(const std::string& path, const httplib::Headers& headers = {}) {
        httplib::Client client("127.0.0.1", world.port(kHost));
        return client.Get(path, headers);
    }
};

TEST_F(TestWorldFilesTest, EachPathAnswersAsScripted) {
    const std::string body(10000, 'x');
    world.addFile("/a.bin", body);
    world.addFile("/flaky.bin", "ok");
    world.files().failWith("/flaky.bin", 503, 1);
    world.addFile("/gone.bin", "never");
    world.files().failWith("/gone.bin", 404);
    world.addFile("/cut.bin", body);
    world.files().dropConnection("/cut.bin");
    struct Case {
        const char* path;
        int status;  // 0: no answer (the connection ends mid-body)
        std::string body;
    };
    const Case cases[] = {
        {"/a.bin", 200, body},  {"/flaky.bin", 503, ""}, {"/flaky.bin", 200, "ok"},
        {"/gone.bin", 404, ""}, {"/missing", 404, ""},   {"/cut.bin", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const auto got = get(c.path);
        if (c.status == 0) {
            EXPECT_FALSE(got && got->status == 200 && got->body == body) << "a dropped transfer is not whole";
            continue;
        }
        ASSERT_TRUE(got);
        EXPECT_EQ(got->status, c.status);
        if (c.status == 200) {
            EXPECT_EQ(got->body, c.body);
        }
    }
    EXPECT_EQ(world.files().requestCount("/flaky.bin"), 2);
    EXPECT_EQ(world.requestCount(kHost, "/flaky.bin"), 2);
}

TEST_F(TestWorldFilesTest, ACookieIsSetAndTheNextRequestsCookieRemembered) {
    world.addFile("/login.txt", "in");
    world.files().setCookie("/login.txt", "sid=abc; Path=/");
    const auto got = get("/login.txt", {{"Cookie", "before=1"}});
    ASSERT_TRUE(got);
    EXPECT_EQ(got->get_header_value("Set-Cookie"), "sid=abc; Path=/");
    EXPECT_EQ(world.files().lastCookieHeader("/login.txt"), "before=1");
}

// A held reply goes when its key is released, and fails at once when its listener stops (a stop
// that waited for it would never end).
TEST_F(TestWorldFilesTest, AHeldReplyGoesOnReleaseAndFailsWhenItsListenerStops) {
    world.addFile("/held.bin", "here");
    world.holdFile("/held.bin", "k");
    auto released = std::async(std::launch::async, [&] { return get("/held.bin"); });
    ASSERT_TRUE(reaches([&] { return world.waitingCount("k") == 1; }));
    world.release("k");
    auto got = released.get();
    ASSERT_TRUE(got);
    EXPECT_EQ(got->status, 200);
    EXPECT_EQ(got->body, "here");

    world.holdFile("/held.bin", "k2");
    auto stopped = std::async(std::launch::async, [&] { return get("/held.bin"); });
    ASSERT_TRUE(reaches([&] { return world.waitingCount("k2") == 1; }));
    world.stopListener(kHost);
    got = stopped.get();
    EXPECT_FALSE(got && got->status == 200) << "no file for a listener that went away";
    EXPECT_EQ(world.waitingCount("k2"), 0);
}

}  // namespace
}  // namespace kalvo::testing
