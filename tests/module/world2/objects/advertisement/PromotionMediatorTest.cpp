#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.rec.h"
#include "callproxy/interfaces/social/Social.rec.h"
#include "core/features/FeatureHost.h"
#include "domain/Log.gen.h"
#include "domain/WorldServices.gen.h"
#include "module/world2/WorldServicesFixture.h"
#include "module/world2/objects/advertisement/PromotionConfig.h"
#include "module/world2/objects/advertisement/PromotionMediator.h"
#include "module/world2/objects/advertisement/PromotionUI.h"
#include "platform/events/Event.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/value/ArrayCollection.h"
#include "support/client/RecordingMember.h"

namespace kalvo::worldservices {
namespace {

constexpr double kDayMs = 86400000;
// 4 January 1970 was a Sunday: days from then on, whole weeks later, fall on the same weekday.
double utc(int weeksOn, int weekday, int hour, int minute) {
    const int daysFromSunday = weekday % 7;  // 7 Sunday, 1 Monday ...
    // Day 3 counted from 1 January 1970 is that first Sunday. For example, utc(2700, 7, 12, 0) is
    // day 3 + 18900 + 0 = 18903, plus twelve hours. The factors are doubles because the
    // milliseconds go far beyond a 32-bit int.
    return (3 + 7.0 * weeksOn + daysFromSunday) * kDayMs + hour * 3600000.0 + minute * 60000.0;
}

// The defaults give a promotion that is open at any time: all seven weekdays, a null visibility
// that fits each target, and a window from 0:00 to 0:00, which covers the whole day because a stop
// of 0:00 counts as the end of the day.
std::shared_ptr<Promotion> promotion(int id, double order, std::vector<int> weekdays = {1, 2, 3, 4, 5, 6, 7},
                                     int startHour = 0, int startMinute = 0, int stopHour = 0, int stopMinute = 0,
                                     Value visibility = Value()) {
    auto p = std::make_shared<Promotion>();
    p->setId(Value(id));
    p->setOrder(order);
    p->setVisibility(std::move(visibility));
    auto time = std::make_shared<PromotionTimeConfig>();
    time->setStartHour(startHour);
    time->setStartMinute(startMinute);
    time->setStopHour(stopHour);
    time->setStopMinute(stopMinute);
    auto days = std::make_shared<ArrayCollection>();
    for (int d : weekdays) days->addItem(Value(d));
    time->setActiveWeekdays(Value(days));
    p->setTimeConfig(time);
    return p;
}

Value list(const std::vector<std::shared_ptr<Promotion>>& promotions) {
    auto out = std::make_shared<ArrayCollection>();
    for (const auto& p : promotions) out->addItem(Value(std::static_pointer_cast<Object>(p)));
    return Value(out);
}

// An empty list of names gives an empty array, which is a different input from the null Value that
// promotion() uses by default.
Value targets(std::vector<const char*> names) {
    auto out = makeArray();
    for (const char* n : names) out->push(Value(Text(n)));
    return Value(std::static_pointer_cast<Object>(out));
}

// The promotion mediator on the web (features "editor", "desktop" and "mobile" off), for a user in
// the 12th session: a promotion may open at every 2nd room change.
class PromotionMediatorTest : public WorldServicesTest {
protected:
    PromotionMediatorTest() {
        // Switches all three off first, so that a test starts from the "web" target whatever was
        // enabled before.
        for (const char* f : {"editor", "desktop", "mobile"}) features::host().disableFeature(f);
        user->own->setSessionCount(12);
        client.context(contexts::WorldBus, bus);
        client.context(contexts::Analytics, analytics);
        client.context(contexts::ResourceManager, language);
        // The language at the start. A later change event leads to a fetch only if this answer has
        // become a different one.
        language->recorded().answer("currentLanguage", Value(Text("de")));
    }
    // The mediator must be assigned before this call, as the member is null until a test builds
    // it.
    void start() { client.facade().createContext(contexts::Promotion, Text(), {}, {mediator}); }
    bool alive() { return client.facade().contextExists(contexts::Promotion); }
    // Goes through the stub of the Promotion context, so the context has to be running. The room
    // names don't change from call to call; just the number of calls matters here.
    void changeRooms(int count) {
        for (int i = 0; i < count; ++i)
            IRoomChangeListener::Stub(Contexts::get(contexts::Promotion)).changeRoom(Text("a"), Text("b"));
    }
    // Answers the latest getPromotions call. One must have been sent already, since back() on an
    // empty list is undefined; start() sends the first.
    void answerFetch(const std::vector<std::shared_ptr<Promotion>>& promotions) {
        answer(*callsOf("getPromotions").back(), list(promotions));
    }

