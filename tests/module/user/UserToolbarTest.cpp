#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/shop/Shop.rec.h"
#include "callproxy/interfaces/social/Social.rec.h"
#include "callproxy/interfaces/world/World.rec.h"
#include "support/ui/ShellFixture.h"
// The neighbours after the shell: they bring the session's interfaces.
#include "callproxy/interfaces/shop/Shop.gen.h"
#include "core/profile/ProfileHost.h"
#include "core/user/UserHost.h"
#include "core/utils/TickProvider.h"
#include "domain/profile/MyProfileInfoImpl.h"
#include "module/guimanager/controller/BubbleManager.h"
#include "module/user/UserController.h"
#include "runtime/context/Context.h"
#include "runtime/context/ContextDeclaration.h"
#include "runtime/context/ContextLoader.h"
#include "runtime/context/ContextManager.h"
#include "support/client/SessionNeighbours.h"
#include "uikit/controller/SoundManager.h"
#include "uikit/view/images/MarkgroupAssets.h"
#include "uikit/view/images/YellowArrow.h"
#include "uikit/view/sound/SoundVolumeObject.h"
#include "uikit/view/toolbar/AvatarShopToolbarItem.h"
#include "uikit/view/windows/ToolbarItemPopup.h"

namespace kalvo {
namespace {

using sessiontest::Log;
using Items = std::vector<std::shared_ptr<ToolbarItem>>;

// What the toolbar opens, in every context it reaches: each call is one line of the shared log.
class Opener : public ControllerMediator,
               public Recording<IAnalytics>,
               public Recording<IFriends>,
               public Recording<IEvents>,
               public Recording<IGroupsController>,
               public Recording<IStageView>,
               public Recording<IHighscore>,
               public Recording<ITasksUi>,
               public Recording<IShopOpener>,
               public Recording<IShop>,
               public Recording<IShopWithInventory>,
               public Recording<IShopContentEditor> {
public:
    // The log is held by reference and belongs to the fixture, so lines from several openers end
    // up in one sequence.
    explicit Opener(Log& log) : log_(log) {}
    Text getMediatorName() const override { return Text("Opener"); }
    // These are the same eleven interfaces as the recording bases above; a new one has to be added
    // in both places.
    std::vector<const InterfaceDesc*> listNotificationInterests() const override {
        return {&IAnalytics::desc, &IFriends::desc,           &IEvents::desc,           &IGroupsController::desc,
                &IStageView::desc, &IHighscore::desc,         &ITasksUi::desc,          &IShopOpener::desc,
                &IShop::desc,      &IShopWithInventory::desc, &IShopContentEditor::desc};
    }
    void initialize() override {}
    void dispose() override {}
    void trackPage(Text path) override { log_.push_back("track " + path.str()); }
    Text toString() override { return Text("Opener"); }
    void openSearch() override { log_.push_back("openSearch"); }
    void openEvents() override { log_.push_back("openEvents"); }
    void openOwnView(std::shared_ptr<Event>) override { log_.push_back("openOwnView"); }
    // The id is written out and the two flags are dropped, so a test can tell whose rooms were
    // opened but not in which mode.
    void openStageView(int32_t id, bool, bool) override { log_.push_back("openStageView " + std::to_string(id)); }
    void openHighscore(Text, Text) override { log_.push_back("openHighscore"); }
    void showBadges() override { log_.push_back("showBadges"); }
    void shopOpenerOpenRoomShop(std::shared_ptr<Array>, bool, bool) override { log_.push_back("openRoomShop"); }
    void shopOpenerOpenFurnitureShop(std::shared_ptr<Array>, bool, bool, bool) override {
        log_.push_back("openFurnitureShop");
    }
    void shopOpenerOpenRoomShopForContentEditor() override { log_.push_back("openRoomShopForContentEditor"); }
    void shopOpenerOpenFurnitureShopForContentEditor() override { log_.push_back("openFurnitureShopForContentEditor"); }
    void openShop(std::shared_ptr<Array>, bool) override {
        // The line depends on the flag at the moment of the call: with it set the log reads
        // "openShop inventory", otherwise "openShop". That shows whether the caller set the flag
        // before opening.
        log_.push_back(std::string("openShop") + (inventory_ ? " inventory" : ""));
    }
    void openShopAsContentEditor() override { log_.push_back("openShopAsContentEditor"); }
    bool openInventoryFlag() override { return inventory_; }
    void setOpenInventoryFlag(bool v) override { inventory_ = v; }

private:
    Log& log_;
    // Each opener has a flag of its own, although the log is shared.
    bool inventory_ = false;
};

// The user session's controller on the shell's screen, signed on with an own compact profile
// of level 4, beside the bubble manager, the sound manager and recording neighbours.
class UserToolbarTest : public testing::ShellTest {
protected:
    // The expected line "openStageView 4711" repeats this number as text.
    static constexpr int32_t kOwnId = 4711;
    // The name ties declareLoading, which makes a context wait for these assets, to assetsArrive,
    // which supplies them.
    static constexpr const char* kAssets = "t::ShopAssets";

