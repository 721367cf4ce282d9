/*
 * Turns the own avatar's stops and steps into script events for an area. initialize() fixes the
 * polygon and registers for stops on the bus; movementFinished() tests each stop and raises
 * "areaMatched". AdvanceAreaMediator hooks in through matched() and listens for steps only between
 * a match and the leave that follows, with matched_ mirroring that registration.
 */
#include "module/world2/objects/composites/AreaMediator.h"

#include <algorithm>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "domain/room/Geometry.gen.h"
#include "domain/room/Room.gen.h"
#include "module/world2/objects/composites/CompositeSupport.h"
#include "platform/value/Error.h"
#include "runtime/context/Contexts.h"
#include "runtime/logging/ErrorLevel.h"
#include "runtime/logging/Trazer.h"

namespace kalvo {

namespace {

constexpr std::string_view kMovementFinished = "movementFinished";
constexpr std::string_view kPlayerMoved = "playerMoved";

bool showsDebugInfo() {
    auto user = Contexts::available(contexts::User);
    auto authUser = user ? user->as<IUserHost>().authUser() : nullptr;
    return authUser && authUser->hasPrivilege(Text("SHOW_DEBUG_INFO"));
}

// On the segment from a to b, ends included.
bool onSegment(AreaMediator::Point a, AreaMediator::Point b, AreaMediator::Point p) {
    // The cross product is 0 when the three points lie on one line; the bounds check then rules
    // out points beyond the ends.
    const double cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    if (cross != 0) return false;
    return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
           p.y <= std::max(a.y, b.y);
}

}  // namespace

// Without an object, an area or a container that itself has a parent, the polygon stays empty and
// no stops are watched. A missing area is reported only to users with the debug privilege.
void AreaMediator::initialize() {
    object_ = composites::objectOf(facade());
    if (!object_) return;
    const auto& area = object_->area();
    if (!area) {
        if (!showsDebugInfo()) return;
        if (auto errors = Contexts::available(contexts::ErrorManager))
            errors->as<IErrorManager>().showErrorText(ErrorLevel::DEBUG, Text(NO_AREA_TEXT));
        return;
    }
    auto container = object_->parent();
    if (!container || !container->parent()) return;
    // Made once: the area stays where the object stood when the member started.
    const auto& at = object_->screenPosition();
    const double x = at ? at->x() : 0, y = at ? at->y() : 0;
    // The area's points are relative to the object, so its screen position is added: point (5, 0)
    // of an object at (100, 40) becomes (105, 40).
    for (const Value& item : area->items())
        if (auto point = item.as<P2D>()) polygon_.push_back({point->x() + x, point->y() + y});
    composites::watchBus(facade(), kMovementFinished, true);
}

void AreaMediator::dispose() {
    composites::watchBus(facade(), kMovementFinished, false);
    object_.reset();
    polygon_.clear();
}

bool AreaMediator::insideWhileVisible(const P2D& position) const {
    auto view = composites::objectViewOf(facade());
    return view && view->visible() && pointInPolyGon(polygon_, {position.x(), position.y()});
}

void AreaMediator::trace(const std::exception_ptr& error) {
    Trazer::traze(Value(shared_from_this()), {Value(Text(platform::errorStackTrace(error)))});
}

// An initial move, such as a placement without walking, raises nothing. Exceptions are traced here
// and do not travel back to the caller.
void AreaMediator::movementFinished(std::shared_ptr<P2D> position, bool initialMove) {
    try {
        if (initialMove || !position || !insideWhileVisible(*position)) return;
        matched();
        composites::raiseForScripts(facade(), AREA_MATCHED);
    } catch (...) {
        trace(std::current_exception());
    }
}

bool AreaMediator::pointInPolyGon(const std::vector<Point>& polygon, Point point) {
    const std::size_t n = polygon.size();
    if (n < 3) return false;
    bool inside = false;
    for (std::size_t i = 0; i < n; ++i) {
        const Point a = polygon[i], b = polygon[(i + 1) % n];
        if (onSegment(a, b, point)) return true;
        // A ray from the point towards +x, beyond the bounds: an edge counts when it spans the
        // ray's height half-open (so a vertex on the ray counts once) and crosses right of it.
        if ((a.y > point.y) == (b.y > point.y)) continue;
        // The division is safe from zero because horizontal edges were skipped above. In a square
        // from (0, 0) to (10, 10), point (5, 5) meets edges at x = 10, which toggles, and x = 0,
        // which does not: inside.
        const double crossX = a.x + (point.y - a.y) * (b.x - a.x) / (b.y - a.y);
        if (crossX > point.x) inside = !inside;
    }
    return inside;
}

void AdvanceAreaMediator::matched() {
    // One registration per match: a later stop inside while matched changes nothing.
    if (!matched_) composites::watchBus(facade(), kPlayerMoved, true);
    matched_ = true;
}

// Steps are ignored while the view is missing or hidden, so the match then stays open. The match
// is ended and the registration removed before the scripts are told.
void AdvanceAreaMediator::playerMoved(std::shared_ptr<P2D> position) {
    try {
        if (!matched_ || !position || !object_) return;
        auto view = composites::objectViewOf(facade());
        if (!view || !view->visible() || pointInPolyGon(polygon_, {position->x(), position->y()})) return;
        matched_ = false;
        composites::watchBus(facade(), kPlayerMoved, false);
        composites::raiseForScripts(facade(), AREA_LEAVED);
    } catch (...) {
        trace(std::current_exception());
    }
}

// The step registration exists only while matched, so only then is it removed.
void AdvanceAreaMediator::dispose() {
    AreaMediator::dispose();
    if (matched_) composites::watchBus(facade(), kPlayerMoved, false);
    matched_ = false;
}

}  // namespace kalvo
