#include "uikit/view/controls/PageableDataList.h"

#include <algorithm>

#include "platform/display/MouseEvent.h"
#include "platform/util/WeakSelf.h"

namespace kalvo {

PageableDataList::PageableDataList() {
    // The list's own registration lives as long as it does.
    addEventListener(Text(MouseEvent::CLICK), [this](Event& e) { clicked(e); }).detach();
}

PageableDataList::~PageableDataList() = default;

void PageableDataList::setPageableData(IPageableDataPtr data) {
    if (data == pageableData_) return;
    changes_.reset();
    pageableData_ = std::move(data);
    if (pageableData_) {
        setRowCount(std::max(1, static_cast<int>(pageableData_->itemsPerPage())));
        changes_ = pageableData_->addEventListener(
            Text(IPageableData::CHANGE), [this](Event&) { showPage(); }, weakOf(this));
    }
    showPage();
}

void PageableDataList::showPage() {
    setDataProvider(pageableData_ ? pageableData_->data() : nullptr);
    // The same list object may hold a new page: its rows are taken again.
    collectionChanged(Text("reset"));
}

void PageableDataList::clicked(Event& e) {
    if (!enabled()) return;
    // The row is the renderer the click came through, wherever inside it the click landed.
    const auto* at = dynamic_cast<const platform::DisplayObject*>(e.target());
    while (at && at->parentRaw() != this) at = at->parentRaw();
    if (!at) return;
    const auto& rows = visibleRenderers();
    const auto row = std::find_if(rows.begin(), rows.end(), [at](const auto& r) { return r.get() == at; });
    if (row == rows.end()) return;
    const int index = verticalScrollPosition() * columnsPerRow() + static_cast<int>(row - rows.begin());
    if (!dataProvider() || index >= static_cast<int>(dataProvider()->length())) return;
    dispatchEvent(std::make_shared<ListItemClickEvent>(Text(ListItemClickEvent::ITEM_CLICK), index,
                                                       dataProvider()->getItemAt(static_cast<std::size_t>(index))));
}

}  // namespace kalvo