    // The neighbours are registered first and the User context last, so the controller finds them
    // when it starts. The four features are switched off beforehand, and a test turns on what it
    // needs.
    UserToolbarTest() {
        for (const char* f : {"lessIsMoreUI", "landscape", "desktop", "tasksView"}) features::host().disableFeature(f);
        client.facade().createContext(Text(TickProvider::CONTEXT), Text(), {}, {std::make_shared<TickProvider>()});
        client.context(contexts::BubbleManager, std::make_shared<BubbleManager>());
        client.context(contexts::SoundManager, sound);
        client.context(contexts::RPCManager, messaging);
        client.context(contexts::ProfileManager, cache);
        client.context(contexts::UserTaskManager, tasks, opener());
        // Each of these contexts gets a separate opener, registered under the context's own name.
        for (std::string_view name : {contexts::Analytics, contexts::Friends, contexts::Events,
                                      contexts::GroupsController, contexts::StageView, contexts::Highscore})
            client.facade().createContext(Text(name), Text(), {}, {opener()});
        base->setProfileId(kOwnId);
        // One below the first gate at level 5, so the gated entries are still missing when a test
        // begins.
        base->setLevel(4);
        // The cache holds this very object, so a level set later in reachLevel is seen by whoever
        // reads the profile from the cache.
        cache->base[kOwnId] = base;
        profile->setProfileId(kOwnId);
        profile->setHelpInfo(std::make_shared<HelpInfo>());
        record->setProfile(profile);
        auto host = std::make_shared<UserHost>();
        host->setAuthUser(user);
        client.context(contexts::User, host, controller);
        // The own id is set once the controller is in its context, as at a real sign-on.
        record->setProfileId(kOwnId);
        ui.runFrames(1);
        // Lines written during the start are discarded, so a test compares what its own steps
        // caused.
        log.clear();
    }
    // The User context is deleted here while the log and the neighbours are still alive; the
    // fixture's members are destroyed after this body.
    ~UserToolbarTest() override { client.facade().deleteContext(Text(contexts::User)); }

