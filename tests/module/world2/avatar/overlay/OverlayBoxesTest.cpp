// The overlay boxes above avatars: the ranking symbol's placings and tooltip, the badge canvas's
// tooltip texts and icon, the info panel's parts, and the base box's guard against a missing
// dispose.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "module/world2/avatar/overlay/AvatarInfoPanel.h"
#include "module/world2/avatar/overlay/HighestSymbol.h"
#include "module/world2/avatar/overlay/OverlayArt.h"
#include "module/world2/avatar/overlay/OverlayCanvas.h"
#include "platform/display/MouseEvent.h"
#include "platform/events/Event.h"
#include "platform/events/PropertyChangeEvent.h"
#include "platform/media/Loader.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/value/ClassObject.h"
#include "platform/value/Error.h"
#include "support/PictureBytes.h"
#include "support/ui/Named.h"
#include "support/ui/UITestStage.h"
#include "uikit/view/images/LazyImage.h"
#include "uikit/view/images/LevelBadges.h"
#include "uikit/view/images/QueuedImage.h"

namespace kalvo {
namespace {

using platform::ResourceBundle;
using platform::ResourceManager;

// Registers one locale's texts under a bundle name in the process-wide ResourceManager, where the
// overlay classes find them by bundle and key. The bundle is filled before it is added, so it is
// complete by the time a lookup can reach it.
void addBundle(const char* locale, const char* name, const std::map<std::string, std::string>& texts) {
    auto bundle = std::make_shared<ResourceBundle>(Text(locale), Text(name));
    for (const auto& [key, text] : texts) bundle->set(Text(key), Value(Text(text)));
    ResourceManager::getInstance().addResourceBundle(bundle);
}

// Makes a plain Event that carries just a type, with no pointer position. The handlers driven by
// it must therefore get along without any MouseEvent data.
std::shared_ptr<Event> pointer(const char* type) {
    return std::make_shared<Event>(Text(type));
}

class OverlayBoxesTest : public ::testing::Test {
protected:
    // The texts are registered before a test body runs, so a symbol or badge made there can look
    // them up. The en_US bundle holds every key; de_DE holds one, so a locale chain that starts
    // with de_DE still needs en_US behind it for the ranking texts.
    OverlayBoxesTest() {
        // Parts with white space at both ends, which the symbol cuts off.
        addBundle("en_US", "world",
                  {{"mostHighestUserPartSocial", "  the most social user "},
                   {"mostHighestUserPartHome", "\tthe highest home value\n"},
                   {"mostHighestUserPartLevel", " the most famous user"},
                   {"mostHighestUserSingular", "Has {0}!"},
                   {"mostHighestUserPlural", "Has {0} and {1}!"},
                   {"vipInfo", "VIP {0} since {1}"}});
        addBundle("de_DE", "world", {{"vipInfo", "VIP {0} seit {1}"}});
    }

