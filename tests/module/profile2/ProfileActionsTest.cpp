#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/shop/Shop.rec.h"
#include "core/cache/InstanceCache.h"
#include "core/features/FeatureHost.h"
#include "core/or/ObjectRefImpl.h"
#include "domain/catalogue/Appearance.gen.h"
#include "domain/catalogue/AvatarConfigImpl.h"
#include "domain/profile/PetProfile.gen.h"
#include "module/profile2/ProfileWindowFixture.h"
#include "module/profile2/controller/ProfileMenuMediator.h"
#include "module/profile2/events/DirectPurchaseEvent.h"
#include "module/profile2/model/ModuleMediatorMappings.h"
#include "module/profile2/view/ProfileDialogs.h"
#include "platform/display/MouseEvent.h"
#include "platform/ui/resources/ResourceManager.h"
#include "runtime/proxy/ObjectPoolManager.h"
#include "support/PictureBytes.h"
#include "uikit/controller/LocalFileRetriever.h"
#include "uikit/view/windows/YesNoModalDialog.h"

namespace kalvo::profile2test {
namespace {

using M = ModuleMediatorMappings;

// The file chooser: what it was asked for, and the user's choice handed over by the test.
class Files : public LocalFileRetriever {
public:
    // The callback is kept rather than run, so nothing is uploaded until the test calls it with
    // bytes. The number of kept callbacks therefore tells how often the chooser was opened.
    void retrieveFileLocally(Callback callback, std::vector<Filter> filters) override {
        choices.push_back(std::move(callback));
        lastFilters = std::move(filters);
    }
    std::vector<Callback> choices;
    // Overwritten by each request, so it describes the latest chooser alone.
    std::vector<Filter> lastFilters;
};

// The repository: objects by name, answered at once or held until the test releases them.
class Repository : public IInstanceCache {
public:
    // Both lookups end in the same table, by address or by the reference's uri; the second
    // argument plays no part.
    Value getObject(const Text& url, int32_t) override { return serve(url.str()); }
    Value getObjectByRef(const std::shared_ptr<ObjectRef>& ref, int32_t) override { return serve(ref->uri().str()); }
    void invalidate(const std::shared_ptr<ObjectRef>&) override {}
    int32_t httpStatus() const override { return 200; }

    // Answers everyone who waits. Set hold to false first: a waiter that asks again on its result
    // would otherwise be held once more. A name without an object is answered with a null value,
    // since the map lookup creates the entry.
    void release() {
        // The list is moved out before any responder runs, because a responder may ask the
        // repository again and add to held while the loop is still going.
        auto waiting = std::move(held);
        held.clear();
        for (auto& [name, pending] : waiting)
            for (const auto& responder : pending.responders())
                responder->result(Value(std::make_shared<platform::ResultEvent>(objects[name], nullptr, nullptr)));
    }

    std::map<std::string, Value> objects;
    bool hold = false;
    // Filled before the outcome is decided, so held and failing requests count too.
    std::vector<std::string> asked;
    std::vector<std::pair<std::string, ItemPendingError>> held;

private:
    // Three outcomes: while holding, a pending error is thrown even for a known object; otherwise
    // a known object is returned and an unknown name throws a plain error.
    Value serve(const std::string& name) {
        asked.push_back(name);
        if (hold) {
            held.emplace_back(name, ObjectPoolManager::getItemPendingError(Text("held " + name)));
            // What is thrown is a copy of the kept error. Release relies on responders added to
            // the thrown copy being visible through the kept one.
            throw held.back().second;
        }
        auto it = objects.find(name);
        if (it == objects.end()) throw Error(Text("no object " + name));
        return it->second;
    }
};

// The avatar shop as the look purchase reaches it.
class Shop : public ControllerMediator, public Recording<IShop> {
public:
    Text getMediatorName() const override { return Text("ShopMediator"); }
    void initialize() override {}
    void dispose() override {}
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IShop::desc}; }
    // Turns the sku array into plain strings in the order received, so tests can compare both
    // content and order; a missing sex is recorded as "none".
    void openShopWithDirectPurchase(std::shared_ptr<Array> skus, Text userName,
                                    std::shared_ptr<AvatarSex> sex) override {
        std::vector<std::string> list;
        for (const Value& v : skus->items()) list.push_back(v.asText().str());
        opened.push_back({list, userName.str(), sex ? sex->val().str() : "none"});
    }
    struct Opening {
        std::vector<std::string> skus;
        std::string name;
        std::string sex;
    };
    std::vector<Opening> opened;
};