    std::shared_ptr<Opener> opener() { return std::make_shared<Opener>(log); }
    IUserController::Stub session() { return Contexts::get(contexts::User)->as<IUserController>(); }
    // The order of the calls is not the order on the bar: search is added first here but stands
    // behind the achievements, avatar, shops and rooms entries. Two frames let the bar lay the
    // items out before anyone asks for their positions.
    void addAll() {
        auto s = session();
        s.addSearchToToolbar();
        s.addHighscoreToToolbar();
        s.addEventToToolbar();
        s.addGroupsToToolbar();
        s.addShopCartToToolbar();
        s.addAvatarCreatorToToolbar();
        s.addUserRoomToToolbar();
        s.addSettingsToToolbar();
        s.addNewsToToolbar();
        ui.runFrames(2);
    }
    const UserController::ToolbarEntries& entries() const { return controller->toolbarEntries(); }
    // An entry counts as being on the bar when it exists, is among the toolbar's items and is on
    // the stage. A null entry gives false, so the same check covers an entry not yet created and
    // one taken off.
    bool onBar(const std::shared_ptr<ToolbarItem>& item) {
        const auto& items = toolbar().items();
        return item && std::find(items.begin(), items.end(), item) != items.end() && item->stage();
    }
    // How many pixels of the box (x, y, w, h) have the colour, in one rendering of the screen.
    int countColor(double x, double y, double w, double h, uint32_t color) {
        // The screen is rendered once for the whole box rather than once per pixel. A fractional
        // edge takes in the pixel it cuts: y = 10.5 with h = 2 reads the rows 10, 11 and 12.
        auto shot = ui.render();
        int n = 0;
        for (int py = static_cast<int>(y); py < y + h; ++py)
            for (int px = static_cast<int>(x); px < x + w; ++px) n += shot->getPixel(px, py) == color;
        return n;
    }
    // The task manager raises the own level.
    void reachLevel(int32_t level) {
        // The level is changed before the event goes out, so a listener that reads the profile in
        // its handler gets the new value.
        base->setLevel(level);
        base->dispatchEvent(std::make_shared<Event>(Text(ProfileHost::HAS_LEVEL_CHANGED)));
        ui.runFrames(2);
    }
    // The colour of an entry's picture on screen, read beside its white mark.
    uint32_t pictureColor(const ToolbarItem& item) {
        // The sample lies 4 pixels inside the left edge at half the height. A picture at (100, 20)
        // that is 30 high is read at (104, 35).
        const auto b = item.itemIcon()->getBounds(nullptr);
        return ui.pixel(static_cast<int>(b.x + 4), static_cast<int>(b.y + b.height / 2));
    }
    // The colour the kit draws a picture in.
    static uint32_t colorOf(const char* picture) {
        // The picture is created through its factory just to ask for its colour. An unknown name
        // or another kind of picture yields the fallback colour, so the comparison fails instead
        // of reading through a null pointer.
        const ClassInfo* info = MarkgroupAssets::instance().toolbarIconByID(picture);
        auto art = info ? std::dynamic_pointer_cast<CataloguePicture>(info->factory()()) : nullptr;
        return art ? art->color() : 0xDEADBE;
    }
    // The centre is worked out at the time of the click, so the object must already have been laid
    // out; that is why callers run frames after opening a pop-up. The frame afterwards lets the
    // click take effect.
    void clickOn(const DisplayObject& o, platform::InputModifiers m = {}) {
        const auto at = centreOf(o);
        ui.click(at.x, at.y, m);
        ui.runFrames(1);
    }
    // The whole line has to match: "openShop" is not found when the log holds "openShop
    // inventory".
    bool logged(const std::string& line) const { return std::find(log.begin(), log.end(), line) != log.end(); }
    // Declares name as a context that starts only once kAssets has arrived, with member in it.
    void declareLoading(const char* name, std::shared_ptr<IControllerMediator> member) {
        // The shop's assets come from a source that answers when the test says (assetsArrive).
        client.facade().getContextManager().setDefinitionSource([](ContextLoader&) {});
        auto declaration = std::make_shared<ContextDeclaration>();
        declaration->name = Text(name);
        // The context can reach its initialized state only with the assets present, which keeps it
        // loading for as long as the test wants.
        declaration->states.push_back({Text("initialized"), ContextStateRecord{{{Text("assets"), Text(kAssets)}}}});
        client.facade().getContextManager().addContextDefinition(
            std::make_shared<Context>(Text(name), Text(), declaration));
        // False means that the context has not started yet, which the tests using this function
        // depend on.
        ASSERT_FALSE(Contexts::load(name));
        // The member joins while the context is still loading, so it is in place when the start
        // completes and the waiting click is carried out.
        Contexts::get(name)->facade()->registerMediator(member);
    }
    void assetsArrive() {
        // The assets are added as a context without a declaration, so they have no states of their
        // own to wait for. The frame lets the waiting shop start.
        client.facade().getContextManager().addContextDefinition(
            std::make_shared<Context>(Text(kAssets), Text(), nullptr));
        ui.runFrames(1);
    }

