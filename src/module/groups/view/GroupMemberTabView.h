#pragma once

#include <memory>
#include <vector>

#include "platform/ui/containers/Canvas.h"
#include "platform/util/Subscription.h"

namespace kalvo::platform {
class Label;
}

namespace kalvo::groups {

// A sortable header tab: its caption, and the sort mark "˅" for "asc" or "˄" for "desc" near its
// right end. Every click raises "tabClicked".
class GroupMemberTabView : public platform::Canvas {
public:
    static constexpr const char* SORT_ASC = "asc";
    static constexpr const char* SORT_DESC = "desc";
    static constexpr const char* TAB_CLICKED_EVENT = "tabClicked";
    static constexpr const char* ASC_MARK = "\xCB\x85";   // U+02C5
    static constexpr const char* DESC_MARK = "\xCB\x84";  // U+02C4

    GroupMemberTabView();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const Text& text() const { return text_; }
    void setText(Text text);
    // "asc", "desc" or null.
    const Text& sort() const { return sort_; }
    void setSort(Text sort);
    // The mark shown ("" for none) and the background style.
    Text mark() const;
    Text backgroundStyle() const;

protected:
    void createChildren() override;
    void updateDisplayList(double w, double h) override;

private:
    void listenToParts();
    Text text_;
    Text sort_;
    std::shared_ptr<platform::Label> caption_;
    std::shared_ptr<platform::Label> markLabel_;
    Subscription click_;
};

}  // namespace kalvo::groups
