#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/containers/Box.h"
#include "platform/ui/controls/Button.h"
#include "platform/util/Subscription.h"
#include "uikit/model/IPageableData.h"

namespace kalvo {

// The page bar under a paged list, left to right: the link to the first page, the previous
// page, up to `pagerPages` page numbers around the current page (which is marked and takes no
// click), the next page and the last page. Links that lead nowhere from the current page are
// disabled. A click raises a PagerEvent with the page chosen and, unless that is prevented,
// moves the data there with pageTo. The bar follows the data's "change".
class PageableDataPager : public platform::HBox {
public:
    static constexpr int32_t DEFAULT_PAGER_PAGES = 5;

    PageableDataPager();
    ~PageableDataPager() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const IPageableDataPtr& pageableData() const { return pageableData_; }
    void setPageableData(IPageableDataPtr data);
    bool hasNumbersToPage() const { return hasNumbersToPage_; }
    void setHasNumbersToPage(bool v);
    // At least 1.
    int32_t pagerPages() const { return pagerPages_; }
    void setPagerPages(int32_t pages);
    bool hasFirstAndLastPageLink() const { return hasFirstAndLastPageLink_; }
    void setHasFirstAndLastPageLink(bool v);

    // The links as laid out now, for views and tests.
    const platform::ButtonPtr& firstPageLink() const { return first_; }
    const platform::ButtonPtr& previousPageLink() const { return previous_; }
    const platform::ButtonPtr& nextPageLink() const { return next_; }
    const platform::ButtonPtr& lastPageLink() const { return last_; }
    // The page-number links shown, in order; each one's label is its page counted from 1.
    std::vector<platform::ButtonPtr> pageLinks() const;
    // The space left and right (across) and above and below (down) each link's caption, for a bar
    // that shares a narrow row; until set, the buttons' own.
    void setLinkPadding(double across, double down);

protected:
    void createChildren() override;
    void commitProperties() override;

private:
    platform::ButtonPtr makeLink(const char* label);
    struct LinkPadding {
        double across = 0, down = 0;
    };
    static void padLink(platform::Button& link, const LinkPadding& padding);
    // Which page a link leads to now; -1 for none.
    int32_t targetOf(const platform::Button* link) const;
    void linkClicked(const platform::Button* link);
    void showLink(const platform::ButtonPtr& link, bool shown, bool enabled);

    IPageableDataPtr pageableData_;
    bool hasNumbersToPage_ = true;
    int32_t pagerPages_ = DEFAULT_PAGER_PAGES;
    bool hasFirstAndLastPageLink_ = false;
    int32_t firstNumber_ = 0;  // the page of the first number link
    platform::ButtonPtr first_, previous_, next_, last_;
    std::vector<platform::ButtonPtr> numbers_;  // pagerPages_ of them, the unused ones hidden
    std::optional<LinkPadding> linkPadding_;
    std::vector<Subscription> clicks_;
    Subscription changes_;
};

using PageableDataPagerPtr = std::shared_ptr<PageableDataPager>;

}  // namespace kalvo