    // Stage of 400 by 300 on which the components are laid out and drawn. Its validate() runs the
    // pending layout at once, and most tests call it between setting a property and reading the
    // result.
    testing::UITestStage ui_{400, 300};
};

// --- HighestSymbol

struct Placing {
    const char* name;
    // Distance between neighbouring icons, handed to the symbol's constructor. Empty means that
    // the symbol uses its own POS_OFFSET.
    std::optional<Point> step;
    bool social, home, famous;
    // Expected places of the icons shown; those not listed are not children.
    std::optional<Point> socialAt, homeAt, levelAt;
};

// The group of shown icons is centred on the symbol's width. In the default width of 48 the middle
// is 24, and neighbours' centres are 14 apart. Two icons are centred at 17 and 31, so a 24-wide
// icon starts at 5 or 19 and the 30-wide home icon at 2 or 16. Three are centred at 10, 24 and 38,
// which gives -2, 9 and 26. The home icon is 30 high in a height of 24, hence its y of -3.
TEST_F(OverlayBoxesTest, TheRankingIconsStandCentredOnePlaceApart) {
    // With a step of 10 the width is 44 and the middle 22, so the centres are 12, 22 and 32 and
    // the left edges 0, 7 and 20. A vertical step of 5 lifts the first icon by 5 and lowers the
    // last by 5, while the middle one keeps its y.
    const Placing placings[] = {
        {"social alone", {}, true, false, false, Point{12, 0}, {}, {}},
        {"home alone", {}, false, true, false, {}, Point{9, -3}, {}},
        {"level alone", {}, false, false, true, {}, {}, Point{12, 0}},
        {"social and home", {}, true, true, false, Point{5, 0}, Point{16, -3}, {}},
        {"social and level", {}, true, false, true, Point{5, 0}, {}, Point{19, 0}},
        {"home and level", {}, false, true, true, {}, Point{2, -3}, Point{19, 0}},
        // 2 beyond both sides of the 48-wide symbol.
        {"all three", {}, true, true, true, Point{-2, 0}, Point{9, -3}, Point{26, 0}},
        {"step 10", Point{10, 0}, true, true, true, Point{0, 0}, Point{7, -3}, Point{20, 0}},
        {"step 10 5", Point{10, 5}, true, true, true, Point{0, -5}, Point{7, -3}, Point{20, 5}},
        {"none", {}, false, false, false, {}, {}, {}},
    };
    for (const Placing& c : placings) {
        SCOPED_TRACE(c.name);
        // A fresh symbol for each row, because the step is given at construction and icons made
        // for an earlier row would blur what this row shows.
        auto symbol = ui_.add(std::make_shared<HighestSymbol>(c.step));
        symbol->setIsMostSocialUser(c.social);
        symbol->setHasHighestHomeValueUser(c.home);
        symbol->setIsMostFamousUser(c.famous);
        ui_.validate();
        const std::pair<std::shared_ptr<ResourceImage>, std::optional<Point>> icons[] = {
            {symbol->socialIcon(), c.socialAt}, {symbol->homeIcon(), c.homeAt}, {symbol->levelIcon(), c.levelAt}};
        for (const auto& [icon, at] : icons) {
            if (!at) {
                // An icon that is not wanted may either not exist yet or exist without a parent.
                // Both count as hidden, since icons are kept after their flag is cleared.
                EXPECT_TRUE(!icon || !icon->parentRaw());
                continue;
            }
            ASSERT_NE(icon, nullptr);
            EXPECT_NE(icon->parentRaw(), nullptr);
            EXPECT_EQ(Point(icon->x(), icon->y()), *at);
        }
        // Takes the symbol off the stage before the next row adds its own.
        symbol->dispose();
    }
}

// Checks the stacking by reading pixels, which child indexes alone would not prove. The symbol
// stands at 100,100, so the social icon covers x 98 to 122 and the star starts at x 126. Each
// probe lies where exactly one colour can win: x 112 is shared by social and home, x 134 by home
// and star.
TEST_F(OverlayBoxesTest, TheRankingIconsAreDrawnInTheirPlacesHomeOverSocialAndLevelOverHome) {
    auto symbol = ui_.add(std::make_shared<HighestSymbol>());
    symbol->move(100, 100);
    symbol->setIsMostSocialUser(true);
    symbol->setHasHighestHomeValueUser(true);
    symbol->setIsMostFamousUser(true);
    ui_.validate();
    struct Probe {
        int x, y;
        uint32_t color;
    } probes[] = {
        {100, 112, HighestPrestigeIcon::COLOR},  // the social icon's left part, at -2 .. 22
        // Inside both the social and the home circle: the home icon (6 .. 36) is on top.
        {112, 112, HighestHomeValueIcon::COLOR},
        // Inside both the home circle and the level star (26 .. 50): the star is on top.
        {134, 112, HighestLevel::COLOR},
        {100, 98, testing::UITestStage::kStageColor},  // above the 24-high social icon
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
        EXPECT_EQ(ui_.pixel(p.x, p.y), p.color);
    }
    symbol->dispose();
}

// The offset is minus half the size, which puts the symbol's middle on the point it is attached
// to. For a step of 10,5 the width is 24 + 2 x 10 = 44 and the offset -22,-12. The vertical step
// does not change the height, which stays 24 even though the outer icons then reach beyond it.
TEST_F(OverlayBoxesTest, TheSymbolsSizeFollowsItsStep) {
    struct Case {
        std::optional<Point> step;
        Point maxDimension, offset;
    } cases[] = {
        {{}, {48, 24}, {-24, -12}},
        // The rule for a given step: 24 + 2 x step.x, so 14 gives 52, not the default's 48.
        {Point{14, 0}, {52, 24}, {-26, -12}},
        {Point{10, 5}, {44, 24}, {-22, -12}},
    };
    for (const Case& c : cases) {
        HighestSymbol symbol(c.step);
        EXPECT_EQ(symbol.maxDimension(), c.maxDimension);
        // A given step is reported back unchanged; without one the default constant is.
        EXPECT_EQ(symbol.posOffset(), c.step.value_or(HighestSymbol::POS_OFFSET));
        EXPECT_EQ(symbol.offset(), c.offset);
        EXPECT_EQ(symbol.width(), c.maxDimension.x);
        EXPECT_EQ(symbol.height(), c.maxDimension.y);
    }
}

// The flags are set in the reverse of the drawing order, with a layout pass after each, so that
// every new icon has to be inserted below those already there. Set together and laid out once, the
// icons could come out right simply by being added in a fixed order.
TEST_F(OverlayBoxesTest, TheLevelIconIsDrawnLastWhateverTheOrderOfTheFlags) {
    auto symbol = ui_.add(std::make_shared<HighestSymbol>());
    symbol->setIsMostFamousUser(true);
    ui_.validate();
    symbol->setHasHighestHomeValueUser(true);
    ui_.validate();
    symbol->setIsMostSocialUser(true);
    ui_.validate();
    EXPECT_LT(symbol->getChildIndex(symbol->socialIcon()), symbol->getChildIndex(symbol->homeIcon()));
    EXPECT_LT(symbol->getChildIndex(symbol->homeIcon()), symbol->getChildIndex(symbol->levelIcon()));
    // A flag set off and on again keeps its icon: made once.
    const auto home = symbol->homeIcon();
    symbol->setHasHighestHomeValueUser(false);
    ui_.validate();
    EXPECT_EQ(home->parentRaw(), nullptr);
    symbol->setHasHighestHomeValueUser(true);
    ui_.validate();
    EXPECT_EQ(symbol->homeIcon(), home);
    EXPECT_NE(home->parentRaw(), nullptr);
    symbol->dispose();
}

// The parts are trimmed and then put into a pattern. One part fills {0} of the singular text. With
// several, the last goes into {1} of the plural text and the others, joined by commas, into {0}:
// for all three flags {0} is "the most social user, the highest home value" and {1} is "the most
// famous user".
TEST_F(OverlayBoxesTest, TheSymbolsTooltipNamesEveryRankingItsUserLeads) {
    struct Case {
        bool social, home, famous;
        const char* text;  // null: none
    } cases[] = {
        {false, false, false, nullptr},
        {true, false, false, "Has the most social user!"},
        {false, true, false, "Has the highest home value!"},
        {false, false, true, "Has the most famous user!"},
        {true, false, true, "Has the most social user and the most famous user!"},
        {false, true, true, "Has the highest home value and the most famous user!"},
        {true, true, true, "Has the most social user, the highest home value and the most famous user!"},
    };
    // One symbol goes through all the rows, so flags are cleared as well as set, and a text left
    // over from the row before would show up as a failure.
    auto symbol = ui_.add(std::make_shared<HighestSymbol>());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "none");
        symbol->setIsMostSocialUser(c.social);
        symbol->setHasHighestHomeValueUser(c.home);
        symbol->setIsMostFamousUser(c.famous);
        ui_.validate();
        if (c.text)
            EXPECT_EQ(symbol->toolTipText(), c.text);
        else
            EXPECT_TRUE(symbol->toolTipText().empty());
    }
    symbol->dispose();
}

