#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/value/Value.h"
#include "support/world/TestWorld.h"

namespace kalvo::testing {

// The destination "SearchService", as far as the side bar's matches ask it: "getProfileMatches"
// (token, pool size) answers a ProfileMatchResult {nextToken, profileIds} with the next page of
// the ids set here: the token "" is the first page, the nextToken of a page ("page1", "page2",
// ...) the one after it; past the end the list is empty. The caller is never among them. The
// tokens asked are recorded; the service can be set to fail every request ("Server.Error").
//
// The member search: "searchProfiles" (a ProfileSearchRequest, page from 0, page size) answers a Page
// of compact profiles {profileId, name, city, age, sex, vipStatus, pictureVersion} of the members
// set here that match the sex (UNKNOWN: any), the ages, the city (any case) and, with withPicOnly,
// have a picture, by id; "searchProfilesSortedByNick" those whose name holds the nickname (any
// case), by lower-case name. The age bounds are the client's: the world itself keeps an adult
// caller among adults and a minor among minors, by the caller's own member record. Every request
// is recorded.
class SearchService {
public:
    static constexpr const char* destination = "SearchService";
    static constexpr const char* matchesOperation = "getProfileMatches";
    static constexpr const char* searchOperation = "searchProfiles";
    static constexpr const char* nickOperation = "searchProfilesSortedByNick";

    struct Member {
        int32_t id = 0;
        std::string name = {};
        std::string city = {};
        uint32_t age = 0;
        std::string sex = "UNKNOWN";  // a Sex value
        bool picture = false;
        std::string vipStatus = {};  // a VipStatus value; empty: none sent
    };
    struct Request {
        std::string operation = {};
        std::string nickname = {};
        int32_t minAge = 0, maxAge = 0;
        std::string sex = {};  // empty: none set
        bool withPicOnly = false;
        std::string city = {};
        int32_t page = 0, size = 0;
        int32_t caller = 0;
    };
    void setMembers(std::vector<Member> members);
    void addMember(Member member);
    std::vector<Request> requests() const;

    explicit SearchService(TestWorld& world);

    // The users proposed, in order.
    void setMatches(std::vector<int32_t> profileIds);
    void setFailing(bool failing);
    // The tokens of every request, in order of arrival.
    std::vector<std::string> tokens() const;

private:
    struct State {
        std::mutex mutex;
        std::vector<int32_t> ids;
        std::vector<std::string> tokens;
        bool failing = false;
        std::vector<Member> members;
        std::vector<Request> requests;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace kalvo::testing
