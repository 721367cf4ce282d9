// Storing a bought pet look over loopback: the look made the pet's on the server, its
// configuration stored under the own pets' folder, and only then the replaced look deleted; the
// looks that are never deleted, the unchanged look, and a pet that is not the user's.
#include <gtest/gtest.h>

#include "callproxy/Contexts.gen.h"
#include "core/builder/PathBuilder.h"
#include "core/features/FeatureHost.h"
#include "core/vm/Application.h"
#include "core/vm/KalvoVMGlobals.h"
#include "domain/profile/SocialNetwork.gen.h"
#include "framework/avatarShop/controller/PetPostPurchaseAction.h"
#include "framework/avatarShop/view/RenderScreen.h"
#include "support/RecordingPageHost.h"
#include "support/shops/PostPurchaseFixture.h"
#include "uikit/view/windows/FacebookPostDialog.h"

namespace kalvo::shopavatartest {
namespace {

// Builds a PetPostPurchaseAction for a pet with a chosen old look and either drives it through the
// recorded renderer's signals or calls storeNewAvatar directly. The outcome is read from what the
// base fixture records: the shop's answers, the server calls, the S3 deletes and the page
// tracking. Answers arrive over frames, so a test first waits for a number of answers and then
// settles, so that late work can still show up. The old and the new look are sibling folders under
// kPets.
const std::string kPets = "/User/000/001/000/Pets";
const std::string kOldPet = kPets + "/1600000000000";
const std::string kNewPet = kPets + "/1700000000000";

// A look has two forms here: the storage path behind "s3:", and this public address, which is what
// a pet profile carries.
std::string publicUrl(const std::string& dir) {
    return PathBuilder::buildS3Url(Text(dir)).str();
}

class PetStoring : public PostPurchaseTest {
public:
    PetStoring() {
        // The deletion takes its folder from this ticket, so the ticket has to point at the folder
        // that holds both looks.
        renderer->ticket->setPath(Text(kPets));
        // This server answers with the public address of the new look, whatever the pet.
        world.replaceHandler("ProfileService", "setPetBaseUri",
                             [](const WorldCall&) { return WorldReply::ok(Value(Text(publicUrl(kNewPet)))); });
    }
    // The pet is new on each call while config and renderer are shared within a test, so a look
    // stored by one action never becomes the old look of the next.
    std::shared_ptr<PetPostPurchaseAction> action(const std::string& petId, const std::string& oldDir) {
        auto pet = std::make_shared<BasePetProfile>();
        pet->setProfileId(Text(petId));
        pet->setName(Text("Rex"));
        pet->setAvatarDir(Text(oldDir));
        auto a = std::make_shared<PetPostPurchaseAction>(config, renderer, controller, shopResponder(), quality());
        a->setPetProfile(pet);
        return a;
    }
    // Waits for at least count answers; a surplus answer ends the wait too and shows up when the
    // answers themselves are compared.
    bool answered(std::size_t count) {
        return waitFrames([&] { return answers().size() >= count; });
    }
    // Joins the path lists of all delete requests into one, in the order sent: {{a, b}, {c}}
    // becomes a, b, c.
    std::vector<std::string> deleted() const {
        std::vector<std::string> out;
        for (const auto& paths : s3.deletes()) out.insert(out.end(), paths.begin(), paths.end());
        return out;
    }

