/*
 * Drives a Loader against a loopback file server and checks the events, content and error texts it
 * produces for pictures, movie files and unusable data. The fixture's constructor sets up the
 * server, the loop and the loader, and its listeners write what they receive into shared fields. A
 * test starts a load, turns the loop until a named event has been recorded, and then reads those
 * fields. Because the fields outlive a single load, a test that loads again clears the event list
 * first.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/display/Bitmap.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Sprite.h"
#include "platform/events/HTTPStatusEvent.h"
#include "platform/events/IOErrorEvent.h"
#include "platform/events/ProgressEvent.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/ManualClock.h"
#include "platform/media/Loader.h"
#include "platform/net/HttpClient.h"
#include "platform/value/Error.h"
#include "platform/value/Runtime.h"
#include "support/AnimationFileWriter.h"
#include "support/PictureBytes.h"
#include "support/world/FileServer.h"

namespace kalvo::platform {
namespace {

class LoaderTest : public ::testing::Test {
protected:
    LoaderTest() {
        loop = &EventLoop::install(runtime, std::make_shared<EventLoop>(std::make_shared<ManualClock>(), 3));
        auto png = kalvo::testing::makePng(3, 2, std::vector<uint32_t>(6, 0xFF00FF00));
        server.addFile("/pic.png", std::string(png.begin(), png.end()), "image/png");
        // Noise, so the file stays large enough to arrive in several chunks.
        std::vector<uint32_t> noise(64 * 64);
        // The multiplication scatters the index over the colour bits, and the OR keeps every pixel
        // opaque: index 1 gives 2654435761 >> 8 = 0x9E3779, stored as 0xFF9E3779. Pixels this
        // irregular compress badly.
        for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = 0xFF000000u | uint32_t(i * 2654435761u >> 8);
        // Row 10, column 10 of the 64-wide picture, index 650, gets a known colour that the first
        // test reads back after decoding.
        noise[10 * 64 + 10] = 0xFF112233;
        auto big = kalvo::testing::makePng(64, 64, noise);
        server.addFile("/big.png", std::string(big.begin(), big.end()), "image/png");
        // The explicit length of 12 is needed because of the zero bytes; without it the string
        // would end after the first five characters.
        server.addFile("/clip.swf", std::string("CWS\x0a\x10\x00\x00\x00junk", 12), "application/x-shockwave-flash");
        server.failWith("/gone.png", 404);
        // Small chunks make the big picture arrive in pieces, so that progress can be reported
        // before the end.
        server.setChunkSize(256);
        server.start();
        loader = std::make_shared<Loader>();
        for (const char* type : {"open", "httpStatus", "progress", "init", "complete", "ioError", "unload"})
            subs.push_back(loader->contentLoaderInfo()->addEventListener(Text(type), [this](Event& e) {
                if (auto* s = dynamic_cast<HTTPStatusEvent*>(&e)) status = s->status;
                if (auto* p = dynamic_cast<ProgressEvent*>(&e)) progress.push_back(p->bytesLoaded);
                if (auto* io = dynamic_cast<IOErrorEvent*>(&e)) errorText = io->text.str();
                // Repeats in a row collapse into one entry, so a download with many progress
                // reports still yields a fixed list. The byte counts are all kept in the progress
                // field.
                if (events.empty() || events.back() != e.type().str()) events.push_back(e.type().str());
            }));
    }

    // Looks through the whole recorded list, so an entry left from an earlier load would satisfy
    // it at once. Returns false if the event has not come within the limit.
    bool runUntilEvent(const std::string& type) {
        return loop->runUntil([&] { return std::find(events.begin(), events.end(), type) != events.end(); }, 5000);
    }

    // The server goes last, after the runtime's HTTP client closed its connections.
    kalvo::testing::FileServer server;
    Runtime runtime;
    EventLoop* loop;
    std::shared_ptr<Loader> loader;
    std::vector<Subscription> subs;
    std::vector<std::string> events;
    std::vector<uint64_t> progress;
    std::string errorText;
    int status = -1;
};

TEST_F(LoaderTest, LoadsAPictureWithStatusProgressAndCompletionOutsideTheCall) {
    loader->load(URLRequest(server.url("/big.png")));
    EXPECT_TRUE(events.empty()) << "nothing arrives inside load";
    ASSERT_TRUE(runUntilEvent("complete"));
    // The exact list also shows that "open", which is listened for too, was not dispatched.
    EXPECT_EQ(events, (std::vector<std::string>{"httpStatus", "progress", "init", "complete"}));
    EXPECT_EQ(status, 200);
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), loader->contentLoaderInfo()->bytesTotal()) << "the last report carries the total";
    auto bitmap = std::dynamic_pointer_cast<Bitmap>(loader->content());
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->bitmapData()->width(), 64);
    EXPECT_EQ(bitmap->bitmapData()->getPixel32(10, 10), 0xFF112233u);
    EXPECT_EQ(loader->numChildren(), 1);
    EXPECT_EQ(loader->contentLoaderInfo()->contentType(), "image/png");
    EXPECT_EQ(loader->contentLoaderInfo()->bytesLoaded(), loader->contentLoaderInfo()->bytesTotal());
}

TEST_F(LoaderTest, FailuresEndInIoError) {
    struct Case {
        const char* path;
        const char* textPart;
        int status;
    };
    // The first path fails by its HTTP status. The second is delivered with status 200 and fails
    // when its bytes are examined.
    for (const Case& c : {Case{"/gone.png?sig=secret", "URL not found: ", 404},
                          Case{"/clip.swf", "Loaded file is of an unknown type", 200}}) {
        events.clear();
        errorText.clear();
        loader->load(URLRequest(server.url(c.path)));
        ASSERT_TRUE(runUntilEvent("ioError")) << c.path;
        EXPECT_NE(errorText.find(c.textPart), std::string::npos) << errorText;
        EXPECT_EQ(errorText.find("secret"), std::string::npos) << "no query in the message";
        EXPECT_EQ(status, c.status);
        EXPECT_FALSE(loader->content());
        EXPECT_EQ(std::find(events.begin(), events.end(), "complete"), events.end());
    }
    // A closed port is a transport failure, reported the same way.
    events.clear();
    loader->load(URLRequest("http://127.0.0.1:1/x.png"));
    ASSERT_TRUE(runUntilEvent("ioError"));
    // The field still held 200 from the clip case, so the 0 must have come from a status event of
    // this load.
    EXPECT_EQ(status, 0);
}

TEST_F(LoaderTest, UnloadRemovesTheContentAndAnUnloadDuringTheDownloadStopsIt) {
    loader->load(URLRequest(server.url("/pic.png")));
    ASSERT_TRUE(runUntilEvent("complete"));
    loader->unload();
    EXPECT_EQ(events.back(), "unload");
    EXPECT_EQ(loader->numChildren(), 0);
    EXPECT_FALSE(loader->content());

    events.clear();
    server.hold("/pic.png");
    loader->load(URLRequest(server.url("/pic.png")));
    // Waiting until the server holds the request makes sure that the unload hits a download in
    // progress and not one still to be sent.
    ASSERT_TRUE(loop->runUntil([&] { return server.waitingCount("/pic.png") == 1; }, 5000));
    loader->unload();
    server.release("/pic.png");
    // The condition is never true, so the loop runs for the full time and a late reply has its
    // chance to show up. An unload with no content in place adds no "unload" event either, which
    // is why the list stays empty.
    loop->runUntil([] { return false; }, int64_t{200});
    EXPECT_TRUE(events.empty()) << "nothing after unload";
    EXPECT_FALSE(loader->isLoading());
}

TEST_F(LoaderTest, LoadBytesDecodesInALaterTurn) {
    auto gif = kalvo::testing::makeGif();
    loader->loadBytes(gif);
    EXPECT_TRUE(events.empty());
    loop->runOnce();
    // Bytes handed over directly bring no status or progress events.
    EXPECT_EQ(events, (std::vector<std::string>{"init", "complete"}));
    EXPECT_EQ(loader->contentLoaderInfo()->contentType(), "image/gif");

    events.clear();
    loader->loadBytes({'n', 'o', 'p', 'e'});
    // The old content is removed inside the call, while the decoding of the new bytes waits for
    // the next turn.
    EXPECT_EQ(events, std::vector<std::string>{"unload"}) << "the earlier content went first";
    loop->runOnce();
    EXPECT_EQ(events.back(), "ioError");
}

TEST_F(LoaderTest, AMovieReaderReadsClipFilesAsDataAndOthersStillFail) {
    // Covers the three answers a reader can give: null for bytes it does not recognise, an Error
    // for a clip it recognises but cannot read, and a display object on success. Null leads to the
    // plain unknown-type text; the Error's message is appended to that text in brackets.
    Loader::MovieReader reader = [](const std::vector<uint8_t>& bytes) -> DisplayObjectPtr {
        const std::string text(bytes.begin(), bytes.end());
        // Searching backwards from position 0 can match at the very start and nowhere else, so
        // this is a prefix test.
        if (text.rfind("CWS", 0) != 0) return nullptr;
        if (text.find("broken") != std::string::npos) throw Error("a clip without frames");
        return std::make_shared<Sprite>();
    };
    Loader::setMovieReader(reader);
    loader->load(URLRequest(server.url("/clip.swf")));
    ASSERT_TRUE(runUntilEvent("complete"));
    EXPECT_EQ(loader->contentLoaderInfo()->contentType(), Loader::kMovieContentType);
    ASSERT_NE(loader->content(), nullptr);
    EXPECT_EQ(loader->getChildAt(0), loader->content());

    struct Row {
        std::vector<uint8_t> bytes;
        const char* text;
    } rows[] = {
        {{'n', 'o', 'p', 'e'}, Loader::kUnknownTypeText},
        {{'C', 'W', 'S', 'b', 'r', 'o', 'k', 'e', 'n'}, "Loaded file is of an unknown type (a clip without frames)"}};
    for (auto& row : rows) {
        events.clear();
        loader->loadBytes(row.bytes);
        ASSERT_TRUE(runUntilEvent("ioError"));
        EXPECT_EQ(errorText, row.text);
        EXPECT_EQ(loader->content(), nullptr);
    }
    // The reader is set on the class and not on one loader, so it has to be taken out again for
    // the tests that follow. The bytes "CWS" alone would have given a Sprite with it, so the error
    // shows that it is gone.
    Loader::setMovieReader(nullptr);
    events.clear();
    loader->loadBytes({'C', 'W', 'S'});
    EXPECT_TRUE(runUntilEvent("ioError"));
}

TEST_F(LoaderTest, ShowsAMovieFileAsAClipAndFailsOneItCannotRead) {
    kalvo::testing::AnimationFile walk;
    // Two images become two frames, with a label for each in the same order; "west" is therefore
    // label 1.
    walk.images = {{"south", {.bitmap = nullptr, .color = 0xFF00FF00, .width = 4, .height = 4}},
                   {"west", {.bitmap = nullptr, .color = 0xFF0000FF, .width = 4, .height = 4}}};
    const auto bytes = kalvo::testing::writeAnimationFile(walk);
    server.addFile("/walk.swf", std::string(bytes.begin(), bytes.end()), Loader::kMovieContentType);
    loader->load(URLRequest(server.url("/walk.swf")));
    ASSERT_TRUE(runUntilEvent("complete"));
    EXPECT_EQ(loader->contentLoaderInfo()->contentType(), Loader::kMovieContentType);
    auto clip = std::dynamic_pointer_cast<MovieClip>(loader->content());
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(loader->getChildAt(0), clip);
    EXPECT_EQ(clip->totalFrames(), 2);
    ASSERT_EQ(clip->currentLabels().size(), 2u);
    EXPECT_EQ(clip->currentLabels()[1].name, "west");

    std::vector<uint8_t> newer = bytes;
    // The fourth byte of a movie file is its version, and 10 is one above the highest accepted.
    newer[3] = 10;
    // Twelve bytes keep the 8-byte header and cut the compressed body off after four bytes, so the
    // header can be read but unpacking fails.
    std::vector<uint8_t> damaged(bytes.begin(), bytes.begin() + 12);
    struct Row {
        std::vector<uint8_t> bytes;
        const char* text;
    } rows[] = {
        {damaged, "Loaded file is of an unknown type (cannot uncompress)"},
        {newer, "Loaded file is of an unknown type (a movie file that is empty or newer than version 9)"},
    };
    for (auto& row : rows) {
        events.clear();
        loader->loadBytes(row.bytes);
        ASSERT_TRUE(runUntilEvent("ioError"));
        EXPECT_EQ(errorText, row.text);
        EXPECT_EQ(loader->content(), nullptr);
    }
}

}  // namespace
}  // namespace kalvo::platform
