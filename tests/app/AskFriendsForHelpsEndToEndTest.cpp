// A functional item in Smalla's own room that waits for Helps: its enable dialog asks her friends.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "OwnRoomFixture.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "domain/profile/Friends.gen.h"
#include "module/friends/controller/ask/AskFriendsMediator.h"
#include "module/friends/model/AskFriendInfo.h"
#include "module/friends/view/ask/AskFriendProfileRenderer.h"
#include "module/friends/view/ask/AskFriendsWindow.h"
#include "module/world2/hlo/controller/HLOClickMediators.h"
#include "module/world2/hlo/controller/HLOManager.h"
#include "platform/ui/controls/Button.h"
#include "runtime/mvc/IProxy.h"
#include "support/client/WorldClient.h"
#include "support/smallworld/FriendsHelpItem.h"
#include "support/ui/Named.h"
#include "support/world/services/ProfileService.h"
#include "uikit/view/controls/TileList.h"

namespace kalvo::app {
namespace {

using testing::FriendsHelpItem;
using testing::SmallWorld;

// The first object of the well's container, or null while the room model, its object list or the
// container's content is not there yet. The fallback to an empty ValueList lets the loop run zero
// times in that case, so callers can poll this from the first moment.
std::shared_ptr<World2PersistableObject> wishingWell() {
    auto room = roomModel(SmallWorld::kUserRoom);
    for (const Value& entry : room && room->objects() ? room->objects()->items() : ValueList())
        if (auto c = entry.as<World2ObjectContainer>();
            c && c->uid().view() == FriendsHelpItem::kContainer && c->objects() && c->objects()->length() > 0)
            return c->objects()->getItemAt(0).as<World2PersistableObject>();
    return nullptr;
}

// The item's view once it is drawn on the stage.
std::shared_ptr<World2ObjectSprite> wellView() {
    // The object's own facade holds its mediator under the plain name "Mediator", so the search
    // has to start from the model object and not from a context that several objects share.
    auto model = std::dynamic_pointer_cast<IProxy>(wishingWell());
    auto context = model ? model->facade() : nullptr;
    auto mediator = context
                        ? std::dynamic_pointer_cast<World2ObjectMediator>(context->retrieveMediator(Text("Mediator")))
                        : nullptr;
    auto view = mediator ? mediator->view() : nullptr;
    // A view can be on the stage before it has a picture. With zero width its middle would be no
    // place to click, so it counts as absent until it has an extent.
    return view && view->stage() && view->getBounds(view->stage()).width > 0 ? view : nullptr;
}

// Null when nothing was clicked or the current click mediator is of another kind. The mediator is
// not the dialog: it may be there while its dialog() is still or again null, so a wait for the
// open dialog has to test both.
std::shared_ptr<HLOEnableClickMediator> enableDialog() {
    auto context = Contexts::available(HLOManager::CONTEXT);
    auto manager = context
                       ? std::dynamic_pointer_cast<HLOManager>(context->facade()->retrieveMediator(Text("HLOManager")))
                       : nullptr;
    return manager ? std::dynamic_pointer_cast<HLOEnableClickMediator>(manager->currentHLOClickMediator()) : nullptr;
}

// A window that is off the stage is reported as null, which lets the same helper tell both that
// the window has opened and, at the end of the test, that it has closed.
std::shared_ptr<AskFriendsWindow> askWindow() {
    auto context = Contexts::available(contexts::Friends);
    auto ask = context ? std::dynamic_pointer_cast<AskFriendsMediator>(
                             context->facade()->retrieveMediator(Text(AskFriendsMediator::NAME)))
                       : nullptr;
    auto window = ask ? ask->window() : nullptr;
    return window && window->stage() ? window : nullptr;
}

// Depth-first search below the container, which is not tested itself. A child is compared before
// its own children are entered, so of several displays with one name the first in that order wins.
std::shared_ptr<platform::DisplayObject> namedIn(const platform::DisplayObjectContainer& in, std::string_view name) {
    for (const auto& child : in.children()) {
        if (child->name().view() == name) return child;
        if (auto box = std::dynamic_pointer_cast<platform::DisplayObjectContainer>(child))
            if (auto found = namedIn(*box, name)) return found;
    }
    return nullptr;
}

// Bobba's tile in the window's list, once it is shown.
std::shared_ptr<AskFriendProfileRenderer> bobbasTile() {
    auto window = askWindow();
    if (!window || !window->friends()) return nullptr;
    // Runs the window's pending layout now, so that the list is read with its current tiles and
    // not with those from before its last change.
    window->validateNow();
    for (const auto& r : testing::named<TileList>(*window, "friendsList")->visibleRenderers())
        if (auto tile = std::dynamic_pointer_cast<AskFriendProfileRenderer>(r);
            tile && tile->entry() && tile->entry()->profileId() == uint32_t(SmallWorld::kBobbaId) && tile->stage())
            return tile;
    return nullptr;
}

class AskFriendsForHelpsEndToEndTest : public ::testing::Test {
protected:
    // The body runs once world, small and help are built, so the room is planted with the help
    // item's container before a test starts its client.
    AskFriendsForHelpsEndToEndTest() { small.plantVideoScreenRoom({help.container()}); }

