/*
 * Drives the activity controller inside a real alert context and checks what it does to the lists,
 * the unread count, the alerts and the server calls. Activities enter through the context's call
 * proxy; their effects are read from the shared stream model, the own profile, the recording post
 * office and the call log. Profiles, room descriptions and server replies arrive when a test
 * releases them, which lets the tests check the state between a request and its answer. Where a
 * test runs several cases in one context, it has to reset the count and the recordings itself,
 * because the model keeps its entries.
 */
#include "callproxy/Contexts.gen.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/content/EnvelopeDictionaryCollection.h"
#include "module/activity/ActivityController.h"
#include "module/activity/ActivityFixture.h"
#include "platform/ui/collections/CollectionEvent.h"
#include "platform/value/Coerce.h"

namespace kalvo::activitytest {
namespace {

// "com.kalvo::Alert" with the own stream's model, the controller, a recording post office and a
// recording notification panel.
class ActivityControllerTest : public ActivityTest {
protected:
    // The members declared further down are initialized before this body runs, so the model and
    // the mediators exist when the context takes them.
    ActivityControllerTest() {
        alert = client.facade().createContext(contexts::Alert, Text(), {model}, {office, panelView, controller});
    }
    // Runs before the base fixture is destroyed, so the client is still there. The check allows
    // for a test that has already deleted the context.
    ~ActivityControllerTest() override {
        if (client.facade().contextExists(contexts::Alert)) client.facade().deleteContext(contexts::Alert);
    }
    // Goes through the context's call proxy rather than calling the controller object, so the
    // routing by interface is tested too.
    IActivityController::Stub activities() { return IActivityController::Stub(alert->callProxy()); }
    void push(const std::shared_ptr<ActivityEnvelope>& e) {
        IActivityEnvelopHandler::Stub(alert->callProxy()).addActivityEnvelop(e);
    }
    // The alert contents handed to the post office, in order.
    std::vector<std::shared_ptr<Object>> alerts() const {
        std::vector<std::shared_ptr<Object>> out;
        for (const auto& e : office->envelopes) out.push_back(e->content().asObject());
        return out;
    }
    int unread() const { return user->own->unreadActivityCount(); }

