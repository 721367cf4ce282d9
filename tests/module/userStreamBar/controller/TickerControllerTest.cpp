// The ticker's rows: newest first, cut to 30 per batch, one per user where the rule says so,
// blacklisted users hidden, and the envelopes it refuses.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/TypeBridge.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "core/bridges/CoreTypeBridges.h"
#include "core/features/FeatureHost.h"
#include "core/user/ProtectedUserData.h"
#include "core/user/UserData.h"
#include "core/user/UserHost.h"
#include "domain/DefaultClassMappings.gen.h"
#include "domain/DomainTypeBridges.h"
#include "domain/Messages.gen.h"
#include "domain/Shared.gen.h"
#include "domain/content/NotificationEnvelopes.gen.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/MyProfileInfoImpl.h"
#include "domain/profile/SocialNetwork.gen.h"
#include "module/userStreamBar/controller/TickerController.h"
#include "module/userStreamBar/controller/TickerViewMediator.h"
#include "module/userStreamBar/controller/UserStreamBarMediator.h"
#include "module/userStreamBar/events/UserStreamBarItemEvent.h"
#include "module/userStreamBar/model/ActionBubbleActionDescription.h"
#include "module/userStreamBar/model/ActionBubbleDescription.h"
#include "module/userStreamBar/view/BaseUserStreamBarRenderer.h"
#include "module/userStreamBar/view/TickerItemWrapper.h"
#include "module/userStreamBar/view/UserStreamBar.h"
#include "module/userStreamBar/view/UserStreamBarSubViewCanvas.h"
#include "platform/log/Log.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/ManualClock.h"
#include "platform/ui/collections/ListCollectionView.h"
#include "platform/ui/resources/ResourceBundle.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Error.h"
#include "support/client/CoreTest.h"

namespace kalvo::testing {
namespace {

// The signed-in user. Set on the profile and on the user record alike, so that both give the same
// answer.
constexpr int32_t kOwnId = 1001;

// Supplies names for the rows and writes down which online states the ticker asks for.
class Profiles : public ControllerMediator, public IProfileHost::Unbuilt {
public:
    Text getMediatorName() const override { return Text("ProfileHost"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IProfileHost::desc}; }
    void initialize() override {}
    void dispose() override {}
    // Builds a new profile for each question. 1002 gets a name with markup in it, which the text
    // tests need to see it escaped; any other id is called Eve.
    std::shared_ptr<IBaseProfileInfo> getBaseProfileInfo(int32_t id, bool, bool) override {
        auto base = std::make_shared<BaseProfileInfo>();
        base->setProfileId(static_cast<uint32_t>(id));
        base->setName(Text(id == 1002 ? "Bob <b>&</b>" : "Eve"));
        return base;
    }
    // Adds one list per call, so a test can check both how many requests were made and which ids
    // each of them named.
    void invalidateOnlineStates(std::shared_ptr<Array> ids, bool) override {
        std::vector<int32_t> asked;
        for (const Value& v : ids->items()) asked.push_back(static_cast<int32_t>(v.asNumber()));
        refreshes.push_back(asked);
    }
    std::vector<std::vector<int32_t>> refreshes;
};

// Prepares the user, the blacklist and the profiles around a ticker with no rows. The bar's
// context is left to the tests, because some use this ticker while others let a view mediator
// bring its own.
class TickerControllerTest : public CoreTest {
protected:
    TickerControllerTest() {
        EventLoop::install(runtime, loop);
        DefaultClassMappings::registerDefaultClassMappings(runtime.classes());
        registerCoreTypeBridges(TypeBridges::of(runtime));
        registerDomainTypeBridges(TypeBridges::of(runtime));
        profile->setProfileId(static_cast<uint32_t>(kOwnId));
        // The profile keeps this same collection, so adding or removing an id later acts on a
        // ticker that is already running.
        profile->setBlacklistedProfileIds(blacklist);
        record->setProfile(profile);
        record->setProfileId(kOwnId);
        auto host = std::make_shared<UserHost>();
        host->setAuthUser(user);
        facade->createContext(contexts::User, Text(), {}, {host});
        facade->createContext(contexts::ProfileManager, Text(), {}, {profiles});
    }
    // Not needed by the tests that just call createText, which works on a ticker outside any
    // context.
    void start() { facade->createContext(contexts::UserStreamBar, Text(), {}, {ticker}); }