    std::shared_ptr<AvatarConfigImpl> config = std::make_shared<AvatarConfigImpl>();
};

TEST_F(PetStoring, ARenderedLookIsMadeThePetsStoredAndOnlyThenTheReplacedOneDeleted) {
    auto a = action("1000-42", publicUrl(kOldPet));
    EXPECT_EQ(a->renderScreen()->petName(), "Rex");
    a->startRendering();
    // Both requests go out at once, before the renderer has signalled anything.
    EXPECT_EQ(renderer->asked, (std::vector<std::string>{"render", "upload"}));
    EXPECT_EQ(calls->of("trackPage"), std::vector<std::string>{"trackPage /Client/Petshop/RenderStart"});
    renderer->signal("renderingComplete", Value(Text(kNewPet)));
    // Checked without running frames: the first answer comes directly with the render signal, the
    // second has to wait for the server.
    EXPECT_EQ(answers(), std::vector<std::string>{"hide&block"});
    renderer->signal("uploadComplete", Value(Text(kNewPet)));
    ASSERT_TRUE(answered(2)) << ::testing::PrintToString(answers());
    EXPECT_EQ(answers(), (std::vector<std::string>{"hide&block", "result"}));

    // The new look is sent in its "s3:" form. The pet takes over the public address that the
    // server answers with, while the configuration keeps the "s3:" form.
    const auto sent = world.calls("ProfileService", "setPetBaseUri").front().arguments;
    EXPECT_NE(sent.find("1000-42"), std::string::npos) << sent;
    EXPECT_NE(sent.find("s3:" + kNewPet), std::string::npos) << sent;
    EXPECT_EQ(a->petProfile()->avatarDir().str(), publicUrl(kNewPet));
    EXPECT_EQ(config->avatarBaseUri().str(), "s3:" + kNewPet);
    // The object is named after the pet's id and not after the look's folder, so the name does not
    // change with the look.
    EXPECT_EQ(storedUris(), std::vector<std::string>{"object:/User/000/001/000/Pets/1000-42"});
    // The ticket's folder and the replaced look's own name.
    ASSERT_TRUE(wait([&] { return !s3.deletes().empty(); }));
    // The ticket's folder plus 1600000000000, the last part of the old public address, gives
    // exactly kOldPet.
    EXPECT_EQ(deleted(), std::vector<std::string>{kOldPet});
    // One entry, false: the change mark is cleared once and never set.
    EXPECT_EQ(controller->hasChanges, std::vector<bool>{false});
    EXPECT_EQ(calls->of("trackPage").back(), "trackPage /Client/Petshop/RenderSuccess");
    settle();
}

// Skips the renderer by calling storeNewAvatar itself, so one answer per case is expected and no
// "hide&block".
TEST_F(PetStoring, WhatIsStoredAndDeletedDependsOnTheOldLookAndThePet) {
    struct Case {
        const char* name;
        std::string petId;
        std::string oldDir;
        std::string answer;  // the shop's last answer
        bool baseSet;
        bool deleted;
    };
    // The shared look lies outside the own pets' folder, so the pet changes but nothing is
    // deleted. An old look equal to the new one still answers "result", without a server call. The
    // user is 1000, so 2000-42 belongs to someone else; 1000-../42 has the right owner in front,
    // yet what follows would alter the storage path.
    const Case cases[] = {
        {"a shared look stays", "1000-42", publicUrl("/Shared/Pets/dog"), "result", true, false},
        {"the unchanged look is not sent", "1000-42", publicUrl(kNewPet), "result", false, false},
        {"another user's pet", "2000-42", publicUrl(kOldPet), "fault IllegalState.notAnOwnPet", false, false},
        {"a made-up pet id", "1000-../42", publicUrl(kOldPet), "fault IllegalState.notAnOwnPet", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The recordings run on through all cases, so each case is judged by the difference to the
        // counts taken here.
        const std::size_t heard = answers().size();
        const int before = world.callCount("ProfileService", "setPetBaseUri");
        const std::size_t deletes = deleted().size();
        auto a = action(c.petId, c.oldDir);
        a->storeNewAvatar(Text("s3:" + kNewPet));
        ASSERT_TRUE(answered(heard + 1));
        // That nothing was deleted can only be told once pending work has run.
        settle();
        EXPECT_EQ(answers().back(), c.answer);
        EXPECT_EQ(world.callCount("ProfileService", "setPetBaseUri") - before, c.baseSet ? 1 : 0);
        EXPECT_EQ(deleted().size() - deletes, c.deleted ? 1u : 0u);
    }
}

// The fault takes the place of "result" as the second answer. The old look must survive, since the
// new one has no stored configuration, and the change mark is left untouched.
TEST_F(PetStoring, AStoreFaultLeavesTheOldLook) {
    world.script("ObjectRepository", "store", 1, WorldReply::failure("IllegalState.storeFailed", "no room"));
    auto a = action("1000-42", publicUrl(kOldPet));
    a->startRendering();
    renderer->signal("renderingComplete", Value(Text(kNewPet)));
    renderer->signal("uploadComplete", Value(Text(kNewPet)));
    ASSERT_TRUE(answered(2));
    settle();
    EXPECT_EQ(answers(), (std::vector<std::string>{"hide&block", "fault IllegalState.storeFailed"}));
    EXPECT_TRUE(s3.deletes().empty());
    EXPECT_TRUE(controller->hasChanges.empty());
}

// "com.kalvo::GuiManager": the quality control recorded, and the modal dialogs it is given.
class Dialogs : public ControllerMediator, public Recording<IGuiManager> {
public:
    Text getMediatorName() const override { return Text("Dialogs"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IGuiManager::desc}; }
    void initialize() override {}
    void dispose() override {}
    // A dialog of another type is kept as a null entry: it still counts in the size, which is why
    // the test also checks that the entry is set.
    void addModalDialog(std::shared_ptr<platform::IFlexDisplayObject> dialog, bool, bool, bool, bool) override {
        shown.push_back(std::dynamic_pointer_cast<FacebookPostDialog>(dialog));
    }
    std::vector<std::shared_ptr<FacebookPostDialog>> shown;
};

TEST_F(PetStoring, AStoredLookIsOfferedForAFacebookPostWhenThePageReachesFacebook) {
    auto dialogs = std::make_shared<Dialogs>();
    // The context is replaced by one that holds both the quality control and the dialog recorder.
    facade->deleteContext(contexts::GuiManager);
    facade->createContext(contexts::GuiManager, Text(), {},
                          {std::make_shared<RecordingMember<IQualityController>>("GuiManager", calls), dialogs});
    auto page = std::make_shared<testing::RecordingPageHost>();
    auto app =
        std::make_shared<Application>(std::make_shared<platform::Stage>(), std::map<std::string, std::string>{}, page);
    auto globals = KalvoVMGlobals::create(app, app->systemManager(), user);
    // The unreachable round must come first: shown is never emptied, so a dialog from an earlier
    // round would be counted in it.
    for (const bool reachable : {false, true}) {
        SCOPED_TRACE(reachable);
        if (reachable)
            features::enable(features::facebookIntegration);
        else
            features::disable(features::facebookIntegration);
        const std::size_t heard = answers().size();
        auto a = action("1000-42", publicUrl(kOldPet));
        a->storeNewAvatar(Text("s3:" + kNewPet));
        ASSERT_TRUE(answered(heard + 1));
        EXPECT_EQ(dialogs->shown.size(), reachable ? 1u : 0u);
    }
    ASSERT_TRUE(dialogs->shown.front());
    const auto& dialog = *dialogs->shown.front();
    const auto& provider = dialog.facebookPostResourceProvider();
    ASSERT_TRUE(provider);
    EXPECT_EQ(provider->facebookQueryString(), "partnerId=~1000&CampaignID=PET_FB");
    // The picture uses the public address of the new look, although the action was given the "s3:"
    // form.
    EXPECT_EQ(provider->facebookImageUrl().str(), publicUrl(kNewPet) + "/thumb/preview_150.png");
    EXPECT_EQ(provider->facebookDescription(), "Want your own Kalvo Pet? Get one now!");
    EXPECT_EQ(provider->trackingCode(), "/JS/FBPost/PetRender/");
    // The dialog shows the very image that the post will carry.
    EXPECT_TRUE(strictEquals(dialog.imageSource(), Value(provider->facebookImageUrl())));
    EXPECT_EQ(page->calls.back().function, "fb_connectStatus");
    EXPECT_EQ(calls->of("trackPage").back(), "trackPage /Client/Petshop/RenderSuccess");
    const auto pages = calls->of("trackPage");
    // Counted over both rounds, so the unreachable round tracked no post.
    EXPECT_EQ(std::count(pages.begin(), pages.end(), "trackPage /Client/FBPost/PetRender"), 1);
    settle();
}

}  // namespace
}  // namespace kalvo::shopavatartest
