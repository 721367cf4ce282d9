// Storing a bought avatar look over loopback: rendering and its answers to the shop, the look made
// the avatar's on the server, the style and configuration stored, and only then the replaced look
// deleted; the paths without rendering; the faults; and ending an action early.
#include <gtest/gtest.h>

#include "callproxy/Contexts.gen.h"
#include "core/builder/PathBuilder.h"
#include "core/external/PostStrategy.h"
#include "core/external/SocialNetworkUtils.h"
#include "core/features/FeatureHost.h"
#include "domain/profile/BaseProfile.gen.h"
#include "framework/avatarShop/view/RenderScreen.h"
#include "module/shopAvatar/AvatarPostPurchaseAction.h"
#include "module/shopAvatar/ShopAvatarClientClasses.gen.h"
#include "module/shopAvatar/ShopAvatarController.h"
#include "platform/ui/resources/ResourceBundle.h"
#include "platform/ui/resources/ResourceManager.h"
#include "support/shops/PostPurchaseFixture.h"
#include "uikit/view/windows/LinkToChangedUserContentDialog.h"

namespace kalvo::shopavatartest {
namespace {

// Three look directories in the own user's folder, differing in the last part. kOld is worn at the
// start, kOther belongs to the second saved style, and kNew is what the renderer reports as its
// upload directory.
const std::string kOld = "/User/000/001/000/Avatars/1600000000000";
const std::string kOther = "/User/000/001/000/Avatars/1650000000000";
const std::string kNew = "/User/000/001/000/Avatars/1700000000000";

// The same directory appears in three forms: bare in delete requests, with "s3:" in front as a
// style's base URI, and as a full URL ending in "/swf" in the profile. This makes the third from
// the first.
std::string avatarDirOf(const std::string& dir) {
    return PathBuilder::buildS3Url(Text(dir)).str() + "/swf";
}

// The configuration name is completed to an object in the own folder: "AvatarConfig" becomes
// "object:/User/000/001/000/AvatarConfig", the URI expected later among the stored objects.
std::shared_ptr<AvatarStyle> style(const char* name, const std::string& base, const char* config) {
    auto s = std::make_shared<AvatarStyle>();
    s->setName(Text(name));
    s->setAvatarBaseUri(Text("s3:" + base));
    s->setAvatarConfigRef(std::make_shared<ObjectRefImpl>(Text(std::string("object:/User/000/001/000/") + config)));
    return s;
}

class AvatarStoring : public PostPurchaseTest {
public:
    // Starts with two saved styles, the first selected and worn, and the templates the store can
    // look up. The action's replaced style is also called "one" and has the same base by default,
    // so it corresponds to the first entry of the description.
    AvatarStoring() {
        auto description = std::make_shared<AvatarDescription>();
        auto list = std::make_shared<ArrayCollection>();
        for (const auto& s : {style("one", kOld, "AvatarConfig"), style("two", kOther, "AvatarConfig2")})
            list->addItem(Value(std::static_pointer_cast<Object>(s)));
        description->setAvatarStyles(list);
        description->setSelectedIndex(0);
        put("object:/User/000/001/000/AvatarDescription", description);
        auto templates = std::make_shared<AvatarSelectedTemplates>();
        templates->setNakedMaleTemplateName(Text("nakedM"));
        templates->setNakedFemaleTemplateName(Text("nakedF"));
        put("object:/Shared/AvatarTemplates/SelectedTemplates", templates);
        wearing(kOld, "");
        // The profile is expected to show this sex after a store.
        config->setSex(AvatarSex::MALE);
    }
    // Sets what the cached own profile wears, which decides whether a store counts as a change. An
    // empty effectSku leaves the effect unset; the pointer itself must not be null, as it is
    // dereferenced.
    void wearing(const std::string& dir, const char* effectSku) {
        auto own = compact(kOwnId, "Own");
        own->setAvatarDir(Text(avatarDirOf(dir)));
        if (*effectSku) own->setAppearanceEffectSku(Text(effectSku));
        host->updateBaseProfileInfo(own);
    }
    std::shared_ptr<IBaseProfileInfo> ownBase() { return host->getBaseProfileInfo(kOwnId); }
    // Puts one effect into the configuration. Its two identifiers go different ways: the sku ends
    // up in the cached profile, while the item id is sent to the server.
    void withEffect(const char* sku, int32_t id) {
        auto product = std::make_shared<ProductImpl>();
        product->setSku(Text(sku));
        auto item = std::make_shared<LineItem>();
        item->setProduct(product);
        // The effect-only store below looks for this id, 77 there, in the arguments of the server
        // call.
        item->itemId()->setId(id);
        item->itemId()->setTag(Text("avatar"));
        auto effects = std::make_shared<ArrayCollection>();
        effects->addItem(Value(std::static_pointer_cast<Object>(item)));
        config->setAppearanceEffect(effects);
    }
    // Every action made in one test gets the same configuration, renderer, controller and
    // responder. What an earlier action or withEffect() left in the configuration is therefore
    // still there for the next one.
    std::shared_ptr<AvatarPostPurchaseAction> action(const std::string& replacedBase = kOld) {
        auto replaced = style("one", replacedBase, "AvatarConfig");
        return std::make_shared<AvatarPostPurchaseAction>(config, renderer, replaced, controller, Text("shopAvatar"),
                                                          shopResponder(), quality());
    }
    // Renders and uploads into the new directory, up to the base-URI call.
    void renderAndUpload(const std::shared_ptr<AvatarPostPurchaseAction>& a) {
        // The renderer only records what it is asked, so its two signals are played here, in their
        // real order. The first brings "hide&block" to the shop, the second starts the call that
        // sets the base URI.
        a->startRendering();
        renderer->signal("renderingComplete", Value(Text(kNew)));
        renderer->signal("uploadComplete", Value(Text(kNew)));
    }
    // Answers pile up over a test, so this looks at the last one. After renderAndUpload() that is
    // "hide&block", which makes the wait real even when earlier actions have already answered. It
    // returns on a fault as well as on a result.
    bool stored() {
        return waitFrames([&] { return !answers().empty() && answers().back() != "hide&block"; });
    }
    // One delete request can carry several paths; they are joined into a flat list in the order
    // they were sent.
    std::vector<std::string> deleted() const {
        std::vector<std::string> out;
        for (const auto& paths : s3.deletes()) out.insert(out.end(), paths.begin(), paths.end());
        return out;
    }

