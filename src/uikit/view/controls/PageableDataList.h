#pragma once

#include <cstdint>
#include <memory>

#include "platform/events/Event.h"
#include "platform/util/Subscription.h"
#include "uikit/model/IPageableData.h"
#include "uikit/view/controls/List.h"

namespace kalvo {

// A click on a row of a paged list: the row's index in the current page and its item.
class ListItemClickEvent : public Event {
public:
    static constexpr const char* ITEM_CLICK = "itemClick";

    ListItemClickEvent(Text type, int32_t rowIndex, Value item)
        : Event(std::move(type), false, false), rowIndex(rowIndex), item(std::move(item)) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    std::shared_ptr<Event> clone() const override {
        return std::make_shared<ListItemClickEvent>(type(), rowIndex, item);
    }

    int32_t rowIndex;
    Value item;
};

// The kit's list over paged data: its rows are the current page's items, taken again at every
// "change" of the data (a new page may come as a new list), and it is a page tall. A click on a
// row raises "itemClick" with the row's index in the page.
class PageableDataList : public List {
public:
    PageableDataList();
    ~PageableDataList() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const IPageableDataPtr& pageableData() const { return pageableData_; }
    // Null shows no rows; the old data is no longer followed.
    void setPageableData(IPageableDataPtr data);

private:
    void showPage();
    void clicked(Event& e);

    IPageableDataPtr pageableData_;
    Subscription changes_;
};

using PageableDataListPtr = std::shared_ptr<PageableDataList>;

}  // namespace kalvo
