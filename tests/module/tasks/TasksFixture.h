#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "callproxy/CallLog.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/TypeBridge.h"
#include "callproxy/interfaces/core/Core.rec.h"
#include "callproxy/interfaces/gui/Gui.rec.h"
#include "callproxy/interfaces/social/Social.rec.h"
#include "core/user/ProtectedUserData.h"
#include "core/user/UserData.h"
#include "domain/DefaultClassMappings.gen.h"
#include "domain/Log.gen.h"
#include "domain/Messages.gen.h"
#include "domain/Shared.gen.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/MyProfileInfoImpl.h"
#include "domain/profile/SocialNetwork.gen.h"
#include "domain/profile/UserTask.gen.h"
#include "domain/services/CallerServices.gen.h"
#include "domain/services/ProfileService.gen.h"
#include "domain/services/Services.gen.h"
#include "domain/services/ShopService.gen.h"
#include "module/tasks/controller/OpenUserTasks.h"
#include "module/tasks/controller/UserTaskManager.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Coerce.h"
#include "platform/value/Error.h"
#include "support/client/ClientUnderTest.h"
#include "support/client/RecordingMember.h"
#include "support/client/RecordingRPCManager.h"
#include "uikit/view/windows/KalvoWindow.h"

namespace kalvo::taskstest {

// The own compact profile, as the profile cache holds it.
class Profiles : public ControllerMediator, public Recording<IProfileHost> {
public:
    Text getMediatorName() const override { return Text("ProfileHost"); }
    void initialize() override {}
    void dispose() override {}
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IProfileHost::desc}; }
    // The id and both flags are ignored and the same object comes back each time, so a test
    // changes what the code under test reads by changing base in place.
    std::shared_ptr<IBaseProfileInfo> getBaseProfileInfo(int32_t, bool, bool) override { return base; }
    std::shared_ptr<BaseProfileInfo> base = std::make_shared<BaseProfileInfo>();
};

// The member "TasksUI": every call the manager makes of it, in order.
class TasksUi : public ControllerMediator, public Recording<ITasksUi> {
public:
    // The log is passed in so that the test keeps its own handle on it; the fixture hands over
    // uiLog.
    explicit TasksUi(std::shared_ptr<CallLog> log) : Recording<ITasksUi>(std::move(log)) {}
    Text getMediatorName() const override { return Text("TasksUI"); }
    void initialize() override {}
    void dispose() override {}
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&ITasksUi::desc}; }
};

// A plain aggregate, so a test writes just the fields it cares about: {3, "x"} gives task 3 with
// one repeat, order 0, visible, with a teaser, no action and no dialog. The texts are held as bare
// pointers, which suits string literals.
struct TaskSpec {
    int32_t id;
    const char* trigger;
    int32_t repeats = 1;
    int32_t order = 0;
    bool hidden = false;
    bool teaser = true;
    const char* action = "";
    bool openDialog = false;
};

// Makes a new object on each call, so two tasks built from one spec are separate instances and can
// change independently.
inline std::shared_ptr<OpenUserTask> task(const TaskSpec& s) {
    auto t = std::make_shared<OpenUserTask>();
    t->setId(s.id);
    t->setCompletionTrigger(Text(s.trigger));
    t->setRepeats(s.repeats);
    t->setOrder(s.order);
    t->setHidden(s.hidden);
    t->setShowTaskTeaser(s.teaser);
    t->setAction(Text(s.action));
    t->setOpenDialog(s.openDialog);
    return t;
}

// The task context (its list, the manager and a recording tasks UI) beside the signed-on user,
// the compact profile and a remote side whose calls the test answers.
class TasksTest : public ::testing::Test {
protected:
    // Signed because the record takes a signed id; both profiles take an unsigned one, hence the
    // casts in the constructor.
    static constexpr int32_t kOwnId = 4711;