// The game session controller: the invitations asked of it; a running game refuses another.
class Games : public ControllerMediator, public Recording<IGameController> {
public:
    Text getMediatorName() const override { return Text("GameController"); }
    void initialize() override {}
    void dispose() override {}
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IGameController::desc}; }
    // The refusal comes before the recording, so a refused offer does not add to offers. An
    // accepted one returns no watcher, and the dialog has to cope with that when it withdraws.
    std::shared_ptr<GameWatcher> offerGame(int32_t opponent, Text game, bool loadable, int32_t version) override {
        if (busy) throw Error("already running a game");
        offers.emplace_back(opponent, game.str(), loadable, version);
        return nullptr;
    }
    // Cancelling and withdrawing are counted apart, because the dialog must withdraw its own offer
    // and leave the current session alone.
    void cancel() override { ++cancels; }
    void withdraw(std::shared_ptr<GameWatcher>) override { ++withdrawals; }
    bool busy = false;
    int withdrawals = 0;
    std::vector<std::tuple<int32_t, std::string, bool, int32_t>> offers;
    int cancels = 0;
};

std::shared_ptr<Array> skuList(std::initializer_list<const char*> skus) {
    auto list = std::make_shared<Array>();
    for (const char* sku : skus) list->push(Value(Text(sku)));
    return list;
}

class ProfileActionsTest : public ProfileWindowTest {
protected:
    // Everything is registered here, before a test body opens its first window, so the window
    // finds these members when it looks them up.
    ProfileActionsTest() {
        // The server error text has a {0} for the detail: with "(not yours)" it reads "Server
        // error (not yours)", with no detail it keeps its trailing blank.
        client
            .context(contexts::ErrorManager,
                     std::make_shared<testing::RecordingMember<IErrorManager>>("ErrorManager", log))
            .context(contexts::AvatarShop, shop)
            .context(contexts::GameController, games)
            .context(contexts::PremiumMembership,
                     std::make_shared<testing::RecordingMember<IPremiumMembership>>("PremiumMembership", log))
            .texts("toolbar", {{"generalServerError", "Server error {0}"}});
        client.facade().registerMediator(
            contexts::WorldBus, std::make_shared<testing::RecordingMember<IWorldController>>("WorldController", log));
        // A desktop client: the local file choice is there.
        features::disable(features::mobile);
        LocalFileRetriever::setInstance(files);
        ObjectRefImpl::setInstanceCache(repository);
    }
    // Both instances are static and would otherwise still be installed when the next test runs.
    ~ProfileActionsTest() override {
        LocalFileRetriever::setInstance(nullptr);
        ObjectRefImpl::setInstanceCache(nullptr);
    }
    // Null both when no dialog is open and when it is of another type, so asserting the result
    // checks the kind of dialog as well.
    template <class Dialog>
    static std::shared_ptr<Dialog> current(const Profile2Mediator& window) {
        return std::dynamic_pointer_cast<Dialog>(window.currentModalDialog());
    }
    // Raised on the view as a bubbling event, the way a control inside the window would ask for
    // the action.
    static void request(const Profile2Mediator& window, const char* type) {
        window.view()->dispatchEvent(std::make_shared<Event>(Text(type), true));
    }
    static std::shared_ptr<platform::FaultEvent> fault(const char* code, const char* text) {
        return std::make_shared<platform::FaultEvent>(std::make_shared<platform::Fault>(Text(code), Text(text)),
                                                      nullptr, nullptr);
    }
    // Gives the latest error as method name, level and text, cut at the first " null" where the
    // remaining arguments begin. A record without one is returned whole, and no record at all
    // gives an empty string.
    std::string lastError() const {
        const auto shown = log->of("showErrorText");
        if (shown.empty()) return "";
        return shown.back().substr(0, shown.back().find(" null"));
    }
    // Reads the cached profile itself, so changing it changes what an open window sees, and a test
    // can read back what the window did to it.
    std::shared_ptr<ExternalProfileInfo> bobsProfile() {
        return std::dynamic_pointer_cast<ExternalProfileInfo>(cache->getExternalProfileInfo(kBobId, false, false));
    }

