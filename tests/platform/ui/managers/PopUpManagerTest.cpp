#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "platform/display/MouseEvent.h"
#include "platform/ui/managers/PopUpManager.h"
#include "platform/value/Error.h"
#include "support/ui/Screen.h"

namespace kalvo::platform {
namespace {

using testing::UITestStage;

constexpr uint32_t kPopUpColor = 0x00FF00;

// Each channel within 1 of the other (the renderer's rounding of a half-transparent fill).
::testing::AssertionResult near(uint32_t actual, uint32_t expected) {
    for (int shift : {0, 8, 16}) {
        int a = static_cast<int>((actual >> shift) & 0xFF), e = static_cast<int>((expected >> shift) & 0xFF);
        if (std::abs(a - e) > 1) {
            char text[64];
            std::snprintf(text, sizeof text, "%06X is not near %06X", actual, expected);
            return ::testing::AssertionFailure() << text;
        }
    }
    return ::testing::AssertionSuccess();
}

// c over the background at opacity a.
uint32_t blend(uint32_t c, uint32_t background, double a) {
    uint32_t out = 0;
    for (int shift : {0, 8, 16}) {
        double v = ((c >> shift) & 0xFF) * a + ((background >> shift) & 0xFF) * (1 - a);
        out |= static_cast<uint32_t>(v + 0.5) << shift;
    }
    return out;
}

struct PopUps : Screen {
    PopUps() {
        app->setStyle(Text("backgroundColor"), static_cast<double>(UITestStage::kBackgroundColor));
        app->addEventListener(Text(MouseEvent::CLICK), [this](Event&) { ++appClicks; }).detach();
        ui.runFrames(1);
    }
    std::shared_ptr<Filled> dialog(double w = 100, double h = 50) {
        auto d = Filled::make(w, h);
        d->setStyle(Text("backgroundColor"), static_cast<double>(kPopUpColor));
        return d;
    }
    int appClicks = 0;
};

TEST(PopUpManager, ModalVeilShadesTheScreenBlocksClicksAndGoesWithItsPopUp) {
    PopUps s;
    auto d = s.dialog();
    int dialogClicks = 0;
    d->addEventListener(Text(MouseEvent::CLICK), [&](Event&) { ++dialogClicks; }).detach();
    PopUpManager::addPopUp(d, s.app, true);
    PopUpManager::centerPopUp(d);
    EXPECT_EQ(d->x(), 150);
    EXPECT_EQ(d->y(), 125);
    s.ui.runFrames(5);  // the sheet's fade of the veil is over

    const uint32_t veiled = blend(UITestStage::kModalColor, UITestStage::kBackgroundColor, 0.5);
    EXPECT_TRUE(near(s.ui.pixel(10, 10), veiled));
    EXPECT_TRUE(near(s.ui.pixel(399, 299), veiled));
    EXPECT_EQ(s.ui.pixel(200, 150), kPopUpColor) << "the pop-up is above its veil";
    s.ui.click(10, 10);
    s.ui.click(200, 150);
    EXPECT_EQ(s.appClicks, 0);
    EXPECT_EQ(dialogClicks, 1);

    s.ui.stage().resize(600, 400);
    s.ui.runFrames(1);
    EXPECT_TRUE(near(s.ui.pixel(590, 390), veiled)) << "the veil follows the screen";

    PopUpManager::removePopUp(d);
    EXPECT_EQ(d->parentRaw(), nullptr);
    EXPECT_EQ(s.sm->popUpChildren()->numChildren(), 0);
    EXPECT_EQ(s.ui.pixel(10, 10), UITestStage::kBackgroundColor);
    s.ui.click(10, 10);
    EXPECT_EQ(s.appClicks, 1);
}

TEST(PopUpManager, VeilTakesItsColourAndOpacityFromThePopUpsStyles) {
    struct Case {
        uint32_t color;
        double alpha;
    };
    for (Case c : {Case{0xFF0000, 1}, Case{0x0000FF, 0.25}, Case{0x000000, 0}}) {
        PopUps s;
        auto d = s.dialog();
        d->setStyle(Text("modalTransparencyColor"), static_cast<double>(c.color));
        d->setStyle(Text("modalTransparency"), c.alpha);
        PopUpManager::addPopUp(d, s.app, true);
        s.ui.runFrames(5);
        EXPECT_TRUE(near(s.ui.pixel(300, 250), blend(c.color, UITestStage::kBackgroundColor, c.alpha)))
            << std::hex << c.color << " at " << c.alpha;
        s.ui.click(300, 250);
        EXPECT_EQ(s.appClicks, 0) << "an invisible veil blocks clicks as well";
    }
}

TEST(PopUpManager, VeilFadesInOverTheDurationAndBlursTheApplication) {
    PopUps s;
    auto d = s.dialog();
    d->setStyle(Text("modalTransparencyDuration"), 1000);
    d->setStyle(Text("modalTransparencyBlur"), 4);
    PopUpManager::addPopUp(d, s.app, true);
    SpritePtr veil = PopUpManagerImpl::getInstance().modalWindow(d.get());
    ASSERT_TRUE(veil);
    EXPECT_EQ(veil->alpha(), 0);
    s.ui.loop().advance(500);
    EXPECT_GT(veil->alpha(), 0.1);
    EXPECT_LT(veil->alpha(), 0.4);
    s.ui.loop().advance(600);
    EXPECT_DOUBLE_EQ(veil->alpha(), 0.5);

    const FilterList& filters = s.sm->applicationLayer()->filters();
    ASSERT_EQ(filters.size(), 1u);
    EXPECT_EQ(std::get<BlurFilter>(filters[0]).blurX, 4);
    auto plain = s.dialog();
    PopUpManager::addPopUp(plain, s.app, false);
    EXPECT_FALSE(PopUpManagerImpl::getInstance().modalWindow(plain.get())) << "no veil without modal";
    PopUpManager::removePopUp(d);
    EXPECT_TRUE(s.sm->applicationLayer()->filters().empty());
}

TEST(PopUpManager, CentresOverItsParentOrTheScreen) {
    PopUps s;
    auto panel = Filled::make(0, 0);
    s.app->addChild(panel);
    panel->move(50, 40);
    panel->setWidth(200);
    panel->setHeight(100);
    s.ui.runFrames(1);
    struct Case {
        const char* name;
        DisplayObjectPtr parent;
        double x, y;
    };
    // A 120 x 60 pop-up, measured by the validation centring runs.
    for (const Case& c : {Case{"screen", s.sm, 140, 120}, Case{"application", s.app, 140, 120},
                          Case{"panel", panel, 90, 60}, Case{"no parent", nullptr, 140, 120}}) {
        auto d = s.dialog(120, 60);
        PopUpManager::addPopUp(d, c.parent, false);
        PopUpManager::centerPopUp(d);
        EXPECT_EQ(d->width(), 120) << c.name;
        EXPECT_EQ(d->x(), c.x) << c.name;
        EXPECT_EQ(d->y(), c.y) << c.name;
        PopUpManager::removePopUp(d);
    }
}

TEST(PopUpManager, BringToFrontAndAddingAgainKeepEachVeilUnderItsPopUp) {
    PopUps s;
    auto a = s.dialog();
    auto b = s.dialog();
    PopUpManager::addPopUp(a, s.app, true);
    PopUpManager::addPopUp(b, s.app, true);
    auto& impl = PopUpManagerImpl::getInstance();
    auto order = [&] {
        std::vector<DisplayObject*> out;
        for (const DisplayObjectPtr& c : s.sm->popUpChildren()->children()) out.push_back(c.get());
        return out;
    };
    EXPECT_EQ(order(), (std::vector<DisplayObject*>{impl.modalWindow(a.get()).get(), a.get(),
                                                    impl.modalWindow(b.get()).get(), b.get()}));
    PopUpManager::bringToFront(a);
    EXPECT_EQ(order(), (std::vector<DisplayObject*>{impl.modalWindow(b.get()).get(), b.get(),
                                                    impl.modalWindow(a.get()).get(), a.get()}));
    PopUpManager::addPopUp(b, s.app, false);
    EXPECT_EQ(order(), (std::vector<DisplayObject*>{impl.modalWindow(a.get()).get(), a.get(), b.get()}));
    EXPECT_FALSE(impl.isModal(b.get()));
}

TEST(PopUpManager, ChildListsChooseTheLayer) {
    PopUps s;
    auto inApp = s.dialog();
    PopUpManager::addPopUp(inApp, s.app, false, PopUpManagerChildList::Application);
    EXPECT_EQ(inApp->parentRaw(), s.sm->applicationLayer().get());
    auto over = s.dialog();
    PopUpManager::addPopUp(over, inApp, false, PopUpManagerChildList::Parent);
    EXPECT_EQ(over->parentRaw(), s.sm->applicationLayer().get());
    auto usual = PopUpManager::createPopUp(
        s.app, [&s] { return s.dialog(); }, false);
    EXPECT_EQ(usual->parentRaw(), s.sm->popUpChildren().get());
}

TEST(PopUpManager, APopUpTakenAwayByOtherCodeLosesItsVeil) {
    PopUps s;
    auto d = s.dialog();
    PopUpManager::addPopUp(d, s.app, true);
    EXPECT_TRUE(d->isPopUp());
    s.sm->popUpChildren()->removeChild(d);
    EXPECT_FALSE(PopUpManagerImpl::getInstance().isPopUp(d.get()));
    EXPECT_FALSE(d->isPopUp()) << "the component's marker goes with the record";
    EXPECT_EQ(s.sm->popUpChildren()->numChildren(), 0);
    s.ui.click(10, 10);
    EXPECT_EQ(s.appClicks, 1);
}

TEST(PopUpManager, HoldsTheParentWeakly) {
    PopUps s;
    auto parent = Filled::make(50, 50);
    s.app->addChild(parent);
    std::weak_ptr<Filled> weak = parent;
    auto d = s.dialog();
    PopUpManager::addPopUp(d, parent, true);
    EXPECT_EQ(PopUpManagerImpl::getInstance().popUpParent(d.get()), parent);
    s.app->removeChild(parent);
    parent.reset();
    s.ui.runFrames(2);
    EXPECT_TRUE(weak.expired()) << "a parent dropped from the screen is freed";
    PopUpManager::centerPopUp(d);
    EXPECT_EQ(d->x(), 150) << "centred on the screen then";
    PopUpManager::removePopUp(d);
}

TEST(PopUpManager, BadCallsAreRefusedOrLeaveThingsAlone) {
    PopUps s;
    EXPECT_THROW(PopUpManager::addPopUp(nullptr, s.app), Error);
    EXPECT_THROW(PopUpManager::createPopUp(s.app, [] { return DisplayObjectPtr(); }), Error);
    EXPECT_THROW(PopUpManager::createPopUp(s.app, nullptr), Error);
    auto panel = Filled::make(10, 10);
    auto inner = Filled::make(5, 5);
    panel->addChild(inner);
    EXPECT_THROW(PopUpManager::addPopUp(panel, inner), Error) << "over its own child";
    auto stray = s.dialog();
    s.app->addChild(stray);
    PopUpManager::removePopUp(stray);
    EXPECT_EQ(stray->parentRaw(), s.app.get()) << "no pop-up: left alone";
}

}  // namespace
}  // namespace kalvo::platform
