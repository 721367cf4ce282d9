/*
 * Checks an advert slot that draws a placeholder while it resolves its name through the property
 * manager, and a canvas that gives such a banner one side and its content the rest. The fixture
 * registers a recording property manager with the facade, so a test scripts what "replace" answers
 * and reads back how it was asked. Components go on a 400 x 300 stage; running frames lays them
 * out and draws them, and advancing the loop's clock brings on the timed refreshes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/GeneratedCallProxy.h"
#include "callproxy/ProxyRepository.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/core/Core.rec.h"
#include "core/features/FeatureHost.h"
#include "runtime/mvc/ControllerMediator.h"
#include "runtime/mvc/KalvoFacade.h"
#include "support/ui/ContextsKitHost.h"
#include "support/ui/UITestStage.h"
#include "uikit/view/controls/AdvertisementComponent.h"
#include "uikit/view/controls/CanvasSurroundedByAdverts.h"

namespace kalvo {
namespace {

using testing::UITestStage;

// Answers each launch parameter with an empty text, which is enough to construct the facade.
class NoParameters : public ILaunchParameters {
public:
    Text parameter(std::string_view) const override { return Text(); }
};

// The property bundles: what replace answers is scripted.
class Properties : public ControllerMediator, public Recording<IPropertyManager> {
public:
    Text getMediatorName() const override { return Text("PropertyManager"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IPropertyManager::desc}; }
    void initialize() override {}
    void dispose() override {}
};

class AdvertsTest : public ::testing::Test {
protected:
    AdvertsTest() {
        // The property manager has to be registered before a slot joins the stage, because the
        // slot asks it for its name on being shown.
        facade->createContext(contexts::PropertyManager, Text(), {}, {properties});
        kitHost = testing::ContextsKitHost::install();
    }

    // Members are destroyed in reverse order: the facade goes before the repository, and the stage
    // goes last.
    UITestStage ui{400, 300};
    std::shared_ptr<testing::ContextsKitHost> kitHost;
    std::unique_ptr<ProxyRepository> repository = std::make_unique<ProxyRepository>(&GeneratedCallProxy::make);
    std::unique_ptr<KalvoFacade> facade = std::make_unique<KalvoFacade>(std::make_shared<NoParameters>(), Value(), 0);
    std::shared_ptr<Properties> properties = std::make_shared<Properties>();
};

TEST_F(AdvertsTest, TheSlotShowsThePlaceholderAndResolvesItsNameAtItsInterval) {
    auto slot = std::make_shared<AdvertisementComponent>();
    slot->setWidth(200);
    slot->setHeight(100);
    slot->move(10, 20);
    slot->setToolboxUrl(Text("%{adverts.gameBanner}"));
    // The interval counts seconds: 10 puts the second resolve 10000 ms after the slot was added.
    slot->setRefreshInterval(10);
    properties->recorded().answer("replace", Value(Text("https://ads.example/banner?zone=3")));
    const int32_t addedAt = ui.loop().getTimer();
    ui.add(slot);
    ui.runFrames(1);

    EXPECT_EQ(properties->recorded().of("replace"), (std::vector<std::string>{"replace %{adverts.gameBanner} true"}));
    EXPECT_EQ(slot->advertName(), "https://ads.example/banner?zone=3") << "kept, never fetched";
    // The slot covers x 10 to 209 and y 20 to 119, so (110, 70) is its middle, x = 10 its frame
    // and x = 9 the bare stage.
    EXPECT_EQ(ui.pixel(110, 70), AdvertisementComponent::PLACEHOLDER_COLOR);
    EXPECT_EQ(ui.pixel(10, 70), AdvertisementComponent::PLACEHOLDER_FRAME_COLOR);
    EXPECT_EQ(ui.pixel(9, 70), UITestStage::kStageColor);

    // A bundle that arrives late is picked up at the next refresh; off the stage nothing runs.
    properties->recorded().answer("replace", Value(Text("https://ads.example/banner?zone=4")));
    // Subtracting the current time makes up for what runFrames used, so the clock stops one
    // millisecond short of the refresh.
    ui.loop().advance(addedAt + 9999 - ui.loop().getTimer());
    EXPECT_EQ(slot->refreshCount(), 1u);
    ui.loop().advance(1);
    EXPECT_EQ(slot->refreshCount(), 2u);
    EXPECT_EQ(slot->advertName(), "https://ads.example/banner?zone=4");
    ui.stage().removeChild(slot);
    // Six intervals pass here without a resolve, since leaving the stage stops the timer.
    ui.loop().advance(60000);
    EXPECT_EQ(slot->refreshCount(), 2u);

    // Interval 0 resolves once; a plain text names the advert as it stands.
    auto once = std::make_shared<AdvertisementComponent>();
    once->setToolboxUrl(Text("house"));
    ui.add(once);
    ui.runFrames(1);
    ui.loop().advance(60000);
    EXPECT_EQ(once->advertName(), "house");
    EXPECT_EQ(once->refreshCount(), 1u);
}

TEST_F(AdvertsTest, TheBannerTakesItsSideAndTheContentTheRest) {
    struct Case {
        const char* what;
        bool landscape, supportsLandscape, hide, discard;
        int bannerX, bannerY;  // -1: no banner
    };
    // On the 400 x 300 canvas, y = 210 leaves the banner the lowest 90 pixels and x = 240 the
    // right-hand 160.
    const Case cases[] = {
        {"portrait: below", false, true, false, false, 0, 210},
        {"landscape: beside", true, true, false, false, 240, 0},
        {"kept out of the landscape layout", true, false, false, false, 0, 210},
        {"hidden", false, true, true, false, -1, -1},
        {"discarded", true, true, false, true, -1, -1},
    };
    // A canvas of 400 x 300 with content sized 100 % both ways, on the screen.
    auto make = [&](bool supportsLandscape, bool hide) {
        auto canvas = std::make_shared<CanvasSurroundedByAdverts>();
        canvas->setWidth(400);
        canvas->setHeight(300);
        canvas->setSupportsLandscape(supportsLandscape);
        canvas->setHideBanners(hide);
        auto content = std::make_shared<UIComponent>();
        content->setPercentWidth(100);
        content->setPercentHeight(100);
        ui.add(canvas);
        canvas->addChild(content);
        return std::pair{canvas, content};
    };
    // What the content gets without a banner: the whole inside of the canvas.
    auto [reference, whole] = make(true, true);
    ui.runFrames(1);
    // Measured instead of written as 400 x 300, so the expectations below hold whatever the canvas
    // keeps round its content.
    const double wholeW = whole->width(), wholeH = whole->height();
    ui.stage().removeChild(reference);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set both ways for each case, so that none inherits the layout of the one before.
        if (c.landscape)
            features::enable(features::landscape);
        else
            features::disable(features::landscape);
        auto [canvas, content] = make(c.supportsLandscape, c.hide);
        if (c.discard) canvas->discard();
        ui.runFrames(1);

        const bool shown = c.bannerX >= 0;
        // Without a banner the -1 makes this pixel (4, 4), which must then not show the
        // placeholder.
        EXPECT_EQ(ui.pixel(c.bannerX + 5, c.bannerY + 5) == AdvertisementComponent::PLACEHOLDER_COLOR, shown);
        if (shown) {
            // A coordinate other than 0 tells which side the banner takes: 240 across costs the
            // content width, 210 down costs it height.
            EXPECT_EQ(content->width(), wholeW - (c.bannerX ? CanvasSurroundedByAdverts::BANNER_WIDTH : 0));
            EXPECT_EQ(content->height(), wholeH - (c.bannerY ? CanvasSurroundedByAdverts::BANNER_HEIGHT : 0));
            EXPECT_EQ(canvas->getChildIndex(canvas->banner()), -1) << "the banner is no content child";
        } else {
            EXPECT_EQ(content->width(), wholeW);
            EXPECT_EQ(content->height(), wholeH);
            EXPECT_NE(ui.pixel(395, 295), AdvertisementComponent::PLACEHOLDER_COLOR);
        }
        // Hiding keeps the banner object, while discarding drops it.
        EXPECT_EQ(canvas->banner() == nullptr, c.discard);
        ui.stage().removeChild(canvas);
    }
}

}  // namespace
}  // namespace kalvo