    // Clicks the display's middle on the stage once it keeps still, as the user does.
    static void clickOn(WorldClient& client, const std::function<std::shared_ptr<platform::DisplayObject>()>& target) {
        // ASSERT_ leaves just the function it stands in: after a failure here the helper ends, but
        // the test that called it goes on. The target is looked up anew at each step, since the
        // client may replace the display between them.
        ASSERT_TRUE(client.settle([&] { return client.in([&] { return target() != nullptr; }); }));
        ASSERT_TRUE(client.settleStill([&] { return Pointer::middleOf(*target()); }));
        const auto at = client.in([&] { return Pointer::middleOf(*target()); });
        Pointer{client}.click(at.x, at.y);
    }

    // Order matters: small keeps to this world and help to both, so they are built after it and
    // destroyed before it.
    testing::TestWorld world;
    SmallWorld small{world};
    FriendsHelpItem help{world, small};
};

TEST_F(AskFriendsForHelpsEndToEndTest, TheWellsEnableDialogAsksBobbaForTheMissingHelpsAndHeCoolsDown) {
    WorldClient client(small, "a");
    ASSERT_TRUE(client.settle([&] { return client.roomStatus() == "roomEntered"; })) << client.roomStatus();
    client.in([] { SmallWorld::putFriendList(); });
    client.in([] {
        Contexts::available(SmallWorld::kWorldContext)
            ->as<IWorldController>()
            .requestRoomChange(Text(SmallWorld::kUserRoom), true);
    });
    // wellView() is null whenever wishingWell() is, so testing it first makes the dereference
    // behind the && valid.
    ASSERT_TRUE(client.settle([&] {
        return client.in([] { return wellView() && HLOManager::stateOf(*wishingWell()) == "HELP"; });
    })) << client.roomStatus();

    clickOn(client, [] { return std::static_pointer_cast<platform::DisplayObject>(wellView()); });
    ASSERT_TRUE(client.settle([&] {
        return client.in([] {
            auto dialog = enableDialog();
            return dialog && dialog->dialog() && dialog->dialog()->stage();
        });
    }));
    // The comparison covers the order too: enabling comes first, asking friends second.
    EXPECT_EQ(client.in([] { return enableDialog()->dialog()->actions(); }),
              (std::vector<Text>{Text("enable"), Text(HLOEnableClickMediator::ASK_FRIENDS)}));
    // The button carries its action's name as display name, so the action constant finds it inside
    // the dialog.
    clickOn(client, [] {
        auto dialog = enableDialog();
        return dialog && dialog->dialog() ? namedIn(*dialog->dialog(), HLOEnableClickMediator::ASK_FRIENDS) : nullptr;
    });

    // The window lists Bobba; unless he came selected (enough Helps to spare), a click on his tile
    // selects him.
    ASSERT_TRUE(client.settle([&] { return client.in([] { return bobbasTile() != nullptr; }); }));
    if (!client.in([] { return bobbasTile()->entry()->selected; }))
        clickOn(client, [] { return std::static_pointer_cast<platform::DisplayObject>(bobbasTile()); });
    // The tile is searched again instead of being kept from before the click, as the list may show
    // the entry through another renderer by now.
    ASSERT_TRUE(
        client.settle([&] { return client.in([] { return bobbasTile() && bobbasTile()->entry()->selected; }); }));
    EXPECT_FALSE(client.in([] { return enableDialog()->dialog() != nullptr; })) << "the enable dialog closed";
    // Both rectangles are taken in stage coordinates, which makes the bottom edges comparable
    // although the button sits deeper in the display tree.
    client.in([] {
        auto window = askWindow();
        const auto outer = window->getBounds(window->stage());
        const auto button =
            testing::named<platform::Button>(*window, "selectFriendsButton")->getBounds(window->stage());
        EXPECT_LE(button.y + button.height, outer.y + outer.height) << "the ask button lies inside the window";
    });
    // A disabled button is given as null, so the first wait of clickOn also waits for the button
    // to become enabled.
    clickOn(client, [] {
        auto window = askWindow();
        auto button = window ? testing::named<platform::Button>(*window, "selectFriendsButton") : nullptr;
        return button && button->enabled() ? std::static_pointer_cast<platform::DisplayObject>(button) : nullptr;
    });

    ASSERT_TRUE(client.settle([&] { return !small.profileService().helpRequests().empty(); }));
    const std::string key = client.in([] { return HLOManager::createObjectKey(*wishingWell()).str(); });
    EXPECT_EQ(key, std::string(FriendsHelpItem::kPath) + ".children.A");
    const auto requests = small.profileService().helpRequests();
    ASSERT_EQ(requests.size(), 1u);
    // One request carries the friend's id as text, the room's id, the room's name and the key of
    // the waiting object, in this order.
    EXPECT_EQ(requests[0], (std::vector<std::string>{std::to_string(SmallWorld::kBobbaId), SmallWorld::kUserRoom,
                                                     "Smalla's room", key}));
    EXPECT_EQ(small.profileService().requests("getHelpfulFriends").size(), 1u);
    ASSERT_TRUE(client.settle([&] { return client.in([] { return askWindow() == nullptr; }); }))
        << "the answer closes the window";
    // The cool-down is kept per friend and kind: the id as text is the key, and HELP is the kind
    // that is asked for here.
    EXPECT_TRUE(client.in([] {
        return Contexts::get(contexts::Cooldown)
            ->as<ICooldown>()
            .isInCooldown(Text(std::to_string(SmallWorld::kBobbaId)), CooldownType::HELP);
    })) << "Bobba is in the HELP cool-down";
}

}  // namespace
}  // namespace kalvo::app