    // These initializers run before the constructor body, which registers the four objects; they
    // must stay members with initializers for that to work.
    std::shared_ptr<Files> files = std::make_shared<Files>();
    std::shared_ptr<Repository> repository = std::make_shared<Repository>();
    std::shared_ptr<Shop> shop = std::make_shared<Shop>();
    std::shared_ptr<Games> games = std::make_shared<Games>();
};

// The own picture is deleted by a call without arguments, another user's through the admin service
// with the id as argument.
TEST_F(ProfileActionsTest, APictureIsDeletedAfterTheQuestionByWhoseItIs) {
    struct Case {
        int32_t id;
        const char* destination;
        std::size_t arguments;
        bool placeholder;
    };
    const Case cases[] = {{kOwnId, "ProfileService", 0, false}, {kBobId, "AdminService", 1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.destination);
        // A version other than 0 is needed to see the reset: Bob's goes from 7 to 0 on the result,
        // while the own cached version is expected to stay at 7.
        cache->getBaseProfileInfo(c.id, false, false)->setPictureVersion(7);
        auto window = open(c.id);
        request(*window, "deleteProfileImage");
        auto question = current<YesNoModalDialog>(*window);
        ASSERT_TRUE(question);
        EXPECT_EQ(question->resourceBundleName(), Text("prfile"));
        EXPECT_EQ(question->confirmResourceName(), Text("confirmDeleteImage"));
        EXPECT_EQ(question->titleResourceName(), Text("confirmDeleteText"));
        question->dispatchEvent(std::make_shared<Event>(Text(YesNoModalDialog::CONFIRM)));
        EXPECT_FALSE(window->currentModalDialog()) << "the question goes once answered";
        // The busy flag is set between the confirmation and the answer, so it is checked on both
        // sides of the result.
        EXPECT_TRUE(window->view()->componentData.isDeletingImage);
        ASSERT_EQ(client.rpcCalls().calls.back().operation, "deleteProfilePhoto");
        EXPECT_EQ(client.rpcCalls().calls.back().destination, c.destination);
        ASSERT_EQ(client.rpcCalls().calls.back().args.size(), c.arguments);
        if (c.arguments) {
            EXPECT_EQ(platform::toDisplayText(client.rpcCalls().calls.back().args[0]).str(), "1002");
        }
        // The result carries a null value; its arrival alone ends the deletion.
        client.rpcCalls().calls.back().responder->result(
            Value(std::make_shared<platform::ResultEvent>(Value(), nullptr, nullptr)));
        EXPECT_FALSE(window->view()->componentData.isDeletingImage);
        // The base profile and the full profile are read separately, since both are expected to
        // carry the reset version.
        EXPECT_EQ(cache->getBaseProfileInfo(c.id, false, false)->pictureVersion(), c.placeholder ? 0 : 7);
        if (c.placeholder) {
            EXPECT_EQ(bobsProfile()->pictureVersion(), 0);
        }
        // Cancelling the question deletes nothing.
        const std::size_t calls = client.rpcCalls().calls.size();
        request(*window, "deleteProfileImage");
        current<YesNoModalDialog>(*window)->dispatchEvent(std::make_shared<Event>(Text(YesNoModalDialog::CLOSE)));
        EXPECT_FALSE(window->currentModalDialog());
        EXPECT_EQ(client.rpcCalls().calls.size(), calls);
    }
}

