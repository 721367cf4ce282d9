/*
 * Shows a ranking of groups as a row of header cells above a list. New rows and orientation
 * changes are only noted by their setters and applied together in commitProperties. After new data
 * a deferred step scrolls to the active group and sends the orientation round once more, because
 * the list's row views are made by the list itself. Layout divides the width among the headers by
 * fixed shares.
 */
#include "module/groups/view/GroupHighScoreList.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/features/FeatureHost.h"
#include "module/groups/model/GroupHighscoreData.h"
#include "module/groups/model/GroupUtils.h"
#include "module/groups/view/GroupHighScoreListRenderer.h"
#include "module/groups/view/GroupMemberTabView.h"
#include "platform/ui/controls/List.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/util/WeakSelf.h"
#include "texts/Texts.gen.h"
#include "uikit/view/controls/LocaleText.h"

namespace kalvo::groups {

namespace {

struct Header {
    const char* key;
    double share;
};
// The shares add up to 1, and their order must match the header cells, which are made from this
// table and later paired with it by index.
constexpr Header kHeaders[] = {{"Group_HighScore_List_Tab_Rank", 0.2},
                               {"Group_HighScore_List_Tab_Name", 0.35},
                               {"Group_HighScore_List_Tab_Members", 0.2},
                               {"Group_HighScore_List_Tab_Rating", 0.25}};

}  // namespace

GroupHighScoreList::GroupHighScoreList() : list_(std::make_shared<platform::List>()) {
    setHorizontalScrollPolicy(platform::ScrollPolicy::Off);
    setVerticalScrollPolicy(platform::ScrollPolicy::Off);
    for (const auto& header : kHeaders) {
        auto cell = std::make_shared<GroupMemberTabView>();
        cell->setText(findText(texts::groups::BUNDLE, Text(header.key)));
        // The cells serve as plain column titles here, so the hand cursor is turned off.
        cell->setUseHandCursor(false);
        headers_.push_back(cell);
    }
    list_->setName(Text("highscoreList"));
    list_->setRowHeight(GroupHighScoreListRenderer::ROW_HEIGHT);
    list_->setStyle(Text("borderStyle"), Value(Text("solid")));
    list_->setStyle(Text("borderColor"), Value(0x000000));
    list_->setStyle(Text("borderThickness"), Value(1));
    list_->setItemRenderer(
        [] { return std::static_pointer_cast<platform::UIComponent>(std::make_shared<GroupHighScoreListRenderer>()); });
}

GroupHighScoreList::~GroupHighScoreList() = default;

void GroupHighScoreList::createChildren() {
    Canvas::createChildren();
    if (list_->parent()) return;
    for (auto& cell : headers_) addChild(cell);
    addChild(list_);
}

// Gives the position of the first active row, or -1 if there is none; items of another type are
// passed over.
int GroupHighScoreList::activeIndex(const platform::ArrayCollection& rows) {
    const std::size_t n = rows.length();
    for (std::size_t i = 0; i < n; ++i) {
        auto row = rows.getItemAt(i).as<GroupHighscoreData>();
        if (row && row->isActive()) return static_cast<int>(i);
    }
    return -1;
}

void GroupHighScoreList::setData(std::shared_ptr<platform::ArrayCollection> rows) {
    // Only a different collection counts as new data; passing the same one again does nothing,
    // even if its contents have changed.
    if (rows == data_) return;
    data_ = std::move(rows);
    dataChanged_ = true;
    invalidateProperties();
}

void GroupHighScoreList::setPortrait(bool v) {
    if (portrait_ == v) return;
    portrait_ = v;
    portraitChanged_ = true;
    invalidateProperties();
}

void GroupHighScoreList::commitProperties() {
    Canvas::commitProperties();
    // Only the row views visible at this moment are told the orientation.
    if (portraitChanged_) {
        portraitChanged_ = false;
        for (const auto& row : list_->visibleRenderers())
            if (auto* r = dynamic_cast<GroupHighScoreListRenderer*>(row.get())) r->setPortrait(portrait_);
    }
    if (!dataChanged_) return;
    dataChanged_ = false;
    // Null data becomes an empty collection, which clears the list.
    list_->setDataProvider(data_ ? data_ : std::make_shared<platform::ArrayCollection>());
    const int active = data_ ? activeIndex(*data_) : -1;
    const auto weak = platform::weakOf(this);
    // After the list's next update the shown group's row is scrolled into view, and the rows
    // made for the new data get the orientation.
    callLater(weakly(weak, [active](GroupHighScoreList* self) {
        if (active >= 0) self->list_->scrollToIndex(active);
        // Raising the flag again, with the orientation unchanged, sends the next commit through
        // the branch above; setPortrait would return early here.
        self->portraitChanged_ = true;
        self->invalidateProperties();
    }));
}

void GroupHighScoreList::updateDisplayList(double w, double h) {
    Canvas::updateDisplayList(w, h);
    double x = 0;
    for (std::size_t i = 0; i < headers_.size(); ++i) {
        const double cw = std::floor(w * kHeaders[i].share);
        // Widths are rounded down and the last cell takes what is left, so no gap remains: a width
        // of 333 gives 66, 116, 66 and 85.
        headers_[i]->setActualSize(i + 1 == headers_.size() ? w - x : cw, HEADER_HEIGHT);
        headers_[i]->move(x, 0);
        x += cw;
    }
    const bool mobile = features::on(features::mobile);
    // On mobile the list starts one pixel lower, leaving room for the frame's line.
    const double top = HEADER_HEIGHT + (mobile ? 1 : 0);
    list_->setActualSize(w, std::max(0.0, h - top));
    list_->move(0, top);
    auto& g = graphics();
    g.clear();
    // The clearing comes before this return, so no earlier frame is left when mobile is off.
    if (!mobile) return;
    g.lineStyle(1, 0x000000, 1);
    g.drawRect(0, 0, w, h);
}

}  // namespace kalvo::groups
