/*
 * Turns the click validator's picture into a grid of cells and searches paths on it. A build
 * request only sets a flag and asks the stage for a render event; build() then draws the picture
 * at one eighth of its size and hands the blue channel to the map. Path requests read the map as
 * the last build left it, so a pending build does not affect them yet. The runtime holds a single
 * instance, which getInstance() makes on first use.
 */
#include "module/world2/pathfinding/view/PathFinderMangerTileBased.h"

#include <algorithm>
#include <cmath>

#include "module/world2/pathfinding/view/World2ClickValidator.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Stage.h"
#include "platform/events/Event.h"
#include "platform/value/Error.h"
#include "platform/value/Runtime.h"

namespace kalvo {

// The runtime is remembered so that the destructor gives the slot back to the runtime it was
// claimed from, whichever one is current by then.
PathFinderMangerTileBased::PathFinderMangerTileBased()
    : pathSprite_(std::make_shared<platform::Shape>()), runtime_(&Runtime::current()) {
    runtime_->claim<PathFinderMangerTileBased>(this, REINSTANTIATE);
    pathSprite_->setVisible(false);
}

// A display object takes children only once it is owned, so the overlay joins after construction.
void PathFinderMangerTileBased::attachOverlay() {
    if (!pathSprite_->parent()) addChild(pathSprite_);
}

PathFinderMangerTileBased::~PathFinderMangerTileBased() {
    runtime_->release<PathFinderMangerTileBased>(this);
}

std::shared_ptr<PathFinderMangerTileBased> PathFinderMangerTileBased::getInstance() {
    Runtime& runtime = Runtime::current();
    if (auto* p = runtime.instance<PathFinderMangerTileBased>())
        return std::static_pointer_cast<PathFinderMangerTileBased>(p->shared_from_this());
    auto made = std::make_shared<PathFinderMangerTileBased>();
    runtime.own(made);
    made->attachOverlay();
    return made;
}

// Changing the validator leaves the grid as it is; buildTileMap() has to be called for the new one
// to count.
void PathFinderMangerTileBased::setClickValidator(std::shared_ptr<World2ClickValidator> validator) {
    clickValidator_ = std::move(validator);
}

void PathFinderMangerTileBased::setVisualizeGraph(bool value) {
    visualizeGraph_ = value;
    attachOverlay();
    pathSprite_->setVisible(value);
}

void PathFinderMangerTileBased::buildTileMap() {
    // Requests made before the next render event fall together into one build.
    if (dirty_) return;
    dirty_ = true;
    onRender_ = addEventListener(Text(Event::RENDER), [this](Event&) { build(); });
    // The display sends a render event only when asked; a path finder not shown yet asks once it is.
    onAddedToStage_ = addEventListener(Text(Event::ADDED_TO_STAGE), [this](Event&) {
        if (Stage* s = stage()) s->invalidate();
    });
    if (Stage* s = stage()) s->invalidate();
}

void PathFinderMangerTileBased::build() {
    // Both subscriptions serve one build only; the next buildTileMap() makes them anew.
    onRender_.reset();
    onAddedToStage_.reset();
    if (!dirty_) return;
    int32_t width = 1, height = 1;
    std::shared_ptr<BitmapData> picture;
    if (clickValidator_) {
        const Rectangle bounds = clickValidator_->pictureBounds();
        // The picture starts at the room's origin, not at the left edge of the bounds, because the
        // scale matrix has no offset. Bounds with x 100 and width 800 therefore give a right edge
        // of 900, and 900 * 0.125 = 112.5 is cut to 112 cells.
        const double right = std::trunc(bounds.isEmpty() ? 0 : bounds.x + bounds.width);
        const double bottom = std::trunc(bounds.isEmpty() ? 0 : bounds.y + bounds.height);
        // A picture larger than the renderer can make would be refused whole: the grid keeps to
        // what it can draw.
        auto side = [](double extent) {
            return int32_t(std::min<double>(std::floor(std::max(extent * matrixScale, 1.0)), BitmapData::kMaxSide));
        };
        width = side(right);
        height = side(bottom);
        // The opaque black start gives cells that no shape paints a blue value of 0.
        picture = std::make_shared<BitmapData>(width, height, false, 0xFF000000u);
        clickValidator_->drawPicture(*picture, scaleMatrix_);
    }
    const uint32_t* pixels = picture ? picture->data() : nullptr;
    map_.buildFromBlue(width, height, [&](int32_t i, int32_t j) -> int32_t {
        // An opaque picture: premultiplied and straight channels agree.
        return pixels ? int32_t(pixels[std::size_t(j) * std::size_t(width) + std::size_t(i)] & 0xFF) : 0;
    });
    dirty_ = false;
    ++builds_;
}

std::shared_ptr<PathFinderResult> PathFinderMangerTileBased::getPathToTargetPosition(const P2D& from, const P2D& to) {
    // Null means that the search call itself returned false. Otherwise a result comes back even
    // when no path was found, so callers check hasFoundPath as well.
    if (!search_.getPathToTargetPosition(map_, {from.x(), from.y()}, {to.x(), to.y()})) return nullptr;
    if (visualizeGraph_) drawPath();
    auto result = std::make_shared<PathFinderResult>();
    result->path = search_.path();
    result->hasFoundPath = search_.hasFoundPath();
    return result;
}

void PathFinderMangerTileBased::drawPath() {
    auto& g = pathSprite_->graphics();
    // Cleared before the empty check, so a request with an empty raw path also wipes the line of
    // the one before.
    g.clear();
    const auto& raw = search_.rawPath();
    if (raw.empty()) return;
    g.lineStyle(kPathWidth, kPathColor, 1);
    g.moveTo(double(TileMap::mapScale) * raw.front()->x, double(TileMap::mapScale) * raw.front()->y);
    for (std::size_t k = 1; k < raw.size(); ++k)
        g.lineTo(double(TileMap::mapScale) * raw[k]->x, double(TileMap::mapScale) * raw[k]->y);
}

void PathFinderMangerTileBased::dispose() {
    onRender_.reset();
    onAddedToStage_.reset();
    dirty_ = false;
    clickValidator_.reset();
    map_.clear();
}

}  // namespace kalvo