    // Each records in a log of its own.
    std::shared_ptr<testing::RecordingMember<IBus>> bus =
        std::make_shared<testing::RecordingMember<IBus>>("WorldBus", std::make_shared<CallLog>());
    std::shared_ptr<testing::RecordingMember<IAnalytics>> analytics =
        std::make_shared<testing::RecordingMember<IAnalytics>>("Analytics", std::make_shared<CallLog>());
    std::shared_ptr<testing::RecordingMember<IKalvoResourceManager>> language =
        std::make_shared<testing::RecordingMember<IKalvoResourceManager>>("ResourceManager",
                                                                          std::make_shared<CallLog>());
    std::shared_ptr<PromotionMediator> mediator;
};

// The order of precedence is editor, desktop, mobile, then "web" when none is on. With editor and
// desktop both on, editor wins and the target is empty, which turns filtering off.
TEST_F(PromotionMediatorTest, TheTargetComesFromTheFirstFeatureThatIsOnAndFiltersByVisibility) {
    struct TargetCase {
        std::vector<const char*> on;
        const char* target;  // null: no filtering
    };
    for (const auto& c : std::vector<TargetCase>{{{"editor", "desktop"}, nullptr},
                                                 {{"desktop", "mobile"}, "desktop"},
                                                 {{"mobile"}, "mobile"},
                                                 {{}, "web"}}) {
        // Features enabled for the previous row stay on, so each row clears them before it sets
        // its own.
        for (const char* f : {"editor", "desktop", "mobile"}) features::host().disableFeature(f);
        for (const char* f : c.on) features::host().enableFeature(f);
        EXPECT_EQ(PromotionMediator().promotionTarget(), c.target ? Text(c.target) : Text()) << c.on.size();
    }
    struct VisibilityCase {
        Value visibility;
        const char* target;
        bool kept;
    };
    // A null, an empty array and an empty text all mean no restriction. A text is split at commas
    // and compared by whole names: "desktop,web" fits "web", but "mobileweb" does not, although it
    // contains it.
    const std::vector<VisibilityCase> cases = {
        {targets({"mobile"}), "web", false},
        {targets({"mobile"}), "desktop", false},
        {targets({"mobile"}), nullptr, true},
        {targets({"web", "mobile"}), "web", true},
        {Value(), "web", true},
        {targets({}), "web", true},
        {Value(Text("desktop,web")), "web", true},
        {Value(Text("mobileweb")), "web", false},
        {Value(Text("")), "mobile", true},
    };
    for (const auto& c : cases) {
        auto p = promotion(1, 1, {1}, 0, 0, 0, 0, c.visibility);
        EXPECT_EQ(PromotionMediator::isForTarget(*p, c.target ? Text(c.target) : Text()), c.kept)
            << platform::toDisplayText(c.visibility).str() << " for " << (c.target ? c.target : "none");
    }
}

// A stop of 0:00 is the end of the day, so 22:00 to 0:00 holds at 23:59. Equal times other than
// that cover one minute: 8:30 to 8:30 holds at 8:30 but not at 8:29 or 8:31. Windows do not run
// past midnight, so 20:00 to 4:00 fails even at 23:00.
TEST_F(PromotionMediatorTest, ADailyWindowInUtcCountsBothEndsToTheMinute) {
    struct Case {
        int startHour, startMinute, stopHour, stopMinute;
        std::vector<int> weekdays;
        int hour, minute, weekday;
        bool shown;
    };
    const std::vector<Case> cases = {
        {22, 0, 0, 0, {1, 2, 3, 4, 5, 6, 7}, 23, 59, 3, true},  {22, 0, 0, 0, {1, 2, 3, 4, 5, 6, 7}, 22, 0, 3, true},
        {22, 0, 0, 0, {1, 2, 3, 4, 5, 6, 7}, 21, 59, 3, false}, {8, 30, 8, 30, {1, 2, 3, 4, 5, 6, 7}, 8, 30, 3, true},
        {8, 30, 8, 30, {1, 2, 3, 4, 5, 6, 7}, 8, 29, 3, false}, {8, 30, 8, 30, {1, 2, 3, 4, 5, 6, 7}, 8, 31, 3, false},
        {0, 0, 0, 0, {1, 2, 3, 4, 5, 6}, 12, 0, 7, false},      {0, 0, 0, 0, {7}, 12, 0, 7, true},
        {20, 0, 4, 0, {1, 2, 3, 4, 5, 6, 7}, 23, 0, 3, false},  // a start after the stop never matches
    };
    for (const auto& c : cases) {
        auto p = promotion(1, 1, c.weekdays, c.startHour, c.startMinute, c.stopHour, c.stopMinute);
        EXPECT_EQ(PromotionMediator::isInTimeWindow(*p, c.hour, c.minute, c.weekday), c.shown)
            << c.startHour << ":" << c.startMinute << "-" << c.stopHour << ":" << c.stopMinute << " at " << c.hour
            << ":" << c.minute << " on " << c.weekday;
    }
    EXPECT_EQ(PromotionConfig::generateConfig(1)->changesBeforeOpen(), PromotionConfig::FIRST_SESSION_CHANGES);
    EXPECT_EQ(PromotionConfig::generateConfig(2)->changesBeforeOpen(), PromotionConfig::EARLY_SESSION_CHANGES);
    EXPECT_EQ(PromotionConfig::generateConfig(10)->changesBeforeOpen(), PromotionConfig::REGULAR_CHANGES);
}

TEST_F(PromotionMediatorTest, PromotionsOfTheCurrentTimeShowInTurnAtTheBottomOfTheModalStackEachTracked) {
    TimeUtils::applyServerTime(utc(2700, 7, 12, 0));  // a Sunday at noon
    mediator = std::make_shared<PromotionMediator>();
    start();
    EXPECT_EQ(bus->recorded().entries(),
              (std::vector<std::string>{"registerInterest changeRoom com.kalvo::Promotion null"}));
    // Of these five, 60 drops out because it excludes Sunday, and 70 because it is for mobile
    // only, although its order of 0 would put it first. The rest are sorted by order, not by
    // arrival: 10, 30, 50.
    answerFetch({promotion(50, 5), promotion(10, 1), promotion(60, 6, {1, 2, 3, 4, 5, 6}), promotion(30, 3),
                 promotion(70, 0, {7}, 0, 0, 0, 0, targets({"mobile"}))});
    // Eight room changes make four showings. With three promotions left, the fourth wraps round to
    // 10.
    for (int showing = 0; showing < 4; ++showing) changeRooms(2);
    EXPECT_EQ(
        analytics->recorded().entries(),
        (std::vector<std::string>{"trackPage Client/PromoDiag/10/Display", "trackPage Client/PromoDiag/30/Display",
                                  "trackPage Client/PromoDiag/50/Display", "trackPage Client/PromoDiag/10/Display"}));
    EXPECT_EQ(gui->log, std::vector<std::string>(4, "add at bottom PromotionUI"));
    ASSERT_NE(mediator->dialog()->promotion(), nullptr);
    EXPECT_EQ(platform::toDisplayText(mediator->dialog()->promotion()->id()), "10");

    // The gallery: the whole list, opened at the one that comes next; nothing tracked.
    IPromotion::Stub(Contexts::get(contexts::Promotion)).setGalleryMode(true);
    EXPECT_EQ(analytics->recorded().entries().size(), 4u);
    EXPECT_TRUE(mediator->dialog()->galleryMode());
    EXPECT_EQ(mediator->dialog()->promotion(), nullptr);
    EXPECT_EQ(mediator->dialog()->promotionList()->length(), 3u);
    // The four showings used indexes 0, 1, 2 and 0, so the gallery opens at 1, promotion 30, and
    // the rotation moves on to 2.
    EXPECT_EQ(mediator->dialog()->promotionOpenIndex(), 1u);
    EXPECT_EQ(mediator->promotionIndex(), 2u) << "the gallery advances the rotation too";

    // The dialog's close event takes it off the screen and also ends gallery mode in both mediator
    // and dialog, so the next room change showing is a single promotion again.
    mediator->dialog()->dispatchEvent(std::make_shared<Event>(Text("close")));
    EXPECT_EQ(gui->log.back(), "remove PromotionUI");
    EXPECT_FALSE(mediator->galleryMode());
    EXPECT_FALSE(mediator->dialog()->galleryMode());
}

TEST_F(PromotionMediatorTest, AShowingAskedForBeforeTheAnswerWaitsForIt) {
    // A Wednesday at 9:00, an hour before the window of the promotion below opens.
    TimeUtils::applyServerTime(utc(2700, 3, 9, 0));
    mediator = std::make_shared<PromotionMediator>();
    start();
    IPromotion::Stub(Contexts::get(contexts::Promotion)).setGalleryMode(true);
    // The request is remembered rather than dropped: the dialog appears as soon as the answer
    // arrives, with no second call.
    EXPECT_TRUE(gui->log.empty());
    answerFetch({promotion(10, 1, {1, 2, 3, 4, 5, 6, 7}, 10, 0, 11, 0)});  // not now
    EXPECT_EQ(gui->log, (std::vector<std::string>{"add at bottom PromotionUI"}));
    EXPECT_EQ(mediator->dialog()->promotionList()->length(), 0u) << "the gallery opens with an empty list";
    EXPECT_TRUE(analytics->recorded().entries().empty());

    // No promotion for the current time: room changes show nothing.
    mediator->dialog()->dispatchEvent(std::make_shared<Event>(Text("close")));
    gui->log.clear();
    // Four changes are enough for two showings, so the empty log comes from the lack of a current
    // promotion and not from the count.
    changeRooms(4);
    EXPECT_TRUE(gui->log.empty());
}

TEST_F(PromotionMediatorTest, AFaultIsLoggedAndOnlyALanguageChangeFetchesAgain) {
    mediator = std::make_shared<PromotionMediator>();
    start();
    fail(*callsOf("getPromotions").back(), "Call.Failed");
    auto logs = callsOf("log");
    ASSERT_EQ(logs.size(), 1u);
    auto record = logs[0]->args.at(0).as<LogMessage>();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->shortMessage(), "Error calling ProfileService.getPromotions()");
    // rfind with position 0 can match only at the start, so this checks the prefix and leaves the
    // rest of the fault text open.
    EXPECT_EQ(record->message().str().rfind("Error calling ProfileService.getPromotions() for user: 4711\nfault: ", 0),
              0u)
        << record->message().str();
    EXPECT_NE(record->message().str().find("Call.Failed"), std::string::npos);
    // The record carries a fixed code for the service; the code of the failed call itself,
    // "Call.Failed", appears just in the message.
    EXPECT_EQ(record->faultCode(), "ServiceError.ProfileServiceFault");
    EXPECT_EQ(record->logSeverity()->val(), "Error");
    EXPECT_FALSE(mediator->promotionsReady());