// Missing privileges get their own message with the server's text; other faults get the general
// one, whose detail appears just for viewers with the debug right.
TEST_F(ProfileActionsTest, AFailedDeletionIsToldByItsKindAndClearsTheBusyFlag) {
    struct Case {
        const char* code;
        std::set<std::string> rights;
        const char* shown;
    };
    // The last two cases have the same fault and differ in the viewer's rights alone, so the added
    // "(not yours)" can come from nothing else.
    const Case cases[] = {
        {"IllegalState.InsufficientPrivileges", {}, "showErrorText 10 deleting image failed : not yours"},
        {"Server.Error", {}, "showErrorText 0 Server error "},
        {"Server.Error", {"SHOW_DEBUG_INFO"}, "showErrorText 0 Server error (not yours)"},
    };
    auto window = open(kBobId);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.code) + (c.rights.empty() ? "" : " debug"));
        // Replaces the whole set, so no right carries over from the case before.
        viewer->privileges = c.rights;
        request(*window, "deleteProfileImage");
        current<YesNoModalDialog>(*window)->dispatchEvent(std::make_shared<Event>(Text(YesNoModalDialog::CONFIRM)));
        ASSERT_EQ(client.rpcCalls().calls.back().operation, "deleteProfilePhoto");
        client.rpcCalls().calls.back().responder->fault(Value(fault(c.code, "not yours")));
        EXPECT_FALSE(window->view()->componentData.isDeletingImage);
        EXPECT_EQ(lastError(), c.shown);
    }
    // A fault after the window closed is still told.
    request(*window, "deleteProfileImage");
    current<YesNoModalDialog>(*window)->dispatchEvent(std::make_shared<Event>(Text(YesNoModalDialog::CONFIRM)));
    // Taken before the window goes, because the answer arrives afterwards and must not need the
    // window any more.
    auto responder = client.rpcCalls().calls.back().responder;
    window->closeProfile();
    window.reset();
    // Emptied so that the error found below was surely written after the window closed.
    log->clear();
    responder->fault(Value(fault("IllegalState.InsufficientPrivileges", "gone")));
    EXPECT_EQ(lastError(), "showErrorText 10 deleting image failed : gone");
}

// One window goes through the whole cycle: no background, version 4 after the upload, kept on a
// failed deletion, 0 after a successful one. The steps build on each other and cannot be
// reordered.
TEST_F(ProfileActionsTest, TheVipBackgroundIsChosenAtOnceOrOfferedForChangeAndDeletion) {
    auto window = open(kOwnId);
    // Without a background the file choice opens at once, for JPEG and PNG only.
    request(*window, "uploadVIPPicture");
    EXPECT_FALSE(window->currentModalDialog());
    ASSERT_EQ(files->choices.size(), 1u);
    ASSERT_EQ(files->lastFilters.size(), 1u);
    EXPECT_EQ(files->lastFilters[0].description, Text("images"));
    EXPECT_EQ(files->lastFilters[0].extensions, Text("*.jpeg;*.jpg;*.JPG;*.JPEG;*.png;*.PNG"));
    // Calling the kept callback is the user's choice of a file. The picture is 40 by 20, hence 800
    // pixel values.
    files->choices[0](std::make_shared<ByteArray>(testing::makePng(40, 20, std::vector<uint32_t>(800, 0xFF00C000))));
    ASSERT_EQ(client.rpcCalls().calls.back().operation, "setBackground");
    // The server answers with the new version number, 4, which the own profile takes over; from
    // then on the window knows there is a background.
    client.rpcCalls().calls.back().responder->result(
        Value(std::make_shared<platform::ResultEvent>(Value(4), nullptr, nullptr)));
    EXPECT_EQ(viewer->own->bgPictureVersion(), 4);

    // With one, the dialog offers a new picture ...
    request(*window, "uploadVIPPicture");
    auto dialog = current<VIPBackgroundImageModalDialog>(*window);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->answers(), (std::vector<std::string>{"vipBrowseBGFile", "vipDeleteBG", "close"}));
    dialog->answer(VIPBackgroundImageModalDialog::VIP_BROWSE_BG_FILE);
    EXPECT_FALSE(window->currentModalDialog());
    // This second choice is left unanswered, so nothing is uploaded and the version stays at 4 for
    // the deletions below.
    EXPECT_EQ(files->choices.size(), 2u);

    // ... or deletion; a failed deletion keeps the background and says so.
    for (bool fails : {true, false}) {
        // The fault has to come first: it leaves the background in place, so the dialog appears
        // again for the deletion that succeeds.
        SCOPED_TRACE(fails ? "fault" : "result");
        request(*window, "uploadVIPPicture");
        current<VIPBackgroundImageModalDialog>(*window)->answer(VIPBackgroundImageModalDialog::VIP_DELETE_BG);
        EXPECT_FALSE(window->currentModalDialog());
        // The upload flag also marks a running deletion, and both a fault and a result must clear
        // it.
        EXPECT_TRUE(window->view()->componentData.isUploadingBG);
        ASSERT_EQ(client.rpcCalls().calls.back().operation, "deleteBackground");
        if (fails)
            client.rpcCalls().calls.back().responder->fault(Value(fault("Server.Error", "down")));
        else
            client.rpcCalls().calls.back().responder->result(
                Value(std::make_shared<platform::ResultEvent>(Value(), nullptr, nullptr)));
        EXPECT_FALSE(window->view()->componentData.isUploadingBG);
        EXPECT_EQ(viewer->own->bgPictureVersion(), fails ? 4 : 0);
        if (fails) {
            EXPECT_EQ(lastError(), "showErrorText 0 Server error ");
        }
    }
    // Without a background again, the file choice opens at once.
    request(*window, "uploadVIPPicture");
    // The third opening, after the first upload and the browse answer; the requests that led to
    // the dialog opened none.
    EXPECT_EQ(files->choices.size(), 3u);
}

