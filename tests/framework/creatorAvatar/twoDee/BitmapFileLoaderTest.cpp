// The texture of one worn component: which file kinds load and how, the colour configuration a
// new item gets, tint and overlay, re-tinting from the untinted picture, the shared loading
// queue's one-at-a-time rule per address, a colour that arrives late, and a loader disposed
// before its files arrive.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/or/ResourceRefImpl.h"
#include "core/queue/Queue.h"
#include "domain/catalogue/Appearance.gen.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/catalogue/ColorableAvatarComponentImpl.h"
#include "domain/content/References.gen.h"
#include "framework/creatorAvatar/threeDee/AvatarRenderer.h"
#include "framework/creatorAvatar/twoDee/AsyncBitmapFileMaterial.h"
#include "framework/creatorAvatar/twoDee/BitmapFileLoader.h"
#include "platform/loop/EventLoop.h"
#include "platform/swf/SwfOutput.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Runtime.h"
#include "support/AnimationFileWriter.h"
#include "support/LoadingReference.h"
#include "support/PictureBytes.h"
#include "support/world/FileServer.h"

namespace kalvo {
namespace {

// A two-channel texture (shade in green, highlights in blue), opaque, 4 x 4.
const std::vector<uint32_t> kTexture = {0xFF00C820, 0xFF00C820, 0xFF008040, 0xFF008040, 0xFF00C820, 0xFF00C820,
                                        0xFF008040, 0xFF008040, 0xFF00FF00, 0xFF00FF00, 0xFF0040A0, 0xFF0040A0,
                                        0xFF00FF00, 0xFF00FF00, 0xFF0040A0, 0xFF0040A0};
// An overlay that covers only the top-left pixel.
std::vector<uint32_t> overlayPixels() {
    std::vector<uint32_t> p(16, 0x00000000);
    p[0] = 0xFFFF0000;
    return p;
}

std::string bytes(const std::vector<uint8_t>& v) {
    return std::string(v.begin(), v.end());
}

// A movie file with one picture, named by SymbolClass when a name is given.
std::string movieWithPicture(uint32_t rgb, const char* className) {
    auto picture = std::make_shared<BitmapData>(4, 4, true, 0xFF000000 | rgb);
    auto jpeg = testing::swfJpeg3Body(1, *picture, 4, 4, 100);
    std::vector<uint8_t> tags = testing::swfTag(35, jpeg);
    if (className) {
        std::vector<uint8_t> symbol = {1, 0, 1, 0};
        for (const char* c = className; *c; ++c) symbol.push_back(uint8_t(*c));
        symbol.push_back(0);
        auto t = testing::swfTag(76, symbol);
        tags.insert(tags.end(), t.begin(), t.end());
    }
    // A shape showing the picture, placed at depth 1, so the file draws it.
    auto shape = testing::swfTag(32, testing::swfBitmapRectShape(2, 1, 4, 4));
    tags.insert(tags.end(), shape.begin(), shape.end());
    auto place = testing::swfTag(26, platform::swfPlaceObject2(1, 2, 20, 0, 0));
    tags.insert(tags.end(), place.begin(), place.end());
    for (uint8_t b : std::vector<uint8_t>{0x40, 0x00, 0x00, 0x00}) tags.push_back(b);  // ShowFrame, End
    std::vector<uint8_t> file = {'F',  'W',  'S',  9,    0,    0,    0,    0, 0x60, 0x00,
                                 0x3E, 0x80, 0x00, 0x3E, 0x80, 0x00, 0x0C, 1, 0};
    file.insert(file.end(), tags.begin(), tags.end());
    const uint32_t n = uint32_t(file.size());
    for (int i = 0; i < 4; ++i) file[4 + i] = uint8_t(n >> (8 * i));
    return bytes(file);
}

class BitmapFileLoaderTest : public ::testing::Test {
protected:
    BitmapFileLoaderTest() {
        server_.start();
        server_.addFile("/p/a", bytes(testing::makePng(4, 4, kTexture)));
        server_.addFile("/p/b.png", bytes(testing::makePng(4, 4, kTexture)));
        server_.addFile("/p/over", bytes(testing::makePng(4, 4, overlayPixels())));
        server_.addFile("/p/c", movieWithPicture(0x3366CC, nullptr));
        server_.addFile("/p/over.swf", movieWithPicture(0xFF0000, "bitmap"));
        server_.addFile("/p/d", bytes(testing::makePng(4, 4, kTexture)));
        queue_ = std::make_shared<Queue>(8);
    }
    ~BitmapFileLoaderTest() override {
        for (auto& l : loaders_) l->dispose();
        queue_->abandonAll();
    }

