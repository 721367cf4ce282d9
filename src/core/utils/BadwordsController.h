#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "platform/util/Subscription.h"
#include "platform/value/ItemPendingError.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

class BadwordMatcher;
class IKalvoLogger;

// The member "BadwordsController" of "com.kalvo::Badwords": replaces the bad words of the
// user's domain in texts that users type for others (chat lines, group names) by "BEEP".
//
// Each domain's list is fetched from "ProfileService" once and kept for the run. While it
// loads, matchBadwords throws the domain's pending-data error; callers add a responder and ask
// again when it fires. A list that failed to load is asked for again at the next choice of its
// domain, and at most once a minute while texts are filtered; until it arrives texts pass
// unchanged, with one warning.
class BadwordsController : public ControllerMediator, public IBadwords {
public:
    static constexpr std::string_view CONTEXT = contexts::Badwords;
    static constexpr std::string_view NAME = "BadwordsController";
    static constexpr std::string_view PENDING_MESSAGE = "Badwords pending";
    static constexpr int64_t retryIntervalMs = 60000;

    BadwordsController();
    ~BadwordsController() override;

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getMediatorName() const override { return Text(NAME); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IBadwords::desc}; }
    // Takes the signed-on user from "com.kalvo::User", follows its world and profile id, and
    // chooses the domain at once when the user's world and domain are known.
    void initialize() override;
    // Drops every list and stops following the user.
    void dispose() override;

    // The text with the current domain's bad words replaced; unchanged while no domain is
    // chosen, for an empty list and while the list cannot be had. Throws the domain's
    // pending-data error (and nothing else) while its list loads.
    Text matchBadwords(Text text) override;
    bool badwordsUnavailable() override;

    // The current domain; -1 until one was chosen.
    int32_t currentDomain() const noexcept { return currentDomain_; }

private:
    enum class State { Pending, Pattern, Empty, Failed };
    struct Entry {
        State state = State::Pending;
        std::optional<ItemPendingError> error;  // while pending
        std::shared_ptr<const BadwordMatcher> matcher;
        bool requesting = false;
        int64_t requestedAtMs = 0;
        bool warned = false;  // the unfiltered texts of this failure were reported
    };

    void chooseDomain();
    void request(int32_t domain, Entry& entry);
    void arrived(int32_t domain, const Value& event);
    void failed(int32_t domain, const Value& event);
    int64_t nowMs() const;

    std::shared_ptr<IKalvoLogger> log_;
    std::shared_ptr<IUserData> user_;
    std::map<int32_t, Entry> entries_;
    std::optional<std::map<int32_t, int32_t>> worldToDomain_;
    int32_t currentDomain_ = -1;
    Subscription worldChanged_;
    Subscription profileIdChanged_;
};

}  // namespace kalvo