TEST_F(OverlayBoxesTest, TheSymbolsTooltipShowsOnRollOverAndFollowsTheFlags) {
    auto symbol = ui_.add(std::make_shared<HighestSymbol>());
    symbol->move(100, 50);
    // Without a ranking there is nothing to show.
    symbol->dispatchEvent(pointer(MouseEvent::ROLL_OVER));
    EXPECT_EQ(symbol->toolTip(), nullptr);

    symbol->setIsMostSocialUser(true);
    ui_.validate();
    symbol->dispatchEvent(pointer(MouseEvent::ROLL_OVER));
    ToolTipPtr tip = symbol->toolTip();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->text(), "Has the most social user!");
    // At the right edge, half the height down.
    EXPECT_EQ(Point(tip->x(), tip->y()), Point(148, 62));
    EXPECT_EQ(tip->parentRaw(), &ui_.stage());

    // A shown tooltip is shown again with the new text.
    symbol->setIsMostFamousUser(true);
    ui_.validate();
    ASSERT_NE(symbol->toolTip(), nullptr);
    EXPECT_EQ(symbol->toolTip()->text(), "Has the most social user and the most famous user!");
    // This pointer still refers to the tooltip from before the change. It must have left the
    // stage, or the old text would stay visible beside the new one.
    EXPECT_EQ(tip->parentRaw(), nullptr);

    // Clearing all flags hides it.
    tip = symbol->toolTip();
    symbol->setIsMostSocialUser(false);
    symbol->setIsMostFamousUser(false);
    ui_.validate();
    EXPECT_EQ(symbol->toolTip(), nullptr);
    EXPECT_EQ(tip->parentRaw(), nullptr);

    symbol->setHasHighestHomeValueUser(true);
    ui_.validate();
    symbol->dispatchEvent(pointer(MouseEvent::ROLL_OVER));
    tip = symbol->toolTip();
    ASSERT_NE(tip, nullptr);
    symbol->dispatchEvent(pointer(MouseEvent::ROLL_OUT));
    EXPECT_EQ(symbol->toolTip(), nullptr);
    EXPECT_EQ(tip->parentRaw(), nullptr);
    symbol->dispose();
}

