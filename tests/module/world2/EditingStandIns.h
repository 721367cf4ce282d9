/*
 * Stands in for the room editor, the signed-on user and the error manager, so that tests can drive
 * the editing of one room item. Tests set the answers in public fields and afterwards read what
 * was recorded in others. An item made pending leaves the room's list and waits beside its
 * command; a commit, or the next pending request, puts it back if its placement counts as valid.
 * editContainer builds the context that holds the editing mediator itself.
 */
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "callproxy/interfaces/core/Core.gen.h"
#include "domain/room/Room.gen.h"
#include "module/world2/objects/IObjectContainerEditor.h"
#include "module/world2/objects/World2ObjectContainerProxy.h"
#include "module/world2/objects/controller/World2ObjectContainerEditingMediator.h"
#include "module/world2/room/World2RoomImpl.h"
#include "platform/value/ArrayCollection.h"
#include "support/client/CoreTest.h"

namespace kalvo::testing {

// The room editor as an item's editing member sees it: the pending protocol (the waiting command
// is undone and its item put back before another item becomes pending; a valid commit puts the
// item first in the room's list) with a placement answer the test sets, and a log of the calls.
class StandInRoomEditor : public ControllerMediator, public IObjectContainerEditor {
public:
    explicit StandInRoomEditor(std::shared_ptr<World2RoomImpl> room) : room_(std::move(room)) {}
    Text getMediatorName() const override { return Text("RoomEditorMediator"); }
    void initialize() override {}
    void dispose() override {}

    bool validateContainer(const std::shared_ptr<World2ObjectContainer>& c) override {
        ++validations;
        return validFor(c);
    }
    void setObjectContainerPending(const std::shared_ptr<IEditingCommand>& command) override {
        auto c = command->container();
        // Logs the uid and the class of the command, so a test can tell which kind of edit made
        // the item pending. The cast to a reference throws if the command is not an Object.
        calls.push_back("pending " + c->uid().str() + " " +
                        std::string(dynamic_cast<Object&>(*command).classInfo().qualifiedName()));
        // The map is emptied before the loop, so commitOne finds no command for the container and
        // the dispose in the loop is the only one. If c itself was waiting, its old command is
        // undone and c is committed before being taken out again below.
        auto waiting = std::move(commands);
        commands.clear();
        for (auto& [container, cmd] : waiting) {
            cmd->undo();
            // An item whose placement is invalid is not put back here: it stays in pending without
            // a command, and a later commit tries it again.
            commitOne(container);
            cmd->dispose();
        }
        c->setIsPending(true);
        removeFromRoom(c);
        commands[c] = command;
        if (std::find(pending.begin(), pending.end(), c) == pending.end()) pending.push_back(c);
    }
    void commitPendingObjectContainer(const std::shared_ptr<World2ObjectContainer>& c) override {
        calls.push_back("commit " + (c ? c->uid().str() : std::string("-")));
        if (c) commitOne(c);
        // Loops over a copy because commitOne erases from pending. Each item goes in at index 0,
        // so with a and b pending and both valid, committing b leaves the list starting with a,
        // then b.
        for (auto p : std::vector<std::shared_ptr<World2ObjectContainer>>(pending)) commitOne(p);
    }
    void deleteObjectContainer(const std::shared_ptr<World2ObjectContainer>& c) override {
        calls.push_back("delete " + c->uid().str());
        // Takes the item out of the room's list only; pending and commands keep whatever they hold
        // for it.
        removeFromRoom(c);
    }

    bool validFor(const std::shared_ptr<World2ObjectContainer>& c) const {
        auto it = valid.find(c->uid().str());
        return it == valid.end() ? true : it->second;
    }
    bool inRoom(const std::shared_ptr<World2ObjectContainer>& c) const {
        for (const auto& item : room_->objects()->items())
            if (item.asPtr<Object>() == c.get()) return true;
        return false;
    }

    std::map<std::string, bool> valid;  // by uid; valid when not named
    std::vector<std::string> calls;
    int validations = 0;
    std::map<std::shared_ptr<World2ObjectContainer>, std::shared_ptr<IEditingCommand>> commands;
    std::vector<std::shared_ptr<World2ObjectContainer>> pending;

private:
    void removeFromRoom(const std::shared_ptr<World2ObjectContainer>& c) {
        auto& list = *room_->objects();
        for (std::size_t i = 0; i < list.length(); ++i)
            if (list.getItemAt(i).asPtr<Object>() == c.get()) {
                list.removeItemAt(i);
                return;
            }
    }
    void commitOne(const std::shared_ptr<World2ObjectContainer>& c) {
        auto at = std::find(pending.begin(), pending.end(), c);
        // An item that is not pending is left alone, so committing it twice cannot insert it
        // twice.
        if (at == pending.end() || !validFor(c)) return;
        pending.erase(at);
        room_->objects()->addItemAt(Value(std::static_pointer_cast<Object>(c)), 0);
        if (auto it = commands.find(c); it != commands.end()) {
            it->second->dispose();
            commands.erase(it);
        }
        c->setIsPending(false);
    }

    // Its objects() collection must exist before any call that searches or changes the list, since
    // it is dereferenced without a check.
    std::shared_ptr<World2RoomImpl> room_;
};

// The signed-on user with or without the privilege to edit rooms.
class EditingUser : public IUserData::Unbuilt {
public:
    int32_t profileId() override { return 42; }
    bool hasPrivilege(Text name) override { return editRooms && name.view() == "EDIT_ROOMS"; }
    bool editRooms = false;
};

class EditingUserHost : public LambdaMediator, public IUserHost::Unbuilt {
public:
    EditingUserHost() : LambdaMediator(Text("UserHost"), {&IUserHost::desc}) {}
    std::shared_ptr<IUserData> authUser() override { return user; }
    std::shared_ptr<EditingUser> user = std::make_shared<EditingUser>();
};

// The error manager: the texts it was asked to show.
class RecordingErrors : public LambdaMediator, public IErrorManager::Unbuilt {
public:
    RecordingErrors() : LambdaMediator(Text("ErrorManager"), {&IErrorManager::desc}) {}
    void showErrorText(int32_t level, Text text, Text, bool, Text, Text, std::shared_ptr<Function>) override {
        texts.push_back(std::to_string(level) + " " + text.str());
    }
    std::vector<std::string> texts;
};

// The editing context of a container, named as the room editor names it, with its member.
template <class Maker>
std::shared_ptr<World2ObjectContainerEditingMediator> editContainer(
    Maker& maker, IContextFacade& room, const std::shared_ptr<World2ObjectContainer>& container,
    std::shared_ptr<IContextFacade>* made = nullptr) {
    auto mediator = std::make_shared<World2ObjectContainerEditingMediator>();
    // For an item with uid "c1" the context is named by the room's URI followed by "::c1_Editor".
    auto context = maker.createContext(Text(room.getContextUri().str() + "::" + container->uid().str() + "_Editor"),
                                       Text(), {std::make_shared<World2ObjectContainerProxy>(container)}, {mediator});
    if (made) *made = context;
    return mediator;
}

}  // namespace kalvo::testing
