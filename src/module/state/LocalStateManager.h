#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "callproxy/interfaces/core/Core.gen.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

// The member "StateManager" of "com.kalvo::LocalStateManager": named properties per room, kept on
// the client only for the run. Other contexts watch a property and get a property-change event of
// their chosen type on every set; preconditions are tested loosely against the stored values.
// All instances of one cloned room share their state: the instance number is cut off the room id.
class LocalStateManager : public ControllerMediator, public ILocalStateManager {
public:
    static constexpr std::string_view NAME = "StateManager";

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getMediatorName() const override { return Text(NAME); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&ILocalStateManager::desc}; }

    void initialize() override {}
    // The state lives for the run of the client: nothing to hand back.
    void dispose() override {}

    void setProperty(Text ownerPath, Text property, Value value) override;
    Value getProperty(Text ownerPath, Text property) override;
    void watchProperty(Text ownerPath, Text property, Text watcherContext, Text eventName) override;
    void unwatchProperty(Text ownerPath, Text property, Text watcherContext, Text eventName) override;
    void resetRoomStates(Text room) override;
    bool checkPreconditions(Text conditions, Text ownerPath) override;

    // "1-5-0-3" and "1-5-0" give "1-5-0"; any other room id comes back unchanged.
    static std::string normaliseRoomId(std::string_view roomId);
    // The loose comparison of the preconditions: a stored value against a value text.
    static bool looselyEqual(const Value& stored, std::string_view text);

private:
    struct Watcher {
        Text context;
        Text handler;
    };
    static std::string stateKey(std::string_view roomId, std::string_view property);
    void notify(const std::string& key, const Text& property, const Value& oldValue, const Value& newValue);

    std::map<std::string, Value> state_;
    std::map<std::string, std::map<std::string, Watcher>> watchers_;
};

}  // namespace kalvo
