#pragma once

#include <cstdint>
#include <memory>

#include "platform/events/EventDispatcher.h"
#include "platform/value/ArrayCollection.h"

namespace kalvo {

// Paged data as lists and pagers see it: the items of the current page, where that page sits
// among all pages, and the moves between pages. It dispatches "change" whenever the current
// page or its content changes; a view reads `data` again then, since a new page may come as a
// new list.
class IPageableData : public platform::EventDispatcher {
public:
    static constexpr const char* CHANGE = "change";

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // The current page's items as shown; never null (empty while there is no page).
    virtual const std::shared_ptr<ArrayCollection>& data() const = 0;
    // From 0.
    virtual int32_t currentPage() const = 0;
    // 0 while the number of pages is not known.
    virtual int32_t totalPages() const = 0;
    virtual int32_t itemsPerPage() const = 0;
    virtual void pageTo(int32_t page) = 0;
    // Nothing happens beyond the last or before the first page.
    virtual void pageForward() = 0;
    virtual void pageBackward() = 0;
};

using IPageableDataPtr = std::shared_ptr<IPageableData>;

}  // namespace kalvo