// The symbol is disposed while its tooltip is open, the harder case, because the tooltip sits on
// the stage and not inside the symbol. It would stay behind if dispose() only cleared the symbol's
// own children.
TEST_F(OverlayBoxesTest, ADisposedSymbolLeavesItsParentEmptyAndSilent) {
    auto holder = ui_.add(std::make_shared<Sprite>());
    // This local pointer keeps the symbol alive after dispose() has taken it out of the holder, so
    // its state can still be read below.
    auto symbol = std::make_shared<HighestSymbol>();
    holder->addChild(symbol);
    symbol->setIsMostSocialUser(true);
    symbol->setIsMostFamousUser(true);
    ui_.validate();
    symbol->dispatchEvent(pointer(MouseEvent::ROLL_OVER));
    ToolTipPtr tip = symbol->toolTip();
    ASSERT_NE(tip, nullptr);
    symbol->dispose();
    EXPECT_EQ(symbol->parentRaw(), nullptr);
    EXPECT_EQ(holder->numChildren(), 0);
    EXPECT_EQ(symbol->numChildren(), 0);
    EXPECT_EQ(tip->parentRaw(), nullptr);
    EXPECT_TRUE(symbol->toolTipText().empty());
    EXPECT_EQ(symbol->socialIcon(), nullptr);
    // No longer listening to the pointer.
    symbol->dispatchEvent(pointer(MouseEvent::ROLL_OVER));
    EXPECT_EQ(symbol->toolTip(), nullptr);
}

// --- OverlayCanvas

TEST_F(OverlayBoxesTest, TheBadgeTextComesFromTheLocaleWithTheParametersLastGiven) {
    auto badge = ui_.add(std::make_shared<OverlayCanvas>());
    std::vector<std::string> announced;
    // Collects the announced texts of overInfo alone, as other properties are announced through
    // the same event type. That type also makes the static_cast valid.
    auto sub = badge->addEventListener(Text(platform::PropertyChangeEvent::PROPERTY_CHANGE), [&](Event& e) {
        auto& change = static_cast<platform::PropertyChangeEvent&>(e);
        if (change.property() == "overInfo") announced.push_back(change.newValue().asText().str());
    });
    badge->setResourceAndParameters(Text("world"), Text("vipInfo"), std::vector<Value>{Value("Anna"), Value("2020")});
    EXPECT_EQ(badge->overInfo(), "VIP Anna since 2020");
    // Without parameters the stored ones are used again.
    badge->setResourceAndParameters(Text("world"), Text("vipInfo"));
    EXPECT_EQ(badge->overInfo(), "VIP Anna since 2020");
    // A plain text keeps bundle and resource ...
    badge->setText(Text("plain"));
    EXPECT_EQ(badge->overInfo(), "plain");
    EXPECT_EQ(badge->bundle(), "world");
    EXPECT_EQ(badge->resource(), "vipInfo");
    // ... so a change of locale brings the locale text back, in the new language.
    ResourceManager::getInstance().setLocaleChain({Text("de_DE"), Text("en_US")});
    EXPECT_EQ(badge->overInfo(), "VIP Anna seit 2020");
    EXPECT_EQ(announced, (std::vector<std::string>{"VIP Anna since 2020", "plain", "VIP Anna seit 2020"}));
    badge->dispose();
}

