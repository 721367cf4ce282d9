/*
 * Drives the task dialogs through the mediator, with recording doubles in place of their
 * surroundings. A dialog goes from the mediator to the recorded modal stack, where the tests fetch
 * it by type, read its contents and close or share it. Remote calls are kept with their
 * responders, so a test decides when a lookup or bundle load succeeds or fails and can look at the
 * state in between. The later tests replace the fixture's task context and run the whole start,
 * with bundles or launch parameters prepared beforehand.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "TasksFixture.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/gui/Gui.rec.h"
#include "callproxy/interfaces/shop/Shop.rec.h"
#include "core/external/PostStrategy.h"
#include "core/external/SocialNetworkUtils.h"
#include "domain/catalogue/ProductImpl.h"
#include "domain/content/References.gen.h"
#include "domain/profile/Privilege.gen.h"
#include "module/tasks/controller/PropertyBundleLoader.h"
#include "module/tasks/controller/TasksMediator.h"
#include "module/tasks/view/DialogReactivation.h"
#include "module/tasks/view/PetLevelUpModalDialog.h"
#include "module/tasks/view/ProgressionDialog.h"
#include "platform/remoting/Fault.h"
#include "platform/remoting/FaultEvent.h"
#include "platform/ui/resources/ResourceBundle.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/value/ItemPendingError.h"
#include "runtime/logging/ErrorLevel.h"

namespace kalvo::taskstest {
namespace {

using Lines = std::vector<std::string>;

// "com.kalvo::GuiManager": the modal stack, as the dialogs were put on it and taken off.
class ModalStack : public testing::RecordingMember<IGuiManager> {
public:
    explicit ModalStack(std::shared_ptr<CallLog> log) : RecordingMember("GuiManager", std::move(log)) {}
    void addModalDialog(std::shared_ptr<platform::IFlexDisplayObject> dialog, bool atBottom, bool a, bool b,
                        bool c) override {
        // The order is atBottom, a, b, c, so "false false false true" means that just the last
        // argument was set.
        flags.push_back(std::string(atBottom ? "true" : "false") + (a ? " true" : " false") + (b ? " true" : " false") +
                        (c ? " true" : " false"));
        shown.push_back(dialog);
    }
    void removeModalDialog(std::shared_ptr<platform::IFlexDisplayObject> dialog) override {
        // Counts calls, including one for a dialog that is not on the stack, while the erase below
        // matches by pointer.
        ++removed;
        std::erase(shown, dialog);
    }
    // Null both for an empty stack and for a top dialog of another type, so one ASSERT_TRUE on the
    // result covers both cases.
    template <class D>
    std::shared_ptr<D> top() const {
        return shown.empty() ? nullptr : std::dynamic_pointer_cast<D>(shown.back());
    }
    Lines flags;
    std::vector<std::shared_ptr<platform::IFlexDisplayObject>> shown;
    int removed = 0;
};

// "com.kalvo::ErrorManager": the texts it was asked to show, as "level headline: text".
class Errors : public ControllerMediator, public IErrorManager::Unbuilt {
public:
    Text getMediatorName() const override { return Text("ErrorManagerMediator"); }
    void initialize() override {}
    void dispose() override {}
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IErrorManager::desc}; }
    // Level, headline and text are kept; the remaining arguments are dropped, so no test here can
    // check them.
    void showErrorText(int32_t level, Text text, Text headline, bool, Text, Text, std::shared_ptr<Function>) override {
        shown.push_back(std::to_string(level) + " " + headline.str() + ": " + text.str());
    }
    Lines shown;
};

// The tasks UI of the signed-on user in its context, beside the modal stack, the error manager,
// the shop's remote side and the texts of bundles "tasks" and "toolbar".
class TasksDialogsTest : public TasksTest {
protected:
    // Texts and contexts are put in place before a test body runs, since dialogs read their
    // wording from the bundles and reach the stack by context name. Just coins get a "_1" entry,
    // which makes the singular and its fallback both visible: 1 coin reads "1 Coin", but 1 energy
    // still reads "1 Energy".
    TasksDialogsTest() {
        auto toolbar = std::make_shared<platform::ResourceBundle>(Text("en_US"), Text("toolbar"));
        for (const auto& [key, text] :
             std::vector<std::pair<const char*, const char*>>{{"amount_coins", "{0} Coins"},
                                                              {"amount_coins_1", "{0} Coin"},
                                                              {"amount_dimes", "{0} Dimes"},
                                                              {"amount_famepoints", "{0} Fame Points"},
                                                              {"amount_vip", "{0} days VIP"},
                                                              {"amount_energy", "{0} Energy"},
                                                              {"amount_gift", "{0} x {1}"}})
            toolbar->set(Text(key), Value(Text(text)));
        platform::ResourceManager::getInstance().addResourceBundle(toolbar);
        auto texts = std::make_shared<platform::ResourceBundle>(Text("en_US"), Text("tasks"));
        // The key ends in the level reached, so a rise to level 5 finds this text.
        texts->set(Text("rewardLevel5"), Value(Text("A pond")));
        platform::ResourceManager::getInstance().addResourceBundle(texts);
        facade->createContext(contexts::GuiManager, Text(), {}, {modals});
        facade->createContext(contexts::ErrorManager, Text(), {}, {errors});
        facade->createContext(contexts::UserTaskManager, Text(), {openTasks}, {mediator});
    }

    // An empty sku stands for a reward without a product, as with coins or VIP days.
    static std::shared_ptr<Reward> reward(std::string_view type, double amount, const char* sku = "") {
        auto r = std::make_shared<Reward>();
        r->setType(std::make_shared<RewardType>(Text(type)));
        r->setAmount(amount);
        r->setSku(Text(sku));
        return r;
    }
    static std::shared_ptr<ArrayCollection> list(const std::vector<std::shared_ptr<Reward>>& rewards) {
        auto out = std::make_shared<ArrayCollection>();
        for (const auto& r : rewards) out->addItem(Value(std::static_pointer_cast<Object>(r)));
        return out;
    }
    // The title sits inside the attributes object, while the image is set by name on the product
    // itself. Both must be present for the dialog to show a picture and a full text.
    static Value product(const char* sku, const char* title, const char* picture) {
        auto p = std::make_shared<ProductImpl>();
        p->setSku(Text(sku));
        auto attributes = std::make_shared<Object>();
        attributes->set(Text("title"), Value(Text(title)));
        p->setAttributes(attributes);
        auto image = std::make_shared<ResourceRef>();
        image->setPublicUrl(Text(picture));
        p->set(Text("image"), Value(std::static_pointer_cast<Object>(image)));
        return Value(std::static_pointer_cast<Object>(p));
    }
    // The dialog's entries as "picture | place | text", the picture by its name or address.
    static Lines entries(const DialogReactivation& dialog) {
        // Walks the pictures and uses the same index for places and texts, so the three lists have
        // to run in parallel.
        Lines out;
        for (std::size_t i = 0; i < dialog.pics.size(); ++i) {
            std::string pic = dialog.pics[i].isNull() ? "" : dialog.pics[i].str();
            // Bundled pictures are cut down to the part from "reactivationRewards/" on, which
            // keeps the expectations free of the base address. Other addresses, such as a
            // product's, stay whole.
            if (auto at = pic.find("reactivationRewards/"); at != std::string::npos) pic = pic.substr(at);
            std::string place = "-";
            // A place can be absent in two ways: the dialog has no list of places, or the list has
            // an empty slot for this reward. Both print as "-".
            if (dialog.dimensions && (*dialog.dimensions)[i]) {
                const auto& r = *(*dialog.dimensions)[i];
                place = std::to_string(int(r.x)) + "," + std::to_string(int(r.y)) + "," + std::to_string(int(r.width)) +
                        "," + std::to_string(int(r.height));
            }
            out.push_back(pic + " | " + place + " | " + dialog.rewardTexts[i].str());
        }
        return out;
    }

    // Declared ahead of modals, which takes it in its initialiser; members are initialised in the
    // order of declaration.
    std::shared_ptr<CallLog> shellLog = std::make_shared<CallLog>();
    std::shared_ptr<ModalStack> modals = std::make_shared<ModalStack>(shellLog);
    std::shared_ptr<Errors> errors = std::make_shared<Errors>();
    std::shared_ptr<TasksMediator> mediator = std::make_shared<TasksMediator>();
};

// Gifts with a product are looked up once; each reward shows its picture, its place and its text,
// the single one under the "_1" key where the bundle has it.
TEST_F(TasksDialogsTest, TheReactivationDialogShowsEachRewardWithTheLookedUpProducts) {
    // Eight rewards go in and seven lines come out: the unknown kind at the end is left out
    // without disturbing the others.
    mediator->showReactivationPopup(
        list({reward(RewardType::COINS_VALUE, 1), reward(RewardType::DIMES_VALUE, 500),
              reward(RewardType::GIFT_VALUE, 2, "energy"), reward(RewardType::FUNCTIONAL_ITEM_VALUE, 3),
              reward(RewardType::GIFT_VALUE, 1, "FI_LAMP"), reward(RewardType::GIFT_VALUE, 4, "SOFA"),
              reward(RewardType::VIP_STATUS_VALUE, 7), reward("NO_SUCH_KIND", 9)}));
    EXPECT_TRUE(modals->shown.empty()) << "it waits for the products";
    ASSERT_EQ(sent("ShopService").size(), 1u);
    // Two of the three gifts are asked for. The sku "energy" is shown with a built-in picture and
    // needs no product, and the functional item reward carries no sku.
    const auto skus = call("getProductsBySku").args.at(0).as<Array>();
    ASSERT_TRUE(skus);
    ASSERT_EQ(skus->length(), 2u);
    EXPECT_EQ(skus->items()[0].asText(), "FI_LAMP");
    EXPECT_EQ(skus->items()[1].asText(), "SOFA");

    // The shop does not know the sofa: it shows neither picture nor title.
    auto products = std::make_shared<ArrayCollection>();
    products->addItem(product("FI_LAMP", "Lamp", "http://cdn.kalvo.test/lamp.png"));
    // Answering the kept responder is what lets the dialog appear; up to here the stack was empty.
    call("getProductsBySku").responder->result(Value(products));
    auto dialog = modals->top<DialogReactivation>();
    ASSERT_TRUE(dialog);
    // The order of the rewards is kept although two of them depended on the lookup. The missing
    // sofa still gets a place, an empty picture and the text "4 x ", where {1} was filled with
    // nothing.
    EXPECT_EQ(entries(*dialog),
              (Lines{"reactivationRewards/coins.png | - | 1 Coin", "reactivationRewards/dimes.png | - | 500 Dimes",
                     "reactivationRewards/energy.png | - | 2 Energy", "reactivationRewards/energy.png | - | 3 Energy",
                     "http://cdn.kalvo.test/lamp.png | 75,55,40,50 | 1 x Lamp", " | 70,55,50,40 | 4 x ",
                     "reactivationRewards/vipstatus.png | - | 7 days VIP"}));
    // One entry also shows that the dialog was put on the stack once, not a second time when the
    // answer came.
    EXPECT_EQ(modals->flags, Lines{"false false false true"});

    dialog->close();
    EXPECT_TRUE(modals->shown.empty());
    EXPECT_FALSE(mediator->isLevelUpVisible());
}

// Without a gift to look up the dialog shows at once and gives no places; a lookup fault still
// shows it, the gifts bare, and the fault itself only to users who see debug information.
TEST_F(TasksDialogsTest, TheReactivationDialogShowsWithoutALookupAndAfterAFailedOne) {
    mediator->showReactivationPopup(
        list({reward(RewardType::COINS_VALUE, 20), reward(RewardType::GIFT_VALUE, 1, "energy")}));
    // The "energy" gift alone does not cause a call, so the dialog must already be there when
    // showReactivationPopup returns.
    EXPECT_TRUE(sent("ShopService").empty());
    auto dialog = modals->top<DialogReactivation>();
    ASSERT_TRUE(dialog);
    // The list itself is absent here, unlike the lookup case, where it exists with empty slots.
    EXPECT_FALSE(dialog->dimensions.has_value());
    EXPECT_EQ(entries(*dialog),
              (Lines{"reactivationRewards/coins.png | - | 20 Coins", "reactivationRewards/energy.png | - | 1 Energy"}));
    dialog->close();

    // Both passes use the same mediator, so the second also shows that a failed lookup does not
    // block a later popup.
    for (const bool debug : {false, true}) {
        SCOPED_TRACE(debug ? "debug" : "plain");
        // Cleared because the recorder outlives a pass, and the comparison below is against the
        // complete list.
        errors->shown.clear();
        auto privileges = std::make_shared<ArrayCollection>();
        if (debug)
            privileges->addItem(
                Value(std::static_pointer_cast<Object>(std::make_shared<Privilege>(Text("SHOW_DEBUG_INFO")))));
        // Set in both passes, so the plain one runs with an empty list instead of whatever the
        // fixture gave the user.
        record->setPrivileges(privileges);
        mediator->showReactivationPopup(
            list({reward(RewardType::GIFT_VALUE, 2, "SOFA"), reward(RewardType::DIMES_VALUE, 5)}));
        auto fault = std::make_shared<platform::FaultEvent>(
            std::make_shared<platform::Fault>(Text("Server.Error"), Text("shop down")), nullptr, nullptr);
        // Earlier calls stay in the list, so the newest one is taken from the back; in the second
        // pass the front would be the lookup already answered.
        rpc->calls.back().responder->fault(Value(std::static_pointer_cast<Object>(fault)));
        dialog = modals->top<DialogReactivation>();
        ASSERT_TRUE(dialog);
        // The gift keeps its amount, giving "2 x " with no title, and the dimes that needed no
        // lookup are unaffected by the fault.
        EXPECT_EQ(entries(*dialog), (Lines{" | - | 2 x ", "reactivationRewards/dimes.png | - | 5 Dimes"}));
        // The fault's detail text becomes the message, and its code "Server.Error" does not
        // appear.
        EXPECT_EQ(
            errors->shown,
            debug ? Lines{std::to_string(ErrorLevel::WARNING) + " skuLookupFault in BuySku: shop down"} : Lines{});
        dialog->close();
    }
}

TEST_F(TasksDialogsTest, ThePetLevelUpDialogTellsTheRiseAndTakesItselfOffTheStack) {
    // The new level comes first and the old one second, so the rise is 7 - 5 = 2.
    mediator->showPetLevelUpBubble(7, 5, Text("p-12"), Text("dog"));
    auto dialog = modals->top<PetLevelUpModalDialog>();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->level(), 7);
    EXPECT_EQ(dialog->levelUpAmount(), 2);
    EXPECT_EQ(dialog->petProfileId(), "p-12");
    EXPECT_EQ(dialog->petClass(), "dog");
    EXPECT_EQ(modals->flags, Lines{"false false false false"}) << "with the stack's own defaults";
    dialog->close();
    EXPECT_TRUE(modals->shown.empty());
    EXPECT_FALSE(mediator->isLevelUpVisible()) << "a pet's level is no level-up of the user";
}

// The active network's post strategy, whose posting the test keeps.
class RecordedPost : public PostStrategy {
public:
    using PostStrategy::PostStrategy;
    // Does not call the base, so nothing is posted and the parameters remain for the test to read.
    void startPosting(const std::shared_ptr<Object>& parameters) override { started.push_back(parameters); }
    std::vector<std::shared_ptr<Object>> started;
};

class Network : public ISocialNetworkController::Unbuilt {
public:
    Text internalAbbr() override { return Text("FB"); }
    // A new strategy is built on every call and post points to the latest, which is the one the
    // dialog just filled in.
    std::shared_ptr<PostStrategy> getPostStrategy(std::shared_ptr<WallPostType> kind, Text index) override {
        post = std::make_shared<RecordedPost>(std::move(kind), std::move(index));
        return post;
    }
    std::shared_ptr<RecordedPost> post;
};

// Sharing posts the dialog's step through the active network with the tracking of its kind,
// then closes the dialog; without a network it only closes it.
TEST_F(TasksDialogsTest, SharingALevelOrPrestigePostsItThroughTheActiveNetworkAndCloses) {
    // One row per kind of rise: the post id joins the kind and the new level, while the tracking
    // names differ by kind alone.
    struct Row {
        bool levelUp;
        const char* postId;
        const char* trackPage;
        const char* trackingPath;
        const char* object;
    };
    const Row rows[] = {
        {true, "LEVEL_UP_5", "/Client/FBPOST/LevelUp", "/js/FBPost/levelup_FB", "levelUp"},
        {false, "PRESTIGE_UP_5", "/Client/FBPOST/PrestigeUp", "/js/FBPost/prestigeup_FB", "prestigeUp"},
    };
    auto network = std::make_shared<Network>();
    // Must come before share(), which looks for the active network at that moment.
    SocialNetworkUtils::addSocialNetworkController(network, features::facebookIntegration);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.postId);
        if (row.levelUp)
            mediator->showLevelUpBubble(5, 4);
        else
            mediator->showPrestigeUpBubble(5, 4);
        // Fetched by the type both dialogs have in common, so the same checks serve levels and
        // prestige.
        auto dialog = modals->top<ProgressionDialog>();
        ASSERT_TRUE(dialog);
        dialog->share();
        ASSERT_TRUE(network->post);
        const RecordedPost& post = *network->post;
        EXPECT_EQ(post.wallPostId(), row.postId);
        // The dialog has left the stack by now, but the local pointer keeps it alive for this
        // comparison.
        EXPECT_EQ(post.imageId, dialog->pic());
        EXPECT_EQ(post.analyticsTrackPage, row.trackPage);
        EXPECT_EQ(post.analyticsTrackingPath, row.trackingPath);
        // Asserted because the next line dereferences it.
        ASSERT_TRUE(post.analyticsTrackGenlogAction);
        EXPECT_EQ(post.analyticsTrackGenlogAction->val(), TrackUserActionType::VIRAL_HOOK_CLICK_VALUE);
        EXPECT_EQ(post.analyticsTrackGenlogObject, row.object);
        EXPECT_EQ(post.analyticsTrackGenlogFunnelMeta, row.object);
        ASSERT_EQ(post.started.size(), 1u);
        // The level travels in the parameters as well as in the post id, and it is the new level
        // 5, not the old 4.
        EXPECT_EQ(platform::toInt32(post.started[0]->get("level")), 5);
        EXPECT_TRUE(modals->shown.empty()) << "the dialog closes after posting";
        EXPECT_FALSE(mediator->isLevelUpVisible());
        // Without this the second row's check for a post could pass on the one left from the first
        // row.
        network->post.reset();
    }
}

TEST_F(TasksDialogsTest, WithoutASocialNetworkSharingOnlyClosesTheDialog) {
    mediator->showLevelUpBubble(5, 4);
    auto dialog = modals->top<DialogLevelUp>();
    ASSERT_TRUE(dialog);
    // Read from "rewardLevel5" in the tasks bundle, the entry for the new level.
    EXPECT_EQ(dialog->rewardText(), "A pond");
    dialog->share();
    EXPECT_TRUE(modals->shown.empty());
    EXPECT_FALSE(mediator->isLevelUpVisible());
}

// "com.kalvo::PropertyManager": each bundle still loading, until the test answers it.
class LoadingBundles : public ControllerMediator, public IPropertyManager::Unbuilt {
public:
    Text getMediatorName() const override { return Text("PropertyManager"); }
    void initialize() override {}
    void dispose() override {}
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IPropertyManager::desc}; }
    // Throwing ItemPendingError tells the caller to wait. The state is stored before the throw, so
    // the test holds the same object the caller attaches its responders to and can settle the load
    // later.
    void ensureBundle(Text name) override {
        auto state = std::make_shared<PendingState>();
        loading.emplace_back(name.str(), state);
        throw ItemPendingError(state);
    }
    std::vector<std::pair<std::string, std::shared_ptr<PendingState>>> loading;
};

// A bundle that fails to load is logged and counts as loaded: the tasks that name it load all the
// same, and the bundle that did load is not logged.
TEST_F(TasksDialogsTest, AFailedBundleLoadLeavesItsLogRecordAndTheTasksLoad) {
    // The fixture's constructor has already made a context under this name, and start() is to
    // bring up the tasks with the loading bundles in place.
    facade->deleteContext(contexts::UserTaskManager);
    auto bundles = std::make_shared<LoadingBundles>();
    facade->createContext(contexts::PropertyManager, Text(), {}, {bundles});
    start();
    // The part of a placeholder before the dot names its bundle, so these two tasks ask for
    // "tasks" and "rooms", in that order.
    answerTasks({task({.id = 1, .trigger = "join", .action = "action://joinroom/%{tasks.startRoom}"}),
                 task({.id = 2, .trigger = "visit", .action = "action://joinroom/%{rooms.garden}"})});
    ASSERT_EQ(bundles->loading.size(), 2u);
    EXPECT_FALSE(tasks().areTasksLoaded());
    auto fault = std::make_shared<platform::FaultEvent>(
        std::make_shared<platform::Fault>(Text("Server.Error"), Text("not found")), nullptr, nullptr);
    // The first entry is the "tasks" bundle. Its fault goes to each responder registered on the
    // state, since that is how the waiting code hears of the outcome.
    for (const auto& responder : bundles->loading[0].second->responders)
        responder->fault(Value(std::static_pointer_cast<Object>(fault)));
    EXPECT_FALSE(tasks().areTasksLoaded()) << "the second bundle is still loading";
    // The last open load succeeds, and now the tasks count as loaded.
    for (const auto& responder : bundles->loading[1].second->responders) responder->result(Value(true));
    EXPECT_TRUE(tasks().areTasksLoaded());
    // Neither task was dropped, not even the one whose bundle failed.
    EXPECT_EQ(openTasks->sortedTaskList()->length(), 2u);

    // Log records leave through the EmailService. One call for two bundles means that the
    // successful load wrote none.
    ASSERT_EQ(sent("EmailService").size(), 1u);
    const auto record = call("log").args.at(0).as<LogMessage>();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->shortMessage(), PropertyBundleLoader::kShortMessage);
    EXPECT_EQ(record->shortMessage(), "Error while loading property bundle");
    EXPECT_EQ(record->faultCode(), "IllegalState.PropertyLoadError");
    // Checked for null before val() is read from it on the next line.
    ASSERT_TRUE(record->logSeverity());
    EXPECT_EQ(record->logSeverity()->val(), LogSeverity::Warning_VALUE);
    // The message repeats the short message as its first line, then gives the class, the user's
    // profile id, the bundle that failed and the fault's detail text.
    EXPECT_EQ(record->message(),
              "Error while loading property bundle\nclass: [object PropertyBundleLoader]\n"
              "profileId: 4711\nbundle: tasks\n error: not found");
}

// "com.kalvo::Inventory" and "com.kalvo::ActionUtil", as the launch parameters reach them.
class Purchases : public ControllerMediator, public Recording<IGenericBuyDialog> {
public:
    // The log is handed in from outside so that one list can take the calls of both recorders.
    explicit Purchases(std::shared_ptr<CallLog> log) : Recording<IGenericBuyDialog>(std::move(log)) {}
    Text getMediatorName() const override { return Text("Inventory"); }
    void initialize() override {}
    void dispose() override {}
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IGenericBuyDialog::desc}; }
};
// Writes to the same log as Purchases, which makes the order between a purchase and an opened shop
// visible.
class Links : public ControllerMediator, public Recording<IActionUtil> {
public:
    explicit Links(std::shared_ptr<CallLog> log) : Recording<IActionUtil>(std::move(log)) {}
    Text getMediatorName() const override { return Text("ActionUtil"); }
    void initialize() override {}
    void dispose() override {}
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IActionUtil::desc}; }
};

// "buyNow" and "openShop" come from the page address: once the tasks are in, a plain name is
// bought or opened, anything else (a path, a query, an escaped separator) is ignored.
TEST_F(TasksDialogsTest, LaunchParametersOfThePageAddressPassOnlyAsPlainNames) {
    struct Row {
        const char* buyNow;
        const char* openShop;
        Lines calls;
    };
    // Names are judged after unescaping: "ROOM%3Asofa" becomes "ROOM:sofa" and passes because a
    // colon is allowed, while "AVATAR%2F..%2Fx" turns into a path with slashes and is dropped.
    // Dots, hyphens and underscores pass as well. An empty value leads to no call. The purchase is
    // expected ahead of the shop.
    const Row rows[] = {
        {"AV_SHIRT-2.red", "AVATAR", {"buySku AV_SHIRT-2.red null", "executeAction action://openShop/AVATAR null"}},
        {"shirt:blue", "ROOM%3Asofa", {"buySku shirt:blue null", "executeAction action://openShop/ROOM:sofa null"}},
        {"a/b", "AVATAR%2F..%2Fx", {}},
        {"x?y=1", "AVATAR/hats", {}},
        {"", "", {}},
    };
    facade->deleteContext(contexts::UserTaskManager);
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.buyNow) + " " + row.openShop);
        // A new log per row, so calls from an earlier row cannot fill in for missing ones.
        auto log = std::make_shared<CallLog>();
        facade->createContext(contexts::Inventory, Text(), {}, {std::make_shared<Purchases>(log)});
        facade->createContext(contexts::ActionUtil, Text(), {}, {std::make_shared<Links>(log)});
        // Filled in before start(), so the values are there whenever the startup reads them.
        parameters->values = {{"buyNow", row.buyNow}, {"openShop", row.openShop}};
        // New task list and manager objects for the row, so that tasks loaded in the previous row
        // do not count as loaded here.
        openTasks = std::make_shared<OpenUserTasks>();
        manager = std::make_shared<UserTaskManager>();
        // Drops the previous row's remote calls, so the task answer below goes to a request of
        // this row.
        rpc->calls.clear();
        start();
        answerTasks({task({.id = 1, .trigger = "chat"})});
        // The log is compared after one turn of the loop, which gives work queued by the task
        // answer its chance to run.
        loop->runOnce();
        EXPECT_EQ(log->entries(), row.calls);
        // The three names are created again in the next row, so their contexts are removed here.
        for (const char* name :
             {contexts::UserTaskManager.data(), contexts::Inventory.data(), contexts::ActionUtil.data()})
            facade->deleteContext(Text(name));
    }
}

}  // namespace
}  // namespace kalvo::taskstest