    std::shared_ptr<AvatarConfigImpl> config = std::make_shared<AvatarConfigImpl>();
};

// The full path in order: ask for rendering and upload, answer "hide&block", set the base URI,
// store, answer "result", delete the old directory. The checks between the steps pin down that
// none of them starts early.
TEST_F(AvatarStoring, ARenderedLookIsMadeTheAvatarsStoredAndOnlyThenTheReplacedOneDeleted) {
    // Made as the shop makes it: by name, then set up.
    registerShopAvatar(runtime);
    // Found by its class name, so registerShopAvatar() has to come first; without it there is no
    // such class in the registry.
    const ClassInfo* cls = runtime.classes().findClass(ShopAvatarController::POST_PURCHASE_ACTION_CLASS);
    ASSERT_TRUE(cls);
    // create() gives a general object, and the cast proves that the name leads to this action
    // class. The object is empty until setUp() hands it its parts.
    auto a = std::dynamic_pointer_cast<AvatarPostPurchaseAction>(cls->create());
    ASSERT_TRUE(a);
    a->setUp({.avatarConfig = config,
              .renderer = renderer,
              .avatarStyle = style("one", kOld, "AvatarConfig"),
              .controller = controller,
              .resourceBundle = Text("shopAvatar"),
              .responder = shopResponder()});
    EXPECT_EQ(a->renderScreen()->bundle(), "shopAvatar");
    a->startRendering();
    // Both requests go out at the start: the upload is asked for before any signal says that
    // rendering is complete.
    EXPECT_EQ(renderer->asked, (std::vector<std::string>{"render", "upload"}));
    EXPECT_EQ(calls->of("trackPage"), std::vector<std::string>{"trackPage /Client/Avatarshop/RenderStart"});
    // The call may be logged under either name; the sum demands exactly one of them.
    EXPECT_EQ(calls->of("showSuggestionWindow").size() + calls->of("setShowSuggestionWindow").size(), 1u);
    EXPECT_EQ(calls->count("applyRenderQuality"), 1u);

    // Progress in whole percent, cut; a total of 0 shows 0.
    for (auto [done, total, percent] : {std::tuple{3, 10, 30}, {2, 3, 66}, {5, 0, 0}, {10, 10, 100}}) {
        // 2 of 3 is 66.6 percent and shows as 66, not 67. The pair 5 of 0 makes sure that no
        // division by zero takes place.
        renderer->progress(uint64_t(done), uint64_t(total));
        EXPECT_EQ(a->renderScreen()->avatarRenderProgress(), percent) << done << "/" << total;
    }
    renderer->signal("renderingComplete", Value(Text(kNew)));
    // The shop gets this first answer as soon as rendering is done, without waiting for the upload
    // or the server.
    EXPECT_EQ(answers(), std::vector<std::string>{"hide&block"});
    EXPECT_EQ(world.callCount("ProfileService", "setAvatarBaseUri"), 0) << "uploading goes on";

    renderer->signal("uploadComplete", Value(Text(kNew)));
    EXPECT_TRUE(a->uploadComplete());
    // The upload signal sets off the call, and its arguments can be read once the server has
    // counted it.
    ASSERT_TRUE(wait([&] { return world.callCount("ProfileService", "setAvatarBaseUri") == 1; }));
    const auto sent = world.calls("ProfileService", "setAvatarBaseUri").front().arguments;
    EXPECT_NE(sent.find("s3:" + kNew), std::string::npos) << sent;
    EXPECT_NE(sent.find("true"), std::string::npos) << "the directory changed: " << sent;

    ASSERT_TRUE(stored()) << ::testing::PrintToString(answers());
    EXPECT_EQ(answers(), (std::vector<std::string>{"hide&block", "result"}));
    // The answer carries the style itself, already pointing to the new directory.
    EXPECT_EQ(lastAnswer().as<AvatarStyle>()->avatarBaseUri().str(), "s3:" + kNew);
    // The look is the avatar's: the cached profile, the picture, the configuration.
    EXPECT_EQ(ownBase()->avatarDir().str(), std::string(testing::ProfileService::avatarHost) + kNew + "/swf");
    EXPECT_EQ(config->avatarBaseUri().str(), "s3:" + kNew);
    // Taken over from the configuration, where the fixture's constructor set it.
    EXPECT_EQ(me->avatarSex(), AvatarSex::MALE);
    // One store: the description with the replaced style, and the style's configuration.
    const auto uris = storedUris();
    // Only the replaced style's configuration goes along with the description; "AvatarConfig2" of
    // the other saved style is not written.
    EXPECT_EQ(uris, (std::vector<std::string>{"object:/User/000/001/000/AvatarDescription",
                                              "object:/User/000/001/000/AvatarConfig"}));
    EXPECT_EQ(calls->of("taskCompleted"), std::vector<std::string>{"taskCompleted triggerRenderAvatar"});
    EXPECT_EQ(calls->of("incrementBadge"), std::vector<std::string>{"incrementBadge StyleChange"});
    EXPECT_EQ(calls->of("trackPage").back(), "trackPage /Client/Avatarshop/RenderSuccess");
    // Matches the single applyRenderQuality at the start, so the quality set for rendering does
    // not outlive it.
    EXPECT_EQ(calls->count("discardRenderQuality"), 1u);
    EXPECT_EQ(controller->hasChanges, std::vector<bool>{false});
    EXPECT_FALSE(a->holdsRenderer());
    // Waited for separately, since the deletion follows the answer and need not have arrived
    // together with it.
    ASSERT_TRUE(wait([&] { return !s3.deletes().empty(); }));
    EXPECT_EQ(deleted(), std::vector<std::string>{kOld});
    settle();

    // Gone for good: disposing now cancels nothing.
    a->dispose();
    // Still just "render" and "upload": a finished action has given its renderer back, so
    // disposing it adds no "cancelRender".
    EXPECT_EQ(renderer->asked.size(), 2u);
}

// Runs the full rendering path once per directory. The look is changed and stored in all seven
// cases; what differs is whether the replaced directory may be deleted.
TEST_F(AvatarStoring, TheReplacedLookIsDeletedOnlyWhenItIsAnOwnLookOtherThanTheNewOne) {
    struct Case {
        std::string replaced;
        bool deleted;
    };
    // The path with dots begins like an own look, so comparing beginnings would accept it.
    // Resolved, the three ".." lead from /User/000/001/000/Avatars up to /User/000, and the rest
    // makes it /User/000/002/Avatars/1. FirstRun and Rooms do lie in the own folder, but not under
    // Avatars.
    const Case cases[] = {
        {kOld, true},
        {"/Shared/AvatarTemplates/nakedM", false},
        {"/User/000/001/000/FirstRun/1", false},
        {kNew, false},                                                // the new look itself
        {"/User/000/001/000/Avatars/../../../002/Avatars/1", false},  // climbs out of the own folder
        {"/User/000/002/000/Avatars/1600000000000", false},           // another user's look
        {"/User/000/001/000/Rooms/1", false},                         // not a look
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.replaced);
        // Deletions add up over the loop, so each case is measured by the difference.
        const std::size_t before = deleted().size();
        // The case before left the avatar wearing the new look. Going back to kOld makes the new
        // directory a change again.
        wearing(kOld, "");
        renderAndUpload(action(c.replaced));
        ASSERT_TRUE(stored());
        // The answer comes before the deletion, so counting right after stored() could miss one,
        // and the cases that expect none would prove nothing.
        settle();
        EXPECT_EQ(deleted().size() - before, c.deleted ? 1u : 0u);
    }
}

// storeNewAvatar() is called directly, skipping rendering and upload, so no "hide&block" is
// answered. Three actions follow one another: a new directory, only a new effect, and no change.
TEST_F(AvatarStoring, WithoutRenderingOnlyWhatChangedIsSent) {
    // Another saved style: its own base is stored, and nothing is deleted (it is the new look).
    auto other = action(kOther);
    // The avatar wears kOld, so kOther is a change of directory. The action's replaced style has
    // the base kOther as well, which is why the look just put on is not deleted.
    other->storeNewAvatar(Text("s3:" + kOther));
    ASSERT_TRUE(stored());
    EXPECT_EQ(answers(), std::vector<std::string>{"result"});
    EXPECT_EQ(ownBase()->avatarDir().str(), std::string(testing::ProfileService::avatarHost) + kOther + "/swf");

    // Only the appearance effect: the directory flag is false, the directory stays.
    wearing(kOld, "");
    withEffect("appear1", 77);
    auto effect = action();
    effect->storeNewAvatar(Text("s3:" + kOld));
    // stored() would be true at once here, because the last answer is still the "result" of the
    // first action. The number of answers shows the second one arriving.
    ASSERT_TRUE(waitFrames([&] { return answers().size() == 2; }));
    const auto sent = world.calls("ProfileService", "setAvatarBaseUri").back().arguments;
    EXPECT_NE(sent.find("false"), std::string::npos) << sent;
    EXPECT_NE(sent.find("77"), std::string::npos) << "the bought effect's item: " << sent;
    EXPECT_EQ(ownBase()->avatarDir().str(), avatarDirOf(kOld));
    EXPECT_EQ(ownBase()->appearanceEffectSku(), "appear1");

    // Nothing changed: null at once, no call.
    const int calls = world.callCount("ProfileService", "setAvatarBaseUri");
    auto same = action();
    // The configuration still holds the effect "appear1", and since the second action the profile
    // wears it too. With the directory also unchanged, nothing is left to send.
    same->storeNewAvatar(Text("s3:" + kOld));
    // Read without waiting: with no server call to make, the action answers before
    // storeNewAvatar() returns.
    EXPECT_EQ(answers().back(), "result");
    EXPECT_TRUE(lastAnswer().isNull());
    EXPECT_EQ(world.callCount("ProfileService", "setAvatarBaseUri"), calls);
    settle();
    // Covers all three actions; settle() before it gives a late deletion time to show up.
    EXPECT_TRUE(s3.deletes().empty());
}

// One fault for each stage: two kinds of failed upload, the refused base URI and the refused
// store. All of them answer "hide&block" and then a fault, and none deletes the old look,
// completes the task or reports to the controller.
TEST_F(AvatarStoring, FaultsEndThePurchaseHandlingAndLeaveTheOldLook) {
    struct Case {
        const char* name;
        // Takes the fixture as an argument because the table's lambdas capture nothing; each one
        // plays its case up to the failure.
        std::function<void(AvatarStoring&, const std::shared_ptr<AvatarPostPurchaseAction>&)> run;
        std::vector<std::string> answers;
        // Null where the table expects no particular entry; the comparison is then left out.
        const char* shown;  // the error manager's entry, if any
    };
    const Case cases[] = {
        {"upload failed",
         [](AvatarStoring& t, const auto& a) {
             a->startRendering();
             t.renderer->signal("renderingComplete");
             t.renderer->signal("uploadFailed", Value(Text("disk full")));
         },
         {"hide&block", "fault"},
         "showErrorText 10 disk full Avatar Upload Error true null  null"},
        {"upload operation failed",
         [](AvatarStoring& t, const auto& a) {
             a->startRendering();
             t.renderer->signal("renderingComplete");
             t.renderer->signal("uploadOperationFailed", Value(Text("broken")));
         },
         {"hide&block", "fault"},
         nullptr},
        {"base refused",
         [](AvatarStoring& t, const auto& a) {
             // Scripts are tied to the number of a call, counted over the whole test. The count so
             // far plus one is the next call, whatever the earlier cases have sent.
             t.world.script("ProfileService", "setAvatarBaseUri",
                            t.world.callCount("ProfileService", "setAvatarBaseUri") + 1,
                            WorldReply::failure("IllegalState.refused", "refused"));
             t.renderAndUpload(a);
         },
         {"hide&block", "fault IllegalState.refused"},
         "showErrorText 500 Error setting avatar refused null true null  null"},
        {"store refused",
         [](AvatarStoring& t, const auto& a) {
             // Fails one step later: the server has already accepted the new base URI when the
             // store is refused. The old directory must be kept even then.
             t.world.script("ObjectRepository", "store", t.world.callCount("ObjectRepository", "store") + 1,
                            WorldReply::failure("IllegalState.storeFailed", "no room"));
             t.renderAndUpload(a);
         },
         {"hide&block", "fault IllegalState.storeFailed"},
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Answers are not cleared between cases, so this marks where the current case begins. The
        // call log, in contrast, is emptied.
        auto heardBefore = answers().size();
        calls->clear();
        // Puts the old look back on, so that the new directory counts as a change in each case.
        wearing(kOld, "");
        auto a = action();
        c.run(*this, a);
        ASSERT_TRUE(waitFrames([&] { return answers().size() == heardBefore + c.answers.size(); }));
        // Lets late answers and deletions arrive, so that one answer too many would show in the
        // comparison below.
        settle();
        const std::vector<std::string> got(answers().begin() + long(heardBefore), answers().end());
        EXPECT_EQ(got, c.answers);
        if (c.shown) {
            EXPECT_EQ(calls->of("showErrorText"), std::vector<std::string>{c.shown});
        }
        EXPECT_TRUE(s3.deletes().empty()) << "the old look stays";
        EXPECT_TRUE(calls->of("taskCompleted").empty());
        // Not emptied between the cases: it stays empty through all four, while a successful store
        // adds one false.
        EXPECT_TRUE(controller->hasChanges.empty());
    }
}

// What disposing does depends on the stage: during rendering it cancels the job and silences the
// action, but once the base URI is on its way to the server, the store is carried through to its
// answer.
TEST_F(AvatarStoring, EndingEarlyCancelsTheRenderButNeverAStoreUnderWay) {
    // While rendering: the job goes, with its uploaded files.
    auto rendering = action();
    rendering->startRendering();
    rendering->dispose();
    EXPECT_EQ(renderer->asked.back(), "cancelRender delete");
    EXPECT_FALSE(rendering->holdsRenderer());
    // A signal that comes late, after the cancel. It must not bring the "hide&block" that it would
    // otherwise cause.
    renderer->signal("renderingComplete");
    EXPECT_TRUE(answers().empty()) << "a cancelled action hears nothing more";

    // While the base is being set: the renderer stays, the reply still stores and answers.
    renderer->asked.clear();
    auto storing = action();
    // The next call gets its usual reply, but held back under the name "base" until release().
    // That keeps the action in the middle of saving while it is disposed.
    world.script("ProfileService", "setAvatarBaseUri", world.callCount("ProfileService", "setAvatarBaseUri") + 1,
                 WorldReply::asUsual().held("base"));
    renderAndUpload(storing);
    ASSERT_TRUE(wait([&] { return world.callCount("ProfileService", "setAvatarBaseUri") == 1; }));
    EXPECT_TRUE(storing->isSavingBaseUri());
    storing->dispose();
    // No "cancelRender" was added: the uploaded files are the look being stored, and "cancelRender
    // delete" would take them away.
    EXPECT_EQ(renderer->asked, (std::vector<std::string>{"render", "upload"}));
    // The screen goes at once, although the action itself works on in the background.
    EXPECT_FALSE(storing->renderScreen());
    world.release("base");
    // The last answer is still "hide&block" at this point, so this waits for the real end of the
    // store.
    ASSERT_TRUE(stored());
    EXPECT_EQ(answers().back(), "result");
    // The renderer is given up after all, but by the finished store and not by dispose().
    EXPECT_FALSE(storing->holdsRenderer());
}

// A connected network to post to, which the shared look's dialog needs.
class ConnectedNetwork : public Recording<ISocialNetworkController> {
public:
    bool isConnectAvailable() override { return true; }
    Text internalAbbr() override { return Text("FB"); }
    // Gives a strategy for whichever kind of post is asked for; the second argument is not used.
    std::shared_ptr<PostStrategy> getPostStrategy(std::shared_ptr<WallPostType> kind, Text) override {
        return std::make_shared<PostStrategy>(std::move(kind));
    }
};

// "com.kalvo::GuiManager": the share dialogs it is given.
class ShareDialogs : public ControllerMediator, public Recording<IGuiManager> {
public:
    Text getMediatorName() const override { return Text("ShareDialogs"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IGuiManager::desc}; }
    void initialize() override {}
    void dispose() override {}
    void addModalDialog(std::shared_ptr<platform::IFlexDisplayObject> dialog, bool, bool, bool, bool) override {
        // A dialog of another class is kept as a null pointer, so it still counts in the list.
        // That is why the test checks both the number of dialogs and that the first one is not
        // null.
        shown.push_back(std::dynamic_pointer_cast<LinkToChangedUserContentDialog>(dialog));
    }
    void removeModalDialog(std::shared_ptr<platform::IFlexDisplayObject>) override {}
    std::vector<std::shared_ptr<LinkToChangedUserContentDialog>> shown;
};

// A client of a partner network's affiliate.
class PartnerLocales : public ControllerMediator, public Recording<IKalvoResourceManager> {
public:
    Text getMediatorName() const override { return Text("PartnerLocales"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override {
        return {&IKalvoResourceManager::desc};
    }
    void initialize() override {}
    void dispose() override {}
    // The toolbar keys set in the test below begin with the same partner name as this affiliate.
    Text affiliate() override { return Text("dorvas_de"); }
};

// The stored look is offered for sharing; each close of that dialog posts the partner activity to
// the profile service, which the action sends, not the dialog.
TEST_F(AvatarStoring, EachCloseOfTheShareDialogPostsThePartnerActivityToTheProfileService) {
    // Features, network, dialogs, locale and texts are all in place before the store, because the
    // share dialog comes up as part of it.
    features::enable(features::facebookIntegration);
    features::enable(features::postToSocialNetwork);
    SocialNetworkUtils::addSocialNetworkController(std::make_shared<ConnectedNetwork>(), features::facebookIntegration);
    auto dialogs = std::make_shared<ShareDialogs>();
    // The fixture's GUI manager context has to go before another is created under the same name.
    // The new one has two members: a recorder for the quality calls and the one that collects the
    // dialogs.
    facade->deleteContext(contexts::GuiManager);
    facade->createContext(contexts::GuiManager, Text(), {},
                          {std::make_shared<RecordingMember<IQualityController>>("GuiManager", calls), dialogs});
    facade->createContext(contexts::ResourceManager, Text(), {}, {std::make_shared<PartnerLocales>()});
    auto toolbar = std::make_shared<ResourceBundle>(Text("en_US"), Text("toolbar"));
    // Title and text are the two arguments of the posted activity, in this order.
    toolbar->set(Text("dorvasActivityAvatarTitle"), Value("New look"));
    toolbar->set(Text("dorvasActivityAvatar"), Value("See my new avatar"));
    ResourceManager::getInstance().addResourceBundle(toolbar);

    // The action is a temporary, and the test keeps no pointer to it. The store under way and the
    // posts after each close have to manage without one held here.
    renderAndUpload(action());
    ASSERT_TRUE(stored()) << ::testing::PrintToString(answers());
    ASSERT_EQ(dialogs->shown.size(), 1u);
    auto dialog = dialogs->shown.front();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->publishTarget(), "avatar");
    // Waiting for the first post before closing again lets the counts 1 and 2 belong to one close
    // each.
    dialog->close();
    ASSERT_TRUE(wait([&] { return world.callCount("ProfileService", "postDorvasActivity") == 1; }));
    // The list of dialogs keeps this one alive, so it can be closed again. The second close posts
    // the same title and text once more; the activity is not limited to one post.
    dialog->close();
    ASSERT_TRUE(wait([&] { return world.callCount("ProfileService", "postDorvasActivity") == 2; }));
    EXPECT_EQ(
        profiles.requests("postDorvasActivity"),
        (std::vector<std::vector<std::string>>{{"New look", "See my new avatar"}, {"New look", "See my new avatar"}}));
    settle();
}

}  // namespace
}  // namespace kalvo::shopavatartest