// The look's configuration is held back by the repository, so both clicks arrive while it is still
// loading, and the shop must open once when it comes.
TEST_F(ProfileActionsTest, TwoLookClicksOpenTheShopOnceWithTheFlatSkusNameAndSex) {
    auto config = std::make_shared<AvatarConfigImpl>();
    // Skus are grouped by slot. Flattened, they give h1, t1, t2 and wave; the empty feet slot adds
    // nothing.
    auto compressed = std::make_shared<Object>();
    compressed->set(Text("head"), Value(std::static_pointer_cast<Object>(skuList({"h1"}))));
    compressed->set(Text("torso"), Value(std::static_pointer_cast<Object>(skuList({"t1", "t2"}))));
    compressed->set(Text("feet"), Value(std::static_pointer_cast<Object>(skuList({}))));
    compressed->set(Text("animation"), Value(std::static_pointer_cast<Object>(skuList({"wave"}))));
    config->setCompressedSkus(compressed);
    config->setSex(AvatarSex::FEMALE);
    const std::string configName = "object:/User/000/001/002/AvatarConfig2";
    repository->objects[configName] = Value(std::static_pointer_cast<Object>(config));
    // From here on a lookup throws a pending error, which puts the purchase into its waiting
    // state.
    repository->hold = true;

    auto window = open(kBobId);
    auto style = std::make_shared<AvatarStyle>();
    style->setAvatarConfigRef(std::make_shared<ObjectRefImpl>(Text(configName)));
    for (int click = 0; click < 2; ++click)
        window->view()->dispatchEvent(std::make_shared<profile2::DirectPurchaseEvent>(style));
    EXPECT_EQ(repository->asked.size(), 1u) << "the second click waits for the first";
    // Cleared before the release, so that a purchase which asks again on being answered gets the
    // object instead of waiting a second time.
    repository->hold = false;
    repository->release();
    ASSERT_EQ(shop->opened.size(), 1u);
    auto skus = shop->opened[0].skus;
    // Checked before the sort below, which would hide a wrong order. The slots themselves may come
    // in any order, so the full list is compared sorted.
    EXPECT_LT(std::find(skus.begin(), skus.end(), "t1"), std::find(skus.begin(), skus.end(), "t2"))
        << "a slot keeps its own order";
    std::sort(skus.begin(), skus.end());
    EXPECT_EQ(skus, (std::vector<std::string>{"h1", "t1", "t2", "wave"}));
    EXPECT_EQ(shop->opened[0].name, "Bob");
    EXPECT_EQ(shop->opened[0].sex, "FEMALE");

    // Once open, the next click prepares a new purchase; a look that cannot load opens nothing.
    repository->objects.erase(configName);
    window->view()->dispatchEvent(std::make_shared<profile2::DirectPurchaseEvent>(style));
    EXPECT_EQ(shop->opened.size(), 1u);
    repository->objects[configName] = Value(std::static_pointer_cast<Object>(config));
    window->view()->dispatchEvent(std::make_shared<profile2::DirectPurchaseEvent>(style));
    EXPECT_EQ(shop->opened.size(), 2u);
}

