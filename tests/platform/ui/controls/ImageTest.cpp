/*
 * Feeds images their sources as loaders, URLs, display objects, classes and class names, and
 * checks the content shown, its scale and the events sent. Loads finish while the event loop runs
 * and layout happens in frames, so a test turns the loop first and runs a frame before it measures
 * or reads pixels. A movie clip wrapper is tested for measuring the frame it shows, and the cached
 * image for loading a picture once per cache group from a local test server.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ControlsStage.h"
#include "platform/display/Bitmap.h"
#include "platform/ui/controls/CachedImage.h"
#include "platform/ui/controls/Image.h"
#include "platform/ui/controls/UIMovieClip.h"
#include "platform/value/ClassObject.h"
#include "platform/value/Error.h"
#include "support/PictureBytes.h"
#include "support/world/FileServer.h"

namespace kalvo::platform {
namespace {

// Makes a vector square whose measured size is the given size, so a test can tell contents apart
// by colour and by width.
std::shared_ptr<Sprite> square(uint32_t color, double size) {
    auto s = std::make_shared<Sprite>();
    s->graphics().beginFill(color);
    s->graphics().drawRect(0, 0, size, size);
    s->graphics().endFill();
    return s;
}

// The listeners capture this fixture, so it has to stay where it was built while the image lives.
// The stage is declared before the image because the image's initializer already adds to it.
struct ImageFixture {
    ControlsStage ui{200, 200};
    std::shared_ptr<Image> image = ui.add(std::make_shared<Image>());
    std::shared_ptr<Sprite> broken = square(0x00FF00, 10);
    std::vector<std::string> events;

    ImageFixture() {
        image->setStyle(Text("brokenImageSkin"), Value(broken));
        for (const char* type : {Image::COMPLETE, Image::IO_ERROR})
            image->addEventListener(Text(type), [this, type](Event&) { events.push_back(type); }).detach();
    }
    // Five turns of the loop let a load from bytes finish and report; the frame after them lays
    // out the result. Loads over HTTP take an unknown number of turns and wait with runUntil
    // instead.
    void settle() {
        for (int i = 0; i < 5; ++i) ui.loop().runOnce();
        ui.runFrames(1);
    }
};

TEST(Image, AFailedLoadShowsTheBrokenImageSkin) {
    ImageFixture f;
    auto loader = std::make_shared<Loader>();
    f.image->setSource(Value(loader));
    // The image already has the loader when these bytes, which are no picture, are loaded, so it
    // hears of the failure.
    loader->loadBytes({'n', 'o', 'p', 'e'});
    f.settle();
    EXPECT_EQ(f.events, std::vector<std::string>{"ioError"});
    EXPECT_TRUE(f.image->isBroken());
    EXPECT_EQ(f.image->content(), f.broken);
    EXPECT_EQ(f.ui.pixel(5, 5), 0x00FF00u);

    // The skin is looked up again on the next frame, so clearing the style also affects an image
    // that has already failed.
    f.image->clearStyle(Text("brokenImageSkin"));
    f.ui.runFrames(1);
    EXPECT_EQ(f.image->content(), nullptr) << "without the style a broken image shows nothing";
}

TEST(Image, AFailedUrlShowsTheBrokenImageSkin) {
    kalvo::testing::FileServer server;
    server.failWith("/gone.png", 404);
    server.start();
    ImageFixture f;
    f.image->setSource(Value(server.url("/gone.png")));
    ASSERT_TRUE(f.ui.loop().runUntil([&] { return !f.events.empty(); }, 5000));
    EXPECT_EQ(f.events, std::vector<std::string>{"ioError"});
    EXPECT_EQ(f.image->content(), f.broken);
}

// The picture is 4 x 2, so a 40 x 40 image allows factors 40 / 4 = 10 and 40 / 2 = 20; keeping the
// aspect ratio takes the smaller for both. For 8 x 100 the factors are 2 and 50, which gives 2.
TEST(Image, ScalesItsContentToItsSize) {
    struct Case {
        bool maintainAspectRatio;
        bool scaleContent;
        double width, height;
        double scaleX, scaleY;
    };
    const Case cases[] = {
        {true, true, 40, 40, 10, 10},   // the narrower side decides
        {false, true, 40, 40, 10, 20},  // stretched
        {true, true, 8, 100, 2, 2},
        {true, false, 40, 40, 1, 1},  // its own size
    };
    for (const Case& c : cases) {
        ImageFixture f;
        auto png = kalvo::testing::makePng(4, 2, std::vector<uint32_t>(8, 0xFFFF0000));
        auto loader = std::make_shared<Loader>();
        // Here the load starts before the image gets the loader, and the completion still reaches
        // the image once, during settle().
        loader->loadBytes(png);
        f.image->setSource(Value(loader));
        f.settle();
        EXPECT_EQ(f.events, std::vector<std::string>{"complete"});
        EXPECT_EQ(f.image->measuredWidth(), 4);
        EXPECT_EQ(f.image->measuredHeight(), 2);
        f.image->setMaintainAspectRatio(c.maintainAspectRatio);
        f.image->setScaleContent(c.scaleContent);
        f.image->setWidth(c.width);
        f.image->setHeight(c.height);
        f.ui.runFrames(1);
        EXPECT_EQ(f.image->content()->scaleX(), c.scaleX) << c.width << "x" << c.height;
        EXPECT_EQ(f.image->content()->scaleY(), c.scaleY) << c.width << "x" << c.height;
        // The last pixel of the scaled picture: with factors 10 and 20 it is (39, 39), at its own
        // size (3, 1).
        EXPECT_EQ(f.ui.pixel(static_cast<int>(4 * c.scaleX) - 1, static_cast<int>(2 * c.scaleY) - 1), 0xFF0000u);
    }
}

TEST(Image, ShowsClassesAndDisplayObjects) {
    ImageFixture f;
    auto own = square(0x0000FF, 6);
    f.image->setSource(Value(own));
    f.ui.runFrames(1);
    EXPECT_EQ(f.image->content(), own);
    EXPECT_EQ(f.image->measuredWidth(), 6);

    // A class as source makes an instance at once, without a frame, and the previous content is
    // taken off the image.
    f.image->setSource(classValue(UIMovieClip::classInfoStatic()));
    EXPECT_NE(dynamic_cast<UIMovieClip*>(f.image->content().get()), nullptr);
    EXPECT_EQ(own->parent(), nullptr);
    // A name is found only among registered classes, so the registration has to come before the
    // string is set; no loader is made for it.
    f.ui.runtime().classes().registerClass(UIMovieClip::classInfoStatic());
    f.image->setSource(Value(std::string(UIMovieClip::classInfoStatic().qualifiedName())));
    EXPECT_NE(dynamic_cast<UIMovieClip*>(f.image->content().get()), nullptr) << "a class by its name";
    EXPECT_EQ(f.image->loader(), nullptr);
    EXPECT_THROW(f.image->setSource(classValue(MovieClip::classInfoStatic())), Error)
        << "a class that cannot be made fails loudly";
    f.ui.runFrames(1);
    EXPECT_TRUE(f.events.empty());
}

TEST(UIMovieClip, MovesThroughFramesAndMeasuresTheFrameShown) {
    ControlsStage ui(200, 200);
    auto clip = std::make_shared<MovieClip>();
    clip->setTotalFrames(2);
    clip->setFrameContent(1, {square(0xFF0000, 10)});
    clip->setFrameContent(2, {square(0x00FF00, 30)});
    clip->addFrameLabel(Text("big"), 2);
    auto c = ui.add(std::make_shared<UIMovieClip>(clip));
    // Stops the clip so that the frames run for layout do not advance it.
    c->gotoAndStop(1);
    std::vector<std::string> seen;
    c->addEventListener(Text("scaleYChanged"), [&](Event&) { seen.push_back("scaleY"); }).detach();
    ui.runFrames(1);
    EXPECT_EQ(c->measuredWidth(), 10);
    c->gotoAndStop("big");
    ui.runFrames(1);
    EXPECT_EQ(c->currentFrame(), 2);
    EXPECT_EQ(c->measuredWidth(), 30);
    EXPECT_EQ(ui.pixel(25, 25), 0x00FF00u);
    c->setWidth(60);
    c->setHeight(15);
    ui.runFrames(1);
    // The frame shown is 30 x 30, so a size of 60 x 15 gives 60 / 30 = 2 and 15 / 30 = 0.5 on the
    // inner clip; the wrapper's own scale, set below, is separate.
    EXPECT_EQ(clip->scaleX(), 2) << "sized by its layout, the clip scales";
    EXPECT_EQ(clip->scaleY(), 0.5);
    c->setScaleX(2);
    c->setScaleY(3);
    EXPECT_EQ(seen, std::vector<std::string>{"scaleY"}) << "only what is listened for";
}

}  // namespace
}  // namespace kalvo::platform

namespace kalvo::platform {
namespace {

TEST(CachedImage, APictureLoadsOncePerCacheGroup) {
    kalvo::testing::FileServer server;
    auto png = kalvo::testing::makePng(3, 2, std::vector<uint32_t>(6, 0xFF0000FF));
    server.addFile("/pic.png", std::string(png.begin(), png.end()), "image/png");
    server.start();
    ControlsStage ui(200, 200);
    const std::string url = server.url("/pic.png");
    // The listener is added before the source is set, because a cached picture completes inside
    // setSource and its event would otherwise be missed.
    auto make = [&](const char* group, int* completes) {
        auto image = ui.add(std::make_shared<CachedImage>());
        image->setCacheGroup(Text(group));
        image->addEventListener(Text(Image::COMPLETE), [completes](Event&) { ++*completes; }).detach();
        image->setSource(Value(url));
        return image;
    };
    int first = 0, second = 0, other = 0, again = 0;
    auto a = make("avatars", &first);
    EXPECT_FALSE(a->fromCache());
    // The picture is counted in the cache once the first image has completed, so the second image
    // is made only after this wait.
    ASSERT_TRUE(ui.loop().runUntil([&] { return first == 1; }, 5000));
    EXPECT_EQ(ImageContentCache::getInstance().size(Text("avatars")), 1u);

    auto b = make("avatars", &second);
    EXPECT_TRUE(b->fromCache());
    EXPECT_EQ(second, 1) << "a cached picture is there at once";
    auto shared = dynamic_cast<Bitmap*>(b->content().get());
    ASSERT_NE(shared, nullptr);
    // Both images use the same BitmapData, so the pixels are held once for the group.
    EXPECT_EQ(shared->bitmapData(), dynamic_cast<Bitmap*>(a->loader()->content().get())->bitmapData());
    ui.runFrames(1);
    EXPECT_EQ(b->measuredWidth(), 3);

    auto c = make("rooms", &other);
    EXPECT_FALSE(c->fromCache()) << "groups do not share";
    // Emptying the group makes the next image of that group load the picture anew.
    ImageContentCache::getInstance().clearGroup(Text("avatars"));
    auto d = make("avatars", &again);
    EXPECT_FALSE(d->fromCache());
    ASSERT_TRUE(ui.loop().runUntil([&] { return other == 1 && again == 1; }, 5000));
}

}  // namespace
}  // namespace kalvo::platform