    std::shared_ptr<ResourceRefImpl> file(const std::string& uri, const std::string& path) {
        auto ref = std::make_shared<ResourceRefImpl>(Text(uri));
        ref->setPublicUrl(Text(server_.url(path)));
        return ref;
    }
    // A line item of a component with this texture; colourable with the given colours.
    std::shared_ptr<LineItem> item(std::shared_ptr<ResourceRefImpl> texture, std::vector<int> colors = {},
                                   std::shared_ptr<ResourceRefImpl> overlay = nullptr) {
        std::shared_ptr<AvatarComponent> component;
        if (colors.empty()) {
            component = std::make_shared<AvatarComponent>();
        } else {
            auto colourable = std::make_shared<ColorableAvatarComponentImpl>();
            auto list = std::make_shared<ArrayCollection>();
            for (int c : colors) list->addItem(Value(c));
            colourable->setAvailableColors(list);
            component = colourable;
        }
        auto t = std::make_shared<AvatarTexture>();
        t->setFile(std::move(texture));
        if (overlay) t->setOverlay(std::move(overlay));
        component->setTexture(t);
        auto impl = std::make_shared<ObjectRef>();
        impl->setData(Value(component));
        auto product = std::make_shared<Product>();
        product->setProductImpl(impl);
        auto lineItem = std::make_shared<LineItem>();
        lineItem->setProduct(product);
        return lineItem;
    }

    struct Seen {
        std::vector<std::string> events;
        BitmapMaterialPtr bfm;
        Text uri;
    };
    std::shared_ptr<BitmapFileLoader> start(const std::shared_ptr<LineItem>& lineItem, std::shared_ptr<Seen> seen) {
        auto loader = std::make_shared<BitmapFileLoader>();
        for (const char* type : {BitmapFileLoadEvent::BFM_LOADED, BitmapFileLoadEvent::BFM_LOAD_ERROR})
            subs_.push_back(loader->addEventListener(Text(type), [seen](platform::Event& e) {
                auto& b = static_cast<BitmapFileLoadEvent&>(e);
                seen->events.push_back(b.type().str());
                seen->bfm = b.bfm;
                seen->uri = b.uri;
            }));
        subs_.push_back(loader->addEventListener(Text(BitmapFileLoader::MERGE_TEXTURES), [seen](platform::Event&) {
            seen->events.push_back("mergeTextures");
        }));
        loader->load(lineItem, queue_);
        loaders_.push_back(loader);
        return loader;
    }
    bool settle(const std::function<bool()>& done) { return loop().runUntil(done, int64_t{5000}); }
    void idle(int64_t ms = 50) {
        loop().runUntil([] { return false; }, ms);
    }
    platform::EventLoop& loop() { return platform::EventLoop::of(runtime_); }

    static BitmapDataPtr picture(const std::vector<uint32_t>& argb) {
        auto b = std::make_shared<BitmapData>(4, 4, true, 0);
        for (int i = 0; i < 16; ++i) b->setPixel32(i % 4, i / 4, argb[std::size_t(i)]);
        return b;
    }
    static BitmapDataPtr tintedWithOverlay(uint32_t color) {
        auto expected = AvatarRenderer::colorMerge(*picture(kTexture), color);
        auto over = picture(overlayPixels());
        expected->copyPixels(*over, over->rect(), {0, 0}, true);
        return expected;
    }
    static void expectPixels(const BitmapData& actual, const BitmapData& expected) {
        ASSERT_EQ(actual.width(), expected.width());
        for (int y = 0; y < expected.height(); ++y)
            for (int x = 0; x < expected.width(); ++x)
                EXPECT_EQ(actual.getPixel32(x, y), expected.getPixel32(x, y)) << x << "," << y;
    }