// The button names no style, so the window has to find the look itself: from the user's avatar
// description to the selected style, and from there to the configuration with the skus.
TEST_F(ProfileActionsTest, TheStylesPageBuysTheLookWornNow) {
    auto config = std::make_shared<AvatarConfigImpl>();
    auto compressed = std::make_shared<Object>();
    compressed->set(Text("hair"), Value(std::static_pointer_cast<Object>(skuList({"hair7"}))));
    config->setCompressedSkus(compressed);
    config->setSex(AvatarSex::MALE);
    auto description = std::make_shared<AvatarDescription>();
    auto styles = std::make_shared<ArrayCollection>();
    auto worn = std::make_shared<AvatarStyle>();
    worn->setAvatarBaseUri(Text("s3:/User/000/001/002/Avatars/1"));
    worn->setAvatarConfigRef(std::make_shared<ObjectRefImpl>(Text("object:/User/000/001/002/AvatarConfig")));
    styles->addItem(Value(std::static_pointer_cast<Object>(worn)));
    description->setAvatarStyles(styles);
    // Index 0 picks the single style in the list as the one worn.
    description->setSelectedIndex(0);
    // The path holds the user's id padded to nine digits and split in threes: 1002 becomes
    // 000/001/002.
    repository->objects["object:/User/000/001/002/AvatarDescription"] =
        Value(std::static_pointer_cast<Object>(description));
    repository->objects["object:/User/000/001/002/AvatarConfig"] = Value(std::static_pointer_cast<Object>(config));

    auto window = open(kBobId);
    select(*window, Value(Text(M::STYLES_MODULE)));
    auto page = std::dynamic_pointer_cast<platform::Container>(window->view()->componentData.moduleViewComponent);
    ASSERT_TRUE(page);
    // The button is searched by name among the page's direct children; one nested deeper would not
    // be found.
    platform::DisplayObjectPtr buy;
    for (int i = 0; i < page->numChildren(); ++i)
        if (page->getChildAt(i)->name() == Text("buyLook")) buy = page->getChildAt(i);
    ASSERT_TRUE(buy);
    // The page's button asks for the look worn now; the request bubbles up to the window, which
    // opens the shop.
    std::shared_ptr<Event> raised;
    // The listener keeps a clone for the checks after the dispatch. It does not stop the event,
    // which goes on to the window and opens the shop.
    auto heard = page->addEventListener(Text(profile2::DirectPurchaseEvent::DIRECT_PURCHASE_AVATAR),
                                        [&](Event& event) { raised = event.clone(); });
    buy->dispatchEvent(std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::CLICK)));
    auto purchase = std::dynamic_pointer_cast<profile2::DirectPurchaseEvent>(raised);
    ASSERT_TRUE(purchase);
    EXPECT_TRUE(purchase->bubbles());
    // An empty style is how the event asks for the look worn now.
    EXPECT_FALSE(purchase->avatarStyle);
    ASSERT_EQ(shop->opened.size(), 1u);
    EXPECT_EQ(shop->opened[0].skus, (std::vector<std::string>{"hair7"}));
    EXPECT_EQ(shop->opened[0].sex, "MALE");
}