    changeRooms(2);  // due, but waits for a fetch
    EXPECT_TRUE(gui->log.empty());
    platform::ResourceManager::getInstance().dispatchEvent(std::make_shared<Event>(Text("change")));
    EXPECT_EQ(callsOf("getPromotions").size(), 1u) << "the same language fetches nothing";
    language->recorded().answer("currentLanguage", Value(Text("fr")));
    platform::ResourceManager::getInstance().dispatchEvent(std::make_shared<Event>(Text("change")));
    // Must stop the test on failure, because answerFetch would otherwise answer the first call,
    // which has already failed.
    ASSERT_EQ(callsOf("getPromotions").size(), 2u);
    // No server time is set in this test, so the promotion has to be one that is open at any time.
    // The showing due since the two room changes then opens without another change.
    answerFetch({promotion(10, 1)});
    EXPECT_EQ(gui->log, (std::vector<std::string>{"add at bottom PromotionUI"})) << "the waiting showing";
}

TEST_F(PromotionMediatorTest, TheContextEndsWhenTheServerOffersNothingForThisTarget) {
    mediator = std::make_shared<PromotionMediator>();
    start();
    // Open all week, so the target alone rules it out. That differs from a promotion that is
    // merely outside its window, which leaves the context running.
    answerFetch({promotion(10, 1, {1, 2, 3, 4, 5, 6, 7}, 0, 0, 0, 0, targets({"mobile"}))});
    EXPECT_TRUE(alive());
    // The answer by itself does not end the context; the next room change does, even though one
    // change is too few for a showing.
    changeRooms(1);
    EXPECT_FALSE(alive());
    EXPECT_EQ(bus->recorded().entries().back(), "unregisterInterest changeRoom com.kalvo::Promotion null");
}

}  // namespace
}  // namespace kalvo::worldservices
