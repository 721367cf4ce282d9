#include "uikit/view/controls/PageableDataPager.h"

#include <algorithm>
#include <string>

#include "platform/display/MouseEvent.h"
#include "platform/util/WeakSelf.h"
#include "uikit/events/PagerEvent.h"

namespace kalvo {

using platform::Button;
using platform::ButtonPtr;
using platform::MouseEvent;

PageableDataPager::PageableDataPager() {
    setStyle(Text("horizontalGap"), Value(2));
    setStyle(Text("verticalAlign"), Value(Text("middle")));
    first_ = makeLink("<<");
    previous_ = makeLink("<");
    next_ = makeLink(">");
    last_ = makeLink(">>");
    // Named as a skin finds them: their arrows alone are no one's to tell apart.
    first_->setName(Text("firstPageLink"));
    previous_->setName(Text("previousPageLink"));
    next_->setName(Text("nextPageLink"));
    last_->setName(Text("lastPageLink"));
}

PageableDataPager::~PageableDataPager() = default;

ButtonPtr PageableDataPager::makeLink(const char* label) {
    auto link = std::make_shared<Button>();
    link->setLabel(Text(label));
    if (linkPadding_) padLink(*link, *linkPadding_);
    const Button* raw = link.get();
    // The links are this bar's own children: their registrations end with the bar.
    clicks_.push_back(link->addEventListener(Text(MouseEvent::CLICK), [this, raw](Event&) { linkClicked(raw); }));
    return link;
}

void PageableDataPager::setPageableData(IPageableDataPtr data) {
    if (data == pageableData_) return;
    changes_.reset();
    pageableData_ = std::move(data);
    if (pageableData_) {
        auto self = weakOf(this);
        changes_ = pageableData_->addEventListener(
            Text(IPageableData::CHANGE),
            weakly(self, [](PageableDataPager* pager, Event&) { pager->invalidateProperties(); }), self);
    }
    invalidateProperties();
}

void PageableDataPager::setHasNumbersToPage(bool v) {
    if (v == hasNumbersToPage_) return;
    hasNumbersToPage_ = v;
    invalidateProperties();
}

void PageableDataPager::setPagerPages(int32_t pages) {
    pages = std::max(pages, 1);
    if (pages == pagerPages_) return;
    pagerPages_ = pages;
    invalidateProperties();
}

void PageableDataPager::setHasFirstAndLastPageLink(bool v) {
    if (v == hasFirstAndLastPageLink_) return;
    hasFirstAndLastPageLink_ = v;
    invalidateProperties();
}

std::vector<ButtonPtr> PageableDataPager::pageLinks() const {
    std::vector<ButtonPtr> shown;
    for (int i = 0; i < numChildren(); ++i) {
        auto link = std::dynamic_pointer_cast<Button>(getChildAt(i));
        if (std::find(numbers_.begin(), numbers_.end(), link) != numbers_.end()) shown.push_back(link);
    }
    return shown;
}

void PageableDataPager::setLinkPadding(double across, double down) {
    const LinkPadding padding{across, down};
    linkPadding_ = padding;
    std::vector<ButtonPtr> links{first_, previous_, next_, last_};
    links.insert(links.end(), numbers_.begin(), numbers_.end());
    for (const auto& link : links) padLink(*link, padding);
    invalidateSize();
}

void PageableDataPager::padLink(Button& link, const LinkPadding& padding) {
    for (const char* side : {"paddingLeft", "paddingRight"}) link.setStyle(Text(side), Value(padding.across));
    for (const char* side : {"paddingTop", "paddingBottom"}) link.setStyle(Text(side), Value(padding.down));
}

void PageableDataPager::createChildren() {
    HBox::createChildren();
    invalidateProperties();
}

void PageableDataPager::commitProperties() {
    HBox::commitProperties();
    const int32_t total = pageableData_ ? std::max(pageableData_->totalPages(), 0) : 0;
    const int32_t current = pageableData_ ? pageableData_->currentPage() : 0;
    const bool atFirst = current <= 0;
    const bool atLast = current + 1 >= total;

    // A window of page numbers with the current page in its middle, moved inside the pages.
    const int32_t count = hasNumbersToPage_ ? std::min(pagerPages_, total) : 0;
    firstNumber_ = std::clamp(current - (pagerPages_ - 1) / 2, 0, std::max(total - count, 0));
    while (static_cast<int32_t>(numbers_.size()) < count) numbers_.push_back(makeLink(""));

    removeAllChildren();
    showLink(first_, hasFirstAndLastPageLink_, !atFirst);
    showLink(previous_, true, !atFirst);
    for (int32_t i = 0; i < count; ++i) {
        const ButtonPtr& link = numbers_[static_cast<std::size_t>(i)];
        const int32_t page = firstNumber_ + i;
        link->setLabel(Text(std::to_string(page + 1)));
        link->setSelected(page == current);
        showLink(link, true, true);
    }
    showLink(next_, true, !atLast);
    showLink(last_, hasFirstAndLastPageLink_, !atLast);
}

void PageableDataPager::showLink(const ButtonPtr& link, bool shown, bool enabled) {
    link->setEnabled(enabled);
    if (shown) addChild(link);
}

int32_t PageableDataPager::targetOf(const Button* link) const {
    if (!pageableData_) return -1;
    const int32_t current = pageableData_->currentPage();
    const int32_t total = pageableData_->totalPages();
    int32_t target = -1;
    if (link == first_.get())
        target = 0;
    else if (link == previous_.get())
        target = current - 1;
    else if (link == next_.get())
        target = current + 1;
    else if (link == last_.get())
        target = total - 1;
    else
        for (std::size_t i = 0; i < numbers_.size(); ++i)
            if (numbers_[i].get() == link) target = firstNumber_ + static_cast<int32_t>(i);
    if (target < 0 || target >= total || target == current) return -1;
    return target;
}

void PageableDataPager::linkClicked(const Button* link) {
    // The bar may be laid out anew by the time a click arrives: the target is read from the
    // data as it is now.
    const int32_t target = targetOf(link);
    if (target < 0) return;
    auto keep = pageableData_;
    if (!dispatchEvent(std::make_shared<PagerEvent>(Text(PagerEvent::PAGE_CHANGE), target))) return;
    keep->pageTo(target);
}

}  // namespace kalvo