// Three requests that lead out of the window: to a tool in its own context, to the membership
// dialog and to another user's room.
TEST_F(ProfileActionsTest, TheWindowOpensTheCropToolTheVipOfferAndTheUsersRoom) {
    auto window = open(kOwnId);
    const Text tool = window->imageUploadAndCropName();
    // The context name carries the profile id, here 1001, so the tools of different profiles do
    // not share a context.
    EXPECT_EQ(tool, Text("com.kalvo.profile.controller.profile1001::ImageUploadAndCrop"));
    request(*window, "chooseNewImage");
    opened.push_back(tool);
    EXPECT_TRUE(client.facade().contextExists(tool));
    request(*window, "chooseNewImage");  // the open tool is kept, not made twice
    EXPECT_TRUE(client.facade().contextExists(tool));

    request(*window, "showPremiumMembership");
    EXPECT_EQ(log->count("openPremiumMembershipDialog"), 1u);

    auto bob = open(kBobId);
    request(*bob, "changeToRoom");  // offline: no room to go to
    EXPECT_EQ(log->count("requestRoomChange"), 0u);
    // The room comes from the cached online status. The request ignored above goes through once a
    // status with a room is there, without reopening the window.
    auto status = std::make_shared<OnlineStatus>();
    status->setProfileId(static_cast<uint32_t>(kBobId));
    status->setIsrn(Text("pub_12@3"));
    cache->updateOnlineStatus(status);
    request(*bob, "changeToRoom");
    ASSERT_EQ(log->count("requestRoomChange"), 1u);
    EXPECT_EQ(log->of("requestRoomChange")[0], "requestRoomChange pub_12@3 true false false false true");
}

// Each case sets a friendship status, opens the dialog from the menu, compares the offered answers
// and follows one of them to its remote call.
TEST_F(ProfileActionsTest, TheFriendshipDialogOffersWhatFitsTheFriendship) {
    struct Case {
        const std::shared_ptr<FriendshipStatus>& status;
        std::vector<std::string> answers;
        const char* answer;
        const char* operation;
    };
    // Accepting has no operation of its own: it is sent as a friendship request in return.
    // Refusing, taking back and ending a friendship all go to the same cancel operation.
    const Case cases[] = {
        {FriendshipStatus::NONE, {"requestFriendship", "close"}, "requestFriendship", "requestFriendship"},
        {FriendshipStatus::APPLIED_BY_OTHER,
         {"acceptFriendship", "cancelFriendship", "close"},
         "acceptFriendship",
         "requestFriendship"},
        {FriendshipStatus::APPLIED_BY_OTHER,
         {"acceptFriendship", "cancelFriendship", "close"},
         "cancelFriendship",
         "cancelFriendShip"},
        {FriendshipStatus::APPLIED_BY_ME, {"cancelFriendship", "close"}, "cancelFriendship", "cancelFriendShip"},
        {FriendshipStatus::FRIENDS, {"cancelFriendship", "close"}, "cancelFriendship", "cancelFriendShip"},
    };
    auto window = open(kBobId);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status->val().str() + " " + c.answer);
        // The status is changed on the cached profile before the menu is used, since the dialog
        // picks its answers from it; one window can so serve all the cases.
        bobsProfile()->setFriendshipStatus(c.status);
        window->menu()->handleFriendship();
        auto dialog = current<FriendshipModalDialog>(*window);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->answers(), c.answers);
        dialog->message = Text("Hi Bob");
        // Counted with the dialog already open, so the one additional call must come from the
        // answer.
        const std::size_t calls = client.rpcCalls().calls.size();
        dialog->answer(c.answer);
        EXPECT_FALSE(window->currentModalDialog());
        ASSERT_EQ(client.rpcCalls().calls.size(), calls + 1);
        EXPECT_EQ(client.rpcCalls().calls.back().operation, c.operation);
        EXPECT_EQ(platform::toDisplayText(client.rpcCalls().calls.back().args.at(0)).str(), "1002");
        // The typed message is the second argument of a request. For an acceptance, which uses the
        // same operation, that argument is not checked.
        if (std::string(c.answer) == "requestFriendship") {
            EXPECT_EQ(client.rpcCalls().calls.back().args.at(1).asText(), Text("Hi Bob"));
        }
    }
    // Closing asks nothing; nobody befriends themselves.
    window->menu()->handleFriendship();
    // The friendship is still the last case's, so the dialog does offer a cancellation here;
    // closing must not trigger it.
    const std::size_t calls = client.rpcCalls().calls.size();
    current<FriendshipModalDialog>(*window)->answer(ProfileModalDialog::CLOSE);
    EXPECT_FALSE(window->currentModalDialog());
    EXPECT_EQ(client.rpcCalls().calls.size(), calls);
    auto own = open(kOwnId);
    own->menu()->handleFriendship();
    EXPECT_FALSE(own->currentModalDialog());
}

