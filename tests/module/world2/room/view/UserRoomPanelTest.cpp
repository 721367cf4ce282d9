/*
 * Takes a user room's panel and its mediator through entering, editing, shopping, saving, sharing
 * and leaving. The fixture installs recording contexts. enter() then makes the room context,
 * registers the mediator and shows its panel, and a test clicks named parts or sets the context's
 * state and reads the recorders. The room context's "editing" state and the panel's own states
 * follow each other, which is the path most requests take. Profiles, room data and extra contexts
 * belong before enter(). Minimised flag, first-room flag, feature flags, resolver and page base
 * are static, so tests set them before relying on them.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/core/Core.rec.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "callproxy/interfaces/gui/Gui.rec.h"
#include "callproxy/interfaces/shop/Shop.gen.h"
#include "callproxy/interfaces/shop/Shop.rec.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "callproxy/interfaces/social/Social.rec.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "callproxy/interfaces/world/World.rec.h"
#include "core/external/PostStrategy.h"
#include "core/features/FeatureHost.h"
#include "core/mapping/Mapping.h"
#include "core/or/IReferenceResolver.h"
#include "core/or/ResourceRefImpl.h"
#include "core/user/UserHost.h"
#include "domain/DomainTypeBridges.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/forms/FormUtil.h"
#include "domain/forms/Forms.gen.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/MyProfileInfo.gen.h"
#include "domain/room/Geometry.gen.h"
#include "domain/room/Room.gen.h"
#include "domain/room/RoomDescriptions.gen.h"
#include "domain/services/RoomManagementService.gen.h"
#include "module/inventory/InventoryShopState.h"
#include "module/inventory/InventoryTypeBridges.h"
#include "module/world2/objects/World2ObjectContainerImpl.h"
#include "module/world2/room/IRoomEditorSaving.h"
#include "module/world2/room/World2RoomImpl.h"
#include "module/world2/room/controller/World2UserRoomPanelMediator.h"
#include "module/world2/room/events/DirectPurchaseEvent.h"
#include "module/world2/room/view/FunctionalItemBox.h"
#include "module/world2/room/view/RoomIntroductionWindow.h"
#include "module/world2/room/view/World2UserRoomPanel.h"
#include "platform/display/Clipboard.h"
#include "platform/display/MouseEvent.h"
#include "platform/remoting/FaultEvent.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/ui/resources/ResourceManager.h"
#include "runtime/context/ContextManager.h"
#include "runtime/mvc/ContextFacade.h"
#include "support/client/RecordingRPCManager.h"
#include "support/ui/KalvoWindowFixture.h"
#include "support/ui/Named.h"
#include "uikit/controller/ShareDialogHost.h"
#include "uikit/view/images/YellowArrow.h"
#include "uikit/view/windows/LinkToChangedUserContentDialog.h"

namespace kalvo {
namespace {

// Id of the signed-on user and, in the own-room tests, of the room's owner. In a room id such as
// "0-42-3" it is the middle part, followed by the slot.
constexpr int32_t kOwner = 42;

// Grants one privilege at a time, the one named in grantedPrivilege, so a test can switch between
// an administrator and an ordinary user while the panel is open.
class SignedOnUser : public Recording<IUserData> {
public:
    int32_t profileId() override { return id; }
    std::shared_ptr<IMyProfileInfo> profile() override { return own; }
    bool hasPrivilege(Text privilege) override { return privilege.view() == grantedPrivilege; }
    int32_t id = kOwner;
    std::shared_ptr<MyProfileInfo> own = std::make_shared<MyProfileInfo>();
    std::string grantedPrivilege;
};

// The GUI manager's windows and modal dialogs, as "add <name>" and "remove <name>".
class Windows : public testing::LambdaMediator, public Recording<IGuiManager> {
public:
    Windows() : LambdaMediator(Text("GuiManager"), {&IGuiManager::desc}) {}
    double stageWidth() override { return 1000; }
    double stageHeight() override { return 700; }
    // Besides the log entry the window is kept in "shown" until it is removed, so the log tells
    // the history and the list tells what is open.
    void addWindow(std::shared_ptr<KalvoWindow> window, bool) override {
        log.push_back("add " + window->name().str());
        shown.push_back(window);
    }
    void removeWindow(std::shared_ptr<KalvoWindow> window, bool) override {
        log.push_back("remove " + window->name().str());
        std::erase(shown, window);
    }
    void addModalDialog(std::shared_ptr<platform::IFlexDisplayObject> dialog, bool, bool, bool, bool) override {
        dialogs.push_back(dialog);
    }
    // Removed dialogs go into a list of their own and stay in "dialogs". Openings and closings can
    // so be counted apart, and an index into "dialogs" keeps its meaning.
    void removeModalDialog(std::shared_ptr<platform::IFlexDisplayObject> dialog) override {
        removedDialogs.push_back(dialog);
    }
    // The strip under the panel comes through here. Its log entries say "strip", which tells them
    // from the panel window's own and lets one list show the order of both.
    void addChromelessWindow(std::shared_ptr<platform::UIComponent> c, bool,
                             std::shared_ptr<platform::UIComponent>) override {
        log.push_back("add strip " + c->name().str());
        strips.push_back(c);
    }
    void removeChromelessWindow(std::shared_ptr<platform::UIComponent> c, bool) override {
        log.push_back("remove strip " + c->name().str());
        std::erase(strips, c);
    }
    std::vector<std::string> log;
    std::vector<std::shared_ptr<KalvoWindow>> shown;
    std::vector<std::shared_ptr<platform::UIComponent>> strips;
    std::vector<std::shared_ptr<platform::IFlexDisplayObject>> dialogs;
    std::vector<std::shared_ptr<platform::IFlexDisplayObject>> removedDialogs;
};

// The world bus as far as the panel reports to it.
class Bus : public testing::LambdaMediator, public Recording<IChangeRoomEditingStateListener> {
public:
    Bus() : LambdaMediator(Text("Bus"), {&IChangeRoomEditingStateListener::desc}) {}
    // Each report is kept, repeats included, so a state that is announced twice fails the
    // comparison.
    void changeRoomEditingState(bool editing) override { heard.push_back(editing); }
    std::vector<bool> heard;
};

// The profile cache: the compact profiles it holds, or pending when it holds none.
class Profiles : public testing::LambdaMediator, public Recording<IProfileHost> {
public:
    Profiles() : LambdaMediator(Text("ProfileHost"), {&IProfileHost::desc}) {}
    // A missing profile throws with a new pending state for each request, and the states are kept
    // in the order of asking. A test can so answer one request and leave the others waiting.
    std::shared_ptr<IBaseProfileInfo> getBaseProfileInfo(int32_t id, bool, bool) override {
        for (const auto& p : known)
            if (static_cast<int32_t>(p->profileId()) == id) return p;
        auto state = std::make_shared<PendingState>();
        waiting.push_back(state);
        throw ItemPendingError(state);
    }
    // Makes the profile known for later requests but answers none that already wait; a test has to
    // call their responders itself. The profile is returned so that its level can be changed
    // later.
    std::shared_ptr<BaseProfileInfo> add(int32_t id, const char* name, int32_t level) {
        auto p = std::make_shared<BaseProfileInfo>();
        p->setProfileId(id);
        p->setName(Text(name));
        p->setLevel(level);
        known.push_back(p);
        return p;
    }
    std::vector<std::shared_ptr<BaseProfileInfo>> known;
    std::vector<std::shared_ptr<PendingState>> waiting;
};

// The furniture shop a stand-in factory hands out: what it was asked to open.
class Shop : public Mediator, public IShop {
public:
    Text getMediatorName() const override { return Text("WorldShop"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IShop::desc}; }
    void initialize() override {}
    void dispose() override {}
    // The entry is "direct", the name passed and the SKUs in their order, separated by spaces;
    // without SKUs it ends after the name, as in "direct Late".
    void openShopWithDirectPurchase(std::shared_ptr<Array> skus, Text userName, std::shared_ptr<AvatarSex>) override {
        std::string line = "direct " + userName.str();
        for (const Value& sku : skus->items()) line += " " + sku.asText().str();
        calls->push_back(line);
    }
    // Only tells whether a tag list was passed: an empty list counts as "tags", a null one as
    // "none".
    void openShop(std::shared_ptr<Array> tags, bool flag) override {
        calls->push_back(std::string("catalog ") + (tags ? "tags" : "none") + (flag ? " true" : " false"));
    }
    void openShopWithInventory(bool flag) override {
        calls->push_back(std::string("inventory ") + (flag ? "true" : "false"));
    }
    void openShopWithFunctionalItemsInventory(bool flag) override {
        calls->push_back(std::string("functional ") + (flag ? "true" : "false"));
    }
    // Belongs to the factory, which sets it before it hands the shop out. The entries so outlive a
    // shop that is removed from the room, and several shops write into one list.
    std::shared_ptr<std::vector<std::string>> calls;
};

class ShopFactory : public testing::LambdaMediator, public Recording<IShopFurnitureFactory> {
public:
    ShopFactory() : LambdaMediator(Text("WorldShopFactory"), {&IShopFurnitureFactory::desc}) {}
    // Makes a new shop on each call and counts it, so a test can tell a second opening from a
    // request that reached the shop already there.
    std::shared_ptr<IMediator> getFurnitureShopMediator() override {
        auto shop = std::make_shared<Shop>();
        shop->calls = calls;
        ++made;
        return shop;
    }
    std::shared_ptr<std::vector<std::string>> calls = std::make_shared<std::vector<std::string>>();
    int made = 0;
};

class StageView : public testing::LambdaMediator, public Recording<IStageView> {
public:
    StageView() : LambdaMediator(Text("StageView"), {&IStageView::desc}) {}
    void updateRoomDescription(Text roomId, Text field, Value value) override {
        updates.push_back(roomId.str() + " " + field.str() + " " + (value.asBool() ? "true" : "false"));
    }
    // A room created in this run answers true once.
    bool getAndDeleteCreatedUserRoom(Text roomId) override {
        askedCreated.push_back(roomId.str());
        // std::erase returns how many entries it removed, so the first question about a created
        // room is answered with true and the next with false. The question itself is noted either
        // way.
        return std::erase(created, roomId.str()) > 0;
    }
    std::vector<std::string> updates;
    std::vector<std::string> created;
    std::vector<std::string> askedCreated;
};

// The functional items of a room, pending until released.
class FunctionalItems : public testing::LambdaMediator, public Recording<IFunctionalItemInventoryController> {
public:
    FunctionalItems() : LambdaMediator(Text("FunctionalItems"), {&IFunctionalItemInventoryController::desc}) {}
    // The room id is noted before the answer, so the request that had to wait and its repetition
    // both appear. Setting "known" does not wake anyone: the test also has to answer the waiting
    // state.
    std::shared_ptr<Array> getFunctionalItemSkusByIsrn(Text roomId) override {
        asked.push_back(roomId.str());
        if (!known) {
            waiting = std::make_shared<PendingState>();
            throw ItemPendingError(waiting);
        }
        auto list = std::make_shared<Array>();
        for (const char* sku : {"FI_WATER", "FI_SEED"}) list->push(Value(Text(sku)));
        return list;
    }
    bool known = false;
    std::shared_ptr<PendingState> waiting;
    std::vector<std::string> asked;
};

class Errors : public testing::LambdaMediator, public Recording<IErrorManager> {
public:
    Errors() : LambdaMediator(Text("ErrorManager"), {&IErrorManager::desc}) {}
    void showErrorText(int32_t, Text text, Text, bool, Text, Text, std::shared_ptr<Function>) override {
        shown.push_back(text.str());
    }
    std::vector<std::string> shown;
};

// Offers the room management service and gives it a recorder in place of a connection, so a
// service call ends in a list together with its responder. The test then decides when it succeeds
// or fails, and in which order.
class RpcMember : public testing::LambdaMediator, public Recording<IRPCManager> {
public:
    RpcMember() : LambdaMediator(Text("RPCManager"), {&IRPCManager::desc}) {
        // The service gets only a weak reference, so the recorder has to be owned here. Both
        // members have their initial values before this body runs.
        rooms->setRPCManager(std::weak_ptr<IKalvoRPCManager>(calls));
    }
    // Any other service name gets null, so a call to another service cannot pass unnoticed as a
    // room call.
    std::shared_ptr<IKalvoService> getRemoteService(Text name) override {
        return name.view() == "RoomManagementService" ? rooms : nullptr;
    }
    std::shared_ptr<testing::RecordingRPCManager> calls = std::make_shared<testing::RecordingRPCManager>();
    std::shared_ptr<RoomManagementService> rooms = std::make_shared<RoomManagementService>();
};

// The room editor as the save reaches it: whether the trash holds items, and its answers.
class TrashEditor : public testing::LambdaMediator, public IRoomEditorSaving {
public:
    TrashEditor() : LambdaMediator(Text("RoomEditorMediator"), {}) {}
    // True says that a trash window is open and the answer comes later through the watchers; false
    // says that there is nothing to ask and the save may go on.
    bool showTrashPopupIfTrashItems(bool confirmMode) override {
        asked.push_back(confirmMode);
        return hasTrash;
    }
    Subscription watchTrashAnswers(TrashAnswer answer) override {
        // Each answer sits behind its own shared pointer, so that ending a subscription can find
        // and remove exactly this entry by comparing pointers.
        answers.push_back(std::make_shared<TrashAnswer>(std::move(answer)));
        auto held = answers.back();
        return Subscription([this, held] { std::erase(answers, held); });
    }
    void answer(bool confirmed, std::shared_ptr<ArrayCollection> list = nullptr) {
        // Goes over a copy of the list, because a watcher may end its subscription while it is
        // called, and that removes an entry from the list itself.
        for (auto watcher : std::vector(answers)) (*watcher)(confirmed, list);
    }
    bool hasTrash = false;
    std::vector<bool> asked;
    std::vector<std::shared_ptr<TrashAnswer>> answers;
};

// Keeps category, action and label as one line, such as "fte first_room welcome"; the last
// argument is left out.
class EventLog : public testing::LambdaMediator, public Recording<IGoogleAnalytics> {
public:
    EventLog() : LambdaMediator(Text("GoogleAnalytics"), {&IGoogleAnalytics::desc}) {}
    void logEvent(Text category, Text action, Text label, Text) override {
        logged.push_back(category.str() + " " + action.str() + " " + label.str());
    }
    std::vector<std::string> logged;
};

// The arrows asked for: target and turn, and the picture's class.
class Arrows : public testing::LambdaMediator, public Recording<IBubbleManager> {
public:
    Arrows() : LambdaMediator(Text("BubbleManager"), {&IBubbleManager::desc}) {}
    // Notes the request and returns no arrow, so the panel has to cope with a null result. Target
    // and picture class are kept as addresses, to be compared and not used.
    std::shared_ptr<IMoveableCanvas> createPointingArrow(DisplayObjectContainerPtr target,
                                                         std::shared_ptr<ClassObject> picture, int32_t rotation,
                                                         int32_t timeout) override {
        asked.push_back({target.get(), picture ? &picture->describedClass() : nullptr, rotation, timeout});
        return nullptr;
    }
    struct Asked {
        const void* target;
        const ClassInfo* picture;
        int32_t rotation;
        int32_t timeout;
    };
    std::vector<Asked> asked;
};

// A room model whose saves are recorded instead of run.
class SavedRoom : public World2RoomImpl {
public:
    // Does not call the base class, so nothing is sent and no change flag is reset; the tests
    // reset it themselves. An entry has a letter for each flag and the length of the list, 0 for
    // none: "ff 2" means both flags false and two items to delete.
    void commitChanges(bool useOptionalSavedTarget, bool suppressRoomStatus,
                       std::shared_ptr<ArrayCollection> inventoryInfosToDelete) override {
        commits.push_back(std::string(useOptionalSavedTarget ? "t" : "f") + (suppressRoomStatus ? "t" : "f") + " " +
                          std::to_string(inventoryInfosToDelete ? inventoryInfosToDelete->length() : 0));
    }
    std::vector<std::string> commits;
};

std::shared_ptr<InventoryInfo> link(const char* sku) {
    auto info = std::make_shared<InventoryInfo>();
    info->setSku(sku ? Text(sku) : Text());
    return info;
}

// A user room's context with its model, and the contexts the panel reaches.
class UserRoomPanelTest : public testing::WindowTest {
protected:
    // Registers the type bridges and then every context the panel looks up by name. The recorders
    // are members, so they exist before this body runs.
    UserRoomPanelTest() {
        registerDomainTypeBridges(TypeBridges::of(ui.runtime()));
        registerInventoryTypeBridges(TypeBridges::of(ui.runtime()));
        auto host = std::make_shared<UserHost>();
        host->setAuthUser(user);
        client.context(contexts::User, host);
        client.context(contexts::GuiManager, windows);
        client.context(contexts::WorldBus, bus);
        client.context(contexts::ProfileManager, profiles);
        client.context(contexts::WorldShopFactory, factory);
        client.context(contexts::StageView, stageView);
        client.context(contexts::ErrorManager, errors);
        client.context(contexts::RPCManager, rpc);
        client.context(contexts::FunctionalItemInventory, functionalItems);
        client.context(contexts::BubbleManager, arrows);
        client.context(contexts::Analytics, analytics);
        // The flag is static: without the reset, a panel minimised in one test would open
        // minimised in the next.
        World2UserRoomPanel::setMinimized(false);
    }
    // Covers tests that end inside a room. A test that leaves its room clears the facade, so that
    // the context is not deleted a second time here.
    ~UserRoomPanelTest() override {
        if (roomFacade) roomFacade->deleteContext();
    }
    // Completes the room's data first, because context and mediator read it as soon as they are
    // made, and the context's name contains the room id. The panel goes onto the layer last, and
    // one frame lets its creation finish, which is what the strip waits for.
    void enter(const char* isrn, int32_t owner) {
        auto info = std::make_shared<RoomInfo>();
        info->setIsrn(Text(isrn));
        info->setOwner(owner);
        info->setName(Text("Den"));
        // "3" stands for a room that has been saved; the sharing test sets "0" afterwards for one
        // that has not.
        info->setVersion(Text("3"));
        // The path under which the sharing test expects the room's picture. The folder part is
        // fixed and does not follow the owner argument.
        info->setRoomBasePath(Text(std::string("/User/000/000/042/") + isrn));
        room->setRoomInfo(info);
        room->setIsrn(Text(isrn));
        const std::string name = std::string(contexts::WorldRoom) + isrn;
        client.facade().getContextManager().createContext(Text(name), Text(), {std::static_pointer_cast<IProxy>(room)},
                                                          {});
        roomFacade = Contexts::get(name)->facade();
        roomFacade->registerMediator(mediator);
        panel = mediator->editorViewComponent();
        layer->addChild(panel);
        ui.runFrames(1);
    }
    std::string state() const { return roomFacade->currentState().str(); }
    // Leaves the room and gets a fresh model and panel mediator for the next one.
    void leave() {
        // The context goes while the old room and mediator are still held, so what the mediator
        // does on closing runs against the old room. Only then are they replaced; doing it the
        // other way round would let a test's next room meet a context still in use.
        roomFacade->deleteContext();
        roomFacade.reset();
        panel.reset();
        room = std::make_shared<SavedRoom>();
        mediator = std::make_shared<World2UserRoomPanelMediator>();
    }
    // The introduction texts of "livingroom" in the "world" bundle.
    void introductionTexts() {
        auto world = std::make_shared<platform::ResourceBundle>(Text("en_US"), Text("world"));
        world->set(Text("roomIntroduction_livingroom_Text"), Value(Text("Make it <b>yours</b>.")));
        world->set(Text("roomIntroduction_livingroom_Title"), Value(Text("Your first room")));
        world->set(Text("roomIntroduction_livingroom_Button"), Value(Text("Let's go")));
        // The attic has an empty title, while "cellar" gets no texts at all; together they cover
        // the two ways a key can fail to give an introduction.
        world->set(Text("roomIntroduction_attic_Text"), Value(Text("Up here.")));
        world->set(Text("roomIntroduction_attic_Title"), Value(Text("")));
        world->set(Text("roomIntroduction_attic_Button"), Value(Text("OK")));
        platform::ResourceManager::getInstance().addResourceBundle(world);
    }
    // Picks the introduction windows out of all dialogs opened so far. Closed ones stay in that
    // list, so the count grows with each opening and does not fall.
    std::vector<std::shared_ptr<RoomIntroductionWindow>> introductions() const {
        std::vector<std::shared_ptr<RoomIntroductionWindow>> out;
        for (const auto& d : windows->dialogs)
            if (auto w = std::dynamic_pointer_cast<RoomIntroductionWindow>(d)) out.push_back(w);
        return out;
    }
    // Clicks the panel itself, not one of its parts, with the given keys held; this is how the
    // owner's shortcuts are reached.
    void clickPanel(bool ctrl, bool alt, bool shift) {
        auto e = std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::CLICK));
        e->ctrlKey = ctrl;
        e->altKey = alt;
        e->shiftKey = shift;
        panel->dispatchEvent(e);
    }
    // The panel's part of that name.
    template <class T = platform::Button>
    std::shared_ptr<T> part(const char* name) const {
        return testing::named<T>(*panel, name);
    }
    void click(const std::shared_ptr<platform::Button>& b) {
        b->dispatchEvent(std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::CLICK)));
    }

    std::shared_ptr<SignedOnUser> user = std::make_shared<SignedOnUser>();
    std::shared_ptr<Windows> windows = std::make_shared<Windows>();
    std::shared_ptr<Bus> bus = std::make_shared<Bus>();
    std::shared_ptr<Profiles> profiles = std::make_shared<Profiles>();
    std::shared_ptr<ShopFactory> factory = std::make_shared<ShopFactory>();
    std::shared_ptr<StageView> stageView = std::make_shared<StageView>();
    std::shared_ptr<Errors> errors = std::make_shared<Errors>();
    std::shared_ptr<RpcMember> rpc = std::make_shared<RpcMember>();
    std::shared_ptr<FunctionalItems> functionalItems = std::make_shared<FunctionalItems>();
    std::shared_ptr<Arrows> arrows = std::make_shared<Arrows>();
    std::shared_ptr<EventLog> analytics = std::make_shared<EventLog>();
    // leave() and some tests put a new room and mediator here for each further room; enter() works
    // with whatever is set at that moment.
    std::shared_ptr<SavedRoom> room = std::make_shared<SavedRoom>();
    std::shared_ptr<World2UserRoomPanelMediator> mediator = std::make_shared<World2UserRoomPanelMediator>();
    std::shared_ptr<IContextFacade> roomFacade;
    std::shared_ptr<World2UserRoomPanel> panel;
};

// --- the panel's states and requests

// Entering edit mode puts the form's checks on the room's name onto the name field (not blank,
// at most 24 characters): what the user types there is what they judge, a refused name keeps the
// form invalid and marks the field with the check's message, and a good one clears it.
TEST_F(UserRoomPanelTest, TheNameFieldCarriesTheFormsChecksOnTheName) {
    FormUtil::Configuration messages;
    // Builds each message from bundle, key and parameter, so the expected text shows which check
    // spoke and with which limit: the length check gives its key followed by "/24".
    messages.localeText = [](const Text& bundle, const Text& key, const Value& parameter) {
        return Text(bundle.str() + "/" + key.str() + "/" + parameter.asText().str());
    };
    FormUtil::configure(std::move(messages));
    profiles->add(kOwner, "Owna", 7);
    enter("0-42-0", kOwner);
    click(panel->editButton());
    const auto& form = room->userRoomForm();
    ASSERT_TRUE(form);
    std::vector<ValidatorPtr> onName;
    for (const auto& v : form->validators())
        if (v.validatedFormProperty.view() == "name" && v.validator) onName.push_back(v.validator);
    // One check for blank names and one for the length. A list filtered by property name, so
    // checks on other properties would not disturb the count.
    ASSERT_EQ(onName.size(), 2u);
    const auto field = part<platform::TextInput>("field_name");
    // With the field as their source, the checks read what stands in it, not a value stored in the
    // form.
    for (const auto& v : onName) EXPECT_EQ(v->source(), field);
    EXPECT_TRUE(form->validateForm()) << "an unchanged name is not checked";

    const std::string tooLong = "toolbar/validation_MaxLengthConstraintViolation/24";
    const std::string blank = "toolbar/validation_NotBlankConstraintViolation/";
    const struct {
        std::string name;
        std::string message;  // empty: accepted
    } cases[] = {
        {"Den of Owna", ""}, {"", blank}, {"   ", blank}, {std::string(24, 'x'), ""}, {std::string(25, 'x'), tooLong},
        {"Den", ""}};
    // The cases run on one field, each starting from what the last one left. 24 characters pass
    // and 25 fail, and the final "Den" comes right after a refused name, so it shows that the
    // error mark goes away again.
    for (const auto& c : cases) {
        // As typed: the field's text changes and it reports the edit.
        field->setText(Text(c.name));
        field->textField()->dispatchEvent(std::make_shared<Event>(Text(Event::CHANGE)));
        EXPECT_EQ(form->name().str(), c.name);
        EXPECT_EQ(form->validateForm(), c.message.empty()) << "\"" << c.name << "\"";
        EXPECT_EQ(field->errorString().str(), c.message) << "\"" << c.name << "\"";
    }
    // A refused name stops the save in the room model too.
    field->setText(Text(""));
    field->textField()->dispatchEvent(std::make_shared<Event>(Text(Event::CHANGE)));
    // The form refuses to commit while a check fails, so an invalid name cannot get past the panel
    // into a save.
    EXPECT_FALSE(form->commitForm());

    // Entering again attaches them again, once.
    roomFacade->setCurrentState(Text());
    click(panel->editButton());
    EXPECT_EQ(form->validators().size(), 2u) << "the description has no field";
}

// Each change of the room's changed flag, back to unchanged too, points the yellow arrow (turned
// 270 degrees, no time-out) at the save button; a flag set to what it was is no change.
TEST_F(UserRoomPanelTest, EachChangeOfTheChangedFlagPointsTheYellowArrowAtTheSaveButton) {
    profiles->add(kOwner, "Owna", 7);
    enter("0-42-0", kOwner);
    click(panel->editButton());
    // Entering edit mode prepares the form without touching the changed flag, so no arrow is due
    // yet.
    EXPECT_TRUE(arrows->asked.empty());
    room->setHasChanges(true);
    room->setHasChanges(true);
    room->setHasChanges(false);
    // Three assignments but two changes: false to true, true to true, true to false.
    ASSERT_EQ(arrows->asked.size(), 2u);
    for (const auto& a : arrows->asked) {
        EXPECT_EQ(a.target, part("saveButton").get());
        EXPECT_EQ(a.picture, &YellowArrow::classInfoStatic());
        EXPECT_EQ(a.rotation, 270);
        EXPECT_EQ(a.timeout, 0);
    }
    // The next room's panel follows its own room only.
    auto old = room;
    roomFacade->deleteContext();
    roomFacade = nullptr;
    old->setHasChanges(true);
    EXPECT_EQ(arrows->asked.size(), 2u) << "the panel of a left room points at nothing";
}

// The edit button shows the world bundle's text, on mobile clients only the part before its first
// "/", and follows the texts when another bundle arrives.
TEST_F(UserRoomPanelTest, TheEditButtonShowsItsWorldTextAndOnMobileOnlyWhatComesBeforeTheFirstSlash) {
    profiles->add(kOwner, "Owna", 7);
    auto world = std::make_shared<platform::ResourceBundle>(Text("en_US"), Text("world"));
    world->set(Text("RoomMenuEditButton"), Value(Text("Edit/Change your room")));
    platform::ResourceManager::getInstance().addResourceBundle(world);
    struct Case {
        bool mobile;
        const char* label;
        const char* relabelled;  // after the bundle's text changed to "Umbauen/Raum ändern/neu"
    };
    for (const Case& c :
         {Case{false, "Edit/Change your room", "Umbauen/Raum ändern/neu"}, Case{true, "Edit", "Umbauen"}}) {
        SCOPED_TRACE(c.mobile ? "mobile" : "desktop");
        // The previous pass changed the text, so it is put back before the next room opens.
        world->set(Text("RoomMenuEditButton"), Value(Text("Edit/Change your room")));
        if (c.mobile)
            features::enable(features::mobile);
        else
            features::disable(features::mobile);
        if (roomFacade) leave();
        enter("0-42-0", kOwner);
        ASSERT_TRUE(panel->editButton()->visible());
        EXPECT_EQ(panel->editButton()->label().str(), c.label);
        world->set(Text("RoomMenuEditButton"), Value(Text("Umbauen/Raum ändern/neu")));
        // Setting a text only changes the bundle; update() is the step that makes shown labels
        // read their texts again.
        platform::ResourceManager::getInstance().update();
        EXPECT_EQ(panel->editButton()->label().str(), c.relabelled);
    }
}

// Goes through edit mode from both sides. The button on the panel sets the context's state, and a
// state set on the context brings the panel back. The world bus must hear each switch once: false
// on entering the room, true for editing, false after it.
TEST_F(UserRoomPanelTest, TheOwnerGetsTheEditButtonAndEditModeFollowsTheRoomStateBothWays) {
    profiles->add(kOwner, "Owna", 7);
    enter("0-42-0", kOwner);
    // The strip hangs from the panel once its creation completed, as wide as the panel minus 3.
    EXPECT_EQ(windows->log, (std::vector<std::string>{"add World2UserRoomPanelWindow", "add strip FunctionalItemBox"}));
    ASSERT_NE(panel->functionalItemBox(), nullptr);
    // The strip is compared with the panel's current width, not with a fixed number, so the test
    // holds when the panel's width changes.
    EXPECT_EQ(panel->functionalItemBox()->width(), panel->width() - 3);
    EXPECT_TRUE(panel->isMyRoom());
    EXPECT_EQ(panel->currentState().str(), "myRoom");
    EXPECT_TRUE(panel->editButton()->visible());
    EXPECT_FALSE(part("saveButton")->visible());
    EXPECT_EQ(panel->roomOwner()->name().str(), "Owna");
    EXPECT_EQ(bus->heard, (std::vector<bool>{false}));

    // The edit button enters "editing"; the panel's second call from the state entry changes nothing.
    click(panel->editButton());
    EXPECT_EQ(state(), "editing");
    EXPECT_EQ(panel->currentState().str(), "editMyRoom");
    EXPECT_TRUE(part("saveButton")->visible());
    EXPECT_FALSE(panel->editButton()->visible());
    EXPECT_EQ(bus->heard, (std::vector<bool>{false, true}));
    // The strip is closed, not hidden: the panel holds none, and a removal is logged.
    EXPECT_EQ(panel->functionalItemBox(), nullptr) << "no strip while editing";
    EXPECT_EQ(windows->log.back(), "remove strip FunctionalItemBox");
    // Entering prepared the room's update form with the room's name, recording no change.
    ASSERT_NE(room->userRoomForm(), nullptr);
    EXPECT_EQ(panel->userRoomUpdateForm(), room->userRoomForm());
    EXPECT_EQ(room->userRoomForm()->name().str(), "Den");
    // Filling the form with the room's present name must not count as an edit, or an untouched
    // room would look changed when it is saved.
    EXPECT_TRUE(room->userRoomForm()->changedPropertyNames().empty());
    // Called once more while already editing. A second report to the bus would show that the state
    // was entered twice.
    panel->goToEditing();
    EXPECT_EQ(bus->heard.size(), 2u);

    // Leaving the state from elsewhere (a discard without changes) returns the panel to "myRoom".
    roomFacade->setCurrentState(Text());
    EXPECT_EQ(panel->currentState().str(), "myRoom");
    EXPECT_EQ(bus->heard, (std::vector<bool>{false, true, false}));
    EXPECT_NE(panel->functionalItemBox(), nullptr) << "the strip comes back";
    // One strip, so the old one was really removed before the new one came.
    EXPECT_EQ(windows->strips.size(), 1u);
    // Leaving again when edit mode is already over must change nothing.
    panel->leaveEditing();
    EXPECT_EQ(panel->currentState().str(), "myRoom");
}

// Opens a room whose owner, 7, is not the signed-on user. The panel stays without edit button,
// padlock and strip, yet the direct purchase works, and the room's state stays empty, unlike with
// the other ways into the shop.
TEST_F(UserRoomPanelTest, AVisitorStaysInTheBaseStateAndBuysTheRoomsItemsWithoutEditing) {
    profiles->add(7, "Other", 9);
    room->setInventoryInfo(link("ROOM_SKU"));
    // The walk meets the room's own link, then the tiles and containers of its configuration: a
    // SKU met twice and an empty one are left out.
    auto cfg = std::make_shared<World2RoomCfg>();
    ValueList objects;
    // Read in this order after the room's own ROOM_SKU, the list gives SOFA and LAMP: the empty
    // entry is skipped, the second SOFA is a repeat, and ROOM_SKU was already taken from the room
    // itself.
    for (const char* sku : {"SOFA", "", "LAMP", "SOFA", "ROOM_SKU"}) {
        auto c = std::make_shared<World2ObjectContainerCfg>();
        c->setInventoryInfo(link(sku));
        objects.push_back(Value(std::static_pointer_cast<Object>(c)));
    }
    cfg->setObjects(std::make_shared<ArrayCollection>(objects));
    room->setConfig(cfg);
    enter("0-7-1", 7);
    EXPECT_FALSE(panel->isMyRoom());
    EXPECT_EQ(panel->currentState().str(), "");
    EXPECT_FALSE(panel->editButton()->visible());
    EXPECT_FALSE(part("padLockButton")->visible());
    EXPECT_TRUE(windows->strips.empty()) << "a visitor gets no strip";
    // The functional items are not even asked for, so a visitor's panel causes no request that
    // would serve nothing.
    EXPECT_TRUE(functionalItems->asked.empty()) << "nor the room's functional items";

    click(part("directPurchaseButton"));
    // The name passed on is the owner's, not the visitor's.
    EXPECT_EQ(*factory->calls, (std::vector<std::string>{"direct Other ROOM_SKU SOFA LAMP"}));
    EXPECT_EQ(state(), "");
    EXPECT_NE(roomFacade->retrieveMediator(Text("WorldShop")), nullptr);
    // While the shop is registered, it answers further requests itself: the panel opens none.
    mediator->openShop(nullptr, true);
    mediator->openShopWithInventory(true);
    // The factory was asked once, for the purchase above. As long as that shop is registered in
    // the room, the mediator makes no other and does not enter edit mode either.
    EXPECT_EQ(factory->made, 1);
    EXPECT_EQ(factory->calls->size(), 1u);
    EXPECT_EQ(state(), "");
}

TEST_F(UserRoomPanelTest, TheDirectPurchaseWaitsForTheOwnersProfile) {
    // The cache has not fetched the owner yet: the button does nothing.
    enter("0-7-1", 7);
    ASSERT_EQ(profiles->waiting.size(), 2u);  // the owner's, then the signed-on user's for the level gate
    click(part("directPurchaseButton"));
    EXPECT_TRUE(factory->calls->empty());
    // From here on the cache answers directly, but the panel learns of the owner only through the
    // responders of its own waiting request, which is the first in the list.
    auto owner = profiles->add(7, "Late", 1);
    for (const auto& r : profiles->waiting[0]->responders)
        r->result(Value(
            std::make_shared<platform::ResultEvent>(Value(std::static_pointer_cast<Object>(owner)), nullptr, nullptr)));
    EXPECT_EQ(panel->title().str(), "Den");
    click(part("directPurchaseButton"));
    // This room has neither an inventory link nor a configuration, so the entry ends after the
    // owner's name.
    EXPECT_EQ(*factory->calls, (std::vector<std::string>{"direct Late"}));
}

// Each case opens the shop in its own way and must put both the context and the panel into editing
// with a single report to the bus. The direct purchase is left out because it works without edit
// mode.
TEST_F(UserRoomPanelTest, EveryShopOpeningButTheDirectPurchasePutsTheRoomIntoEditing) {
    profiles->add(kOwner, "Owna", 7);
    struct Case {
        const char* name;
        // Gets both mediator and panel, since some requests start at the panel's buttons and
        // others come in through the mediator.
        std::function<void(World2UserRoomPanelMediator&, World2UserRoomPanel&)> request;
        const char* opened;
    } cases[] = {
        {"catalogue button", [](auto&, auto& p) { p.clickCatalog(); }, "catalog none false"},
        {"inventory button", [](auto&, auto& p) { p.clickInventory(); }, "inventory false"},
        {"openShop with tags", [](auto& m, auto&) { m.openShop(std::make_shared<Array>(), true); },
         "catalog tags true"},
        {"inventory for a marked item", [](auto& m, auto&) { m.openShopWithInventory(true); }, "inventory true"},
        {"functional items", [](auto& m, auto&) { m.openShopWithFunctionalItemsInventory(); }, "functional false"},
    };
    enter("0-42-0", kOwner);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case has to start outside edit mode, or the switch to editing could not be seen.
        roomFacade->setCurrentState(Text());
        // A shop left by the previous case would take the request itself, and the factory would
        // not be asked.
        if (roomFacade->retrieveMediator(Text("WorldShop"))) roomFacade->removeMediator(Text("WorldShop"));
        factory->calls->clear();
        // Cleared after the state was reset, because leaving edit mode reports false to the bus
        // and would otherwise stand before the expected true.
        bus->heard.clear();
        c.request(*mediator, *panel);
        EXPECT_EQ(state(), "editing");
        EXPECT_EQ(panel->currentState().str(), "editMyRoom");
        EXPECT_EQ(bus->heard, (std::vector<bool>{true}));
        EXPECT_EQ(*factory->calls, (std::vector<std::string>{c.opened}));
    }
}

// Items marked for the room open the shop's inventory when the own room's panel starts; leaving
// edit mode, saving and a direct purchase empty the held list of bought items.
TEST_F(UserRoomPanelTest, MarkedItemsOpenTheInventoryAndEditingsEndEmptiesTheHeldList) {
    class Inventory : public testing::LambdaMediator, public Recording<IInventory> {
    public:
        Inventory() : LambdaMediator(Text("Inventory"), {&IInventory::desc}) {}
        // Notes the tag and hands out one state for all of them, so the test sees which tag the
        // panel uses and works on the same object.
        std::shared_ptr<IInventoryShopState> getShopState(Text tag) override {
            asked.push_back(tag.str());
            return state;
        }
        std::shared_ptr<InventoryShopState> state = std::make_shared<InventoryShopState>();
        std::vector<std::string> asked;
    };
    auto inventory = std::make_shared<Inventory>();
    client.context(contexts::Inventory, inventory);
    auto gift = std::make_shared<LineItem>();
    gift->itemId()->setId(5);
    // Marked before the room is entered, because the panel looks for marked items when it starts.
    inventory->state->markLineItem(gift);
    profiles->add(kOwner, "Owna", 7);
    enter("0-42-0", kOwner);
    // No click was made: the marked item alone opened the inventory, and with it edit mode.
    EXPECT_EQ(*factory->calls, (std::vector<std::string>{"inventory true"}));
    EXPECT_EQ(state(), "editing");
    // Held while editing is on, so that the end of editing has something to release.
    inventory->state->holdLineItemId(8);
    roomFacade->setCurrentState(Text());
    EXPECT_FALSE(inventory->state->isItemIdHold(8));
    EXPECT_EQ(inventory->asked.back(), "room");
    inventory->state->holdLineItemId(9);
    // The shop opened at the start is still registered and would keep the mediator from opening
    // another. Without it, the direct purchase runs its own path, and item 9 must be released
    // there.
    roomFacade->removeMediator(Text("WorldShop"));
    mediator->openShopWithDirectPurchase(std::make_shared<Array>(), Text("Owna"));
    EXPECT_FALSE(inventory->state->isItemIdHold(9));
}

TEST_F(UserRoomPanelTest, TheOwnersStripGetsTheRoomsFunctionalItemsOnceTheyAreKnown) {
    profiles->add(kOwner, "Owna", 7);
    // No room view runs in this fixture, so the test marks the room as complete itself.
    room->setRoomComplete(true);
    enter("0-42-0", kOwner);
    // Pending at first: asked again with the same room when the items are known.
    ASSERT_NE(functionalItems->waiting, nullptr);
    // The strip exists but stays empty: waiting for the items must not hold back the panel.
    EXPECT_EQ(panel->functionalItemBox()->entryCount(), 0u);
    functionalItems->known = true;
    // The answer carries an empty value on purpose. It only says that the items are there now, and
    // the panel has to ask again to get them, which is why the room id is noted twice.
    for (const auto& r : functionalItems->waiting->responders) r->result(Value());
    EXPECT_EQ(functionalItems->asked, (std::vector<std::string>{"0-42-0", "0-42-0"}));
    ASSERT_NE(panel->functionalItemSkus(), nullptr);
    EXPECT_EQ(panel->functionalItemSkus()->length(), 2u);
    EXPECT_EQ(panel->functionalItemBox()->entryCount(), 2u);
}

// The product cache of the functional items, holding what it was given.
class FunctionalProducts : public testing::LambdaMediator, public Recording<IProductCacheController> {
public:
    FunctionalProducts() : LambdaMediator(Text("ProductCacheController"), {&IProductCacheController::desc}) {}
    // Null for a SKU it was not given. Of the strip's two items only FI_WATER has a product here.
    std::shared_ptr<IProduct> getProductBySku(Text sku) override {
        auto it = products.find(sku.str());
        return it == products.end() ? nullptr : it->second;
    }
    std::map<std::string, std::shared_ptr<IProduct>> products;
};

// An administrator's Ctrl+Alt click on an entry of the strip opens its product's information
// beside the room, once; without the privilege or the feature "administration" nothing opens.
TEST_F(UserRoomPanelTest, AnAdministratorsClickOnTheStripOpensTheProductsInformationOnce) {
    auto products = std::make_shared<FunctionalProducts>();
    auto water = std::make_shared<Product>();
    water->setSku(Text("FI_WATER"));
    products->products["FI_WATER"] = water;
    client.context(contexts::HLOFIProductCache, products);
    profiles->add(kOwner, "Owna", 7);
    room->setRoomComplete(true);
    // Known from the start, so the strip has its two entries right after entering, without a
    // waiting request in between.
    functionalItems->known = true;
    enter("0-42-0", kOwner);
    ASSERT_EQ(panel->functionalItemBox()->entryCount(), 2u);
    // The strip's first entry, which belongs to FI_WATER, the first SKU in the list. The context
    // name below is built from that SKU.
    auto entry = panel->functionalItemBox()->getChildAt(0);
    const Text info(roomFacade->getContextUri().str() + "::ProductInformationFI_WATER");
    auto clickEntry = [&] {
        // The second argument lets the click bubble, so a listener on the strip or panel hears a
        // click that is sent to an entry.
        auto e = std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::CLICK), true);
        e->ctrlKey = true;
        e->altKey = true;
        entry->dispatchEvent(e);
    };
    struct Case {
        const char* privilege;
        bool administration;
        // The case that opens the window stands last. Once open, the window's context stays, and a
        // refusing case after it would find it there.
        bool opens;
    } const cases[] = {{"CHAT", true, false}, {"EDIT_OBJECTS", false, false}, {"EDIT_OBJECTS", true, true}};
    for (const auto& c : cases) {
        user->grantedPrivilege = c.privilege;
        if (c.administration)
            features::enable(features::administration);
        else
            features::disable(features::administration);
        clickEntry();
        EXPECT_EQ(client.facade().contextExists(info), c.opens) << c.privilege << " " << c.administration;
    }
    clickEntry();
    EXPECT_TRUE(client.facade().contextExists(info)) << "a second request finds the window there";
    // The information window has a context of its own, which the test looks up by name and closes
    // itself.
    auto window = client.facade().getContextManager().findLive(info.view())->facade();
    window->deleteContext();
}

// --- saving and discarding

TEST_F(UserRoomPanelTest, SavingAsksForTheTrashAndSavesOnlyOnItsConfirmation) {
    profiles->add(kOwner, "Owna", 7);
    auto editor = std::make_shared<TrashEditor>();
    enter("0-42-0", kOwner);
    // Registered under the name of the room editor, which is where the save looks for the trash.
    roomFacade->registerMediator(editor);
    click(panel->editButton());

    // Without changes the save only leaves edit mode.
    click(part("saveButton"));
    EXPECT_TRUE(room->commits.empty());
    // Without changes the trash is not asked about either; the save ends before that step.
    EXPECT_TRUE(editor->asked.empty());
    EXPECT_EQ(state(), "");

    // With changes and an empty trash, the room is committed at once.
    click(panel->editButton());
    room->setHasChanges(true);
    click(part("saveButton"));
    EXPECT_EQ(room->commits, (std::vector<std::string>{"ff 0"}));
    // The one question so far, asked in confirm mode.
    EXPECT_EQ(editor->asked, (std::vector<bool>{true}));

    // A changed name alone counts as a change.
    room->commits.clear();
    // The recorded save does not reset the flag as a step of its own, so the test does. What
    // remains is the name, which the panel passes to the form.
    room->setHasChanges(false);
    panel->nameChanged(Text("New den"));
    click(part("saveButton"));
    EXPECT_EQ(room->commits, (std::vector<std::string>{"ff 0"}));

    // With items in the trash, only the confirmation saves, with the trash list.
    room->commits.clear();
    editor->hasTrash = true;
    click(part("saveButton"));
    EXPECT_TRUE(room->commits.empty());
    // The click has committed nothing yet: the save waits for the answer and goes on only if it is
    // a confirmation.
    EXPECT_TRUE(mediator->waitsForTrashAnswer());
    editor->answer(false);
    EXPECT_TRUE(room->commits.empty());
    // A refusal ends the waiting as well; otherwise the next confirmation, meant for something
    // else, would still trigger this save.
    EXPECT_FALSE(mediator->waitsForTrashAnswer());
    // A later confirmation of another trash window does not save unasked.
    auto trash = std::make_shared<ArrayCollection>(ValueList{Value(std::static_pointer_cast<Object>(link("A"))),
                                                             Value(std::static_pointer_cast<Object>(link("B")))});
    editor->answer(true, trash);
    EXPECT_TRUE(room->commits.empty());
    // Two saves wait once: a confirmation commits once.
    click(part("saveButton"));
    click(part("saveButton"));
    editor->answer(true, trash);
    // The 2 is the length of the trash list, so both items A and B reach the save to be deleted.
    EXPECT_EQ(room->commits, (std::vector<std::string>{"ff 2"}));
}

// --- friends-only

TEST_F(UserRoomPanelTest, FriendsOnlyFlipsTheRoomAndAFailedCallFlipsItBackAndIsReported) {
    profiles->add(kOwner, "Owna", 7);
    enter("0-42-0", kOwner);
    click(part("padLockButton"));
    click(part("padLockButton"));
    auto& calls = rpc->calls->calls;
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].operation, "setRoomFriendsOnly");
    // The call carries the room id and the new value: true for the first click, false for the
    // second.
    EXPECT_EQ(calls[0].args[0].asText().str(), "0-42-0");
    EXPECT_TRUE(calls[0].args[1].asBool());
    EXPECT_FALSE(calls[1].args[1].asBool());
    EXPECT_EQ(stageView->updates, (std::vector<std::string>{"0-42-0 friendsOnly true", "0-42-0 friendsOnly false"}));

    // The first call failing changes nothing shown: a later toggle already set the flag.
    auto fault = Value(std::make_shared<platform::FaultEvent>(
        std::make_shared<platform::Fault>(Text("Call.Failed"), Text("refused")), nullptr, nullptr));
    // The second toggle succeeds first, then the first one fails. Since the flag already has the
    // value false from the second toggle, the failure must leave it alone, but it is still
    // reported.
    calls[1].responder->result(Value());
    calls[0].responder->fault(fault);
    EXPECT_FALSE(room->roomInfo()->friendsOnly());
    EXPECT_EQ(errors->shown.size(), 1u);

    // A failed toggle is taken back in the room information and the stage view, and reported.
    click(part("padLockButton"));
    EXPECT_TRUE(room->roomInfo()->friendsOnly());
    // No later toggle has followed this one, so here the failure does set the flag back, from true
    // to false, and tells the stage view as well.
    calls[2].responder->fault(fault);
    EXPECT_FALSE(room->roomInfo()->friendsOnly());
    EXPECT_EQ(stageView->updates.back(), "0-42-0 friendsOnly false");
    EXPECT_EQ(errors->shown,
              (std::vector<std::string>(2, std::string(World2UserRoomPanelMediator::FRIENDS_ONLY_FAILED))));
}

// --- minimising and the level gate

TEST_F(UserRoomPanelTest, AMinimisedPanelOpensMinimisedInTheNextRoomAndMaximisesTo120) {
    profiles->add(kOwner, "Owna", 7);
    enter("0-42-0", kOwner);
    EXPECT_EQ(panel->height(), 120);
    panel->dispatchEvent(std::make_shared<Event>(Text(KalvoWindow::MINIMIZE)));
    // A minimised panel keeps its header and 43 pixels below it. The header's height is asked for,
    // so the test does not depend on its value.
    const double collapsed = panel->getHeaderHeight() + 43;
    EXPECT_EQ(panel->height(), collapsed);
    EXPECT_TRUE(World2UserRoomPanel::minimized());
    // The room is left with the panel minimised.
    roomFacade->deleteContext();
    // Cleared so that the fixture's destructor does not delete the context again.
    roomFacade.reset();
    EXPECT_EQ(windows->log.back(), "remove World2UserRoomPanelWindow");

    // Made without a mediator or a room: the panel takes the minimised state from the static flag
    // alone when it is created.
    auto next = std::make_shared<World2UserRoomPanel>();
    layer->addChild(next);
    ui.runFrames(1);
    EXPECT_EQ(next->height(), next->getHeaderHeight() + 43);
    EXPECT_TRUE(next->showMaximizeButton());
    EXPECT_FALSE(next->showMinimizeButton());
    next->dispatchEvent(std::make_shared<Event>(Text(KalvoWindow::MAXIMIZE)));
    // The height after maximising is read one frame later, when the layout has run.
    ui.runFrames(1);
    EXPECT_EQ(next->height(), 120);
    EXPECT_EQ(next->minHeight(), 100);
    EXPECT_FALSE(World2UserRoomPanel::minimized());
}

// The level starts at 4, one below the limit, so the panel opens collapsed and a single step up is
// enough. The own profile is at hand from the start; the other path, a profile that comes later,
// is not used here.
TEST_F(UserRoomPanelTest, TheExpandedPanelOpensAtLevelFiveAndStopsListeningThen) {
    auto own = profiles->add(kOwner, "Owna", 4);
    enter("0-42-0", kOwner);
    EXPECT_FALSE(panel->uiIsExpanded());
    own->setLevel(5);
    // The panel reacts to this event and not to the setter, so the test sends it by hand after the
    // level has changed.
    own->dispatchEvent(std::make_shared<Event>(Text("hasLevelChanged")));
    EXPECT_TRUE(panel->uiIsExpanded());
    // The gate stopped listening: a later event changes nothing even if the level fell.
    own->setLevel(1);
    own->dispatchEvent(std::make_shared<Event>(Text("hasLevelChanged")));
    EXPECT_TRUE(panel->uiIsExpanded());
}

// --- sharing

// The repository names asked for; each resolves to a public address unless it is refused.
class Resolver : public IReferenceResolver {
public:
    // Answers through the responder before it returns, so a test can check the result right after
    // the click. It returns true for a refused name too: the request was taken, and the failure
    // comes as a fault.
    bool resolve(const Text& uri, std::shared_ptr<IResponder> responder) override {
        asked.push_back(uri.str());
        if (refused == uri.str())
            responder->fault(Value());
        else
            responder->result(Value(Text("https://media.kalvo.test" + uri.str().substr(9))));
        return true;
    }
    void invalidate(const Text& uri) override { invalidated.push_back(uri.str()); }
    std::string refused;
    std::vector<std::string> asked, invalidated;
};

// Clicks the share link in three rooms and checks the picture asked for, the link and the post.
// Slot 0 shares the plain link, slot 3 adds "/3". A saved room shows its own "Thumb" picture, one
// with version "0" the preview of its template.
TEST_F(UserRoomPanelTest, SharingShowsTheRoomsPictureAndTheOwnLinkWithTheSlotBeyondSlotZero) {
    profiles->add(kOwner, "Owna", 7);
    auto resolver = std::make_shared<Resolver>();
    // Static, so it is set for this test and taken out again at its end.
    ResourceRefImpl::setResolver(resolver);
    struct Case {
        const char* isrn;
        const char* version;
        const char* picture;  // the name asked for
        bool resolves;
        const char* linkSuffix;
    } cases[] = {
        {"0-42-0", "3", "resource:/User/000/000/042/0-42-0/Thumb", true, ""},
        {"0-42-3", "3", "resource:/User/000/000/042/0-42-3/Thumb", true, "/3"},
        // A room never saved shares its template's preview; a name that fails gives no picture.
        {"0-42-2", "0", "resource:/RoomTemplates/Preview/LOFT", false, "/2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.isrn);
        if (roomFacade) roomFacade->deleteContext();
        mediator = std::make_shared<World2UserRoomPanelMediator>();
        windows->dialogs.clear();
        resolver->asked.clear();
        // The third case refuses its picture. The dialog must open anyway, with an empty image in
        // the post.
        resolver->refused = c.resolves ? "" : c.picture;
        room = std::make_shared<SavedRoom>();
        // The SKU of the room's template; the preview's name ends in it when the room has no
        // picture of its own.
        room->setInventoryInfo(link("LOFT"));
        enter(c.isrn, kOwner);
        // Set after entering, because enter() writes version "3" into a new room information. The
        // click below therefore has to read the version at that time.
        room->roomInfo()->setVersion(Text(c.version));
        // The link of a dialog without a room is the base to compare with, so the test does not
        // spell out the user's address.
        const std::string plain =
            std::make_shared<LinkToChangedUserContentDialog>(clientShareDialogHost())->vanityLink().str();
        click(part("World2UserRoomPanelShareLink"));
        EXPECT_EQ(resolver->asked, (std::vector<std::string>{c.picture}));
        // The name is invalidated as well as asked for, since the picture behind an unchanged name
        // may have been saved anew.
        EXPECT_EQ(resolver->invalidated.back(), c.picture);
        ASSERT_EQ(windows->dialogs.size(), 1u);
        auto dialog = std::dynamic_pointer_cast<LinkToChangedUserContentDialog>(windows->dialogs[0]);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->vanityLink().str(), plain + c.linkSuffix);
        EXPECT_EQ(dialog->publishTarget().str(), "roomView");
        EXPECT_EQ(dialog->postStrategy()->imageId.str(),
                  c.resolves ? "https://media.kalvo.test" + std::string(c.picture).substr(9) : "");
        EXPECT_EQ(dialog->postStrategy()->analyticsTrackGenlogObject.str(), "roomSave");
    }
    // Takes the resolver out again so that later tests do not ask it.
    ResourceRefImpl::setResolver(nullptr);
}

// --- the room introduction and the owner's shortcuts

// When the owner gets the introduction: in the first session's first room ("0-", own id, "-0"),
// or in a room created in this run (the stage view answers that once); never for a visitor, a
// room without an introduction key, or a key whose texts are missing or empty.
TEST_F(UserRoomPanelTest, TheIntroductionComesWithTheFirstSessionsFirstRoomOrAFreshlyCreatedRoom) {
    introductionTexts();
    // The stage view is asked only if the owner's room is not the first session's first room:
    // session 2, or slot 1, leads to the question, while "0-42-0" in session 1 does not, even when
    // its key gives no introduction. For the visitor in the last row it is not asked, although the
    // room is listed as created.
    const struct {
        int32_t sessionCount;
        const char* isrn;
        int32_t owner;
        bool created;
        const char* key;
        bool shown;
        bool stageAsked;
    } cases[] = {
        {1, "0-42-0", kOwner, false, "livingroom", true, false},
        {2, "0-42-0", kOwner, false, "livingroom", false, true},
        {1, "0-42-1", kOwner, false, "livingroom", false, true},
        {5, "0-42-2", kOwner, true, "livingroom", true, true},
        {1, "0-42-0", kOwner, false, "", false, false},
        {1, "0-42-0", kOwner, false, "attic", false, false},
        {1, "0-42-0", kOwner, false, "cellar", false, false},
        {1, "0-7-0", 7, true, "livingroom", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.isrn) + " session " + std::to_string(c.sessionCount) + " key " + c.key);
        // The flag is static and limits the first room's introduction to one per run, so each case
        // needs it cleared.
        World2UserRoomPanelMediator::setFirstRoomScreenDisplayed(false);
        user->own->setSessionCount(c.sessionCount);
        stageView->created.clear();
        stageView->askedCreated.clear();
        if (c.created) stageView->created.push_back(c.isrn);
        room->setRoomIntroScreenKey(Text(c.key));
        // The dialogs of earlier cases stay in the list, so a new window shows as a growth by one.
        const std::size_t before = windows->dialogs.size();
        enter(c.isrn, c.owner);
        const bool shown = windows->dialogs.size() == before + 1;
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(mediator->introductionScreen() != nullptr, c.shown);
        EXPECT_EQ(!stageView->askedCreated.empty(), c.stageAsked);
        if (c.stageAsked) {
            EXPECT_EQ(stageView->askedCreated, std::vector<std::string>{c.isrn});
        }
        // The first session's first room sets the flag whether or not it has an introduction.
        const bool firstRoom = c.sessionCount == 1 && c.owner == kOwner && std::string(c.isrn) == "0-42-0";
        EXPECT_EQ(World2UserRoomPanelMediator::firstRoomScreenDisplayed(), firstRoom);
        if (c.created && c.owner == kOwner) {
            EXPECT_TRUE(stageView->created.empty()) << "the stage view forgot it";
        }
        // Leaves a new room and mediator for the next case, which then sets its own key before
        // entering.
        leave();
    }
}

// The window shows the bundle's texts and the versioned intro picture; a key with "livingroom"
// logs the first-room event when it closes, whether by its button or by leaving the room; the
// first room is introduced once per run, and Ctrl+Alt on the panel shows it again, never twice.
TEST_F(UserRoomPanelTest, TheIntroductionClosesWithTheFirstRoomEventAndShowsOncePerRun) {
    introductionTexts();
    World2UserRoomPanelMediator::setFirstRoomScreenDisplayed(false);
    user->own->setSessionCount(1);
    room->setRoomIntroScreenKey(Text("livingroom"));
    enter("0-42-0", kOwner);
    ASSERT_EQ(introductions().size(), 1u);
    auto window = introductions()[0];
    EXPECT_EQ(window->roomIntroKey(), "livingroom");
    EXPECT_EQ(window->introTitleValue(), "Your first room");
    EXPECT_EQ(window->introTextValue(), "Make it <b>yours</b>.");
    EXPECT_EQ(window->introButtonLabelValue(), "Let's go");
    // Looks for the end of the path only, since what comes before and after it depends on the
    // client's base address and version.
    EXPECT_NE(window->introImageURL().view().find("intro/roomIntro_livingroom.jpg"), std::string_view::npos)
        << window->introImageURL().str();
    EXPECT_EQ(window->dialogImageSource().asText(), window->introImageURL());
    EXPECT_EQ(window->headline()->resolve(), "Your first room");

    // The shortcut must not open a second window while one is shown. The log is still empty
    // because the event belongs to the closing.
    clickPanel(true, true, false);
    EXPECT_EQ(introductions().size(), 1u) << "never two at a time";
    EXPECT_TRUE(analytics->logged.empty());

    // Its button closes it.
    layer->addChild(window);
    // The recording GUI manager only stores dialogs and does not show them. The test puts the
    // window on the layer itself and runs a frame, so that its button is created.
    ui.runFrames(1);
    ASSERT_TRUE(window->button());
    window->button()->dispatchEvent(std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::CLICK)));
    EXPECT_EQ(analytics->logged, std::vector<std::string>{"fte first_room welcome"});
    ASSERT_EQ(windows->removedDialogs.size(), 1u);
    EXPECT_EQ(windows->removedDialogs[0], window);
    EXPECT_FALSE(mediator->introductionScreen());
    // Dismissing a window that is already closed must not log the event or remove the dialog
    // again.
    window->dismiss();
    EXPECT_EQ(analytics->logged.size(), 1u) << "closed once";

    // Ctrl+Alt brings it back; Ctrl alone or Alt alone does not.
    clickPanel(true, false, false);
    clickPanel(false, true, false);
    EXPECT_EQ(introductions().size(), 1u);
    clickPanel(true, true, false);
    ASSERT_EQ(introductions().size(), 2u);

    // Leaving the room with it open closes it as the user would.
    auto second = introductions()[1];
    // The mediator closes its open window when the room goes, so the event is logged for the
    // second time and the window reaches the GUI manager's removal.
    leave();
    EXPECT_EQ(analytics->logged.size(), 2u);
    EXPECT_EQ(windows->removedDialogs.back(), second);

    // The first room of the first session again in this run: no introduction.
    room->setRoomIntroScreenKey(Text("livingroom"));
    enter("0-42-0", kOwner);
    // Still the two windows from before: the flag set by the first entry outlives the room, so
    // this entry opens none.
    EXPECT_EQ(introductions().size(), 2u);
    EXPECT_FALSE(mediator->introductionScreen());
}

// A key without "livingroom" closes without the event; a visitor's clicks show nothing.
TEST_F(UserRoomPanelTest, OnlyALivingRoomLogsTheFirstRoomEventAndVisitorsHaveNoShortcuts) {
    auto world = std::make_shared<platform::ResourceBundle>(Text("en_US"), Text("world"));
    for (const char* part : {"_Text", "_Title", "_Button"})
        world->set(Text(std::string("roomIntroduction_kitchen") + part), Value(Text("x")));
    platform::ResourceManager::getInstance().addResourceBundle(world);
    room->setRoomIntroScreenKey(Text("kitchen"));
    // The room is in slot 3, so it gets its introduction only as a room created in this run.
    stageView->created.push_back("0-42-3");
    enter("0-42-3", kOwner);
    ASSERT_EQ(introductions().size(), 1u);
    introductions()[0]->dismiss();
    EXPECT_TRUE(analytics->logged.empty());
    EXPECT_EQ(windows->removedDialogs.size(), 1u);
    leave();

    // Clipboard text and page base are both set, so that an unchanged clipboard can only mean that
    // the visitor's click copied nothing.
    Clipboard::current()->setText(Text("before"));
    Mapping::getInstance().userRoomPageBase = Text("https://www.kalvo.test/rooms");
    room->setRoomIntroScreenKey(Text("kitchen"));
    enter("0-7-2", 7);
    clickPanel(true, true, false);
    clickPanel(true, false, true);
    // The one window is from the own room before; neither its owner check nor the shortcut gave
    // the visitor one.
    EXPECT_EQ(introductions().size(), 1u);
    EXPECT_EQ(Clipboard::current()->text(), "before");
}

// Ctrl+Shift on the owner's panel copies the room's public page: the base address, "/id/", the
// owner's id from the room id, "/" and the slot, slot 0 included.
TEST_F(UserRoomPanelTest, CtrlShiftCopiesThePublicLinkOfTheOwnRoom) {
    // The base address is static and has to be set before the click, since no link is built
    // without it.
    Mapping::getInstance().userRoomPageBase = Text("https://www.kalvo.test/rooms");
    Clipboard::current()->setText(Text("before"));
    enter("0-42-0", kOwner);
    // Each key alone first, against a known clipboard text; only both together may replace it.
    clickPanel(false, false, true);
    clickPanel(true, false, false);
    EXPECT_EQ(Clipboard::current()->text(), "before") << "both keys are needed";
    clickPanel(true, false, true);
    EXPECT_EQ(Clipboard::current()->text(), "https://www.kalvo.test/rooms/id/42/0");
    leave();
    enter("0-42-3", kOwner);
    // Slot 3 in a second room shows that the link follows the room that is open now.
    clickPanel(true, false, true);
    EXPECT_EQ(Clipboard::current()->text(), "https://www.kalvo.test/rooms/id/42/3");
}

// The id needs a leading "0", a numeric owner and a slot. A fourth part, as in "0-42-3-7", is
// ignored, and a slash at the end of the base is not doubled. Another first part, a missing or
// empty owner or slot, a letter in the owner or an empty base gives an empty link, not a partial
// one.
TEST(UserRoomPublicLink, IsBuiltOnlyForUserRoomIdsWithABase) {
    const struct {
        const char* isrn;
        const char* base;
        const char* link;
    } cases[] = {
        {"0-42-0", "https://h.test/rooms", "https://h.test/rooms/id/42/0"},
        {"0-42-3", "https://h.test/rooms/", "https://h.test/rooms/id/42/3"},
        {"0-42-3-7", "https://h.test/rooms", "https://h.test/rooms/id/42/3"},
        {"1-42-3", "https://h.test/rooms", ""},
        {"0-42", "https://h.test/rooms", ""},
        {"0--3", "https://h.test/rooms", ""},
        {"0-42-", "https://h.test/rooms", ""},
        {"0-4x-3", "https://h.test/rooms", ""},
        {"0-42-3", "", ""},
        {"", "https://h.test/rooms", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(World2UserRoomPanelMediator::publicRoomLink(c.isrn, c.base).str(), c.link) << c.isrn << " " << c.base;
}

}  // namespace
}  // namespace kalvo
