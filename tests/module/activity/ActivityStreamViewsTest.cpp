/*
 * Drives the activity stream's views as a user would and checks the remote calls, the model and
 * the log after each step. A test opens a stream by creating a context with a model and a
 * mediator, which asks the server for a first page; the test then acts on the panel, takes the
 * recorded call and answers or fails it. Bob's stream and the own stream use different contexts
 * and operations, and the window tests add the frame that creates and removes such a view.
 * Recorded calls pile up, so loops clear them before they count.
 */
#include <algorithm>

#include "callproxy/Contexts.gen.h"
#include "core/features/FeatureHost.h"
#include "domain/Log.gen.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/catalogue/ShopQueries.gen.h"
#include "domain/content/EnvelopeDictionaryCollection.h"
#include "framework/activityStream/CommentBoxItem.h"
#include "module/activity/ActivityCommentInputEvent.h"
#include "module/activity/ActivityFixture.h"
#include "module/activity/ActivityMessageEvent.h"
#include "module/activity/ActivityOtherInstMediator.h"
#include "module/activity/ActivityOwnInstMediator.h"
#include "module/activity/ActivitySettings.h"
#include "module/activity/ActivityStreamEvent.h"
#include "module/activity/ActivityStreamPanel.h"
#include "module/activity/ActivityStreamWindow.h"
#include "module/activity/ActivityWindowMediator.h"
#include "platform/display/Sprite.h"
#include "platform/value/Coerce.h"
#include "support/ui/Named.h"
#include "uikit/view/windows/StandardDialog.h"

namespace kalvo::activitytest {
namespace {

std::shared_ptr<Product> emotigram(const char* sku) {
    auto p = std::make_shared<Product>();
    p->setSku(Text(sku));
    return p;
}

// Another user's stream (Bob, 1002) in its context, and the own stream in "com.kalvo::Alert".
class ActivityStreamViewsTest : public ActivityTest {
protected:
    // Runs while the client still lives. The check is needed because a test may have closed a
    // context already, or never opened it.
    ~ActivityStreamViewsTest() override {
        for (const char* name : {"com.kalvo.alert::Activity_1002", contexts::Alert.data()})
            if (client.facade().contextExists(Text(name))) client.facade().deleteContext(Text(name));
    }
    // Bob's stream with its view in a container, as its window adds it.
    std::shared_ptr<ActivityOtherInstMediator> openOther() {
        other = std::make_shared<ActivityMessagingData>();
        // The owner is set before the context exists, because creating it already sends the first
        // request with that id.
        other->setStreamOwner(kOtherId);
        auto view = std::make_shared<ActivityOtherInstMediator>(container);
        client.facade().createContext(Text("com.kalvo.alert::Activity_1002"), Text(), {other}, {view});
        return view;
    }
    std::shared_ptr<ActivityOwnInstMediator> openOwn() {
        own = std::make_shared<OwnStream>();
        own->setStreamOwner(kOwnId);
        // Made by name on its container, as the notification panel makes it.
        const Value arguments[] = {Value(std::static_pointer_cast<Object>(container))};
        auto view = std::dynamic_pointer_cast<ActivityOwnInstMediator>(
            ActivityOwnInstMediator::classInfoStatic().create(arguments));
        client.facade().createContext(contexts::Alert, Text(), {own}, {view});
        return view;
    }
    static std::string args(const testing::RecordingRPCManager::Call& call) {
        // Joins the arguments with single spaces, with null written as a word: "1002 null 50
        // false" is the owner, the id to start after, the count and comments only.
        std::string out;
        for (const Value& v : call.args) out += (out.empty() ? "" : " ") + platform::toDisplayText(v).str();
        return out;
    }
    // Posts through the comment box found by its name in the panel, so the panel must be
    // initialized first.
    void post(ActivityOtherInstMediator& view) {
        testing::named<ActivityCommentBox>(*view.panel(), "commentBox")->post();
    }

