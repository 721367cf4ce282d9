#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "callproxy/interfaces/social/Social.gen.h"
#include "platform/util/Subscription.h"
#include "platform/value/Dictionary.h"
#include "platform/value/ItemPendingError.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

class CooldownType;
class ITickState;

// The member "CooldownController" of "com.kalvo.module.friends::Cooldown": per cool-down type a
// table of user id (decimal text) to the countdown of seconds left, each a registration at the
// tick provider. A type's entries come from the profile service on its first use; until they
// arrive its queries throw one pooled pending-data error that every waiter shares. Entries the
// client adds start at the type's full duration. A restarted entry's old countdown raises
// "change", an expired one "complete" once it has left the table.
class CooldownController : public Mediator, public ICooldown {
public:
    static constexpr std::string_view NAME = "CooldownController";
    static constexpr std::string_view CHANGE = "change";
    static constexpr std::string_view COMPLETE = "complete";
    static constexpr std::string_view NOT_LOADED = "data not yet loaded";

    CooldownController();
    ~CooldownController() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    Text getMediatorName() const override { return Text(NAME); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&ICooldown::desc}; }
    void initialize() override;
    void dispose() override;

    bool isInCooldown(Text key, std::shared_ptr<CooldownType> kind) override;
    void addToCooldown(Text key, std::shared_ptr<CooldownType> kind) override;
    std::shared_ptr<ITickState> getCooldownTickState(Text key, std::shared_ptr<CooldownType> kind) override;
    std::shared_ptr<Dictionary> getCooldownTickStates(std::shared_ptr<CooldownType> kind) override;

    // The full cool-down of a type (CooldownDuration) by the type's name; 0 for none.
    static int32_t durationOf(std::string_view typeName);

private:
    struct Kind {
        std::shared_ptr<CooldownType> type;
        std::shared_ptr<Dictionary> table;  // null until loaded or added to
        std::optional<ItemPendingError> pending;
        bool loading = false;
    };
    // The type's table; throws its pending error (starting a load) while it has none.
    const std::shared_ptr<Dictionary>& loadedTable(const std::shared_ptr<CooldownType>& kind);
    Kind& kindOf(const std::shared_ptr<CooldownType>& type);
    void load(Kind& kind);
    void entriesArrived(std::string typeName, const Value& answer);
    void entriesFailed(std::string typeName, const Value& fault);
    void setEntry(Kind& kind, const Text& userId, double seconds);
    void countdownDone(const std::shared_ptr<ITickState>& state);
    Value registrant();

    std::map<std::string, Kind, std::less<>> kinds_;
    // The two listeners on each live countdown, dropped when it is unregistered.
    std::unordered_map<const ITickState*, std::pair<Subscription, Subscription>> listening_;
    bool disposed_ = false;
};

}  // namespace kalvo