    // Prepares the surroundings and leaves the task context out, so that a test can still alter
    // the user or the profile before start().
    TasksTest() {
        DefaultClassMappings::registerDefaultClassMappings(client.runtime().classes());
        profile->setProfileId(static_cast<uint32_t>(kOwnId));
        // Empty parts instead of null ones, so code that reads the help, fame, social or friend
        // details finds an object.
        profile->setHelpInfo(std::make_shared<HelpInfo>());
        profile->setFameDetails(std::make_shared<FameDetails>());
        profile->setSocialDetails(std::make_shared<SocialDetails>());
        profile->setMySocialNetworkFriendInfo(std::make_shared<SocialNetworkFriendInfo>());
        record->setProfile(profile);
        record->setProfileId(kOwnId);
        // The compact profile is a second object for the same player and has to carry the same id
        // as the own profile.
        profiles->base->setProfileId(static_cast<uint32_t>(kOwnId));
        client.rpc<UserTaskService, EmailService, ProfileService, ShopService>()
            .context(contexts::ProfileManager, profiles)
            .user(user);
    }

    // Kept out of the constructor because registration puts the manager into service: the user and
    // the profile host must be in place by then, and a test may need its own values in them first.
    void start() { client.context(contexts::UserTaskManager, openTasks, ui, manager); }
    // Goes through the context registry instead of the manager member, so the tests reach the
    // manager by its public interface. Call start() first.
    IUserTaskManager::Stub tasks() { return Contexts::get(contexts::UserTaskManager)->as<IUserTaskManager>(); }

    // The calls sent so far as "operation argument..." lines.
    std::vector<std::string> sent(const std::string& destination = "UserTaskService") const {
        // Keeps the order of sending and skips other destinations. A call with two arguments
        // becomes its operation and both display texts, separated by single spaces; one without
        // arguments is the bare operation.
        std::vector<std::string> out;
        for (const auto& call : client.rpcCalls().calls) {
            if (call.destination != destination) continue;
            std::string line = call.operation;
            for (const auto& a : call.args) line += " " + platform::toDisplayText(a).str();
            out.push_back(line);
        }
        return out;
    }
    // Answers the n-th call (0 the first) of the operation.
    testing::RecordingRPCManager::Call& call(const std::string& operation, std::size_t n = 0) {
        // The counter goes down just for calls with the wanted operation, because && stops at the
        // first false part. With n = 1 the first match compares 1 and leaves 0, and the second
        // match compares 0 and is returned. The destination plays no part in the search.
        for (auto& c : client.rpcCalls().calls)
            if (c.operation == operation && n-- == 0) return c;
        // A reference cannot be null, so a missing call ends the test here with the name of the
        // operation.
        throw std::runtime_error("no call " + operation);
    }
    void answerTasks(const std::vector<std::shared_ptr<OpenUserTask>>& list, std::size_t n = 0) {
        // An empty list is answered as an empty collection, not as null.
        ValueList items;
        for (const auto& t : list) items.push_back(Value(std::static_pointer_cast<Object>(t)));
        call("getOpenTasks", n).responder->result(Value(std::make_shared<ArrayCollection>(items)));
    }
    // The n-th completion is picked by its place in the sending order, so a test may answer
    // several open completions in another order than they were sent.
    void answerCompletion(std::size_t n, int32_t remaining, const char* rku = "") {
        auto result = std::make_shared<UserTaskCompletionResult>();
        result->setRemainingRepetitions(remaining);
        result->setRku(Text(rku));
        call("taskCompleted", n).responder->result(Value(result));
    }
    // Reads through the view and not the list behind it, so the result has the order and the
    // selection the view presents. The items must be OpenUserTask objects.
    std::vector<std::string> triggers(const platform::ListCollectionView& view) const {
        std::vector<std::string> out;
        for (const auto& v : view.toArray()) out.push_back(v.as<OpenUserTask>()->completionTrigger().str());
        return out;
    }