    std::shared_ptr<platform::Sprite> container = std::make_shared<platform::Sprite>();
    std::shared_ptr<ActivityMessagingData> other;
    std::shared_ptr<OwnStream> own;
};

TEST_F(ActivityStreamViewsTest, AFreshStreamLoads50AndShowMoreAsks20AfterTheOldest) {
    auto view = openOther();
    EXPECT_TRUE(container->contains(view->panel()));
    auto pages = callsOf("getActivityStream");
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(args(pages[0]), "1002 null 50 false");
    answer(pages[0], Value(page(50)));
    EXPECT_EQ(other->activityList()->length(), 52u);
    view->panel()->validateNow();
    EXPECT_EQ(view->panel()->rows()->numChildren(), 52) << "one row per entry";

    view->panel()->showMore();
    ASSERT_EQ(callsOf("getActivityStream").size(), 2u);
    // page(50) dates e50 furthest back, so it is the anchor, and later pages ask for 20 instead of
    // 50.
    EXPECT_EQ(args(callsOf("getActivityStream")[1]), "1002 e50 20 false");
    // 19 of 20: the stream is complete, and asking for more asks nothing.
    answer(callsOf("getActivityStream")[1], Value(page(19, "f")));
    EXPECT_FALSE(other->hasMoreItems());
    view->panel()->showMore();
    // Still the two earlier calls: without more items the panel's request ends before it reaches
    // the server.
    EXPECT_EQ(callsOf("getActivityStream").size(), 2u);
}

TEST_F(ActivityStreamViewsTest, SwitchingToCommentsOnAFreshStreamAsksForFiftyComments) {
    auto view = openOther();
    view->panel()->initialize();
    view->panel()->streamSelector()->choose(Text(ActivityListTypes::SHOW_COMMENTS));
    auto pages = callsOf("getActivityStream");
    // The first call is the opening page of the full list, still unanswered; the comments load on
    // their own, from the start.
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(args(pages[1]), "1002 null 50 true");
    EXPECT_EQ(other->activityList(), other->commentsList());
}

TEST_F(ActivityStreamViewsTest, APostedCommentClearsTheInputAndShowsTheFeedbackOnAnotherUsersStreamOnly) {
    for (bool ownStream : {false, true}) {
        SCOPED_TRACE(ownStream ? "own stream" : "another user's stream");
        client.rpcCalls().calls.clear();
        std::shared_ptr<ActivityOtherInstMediator> view;
        if (ownStream)
            view = openOwn();
        else
            view = openOther();
        std::shared_ptr<ActivityMessagingData> model =
            ownStream ? std::static_pointer_cast<ActivityMessagingData>(own) : other;
        view->panel()->initialize();
        auto box = testing::named<ActivityCommentBox>(*view->panel(), "commentBox");
        box->setMessage(Text("Nice <b>room</b>"));
        post(*view);
        auto posts = callsOf("postComment");
        ASSERT_EQ(posts.size(), 1u);
        // The markup goes to the server as typed, and the last null stands for no emotigram.
        EXPECT_EQ(args(posts[0]), std::string(ownStream ? "1001" : "1002") + " Nice <b>room</b> null");
        answer(posts[0], Value());
        EXPECT_EQ(box->message(), "");
        const auto ids = idsOf(*model->activityList());
        // The size is checked first because an own stream needn't hold a second entry. On Bob's
        // stream the feedback sits directly under the comment box, at index 1.
        EXPECT_EQ(ids.size() > 1 && ids[1] == "postFeedback", !ownStream);
        // Closed inside the loop, so the next pass starts without this view on the shared
        // container.
        client.facade().deleteContext(Text(ownStream ? contexts::Alert : "com.kalvo.alert::Activity_1002"));
    }
}

TEST_F(ActivityStreamViewsTest, ACommentFaultKeepsWhatWasTypedAndSaysWhy) {
    // One fault code and the single log entry it must cause: missing credit opens the billing
    // screen, a cooldown has its own text and Server.Processing gets a general one.
    struct Case {
        const char* code;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {"IllegalState.InsufficientCredit", {"showBillingScreen null null"}},
        {"IllegalState.UserInCooldown",
         {"showErrorText 0 You are writing too fast. Please wait a moment before you comment again. null true null  "
          "null"}},
        {"Server.Processing", {"showErrorText 0 Something went wrong. Please try again later. null true null  null"}},
    };
    auto view = openOther();
    view->panel()->initialize();
    auto box = testing::named<ActivityCommentBox>(*view->panel(), "commentBox");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        log->clear();
        client.rpcCalls().calls.clear();
        box->setMessage(Text("typed"));
        box->setEmotigramProduct(emotigram("emo_heart"));
        post(*view);
        ASSERT_EQ(callsOf("postComment").size(), 1u);
        // The emotigram goes out as its sku, not as a product.
        EXPECT_EQ(args(callsOf("postComment")[0]), "1002 typed emo_heart");
        fail(callsOf("postComment")[0], c.code);
        EXPECT_EQ(box->message(), "typed");
        ASSERT_NE(box->emotigramProduct(), nullptr);
        EXPECT_EQ(box->emotigramProduct()->sku(), "emo_heart");
        EXPECT_EQ(log->entries(), c.shown);
        // The feedback belongs to a comment the server took, so a fault must not show it.
        EXPECT_EQ(other->activityList()->hasKey(Value(Text("postFeedback"))), false);
    }
}

TEST_F(ActivityStreamViewsTest, ChoosingNoEmotigramKeepsTheEarlierOneAndLeavesTheShopState) {
    auto view = openOther();
    auto panel = view->panel();
    panel->initialize();
    auto box = testing::named<ActivityCommentBox>(*panel, "commentBox");
    box->setEmotigramProduct(emotigram("emo_wink"));
    // The box starts the choice and switches the panel to the shop; the panel's chooseEmotigram()
    // ends it, with null for no choice.
    box->chooseEmotigram();
    EXPECT_EQ(panel->currentState(), "shopState");
    panel->chooseEmotigram(nullptr);
    EXPECT_EQ(panel->currentState(), "");
    EXPECT_EQ(box->emotigramProduct()->sku(), "emo_wink");
    box->chooseEmotigram();
    panel->chooseEmotigram(emotigram("emo_star"));
    EXPECT_EQ(box->emotigramProduct()->sku(), "emo_star");
    // No choice is open any more, so this product must be dropped.
    panel->chooseEmotigram(emotigram("emo_late"));
    EXPECT_EQ(box->emotigramProduct()->sku(), "emo_star") << "the choice ended with the first answer";
}

// The emotigram shop's configuration as the shop service answers it: one menu whose first node
// holds the category nodes given (a null tag: a node without a tag).
Value emotigramShop(const std::vector<Value>& tags) {
    // The result reads as menuConfiguration.menu[0].children[i].tag; an empty list of tags still
    // gives the first node, with no children.
    auto children = makeArray();
    for (const Value& tag : tags) {
        auto node = makeObject();
        node->set(Text("tag"), tag);
        children->push(Value(node));
    }
    auto first = makeObject();
    first->set(Text("children"), Value(std::static_pointer_cast<Object>(children)));
    auto menuConfiguration = makeObject();
    menuConfiguration->set(Text("menu"), Value(std::static_pointer_cast<Object>(makeArray({Value(first)}))));
    auto config = makeObject();
    config->set(Text("menuConfiguration"), Value(menuConfiguration));
    return Value(config);
}

TEST_F(ActivityStreamViewsTest, TheEmotigramChoiceOffersTheShopsFirstCategory) {
    auto love = std::make_shared<ProductTag>();
    love->setName(Text("emotigramlove"));
    // Hides the fixture's model of the same name within this test; openOther() still sets the
    // model.
    auto other = std::make_shared<ProductTag>();
    other->setName(Text("emotigramfun"));
    struct Case {
        const char* name;
        Value config;
        const char* tagAsked;  // null: no products asked for
    };
    // The first node that has a tag decides: for null and then emotigramfun, the product query
    // asks for emotigramfun. Without such a node there is no product query.
    const Case cases[] = {
        {"the first category",
         emotigramShop({Value(std::static_pointer_cast<Object>(love)), Value(std::static_pointer_cast<Object>(other))}),
         "emotigramlove"},
        {"a node without a tag is no category",
         emotigramShop({Value::null(), Value(std::static_pointer_cast<Object>(other))}), "emotigramfun"},
        {"a shop without categories", emotigramShop({}), nullptr},
        {"no shop", Value::null(), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The view remembers its shop, so each case opens a new one and deletes the context at the
        // end, which frees the name.
        auto view = openOther();
        auto panel = view->panel();
        panel->initialize();
        client.rpcCalls().calls.clear();
        testing::named<ActivityCommentBox>(*panel, "commentBox")->chooseEmotigram();
        ASSERT_EQ(callsOf("getShopConfiguration").size(), 1u);
        auto shopType = callsOf("getShopConfiguration")[0].args.at(0).as<ShopType>();
        ASSERT_NE(shopType, nullptr);
        EXPECT_EQ(shopType->val(), "EMOTIGRAM");
        answer(callsOf("getShopConfiguration")[0], c.config);
        const auto asked = callsOf("selectShopFilteredProducts");
        ASSERT_EQ(asked.size(), c.tagAsked ? 1u : 0u);
        if (c.tagAsked) {
            // The tag goes as a list of one, so products of later categories aren't asked for.
            auto tags = asked[0].args.at(1).as<Array>();
            ASSERT_TRUE(tags && tags->length() == 1);
            EXPECT_EQ(tags->items()[0].as<ProductTag>()->name(), c.tagAsked);
            auto page = makeObject();
            page->set(Text("items"), Value(std::static_pointer_cast<Object>(makeArray(
                                         {Value(std::static_pointer_cast<Object>(emotigram("emo_heart")))}))));
            answer(asked[0], Value(page));
            ASSERT_EQ(panel->emotigramProducts().size(), 1u);
            EXPECT_EQ(panel->emotigramProducts()[0]->sku(), "emo_heart");
        }
        // Leaving and reopening the shop reuses the first answer, even an empty or null one; a
        // failed request is treated differently, as the next test shows.
        panel->chooseEmotigram(nullptr);
        testing::named<ActivityCommentBox>(*panel, "commentBox")->chooseEmotigram();
        EXPECT_EQ(callsOf("getShopConfiguration").size(), 1u) << "asked for once per view";
        panel->chooseEmotigram(nullptr);
        client.facade().deleteContext(Text("com.kalvo.alert::Activity_1002"));
    }
}

TEST_F(ActivityStreamViewsTest, AFailedEmotigramShopIsAskedForAgainOnTheNextChoice) {
    auto view = openOther();
    auto panel = view->panel();
    panel->initialize();
    testing::named<ActivityCommentBox>(*panel, "commentBox")->chooseEmotigram();
    ASSERT_EQ(callsOf("getShopConfiguration").size(), 1u);
    // A fault must not be remembered as an empty shop, or the choice would stay without products
    // for as long as the view lives.
    fail(callsOf("getShopConfiguration")[0], "Server.Processing");
    EXPECT_TRUE(panel->emotigramProducts().empty());
    panel->chooseEmotigram(nullptr);
    testing::named<ActivityCommentBox>(*panel, "commentBox")->chooseEmotigram();
    EXPECT_EQ(callsOf("getShopConfiguration").size(), 2u);
}

TEST_F(ActivityStreamViewsTest, ConfirmingTheDeletionOfAPlaceholderCallsNothingAndReportsIt) {
    auto view = openOwn();
    // The own view asks with another operation than Bob's; its page holds e1 and e2.
    answer(callsOf("getOwnActivityStream").at(0), Value(page(2)));
    // An entry whose id is the text "null", not a missing one. Adding it sets its owner to the
    // stream's, which is the 1001 expected in the report.
    own->addActivityItem(entry("null", kNow - 9000, comment(kOtherId)));
    struct Case {
        const char* id;
        bool deletes;
        const char* owner;
    };
    // commentBox and "null" name nothing on the server, so they end in a report; e1 is a real
    // entry and needs no expected owner, as no report is written.
    for (const Case& c : {Case{"commentBox", false, "0"}, Case{"null", false, "1001"}, Case{"e1", true, ""}}) {
        SCOPED_TRACE(c.id);
        client.rpcCalls().calls.clear();
        log->clear();
        auto e = own->allList()->itemByKey(Value(Text(c.id))).as<ActivityEnvelope>();
        ASSERT_NE(e, nullptr);
        view->panel()->remove(e);
        ASSERT_TRUE(view->isDeleteDialogShown());
        EXPECT_EQ(log->count("addWindowLocalModalDialog"), 1u);
        view->confirmDelete();
        EXPECT_FALSE(view->isDeleteDialogShown());
        EXPECT_EQ(log->count("removeWindowLocalModalDialog"), 1u);
        EXPECT_EQ(callsOf("deleteActivity").size(), c.deletes ? 1u : 0u);
        // The report is itself a remote call, so it is found among the recorded ones.
        auto reports = callsOf("log");
        ASSERT_EQ(reports.size(), c.deletes ? 0u : 1u);
        if (!c.deletes) {
            auto record = reports[0].args.at(0).as<LogMessage>();
            EXPECT_EQ(record->faultCode(), "IllegalState.invalidDeleteActivity");
            EXPECT_EQ(record->shortMessage(), "Calling deleteActivity for incorrect item.id");
            EXPECT_EQ(record->logSeverity()->val(), "Warning");
            const std::string text = record->message().str();
            // rfind with position 0 tests the start alone. The values of class, timestamp and
            // content are left open, while the other fields are matched together with their line
            // breaks.
            EXPECT_EQ(text.rfind("Calling deleteActivity for incorrect item.id\nclass: ", 0), 0u) << text;
            EXPECT_NE(text.find(std::string("\nid: ") + c.id + "\nowner: " + c.owner + "\ntimestamp: "),
                      std::string::npos)
                << text;
            EXPECT_NE(text.find("\nisPublished: true\ncontent: "), std::string::npos) << text;
            EXPECT_EQ(text.back(), '\n');
            EXPECT_TRUE(own->allList()->hasKey(Value(Text(c.id)))) << "nothing is deleted";
            continue;
        }
        EXPECT_EQ(args(callsOf("deleteActivity")[0]), "e1");
        answer(callsOf("deleteActivity")[0], Value());
        EXPECT_FALSE(own->allList()->hasKey(Value(Text("e1"))));
        EXPECT_FALSE(own->commentsList()->hasKey(Value(Text("e1"))));
    }
    // Cancelling forgets the entry.
    client.rpcCalls().calls.clear();
    view->panel()->remove(own->allList()->itemByKey(Value(Text("e2"))).as<ActivityEnvelope>());
    view->cancelDelete();
    EXPECT_FALSE(view->isDeleteDialogShown());
    EXPECT_TRUE(view->deleteDialog()->tempData.isUndefined());
    EXPECT_TRUE(client.rpcCalls().calls.empty());
}

TEST_F(ActivityStreamViewsTest, APublishedEntryTakesTheServersIdInBothLists) {
    auto view = openOwn();
    // Dated a minute ahead, so it is the newest entry, and unpublished, so it is the next hidden
    // one.
    auto hidden = entry("h1", (kNow + 60000), comment(kOwnId), false);
    own->addActivityItem(hidden);
    own->addActivityItem(hidden, true);
    // The ticker is a third list that holds the same object, so all three have it under h1 until
    // the answer.
    own->tickerList()->addItem(Value(std::static_pointer_cast<Object>(hidden)));
    view->panel()->publish(hidden);
    ASSERT_EQ(callsOf("publishActivity").size(), 1u);
    EXPECT_EQ(args(callsOf("publishActivity")[0]), "h1");
    // The server answers with a new id. The lists are keyed by id, so each must move the entry
    // from h1 to p1, or lookups by the new id would find nothing.
    answer(callsOf("publishActivity")[0], Value(Text("p1")));
    EXPECT_EQ(hidden->id(), "p1");
    // The comment keeps the id too and has to change along with its envelope.
    EXPECT_EQ(std::static_pointer_cast<CommentActivity>(hidden->content().asObject())->activityId(), "p1");
    EXPECT_TRUE(hidden->isPublished());
    for (const auto& list : {own->allList(), own->commentsList()}) {
        EXPECT_EQ(list->itemByKey(Value(Text("p1"))).as<ActivityEnvelope>(), hidden);
        EXPECT_FALSE(list->hasKey(Value(Text("h1"))));
    }
    EXPECT_EQ(own->tickerList()->elementByKey(Text("p1")), hidden) << "the ticker follows the new id too";
    EXPECT_FALSE(own->tickerList()->hasKey(Text("h1")));
    EXPECT_EQ(own->nextHiddenItem(), nullptr);
}

TEST_F(ActivityStreamViewsTest, TheOwnViewLoadsOnlyWhenNotLoadedAndShowsItsSettings) {
    auto view = openOwn();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->panel()->parent(), container) << "on the container it was made with";
    ASSERT_EQ(callsOf("getOwnActivityStream").size(), 1u);
    // No owner comes first: this operation serves the signed-on user.
    EXPECT_EQ(args(callsOf("getOwnActivityStream")[0]), "null 50 false");
    view->panel()->openSettings();
    ASSERT_TRUE(view->areSettingsShown());
    view->settings()->initialize();
    // Clicks through the button's event, so the handler that closes the settings is tested too.
    view->settings()->closeButton()->dispatchEvent(std::make_shared<Event>(Text("click")));
    EXPECT_FALSE(view->areSettingsShown());
    EXPECT_EQ(log->count("removeWindowLocalModalDialog"), 1u);
}

// The window of Bob's stream in its context, as its declaration makes it.
class ActivityWindowTest : public ActivityStreamViewsTest {
protected:
    // The context name is fixed to Bob's id even for another owner, so the fixture's destructor
    // finds and deletes it.
    std::shared_ptr<ActivityWindowMediator> openWindow(int32_t owner) {
        other = std::make_shared<ActivityMessagingData>();
        other->setStreamOwner(owner);
        auto mediator = std::make_shared<ActivityWindowMediator>();
        stream = client.facade().createContext(Text("com.kalvo.alert::Activity_1002"), Text(), {other}, {mediator});
        return mediator;
    }
    std::shared_ptr<IContextFacade> stream;
};

TEST_F(ActivityWindowTest, TheWindowIsTitledWhenTheOwnersProfileArrivesAndTakesTheStreamWithItWhenClosed) {
    // Set before the window opens, so its first read of the profile throws and the title stays at
    // the dots.
    profiles->pending.insert(kOtherId);
    auto mediator = openWindow(kOtherId);
    auto window = mediator->window();
    EXPECT_EQ(log->of("addWindow").size(), 1u);
    EXPECT_EQ(log->of("moveWindowIfCloseButtonHidden").size(), 1u);
    EXPECT_EQ(window->title(), "...");
    // Runs the waiting responders at once, and with Bob's profile now readable the window gets its
    // title and icon.
    profiles->arrive();
    EXPECT_EQ(window->title(), "Bob's Stream");
    EXPECT_FALSE(window->windowTitleIcon().isNullish());

    EXPECT_EQ(stream->retrieveMediator(Text("ActivityOtherInstMediator")), nullptr) << "no view before the children";
    window->initialize();
    // Sent by hand; the window's mediator waits for this event before it makes the stream view.
    window->dispatchEvent(std::make_shared<Event>(Text("creationComplete")));
    auto view = std::dynamic_pointer_cast<ActivityOtherInstMediator>(
        stream->retrieveMediator(Text("ActivityOtherInstMediator")));
    ASSERT_NE(view, nullptr);
    const auto& content = window->activityStreamContainer()->contentChildren();
    EXPECT_NE(std::find(content.begin(), content.end(), view->panel()), content.end()) << "laid out in the container";
    EXPECT_EQ(callsOf("getActivityStream").size(), 1u);

    // Closing deletes the whole context, so the view goes with the window; the local pointer keeps
    // the view object alive past that.
    window->dispatchEvent(std::make_shared<Event>(Text("close")));
    EXPECT_FALSE(client.facade().contextExists(Text("com.kalvo.alert::Activity_1002")));
    EXPECT_TRUE(window->activityStreamContainer()->contentChildren().empty()) << "the view left with its context";
    // A page that arrives after the window closed finds no one.
    answer(callsOf("getActivityStream")[0], Value(page(3)));
}

TEST_F(ActivityWindowTest, AnOwnerNameIsShownAsTyped) {
    auto mediator = openWindow(kThirdId);
    // Cy's profile isn't pending, so the title is there at once, and the tags in the name are kept
    // as plain text.
    EXPECT_EQ(mediator->window()->title(), "<b>Cy</b>'s Stream");
}

}  // namespace
}  // namespace kalvo::activitytest
