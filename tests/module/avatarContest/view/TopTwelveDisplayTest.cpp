/*
 * Checks the page of contest winners: which places its four slots show, when the arrows appear,
 * and what a single slot does with its entry. Lists go in through setBestOfContestData(), and
 * shown() condenses the visible state into six numbers that are compared as a whole. The slot
 * tests build a TopTwelveStyle directly, give it an entry, let time pass and then answer the
 * profile requests, since the nickname and the try-on button depend on that answer. Clicks are
 * dispatched straight to the parts.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/features/FeatureHost.h"
#include "domain/Shared.gen.h"
#include "domain/content/References.gen.h"
#include "module/avatarContest/events/AvatarContestEvents.h"
#include "module/avatarContest/view/ContestViewFixture.h"
#include "module/avatarContest/view/SmallProfilePreview.h"
#include "module/avatarContest/view/TopTwelveDisplay.h"
#include "platform/display/MouseEvent.h"
#include "platform/ui/controls/Label.h"
#include "runtime/events/KalvoVMEvent.h"
#include "support/ui/Named.h"
#include "uikit/view/controls/Button.h"
#include "uikit/view/controls/LinkLabel.h"
#include "uikit/view/images/LazyQueuedImageBW.h"

namespace kalvo {
namespace {

using Entries = TopTwelveDisplay::Entries;

// Without config the entry has no avatar configuration, which keeps its try-on button disabled;
// without a preview address no preview is set at all, rather than one with an empty address.
std::shared_ptr<AvatarContestEntry> entry(int32_t owner, bool config = true, const char* preview = nullptr) {
    auto e = std::make_shared<AvatarContestEntry>();
    e->setProfileId(owner);
    if (config) e->setAvatarConfigRef(std::make_shared<ObjectRef>());
    if (preview) {
        auto r = std::make_shared<ResourceRef>();
        r->setPublicUrl(Text(preview));
        e->setPreview(r);
    }
    return e;
}

// Owners count up from 3000 in list order. The place follows from the position, so entries(12)
// covers places 1 to 12.
std::shared_ptr<Entries> entries(int n) {
    auto out = std::make_shared<Entries>();
    for (int i = 0; i < n; ++i) out->push_back(entry(3000 + i));
    return out;
}

class TopTwelveDisplayTest : public testing::ContestViewFixture {
protected:
    // The places the four slots show, 0 for a hidden slot; then the arrows.
    std::vector<int> shown() const {
        // Six numbers: four places and then the two arrows as 1 or 0. {9, 10, 0, 0, 1, 0} reads as
        // places 9 and 10, two hidden slots, and only the backward arrow.
        std::vector<int> out;
        for (const auto& slot : display->slots()) out.push_back(slot->visible() ? slot->placeReached() : 0);
        out.push_back(testing::named<LazyImage>(*display, "backwardArrow")->visible() ? 1 : 0);
        out.push_back(testing::named<LazyImage>(*display, "forwardArrow")->visible() ? 1 : 0);
        return out;
    }
    static void click(platform::DisplayObject& part) {
        // The event goes directly to the part, so no mouse position or hit area is involved.
        part.dispatchEvent(std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::CLICK)));
    }

    std::shared_ptr<TopTwelveDisplay> display = ui.add(std::make_shared<TopTwelveDisplay>());
};

TEST_F(TopTwelveDisplayTest, TwelvePlacesOverThreePagesWithTheArrows) {
    display->setBestOfContestData(entries(12));
    ui.validate();
    for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(display->slots()[k]->x(), TopTwelveDisplay::SLOT_X[k]);
    EXPECT_EQ(testing::named<LazyImage>(*display, "forwardArrow")->x(), TopTwelveDisplay::FORWARD_X);
    // Places of the four slots, then the backward and the forward arrow.
    EXPECT_EQ(shown(), (std::vector<int>{1, 2, 3, 4, 0, 1}));
    // There is no validation between the click and the check: turning a page has to change slots
    // and arrows at once.
    click(*testing::named<LazyImage>(*display, "forwardArrow"));
    EXPECT_EQ(shown(), (std::vector<int>{5, 6, 7, 8, 1, 1}));
    click(*testing::named<LazyImage>(*display, "forwardArrow"));
    EXPECT_EQ(shown(), (std::vector<int>{9, 10, 11, 12, 1, 0}));
    // Pages count from 0, so the third one is page 2 and starts with place 2 * 4 + 1 = 9.
    EXPECT_EQ(display->currentPage(), 2);
    click(*testing::named<LazyImage>(*display, "backwardArrow"));
    EXPECT_EQ(shown(), (std::vector<int>{5, 6, 7, 8, 1, 1}));
    click(*testing::named<LazyImage>(*display, "backwardArrow"));
    EXPECT_EQ(shown(), (std::vector<int>{1, 2, 3, 4, 0, 1}));

    // Ten places: 9 and 10 alone on page 2; a new list goes back to page 0.
    display->setBestOfContestData(entries(10));
    ui.validate();
    click(*testing::named<LazyImage>(*display, "forwardArrow"));
    click(*testing::named<LazyImage>(*display, "forwardArrow"));
    EXPECT_EQ(shown(), (std::vector<int>{9, 10, 0, 0, 1, 0}));
    // The display stands on page 2 at this moment, so finding page 0 afterwards shows a real reset
    // and not just the starting state.
    display->setBestOfContestData(entries(12));
    ui.validate();
    EXPECT_EQ(display->currentPage(), 0);
    EXPECT_EQ(shown(), (std::vector<int>{1, 2, 3, 4, 0, 1}));

    // Four or fewer: no arrows; an empty list hides every slot.
    display->setBestOfContestData(entries(3));
    ui.validate();
    EXPECT_EQ(shown(), (std::vector<int>{1, 2, 3, 0, 0, 0}));
    display->setBestOfContestData(entries(0));
    ui.validate();
    EXPECT_EQ(shown(), (std::vector<int>{0, 0, 0, 0, 0, 0}));
}

TEST_F(TopTwelveDisplayTest, ASlotsMedalNameAndTryOn) {
    auto slot = ui.add(std::make_shared<TopTwelveStyle>());
    // The listeners sit on the stage, so an event counts only if it travels up from inside the
    // slot. Clones are kept in the order raised, because the checks read them after dispatching
    // has ended.
    std::vector<platform::EventPtr> raised;
    std::vector<Subscription> subs;
    for (const char* type : {"openProfile", "doDirectPurchase"})
        subs.push_back(
            ui.stage().addEventListener(Text(type), [&](platform::Event& e) { raised.push_back(e.clone()); }));
    struct Case {
        int place;
        const char* medal;
    };
    // Places 4 and 12 are the two ends of the ribbon range; the three places before it have a
    // medal each.
    for (const Case& c : {Case{1, "IconContestGold"}, Case{2, "IconContestSilver"}, Case{3, "IconContestBronze"},
                          Case{4, "IconContestRibbon"}, Case{12, "IconContestRibbon"}}) {
        slot->setPlaceReached(c.place);
        ui.validate();
        EXPECT_EQ(testing::named<platform::Image>(*slot, "medal")->source().asText().str(),
                  std::string("com.kalvo.uikit.assets::") + c.medal);
        EXPECT_EQ(testing::named<platform::Label>(*slot, "placeLabel")->text().str(), std::to_string(c.place));
    }

    // The try-on waits for the name and needs the configuration.
    for (bool config : {false, true}) {
        SCOPED_TRACE(config);
        auto e = entry(config ? 1002 : 1003, config);
        slot->setAvatarContestEntry(e);
        ui.validate();
        EXPECT_EQ(testing::named<SmallProfilePreview>(*slot, "smallProfilePreview")->profileId(), e->profileId());
        // Even the entry that has a configuration starts out disabled, because its name has not
        // been answered yet.
        EXPECT_FALSE(testing::named<uikit::Button>(*slot, "tryOnButton")->enabled());
        advance(50);
        answerProfiles();
        EXPECT_EQ(testing::named<uikit::LinkLabel>(*slot, "winnerNickname")->text().str(),
                  "user" + std::to_string(e->profileId()));
        EXPECT_EQ(testing::named<uikit::Button>(*slot, "tryOnButton")->enabled(), config);
    }
    // The try-on click comes first and the nickname second, which fixes raised[0] as the purchase
    // and raised[1] as the profile event.
    click(*testing::named<uikit::Button>(*slot, "tryOnButton"));
    click(*testing::named<uikit::LinkLabel>(*slot, "winnerNickname"));
    ASSERT_EQ(raised.size(), 2u);
    auto* purchase = dynamic_cast<AvatarContestDirectPurchaseEvent*>(raised[0].get());
    ASSERT_TRUE(purchase);
    EXPECT_EQ(purchase->profileId, 1002);
    // Compares the references themselves: the event has to carry the entry's own configuration
    // object.
    EXPECT_EQ(purchase->style, slot->avatarContestEntry()->avatarConfigRef());
    auto* profile = dynamic_cast<KalvoVMDataEvent*>(raised[1].get());
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->data.asNumber(), 1002);
}

TEST_F(TopTwelveDisplayTest, OnAMobileDeviceAStyleNotRenderedForItShowsTheReplacementInBlackAndWhite) {
    // The switch is set through free functions and not through the fixture, so it has to be turned
    // off again at the end of the test for the tests that follow.
    features::enable(features::mobile);
    struct Case {
        const char* preview;
        bool blackAndWhite;
    };
    // Only the first address is neither under Mobile nor a shared template, so it alone is
    // replaced. The other two have to arrive unchanged and in colour.
    for (const Case& c : {Case{"http://files.test/Users/000/001/thumb/preview_300.png", true},
                          Case{"http://files.test/Mobile/Users/000/001/thumb/preview_300.png", false},
                          Case{"http://files.test/Shared/AvatarTemplates/f/thumb/preview_300.png", false}}) {
        SCOPED_TRACE(c.preview);
        auto slot = ui.add(std::make_shared<TopTwelveStyle>());
        slot->setAvatarContestEntry(entry(1002, true, c.preview));
        ui.validate();
        advance(50);
        answerProfiles();
        EXPECT_EQ(testing::named<LazyQueuedImageBW>(*slot, "stylePicture")->makeBW(), c.blackAndWhite);
        // The flag alone would not change the picture, so the filters have to agree with it:
        // present for black and white, none otherwise.
        EXPECT_EQ(testing::named<LazyQueuedImageBW>(*slot, "stylePicture")->filters().empty(), !c.blackAndWhite);
        const Value source = testing::named<LazyQueuedImageBW>(*slot, "stylePicture")->source();
        ASSERT_TRUE(source.isText());
        if (c.blackAndWhite)
            EXPECT_NE(source.asText().view().find("Shared/AvatarTemplates"), std::string_view::npos);
        else
            EXPECT_EQ(source.asText().str(), c.preview);
        // Each case builds its own slot, and taking it off the stage keeps the finished one out of
        // the next case.
        ui.stage().removeChild(slot);
    }
    features::disable(features::mobile);
}

}  // namespace
}  // namespace kalvo