    // A room visit notification from the user at the time.
    static Value visit(int32_t from, double time) {
        // The sender of the message is the user the row will belong to.
        auto message = std::make_shared<UserRoomEnteredMessage>();
        message->setSenderId(from);
        return envelope(message, time);
    }
    // Wraps any content, including kinds that the ticker refuses.
    static Value envelope(std::shared_ptr<Object> content, double time) {
        auto e = std::make_shared<NotificationEnvelope>();
        e->setContent(Value(std::move(content)));
        e->setTimestamp(time);
        return Value(std::static_pointer_cast<Object>(e));
    }
    // The shown rows as "profileId@time".
    std::vector<std::string> shown() const {
        std::vector<std::string> out;
        // Reads the filtered and sorted view, so rows of blacklisted users are missing and the
        // order is the one on screen.
        for (const Value& v : ticker->tickerCollection()->toArray()) {
            auto e = v.as<TickerItemWrapper>();
            // The time is cut to a whole number, so a timestamp of 1000.0 reads "2000@1000" for
            // user 2000.
            out.push_back(std::to_string(e->profileId()) + "@" + std::to_string(static_cast<int64_t>(e->timeStamp())));
        }
        return out;
    }

    std::shared_ptr<EventLoop> loop = std::make_shared<EventLoop>(std::make_shared<platform::ManualClock>(), 7);
    // Must be declared before the user that is built from it.
    std::shared_ptr<ProtectedUserData> record = std::make_shared<ProtectedUserData>();
    std::shared_ptr<UserData> user = std::make_shared<UserData>(record);
    std::shared_ptr<MyProfileInfoImpl> profile = std::make_shared<MyProfileInfoImpl>();
    std::shared_ptr<ArrayCollection> blacklist = std::make_shared<ArrayCollection>();
    std::shared_ptr<Profiles> profiles = std::make_shared<Profiles>();
    std::shared_ptr<TickerController> ticker =
        std::make_shared<TickerController>(platform::ListCollectionView::create(std::make_shared<ArrayCollection>()));
};

TEST_F(TickerControllerTest, ABatchReachingThirtyOneEndsWithThirtyNewestFirstAndNoneNewBeforeTheFirstLoad) {
    start();
    ValueList first;
    // Users 2000 to 2029 at the times 1000 to 1029: thirty different users, so the rule of one
    // visit row per user takes none of them away.
    for (int i = 0; i < 30; ++i) first.push_back(visit(2000 + i, 1000 + i));
    ticker->addEnvelopes(first);
    ASSERT_EQ(ticker->tickerCollection()->length(), 30u);
    // The 31st row takes the list over its limit. 2000@1000 is the oldest and goes, which leaves
    // 2001@1001 at the end.
    ticker->addEnvelopes({visit(3000, 5000)});
    const auto rows = shown();
    ASSERT_EQ(rows.size(), 30u);
    EXPECT_EQ(rows.front(), "3000@5000");
    EXPECT_EQ(rows.back(), "2001@1001") << "the oldest went";
    EXPECT_FALSE(ticker->tickerCollection()->getItemAt(0).as<TickerItemWrapper>()->isNew());
    // One online-state request per batch for its distinct users.
    ASSERT_EQ(profiles->refreshes.size(), 2u);
    // The second request names just the user of the second batch and not the thirty already
    // listed.
    EXPECT_EQ(profiles->refreshes[1], std::vector<int32_t>{3000});
}

TEST_F(TickerControllerTest, OneVisitRowPerUserTheNewerWinsAndAnEqualOrOlderOneIsDropped) {
    start();
    ticker->addEnvelopes({visit(2000, 100), visit(2001, 150)});
    // 200 is newer than 100, so the row of 2000 is replaced and moves above 2001@150. No second
    // row appears for the same user.
    ticker->addEnvelopes({visit(2000, 200)});
    EXPECT_EQ(shown(), (std::vector<std::string>{"2000@200", "2001@150"}));
    // One visit as old as the row and one older. Neither may replace it, or a repeated delivery
    // could turn the row back in time.
    ticker->addEnvelopes({visit(2000, 200), visit(2000, 50)});
    EXPECT_EQ(shown(), (std::vector<std::string>{"2000@200", "2001@150"}));
}

TEST_F(TickerControllerTest, BlacklistedUsersAreHiddenUncountedAndComeBackWhenTakenOff) {
    start();
    ValueList batch;
    for (int i = 0; i < 30; ++i) batch.push_back(visit(2000 + i, 1000 + i));
    ticker->addEnvelopes(batch);
    // 2029 is the newest row. It vanishes as soon as the blacklist changes, without a new batch.
    blacklist->addItem(Value(2029));
    EXPECT_EQ(ticker->tickerCollection()->length(), 29u);
    // 29 visible rows and the new one make 30, so nothing is cut. If the hidden row counted, the
    // list would be at 31 and lose its oldest visible row.
    ticker->addEnvelopes({visit(3000, 5000)});
    EXPECT_EQ(ticker->tickerCollection()->length(), 30u) << "the hidden row does not count";
    blacklist->removeItemAt(0);
    const auto rows = shown();
    // 30 visible rows and the returning one. Taking a user off the blacklist does not cut the
    // list, so it stands above 30 here.
    EXPECT_EQ(rows.size(), 31u);
    // The row comes back at the place its time gives it, right below 3000@5000.
    EXPECT_EQ(rows[1], "2029@1029");
}

// Keeps the bare message text of what is logged, in order, for comparison with the expected lines.
struct WarningRecorder : LogTarget {
    std::vector<std::string> lines;
    void logEvent(const platform::LogEntry& e) override { lines.push_back(e.message.str()); }
};

TEST_F(TickerControllerTest, AnEnvelopeTheTickerDoesNotKnowIsLoggedWithItsClassAndCostsOnlyItsOwnRow) {
    start();
    auto warnings = std::make_shared<WarningRecorder>();
    // Just warnings matter here, as the test expects exactly one line per batch.
    warnings->setLevel(LogEventLevel::WARN);
    // The log is shared by the whole process, so the target is taken out again at the end of the
    // test.
    Log::instance().addTarget(warnings);
    auto activity = std::make_shared<ActivityEnvelope>();
    // An activity that names no user, as the stream holds it.
    activity->setContent(Value(std::static_pointer_cast<Object>(std::make_shared<PetFeedingActivity>())));
    // A notification envelope with this content is built below. The envelope is of a known kind,
    // but what it holds is not.
    auto help = std::make_shared<AskForHelpMessage>();
    help->setIsrn(Text("r1"));
    struct Case {
        Value envelope;
        std::string message;
    };
    // One case for each place where an envelope can be refused: the content of an activity
    // envelope, the content of a notification envelope, and an object that is neither. The class
    // name is taken from the class itself, so the expected text follows a renaming.
    const Case cases[] = {
        {Value(std::static_pointer_cast<Object>(activity)),
         "Expecting ActivityEnvelope with IUserInteractionActivity as content, got " +
             std::string(PetFeedingActivity::classInfoStatic().qualifiedName())},
        {envelope(help, 1),
         "Expecting NotificationEnvelope with IClientOriginatingMessage or MessageNotification as content, got " +
             std::string(AskForHelpMessage::classInfoStatic().qualifiedName())},
        {Value(std::static_pointer_cast<Object>(std::make_shared<Trace>())),
         "Expecting NotificationEnvelope or ActivityEnvelope, got " +
             std::string(Trace::classInfoStatic().qualifiedName())},
    };
    // Runs on through the cases: 4000 to 4030, then 4031 to 4061, then 4062 to 4092. With new
    // users and later times, a batch neither merges with the rows left from the one before nor
    // sorts below them.
    int32_t user = 4000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // Cleared for each case, so that the counts below belong to this batch alone.
        warnings->lines.clear();
        profiles->refreshes.clear();
        // The unknown envelope leads a batch that takes the list past the pool size.
        ValueList batch{c.envelope};
        // 31 good visits follow the refused envelope. If it stopped the batch, none of them would
        // be added, sorted, cut or asked about.
        for (int i = 0; i < 31; ++i, ++user) batch.push_back(visit(user, user));
        ticker->addEnvelopes(batch);
        ASSERT_EQ(warnings->lines.size(), 1u);
        EXPECT_EQ(warnings->lines[0], c.message);
        const auto rows = shown();
        ASSERT_EQ(rows.size(), 30u) << "the batch is cut to the pool size";
        // After the loop user is one past the last id used, hence the minus 1. The id also serves
        // as the time, so the last visit is the newest.
        EXPECT_EQ(rows.front(), std::to_string(user - 1) + "@" + std::to_string(user - 1));
        ASSERT_EQ(profiles->refreshes.size(), 1u) << "the batch's online states are asked for";
        // One more than the rows that remain: the user whose row was cut is asked about as well.
        EXPECT_EQ(profiles->refreshes[0].size(), 31u);
    }
    Log::instance().removeTarget(*warnings);
}

TEST_F(TickerControllerTest, CommentsAndCompletedHelpsOfTheOwnStreamAreRowsOfTheUserTheyName) {
    start();
    auto comment = std::make_shared<CommentActivity>();
    comment->setUser(2003);
    auto help = std::make_shared<HelpCompletedActivity>();
    help->setUser(2004);
    ValueList batch;
    // The first pair names its type because the second, given in bare braces, could not be deduced
    // by itself.
    for (auto [content, time] : {std::pair<std::shared_ptr<Object>, double>{comment, 600}, {help, 700}}) {
        auto e = std::make_shared<ActivityEnvelope>();
        e->setContent(Value(content));
        e->setTimestamp(time);
        batch.push_back(Value(std::static_pointer_cast<Object>(e)));
    }
    ticker->addEnvelopes(batch);
    // The help at 700 is newer than the comment at 600 and comes first, although it was added
    // second.
    EXPECT_EQ(shown(), (std::vector<std::string>{"2004@700", "2003@600"}));
    // Activities get a row class of their own, apart from the one for notifications.
    EXPECT_TRUE(ticker->tickerCollection()->getItemAt(0).as<ActivityItemWrapper>());
}

TEST_F(TickerControllerTest, RoomVisitsAreSortedInAndRemovingAnEnvelopeTakesEveryRowOfItsContent) {
    start();
    auto trace = std::make_shared<Trace>();
    // The viewer becomes the user of the row and the view time its time, so this trace should read
    // 1001@300.
    trace->setViewerId(kOwnId);
    trace->setViewTime(300);
    ticker->addEnvelopes({visit(2000, 100)});
    // Older visits arrive as a collection of traces and not as envelopes. They go through the same
    // sorting: 300 lands above the row at 100.
    ticker->addRoomVisits(
        Value(std::make_shared<ArrayCollection>(ValueList{Value(std::static_pointer_cast<Object>(trace))})));
    EXPECT_EQ(shown(), (std::vector<std::string>{"1001@300", "2000@100"})) << "own visits are shown too";

    auto message = std::make_shared<MessageNotification>();
    message->setProfileId(2002);
    // Two envelopes around one and the same message object. What they share is the content, not
    // the envelope.
    const Value a = envelope(message, 400), b = envelope(message, 500);
    ticker->addEnvelopes({a, b});
    // The two rows from before and a single one for 2002, although two envelopes came in.
    ASSERT_EQ(ticker->tickerCollection()->length(), 3u) << "one row per user for messages";
    // Names the envelope with time 400. The row of the same message goes even if it was made from
    // the other envelope, because the content decides.
    ticker->removeEnvelopes({a});
    EXPECT_EQ(shown(), (std::vector<std::string>{"1001@300", "2000@100"}));
}

TEST_F(TickerControllerTest, TheTickersSubViewStacksItselfInTheBarAndReportsTheShownNonFriendsOnce) {
    auto friends = std::make_shared<ArrayCollection>();
    auto info = std::make_shared<SocialNetworkFriendInfo>();
    // 2001 becomes the friend whose row must be missing from the reported ids.
    info->setProfileId(2001u);
    friends->addItem(Value(std::static_pointer_cast<Object>(info)));
    profile->setSocialNetworkFriendInfos(friends);
    // Sets the switch explicitly, so the layout checked below does not depend on its default.
    features::disable(features::mobile);
    auto base = std::make_shared<BaseProfileInfo>();
    // Set before the context is created, since the height expected of the view below goes with
    // this level.
    base->setLevel(2);
    profile->setBaseProfileInfo(base);
    auto bar = std::make_shared<UserStreamBarMediator>();
    auto view = std::make_shared<TickerViewMediator>();
    // The bar and the ticker's view join in one context, and the view has to find its way into the
    // bar without the test adding it.
    facade->createContext(contexts::UserStreamBar, Text(), {}, {bar, view});
    ASSERT_EQ(bar->view()->numChildren(), 1);
    EXPECT_EQ(bar->view()->getChildAt(0), std::static_pointer_cast<platform::DisplayObject>(view->view()));
    EXPECT_DOUBLE_EQ(view->view()->percentHeight(), 20) << "own level 2";

    view->controller()->addEnvelopes({visit(2000, 10), visit(2001, 20), visit(2002, 30)});
    auto message = std::make_shared<MessageNotification>();
    // A second row for 2000. The limit of one row per user holds within visits and within
    // messages, not across the two, so there are now four rows.
    message->setProfileId(2000);
    view->controller()->addEnvelopes({envelope(message, 40)});
    // From the top the rows are 2000@40, 2002@30, 2001@20 and 2000@10. The friend 2001 is left out
    // and 2000 is named once, at its first place.
    EXPECT_EQ(view->shownNonFriendProfileIds(), (std::vector<int32_t>{2000, 2002}));

    // A renderer whose user is gone takes its row out.
    auto row = view->controller()->tickerCollection()->getItemAt(0).as<TickerItemWrapper>();
    view->view()->dispatchEvent(
        std::make_shared<UserStreamBarItemEvent>(Text(UserStreamBarItemEvent::USER_DELETED), row));
    // Four rows less the message of 2000. The visit row of the same user stays, so it is the row
    // that is removed and not the user.
    EXPECT_EQ(view->controller()->tickerCollection()->length(), 3u);
}

TEST_F(TickerControllerTest, ARowAsksForItsTextAndShowsItWithTheNameEscaped) {
    auto texts = std::make_shared<platform::ResourceBundle>(Text("en_US"), Text("userStreamBar"));
    // {0} is the place for the user's name.
    texts->set(Text("newsticker_roomVisit"), Value(Text("{0} has visited one of your rooms")));
    platform::ResourceManager::getInstance().addResourceBundle(texts);
    auto message = std::make_shared<UserRoomEnteredMessage>();
    message->setSenderId(1002);
    auto visitRow = std::make_shared<NotificationItemWrapper>(1002, nullptr, message, 5);
    // The text is written into the row itself. The row does not have to be in the ticker's
    // collection for this.
    ticker->createText(visitRow);
    ASSERT_TRUE(visitRow->actionBubbleDescription());
    EXPECT_EQ(visitRow->actionBubbleDescription()->text(),
              "Bob &lt;b&gt;&amp;&lt;/b&gt; has visited one of your rooms");
    // The description keeps the plain name beside the escaped text. Escaping belongs to the text,
    // which is shown as HTML.
    EXPECT_EQ(visitRow->actionBubbleDescription()->name(), "Bob <b>&</b>");
    EXPECT_EQ(visitRow->actionBubbleDescription()->actions().front()->action, "action://profile/1002");
    // An activity row: a comment on the own stream.
    texts->set(Text("newsticker_commentMessage"), Value(Text("{0} has posted something in your Stream.")));
    auto comment = std::make_shared<CommentActivity>();
    comment->setUser(1002);
    auto commentRow = std::make_shared<ActivityItemWrapper>(1002, nullptr, comment, 4);
    ticker->createText(commentRow);
    ASSERT_TRUE(commentRow->actionBubbleDescription());
    EXPECT_EQ(commentRow->actionBubbleDescription()->text(),
              "Bob &lt;b&gt;&amp;&lt;/b&gt; has posted something in your Stream.");
    // A kind of content without a text creator gets none.
    auto other = std::make_shared<NotificationItemWrapper>(1003, nullptr, std::make_shared<Object>(), 6);
    ticker->createText(other);
    // No description at all, not an empty one, so a caller has to check for null before reading
    // the text.
    EXPECT_FALSE(other->actionBubbleDescription());

    // Through the view: a renderer given the row raises its request, the mediator answers it.
    auto mediator = std::make_shared<TickerViewMediator>();
    facade->createContext(contexts::UserStreamBar, Text(), {}, {mediator});
    auto row = std::make_shared<BaseUserStreamBarRenderer>();
    // The renderer must be below the view before it gets its data, because setting the data raises
    // the request that the mediator hears at the view.
    mediator->view()->addChild(row);
    auto second = std::make_shared<NotificationItemWrapper>(1002, nullptr, message, 7);
    // By the time this returns the text is there: the request is answered within the call, with no
    // step of the loop in between.
    row->setData(Value(std::static_pointer_cast<Object>(second)));
    ASSERT_TRUE(second->actionBubbleDescription());
    EXPECT_EQ(row->htmlText(), "Bob &lt;b&gt;&amp;&lt;/b&gt; has visited one of your rooms");
    // The view's rows follow the ticker's sorted entries.
    mediator->controller()->tickerCollection()->addItem(Value(std::static_pointer_cast<Object>(second)));
    // One row, and it comes from addItem. Giving the wrapper to the renderer and creating its text
    // did not add it to the list.
    EXPECT_EQ(mediator->view()->rows()->length(), 1u);
}

// Every kind the notification side and the activity stream hand to the ticker has its text.
TEST_F(TickerControllerTest, EveryKindRoutedToTheTickerGetsItsOwnText) {
    auto texts = std::make_shared<platform::ResourceBundle>(Text("en_US"), Text("userStreamBar"));
    for (const char* key :
         {"newsticker_roomVisit", "newsticker_profileVisit", "newsticker_message_notification",
          "newsticker_conversationStartedMessage", "newsticker_commentMessage", "newsticker_help_completed"})
        texts->set(Text(key), Value(Text(std::string("{0}:") + key)));
    platform::ResourceManager::getInstance().addResourceBundle(texts);
    auto room = std::make_shared<UserRoomEnteredMessage>();
    auto profileVisit = std::make_shared<UserProfileVisitedMessage>();
    auto message = std::make_shared<MessageNotification>();
    auto chat = std::make_shared<ConversationStartedNotification>();
    auto comment = std::make_shared<CommentActivity>();
    auto help = std::make_shared<HelpCompletedActivity>();
    const std::pair<std::shared_ptr<Object>, const char*> cases[] = {
        {room, "newsticker_roomVisit"},
        {profileVisit, "newsticker_profileVisit"},
        {message, "newsticker_message_notification"},
        {chat, "newsticker_conversationStartedMessage"},
        {comment, "newsticker_commentMessage"},
        {help, "newsticker_help_completed"},
    };
    for (const auto& [content, key] : cases) {
        SCOPED_TRACE(key);
        // Comment and help are put into a notification row here too and still get their texts, so
        // the choice goes by the class of the content and not by the class of the row.
        auto row = std::make_shared<NotificationItemWrapper>(1003, nullptr, content, 1);
        ticker->createText(row);
        ASSERT_TRUE(row->actionBubbleDescription());
        // 1003 is called Eve, so the visit to a room, for example, reads
        // "Eve:newsticker_roomVisit".
        EXPECT_EQ(row->actionBubbleDescription()->text().str(), std::string("Eve:") + key);
    }
}

}  // namespace
}  // namespace kalvo::testing
