#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "domain/Shared.gen.h"
#include "platform/value/Responder.h"
#include "uikit/model/IPageableData.h"

namespace kalvo {

// The base of data paged by the server. A subclass overrides loadPage(n): it calls the base's
// first, then asks the server for page n with pageResponder() as the responder. The answer is
// a Page: its arrival makes it the current page and its items `data`; a fault leaves no page
// and empty data. Either raises "change" once and ends the pending state ("pagePendingChanged"
// when pagePending flips). Only the answer of the latest load counts: one that arrives after a
// newer pageTo() is dropped, so a slow early answer never replaces the page asked for last.
//
// Made through create(), which loads page 0 at once when the flag asks for it (a constructor
// cannot reach the subclass's loadPage).
class AbstractPageableData : public IPageableData {
public:
    static constexpr const char* PAGE_PENDING_CHANGED = "pagePendingChanged";

    template <class T, class... Args>
    static std::shared_ptr<T> create(Args&&... args) {
        auto data = std::make_shared<T>(std::forward<Args>(args)...);
        if (data->loadFirstPage_) data->pageTo(0);
        return data;
    }

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::shared_ptr<ArrayCollection>& data() const override { return data_; }
    int32_t currentPage() const override { return currentPage_; }
    // From the page's total; 0 while there is no page.
    int32_t totalPages() const override;
    int32_t itemsPerPage() const override { return itemsPerPage_; }
    int32_t pageSize() const { return itemsPerPage_; }
    // The loaded page; null before the first answer and after a fault.
    const std::shared_ptr<Page>& page() const { return page_; }
    bool pagePending() const { return pagePending_; }

    // Loads page n (again, when it is the current one). A negative page is refused with an Error.
    void pageTo(int32_t page) override;
    // The next page while the current one is not the last known page.
    void pageForward() override;
    void pageBackward() override;

protected:
    // itemsPerPage must be positive (an Error otherwise).
    AbstractPageableData(int32_t itemsPerPage, bool loadFirstPage);

    // Starts the load of page n: remembers it as the page loading and marks the data pending.
    virtual void loadPage(int32_t page);
    // The responder of the load started last: it hands its answer and the token to pageResult or
    // pageFault while no newer load was started and this object lives, and drops it otherwise.
    std::shared_ptr<IResponder> pageResponder(Value token = {});
    // The answer's result (a Page) becomes the current page; any other result counts as a fault.
    virtual void pageResult(const Value& event, const Value& token);
    virtual void pageFault(const Value& event, const Value& token);
    // The page whose load is under way or was answered last.
    int32_t pageLoading() const { return pageLoading_; }
    void setPagePending(bool pending);

private:
    void answered(uint64_t load, bool isResult, const Value& event, const Value& token);
    void showPage(std::shared_ptr<Page> page);

    int32_t itemsPerPage_;
    bool loadFirstPage_;
    int32_t currentPage_ = 0;
    int32_t pageLoading_ = 0;
    uint64_t load_ = 0;
    bool pagePending_ = false;
    std::shared_ptr<Page> page_;
    std::shared_ptr<ArrayCollection> data_ = std::make_shared<ArrayCollection>();
};

}  // namespace kalvo
