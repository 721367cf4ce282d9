/*
 * Checks how the scaled pop-up manager sizes and places pop-ups on screens of different size and
 * orientation. Small pop-up classes each show one trait the manager looks at, such as a
 * full-screen design size, a bubble, an offset or a fixed size, and a helper sets up a screen with
 * the manager installed. The tests add a pop-up, which scales it, then ask for centring where the
 * position matters. Expected numbers follow from the screen and design sizes, and a pop-up without
 * a size is handled only once it has been created.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "core/features/FeatureHost.h"
#include "platform/ui/controls/RichTextControls.h"
#include "platform/ui/managers/SystemManager.h"
#include "support/ui/UITestStage.h"
#include "uikit/bubbles/ISimpleBubble.h"
#include "uikit/controller/ScaledPopUpManager.h"
#include "uikit/view/windows/StandardDialog.h"

namespace kalvo {
namespace {

using testing::UITestStage;
// Stands for "not given" in this file: no container ratio, no base scale, or no size to check.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// A pop-up that fills the screen, designed at a size per orientation.
class FullScreen : public UIComponent, public IMobileFullscreenContainerWithRatio {
public:
    // The fixed side keeps its design length and sets the scale, while the manager may stretch the
    // other side. The explicit size starts at the design size.
    FullScreen(double ow, double oh, bool widthFixed, double ratio = NaN)
        : ow_(ow), oh_(oh), widthFixed_(widthFixed), ratio_(ratio) {
        setWidth(ow);
        setHeight(oh);
    }
    bool portrait() const override { return portrait_; }
    void setPortrait(bool v) override { portrait_ = v; }
    double fullscreenWidth() const override { return explicitWidth(); }
    void setFullscreenWidth(double w) override { setWidth(w); }
    double fullscreenHeight() const override { return explicitHeight(); }
    void setFullscreenHeight(double h) override { setHeight(h); }
    double originalWidth() const override { return ow_; }
    double originalHeight() const override { return oh_; }
    bool widthIsFixed() const override { return widthFixed_; }
    double containerRatio() const override { return ratio_; }

private:
    double ow_, oh_;
    bool widthFixed_;
    double ratio_;
    bool portrait_ = false;
};

// A plain pop-up of a given size; optionally a simple bubble, shifted, or one that keeps its size.
class Plain : public UIComponent {
public:
    Plain(double w, double h) {
        setWidth(w);
        setHeight(h);
    }
};
class Bubble : public Plain, public ISimpleBubble {
public:
    // The flag is the answer to scalesOnMobile, so one class covers bubbles with and without
    // magnification.
    Bubble(bool scale) : Plain(100, 50), scale_(scale) {}
    UIComponent& bubbleComponent() override { return *this; }
    bool centerOnStage() const override { return false; }
    void setCenterOnStage(bool) override {}
    DisplayObjectContainerPtr bubbleOwner() const override { return nullptr; }
    const Text& originalStyleName() const override { return name_; }
    bool scalesOnMobile() const override { return scale_; }

private:
    bool scale_;
    Text name_;
};
class Shifted : public Plain, public IOffsetPopup {
public:
    Shifted() : Plain(100, 50) {}
    double xOffset() const override { return 7; }
    double yOffset() const override { return 11; }
};
// Far larger than the 320 x 480 screen it is shown on, so it would certainly be shrunk if the
// marker interface were ignored.
class Fixed : public Plain, public IDontScale {
public:
    Fixed() : Plain(2000, 2000) {}
};
// Has no marker interface: the manager knows this kind only through the class info that Screen
// registers with setPopUpKind.
class ActionBubble : public Plain {
public:
    ActionBubble() : Plain(100, 50) {}
    static const ClassInfo& classInfoStatic() {
        static const ClassInfo info({.qualifiedName = "test::ActionBubble", .base = &UIComponent::classInfoStatic()});
        return info;
    }
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

// A screen of the given size with the scaled manager installed.
struct Screen {
    // The order matters: the manager is installed and the landscape feature settled before the
    // system manager exists, and the application is set before setup connects the two. The single
    // frame lets the stage settle before a pop-up is added.
    Screen(int w, int h, bool landscape = true) : ui(w, h) {
        ScaledPopUpManagerImpl::install(ui.runtime());
        if (!landscape) features::disable(features::landscape);
        sm = platform::SystemManager::create(ui.stagePtr());
        app = std::make_shared<UIComponent>();
        sm->setApplication(app);
        manager = ScaledPopUpManagerImpl::getInstance();
        ScaledPopUpManagerImpl::kalvo_internal::setup(*manager, sm);
        manager->setPopUpKind(ActionBubble::classInfoStatic(), ScaledPopUpManagerImpl::PopUpKind::ActionBubble);
        ui.runFrames(1);
    }
    ~Screen() { sm->setApplication(nullptr); }
    // Declared first, so the stage is destroyed last, after the application and the system manager
    // that use it.
    UITestStage ui;
    platform::SystemManagerPtr sm;
    UIComponentPtr app;
    ScaledPopUpManagerImpl* manager = nullptr;
};

TEST(ScaledPopUpManager, PopUpsAreScaledToTheScreen) {
    struct Case {
        const char* what;
        int screenW, screenH;
        bool landscape;
        std::function<UIComponentPtr()> make;
        double scale, width, height;  // width and height: NaN where the size is the pop-up's own
    };
    // Returns a factory and not a dialog, so the pop-up is created after the case's screen exists.
    // NaN leaves the dialog without a base scale.
    auto dialog = [](double dms) {
        return [dms] {
            auto d = std::make_shared<StandardDialog>();
            d->setWidth(300);
            d->setHeight(200);
            d->defaultMobileScale = dms;
            return d;
        };
    };
    // Same sizes as above but the plain base class, which shows that the 1.2 magnification belongs
    // to the standard dialog only.
    auto base = [](double dms) {
        return [dms] {
            auto d = std::make_shared<BaseDialog>();
            d->setWidth(300);
            d->setHeight(200);
            d->defaultMobileScale = dms;
            return d;
        };
    };
    // With 360 fixed on a width of 1080 the scale is 3, and a height of 2340 becomes 780. At 1536
    // x 2048 the screen's ratio 0.75 exceeds 0.5625, so the height decides: 2048 / 640 = 3.2. A
    // base scale multiplies: 1.2 * 0.5 = 0.6. A pop-up that is too big takes the smaller fit, as
    // 400 x 800 on 320 x 480 gives min(0.8, 0.6). The magnified dialog would be 360 wide on a 320
    // screen, so it is limited to 320 / 300.
    const Case cases[] = {
        {"width fixed", 1080, 1920, false, [] { return std::make_shared<FullScreen>(360, 640, true); }, 3, 360, 640},
        {"width fixed, taller screen", 1080, 2340, false, [] { return std::make_shared<FullScreen>(360, 640, true); },
         3, 360, 780},
        {"width fixed with a ratio", 1536, 2048, false,
         [] { return std::make_shared<FullScreen>(360, 640, true, 0.5625); }, 3.2, 360, 640},
        {"ratio not exceeded", 1080, 1920, false, [] { return std::make_shared<FullScreen>(360, 640, true, 0.5625); },
         3, 360, 640},
        {"height fixed", 2340, 1080, true, [] { return std::make_shared<FullScreen>(640, 360, false); }, 3, 780, 360},
        {"standard dialog", 1080, 1920, true, dialog(NaN), 1.2, NaN, NaN},
        {"standard dialog with a base scale", 1080, 1920, true, dialog(0.5), 0.6, NaN, NaN},
        {"plain dialog", 1080, 1920, true, base(NaN), 1, NaN, NaN},
        {"plain dialog with a base scale", 1080, 1920, true, base(0.5), 0.5, NaN, NaN},
        {"simple bubble", 1080, 1920, true, [] { return std::make_shared<Bubble>(true); }, 1.2, NaN, NaN},
        {"simple bubble without mobile scaling", 1080, 1920, true, [] { return std::make_shared<Bubble>(false); }, 1,
         NaN, NaN},
        {"action bubble, landscape", 1920, 1080, true, [] { return std::make_shared<ActionBubble>(); }, 1.5, NaN, NaN},
        {"action bubble, portrait", 1080, 1920, false, [] { return std::make_shared<ActionBubble>(); }, 1.25, NaN, NaN},
        {"colour picker's swatch panel", 1080, 1920, true,
         [] {
             auto panel = std::make_shared<SwatchPanel>();
             panel->setWidth(150);
             panel->setHeight(80);
             return panel;
         },
         1.5, NaN, NaN},
        {"too wide", 320, 480, true, [] { return std::make_shared<Plain>(400, 100); }, 0.8, NaN, NaN},
        {"too wide and too high", 320, 480, true, [] { return std::make_shared<Plain>(400, 800); }, 0.6, NaN, NaN},
        {"a dialog magnified past the screen", 320, 480, true, dialog(NaN), 320.0 / 300, NaN, NaN},
        {"keeps its size", 320, 480, true, [] { return std::make_shared<Fixed>(); }, 1, NaN, NaN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new screen for each case, so no pop-up or orientation setting carries over from the
        // one before.
        Screen screen(c.screenW, c.screenH, c.landscape);
        UIComponentPtr popUp = c.make();
        screen.manager->addPopUp(popUp, nullptr, true);
        EXPECT_DOUBLE_EQ(popUp->scaleX(), c.scale);
        EXPECT_DOUBLE_EQ(popUp->scaleY(), c.scale);
        if (!std::isnan(c.width)) {
            EXPECT_DOUBLE_EQ(popUp->width(), c.width);
            EXPECT_DOUBLE_EQ(popUp->height(), c.height);
            // Only the FullScreen cases give a width, so the cast succeeds whenever this branch is
            // reached.
            auto* full = dynamic_cast<FullScreen*>(popUp.get());
            EXPECT_EQ(full->portrait(), !c.landscape);
        }
        // Scaling again does not compound.
        screen.manager->scalePopup(popUp);
        // A scale multiplied onto the old one would turn 1.2 into 1.44 here.
        EXPECT_DOUBLE_EQ(popUp->scaleX(), c.scale);
    }
}

TEST(ScaledPopUpManager, TheRatioCaseShowsTheFullHeightWithSideMargins) {
    Screen screen(1536, 2048, false);
    auto popUp = std::make_shared<FullScreen>(360, 640, true, 0.5625);
    screen.manager->addPopUp(popUp, nullptr, true);
    screen.manager->centerPopUp(popUp);
    // The scale of 3.2 gives 360 * 3.2 = 1152 and 640 * 3.2 = 2048. The 384 px left over in width
    // are split into margins of 192.
    EXPECT_DOUBLE_EQ(popUp->width() * popUp->scaleX(), 1152);
    EXPECT_DOUBLE_EQ(popUp->height() * popUp->scaleY(), 2048);
    EXPECT_DOUBLE_EQ(popUp->x(), (1536 - 1152) / 2.0);
    EXPECT_DOUBLE_EQ(popUp->y(), 0) << "a full-screen container is centred also in portrait";
}

TEST(ScaledPopUpManager, CentringFollowsTheOrientation) {
    struct Case {
        const char* what;
        bool landscape;
        std::function<UIComponentPtr()> make;
        // Across, 600 wide gives (600 - 100) / 2 = 250 and 1000 wide gives 450. Down, portrait
        // uses a fixed 96 unless there are banners, which centre the pop-up at (1000 - 50) / 2 =
        // 475; landscape gives (600 - 50) / 2 = 275. The offsets 7 and 11 are added to these, but
        // portrait ignores the 11.
        double x, y;
    };
    // The mark is a dynamic property and not a type. The second factory sets it to false, to show
    // that its value counts and not its mere presence.
    auto banners = [] {
        auto p = std::make_shared<Plain>(100, 50);
        p->set(Text("hasBanners"), Value(true));
        return p;
    };
    auto noBanners = [] {
        auto p = std::make_shared<Plain>(100, 50);
        p->set(Text("hasBanners"), Value(false));
        return p;
    };
    // A 600 x 1000 screen: the layout width is the smaller side in portrait, the larger in landscape.
    const Case cases[] = {
        {"portrait dialog", false, [] { return std::make_shared<Plain>(100, 50); }, 250, 96},
        {"portrait with banners", false, banners, 250, 475},
        {"portrait, banners false", false, noBanners, 250, 96},
        {"portrait, shifted: x only", false, [] { return std::make_shared<Shifted>(); }, 257, 96},
        {"landscape, shifted: both", true, [] { return std::make_shared<Shifted>(); }, 457, 11 + 275},
        {"landscape plain", true, [] { return std::make_shared<Plain>(100, 50); }, 450, 275},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Screen screen(600, 1000, c.landscape);
        UIComponentPtr popUp = c.make();
        screen.manager->addPopUp(popUp, nullptr, true);
        screen.manager->centerPopUp(popUp);
        EXPECT_DOUBLE_EQ(popUp->x(), c.x);
        EXPECT_DOUBLE_EQ(popUp->y(), c.y);
    }
}

TEST(ScaledPopUpManager, APopUpWithoutASizeIsScaledAndCentredOnceItIsCreated) {
    Screen screen(1080, 1920, false);
    auto dialog = std::make_shared<StandardDialog>();
    dialog->setHeadline(DialogTextProvider::fixed(Text("Later")));
    screen.manager->addPopUp(dialog, nullptr, true);
    // There is no size to scale yet, so the manager notes the dialog and leaves its scale at 1.
    EXPECT_TRUE(screen.manager->isDeferred(dialog.get()));
    EXPECT_DOUBLE_EQ(dialog->scaleX(), 1);
    // Asked for while the dialog is still deferred: the request has to be remembered and carried
    // out after scaling.
    screen.manager->centerPopUp(dialog);
    screen.ui.runFrames(2);
    EXPECT_FALSE(screen.manager->isDeferred(dialog.get()));
    EXPECT_DOUBLE_EQ(dialog->scaleX(), 1.2);
    // Centred by the width as drawn, 1.2 times the dialog's own; the unscaled width would place it
    // too far to the right.
    EXPECT_DOUBLE_EQ(dialog->x(), (1080 - dialog->width() * 1.2) / 2);
    EXPECT_DOUBLE_EQ(dialog->y(), 96);

    // Without a centring request it is only scaled.
    auto other = std::make_shared<StandardDialog>();
    screen.manager->addPopUp(other, nullptr, false);
    screen.ui.runFrames(2);
    EXPECT_DOUBLE_EQ(other->scaleX(), 1.2);
    EXPECT_DOUBLE_EQ(other->y(), 0);
}

TEST(ScaledPopUpManager, PopUpsOverAnotherParentAreCentredAsTheFrameworkDoes) {
    Screen screen(800, 600, false);
    // The parent is smaller than the screen, so centring over the screen would give clearly
    // different numbers from (200 - 100) / 2 = 50 and (100 - 50) / 2 = 25.
    auto holder = std::make_shared<Plain>(200, 100);
    screen.app->addChild(holder);
    screen.ui.runFrames(1);
    auto popUp = std::make_shared<Plain>(100, 50);
    screen.manager->addPopUp(popUp, holder, false);
    screen.manager->centerPopUp(popUp);
    EXPECT_DOUBLE_EQ(popUp->x(), 50);
    EXPECT_DOUBLE_EQ(popUp->y(), 25) << "no portrait rule over another parent";
}

}  // namespace
}  // namespace kalvo
