/*
 * Tests the share dialog against a small client made of a test stage, a facade with four contexts
 * and fakes that record what the dialog asks for. show() builds a dialog for one publish target
 * and puts it on the stage. The tests then click its buttons or call its methods and read the
 * records: posted for partner activities, gui->removed for closed dialogs and world->changes for
 * room changes. The fake gui manager takes nothing off the stage, so a closed dialog stays there
 * until the test removes it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/GeneratedCallProxy.h"
#include "callproxy/ProxyRepository.h"
#include "callproxy/TypeBridge.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "core/external/PostStrategy.h"
#include "core/user/UserHost.h"
#include "domain/profile/MyProfileInfoImpl.h"
#include "domain/profile/ProfileInfo.gen.h"
#include "domain/profile/SocialNetwork.gen.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Clipboard.h"
#include "platform/display/MouseEvent.h"
#include "platform/ui/resources/ResourceBundle.h"
#include "platform/ui/resources/ResourceManager.h"
#include "runtime/mvc/ControllerMediator.h"
#include "runtime/mvc/KalvoFacade.h"
#include "support/ui/ContextsKitHost.h"
#include "support/ui/UITestStage.h"
#include "uikit/ClientTypeBridges.h"
#include "uikit/controller/ShareDialogHost.h"
#include "uikit/view/windows/LinkToChangedUserContentDialog.h"

namespace kalvo {
namespace {

using testing::UITestStage;

// Answers any launch parameter with an empty text; it is there because the facade is built with a
// parameter source.
class NoParameters : public ILaunchParameters {
public:
    Text parameter(std::string_view) const override { return Text(); }
};

// A user with just a profile and a current room. The Unbuilt base implements the rest of
// IUserData, which is why the class can be created with two overrides.
class SignedOnUser : public IUserData::Unbuilt {
public:
    explicit SignedOnUser(std::shared_ptr<MyProfileInfoImpl> profile) : profile_(std::move(profile)) {}
    std::shared_ptr<IMyProfileInfo> profile() override { return profile_; }
    // Closing a dialog for a room asks for this room again, so the expected room change further
    // down begins with it.
    Text currentRoom() override { return Text("ur:1001:3"); }

private:
    std::shared_ptr<MyProfileInfoImpl> profile_;
};

// affiliateName is public and read on each call, so a test can switch the affiliate between two
// dialogs without building a new context.
class Locales : public ControllerMediator, public IKalvoResourceManager::Unbuilt {
public:
    Text getMediatorName() const override { return Text("KalvoResourceManager"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override {
        return {&IKalvoResourceManager::desc};
    }
    void initialize() override {}
    void dispose() override {}
    Text affiliate() override { return affiliateName; }
    Text affiliateName{"kalvo"};
};

class Gui : public ControllerMediator, public IGuiManager::Unbuilt {
public:
    Text getMediatorName() const override { return Text("GuiManager"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IGuiManager::desc}; }
    void initialize() override {}
    void dispose() override {}
    void removeModalDialog(std::shared_ptr<platform::IFlexDisplayObject> dialog) override {
        // A dynamic_cast to void gives the address of the whole object, whichever base the
        // interface pointer refers to, so an entry can be compared with dialog.get(). The address
        // alone is stored and does not keep the dialog alive.
        removed.push_back(dynamic_cast<const void*>(dialog.get()));
    }
    std::vector<const void*> removed;
};

class World : public ControllerMediator, public IWorldController::Unbuilt {
public:
    Text getMediatorName() const override { return Text("WorldController"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IWorldController::desc}; }
    void initialize() override {}
    void dispose() override {}
    void requestRoomChange(Text room, bool ignoreWalkLock, bool forceCycle, bool sendNoLeave,
                           bool sendLeaveFromController, bool ignoreCachedInstance) override {
        // Writes the five flags as digits in parameter order, so one string comparison checks the
        // room and all of them.
        auto flag = [](bool b) { return b ? "1" : "0"; };
        changes.push_back(room.str() + " " + flag(ignoreWalkLock) + flag(forceCycle) + flag(sendNoLeave) +
                          flag(sendLeaveFromController) + flag(ignoreCachedInstance));
    }
    std::vector<std::string> changes;
};

// Counts the starts instead of posting anything, and expects the dialog to pass no parameters.
class CountingPost : public PostStrategy {
public:
    CountingPost() : PostStrategy(nullptr) {}
    void startPosting(const std::shared_ptr<Object>& parameters) override {
        EXPECT_EQ(parameters, nullptr);
        ++started;
    }
    int started = 0;
};

class ShareDialogTest : public ::testing::Test {
protected:
    // The members below are already built when this body runs. The profile gets its link and the
    // user host its user before the contexts are created, so a dialog finds everything in place.
    ShareDialogTest() {
        registerClientTypeBridges(TypeBridges::of(ui.runtime()));
        kitHost = testing::ContextsKitHost::install();
        auto toolbar = std::make_shared<ResourceBundle>(Text("en_US"), Text("toolbar"));
        // Each text is its own key with T: in front, so an expected string names the resource it
        // came from.
        for (const char* key :
             {"dorvasActivityRoomTitle", "dorvasActivityRoom", "dorvasActivityAvatarTitle", "dorvasActivityAvatar"})
            toolbar->set(Text(key), Value(Text(std::string("T:") + key)));
        ResourceManager::getInstance().addResourceBundle(toolbar);
        auto links = std::make_shared<MyLinkInfo>();
        links->setVanityLink(Text("http://k.test/ann"));
        profile->setLinkInfo(links);
        auto host = std::make_shared<UserHost>();
        host->setAuthUser(std::make_shared<SignedOnUser>(profile));
        facade->createContext(contexts::User, Text(), {}, {host});
        facade->createContext(contexts::ResourceManager, Text(), {}, {locales});
        facade->createContext(contexts::GuiManager, Text(), {}, {gui});
        facade->createContext(contexts::WorldBus, Text(), {}, {world});
    }

    // The dialog as its openers show it: they post the partner activity for it.
    LinkToChangedUserContentDialogPtr show(const char* target, bool posts = true) {
        auto dialog = std::make_shared<LinkToChangedUserContentDialog>(clientShareDialogHost());
        dialog->setPublishTarget(Text(target));
        dialog->setResourceProvider(provider);
        // With posts off the callback stays unset, which is the case of an opener that posts
        // nothing.
        if (posts)
            dialog->setPartnerActivityPost(
                [this](const Text& title, const Text& text) { posted.push_back(title.str() + "|" + text.str()); });
        ui.add(dialog);
        ui.validate();
        return dialog;
    }

    UITestStage ui{500, 400};
    std::shared_ptr<testing::ContextsKitHost> kitHost;
    // Declared before the facade, so that it exists when the facade is built and is destroyed
    // after it.
    std::unique_ptr<ProxyRepository> repository = std::make_unique<ProxyRepository>(&GeneratedCallProxy::make);
    std::unique_ptr<KalvoFacade> facade = std::make_unique<KalvoFacade>(std::make_shared<NoParameters>(), Value(), 0);
    std::shared_ptr<MyProfileInfoImpl> profile = std::make_shared<MyProfileInfoImpl>();
    // The partner activities posted: title and text of each.
    std::vector<std::string> posted;
    std::shared_ptr<Locales> locales = std::make_shared<Locales>();
    std::shared_ptr<Gui> gui = std::make_shared<Gui>();
    std::shared_ptr<World> world = std::make_shared<World>();
    std::shared_ptr<LinkToChangedUserContentResourceProvider> provider =
        std::make_shared<LinkToChangedUserContentResourceProvider>();
};

TEST_F(ShareDialogTest, CopyPutsTheEditedLinkOnTheClipboard) {
    auto dialog = show("avatar");
    EXPECT_EQ(dialog->width(), 480);
    EXPECT_EQ(dialog->height(), 360);
    EXPECT_EQ(dialog->vanityLink(), Text("http://k.test/ann")) << "the own public link";
    auto& field = *dialog->linkField();
    EXPECT_EQ(field.text(), Text("http://k.test/ann"));
    EXPECT_EQ(field.name(), Text("LinkToChangedUserContentCanvasVanityLink"));
    field.setFocus();
    ui.key(35);  // end
    // The edit makes the field differ from vanityLink(), so the clipboard check can tell which of
    // the two was copied.
    ui.type("/2");
    ASSERT_EQ(field.text(), Text("http://k.test/ann/2"));
    auto& copy = *dialog->copyButton();
    Point c = copy.localToGlobal(Point{copy.width() / 2, copy.height() / 2});
    ui.click(c.x, c.y);
    EXPECT_EQ(Clipboard::current()->text(), Text("http://k.test/ann/2"));
}

TEST_F(ShareDialogTest, PostStartsTheStrategyOnceAndCloses) {
    auto dialog = show("avatar");
    auto strategy = std::make_shared<CountingPost>();
    dialog->setPostStrategy(strategy);
    ui.validate();
    EXPECT_FALSE(dialog->postButton()->visible()) << "no social network to post to";
    // Called directly, because the hidden button cannot be clicked.
    dialog->post();
    EXPECT_EQ(strategy->started, 1);
    // Comparing the whole list also shows that posting closes the dialog just once.
    EXPECT_EQ(gui->removed, (std::vector<const void*>{dialog.get()}));
}

TEST_F(ShareDialogTest, ClosingPostsThePartnerActivityOnlyForDorvasAffiliates) {
    struct Case {
        const char* affiliate;
        const char* target;
        std::vector<std::string> posted;
    };
    // The affiliate has to begin with dorvas: dorvas_fr counts, mydorvas does not. The target
    // matters as well, since roomView posts nothing even for a matching affiliate.
    const Case cases[] = {
        {"dorvas", "avatar", {"T:dorvasActivityAvatarTitle|T:dorvasActivityAvatar"}},
        {"dorvas_fr", "room", {"T:dorvasActivityRoomTitle|T:dorvasActivityRoom"}},
        {"mydorvas", "avatar", {}},
        {"dorvas", "roomView", {}},
        {"kalvo", "room", {}},
    };
    for (const auto& c : cases) {
        // The record belongs to the fixture and would otherwise still hold the previous row's
        // activity.
        posted.clear();
        locales->affiliateName = Text(c.affiliate);
        auto dialog = show(c.target);
        auto& close = *dialog->closeButton();
        Point p = close.localToGlobal(Point{close.width() / 2, close.height() / 2});
        ui.click(p.x, p.y);
        EXPECT_EQ(posted, c.posted) << c.affiliate << " " << c.target;
        EXPECT_EQ(gui->removed.back(), dialog.get());
        // Otherwise the next row's dialog would share the stage with this one.
        ui.stage().removeChild(dialog);
    }
    // Without an opener to post it the dialog closes all the same.
    posted.clear();
    locales->affiliateName = Text("dorvas");
    auto dialog = show("avatar", false);
    dialog->close();
    EXPECT_TRUE(posted.empty());
    EXPECT_EQ(gui->removed.back(), dialog.get());
}

TEST_F(ShareDialogTest, ClosingARoomReentersTheCurrentRoomAndARoomViewChangesNoRoom) {
    show("roomView")->close();
    EXPECT_TRUE(world->changes.empty());
    auto dialog = show("room");
    dialog->close();
    // The digits 11010 mean that ignoreWalkLock, forceCycle and sendLeaveFromController are set,
    // while sendNoLeave and ignoreCachedInstance are not.
    EXPECT_EQ(world->changes, (std::vector<std::string>{"ur:1001:3 11010"}));
    // Dispatched on the button itself, so no stage position is needed. The dialog is already
    // closed once, yet it asks for the room a second time.
    dialog->cancelButton()->dispatchEvent(std::make_shared<MouseEvent>(Text(MouseEvent::CLICK)));
    EXPECT_EQ(world->changes.size(), 2u) << "every close";
}

TEST_F(ShareDialogTest, TheRoomSnapshotIsFreedAndTheAvatarThumbnailKept) {
    for (bool dispose : {true, false}) {
        // The test holds its own pointer to the pixels, so they can still be read after the dialog
        // has closed: 0 if the bitmap was disposed of, the original 0xFF336699 if it was kept.
        auto pixels = std::make_shared<BitmapData>(4, 4, false, 0xFF336699);
        provider->setBitmap(Value(std::static_pointer_cast<Object>(std::make_shared<Bitmap>(pixels))));
        // The provider is shared by both rounds, so the flag is set each time, and before the
        // dialog is shown.
        provider->setDisposeBitmapOnExit(dispose);
        show(dispose ? "room" : "avatar")->close();
        EXPECT_EQ(pixels->getPixel32(1, 1), dispose ? 0u : 0xFF336699u) << dispose;
    }
}

}  // namespace
}  // namespace kalvo
