/*
 * Shows finished contests page by page in a grid between two arrows. Once the tile is on the stage
 * it holds a paged list, and that list's change event drives the display: the handler throws away
 * the old item renderers and builds new ones from the page's data. The arrows keep no page number
 * of their own; a click is passed to the list the tile holds at that moment. Positions are worked
 * out later, in the layout pass that each rebuild requests.
 */
#include "module/avatarContest/view/PastContestsDisplay.h"

#include <utility>

#include "domain/Shared.gen.h"
#include "domain/services/CallerServices.gen.h"
#include "module/avatarContest/model/ExtendedAvatarContestInfo.h"
#include "module/avatarContest/model/PastContestsPageableData.h"
#include "module/avatarContest/view/ContestArt.h"
#include "module/avatarContest/view/PastContestsItemRenderer.h"
#include "platform/display/MouseEvent.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/ArrayCollection.h"
#include "uikit/view/images/LazyImage.h"

namespace kalvo {

// --- tile

PastStylesContestTile::PastStylesContestTile() {
    setName(Text("pastStylesContestTile"));
    // Its own event, held by its own subscription.
    stageListener_ = addEventListener(Text(platform::Event::ADDED_TO_STAGE), [this](platform::Event& e) {
        if (e.target() == this) addedToStage();
    });
}

PastStylesContestTile::~PastStylesContestTile() = default;

void PastStylesContestTile::setTilePageableData(std::shared_ptr<PastContestsPageableData> pages) {
    if (pages == pages_) return;
    // The old list's subscription goes before the new list is stored, so a late change from the
    // old one cannot trigger a rebuild. The items are not touched here: they stay until the next
    // change event or a direct call of handleDataChange().
    pageChanges_.reset();
    pages_ = std::move(pages);
    if (pages_)
        pageChanges_ = pages_->addEventListener(
            Text(platform::Event::CHANGE), weakly(platform::weakOf(this), &PastStylesContestTile::handleDataChange));
    dispatchPropertyChange(Text("tilePageableData"), Value(), Value());
}

void PastStylesContestTile::addedToStage() {
    // The list kept from an earlier visit is shown again as it is.
    if (pages_) return;
    // Listened to before the first page can arrive.
    auto pages = std::make_shared<PastContestsPageableData>(service_);
    setTilePageableData(pages);
    pages->pageTo(0);
}

void PastStylesContestTile::handleDataChange() {
    // The children must leave the display before the vector is cleared, because the vector is what
    // tells which ones to remove. A list without data therefore ends as an empty tile.
    for (const auto& item : items_) removeChild(item);
    items_.clear();
    if (pages_ && pages_->data()) {
        for (const Value& v : pages_->data()->items()) {
            auto result = v.as<PastContestResult>();
            // An entry of another type is skipped, so the tile may hold fewer items than the page
            // has entries, and the grid closes up without a hole.
            if (!result) continue;
            auto item = std::make_shared<PastContestsItemRenderer>();
            item->setPastContestResult(std::make_shared<ExtendedPastContestResult>(result));
            items_.push_back(item);
            addChild(item);
        }
    }
    invalidateDisplayList();
}

void PastStylesContestTile::measure() {
    setMeasuredWidth(WIDTH);
    setMeasuredHeight(HEIGHT);
}

void PastStylesContestTile::updateDisplayList(double w, double) {
    const double itemW = PastContestsItemRenderer::WIDTH, itemH = PastContestsItemRenderer::HEIGHT;
    // Three to a row, the spare width shared between the columns.
    const double gap = std::max(0.0, (w - COLUMNS * itemW) / COLUMNS);
    // Half a gap goes before the first column and half after the last, so the row fills w exactly.
    // Item 4 lands in column 1, row 1: x is gap / 2 + itemW + gap and y is itemH + 10. If w is too
    // narrow for three items the gap is 0 and the row runs past the edge, since items are never
    // shrunk.
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const double column = static_cast<double>(i % COLUMNS), row = static_cast<double>(i / COLUMNS);
        items_[i]->move(gap / 2 + column * (itemW + gap), row * (itemH + 10));
        items_[i]->setActualSize(itemW, itemH);
    }
}

// --- view

PastContestsDisplay::PastContestsDisplay() {
    setName(Text("pastContestsDisplay"));
    tile_ = std::make_shared<PastStylesContestTile>();
    backward_ = std::make_shared<LazyImage>();
    backward_->setName(Text("backwardButton"));
    forward_ = std::make_shared<LazyImage>();
    forward_->setName(Text("forewardButton"));
    for (const auto& arrow : {backward_, forward_}) {
        arrow->setButtonMode(true);
        arrow->setUseHandCursor(true);
    }
}

PastContestsDisplay::~PastContestsDisplay() = default;

void PastContestsDisplay::createChildren() {
    platform::UIComponent::createChildren();
    addChild(tile_);
    backward_->setSource(contestArt("IconContestArrow"));
    forward_->setSource(contestArt("IconContestArrow"));
    // Both arrows use the same art; half a turn makes this one point the other way. The turn is
    // about the arrow's own origin, which the layout has to make up for.
    backward_->setRotation(180);
    addChild(backward_);
    addChild(forward_);
    auto weak = platform::weakOf(this);
    listeners_.push_back(backward_->addEventListener(
        Text(platform::MouseEvent::CLICK), platform::weakly(weak, [](PastContestsDisplay* self, platform::Event&) {
            // The list is looked up at each click, since the tile may get another one; without a
            // list the click does nothing.
            if (self->tile_->tilePageableData()) self->tile_->tilePageableData()->pageBackward();
        })));
    listeners_.push_back(forward_->addEventListener(
        Text(platform::MouseEvent::CLICK), platform::weakly(weak, [](PastContestsDisplay* self, platform::Event&) {
            if (self->tile_->tilePageableData()) self->tile_->tilePageableData()->pageForward();
        })));
}

void PastContestsDisplay::measure() {
    // 700 for the tile plus 28 on each side for an arrow and its 4 px space gives 756.
    setMeasuredWidth(PastStylesContestTile::WIDTH + 2 * (ARROW_SIZE + 4));
    setMeasuredHeight(PastStylesContestTile::HEIGHT);
}

void PastContestsDisplay::updateDisplayList(double w, double h) {
    const double tileX = ARROW_SIZE + 4;
    tile_->move(tileX, 0);
    tile_->setActualSize(std::max(0.0, w - 2 * tileX), h);
    const double y = (h - ARROW_SIZE) / 2;
    // Turned by 180 degrees, the arrow extends left and up from its origin, so the origin goes to
    // the lower right corner of its box. With h = 330, y is 153 and the origin (24, 177), which
    // covers x 0 to 24 and y 153 to 177, level with the forward arrow.
    backward_->move(ARROW_SIZE, y + ARROW_SIZE);
    backward_->setActualSize(ARROW_SIZE, ARROW_SIZE);
    forward_->move(w - ARROW_SIZE, y);
    forward_->setActualSize(ARROW_SIZE, ARROW_SIZE);
}

}  // namespace kalvo
