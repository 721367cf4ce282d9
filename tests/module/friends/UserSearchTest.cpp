/*
 * Drives the user search from the window's first showing through nickname searches and paging to a
 * single result entry. Showing the window sends a preset search built from the own age and sex, so
 * each test sets those first and lets that request finish before sending its own. Requests are
 * read back from the world's search service, which shows what was asked, while the data provider
 * and the view show what came of it. The last test works on an entry alone, without the window.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "domain/profile/BaseProfile.gen.h"
#include "module/friends/FriendsFixture.h"
#include "module/friends/model/PageableSearchDataProvider.h"
#include "module/friends/view/FriendsItem.h"
#include "module/friends/view/FriendsListComponent.h"
#include "module/friends/view/UserSearchCanvas.h"
#include "platform/display/MouseEvent.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/RichTextControls.h"
#include "platform/ui/controls/TextInput.h"
#include "runtime/events/KalvoVMEvent.h"
#include "support/ui/Named.h"
#include "uikit/view/controls/CheckBox.h"
#include "uikit/view/controls/PageableDataList.h"

namespace kalvo::friendstest {
namespace {

using Request = kalvo::testing::SearchService::Request;

// The mediator can be replaced during a test, so the view and the provider are looked up through
// it on every use and not stored.
class UserSearchTest : public FriendsTest {
protected:
    UserSearchTest() {
        // Each key is given its own name as text, so the expected tooltips can be spelled out
        // without the real translations.
        auto toolbar = ResourceManager::getInstance().getResourceBundle(Text("en_US"), Text("toolbar"));
        for (const char* key : {"years", "male", "female", "unknown"}) toolbar->set(Text(key), Value(Text(key)));
        std::vector<kalvo::testing::SearchService::Member> members;
        // Makes ids 100 to 124 with ages 20 to 44. At ten per page that is two full pages and a
        // last one of five.
        for (int32_t i = 0; i < 25; ++i)
            members.push_back({100 + i, "anna" + std::to_string(i), i % 2 ? "Berlin" : "Hamburg",
                               static_cast<uint32_t>(20 + i), i % 2 ? "FEMALE" : "MALE", i % 3 != 0, ""});
        search.setMembers(members);
    }
    // Has to run before show, as the first search takes its age range and sex from these values.
    void own(uint32_t age, const char* sex) {
        me->setAge(age);
        me->setSex(std::make_shared<Sex>(Text(sex)));
    }
    // Starts the context and shows the window, which runs the first search.
    void show() {
        startFriends();
        // Being put on the stage is what counts as the first showing, so the request goes out from
        // here.
        stage->addChild(mediator->window());
    }
    UserSearchCanvas& view() { return *testing::named<UserSearchCanvas>(*mediator->window(), "userSearchCanvas"); }
    PageableSearchDataProvider& provider() { return *mediator->searchDataProvider(); }
    // Counts from 1 over all requests of the test. If too few arrive, the test fails and an empty
    // request is returned, so the caller never reads past the end.
    Request waitForRequest(std::size_t count) {
        EXPECT_TRUE(wait([&] { return search.requests().size() >= count; }));
        auto requests = search.requests();
        return requests.size() >= count ? requests[count - 1] : Request{};
    }
    bool waitForPage() {
        // Also true when nothing has been asked for, so it tells something just after a call that
        // requests a page.
        return wait([&] { return !provider().pagePending(); });
    }
    int32_t firstId() {
        auto items = provider().data();
        // An empty page gives -1, which keeps the caller from reading an item that is not there.
        if (items->length() == 0) return -1;
        return static_cast<int32_t>(items->getItemAt(0).as<BaseProfileInfo>()->profileId());
    }
};

// Covers the range's limits, the effect of a privilege and the rule that a window searches by
// itself just once.
TEST_F(UserSearchTest, TheFirstShowingSearchesTheOtherSexAroundTheOwnAgeWithAPictureAndOnlyOnce) {
    struct Case {
        uint32_t age;
        const char* sex;
        bool kick;
        int32_t lowestOffered;
        const char* wantedSex;
        int32_t minAge, maxAge;
    };
    // The range is the own age plus and minus 5, held within limits. For 30 it is 25 to 35; for 20
    // the lower end 15 is raised to 18; for 15 the range 10 to 20 becomes 13 to 17; for 97 the
    // upper end 102 becomes 99. KICK lowers the offered ages to 13 but leaves the preset range
    // alone.
    const Case cases[] = {
        {30, "MALE", false, 18, "FEMALE", 25, 35}, {20, "FEMALE", false, 18, "MALE", 18, 25},
        {15, "MALE", false, 13, "FEMALE", 13, 17}, {97, "MALE", false, 18, "FEMALE", 92, 99},
        {30, "MALE", true, 13, "FEMALE", 25, 35},  {40, "UNKNOWN", false, 18, "UNKNOWN", 35, 45},
    };
    // The service's request list runs on through all cases, so the expected number does too.
    std::size_t sent = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.age) + " " + c.sex + (c.kick ? " kick" : ""));
        own(c.age, c.sex);
        // The privileges are set in both branches, because the last case would otherwise inherit
        // KICK from the one before it.
        if (c.kick)
            grantKick();
        else
            record->setPrivileges(std::make_shared<ArrayCollection>());
        // Each case needs a mediator and window that have not searched yet, or no preset request
        // would go out.
        mediator = std::make_shared<FriendsMediator>();
        show();
        const Request r = waitForRequest(++sent);
        EXPECT_EQ(r.operation, "searchProfiles");
        EXPECT_EQ(r.sex, c.wantedSex);
        EXPECT_EQ(r.minAge, c.minAge);
        EXPECT_EQ(r.maxAge, c.maxAge);
        EXPECT_TRUE(r.withPicOnly);
        EXPECT_EQ(r.nickname, "");
        EXPECT_EQ(r.page, 0);
        EXPECT_EQ(r.size, 10);
        EXPECT_EQ(view().minAndMaxAge().front(), c.lowestOffered);
        EXPECT_EQ(view().minAndMaxAge().back(), 99);
        EXPECT_TRUE(view().isInsideAdvancedSearch());
        // Showing the window again does not search again.
        mediator->window()->parent()->removeChild(mediator->window());
        stage->addChild(mediator->window());
        // The wait comes before the count, which gives a wrongly repeated search time to show up.
        EXPECT_TRUE(waitForPage());
        EXPECT_EQ(search.requests().size(), sent);
        // The context and the stage are cleared so that the next case starts with its own window
        // alone.
        friendsFacade->deleteContext();
        stage->removeChildren();
    }
    // The preset search is no task of the user's.
    EXPECT_EQ(calls->count("taskCompleted"), 0u);
}

// The own age and sex shape just the preset search. None of it may carry over into the quick one.
TEST_F(UserSearchTest, AQuickSearchByNicknameAsksSortedByNickForAllAgesAndCompletesTheTask) {
    own(30, "MALE");
    show();
    // The preset search has to be finished first, so that request 2 is surely the quick search and
    // the page seen later is its result.
    waitForRequest(1);
    ASSERT_TRUE(waitForPage());
    // Outside the advanced part its filters do not apply: the ages open up to 0 to 120, and sex,
    // city and the picture condition are dropped.
    view().setIsInsideAdvancedSearch(false);
    testing::named<platform::TextInput>(view(), "nicknameSearchInput")->setText(Text("anna"));
    view().doSearch();
    const Request r = waitForRequest(2);
    EXPECT_EQ(r.operation, "searchProfilesSortedByNick");
    EXPECT_EQ(r.nickname, "anna");
    EXPECT_EQ(r.minAge, 0);
    EXPECT_EQ(r.maxAge, 120);
    EXPECT_EQ(r.sex, "");
    EXPECT_FALSE(r.withPicOnly);
    EXPECT_EQ(r.city, "");
    EXPECT_EQ(calls->of("taskCompleted"), std::vector<std::string>{"taskCompleted triggerSearchUser"});
    ASSERT_TRUE(waitForPage());
    // The list shows the page.
    EXPECT_EQ(testing::named<PageableDataList>(view(), "friendsList")->dataProvider(), provider().data());
    EXPECT_EQ(testing::named<PageableDataList>(view(), "friendsList")->dataProvider()->length(), 10u);
    // The rows in view are entries of the page's members; a click on one is reported.
    mediator->window()->setActualSize(213, 600);
    mediator->window()->validateNow();
    const auto& rows = testing::named<PageableDataList>(view(), "friendsList")->visibleRenderers();
    ASSERT_FALSE(rows.empty());
    auto* first = dynamic_cast<FriendsItem*>(rows.front().get());
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(first->friendProfileData());
    EXPECT_EQ(first->friendProfileData()->profileId(), firstId());
    std::vector<Value> opened;
    auto heard =
        first->addEventListener(Text(FriendsItem::SHOW_PROFILE), [&](platform::Event&) { opened.push_back({}); });
    first->dispatchEvent(std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::CLICK), true));
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_EQ(calls->of("trackPage"), std::vector<std::string>{"trackPage /Client/userSearch/profile/open"});
    // The third page is page 2, with the same request and size.
    provider().pageTo(2);
    const Request third = waitForRequest(3);
    EXPECT_EQ(third.page, 2);
    EXPECT_EQ(third.size, 10);
    EXPECT_EQ(third.nickname, "anna");
    ASSERT_TRUE(waitForPage());
    // Page 2 starts after the first 20 of the 25 members, which leaves five.
    EXPECT_EQ(provider().data()->length(), 5u);
}

// The search members are all called "anna" and a number, so a hit for "12345" cannot come from the
// nickname search. It has to be added by id.
TEST_F(UserSearchTest, ANicknameThatReadsAsAnIdPutsThatMemberFirstOnEveryPage) {
    own(30, "MALE");
    know(12345, "Numbers");
    // Makes the later check count: if "007" were read as the number 7, this member would be found
    // and the page would not be empty.
    know(7, "Seven");
    show();
    waitForRequest(1);
    ASSERT_TRUE(waitForPage());
    testing::named<platform::TextInput>(view(), "nicknameSearchInput")->setText(Text("12345"));
    view().doSearch();
    ASSERT_TRUE(waitForPage());
    EXPECT_EQ(firstId(), 12345);
    EXPECT_FALSE(provider().displayNothingFound());
    // The search has no hits for page 1 either, yet the member found by id must lead there as
    // well.
    provider().pageTo(1);
    ASSERT_TRUE(waitForPage());
    EXPECT_EQ(firstId(), 12345);
    // A leading zero makes it a nickname only.
    testing::named<platform::TextInput>(view(), "nicknameSearchInput")->setText(Text("007"));
    view().doSearch();
    ASSERT_TRUE(waitForPage());
    EXPECT_EQ(provider().data()->length(), 0u);
    // An empty page alone could also mean that the reply is still to come, so the provider's flag
    // is checked, and then the note in the view that follows it.
    EXPECT_TRUE(provider().displayNothingFound());
    EXPECT_TRUE(testing::named<platform::Label>(view(), "nothingFoundText")->visible());
    // A click into a field hides the note again.
    testing::named<platform::TextInput>(view(), "nicknameSearchInput")
        ->dispatchEvent(std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::CLICK), true));
    EXPECT_FALSE(testing::named<platform::Label>(view(), "nothingFoundText")->visible());
}

// Both cases use id 500, so the second one also shows that a new result overwrites the city and
// sex left in the cache by the first.
TEST_F(UserSearchTest, AnEntryShowsTheCachesRecordWithCityAgeAndSexAsItsTooltipAndOpensTheProfile) {
    struct Case {
        const char* city;
        const char* sex;
        const char* tip;
    };
    // Without a city its comma goes too, and the text starts with the age.
    const Case cases[] = {{"Berlin", "MALE", "Berlin, 25 years , male"}, {"", "FEMALE", "25 years , female"}};
    for (const Case& c : cases) {
        auto result = compact(500, "Berta");
        result->setCity(Text(c.city));
        result->setAge(25);
        result->setSex(std::make_shared<Sex>(Text(c.sex)));
        auto item = std::make_shared<FriendsItem>();
        item->setData(Value(std::static_pointer_cast<Object>(result)));
        // The entry shows the cache's one record of the member, refreshed from the result.
        ASSERT_EQ(item->friendProfileData(), host->getUserProfileData(500));
        EXPECT_EQ(item->textLabel()->text().str(), "Berta");
        // The tooltip and the bright style are checked after the pointer enters, and the style has
        // to go back when it leaves.
        item->rollOver();
        EXPECT_EQ(item->toolTip().str(), c.tip);
        EXPECT_EQ(item->styleName().str(), "horizontalHoverDarkToBrightGradient1");
        item->rollOut();
        EXPECT_EQ(item->styleName().str(), "horizontalDarkToBrightGradient1");
        std::vector<Value> shown;
        auto sub = item->addEventListener(
            Text("showProfile"), [&](platform::Event& e) { shown.push_back(dynamic_cast<KalvoVMDataEvent&>(e).data); });
        item->clicked();
        ASSERT_EQ(shown.size(), 1u);
        auto args = shown[0].as<Array>();
        ASSERT_TRUE(args);
        // The event carries an array with the id first and the name second, and a receiver reads
        // them by position.
        EXPECT_EQ(platform::toInt32(args->items()[0]), 500);
        EXPECT_EQ(args->items()[1].asText().str(), "Berta");
    }
}

}  // namespace
}  // namespace kalvo::friendstest