// The counterpart of the test above: with no bundle and resource ever given, a change of locale
// has nothing to look up and must not wipe the plain text.
TEST_F(OverlayBoxesTest, ABadgeWithoutLocaleKeyKeepsItsTextWhenTheLocaleChanges) {
    auto badge = ui_.add(std::make_shared<OverlayCanvas>());
    badge->setText(Text("plain"));
    ResourceManager::getInstance().setLocaleChain({Text("de_DE"), Text("en_US")});
    EXPECT_EQ(badge->overInfo(), "plain");
    badge->dispose();
}

TEST_F(OverlayBoxesTest, TheBadgeTooltipShowsWhileThePointerIsOverTheIcon) {
    auto badge = ui_.add(std::make_shared<OverlayCanvas>());
    EXPECT_EQ(badge->width(), OverlayCanvas::WIDTH);
    EXPECT_EQ(badge->height(), OverlayCanvas::HEIGHT);
    badge->move(40, 60);
    badge->setText(Text("VIP"));
    ui_.validate();
    const auto icon = testing::named<ResourceImage>(*badge, "overlayImage");
    // The event goes to the icon, not to the canvas: it is the icon that the canvas watches for
    // the pointer.
    icon->dispatchEvent(pointer(MouseEvent::MOUSE_OVER));
    EXPECT_TRUE(badge->showInfo());
    ToolTipPtr tip = badge->toolTip();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->text(), "VIP");
    // The canvas's top-left corner, 30 to the right.
    EXPECT_EQ(Point(tip->x(), tip->y()), Point(70, 60));

    icon->dispatchEvent(pointer(MouseEvent::MOUSE_OUT));
    EXPECT_FALSE(badge->showInfo());
    EXPECT_EQ(badge->toolTip(), nullptr);
    EXPECT_EQ(tip->parentRaw(), nullptr);

    // Put into another parent, a shown tooltip goes.
    badge->setShowInfo(true);
    tip = badge->toolTip();
    ASSERT_NE(tip, nullptr);
    auto holder = ui_.add(std::make_shared<Sprite>());
    holder->addChild(badge);
    EXPECT_FALSE(badge->showInfo());
    EXPECT_EQ(tip->parentRaw(), nullptr);
    badge->dispose();
}

// setImageSource() only stores the source; the icon receives it in the next layout pass, which is
// why the source is still empty right after the call.
TEST_F(OverlayBoxesTest, TheBadgeIconTakesANewPictureInTheLayoutPass) {
    auto badge = ui_.add(std::make_shared<OverlayCanvas>());
    ui_.validate();
    const Value star = classValue(HighestLevel::classInfoStatic());
    const Value house = classValue(HighestHomeValueIcon::classInfoStatic());
    const auto icon = testing::named<ResourceImage>(*badge, "overlayImage");
    badge->setImageSource(star);
    EXPECT_TRUE(icon->source().isNullish());
    ui_.validate();
    EXPECT_TRUE(strictEquals(icon->source(), star));
    // The same source again changes nothing, even when the icon shows something else meanwhile.
    icon->setSource(house);
    // The new value is compared with the one the badge stored last, not with what the icon shows.
    // Star equals star, so no update is scheduled and the house set directly on the icon survives
    // the pass.
    badge->setImageSource(star);
    ui_.validate();
    EXPECT_TRUE(strictEquals(icon->source(), house));

    badge->setShowInfo(true);
    ToolTipPtr tip = badge->toolTip();
    badge->dispose();
    // After dispose() the icon is no longer found among the children. The local pointer still
    // reaches it and shows that its source was cleared too, so a disposed badge does not keep a
    // picture in use.
    EXPECT_TRUE(testing::allNamed(*badge, "overlayImage").empty());
    EXPECT_TRUE(icon->source().isNullish());
    EXPECT_EQ(badge->numChildren(), 0);
    EXPECT_EQ(tip->parentRaw(), nullptr);
    EXPECT_TRUE(badge->parameters().empty());
}

// --- BasicOverlayContainer

TEST_F(OverlayBoxesTest, ABoxWhoseClassDoesNotReplaceDisposeSaysSo) {
    struct Bare : BasicOverlayContainer {};
    auto box = std::make_shared<Bare>();
    IBasicOverlayContainer& asBox = *box;
    asBox.setText(Text("info"));
    EXPECT_EQ(box->getInfoText(), "info");
    try {
        asBox.dispose();
        // Reached only if dispose() returns normally. Without this line a base class that had
        // stopped throwing would let the test pass unnoticed.
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), BasicOverlayContainer::kDisposeNotOverridden);
    }
}

// --- AvatarInfoPanel