    // Declared first and therefore destroyed last: the client still exists while the members below
    // are released.
    testing::ClientUnderTest client{7};
    std::shared_ptr<ProtectedUserData> record = std::make_shared<ProtectedUserData>();
    // Wraps the record above, which has to be declared earlier because members are initialised in
    // this order. The same holds for uiLog and ui.
    std::shared_ptr<UserData> user = std::make_shared<UserData>(record);
    std::shared_ptr<MyProfileInfoImpl> profile = std::make_shared<MyProfileInfoImpl>();
    std::shared_ptr<Profiles> profiles = std::make_shared<Profiles>();
    std::shared_ptr<CallLog> uiLog = std::make_shared<CallLog>();
    std::shared_ptr<TasksUi> ui = std::make_shared<TasksUi>(uiLog);
    std::shared_ptr<OpenUserTasks> openTasks = std::make_shared<OpenUserTasks>();
    std::shared_ptr<UserTaskManager> manager = std::make_shared<UserTaskManager>();
};

using testing::RecordingMember;

// "com.kalvo::GuiManager" as the tasks window sees it: windows and chromeless windows go on
// (and off) a screen of its own, modal dialogs on a stack; every call is recorded. With
// `attaching` false, added windows stay off screen (their children are not made); with
// `failure` set, adding a window or a modal dialog throws.
class WindowShell : public RecordingMember<IGuiManager> {
public:
    // The screen hangs on a stage from the start, so whatever is added to it is on stage at once.
    explicit WindowShell(std::shared_ptr<CallLog> log) : RecordingMember<IGuiManager>("GuiManager", std::move(log)) {
        stage->addChild(screen);
    }
    void addWindow(std::shared_ptr<KalvoWindow> window, bool animate) override {
        // Recorded before the failure is thrown, so a test still finds the attempt in the log.
        Recording<IGuiManager>::addWindow(window, animate);
        if (!failure.empty()) throw Error(Text(failure));
        if (attaching) screen->addChild(window);
    }
    void removeWindow(std::shared_ptr<KalvoWindow> window, bool animate) override {
        Recording<IGuiManager>::removeWindow(window, animate);
        // A window that was held off screen or has already been taken off has no parent; its
        // removal is then just recorded.
        if (window && window->parent()) screen->removeChild(window);
    }
    void addChromelessWindow(std::shared_ptr<platform::UIComponent> c, bool animate,
                             std::shared_ptr<platform::UIComponent> owner) override {
        Recording<IGuiManager>::addChromelessWindow(c, animate, owner);
        // Neither attaching nor failure has an effect on chromeless windows, and the owner is just
        // recorded.
        screen->addChild(c);
    }
    void removeChromelessWindow(std::shared_ptr<platform::UIComponent> c, bool animate) override {
        Recording<IGuiManager>::removeChromelessWindow(c, animate);
        if (c && c->parent()) screen->removeChild(c);
    }
    void addModalDialog(std::shared_ptr<platform::IFlexDisplayObject> dialog, bool first, bool a, bool b,
                        bool c) override {
        Recording<IGuiManager>::addModalDialog(dialog, first, a, b, c);
        if (!failure.empty()) throw Error(Text(failure));
        // Dialogs are kept in the order they were added; the four flags go to the log and do not
        // change the position.
        dialogs.push_back(dialog);
    }
    void removeModalDialog(std::shared_ptr<platform::IFlexDisplayObject> dialog) override {
        Recording<IGuiManager>::removeModalDialog(dialog);
        // Compares pointers, and leaves the list as it is when the dialog is not in it.
        std::erase(dialogs, dialog);
    }
    // True for direct children of the screen; a control inside a shown window does not count.
    bool onScreen(const platform::DisplayObject& d) const { return d.parentRaw() == screen.get(); }

    bool attaching = true;
    // When set, adding a window or a modal dialog fails with this text.
    std::string failure;
    std::shared_ptr<platform::Stage> stage = std::make_shared<platform::Stage>();
    std::shared_ptr<platform::Sprite> screen = std::make_shared<platform::Sprite>();
    std::vector<std::shared_ptr<platform::IFlexDisplayObject>> dialogs;
};

}  // namespace kalvo::taskstest