    testing::FileServer server_;
    Runtime runtime_;
    std::shared_ptr<Queue> queue_;
    std::vector<std::shared_ptr<BitmapFileLoader>> loaders_;
    std::vector<Subscription> subs_;
};

// The kind is told by the file's name in lower case, then by its public address; a file of no
// known kind, or one that does not arrive, ends in "bfmLoadError" so that nobody waits for it.
TEST_F(BitmapFileLoaderTest, TheFileKindDecidesHowATextureLoads) {
    struct Case {
        const char* uri;
        const char* path;
        const char* outcome;
        bool picture;  // a picture material of the queue, not a drawn movie
        uint32_t centre;
        int requests;
    } cases[] = {
        {"resource:/t/A.PNG", "/p/a", "bfmLoaded", true, 0xFF00FF00, 1},
        {"", "/p/b.png", "bfmLoaded", true, 0xFF00FF00, 1},
        {"resource:/t/c.SWF", "/p/c", "bfmLoaded", false, 0xFF3366CC, 1},
        {"resource:/t/d.dat", "/p/d", "bfmLoadError", false, 0, 0},
        {"resource:/t/e.png", "/p/missing", "bfmLoadError", false, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.uri + std::string(" ") + c.path);
        auto seen = std::make_shared<Seen>();
        auto texture = file(c.uri, c.path);
        auto loader = start(item(texture), seen);
        ASSERT_TRUE(settle([&] { return !seen->events.empty(); }));
        idle();
        EXPECT_EQ(seen->events, std::vector<std::string>{c.outcome});
        EXPECT_EQ(seen->uri, texture->uri());
        EXPECT_EQ(server_.requestCount(c.path), c.requests);
        EXPECT_EQ(loader->initialized, std::string(c.outcome) == "bfmLoaded");
        if (std::string(c.outcome) != "bfmLoaded") continue;
        ASSERT_TRUE(seen->bfm && seen->bfm->bitmap);
        EXPECT_EQ(seen->bfm, loader->bfm);
        EXPECT_TRUE(seen->bfm->doubleSided);
        EXPECT_EQ(std::dynamic_pointer_cast<AsyncBitmapFileMaterial>(seen->bfm) != nullptr, c.picture);
        const uint32_t centre = seen->bfm->bitmap->getPixel32(c.picture ? 0 : 2, c.picture ? 2 : 2);
        if (c.picture) {
            EXPECT_EQ(centre, c.centre) << "an untinted picture is shown as loaded";
        } else {
            // A movie's picture passes a JPEG coder: near its colour.
            for (int shift : {0, 8, 16})
                EXPECT_NEAR(int((centre >> shift) & 0xFF), int((c.centre >> shift) & 0xFF), 6) << std::hex << centre;
        }
    }
}

// A colourable item without configuration gets one with the first offered colour; the texture
// is tinted, then the overlay (already there) laid over it. Each change of colour marks the item
// changed, tints again from the untinted picture and lays the overlay again.
TEST_F(BitmapFileLoaderTest, TintThenOverlayAndEveryColourChangeStartsFromTheUntintedPicture) {
    server_.hold("/p/a");  // the overlay arrives first
    auto lineItem =
        item(file("resource:/t/a.png", "/p/a"), {0x2040FF, 0x00FF00}, file("resource:/t/over.png", "/p/over"));
    auto seen = std::make_shared<Seen>();
    auto loader = start(lineItem, seen);
    ASSERT_TRUE(lineItem->config()) << "the item now carries a configuration";
    auto config = lineItem->config()->data().as<ColorableAvatarComponentConfiguration>();
    ASSERT_TRUE(config);
    EXPECT_EQ(config->color(), 0x2040FF);
    EXPECT_EQ(loader->colorConfig(), config);
    ASSERT_TRUE(settle([&] { return loader->overlay != nullptr; }));
    server_.release("/p/a");
    ASSERT_TRUE(settle([&] { return !seen->events.empty(); }));
    EXPECT_EQ(seen->events, std::vector<std::string>{"bfmLoaded"});
    expectPixels(*seen->bfm->bitmap, *tintedWithOverlay(0x2040FF));
    EXPECT_FALSE(lineItem->configChanged());

    for (uint32_t colour : {0xFF8000u, 0x2040FFu, 0x000000u}) {
        SCOPED_TRACE(colour);
        seen->events.clear();
        config->setColor(int32_t(colour));
        EXPECT_EQ(seen->events, std::vector<std::string>{"mergeTextures"});
        EXPECT_TRUE(lineItem->configChanged());
        expectPixels(*loader->bfm->bitmap, *tintedWithOverlay(colour));
    }
}

// An overlay from a movie file is the picture the file names "bitmap", read as data.
TEST_F(BitmapFileLoaderTest, AMovieOverlayIsThePictureTheFileNamesBitmap) {
    auto seen = std::make_shared<Seen>();
    server_.hold("/p/a");
    auto loader = start(item(file("resource:/t/a.png", "/p/a"), {}, file("resource:/t/over.swf", "/p/over.swf")), seen);
    ASSERT_TRUE(settle([&] { return loader->overlay != nullptr; }));
    server_.release("/p/a");
    ASSERT_TRUE(settle([&] { return !seen->events.empty(); }));
    const uint32_t p = seen->bfm->bitmap->getPixel32(1, 1);
    EXPECT_NEAR(int((p >> 16) & 0xFF), 0xFF, 6) << std::hex << p;
    EXPECT_NEAR(int(p & 0xFFFF), 0, 12) << std::hex << p;
}

// Requests for one address wait for each other in the shared queue; different addresses do not.
TEST_F(BitmapFileLoaderTest, OneAddressLoadsOneRequestAtATime) {
    server_.hold("/p/a");
    auto first = std::make_shared<Seen>(), second = std::make_shared<Seen>(), other = std::make_shared<Seen>();
    auto shared = file("resource:/t/a.png", "/p/a");
    start(item(shared), first);
    start(item(file("resource:/t/a.png", "/p/a")), second);
    start(item(file("", "/p/b.png")), other);
    ASSERT_TRUE(settle([&] { return !other->events.empty() && server_.waitingCount("/p/a") == 1; }));
    idle();
    EXPECT_EQ(server_.requestCount("/p/a"), 1) << "the second waits behind the first";
    server_.release("/p/a");
    ASSERT_TRUE(settle([&] { return !first->events.empty() && !second->events.empty(); }));
    EXPECT_EQ(server_.requestCount("/p/a"), 2);
    EXPECT_EQ(first->events, std::vector<std::string>{"bfmLoaded"});
    EXPECT_EQ(second->events, std::vector<std::string>{"bfmLoaded"});
    EXPECT_EQ(queue_->activeCount(), 0u);
}

// A configuration still loading when the texture arrives tints it once it is there, and later
// changes re-tint from the untinted copy.
TEST_F(BitmapFileLoaderTest, AColourThatArrivesAfterTheTextureStillTintsIt) {
    auto lineItem = item(file("resource:/t/a.png", "/p/a"), {0x00FF00});
    auto pending = std::make_shared<testing::LoadingRef>();
    lineItem->setConfig(pending);
    auto seen = std::make_shared<Seen>();
    auto loader = start(lineItem, seen);
    ASSERT_TRUE(settle([&] { return !seen->events.empty(); }));
    expectPixels(*loader->bfm->bitmap, *picture(kTexture));
    auto config = std::make_shared<ColorableAvatarComponentConfiguration>();
    config->setColor(0xFF8000);
    pending->deliver(Value(config));
    auto expected = AvatarRenderer::colorMerge(*picture(kTexture), 0xFF8000);
    expectPixels(*loader->bfm->bitmap, *expected);
    config->setColor(0x0000FF);
    expectPixels(*loader->bfm->bitmap, *AvatarRenderer::colorMerge(*picture(kTexture), 0x0000FF));
}

// A loader disposed while its files are on their way hears nothing of them.
TEST_F(BitmapFileLoaderTest, AfterDisposeLateFilesChangeNothing) {
    server_.hold("/p/a");
    server_.hold("/p/over");
    auto seen = std::make_shared<Seen>();
    auto lineItem = item(file("resource:/t/a.png", "/p/a"), {0x00FF00}, file("resource:/t/o.png", "/p/over"));
    auto loader = start(lineItem, seen);
    ASSERT_TRUE(settle([&] { return server_.waitingCount("/p/a") == 1 && server_.waitingCount("/p/over") == 1; }));
    auto config = loader->colorConfig();
    loader->dispose();
    server_.release("/p/a");
    server_.release("/p/over");
    idle(300);
    config->setColor(0x123456);
    EXPECT_TRUE(seen->events.empty());
    EXPECT_FALSE(lineItem->configChanged());
    EXPECT_EQ(loader->bfm, nullptr);
    EXPECT_EQ(loader->overlay, nullptr);
    EXPECT_FALSE(loader->initialized);
}

}  // namespace
}  // namespace kalvo
