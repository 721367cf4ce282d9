#pragma once

#include <cstdint>
#include <memory>

#include "platform/ui/collections/ListCollectionView.h"
#include "platform/util/Subscription.h"
#include "uikit/model/IPageableData.h"

namespace kalvo {

// Pages of a local list. `allItems` is the whole list as a view, so its sort (and filter)
// order the pages; `data` is one list kept for good, whose content is replaced (a reset) when
// the page changes. It follows every change of the list: with keepPageOnChange the current page
// stays (moved to the last page when the list shrank below it), without it the list's change
// goes back to page 0. Moves beyond the pages are clamped to the first or the last page.
//
// Made through create(), since it listens to its list with a weak owner.
class ArrayCollectionPageableData : public IPageableData {
    struct Key {
        explicit Key() = default;
    };

public:
    ArrayCollectionPageableData(Key, int32_t itemsPerPage, bool keepPageOnChange);
    // itemsPerPage must be positive (an Error otherwise). A plain list is shown through a view
    // of its own.
    static std::shared_ptr<ArrayCollectionPageableData> create(std::shared_ptr<ListCollectionView> source,
                                                               int32_t itemsPerPage, bool keepPageOnChange = false);
    static std::shared_ptr<ArrayCollectionPageableData> create(std::shared_ptr<ArrayCollection> source,
                                                               int32_t itemsPerPage, bool keepPageOnChange = false);

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::shared_ptr<ArrayCollection>& data() const override { return data_; }
    int32_t currentPage() const override { return currentPage_; }
    // 0 for an empty list.
    int32_t totalPages() const override;
    int32_t itemsPerPage() const override { return itemsPerPage_; }
    // Re-pages so that the first item shown stays on the current page.
    void setItemsPerPage(int32_t itemsPerPage);
    bool keepPageOnChange() const { return keepPageOnChange_; }

    const std::shared_ptr<ListCollectionView>& allItems() const { return allItems_; }
    // A new list is a change of the list.
    void setAllItems(std::shared_ptr<ListCollectionView> items);
    void setAllItems(std::shared_ptr<ArrayCollection> items);

    void pageTo(int32_t page) override;
    void pageForward() override;
    void pageBackward() override;
    // Applies the list's sort and filter again, re-pages the current page and raises "change"
    // even when the page looks the same.
    void refresh();

private:
    void listChanged();
    // Clamps the current page, fills `data` from it, and raises "change" when the page or its
    // content differs (always with `force`).
    void repage(bool force);

    int32_t itemsPerPage_;
    bool keepPageOnChange_;
    int32_t currentPage_ = 0;
    int32_t shownPage_ = -1;  // the page `data` holds
    bool refreshing_ = false;
    std::shared_ptr<ListCollectionView> allItems_;
    std::shared_ptr<ArrayCollection> data_ = std::make_shared<ArrayCollection>();
    Subscription listening_;
};

using ArrayCollectionPageableDataPtr = std::shared_ptr<ArrayCollectionPageableData>;

}  // namespace kalvo
