/*
 * Runs the load cycle of server-paged data: a move picks a page, loadPage() numbers the load and
 * marks it pending, and the responder made for it brings the answer back through answered(). The
 * load number ties an answer to its request, so a subclass must call the base loadPage() before it
 * takes pageResponder(). Result and fault both end in showPage(), which swaps page and list,
 * raises the change and then clears the pending state.
 */
#include "uikit/model/AbstractPageableData.h"

#include <string>

#include "platform/remoting/AsyncResponder.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Error.h"

namespace kalvo {

AbstractPageableData::AbstractPageableData(int32_t itemsPerPage, bool loadFirstPage)
    : itemsPerPage_(itemsPerPage), loadFirstPage_(loadFirstPage) {
    if (itemsPerPage <= 0) throw Error(Text("items per page must be positive, not " + std::to_string(itemsPerPage)));
}

// Rounds up: 21 items at 10 per page make (21 + 9) / 10 = 3 pages.
int32_t AbstractPageableData::totalPages() const {
    if (!page_ || page_->total() <= 0) return 0;
    return (page_->total() + itemsPerPage_ - 1) / itemsPerPage_;
}

void AbstractPageableData::pageTo(int32_t page) {
    if (page < 0) throw Error(Text("no page " + std::to_string(page)));
    loadPage(page);
}

// After a fault there is no page, so totalPages() is 0 and this does nothing;
// pageTo(currentPage()) still retries.
void AbstractPageableData::pageForward() {
    if (currentPage_ + 1 < totalPages()) pageTo(currentPage_ + 1);
}

void AbstractPageableData::pageBackward() {
    if (currentPage_ > 0) pageTo(currentPage_ - 1);
}

void AbstractPageableData::loadPage(int32_t page) {
    pageLoading_ = page;
    // Counted before the pending event goes out, so older loads are already stale when its
    // listeners run.
    ++load_;
    setPagePending(true);
}

std::shared_ptr<IResponder> AbstractPageableData::pageResponder(Value token) {
    // Copied now, since load_ moves on with the next load and answered() compares the two.
    const uint64_t load = load_;
    auto self = weakOf(this);
    return std::make_shared<AsyncResponder>(
        weakly(self, [load](AbstractPageableData* data, const Value& event,
                            const Value& t) { data->answered(load, true, event, t); }),
        weakly(self, [load](AbstractPageableData* data, const Value& event,
                            const Value& t) { data->answered(load, false, event, t); }),
        std::move(token));
}

void AbstractPageableData::answered(uint64_t load, bool isResult, const Value& event, const Value& token) {
    // The pending check drops a second answer to the same load.
    if (load != load_ || !pagePending_) return;
    if (isResult)
        pageResult(event, token);
    else
        pageFault(event, token);
}

void AbstractPageableData::pageResult(const Value& event, const Value& token) {
    auto page = resultOf(event).as<Page>();
    if (!page) {
        pageFault(event, token);
        return;
    }
    showPage(std::move(page));
}

void AbstractPageableData::pageFault(const Value&, const Value&) {
    showPage(nullptr);
}

void AbstractPageableData::showPage(std::shared_ptr<Page> page) {
    page_ = std::move(page);
    // The page asked for is current even when it failed: asking for it again retries it.
    currentPage_ = pageLoading_;
    // Keeps data() from becoming null for a page that came without items.
    if (page_ && !page_->items()) page_->setItems(std::make_shared<ArrayCollection>());
    // The page's own list, so that a change made to the page's items before it is shown shows.
    data_ = page_ ? page_->items() : std::make_shared<ArrayCollection>();
    dispatchEvent(std::make_shared<Event>(Text(CHANGE)));
    setPagePending(false);
}

void AbstractPageableData::setPagePending(bool pending) {
    if (pending == pagePending_) return;
    pagePending_ = pending;
    dispatchEvent(std::make_shared<Event>(Text(PAGE_PENDING_CHANGED)));
}

}  // namespace kalvo