TEST_F(OverlayBoxesTest, TheInfoPanelShowsANameGivenBeforeItsLabelExists) {
    auto panel = std::make_shared<AvatarInfoPanel>();
    EXPECT_EQ(panel->height(), AvatarInfoPanel::HEIGHT);
    EXPECT_EQ(panel->y(), AvatarInfoPanel::Y);
    panel->setText(Text("Anna"));
    EXPECT_EQ(panel->text(), nullptr);
    ui_.runFrames(3);
    EXPECT_EQ(panel->text(), nullptr);
    ui_.add(panel);
    ui_.runFrames(2);
    ASSERT_NE(panel->text(), nullptr);
    EXPECT_EQ(panel->text()->text(), "Anna");
    // Once the label is there, a name shows at once.
    panel->setText(Text("Berta"));
    EXPECT_EQ(panel->text()->text(), "Berta");
    panel->dispose();
}

// Level and AFK are set before the panel is on the stage, so they must be stored and applied when
// the parts are made. The prestige was not set and starts at 0.
TEST_F(OverlayBoxesTest, TheInfoPanelsPartsFollowItsProperties) {
    auto panel = std::make_shared<AvatarInfoPanel>();
    panel->setLevel(7);
    panel->setIsAFK(true);
    ui_.add(panel);
    ui_.validate();
    ASSERT_NE(panel->levelStar(), nullptr);
    EXPECT_EQ(panel->levelStar()->level(), 7);
    EXPECT_EQ(testing::named<PrestigeUI>(*panel, "prestigeUI")->level(), 0);
    const auto zzz = testing::named<LazyImage>(*panel, "zzzAnimation");
    EXPECT_TRUE(zzz->visible());
    EXPECT_NE(dynamic_cast<platform::ClassObject*>(zzz->source().asObject().get()), nullptr);

    std::vector<std::string> announced;
    // Registered after the first values were set, so the list holds just the changes made below.
    auto sub = panel->addEventListener(Text(platform::PropertyChangeEvent::PROPERTY_CHANGE), [&](Event& e) {
        announced.push_back(static_cast<platform::PropertyChangeEvent&>(e).property().str());
    });
    // From here on the parts exist, and the setters must reach them directly: no layout pass runs
    // before the checks.
    panel->setPrestige(3);
    panel->setIsAFK(false);
    panel->setLevel(7);  // unchanged: no announcement
    EXPECT_EQ(testing::named<PrestigeUI>(*panel, "prestigeUI")->level(), 3);
    EXPECT_FALSE(zzz->visible());
    EXPECT_EQ(announced, (std::vector<std::string>{"prestige", "isAFK"}));
    panel->dispose();
}

// A loader given as the source stands for a picture that may arrive later. The panel must show
// nothing while content() is null and then use the content itself, not the loader.
TEST_F(OverlayBoxesTest, TheInfoPanelWaitsForAPictureLoaderToHaveContent) {
    auto panel = ui_.add(std::make_shared<AvatarInfoPanel>());
    ui_.validate();
    auto loader = std::make_shared<platform::Loader>();
    panel->setImageSource(Value(loader));
    ui_.validate();
    const Value& before = panel->image()->source();
    EXPECT_TRUE(before.isNullish());

    // Loading ends asynchronously, so the event loop runs until the content is there or the limit
    // is reached. The further layout pass then lets the panel hand the content to its image.
    loader->loadBytes(testing::makePng(4, 4, std::vector<uint32_t>(16, 0xFF00FF00)));
    ASSERT_TRUE(ui_.loop().runUntil([&] { return loader->content() != nullptr; }, int64_t{5000}));
    ui_.validate();
    ASSERT_NE(loader->content(), nullptr);
    // Compares object identity: the image must hold the very object the loader made.
    EXPECT_EQ(panel->image()->source().identity(), loader->content().get());

    // Any other source goes to the picture as it is.
    const Value star = classValue(HighestLevel::classInfoStatic());
    panel->setImageSource(star);
    ui_.validate();
    EXPECT_TRUE(strictEquals(panel->image()->source(), star));

    // Taken before dispose(), because the panel gives up its own pointer there and the image's
    // cleared source could not be checked afterwards.
    auto image = panel->image();
    panel->dispose();
    EXPECT_EQ(panel->image(), nullptr);
    EXPECT_EQ(panel->text(), nullptr);
    EXPECT_TRUE(image->source().isNullish());
}

}  // namespace
}  // namespace kalvo
