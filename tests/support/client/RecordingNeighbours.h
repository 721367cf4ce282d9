/*
 * Supplies neighbours that write what they are asked as text lines into a list the case owns. The
 * mediators each answer under their own name for one interface, while FnCommand and FnFactory turn
 * a callback into a command, which recordBusCalls uses to catch calls by name on the world bus.
 * The mediators and the bus callbacks hold the list by reference, so it must outlive them. Giving
 * them all the same list shows the order of calls across them.
 */
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "core/external/AppRatingCondition.h"
#include "domain/profile/ProfileInfo.gen.h"
#include "platform/value/Coerce.h"
#include "runtime/mvc/ControllerMediator.h"
#include "runtime/mvc/KalvoFacade.h"

namespace kalvo::usertest {

// A command made per call from a callback: how the recording contexts answer calls by name.
class FnCommand : public Object, public ICommand {
public:
    explicit FnCommand(std::function<Value(Args)> fn) : fn_(std::move(fn)) {}
    std::shared_ptr<IContextFacade> facade() const override { return facade_; }
    void setFacade(std::shared_ptr<IContextFacade> f) override { facade_ = std::move(f); }
    // The callback gets the arguments only; the facade set on the command is not passed to it.
    Value execute(Args args) override { return fn_(args); }

private:
    std::function<Value(Args)> fn_;
    std::shared_ptr<IContextFacade> facade_;
};

class FnFactory : public ICommandFactory {
public:
    explicit FnFactory(std::function<Value(Args)> fn) : fn_(std::move(fn)) {}
    // Each command gets its own copy of the callback. State captured by value is therefore not
    // shared between calls, while state captured by reference is.
    std::shared_ptr<ICommand> create() override { return std::make_shared<FnCommand>(fn_); }

private:
    std::function<Value(Args)> fn_;
};

// The neighbours a friendship reaches, each recording what it was asked, in one list.
class PostOffice : public ControllerMediator, public IMessagingPostOffice::Unbuilt {
public:
    explicit PostOffice(std::vector<std::string>& log) : log_(log) {}
    Text getMediatorName() const override { return Text("MessagingMediator"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override {
        return {&IMessagingPostOffice::desc};
    }
    void initialize() override {}
    void dispose() override {}
    void removeNotificationEnvelope(Text key) override { log_.push_back("removeNotificationEnvelope " + key.str()); }

private:
    std::vector<std::string>& log_;
};

class TaskManager : public ControllerMediator, public IUserTaskManager::Unbuilt {
public:
    explicit TaskManager(std::vector<std::string>& log) : log_(log) {}
    Text getMediatorName() const override { return Text("UserTaskManager"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IUserTaskManager::desc}; }
    void initialize() override {}
    void dispose() override {}
    void taskCompleted(Text trigger) override { log_.push_back("taskCompleted " + trigger.str()); }

private:
    std::vector<std::string>& log_;
};

// The sound-effect context's member: what is added and played, as "addSound <name>" and
// "playSound <name>".
class Sounds : public ControllerMediator, public ISoundEffect::Unbuilt {
public:
    explicit Sounds(std::vector<std::string>& log) : log_(log) {}
    Text getMediatorName() const override { return Text("SoundEffect"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&ISoundEffect::desc}; }
    void initialize() override {}
    void dispose() override {}
    // Answers from the names added so far, by exact match: false before addSound, true after it.
    // Code that asks first therefore adds a sound once.
    bool hasSound(Text name) override { return std::find(added_.begin(), added_.end(), name.str()) != added_.end(); }
    // The description is dropped. Adding the same name again is not filtered out and gives a
    // second log line.
    void addSound(Text name, std::shared_ptr<KalvoSoundDescription>) override {
        added_.push_back(name.str());
        log_.push_back("addSound " + name.str());
    }
    // Logs the name even if it was never added, and leaves out the number passed with it.
    void playSound(Text name, double) override { log_.push_back("playSound " + name.str()); }
    // The name stays in added_, so hasSound still returns true after a stop.
    void stopSound(Text name) override { log_.push_back("stopSound " + name.str()); }

private:
    std::vector<std::string>& log_;
    // Kept apart from the log, so a case can clear the log without the sounds being forgotten.
    std::vector<std::string> added_;
};

class AppRating : public ControllerMediator, public IAppRating::Unbuilt {
public:
    explicit AppRating(std::vector<std::string>& log) : log_(log) {}
    Text getMediatorName() const override { return Text("AppRating"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IAppRating::desc}; }
    void initialize() override {}
    void dispose() override {}
    // A null condition is written as "none", so a call with null and 3 gives "triggerAppRating
    // none 3".
    void triggerAppRating(std::shared_ptr<AppRatingCondition> condition, int32_t count) override {
        log_.push_back("triggerAppRating " + (condition ? condition->val().str() : std::string("none")) + " " +
                       std::to_string(count));
    }

private:
    std::vector<std::string>& log_;
};

class ErrorManager : public ControllerMediator, public IErrorManager::Unbuilt {
public:
    explicit ErrorManager(std::vector<std::string>& log) : log_(log) {}
    Text getMediatorName() const override { return Text("ErrorManagerMediator"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IErrorManager::desc}; }
    void initialize() override {}
    void dispose() override {}
    // Only the level and the first text are recorded. The function argument is ignored, so a case
    // cannot expect it to run.
    void showErrorText(int32_t level, Text text, Text, bool, Text, Text, std::shared_ptr<Function>) override {
        log_.push_back("showErrorText " + std::to_string(level) + " " + text.str());
    }

private:
    std::vector<std::string>& log_;
};

// The world bus: records each relayed call of the names given as "bus <name> <arguments>"
// (a friendship status by its value).
inline void recordBusCalls(KalvoFacade& facade, std::vector<std::string>& log,
                           std::vector<const char*> names = {"friendshipStatusChange", "onlineStatusUpdated",
                                                             "baseProfileUpdated"}) {
    auto bus = facade.createContext(contexts::WorldBus);
    for (const char* name : names) {
        // The callback keeps the name as a bare pointer and the log by reference. Names should
        // therefore be literals, and the log must live as long as the command can be called.
        bus->registerCommand(Text(name), std::make_shared<FnFactory>([&log, name](Args args) {
                                 std::string line = std::string("bus ") + name;
                                 for (const Value& a : args) {
                                     // The cast gives null for other kinds of argument, which are
                                     // then written as display text.
                                     auto status = a.as<FriendshipStatus>();
                                     line += " " + (status ? status->val().str() : platform::toDisplayText(a).str());
                                 }
                                 // A call of "baseProfileUpdated" with the text "7" gives "bus
                                 // baseProfileUpdated 7". Without arguments the line ends after
                                 // the name, with no trailing space.
                                 log.push_back(line);
                                 // The caller gets an empty value, so this bus suits calls whose
                                 // result is not used.
                                 return Value();
                             }));
    }
}

}  // namespace kalvo::usertest