    std::shared_ptr<OwnStream> model = std::make_shared<OwnStream>();
    std::shared_ptr<ActivityController> controller = std::make_shared<ActivityController>();
    std::shared_ptr<testing::RecordingPostOffice> office = std::make_shared<testing::RecordingPostOffice>();
    std::shared_ptr<Recorder<INotificationView>> panelView =
        std::make_shared<Recorder<INotificationView>>("NotificationMediator", log);
    std::shared_ptr<IContextFacade> alert;
};

TEST_F(ActivityControllerTest, APushedActivityGoesToItsListsAndTheTickerAndCountsWhenAnotherUserCommented) {
    struct Case {
        const char* name;
        std::shared_ptr<Object> content;
        bool comments, ticker;
        int unread;
        int alerts;
    };
    auto pet = std::make_shared<PetFeedingActivity>();
    auto room = std::make_shared<RoomActivity>();
    const Case cases[] = {
        {"another user's comment", comment(kOtherId), true, true, 1, 1},
        {"the own comment", comment(kOwnId), true, true, 0, 0},
        {"a pet fed, which names no user and so no line of the ticker", pet, false, false, 0, 0},
        {"a room activity, outside the ticker table", room, false, false, 0, 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        user->own->setUnreadActivityCount(0);
        office->envelopes.clear();
        // Each case gets its own id and time, "pushed1" at kNow + 1 and so on, because the model
        // keeps the entries of earlier cases and a repeated id would not count as new.
        const std::string id = "pushed" + std::to_string(++n);
        push(entry(id, kNow + n, c.content));
        EXPECT_TRUE(model->allList()->hasKey(Value(Text(id))));
        EXPECT_EQ(model->commentsList()->hasKey(Value(Text(id))), c.comments);
        EXPECT_EQ(model->tickerList()->hasKey(Text(id)), c.ticker);
        EXPECT_EQ(unread(), c.unread);
        // An assertion rather than an expectation, since front() below must not be called on an
        // empty list.
        ASSERT_EQ(alerts().size(), static_cast<std::size_t>(c.alerts));
        if (c.alerts) {
            auto message = std::dynamic_pointer_cast<ActivityCommentMessage>(alerts().front());
            ASSERT_NE(message, nullptr);
            EXPECT_EQ(message->profileId(), kOtherId);
            EXPECT_EQ(message->name(), "Bob");
        }
    }
    // The same entry pushed again stays one line of the ticker and one entry of each list.
    const std::size_t lines = model->tickerList()->length(), entries = model->allList()->length();
    // A newly made entry with the id and time of the second case, so it has to be recognized by
    // its id and not by being the same object.
    push(entry("pushed2", kNow + 2, comment(kOwnId)));
    EXPECT_EQ(model->tickerList()->length(), lines);
    EXPECT_EQ(model->allList()->length(), entries);
}

TEST_F(ActivityControllerTest, ACommentWhoseAuthorIsNotCachedCountsAtOnceAndAlertsWhenTheProfileArrives) {
    // Holds the author's profile back until arrive(), which separates the moment of counting from
    // the moment of alerting.
    profiles->pending.insert(kOtherId);
    push(entry("c1", kNow, comment(kOtherId)));
    EXPECT_EQ(unread(), 1) << "the count does not wait for the profile";
    EXPECT_TRUE(alerts().empty());
    profiles->arrive();
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(std::dynamic_pointer_cast<ActivityCommentMessage>(alerts().front())->name(), "Bob");
    EXPECT_EQ(unread(), 1) << "the arrival adds no second count";
}

TEST_F(ActivityControllerTest, HelpCompletedAsksTheShopForTheItemAndAlertsWithItsNameAndPicture) {
    struct Case {
        const char* name;
        bool fault;
        bool withProduct;
        const char* title;
        std::string itemName;
        bool picture;
    };
    const Case cases[] = {
        {"a titled product", false, true, "Golden Piano", "Golden Piano", true},
        {"a product without a title", false, true, nullptr, "an item", true},
        {"no owned item", false, false, nullptr, "an item", false},
        {"a shop fault", true, false, nullptr, "an item", false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        office->envelopes.clear();
        client.rpcCalls().calls.clear();
        user->own->setUnreadActivityCount(0);
        auto picture = std::make_shared<ResourceRef>();
        auto help = std::make_shared<HelpCompletedActivity>();
        help->setUser(kOtherId);
        help->setIsrn(Text("0-1001-2"));
        help->setLineItemId(77);
        // Held back anew in each case, so the alert has two things to wait for: the shop's reply
        // and the room's description.
        profiles->pendingRooms.insert("0-1001-2");
        ++n;
        push(entry("h" + std::to_string(n), kNow + n, help));
        EXPECT_TRUE(model->commentsList()->hasKey(Value(Text("h" + std::to_string(n)))));
        EXPECT_EQ(unread(), 1) << "counted before the alert exists";
        auto lookups = callsOf("getLineItemsById");
        // The recorded calls were cleared at the start of the case, so exactly one lookup must
        // come from this push.
        ASSERT_EQ(lookups.size(), 1u);
        auto ids = lookups.front().args.at(0).as<Array>();
        ASSERT_TRUE(ids && ids->items().size() == 1);
        auto key = ids->items().front().as<LineItemId>();
        // The key's tag is the room's isrn with an "R" in front, so "0-1001-2" becomes
        // "R0-1001-2", next to the line item id 77.
        EXPECT_EQ(key->tag(), "R0-1001-2");
        EXPECT_EQ(key->id(), 77);
        auto items = std::make_shared<platform::ArrayCollection>();
        if (c.withProduct) {
            auto product = std::make_shared<Product>();
            product->setSku(Text("piano"));
            auto attributes = std::make_shared<Object>();
            // Without a title the attributes object still exists but has no such member, which is
            // a different case from having no product at all.
            if (c.title) attributes->members().set(Text("title"), Value(Text(c.title)));
            product->setAttributes(attributes);
            product->setImage(picture);
            auto item = std::make_shared<LineItem>();
            item->setProduct(product);
            items->addItem(Value(std::static_pointer_cast<Object>(item)));
        }
        // A fault must not swallow the alert: it still comes once the room is known, with "an
        // item" as the name and no picture.
        if (c.fault)
            fail(lookups.front(), "Server.Processing");
        else
            answer(lookups.front(), Value(items));
        EXPECT_TRUE(alerts().empty()) << "the room's description is still on its way";
        profiles->arrive();
        ASSERT_EQ(alerts().size(), 1u);
        auto message = std::dynamic_pointer_cast<ActivityHelpCompletedMessage>(alerts().front());
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(message->profileId(), kOtherId);
        EXPECT_EQ(message->name(), "Bob");
        EXPECT_EQ(message->isrn(), "0-1001-2");
        EXPECT_EQ(message->roomName(), "Room 0-1001-2");
        EXPECT_EQ(message->itemName().str(), c.itemName);
        // Compares pointers, so the alert has to carry the product's own picture reference and not
        // a copy.
        EXPECT_EQ(message->itemImage(), c.picture ? picture : nullptr);
    }
}

TEST_F(ActivityControllerTest, TheFirstPageIsAskedForOnceAndTheTickerSeesItBeforeTheStreamCountsAsLoaded) {
    activities().loadStreamInitiallyIfNotLoaded();
    // The second call comes while the first request is still unanswered, so a pending request must
    // also hold back another one.
    activities().loadStreamInitiallyIfNotLoaded();
    auto pages = callsOf("getOwnActivityStream");
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(pages[0].args.at(0).isNull()) << "a fresh stream starts from the newest";
    EXPECT_EQ(platform::toInt32(pages[0].args.at(1)), 50);
    EXPECT_FALSE(platform::toBoolean(pages[0].args.at(2)));
    EXPECT_FALSE(activities().activitiesInitiallyLoaded());

    // What the ticker would mark as new: entries added once the stream counts as loaded.
    int addedAsNew = 0, addedAsLoaded = 0;
    auto watch = collectionEvents(*model->tickerList())
                     .addEventListener(Text(CollectionEvent::COLLECTION_CHANGE), [&](Event& e) {
                         // The flag is read inside the listener, at the moment of each addition.
                         // Reading it after the answer would show it set and hide the order being
                         // tested.
                         if (static_cast<CollectionEvent&>(e).kind() != CollectionChangeKind::Add) return;
                         (controller->activitiesInitiallyLoaded() ? addedAsNew : addedAsLoaded)++;
                     });
    answer(pages[0], Value(page(50)));
    EXPECT_EQ(addedAsLoaded, 50);
    EXPECT_EQ(addedAsNew, 0);
    EXPECT_TRUE(activities().activitiesInitiallyLoaded());
    // The 50 entries of the page plus the two extra rows give 52.
    EXPECT_EQ(model->activityList()->length(), 52u) << "comment box and show-more around the page";
    push(entry("late", (kNow + 60000), comment(kOtherId)));
    EXPECT_EQ(addedAsNew, 1);
    activities().loadStreamInitiallyIfNotLoaded();
    EXPECT_EQ(callsOf("getOwnActivityStream").size(), 1u) << "loaded once per session";
}

TEST_F(ActivityControllerTest, AFailedFirstPageCountsAsLoadedAndIsNotAskedForAgain) {
    activities().loadStreamInitiallyIfNotLoaded();
    // The failure also sets the loaded flag, so the next call returns without a request and the
    // number of calls stays at one.
    fail(callsOf("getOwnActivityStream").at(0), "Server.Processing");
    EXPECT_TRUE(activities().activitiesInitiallyLoaded());
    activities().loadStreamInitiallyIfNotLoaded();
    EXPECT_EQ(callsOf("getOwnActivityStream").size(), 1u);
}

TEST_F(ActivityControllerTest, OpeningAStreamShowsTheOwnInThePanelAndAnotherUsersInOneContext) {
    activities().openActivityStream(kOwnId, -1);
    EXPECT_EQ(log->of("openNotificationView"), std::vector<std::string>{"openNotificationView -1"});

    const Text name = controller->otherStreamContextName(kOtherId);
    // The name is built from the alert context's address and the owner's id, so the same owner
    // leads to the same context.
    EXPECT_EQ(name.str(), alert->getContextUri().str() + "::Activity_1002");
    activities().openActivityStream(kOtherId);
    ASSERT_TRUE(client.facade().contextExists(name));
    auto stream = client.facade().getContextManager().findLive(name.view());
    ASSERT_NE(stream, nullptr);
    auto first = stream->facade();
    auto data = std::dynamic_pointer_cast<ActivityMessagingData>(first->retrieveProxy(Text("ActivityMessagingData")));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->streamOwner(), kOtherId);
    activities().openActivityStream(kOtherId, 3);
    EXPECT_EQ(client.facade().getContextManager().findLive(name.view())->facade(), first)
        << "one context per stream owner";
    // The fixture's destructor deletes the alert context, so this test removes the stream context
    // it opened.
    first->deleteContext();
}

TEST_F(ActivityControllerTest, MarkingReadZeroesTheCountOnlyWhenTheServerTookIt) {
    user->own->setUnreadActivityCount(4);
    user->own->setLastActivityStreamRead(5);
    activities().markStreamRead();
    fail(callsOf("markActivityStreamRead").at(0), "Server.Processing");
    EXPECT_EQ(unread(), 4) << "a stream the server did not mark stays unread";
    EXPECT_EQ(user->own->lastActivityStreamRead(), 5);

    activities().markStreamRead();
    // This is the second recorded call, as the failed one stays in the list at index 0. The number
    // in the answer becomes the last-read mark, replacing the 5 that the failure left alone.
    answer(callsOf("markActivityStreamRead").at(1), Value(1767225600000.0));
    EXPECT_EQ(unread(), 0);
    EXPECT_EQ(user->own->lastActivityStreamRead(), 1767225600000.0);
}

}  // namespace
}  // namespace kalvo::activitytest
