/*
 * Runs ImageCache and Image against a local test server whose answers can be held back, so that
 * several requests overlap at a known moment. The first request for a path takes a queue slot and
 * downloads; later ones attach to it, follow its progress and end with it, in success or failure.
 * Once the download ends the path is forgotten, and the next request starts over. The remaining
 * tests draw or place single images without a server and check the placeholder, the progress bar
 * and the queue priority.
 */
#include <algorithm>

#include "core/cache/IImageHost.h"
#include "core/cache/ImageCache.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Stage.h"
#include "support/client/LoaderTestFixture.h"

namespace kalvo {
namespace {

using testing::LoaderFixture;

// A component that holds an image, as the UI kit's image controls do.
class HostSprite : public platform::Sprite, public IImageHost {
public:
    bool queued = false;
    bool loader = true;
    int invalidations = 0;
    bool isQueuedImage() const override { return queued; }
    bool showLoader() const override { return loader; }
    // The three invalidate calls share one counter, since the test only needs to know that the
    // image told its host about a change, not which kind.
    void invalidateProperties() override { ++invalidations; }
    void invalidateSize() override { ++invalidations; }
    void invalidateDisplayList() override { ++invalidations; }
};

class ImageCacheTest : public LoaderFixture {
protected:
    // The cache is a singleton that outlives a test, so each test gives it a new queue and can
    // count active slots from zero.
    ImageCacheTest() {
        queue = std::make_shared<Queue>(8);
        cache().setQueue(queue);
    }
    ImageCache& cache() { return ImageCache::getInstance(); }
    static bool showsBitmap(const Image& i) {
        return std::dynamic_pointer_cast<platform::Bitmap>(i.shown()) != nullptr;
    }
    static bool showsBroken(const Image& i) { return i.shown() && i.shown()->name() == "BrokenImage"; }
    // The widest bar drawn over the placeholder, from its recorded fills.
    static double barWidth(const Image& i) {
        double w = 0;
        for (const auto& item : i.placeholder()->graphics().items()) {
            // Only fills whose path starts at y 41 are taken as the bar, which leaves out the
            // frame. The bar starts at x 10, so a right edge at x 47 means a width of 37.
            if (!item.fill || item.fillPath.empty() || item.fillPath.front().y != 41) continue;
            for (const auto& seg : item.fillPath) w = std::max(w, seg.x - 10);
        }
        return w;
    }
    std::shared_ptr<Queue> queue;
};

TEST_F(ImageCacheTest, OneQueuedDownloadPerPathAndAttachedImagesFollowWithTheirOwnCopy) {
    // Holding the answer keeps the download open until all three images have asked; otherwise the
    // first could finish early and the later ones would not attach.
    server.hold("/a.png");
    const std::string url = server.url("/a.png");
    auto first = cache().getCachedImage(Text(url));
    auto second = cache().getCachedImage(Text(url));
    auto third = cache().getCachedImage(Text(url));
    EXPECT_TRUE(cache().isLoading(Text(url)));
    EXPECT_EQ(queue->activeCount(), 1u) << "attached images do not queue";
    ASSERT_TRUE(runUntil([&] { return server.waitingCount("/a.png") == 1; }));
    // Gives a wrongly sent second request time to reach the server before the count is checked.
    settle();
    EXPECT_EQ(server.requestCount("/a.png"), 1);
    server.release("/a.png");
    ASSERT_TRUE(runUntil([&] { return first->isLoaded() && second->isLoaded() && third->isLoaded(); }));
    EXPECT_DOUBLE_EQ(second->nProgress(), 100) << "mirrored the source's progress";
    EXPECT_EQ(server.requestCount("/a.png"), 3) << "each attached image then loads its own copy directly";
    EXPECT_TRUE(showsBitmap(*first) && showsBitmap(*second) && showsBitmap(*third));
    EXPECT_FALSE(first->placeholder());
    EXPECT_FALSE(cache().isLoading(Text(url))) << "nothing stays cached";
    EXPECT_EQ(queue->activeCount(), 0u);

    auto later = cache().getCachedImage(Text(url));
    EXPECT_EQ(queue->activeCount(), 1u) << "a path whose download ended queues again";
    ASSERT_TRUE(runUntil([&] { return later->isLoaded(); }));
}

TEST_F(ImageCacheTest, AFailureReachesEveryAttachedImageAndFreesTheEntry) {
    server.hold("/missing.txt");
    const std::string url = server.url("/missing.txt");
    auto first = cache().getCachedImage(Text(url));
    auto attached = cache().getCachedImage(Text(url));
    int errors = 0;
    // The subscriptions are kept in locals for the whole test, because a listener lasts only as
    // long as its Subscription.
    auto sub = first->addEventListener(Text(Image::IMAGE_ERROR), [&](Event&) { ++errors; });
    auto sub2 = attached->addEventListener(Text(Image::IMAGE_ERROR), [&](Event&) { ++errors; });
    ASSERT_TRUE(runUntil([&] { return server.waitingCount("/missing.txt") == 1; }));
    server.release("/missing.txt");
    ASSERT_TRUE(runUntil([&] { return first->isLoaded() && attached->isLoaded(); }));
    EXPECT_TRUE(showsBroken(*first));
    EXPECT_TRUE(showsBroken(*attached));
    EXPECT_EQ(errors, 1) << "only the image that downloaded reports the error";
    EXPECT_FALSE(cache().isLoading(Text(url)));
    EXPECT_EQ(server.requestCount("/missing.txt"), 1) << "the attached image does not try the path itself";
    EXPECT_TRUE(logged("ioError (" + url + ") "));

    auto retry = cache().getCachedImage(Text(url));
    EXPECT_TRUE(cache().isLoading(Text(url)));
    ASSERT_TRUE(runUntil([&] { return retry->isLoaded(); }));
    EXPECT_EQ(server.requestCount("/missing.txt"), 2) << "a new request downloads again";
}

TEST_F(ImageCacheTest, PlaceholderAndProgressBarGeometry) {
    auto image = Image::create(Text("http://h.test/x.png"));
    ASSERT_TRUE(image->placeholder());
    // Bound by reference, so items.back() further down sees the bar that drawProgress adds after
    // this line.
    const auto& items = image->placeholder()->graphics().items();
    ASSERT_FALSE(items.empty());
    const auto& frame = std::get<platform::SolidFill>(*items.front().fill);
    EXPECT_EQ(frame.color, 0x999999u);
    EXPECT_EQ(items.front().strokes.front().style.color, 0xCCCCCCu);
    platform::Rectangle b = image->placeholder()->graphics().bounds();
    EXPECT_NEAR(b.width, 121, 0.01) << "120 wide plus the outline";
    // The drawn width is cut to whole pixels, 37.6 to 37, while nProgress keeps the exact value.
    image->drawProgress(37.6);
    EXPECT_DOUBLE_EQ(barWidth(*image), 37);
    EXPECT_DOUBLE_EQ(image->nProgress(), 37.6);
    const auto& bar = items.back();
    EXPECT_EQ(std::get<platform::SolidFill>(*bar.fill).color, 0x333333u);
    EXPECT_EQ(bar.strokes.front().style.color, 0xFFFFFFu);

    EXPECT_FALSE(Image::create(Text("http://h.test/x.png"), false)->placeholder()) << "made without progress";
}

TEST_F(ImageCacheTest, AQueuedImageWithoutLoaderDropsThePlaceholderAndStagePriorityCounts) {
    auto stage = std::make_shared<platform::Stage>();
    auto host = std::make_shared<HostSprite>();
    host->queued = true;
    host->loader = false;
    auto image = Image::create(Text("http://h.test/y.png"));
    EXPECT_EQ(image->queuePriority(), 0);
    // The host asks for no loader, but the image reacts only when it reaches the stage. Adding the
    // host to the stage afterwards removes the placeholder and raises the priority from 0 to 1.
    host->addChild(image);
    EXPECT_TRUE(image->placeholder()) << "not yet on the stage";
    stage->addChild(host);
    EXPECT_FALSE(image->placeholder());
    EXPECT_EQ(image->queuePriority(), 1);
    EXPECT_GT(host->invalidations, 0);
}

TEST_F(ImageCacheTest, AnEmptyPathGivesItsSlotBackAtOnceAndEndsBroken) {
    auto image = cache().getCachedImage(Text(""));
    // Checked before the loop runs: the slot is already free here, while the broken picture
    // appears only once events are processed. A slot kept by an empty path would hold up other
    // downloads.
    EXPECT_EQ(queue->activeCount(), 0u);
    EXPECT_FALSE(image->placeholder());
    ASSERT_TRUE(runUntil([&] { return image->isLoaded(); }));
    EXPECT_TRUE(showsBroken(*image));
}

}  // namespace
}  // namespace kalvo