// The flag is set in the model before the window is made, so the tab and the dialog must follow
// from opening alone, without a click.
TEST_F(ProfileActionsTest, AFriendshipRequestOnOpeningShowsTheFriendsTabAndTheDialog) {
    auto model = std::make_shared<ProfileProxy2>();
    model->showFriendshipDialog = true;
    auto window = open(kBobId, model);
    const auto& tabs = window->tabMediators();
    // The checked access makes an index outside the tabs fail the test instead of reading past the
    // list.
    EXPECT_EQ(tabs.at(static_cast<std::size_t>(window->view()->componentData.selectedModuleIndex)), M::FRIENDS_MODULE);
    auto dialog = current<FriendshipModalDialog>(*window);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->profileId, kBobId);
}

// Follows the invitation dialog through sending, withdrawing, a refusal by a running game and
// closing, with the offers and withdrawals counted at the controller.
TEST_F(ProfileActionsTest, AGameRequestIsSentOnceAndCanBeWithdrawn) {
    auto model = std::make_shared<ProfileProxy2>();
    model->nickName = Text("Bob");
    // A game id in the model makes the window open with the invitation dialog already showing.
    model->showGameRequestId = Text("FourWins");
    auto window = open(kBobId, model);
    auto dialog = current<GameRequestModalDialog>(*window);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->gameId, Text("FourWins"));
    EXPECT_EQ(dialog->answers(), (std::vector<std::string>{"sendGameRequest", "close"}));
    dialog->answer(GameRequestModalDialog::SEND);
    dialog->answer(GameRequestModalDialog::SEND);
    ASSERT_EQ(games->offers.size(), 1u) << "one invitation per dialog";
    // Opponent, game, loadable flag and version. A built-in game such as FourWins goes out as not
    // loadable, the product game further down as loadable.
    EXPECT_EQ(games->offers[0], std::make_tuple(kBobId, std::string("FourWins"), false, 9));
    EXPECT_TRUE(dialog->sent());
    // Once sent, the same dialog stays open and offers the withdrawal in place of sending.
    EXPECT_EQ(dialog->answers(), (std::vector<std::string>{"withdrawGameRequest", "close"}));
    dialog->answer(GameRequestModalDialog::WITHDRAW);
    // The controller ends the offer only while it is this one's and unanswered.
    EXPECT_EQ(games->withdrawals, 1);
    EXPECT_EQ(games->cancels, 0) << "no cancel of whatever session is current";
    EXPECT_FALSE(window->currentModalDialog());

    // A loadable game product; a running game refuses it and the user hears why.
    window->menu()->handleProductGame(Value(), Text("dpg_battleship"));
    // Set after the dialog has opened, so the refusal comes from sending and not from opening.
    games->busy = true;
    current<GameRequestModalDialog>(*window)->answer(GameRequestModalDialog::SEND);
    // Still the one offer from before, since the refused one throws before it is recorded; the
    // error text is the thrown message at level 0.
    EXPECT_EQ(games->offers.size(), 1u);
    EXPECT_EQ(lastError(), "showErrorText 0 already running a game");
    EXPECT_FALSE(window->currentModalDialog());
    games->busy = false;
    // The refusal closed the dialog, so a second attempt needs a new one.
    window->menu()->handleProductGame(Value(), Text("dpg_battleship"));
    current<GameRequestModalDialog>(*window)->answer(GameRequestModalDialog::SEND);
    ASSERT_EQ(games->offers.size(), 2u);
    EXPECT_EQ(games->offers[1], std::make_tuple(kBobId, std::string("dpg_battleship"), true, 9));
    // Closing keeps the sent invitation; the own profile invites nobody.
    current<GameRequestModalDialog>(*window)->answer(ProfileModalDialog::CLOSE);
    // Still the one withdrawal from the first dialog: closing after sending takes nothing back.
    EXPECT_EQ(games->withdrawals, 1);
    auto own = open(kOwnId);
    own->menu()->handleGameByType(Text("Memory"));
    EXPECT_FALSE(own->currentModalDialog());
}

}  // namespace
}  // namespace kalvo::profile2test
