#pragma once

#include <memory>

#include "platform/value/ArrayCollection.h"
#include "uikit/model/TabConfig.h"

namespace kalvo {

// The ordered tabs of a bar. Only tab configurations go in: anything else is refused with an
// Error, so a bar never meets an item it cannot show.
class TabConfigCollection : public ArrayCollection {
public:
    TabConfigCollection() = default;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    void setSource(std::shared_ptr<Array> source) override;
    void addItem(Value v) override;
    void addItemAt(Value v, std::size_t index) override;
    Value setItemAt(Value v, std::size_t index) override;

    // The tab at index; throws Error (a range error) outside the list.
    TabConfigPtr tabAt(std::size_t index) const;
    // The tab configurations among any list's items, in order; null for an item that is none.
    static TabConfigPtr asTab(const Value& item);
};

using TabConfigCollectionPtr = std::shared_ptr<TabConfigCollection>;

}  // namespace kalvo