    // Declared ahead of the recorders, whose initializers take it.
    Log log;
    std::shared_ptr<MyProfileInfoImpl> profile = std::make_shared<MyProfileInfoImpl>();
    // The level lives in this compact profile, while the help info belongs to the full profile
    // above.
    std::shared_ptr<BaseProfileInfo> base = std::make_shared<BaseProfileInfo>();
    std::shared_ptr<SoundManager> sound = std::make_shared<SoundManager>();
    std::shared_ptr<sessiontest::Messaging> messaging = std::make_shared<sessiontest::Messaging>(log);
    std::shared_ptr<sessiontest::ProfileCache> cache = std::make_shared<sessiontest::ProfileCache>(log);
    std::shared_ptr<sessiontest::TaskManager> tasks = std::make_shared<sessiontest::TaskManager>(log);
    std::shared_ptr<UserController> controller = std::make_shared<UserController>(user);
};

// Goes through level 4, 5 and 20 on one toolbar, so the entries have to change in place as the
// level rises. Events, groups and avatar appear at 5; groups is then visible but locked until 20.
TEST_F(UserToolbarTest, LevelGatedEntriesAppearAtFiveAndGroupsUnlockAtTwenty) {
    addAll();
    const auto& e = entries();
    for (const auto& item : Items{e.search, e.achievements, e.shops, e.userRoom})
        EXPECT_TRUE(onBar(item)) << item->automationName().str();
    for (const auto& item : Items{e.events, e.groups, e.avatar})
        EXPECT_FALSE(onBar(item)) << item->automationName().str();
    EXPECT_EQ(pictureColor(*e.search), colorOf("ToolbarIconSearch"));
    EXPECT_EQ(pictureColor(*e.shops), colorOf("ToolbarIconCart"));

    reachLevel(5);
    for (const auto& item : Items{e.events, e.groups, e.avatar})
        EXPECT_TRUE(onBar(item)) << item->automationName().str();
    EXPECT_EQ(pictureColor(*e.events), colorOf("ToolbarIconEvent"));
    EXPECT_EQ(pictureColor(*e.avatar), colorOf("ToolbarIconShop"));
    // The star marks a level still to be reached, so an entry already unlocked must not show it.
    EXPECT_FALSE(e.events->levelStar()->visible());
    // Groups stay locked: the disabled picture with the star of level 20.
    EXPECT_TRUE(e.groups->locked());
    EXPECT_TRUE(e.groups->levelStar()->visible());
    EXPECT_EQ(pictureColor(*e.groups), colorOf("ToolbarIconGroupDisabled"));
    // A click below the level opens nothing.
    clickOn(*e.groups);
    EXPECT_FALSE(logged("openOwnView"));

    reachLevel(20);
    EXPECT_FALSE(e.groups->locked());
    EXPECT_FALSE(e.groups->levelStar()->visible());
    EXPECT_EQ(pictureColor(*e.groups), colorOf("ToolbarIconGroup"));
    clickOn(*e.groups);
    EXPECT_TRUE(logged("openOwnView"));
    // Entries stand side by side in slot order, none on top of another.
    double right = -1;
    for (const auto& item : Items{e.achievements, e.avatar, e.shops, e.userRoom, e.search, e.events, e.groups}) {
        const auto b = item->getBounds(nullptr);
        // Touching is allowed and overlapping is not: after an item at x = 10 that is 40 wide, the
        // next may start at 50 but not at 49.
        EXPECT_GE(b.x, right) << item->automationName().str();
        right = b.x + b.width;
    }
    // The invite icon closes the row, so the last entry has to end before it.
    EXPECT_LE(right, toolbar().getInviteIcon()->getBounds(nullptr).x);
}

TEST_F(UserToolbarTest, ClicksOpenWhatTheEntriesStandFor) {
    // Level 20 is reached before the entries are added, so groups can be clicked like the rest.
    reachLevel(20);
    addAll();
    struct Case {
        std::shared_ptr<ToolbarItem> entry;
        std::vector<std::string> lines;
    };
    const auto& e = entries();
    const Case cases[] = {
        {e.search, {"track /Client/toolbar/userSearch/Open", "openSearch"}},
        {e.events, {"track /Client/toolbar/event/Open", "openEvents"}},
        {e.groups, {"openOwnView"}},
        {e.userRoom, {"track /Client/toolbar/stageview/Open", "openStageView 4711"}},
    };
    for (const auto& c : cases) {
        // Cleared for each entry because the log is compared as a whole; an additional line or
        // another order fails the case. Groups is expected to open without a tracking line.
        log.clear();
        clickOn(*c.entry);
        EXPECT_EQ(log, c.lines) << c.entry->automationName().str();
    }
}

TEST_F(UserToolbarTest, WithLessIsMoreTheSettingsAndSoundEntriesFollowTheLandscape) {
    features::enable(features::lessIsMoreUI);
    features::enable(features::landscape);
    reachLevel(5);
    addAll();
    const auto& e = entries();
    // With this feature on the avatar entry is not created at all, which is more than being off
    // the bar.
    EXPECT_EQ(e.avatar, nullptr);
    ASSERT_TRUE(e.settings && e.sound);
    EXPECT_TRUE(onBar(e.settings) && onBar(e.sound));

    // The feature is switched while the entries exist, so they have to leave and come back without
    // being added again.
    features::disable(features::landscape);
    ui.runFrames(1);
    EXPECT_FALSE(onBar(e.settings) || onBar(e.sound));
    features::enable(features::landscape);
    ui.runFrames(1);
    EXPECT_TRUE(onBar(e.settings) && onBar(e.sound));
    EXPECT_EQ(pictureColor(*e.settings), colorOf("IconSettings35x35"));
}

TEST_F(UserToolbarTest, TheSoundEntrySwitchesTheAmbientVolumeWithItsPicture) {
    features::enable(features::lessIsMoreUI);
    features::enable(features::landscape);
    // Set before the entries are added, so the first picture is already that of an audible volume.
    // The value also shows what the switch does: the first click gives 0 and the second gives 1,
    // not the earlier 0.7.
    sound->setAmbientVolume(0.7);
    addAll();
    // The trailing underscore keeps the toolbar entry apart from the fixture's sound manager.
    const auto& sound_ = entries().sound;
    EXPECT_EQ(pictureColor(*sound_), colorOf("Lautstaerke1"));
    clickOn(*sound_);
    ui.runFrames(1);
    EXPECT_EQ(sound->ambientSoundVolumeObject()->volume(), 0);
    EXPECT_EQ(pictureColor(*sound_), colorOf("Lautstaerke3"));
    clickOn(*sound_);
    ui.runFrames(1);
    EXPECT_EQ(sound->ambientSoundVolumeObject()->volume(), 1);
    EXPECT_EQ(pictureColor(*sound_), colorOf("Lautstaerke1"));
}

TEST_F(UserToolbarTest, TheAchievementsPopUpGoesAQuarterSecondAfterThePointerLeaves) {
    addAll();
    const auto& entry = entries().achievements;
    clickOn(*entry);
    // The pop-up is held by a shared pointer of the test's own, so it can still be examined after
    // it has left the stage and compared with the later one.
    auto popup = controller->achievementsPopup();
    ASSERT_TRUE(popup);
    ui.runFrames(2);
    ASSERT_TRUE(popup->stage());
    // High score and badges; tasks only with the tasks view.
    EXPECT_EQ(popup->toolbarItems().size(), 2u);
    EXPECT_EQ(popup->height(), 103);
    const auto b = popup->getBounds(nullptr);
    // The lower edge may reach up to 7 pixels into the entry: with the entry's top at 500, the
    // pop-up has to end at 507 or higher up.
    EXPECT_LE(b.y + b.height, entry->getBounds(nullptr).y + 6 + 1) << "above its entry";
    pass(500);  // faded in
    EXPECT_EQ(pictureColor(*popup->toolbarItems()[0]), colorOf("ToolbarIconHighscore"));

    // The pointer is put on the entry first, since it can only leave a place it has been over.
    ui.moveTo(centreOf(*entry).x, centreOf(*entry).y);
    ui.moveTo(400, 100);  // the pointer leaves the entry
    // The two waits enclose the quarter second: at 240 ms the pop-up must still be there, and at
    // 260 ms it must be gone.
    pass(240);
    EXPECT_TRUE(popup->stage());
    pass(20);
    EXPECT_FALSE(popup->stage());

    // Reused: a second click shows the same pop-up; its high-score entry opens the high scores.
    clickOn(*entry);
    ui.runFrames(2);
    EXPECT_EQ(controller->achievementsPopup(), popup);
    log.clear();
    clickOn(*popup->toolbarItems()[0]);
    EXPECT_EQ(log, (Log{"track /Client/toolbar/highscore/Open", "openHighscore"}));
}

// The click made during loading is dropped, not queued: when the assets arrive, the room shop
// asked for first opens and the furniture shop does not.
TEST_F(UserToolbarTest, ASecondShopClickWhileTheFirstLoadsOpensNothing) {
    auto shopOpener = opener();
    declareLoading(contexts::ShopOpener.data(), shopOpener);
    addAll();
    clickOn(*entries().shops);
    auto popup = controller->shopsPopup();
    ASSERT_TRUE(popup);
    ui.runFrames(2);
    // Room, furniture and avatar shop, in this order; the indexes used below rely on it.
    ASSERT_EQ(popup->toolbarItems().size(), 3u);
    EXPECT_EQ(popup->height(), 143);
    clickOn(*popup->toolbarItems()[0]);  // the room shop: its context is still loading
    EXPECT_TRUE(controller->isLoadingShop());
    // The shops entry is clicked again to have the pop-up on screen for the second choice.
    clickOn(*entries().shops);
    ui.runFrames(2);
    clickOn(*popup->toolbarItems()[1]);  // the furniture shop meanwhile
    // The click is tracked even though it opens nothing, which proves that it did reach the
    // pop-up's item.
    EXPECT_TRUE(logged("track /Client/toolbar/shop/furnitureShop/Open"));

    assetsArrive();
    EXPECT_FALSE(controller->isLoadingShop());
    EXPECT_TRUE(logged("openRoomShop"));
    EXPECT_FALSE(logged("openFurnitureShop"));

    // Now loaded, the next click opens at once; Shift and Ctrl without the rights change nothing.
    log.clear();
    clickOn(*entries().shops);
    ui.runFrames(2);
    clickOn(*popup->toolbarItems()[1], {.ctrl = true, .shift = true});
    EXPECT_TRUE(logged("openFurnitureShop"));
}

TEST_F(UserToolbarTest, TheAvatarEntryShowsItsLoaderWhileTheShopStarts) {
    reachLevel(5);
    declareLoading(contexts::AvatarShop.data(), opener());
    addAll();
    const auto& avatar = entries().avatar;
    clickOn(*avatar);
    EXPECT_TRUE(logged("track /Client/toolbar/avatar/Open"));
    auto loader = avatar->loader();
    ASSERT_TRUE(loader);
    ui.runFrames(2);
    // The loader is 20 by 20, so adding 10 gives its centre, which must be the centre of the
    // entry. In an entry 50 wide it would stand at x = 15.
    EXPECT_EQ(loader->width(), 20);
    EXPECT_EQ(loader->height(), 20);
    EXPECT_EQ(loader->x() + 10, avatar->width() / 2);
    EXPECT_EQ(loader->y() + 10, avatar->height() / 2);
    // The wheel is drawn over the picture.
    const auto box = avatar->getBounds(nullptr);
    // Each call renders the screen anew and reads a block near the middle of the entry, where the
    // wheel turns. The box is taken once, so both readings cover the same pixels.
    auto pixels = [&] {
        auto shot = ui.render();
        std::vector<uint32_t> out;
        for (int y = static_cast<int>(box.y) + 17; y < box.y + 38; ++y)
            for (int x = static_cast<int>(box.x) + 15; x < box.x + 35; ++x) out.push_back(shot->getPixel(x, y));
        return out;
    };
    const auto withWheel = pixels();
    clickOn(*avatar);  // while it loads
    EXPECT_FALSE(logged("openShop inventory"));

    assetsArrive();
    EXPECT_EQ(avatar->loader(), nullptr);
    ui.runFrames(1);
    EXPECT_NE(pixels(), withWheel);
    EXPECT_FALSE(controller->isLoadingShop());
    // Two clicks were made and the shop opened once, so the click during loading left nothing
    // behind.
    EXPECT_EQ(std::count(log.begin(), log.end(), "openShop inventory"), 1);
    // The logged line proves that the flag was set when the shop opened; here it has to be off
    // again, so it does not carry over to a later opening.
    EXPECT_FALSE(Contexts::get(contexts::AvatarShop)->as<IShopWithInventory>().openInventoryFlag());
}

TEST_F(UserToolbarTest, AnAvatarShopThatFailsToStartLetsALaterClickTryAgain) {
    reachLevel(5);
    // The loaders are noted without being owned, so that the test can decide when one fails.
    std::vector<ContextLoader*> loads;
    client.facade().getContextManager().setDefinitionSource([&](ContextLoader& loader) { loads.push_back(&loader); });
    addAll();
    const auto& avatar = entries().avatar;
    clickOn(*avatar);  // the shop's context is not there: it is loaded
    // Checked before loads[0] is used, and it confirms that the single click asked for a single
    // load.
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_TRUE(avatar->loader());
    loads[0]->fail();
    ui.runFrames(1);
    EXPECT_EQ(avatar->loader(), nullptr);
    EXPECT_FALSE(controller->isLoadingShop());
    // The failure must have cleared both the loading state and the wheel; otherwise this click
    // would be ignored like one made during loading.
    clickOn(*avatar);
    EXPECT_TRUE(controller->isLoadingShop());
    EXPECT_TRUE(avatar->loader());
}

// As the client runs, with no source of definitions: a shop no declaration has fails on the next
// turn, from the avatar entry and from the shops' pop-up alike, and the next click tries again.
TEST_F(UserToolbarTest, AShopNoDeclarationHasLetsTheNextClickTryAgain) {
    reachLevel(5);
    addAll();
    const auto& avatar = entries().avatar;
    clickOn(*avatar);
    // This single frame is enough for the load to fail and for the entry to be reset.
    ui.runFrames(1);
    EXPECT_EQ(avatar->loader(), nullptr);
    EXPECT_FALSE(controller->isLoadingShop());

    // Each round opens the pop-up afresh and picks another shop. A loading state left over from
    // one round would block the click of the next, so the three rounds also test each other.
    for (std::size_t entry : {0u, 1u, 2u}) {  // room, furniture and avatar shop
        clickOn(*entries().shops);
        auto popup = controller->shopsPopup();
        ASSERT_TRUE(popup);
        ui.runFrames(2);
        ASSERT_GT(popup->toolbarItems().size(), entry);
        clickOn(*popup->toolbarItems()[entry]);
        ui.runFrames(1);
        EXPECT_FALSE(controller->isLoadingShop()) << entry;
    }
}

TEST_F(UserToolbarTest, TheSearchArrowFollowsTheOpenTask) {
    addAll();
    // The trigger is set before the event because the event carries no data; a listener has to ask
    // the task manager for it.
    tasks->trigger = Text("triggerSearchUser");
    tasks->events->dispatchEvent(std::make_shared<Event>(Text("openTaskChanged")));
    pass(500);  // faded in
    // The yellow arrow stands above the search entry (it bounces up to 75 px).
    const auto b = entries().search->getBounds(nullptr);
    // The box is as wide as the entry and covers the 130 pixels directly above it, so the arrow is
    // found wherever it is in its bounce.
    EXPECT_GT(countColor(b.x, b.y - 130, b.width, 130, YellowArrow::COLOR), 0);
    // Another task is open now, so the arrow has to go; the wait gives it time to disappear before
    // the pixels are counted.
    tasks->trigger = Text("triggerRenderAvatar");
    tasks->events->dispatchEvent(std::make_shared<Event>(Text("openTaskChanged")));
    pass(500);
    EXPECT_EQ(countColor(b.x, b.y - 130, b.width, 130, YellowArrow::COLOR), 0);
}

TEST_F(UserToolbarTest, AtTheEndTheOwnRoomsAndShopEntriesLeaveTheToolbar) {
    reachLevel(5);
    addAll();
    // A copy, unlike the references in the other tests: it keeps the items alive after the
    // controller and its entries are gone.
    auto e = entries();
    // Deleting the context ends the session. Search and events stay on the bar, so the controller
    // does not simply clear everything it added.
    client.facade().deleteContext(Text(contexts::User));
    ui.runFrames(1);
    EXPECT_FALSE(onBar(e.userRoom));
    EXPECT_FALSE(onBar(e.shops));
    EXPECT_TRUE(onBar(e.search));
    EXPECT_TRUE(onBar(e.events));
    // The fixture's destructor deletes the User context, so one is put back for it, with a host
    // and no controller.
    client.context(contexts::User, std::make_shared<UserHost>());
}

}  // namespace
}  // namespace kalvo
