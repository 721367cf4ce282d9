#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "uikit/model/AbstractPageableData.h"

namespace kalvo {

class IBaseProfileInfo;
class ProfileSearchRequest;

// The member search's results, ten a page, from "SearchService": "searchProfiles" for a filter
// without a nickname, "searchProfilesSortedByNick" with one. A nickname that reads as a profile id
// (digits only, no leading zero) also looks that member up in the profile cache and puts them first
// on every page of the search; a lookup that ends after a newer search started is dropped.
class PageableSearchDataProvider : public AbstractPageableData {
public:
    static constexpr int32_t ITEMS_PER_PAGE = 10;
    static constexpr std::string_view DISPLAY_NOTHING_FOUND_CHANGED = "displayNothingFoundChanged";
    static constexpr std::string_view SEARCH_SERVICE = "SearchService";

    PageableSearchDataProvider();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // Keeps the request and loads page 0.
    void searchUser(std::shared_ptr<ProfileSearchRequest> request);
    bool hasSearched() const { return searchRequest_ != nullptr; }
    const std::shared_ptr<ProfileSearchRequest>& searchRequest() const { return searchRequest_; }

    bool displayNothingFound() const { return displayNothingFound_; }
    // Raises "displayNothingFoundChanged" on a change.
    void setDisplayNothingFound(bool v);

protected:
    void loadPage(int32_t page) override;
    void pageResult(const Value& event, const Value& token) override;

private:
    void putFirst(const std::shared_ptr<IBaseProfileInfo>& profile);
    void nothingFoundByPage();

    std::shared_ptr<ProfileSearchRequest> searchRequest_;
    bool displayNothingFound_ = false;
};

}  // namespace kalvo
