/*
 * Runs one client in a small test world and checks that windows it opens follow a change of the
 * locale chain. A table of rows describes how to open each window, how to find it, and which
 * declared texts it shows; the test walks that table with a single client. For each row it
 * compares the texts read from the window with what the declared texts give, first in English,
 * then with a pseudo locale in front, then in English again. Rows look their window up afresh
 * through the mediators on each call, so a row can be polled until its window is there. Texts of a
 * row may be read only after its window lookup has returned something.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "core/features/FeatureHost.h"
#include "module/billingV2/Billing.texts.h"
#include "module/billingV2/controller/BillingMediator.h"
#include "module/billingV2/view/BillingWindow.h"
#include "module/billingV2/view/StandardView.h"
#include "module/billingV2/view/TeaserView.h"
#include "module/events/Events.texts.h"
#include "module/events/controller/EventMediator.h"
#include "module/events/view/EventPanel.h"
#include "module/friends/Friends.texts.h"
#include "module/friends/controller/FriendsMediator.h"
#include "module/friends/view/FriendsListComponent.h"
#include "module/groups/Groups.texts.h"
#include "module/groups/GroupsMediator.h"
#include "module/groups/view/GroupsInfoPanel.h"
#include "module/groups/view/GroupsWindow.h"
#include "module/groups/view/InfoLeftBoxIn.h"
#include "module/guimanager/controller/GuiManager.h"
#include "module/guimanager/view/GuiContainer.h"
#include "module/highscore/Highscore.texts.h"
#include "module/highscore/HighscoreMediator.h"
#include "module/highscore/HighscoreWindow.h"
#include "module/petProfile/PetProfile.texts.h"
#include "module/petProfile/PetProfileMediator.h"
#include "module/petProfile/PetProfileWindow.h"
#include "module/share/IncentivationMediator.h"
#include "module/share/IncentivationPanel.h"
#include "module/share/InvitationCanvas.h"
#include "module/share/Share.texts.h"
#include "module/snapshot/Snapshot.texts.h"
#include "module/snapshot/SnapshotMediator.h"
#include "module/snapshot/SnapshotWindow.h"
#include "module/sportBets/SportBets.texts.h"
#include "module/sportBets/SportBetsMediator.h"
#include "module/sportBets/SportBetsWindow.h"
#include "module/tasks/Tasks.texts.h"
#include "module/tasks/controller/TasksMediator.h"
#include "module/tasks/view/OpenTasksWindow.h"
#include "module/world2/room/controller/PetController.h"
#include "module/youtube/Youtube.texts.h"
#include "module/youtube/YoutubeMediator.h"
#include "module/youtube/YoutubePanel.h"
#include "platform/display/MouseEvent.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/resources/ResourceBundle.h"
#include "platform/ui/resources/ResourceManager.h"
#include "runtime/context/Contexts.h"
#include "runtime/mvc/IContextFacade.h"
#include "support/client/WorldClient.h"
#include "support/smallworld/PetWindows.h"
#include "support/smallworld/PhotoBooth.h"
#include "support/ui/Named.h"
#include "support/world/TestWorld.h"
#include "support/world/services/PetService.h"
#include "uikit/view/controls/Button.h"
#include "uikit/view/controls/TruncatingUITextField.h"
#include "uikit/view/windows/KalvoWindow.h"

namespace kalvo::app {
namespace {

using billing::BillingMediator;
using testing::SmallWorld;

// The pseudo locale: each en_US text of the small world with a mark in front, so a text shown
// in it is told apart from the one it replaced.
constexpr const char* kPseudo = "xx_PS";
// Builds the pseudo bundles and also the expected strings, so both sides carry the same mark:
// "Close" becomes "[xx] Close". An empty text would become "[xx] ", which no longer counts as
// empty.
std::string pseudo(const std::string& text) {
    return "[xx] " + text;
}

// Null has several causes here: the context is not available yet, the mediator is not found, or it
// is not an M. Callers that poll treat them all as "not yet".
template <class M>
std::shared_ptr<M> member(std::string_view context, std::string_view name) {
    auto found = Contexts::available(context);
    return found ? std::dynamic_pointer_cast<M>(found->facade()->retrieveMediator(Text(name))) : nullptr;
}

// Asks a context once it is there (a module's is loaded on first use); true: asked.
template <class I, class F>
bool ask(const char* context, F f) {
    // The result says only that the request was made, not that f has run, so the caller still has
    // to wait for the window. f is captured by copy because the callback may run after this
    // function has returned. An empty proxy list, or a first value that is no CallProxy, drops the
    // request silently.
    Contexts::resolve({Text(context)}, [f](const std::vector<Value>& proxies) {
        if (auto proxy = proxies.empty() ? nullptr : proxies.front().as<CallProxy>()) f(proxy->as<I>());
    });
    return true;
}

// The window a mediator keeps, once it is on the stage.
template <class M>
std::shared_ptr<KalvoWindow> shownWindow(std::string_view context) {
    // M needs a NAME and a window() whose class derives from KalvoWindow, since the cast is static
    // and checks nothing at run time. A window that exists but has no stage counts as not shown.
    auto m = member<M>(context, M::NAME);
    auto w = m ? std::static_pointer_cast<KalvoWindow>(m->window()) : nullptr;
    return w && w->stage() ? w : nullptr;
}

// The own group's window once it shows the group; its title is the group's name.
std::shared_ptr<groups::GroupsWindow> groupWindow() {
    // The context name ends in the group's id, so the lookup finds the controller of that one
    // group. Data and info panel are required too, because the row's text reader goes straight to
    // the panel without a null check.
    auto m = member<groups::GroupsMediator>(std::string("com.kalvo.groupscontroller::") + SmallWorld::kGroupId,
                                            groups::GroupsMediator::NAME);
    auto w = m ? m->flexView() : nullptr;
    return w && w->stage() && w->groupInfoData() && w->groupsInfoPanel() ? w : nullptr;
}

// A text the window shows now, and the declared text it shows it from.
struct Shown {
    // A copy taken at the moment of reading, so it does not follow a later locale change, whereas
    // calling the declared text gives its current value. Compare after a change only with freshly
    // collected entries.
    std::string text;
    texts::TextRef<0> from;
};

// A window the run opens: how the user opens it (true once done), the window once it is there,
// the declared text its title shows (none: an untitled window) and its other bound texts.
struct OpenWindow {
    const char* name;
    // Polled until it returns true, so returning false must mean "try again later". After the
    // first true it is not called again for that row.
    std::function<bool()> open;
    std::function<std::shared_ptr<platform::UIComponent>()> window;
    texts::TextRef<0> title;
    // Called only once the window lookup has given a window in the same client; the rows' readers
    // dereference mediators and windows unchecked. The default suits a window with nothing but a
    // title to compare.
    std::function<std::vector<Shown>()> bound = [] { return std::vector<Shown>{}; };
};

std::shared_ptr<PetProfileWindow> rexWindow() {
    auto m = member<PetProfileMediator>(
        std::string("com.kalvo.petProfileController::petProfile") + testing::PetWindows::kRex,
        PetProfileMediator::NAME);
    return m && m->window() && m->window()->stage() ? m->window() : nullptr;
}

// The table is built once and its lambdas capture nothing: whatever they need they look up when
// called, so no row keeps a window or mediator alive. Row order is the order of opening, and the
// test closes no window between rows, so a later window opens while earlier ones may still be up.
const std::vector<OpenWindow>& windowsOfTheRun() {
    static const std::vector<OpenWindow> rows{
        {"football predictor",
         [] {
             // Goes the user's way, through a click event on the GUI container's entry, and not
             // through a call into the module. It reports false until the GUI manager and that
             // entry exist.
             auto gui = member<GuiManager>(contexts::GuiManager, "GuiManager");
             if (!gui || !gui->guiContainer()->sportBets) return false;
             gui->guiContainer()->sportBets->dispatchEvent(
                 std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::CLICK)));
             return true;
         },
         []() -> std::shared_ptr<KalvoWindow> {
             auto m = member<SportBetsMediator>(SmallWorld::kSportBetsContext, SportBetsMediator::NAME);
             return m && m->onScreen() ? m->window() : nullptr;
         },
         texts::sportBets::title},
        // Loaded with the start room at sign-on.
        {"room video", [] { return true; },
         []() -> std::shared_ptr<KalvoWindow> {
             auto m = member<YoutubeMediator>(SmallWorld::kYoutubeContext, YoutubeMediator::NAME);
             return m ? m->view() : nullptr;
         },
         texts::youtube::windowTitle},
        {"photo booth",
         [] {
             // Loaded on first use, then asked for the own profile, as a profile window does.
             if (!member<snapshot::SnapshotMediator>(contexts::Snapshot, snapshot::SnapshotMediator::NAME)) {
                 // Returning false after the load makes the poll come back; the profile is asked
                 // for only on a later call that finds the mediator. Until then each poll calls
                 // load again.
                 Contexts::load(contexts::Snapshot);
                 return false;
             }
             Contexts::get(contexts::Snapshot)->as<ISnapshot>().openSnapshotFor(SmallWorld::kUserId);
             return true;
         },
         []() -> std::shared_ptr<KalvoWindow> {
             auto m = member<snapshot::SnapshotMediator>(contexts::Snapshot, snapshot::SnapshotMediator::NAME);
             return m && m->window() && m->window()->parent() ? m->window() : nullptr;
         },
         texts::snapshot::windowTitle},
        // A click on the pet in the start room.
        {"pet profile",
         [] {
             auto pets = member<PetController>(PetController::CONTEXT_NAME, PetController::NAME);
             // The pet has to be registered with the room's controller before its profile is
             // requested, so the row waits for that first.
             if (!pets || !pets->isPetRegistered(Text(testing::PetWindows::kRex))) return false;
             Contexts::resolve({Text(contexts::PetProfileController)}, [](const std::vector<Value>& proxies) {
                 if (auto proxy = proxies.empty() ? nullptr : proxies.front().as<CallProxy>())
                     proxy->as<IPetProfileController>().showPetProfile(Text(testing::PetWindows::kRex));
             });
             return true;
         },
         [] { return std::static_pointer_cast<KalvoWindow>(rexWindow()); }, texts::petProfile::title,
         [] {
             auto w = rexWindow();
             return std::vector<Shown>{{w->backButton()->label().str(), texts::petProfile::navBack},
                                       {w->closeButton2()->label().str(), texts::petProfile::close}};
         }},
        // The toolbar's events entry asks the module to open its window.
        {"events", [] { return ask<IEvents>(SmallWorld::kEventsContext, [](auto events) { events.openEvents(); }); },
         [] { return shownWindow<EventMediator>(SmallWorld::kEventsContext); }, texts::events::eventsWindowTitle,
         [] {
             auto m = member<EventMediator>(SmallWorld::kEventsContext, EventMediator::NAME);
             return std::vector<Shown>{{m->window()->refreshButton()->label().str(), texts::events::refreshButton}};
         }},
        {"friends",
         [] { return ask<IFriends>(SmallWorld::kFriendsContext, [](auto friends) { friends.openFriendList(); }); },
         [] { return shownWindow<FriendsMediator>(SmallWorld::kFriendsContext); }, texts::friends::windowTitle},
        {"tasks",
         [] {
             auto tasks = Contexts::available(SmallWorld::kTasksContext);
             if (!tasks) return false;
             tasks->as<ITasksUi>().showOpenTasks();
             return true;
         },
         []() -> std::shared_ptr<KalvoWindow> {
             auto m = member<TasksMediator>(SmallWorld::kTasksContext, TasksMediator::NAME);
             return m && m->tasksWindow() && m->tasksWindow()->stage() ? m->tasksWindow() : nullptr;
         },
         texts::tasks::DialogTitle,
         [] {
             auto m = member<TasksMediator>(SmallWorld::kTasksContext, TasksMediator::NAME);
             return std::vector<Shown>{{m->tasksWindow()->backButton()->label().str(), texts::tasks::moreTasks}};
         }},
        {"highscore",
         [] {
             return ask<IHighscore>(SmallWorld::kHighscoreContext,
                                    [](auto highscore) { highscore.openHighscore(Text(), Text()); });
         },
         [] { return shownWindow<HighscoreMediator>(SmallWorld::kHighscoreContext); }, texts::TextRef<0>{},
         [] {
             auto w = member<HighscoreMediator>(SmallWorld::kHighscoreContext, HighscoreMediator::NAME)->window();
             return std::vector<Shown>{
                 {testing::named<platform::Label>(*w, "timeToNextUpdateLabelText")->text().str(),
                  texts::highscore::timerNextUpdate},
                 {testing::named<platform::Label>(*w, "noDataHint")->text().str(), texts::highscore::errorNoList}};
         }},
        {"own group",
         [] {
             return ask<IGroupsController>(contexts::GroupsController.data(), [](auto entry) { entry.openOwnView(); });
         },
         [] { return std::static_pointer_cast<platform::UIComponent>(groupWindow()); }, texts::TextRef<0>{},
         [] {
             // Tooltips are compared beside visible texts, as they are bound to declared texts of
             // their own and could stay in the old language while the labels change.
             auto panel = groupWindow()->groupsInfoPanel();
             return std::vector<Shown>{
                 {panel->headline()->text().str(), texts::groups::GroupInfo_Right_Headline},
                 {panel->leftBoxIn()->rankText()->toolTip().str(), texts::groups::GroupInfo_Left_RankToolTip},
                 {panel->leftBoxIn()->globalRankCaption()->text().str(), texts::groups::GroupInfo_Left_GlobalRank},
                 {panel->leftBoxIn()->globalRankCaption()->toolTip().str(),
                  texts::groups::GroupInfo_Left_GlobalRankToolTip},
                 {panel->leftBoxIn()->leaveGroupButton()->label().str(), texts::groups::GroupInfo_Left_LeaveButton}};
         }},
        // The invitation panel of the share context; untitled.
        {"invitation",
         [] { return ask<IIncentivation>(SmallWorld::kShareContext, [](auto share) { share.openInvitation(); }); },
         []() -> std::shared_ptr<platform::UIComponent> {
             auto m = member<IncentivationMediator>(SmallWorld::kShareContext, IncentivationMediator::NAME);
             return m && m->panel() && m->panel()->onStage() ? m->panel() : nullptr;
         },
         texts::TextRef<0>{},
         [] {
             auto panel =
                 member<IncentivationMediator>(SmallWorld::kShareContext, IncentivationMediator::NAME)->panel();
             return std::vector<Shown>{
                 {panel->headerText()->text().str(), texts::share::incentivationWindowTitle},
                 {panel->backButton()->label().str(), texts::share::back_button},
                 {testing::named<platform::Button>(*panel->invitationCanvas(), "sendButton")->label().str(),
                  texts::share::invitation_sendButton}};
         }},
        // The payment window, opened by a payment link; it has no title bar.
        {"payment",
         [] {
             features::enable(features::billing);
             Contexts::get(contexts::ActionUtil)->as<IActionUtil>().executeAction(Text("action://billing/paypal"));
             return true;
         },
         []() -> std::shared_ptr<platform::UIComponent> {
             auto m = member<BillingMediator>(SmallWorld::kBillingContext, BillingMediator::NAME);
             return m && m->windowShown() ? m->window() : nullptr;
         },
         texts::TextRef<0>{},
         [] {
             // Two accessors share a name here: the window's gives the page with the continue
             // button, and the page's own gives the inner view that holds the hint label.
             auto page =
                 member<BillingMediator>(SmallWorld::kBillingContext, BillingMediator::NAME)->window()->teaserView();
             return std::vector<Shown>{
                 {page->continueButton()->label().str(), texts::billing::continueText},
                 {page->teaserView()->selectHintLabel()->text().str(), texts::billing::bundleSelectDescription}};
         }},
    };
    return rows;
}

// The titles as the user sees them: the window's title and the text its title bar holds.
std::vector<std::string> shownTitles(const std::shared_ptr<platform::UIComponent>& shown) {
    // Only rows with a title key come here, so the cast must succeed: a titled row has to return a
    // KalvoWindow. Validation runs before reading, so pending updates reach the title bar first.
    // The full text is taken because a shortened title would not match the declared one. A missing
    // title bar yields a placeholder that fails the comparison and names the cause.
    auto window = std::dynamic_pointer_cast<KalvoWindow>(shown);
    window->validateNow();
    return {window->title().str(), window->titleText() ? window->titleText()->fullText().str() : "(no title bar)"};
}

class LocaleChangeEndToEndTest : public ::testing::Test {
protected:
    LocaleChangeEndToEndTest() {
        testing::PhotoBooth::plant(world, small);
        testing::PetWindows::plant(world, small, pets);
    }

    // Declaration order matters: the small world is built on this world, and the pet service on
    // both, so they are constructed downwards and destroyed upwards. The constructor body runs
    // after all three exist and plants its data before the test body creates a client.
    testing::TestWorld world;  // outlives every client
    SmallWorld small{world};
    testing::PetService pets{world, small.roomService(), small.profileService()};
};

// The texts a window shows now: its titles, then its other bound texts.
std::vector<std::string> shownTexts(const OpenWindow& row) {
    std::vector<std::string> out;
    if (!row.title.key.empty()) out = shownTitles(row.window());
    for (const auto& shown : row.bound()) out.push_back(shown.text);
    return out;
}

// What the window's declared texts give now, in the same order.
std::vector<std::string> declaredTexts(const OpenWindow& row) {
    // The title is listed twice because the window side gives both its title and its title bar
    // text. The pet profile thus yields four strings: title, title, back, close; the untitled
    // payment window yields just its two bound texts. Both lists must keep the same order, as they
    // are compared position by position.
    std::vector<std::string> out(row.title.key.empty() ? 0 : 2, row.title.key.empty() ? "" : row.title().str());
    for (const auto& shown : row.bound()) out.push_back(shown.from().str());
    return out;
}

void setChain(std::vector<Text> chain) {
    texts::resources().setLocaleChain(std::move(chain));
}

// Every window the run opens follows a change of the locale chain: its title and bound texts are
// read again through their declared texts, from the first locale of the new chain, and again when
// the chain goes back.
TEST_F(LocaleChangeEndToEndTest, ALocaleChangeReReadsTheTextsOfEveryOpenWindowThroughTheirDeclaredTexts) {
    WorldClient smalla(small, "smalla");
    // Several rows rely on the start room, such as the video loaded with it and the pet in it, so
    // no window is opened before the room is entered.
    ASSERT_TRUE(smalla.settle([&] { return smalla.roomStatus() == "roomEntered"; })) << smalla.roomStatus();
    // The pseudo locale's bundles, derived from the en_US ones; the chain stays en_US for now.
    smalla.in([] {
        for (const auto& bundle : SmallWorld::localeBundles()) {
            auto derived = std::make_shared<platform::ResourceBundle>(Text(kPseudo), Text(bundle.name));
            for (const auto& [key, value] : bundle.entries) derived->set(Text(key), Value(Text(pseudo(value))));
            texts::resources().addResourceBundle(derived);
        }
    });
    const std::vector<Text> english{Text(ResourceManager::DEFAULT_LOCALE)};
    const std::vector<Text> pseudoFirst{Text(kPseudo), Text(ResourceManager::DEFAULT_LOCALE)};

    for (const auto& row : windowsOfTheRun()) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(smalla.settle([&] { return smalla.in([&] { return row.open(); }); }));
        // The window, and its module's bundle, which may arrive after the window opened.
        ASSERT_TRUE(smalla.settle([&] {
            // The window is checked first because collecting the declared texts reads from it.
            // Waiting until none is empty keeps the later comparisons from passing on two empty
            // strings.
            return smalla.in([&] {
                if (!row.window()) return false;
                const auto declared = declaredTexts(row);
                return std::none_of(declared.begin(), declared.end(), [](const auto& t) { return t.empty(); });
            });
        }));
        const std::vector<std::string> before = smalla.in([&] { return declaredTexts(row); });
        EXPECT_EQ(smalla.in([&] { return shownTexts(row); }), before);

        smalla.in([&] { setChain(pseudoFirst); });
        smalla.advance(100);
        ASSERT_TRUE(smalla.in([&] { return row.window() != nullptr; })) << "the window stays open";
        std::vector<std::string> marked;
        for (const auto& text : before) marked.push_back(pseudo(text));
        // The two checks separate the causes: if this one fails, the declared texts did not
        // resolve to the pseudo locale; if only the next fails, the window kept its old text.
        EXPECT_EQ(smalla.in([&] { return declaredTexts(row); }), marked);
        EXPECT_EQ(smalla.in([&] { return shownTexts(row); }), marked);

        // The next row needs English again as its starting point. If the pseudo locale stayed in
        // front, its first reading would already be "[xx] Close" and the expected text "[xx] [xx]
        // Close".
        smalla.in([&] { setChain(english); });
        smalla.advance(100);
        EXPECT_EQ(smalla.in([&] { return shownTexts(row); }), before);
    }
}

}  // namespace
}  // namespace kalvo::app
