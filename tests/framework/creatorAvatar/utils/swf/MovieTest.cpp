// Animation files shown through loadAsAvm2: fetched, rewritten as version 9 without code tags
// and read by the display loader; files it passes over give that loader no event, damaged ones
// an I/O error.
#include <gtest/gtest.h>

#include <algorithm>

#include "framework/creatorAvatar/utils/swf/Movie.h"
#include "platform/amf/Zlib.h"
#include "platform/display/MovieClip.h"
#include "platform/events/IOErrorEvent.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/ManualClock.h"
#include "platform/net/HttpClient.h"
#include "platform/value/Runtime.h"
#include "support/AnimationFileWriter.h"
#include "support/world/FileServer.h"

namespace kalvo {
namespace {

using Bytes = std::vector<uint8_t>;

// Low byte first, the order the file format uses for its 16-bit fields.
Bytes u16(uint16_t v) {
    return {uint8_t(v), uint8_t(v >> 8)};
}

// Builds a record with the short header: the code sits above the low six bits and the body length
// within them. tag(43, six bytes) gives 43 * 64 + 6 = 2758, or 0x0AC6, written C6 0A. The body
// must stay under 63 bytes, because a length field of 63 announces the long header and anything
// larger would spill into the code.
Bytes tag(uint16_t code, const Bytes& body) {
    Bytes out = u16(uint16_t(code << 6 | body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

Bytes cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// A plain version 8 file without FileAttributes: a label, code tags around a frame.
Bytes oldFileWithCode() {
    // The first seven bytes are the stage rectangle: five bits say that each side takes 12 bits,
    // and the sides come to 0, 2000, 0, 2000 twips, so 100 by 100 pixels. Then come 12 frames per
    // second and a frame count of 1, making 11 bytes before the first tag.
    const Bytes body = cat({{0x60, 0x00, 0x3E, 0x80, 0x00, 0x3E, 0x80, 0x00, 0x0C, 0x01, 0x00},
                            tag(43, {'s', 'o', 'u', 't', 'h', 0}),
                            tag(12, {0x07, 0x00}),
                            tag(59, {0x01, 0x00, 0x00}),
                            tag(82, {0x01, 0x00, 0x00, 0x00, 0x00}),
                            tag(72, {0x10}),
                            tag(1, {}),
                            tag(0, {})});
    Bytes head{'F', 'W', 'S', 8};
    // The length field counts the 8 header bytes too: 42 bytes of body give 50. Just its two low
    // bytes are filled in, which is enough below 65536.
    const uint32_t length = uint32_t(body.size() + 8);
    head.insert(head.end(), {uint8_t(length), uint8_t(length >> 8), 0, 0});
    return cat({head, body});
}

// A file loader that tells when its fetch has ended, however it ended.
class ObservedLoader : public URLLoader {
public:
    using URLLoader::URLLoader;
    bool ended = false;

protected:
    void dispatchComplete() override {
        // Set before the base class dispatches. The tests need this flag because a file that is
        // passed over gives the display loader no event to wait for.
        ended = true;
        URLLoader::dispatchComplete();
    }
    void dispatchIoError(const URLLoaderError& error) override {
        ended = true;
        URLLoader::dispatchIoError(error);
    }
};

// Serves one good file and several spoiled variants of it from a local server, with an event loop
// that each test turns by hand.
class MovieTest : public ::testing::Test {
protected:
    MovieTest() {
        loop_ = &EventLoop::install(runtime_, std::make_shared<EventLoop>(std::make_shared<ManualClock>(), 3));
        kalvo::testing::AnimationFile walk;
        walk.metadata = {{"generatedSwf", "1"}, {"isMovement", "1"}};
        walk.images = {{"west", {.bitmap = nullptr, .color = 0xFF0000FF, .width = 4, .height = 4}}};
        walk_ = kalvo::testing::writeAnimationFile(walk);
        // The version is the fourth byte of the header, so this copy differs from the good file in
        // its version alone.
        Bytes newer = walk_;
        newer[3] = 10;
        add("/walk_west.swf", walk_);
        add("/old.swf", oldFileWithCode());
        add("/empty.swf", {});
        add("/newer.swf", newer);
        // Keeps the 8 header bytes and just 6 bytes of the zlib stream, so reading fails while
        // inflating.
        add("/damaged.swf", Bytes(walk_.begin(), walk_.begin() + 14));
        // Unlike the damaged file, this one is stored uncompressed with its last three bytes
        // missing, so it gets past decompression and fails while its contents are read.
        Bytes cut = platform::zlibInflate(Bytes(walk_.begin() + 8, walk_.end()));
        cut.erase(cut.end() - 3, cut.end());
        add("/cut.swf", cat({{'F', 'W', 'S', 9, 0xFF, 0, 0, 0}, cut}));
        server_.failWith("/gone.swf", 404);
        server_.start();
    }

    void add(const std::string& path, const Bytes& bytes) {
        // Built from iterators, so zero bytes in the file don't end the string early.
        server_.addFile(path, std::string(bytes.begin(), bytes.end()), platform::Loader::kMovieContentType);
    }

    struct Shown {
        LoaderPtr loader;
        std::vector<std::string> events;
        std::string errorText;
        // Declared last and so destroyed first, before the strings that the listeners write to.
        std::vector<Subscription> subs;
    };

    // Loads path through a movie that nothing else keeps, until the fetch has ended and the
    // display loader has had its turns.
    std::shared_ptr<Shown> show(const std::string& path) {
        auto shown = std::make_shared<Shown>();
        auto fileLoader = std::make_shared<ObservedLoader>(platform::HttpClient::of(runtime_));
        auto movie = std::make_shared<Movie>(false, fileLoader);
        shown->loader = movie->loadAsAvm2(URLRequest(server_.url(path)));
        // Drops the test's own reference before the loop has turned, so the load has to finish
        // without the caller holding the movie.
        movie.reset();
        for (const char* type : {"complete", "ioError"})
            shown->subs.push_back(
                shown->loader->contentLoaderInfo()->addEventListener(Text(type), [s = shown.get()](Event& e) {
                    s->events.push_back(e.type().str());
                    if (auto* io = dynamic_cast<IOErrorEvent*>(&e)) s->errorText = io->text.str();
                }));
        // EXPECT rather than ASSERT, since ASSERT can't be used in a function that returns a
        // value.
        EXPECT_TRUE(loop_->runUntil([&] { return fileLoader->ended; }, int64_t{3000}));
        // The result is ignored on purpose: for a file that is passed over, running out the 200 is
        // the normal ending.
        loop_->runUntil([&] { return !shown->events.empty(); }, int64_t{200});
        return shown;
    }

    kalvo::testing::FileServer server_;
    Runtime runtime_;
    EventLoop* loop_;
    Bytes walk_;
};

TEST_F(MovieTest, ShowsAFileRewrittenAsVersionNineWithoutCode) {
    auto shown = show("/walk_west.swf");
    ASSERT_EQ(shown->events, std::vector<std::string>{"complete"});
    auto clip = std::dynamic_pointer_cast<MovieClip>(shown->loader->content());
    ASSERT_NE(clip, nullptr);
    ASSERT_EQ(clip->currentLabels().size(), 1u);
    EXPECT_EQ(clip->currentLabels()[0].name, "west");

    // Written back with forcing, a builder's file keeps every tag but the FileAttributes flags.
    auto movie = std::make_shared<Movie>(false);
    bool parsed = false;
    auto sub = movie->addEventListener(Text(Movie::PARSE_COMPLETE), [&](Event&) { parsed = true; });
    movie->loadAsAvm2(URLRequest(server_.url("/walk_west.swf")));
    ASSERT_TRUE(loop_->runUntil([&] { return parsed; }, int64_t{3000}));
    const auto original = platform::SwfFile::read(walk_);
    const auto forced = platform::SwfFile::read(movie->getSWF(true));
    ASSERT_TRUE(original && forced);
    EXPECT_TRUE(forced->compressed);
    EXPECT_EQ(forced->version, 9);
    ASSERT_EQ(forced->tags.size(), original->tags.size());
    // 0x09 combines the ActionScript 3 bit (0x08) with the network bit (0x01). The loop below
    // starts at 1 because this tag is the one allowed to change.
    EXPECT_EQ(forced->tags[0].data, (Bytes{0x09, 0x00, 0x00, 0x00}));
    for (std::size_t i = 1; i < forced->tags.size(); ++i) {
        EXPECT_EQ(forced->tags[i].tagType, original->tags[i].tagType) << i;
        EXPECT_EQ(forced->tags[i].data, original->tags[i].data) << i;
        EXPECT_EQ(forced->tags[i].longHeader, original->tags[i].longHeader) << i;
    }
    // The body is inflated and deflated again here so that the comparison covers content, not the
    // compression choices of whatever wrote the served file.
    EXPECT_EQ(movie->getSWF(false),
              cat({{'C', 'W', 'S', 9},
                   Bytes(walk_.begin() + 4, walk_.begin() + 8),
                   platform::zlibDeflate(platform::zlibInflate(Bytes(walk_.begin() + 8, walk_.end())))}))
        << "without forcing, the same file";
}

TEST_F(MovieTest, CodeTagsAreLeftOutAndFileAttributesPutFirst) {
    auto movie = std::make_shared<Movie>(false);
    bool parsed = false;
    auto sub = movie->addEventListener(Text(Movie::PARSE_COMPLETE), [&](Event&) { parsed = true; });
    movie->loadAsAvm2(URLRequest(server_.url("/old.swf")));
    ASSERT_TRUE(loop_->runUntil([&] { return parsed; }, int64_t{3000}));
    // Forcing affects the bytes that getSWF writes; the movie goes on reporting the version it
    // read.
    EXPECT_EQ(movie->version(), 8);

    auto written = platform::SwfFile::read(movie->getSWF(true));
    ASSERT_TRUE(written);
    EXPECT_EQ(written->version, 9);
    std::vector<uint16_t> codes;
    for (const auto& t : written->tags) codes.push_back(t.tagType);
    // Of the seven tags, 12, 59, 82 and 72 are dropped, and 69 is added in front of the remaining
    // three.
    EXPECT_EQ(codes, (std::vector<uint16_t>{69, 43, 1, 0}));
    EXPECT_EQ(written->tags[0].data, (Bytes{0x09, 0x00, 0x00, 0x00}));
    const Bytes forced = movie->getSWF(true);
    const Bytes inflated = platform::zlibInflate(Bytes(forced.begin() + 8, forced.end()));
    // Past the 11 bytes of rectangle, rate and frame count comes the header of the new tag: 69 *
    // 64 + 4 = 4420 = 0x1144, low byte first, so the short form.
    EXPECT_EQ(Bytes(inflated.begin() + 11, inflated.begin() + 13), (Bytes{0x44, 0x11}));

    auto kept = platform::SwfFile::read(movie->getSWF(false, false));
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->version, 8);
    EXPECT_EQ(kept->tags.size(), 7u) << "without forcing or stripping, every tag";

    auto shown = show("/old.swf");
    EXPECT_EQ(shown->events, std::vector<std::string>{"complete"});
}

// Passed-over files, including a failed fetch, must leave the event list empty; a file that
// reaches the display loader but can't be read gives exactly one ioError. In both cases there is
// no content.
TEST_F(MovieTest, FilesItCannotShowGiveNothingOrAnIoError) {
    struct Row {
        const char* path;
        std::vector<std::string> events;
        std::string error;
    } rows[] = {
        {"/empty.swf", {}, ""},
        {"/newer.swf", {}, ""},
        {"/gone.swf", {}, ""},
        {"/damaged.swf", {"ioError"}, "cannot uncompress"},
        {"/cut.swf", {"ioError"}, "truncated data"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        auto shown = show(row.path);
        EXPECT_EQ(shown->events, row.events);
        EXPECT_NE(shown->errorText.find(row.error), std::string::npos) << shown->errorText;
        EXPECT_EQ(shown->loader->content(), nullptr);
    }
}

// The counterpart of the test above: with load, the missing, empty and too-new files that stay
// silent on the display loader each give an error text on the movie itself.
TEST_F(MovieTest, LoadDecodesImagesAndReportsEveryFailureOnTheMovie) {
    kalvo::testing::AnimationFile pictured;
    auto bitmap = std::make_shared<platform::BitmapData>(6, 4, true, 0x80FF0000);
    pictured.images = {{"south", {.bitmap = bitmap, .width = 6, .height = 4}},
                       {"", {.bitmap = bitmap, .width = 6, .height = 4}}};
    add("/pictured.swf", kalvo::testing::writeAnimationFile(pictured));
    struct Row {
        const char* path;
        bool parsed;
        std::string error;
    } rows[] = {
        {"/pictured.swf", true, ""},
        {"/gone.swf", false, "404"},
        {"/empty.swf", false, "empty file"},
        {"/newer.swf", false, "version 10 is above 9"},
        {"/damaged.swf", false, "cannot uncompress"},
        {"/cut.swf", false, "truncated data"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        auto movie = std::make_shared<Movie>(false);
        bool parsed = false;
        std::string error;
        auto done = movie->addEventListener(Text(Movie::PARSE_COMPLETE), [&](Event&) {
            parsed = true;
            // Checked inside the listener, so the event must not fire while images are still being
            // decoded.
            EXPECT_EQ(movie->pendingCount(), 0);
        });
        auto failed = movie->addEventListener(Text("ioError"),
                                              [&](Event& e) { error = static_cast<IOErrorEvent&>(e).text.str(); });
        movie->load(URLRequest(server_.url(row.path)));
        ASSERT_EQ(movie->urlRequest()->url, server_.url(row.path));
        // Either outcome ends the wait, so a row with the wrong result fails on the checks below
        // instead of running out the time.
        EXPECT_TRUE(loop_->runUntil([&] { return parsed || !error.empty(); }, int64_t{3000}));
        EXPECT_EQ(parsed, row.parsed);
        EXPECT_NE(error.find(row.error), std::string::npos) << error;
        if (!row.parsed) continue;
        ASSERT_EQ(movie->getJpeg3Tags().size(), 2u);
        for (const auto& image : movie->getJpeg3Tags()) {
            auto shown = image->bitmapData();
            ASSERT_EQ(shown->width(), 6);
            // Compares alpha alone, 0x80FF0000 >> 24 = 0x80, at the far corner of the 6 by 4
            // image. This tag type stores colour as JPEG, which may shift it slightly, while alpha
            // is kept apart without loss.
            EXPECT_EQ(shown->getPixel32(5, 3) >> 24, 0x80u);
        }
    }
}

}  // namespace
}  // namespace kalvo
