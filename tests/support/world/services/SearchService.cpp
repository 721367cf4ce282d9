/*
 * Answers member searches and match proposals for tests out of lists that the test sets. A search
 * turns the call into a request record, filters the members, sorts them if asked by nickname, and
 * cuts out one page. Matches page through a list of ids by a token that carries the page number.
 * Both paths record what was asked before they look at the failure switch, so failed calls are
 * visible to the test as well. Handlers and setters share one state behind a mutex.
 */
#include "support/world/services/SearchService.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <utility>

#include "platform/value/ArrayCollection.h"
#include "platform/value/Coerce.h"
#include "support/world/WorldValues.h"

namespace kalvo::testing {

namespace {

// Works byte by byte. The unsigned char parameter matters, because std::tolower is undefined for
// negative values other than EOF.
std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Flattens the call into a record that serves both as the filter and as the entry a test reads
// back. A missing page or size counts as 0, and a size of 0 gives a page without items.
SearchService::Request requestOf(const WorldCall& call) {
    SearchService::Request r;
    r.operation = call.operation;
    const Value request = call.arguments.empty() ? Value() : call.arguments[0];
    r.nickname = textOf(memberOf(request, "nickname"));
    r.minAge = platform::toInt32(memberOf(request, "minAge"));
    r.maxAge = platform::toInt32(memberOf(request, "maxAge"));
    // The sex arrives as an object with its text in "val", hence the nested lookup.
    r.sex = textOf(memberOf(memberOf(request, "sex"), "val"));
    r.withPicOnly = memberOf(request, "withPicOnly").asBool();
    r.city = textOf(memberOf(request, "city"));
    r.page = call.arguments.size() > 1 ? platform::toInt32(call.arguments[1]) : 0;
    r.size = call.arguments.size() > 2 ? platform::toInt32(call.arguments[2]) : 0;
    r.caller = call.caller();
    return r;
}

Value compactOf(const SearchService::Member& m) {
    std::vector<std::pair<const char*, Value>> fields{
        {"profileId", Value(static_cast<double>(m.id))},
        {"name", Value(Text(m.name))},
        {"city", Value(Text(m.city))},
        {"age", Value(static_cast<double>(m.age))},
        {"pictureVersion", Value(m.picture ? 1.0 : 0.0)},
        {"sex", typedObject("com.kalvo.domain.Sex", {{"val", Value(Text(m.sex))}})}};
    // The field is left out altogether when the member has no status, rather than sent empty.
    if (!m.vipStatus.empty())
        fields.emplace_back("vipStatus",
                            typedObject("com.kalvo.domain.VipStatus", {{"val", Value(Text(m.vipStatus))}}));
    return typedObject("com.kalvo.domain.BaseProfileInfo", std::move(fields));
}

}  // namespace

// The handlers share ownership of the state, so they stay usable after this object is gone.
SearchService::SearchService(TestWorld& world) {
    // One function serves both search operations and tells them apart by the operation name in the
    // request.
    const auto search = [state = state_](const WorldCall& call) {
        const Request r = requestOf(call);
        std::lock_guard lock(state->mutex);
        state->requests.push_back(r);
        if (state->failing) return WorldReply::failure("Server.Error", "no search now");
        // The caller's band: the client's age bounds are never trusted.
        std::optional<bool> callerAdult;
        // A caller without a member record leaves the band unset, and then adults and minors are
        // both returned.
        for (const auto& m : state->members)
            if (m.id == r.caller) callerAdult = m.age >= 18;
        const bool byNick = r.operation == nickOperation;
        std::vector<Member> found;
        for (const auto& m : state->members) {
            if (m.id == r.caller) continue;
            if (callerAdult && (m.age >= 18) != *callerAdult) continue;
            // Both bounds are inclusive. The age is unsigned and is cast so that the comparison is
            // between signed numbers; a negative bound would otherwise turn into a huge one.
            if (static_cast<int32_t>(m.age) < r.minAge || static_cast<int32_t>(m.age) > r.maxAge) continue;
            if (byNick) {
                // An empty nickname is found in any name, so it filters nobody out.
                if (lower(m.name).find(lower(r.nickname)) == std::string::npos) continue;
            } else {
                if (!r.sex.empty() && r.sex != "UNKNOWN" && m.sex != r.sex) continue;
                // The city must match as a whole, unlike the nickname, which may be any part of
                // the name.
                if (!r.city.empty() && lower(m.city) != lower(r.city)) continue;
                if (r.withPicOnly && !m.picture) continue;
            }
            found.push_back(m);
        }
        // Members whose lower-case names are equal keep the order they were set in. The other
        // search doesn't sort and keeps that order throughout.
        if (byNick)
            std::stable_sort(found.begin(), found.end(),
                             [](const Member& a, const Member& b) { return lower(a.name) < lower(b.name); });
        // Negative values are raised to 0 before the cast, which would otherwise make them
        // enormous.
        const std::size_t per = static_cast<std::size_t>(std::max(0, r.size));
        // Pages count from 0: page 2 with size 10 starts at 20 and covers 20 to 29. A start past
        // the end gives an empty list.
        const std::size_t first = static_cast<std::size_t>(std::max(0, r.page)) * per;
        ValueList items;
        for (std::size_t i = first; i < found.size() && i < first + per; ++i) items.push_back(compactOf(found[i]));
        auto list = std::make_shared<platform::ArrayCollection>(std::move(items));
        // The total counts all matches, not just those on this page, while the offset is the index
        // of the page's first item.
        return WorldReply::ok(
            typedObject("com.kalvo.domain.Page", {{"size", Value(static_cast<double>(per))},
                                                  {"offset", Value(static_cast<double>(first))},
                                                  {"items", Value(std::static_pointer_cast<Object>(list))},
                                                  {"total", Value(static_cast<double>(found.size()))}}));
    };
    world.setHandler(destination, searchOperation, search);
    world.setHandler(destination, nickOperation, search);

    world.setHandler(destination, matchesOperation, [state = state_](const WorldCall& call) {
        const std::string token = call.arguments.size() > 0 ? textOf(call.arguments[0]) : "";
        const int32_t size = call.arguments.size() > 1 ? platform::toInt32(call.arguments[1]) : 0;
        std::lock_guard lock(state->mutex);
        state->tokens.push_back(token);
        if (state->failing) return WorldReply::failure("Server.Error", "no matches now");
        // The page a token names: "" the first, "pageN" the one after the N-th.
        std::size_t page = 0;
        // "page3" gives 3, which with a size of 5 covers the ids at 15 to 19. A token without the
        // prefix, or with no number after it, means the first page.
        if (token.rfind("page", 0) == 0) page = static_cast<std::size_t>(std::max(0, std::atoi(token.c_str() + 4)));
        const std::size_t per = static_cast<std::size_t>(std::max(0, size));
        // Nobody is proposed to herself.
        std::vector<int32_t> proposed;
        // The caller is taken out before paging, so pages stay full: with ids 1 to 5, caller 2 and
        // size 2, the first page is 1 and 3, the next 4 and 5.
        for (int32_t id : state->ids)
            if (id != call.caller()) proposed.push_back(id);
        ValueList ids;
        for (std::size_t i = page * per; i < proposed.size() && i < (page + 1) * per; ++i)
            ids.push_back(Value(proposed[i]));
        // A next token is given even past the end, so a client learns from an empty list that
        // there is no more.
        return WorldReply::ok(
            typedObject("com.kalvo.domain.ProfileMatchResult",
                        {{"nextToken", Value(Text("page" + std::to_string(page + 1)))},
                         {"profileIds", Value(std::static_pointer_cast<Object>(makeArray(std::move(ids))))}}));
    });
}

// Tokens hold a page number and no snapshot, so replacing the list between two calls changes what
// the next page contains.
void SearchService::setMatches(std::vector<int32_t> profileIds) {
    std::lock_guard lock(state_->mutex);
    state_->ids = std::move(profileIds);
}

// Applies to both searches and the matches, and lasts until it is set back to false.
void SearchService::setFailing(bool failing) {
    std::lock_guard lock(state_->mutex);
    state_->failing = failing;
}

void SearchService::setMembers(std::vector<Member> members) {
    std::lock_guard lock(state_->mutex);
    state_->members = std::move(members);
}

// Appends without looking for an existing record of the same id; setMembers replaces the whole
// list.
void SearchService::addMember(Member member) {
    std::lock_guard lock(state_->mutex);
    state_->members.push_back(std::move(member));
}

// Holds both kinds of member search in order of arrival; match calls are found in tokens instead.
std::vector<SearchService::Request> SearchService::requests() const {
    std::lock_guard lock(state_->mutex);
    return state_->requests;
}

std::vector<std::string> SearchService::tokens() const {
    std::lock_guard lock(state_->mutex);
    return state_->tokens;
}

}  // namespace kalvo::testing
