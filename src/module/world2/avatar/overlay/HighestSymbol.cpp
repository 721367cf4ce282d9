/*
 * Shows a user's leading ranks as a row of overlapping icons with a shared tooltip. The setters
 * only mark a Ranking as changed and ask for a property pass; commitProperties then adds or
 * removes icons and rebuilds the tooltip text, and the layout pass orders and places the icons
 * that are children at that time. Rolling over opens the tooltip; rolling out, disposal or
 * destruction closes it.
 */
#include "module/world2/avatar/overlay/HighestSymbol.h"

#include "module/world2/World2.texts.h"
#include "module/world2/avatar/overlay/OverlayArt.h"
#include "platform/display/MouseEvent.h"
#include "platform/ui/ToolTipManager.h"
#include "platform/value/ClassObject.h"
#include "uikit/view/images/QueuedImage.h"

namespace kalvo {

namespace {

std::string trimmed(const Text& text) {
    const std::string_view s = text.view();
    const auto first = s.find_first_not_of(" \t\r\n\f\v");
    // Text that is empty or all whitespace ends here; substr would throw on npos as a start.
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t\r\n\f\v");
    return std::string(s.substr(first, last - first + 1));
}

}  // namespace

// A given step makes the width one icon plus two steps, so a step of 10 gives 44 by 24. Its y
// moves the icons but does not enter the height.
HighestSymbol::HighestSymbol(std::optional<platform::Point> step)
    : posOffset_(step ? *step : POS_OFFSET),
      maxDimension_(step ? platform::Point{ICON_SIZE + 2 * step->x, ICON_SIZE} : MAX_DIMENSION) {
    setHorizontalScrollPolicy(platform::ScrollPolicy::Off);
    setVerticalScrollPolicy(platform::ScrollPolicy::Off);
    // With all three icons the row reaches past both sides.
    setClipContent(false);
    // The listeners belong to this object: the raw this in them never outlives it.
    pointer_.push_back(addEventListener(Text(MouseEvent::ROLL_OVER), [this](Event&) { showToolTip(); }));
    pointer_.push_back(addEventListener(Text(MouseEvent::ROLL_OUT), [this](Event&) { hideToolTip(); }));
    setWidth(maxDimension_.x);
    setHeight(maxDimension_.y);
}

HighestSymbol::~HighestSymbol() {
    hideToolTip();
}

// Nothing is shown or hidden yet. A flag switched on and off again before the pass stays marked as
// changed, which is harmless because commitIcon compares the value with what is on display.
void HighestSymbol::setFlag(Ranking& ranking, bool value) {
    if (ranking.value == value) return;
    ranking.value = value;
    ranking.changed = true;
    invalidateProperties();
}

bool HighestSymbol::shows(const Ranking& ranking) {
    return ranking.icon && ranking.icon->parentRaw() == &contentPane();
}

void HighestSymbol::commitIcon(Ranking& ranking, const ClassInfo& picture, double size) {
    if (!ranking.changed) return;
    ranking.changed = false;
    if (ranking.value) {
        // The icon is made on first need and kept when removed, so a rank that is won again reuses
        // it.
        if (!ranking.icon) {
            ranking.icon = std::make_shared<ResourceImage>();
            ranking.icon->setSource(classValue(picture));
            ranking.icon->setWidth(size);
            ranking.icon->setHeight(size);
        }
        if (!shows(ranking)) addChild(ranking.icon);
    } else if (shows(ranking)) {
        removeChild(ranking.icon);
    }
}

void HighestSymbol::commitProperties() {
    platform::Canvas::commitProperties();
    commitIcon(social_, HighestPrestigeIcon::classInfoStatic(), ICON_SIZE);
    commitIcon(home_, HighestHomeValueIcon::classInfoStatic(), HOME_ICON_SIZE);
    commitIcon(famous_, HighestLevel::classInfoStatic(), ICON_SIZE);
    updateToolTipText();
    invalidateDisplayList();
}

void HighestSymbol::updateToolTipText() {
    std::vector<std::string> parts;
    if (social_.value) parts.push_back(trimmed(texts::world::mostHighestUserPartSocial()));
    if (home_.value) parts.push_back(trimmed(texts::world::mostHighestUserPartHome()));
    if (famous_.value) parts.push_back(trimmed(texts::world::mostHighestUserPartLevel()));
    if (parts.empty()) {
        hideToolTip();
        toolTipText_ = Text();
        return;
    }
    if (parts.size() == 1) {
        toolTipText_ = texts::world::mostHighestUserSingular(Value(Text(parts[0])));
    } else {
        // The last part is passed on its own: parts A, B and C become "A, B" and "C". With two
        // parts the first argument is simply the first part.
        const std::string last = parts.back();
        parts.pop_back();
        std::string joined;
        for (const auto& part : parts) joined += (joined.empty() ? "" : ", ") + part;
        toolTipText_ = texts::world::mostHighestUserPlural(Value(Text(joined)), Value(Text(last)));
    }
    // An open tooltip is replaced at once, or it would go on showing the old text.
    if (toolTip_) showToolTip();
}

void HighestSymbol::updateDisplayList(double w, double h) {
    platform::Canvas::updateDisplayList(w, h);
    std::vector<Ranking*> shown;
    for (Ranking* r : {&social_, &home_, &famous_})
        if (shows(*r)) shown.push_back(r);
    if (shown.empty()) return;
    // Social below home below level.
    for (size_t i = 0; i < shown.size(); ++i) setChildIndex(shown[i]->icon, static_cast<int>(i));
    const double n = static_cast<double>(shown.size());
    // The row is centred by its real extent. With the default step one icon starts at x 12, two
    // span 38 and start at 5, and three span 52 and start at -2, so 2 pixels stick out on each
    // side.
    const double extentX = ICON_SIZE + posOffset_.x * (n - 1);
    const double extentY = ICON_SIZE + posOffset_.y * (n - 1);
    platform::Point p{(maxDimension_.x - extentX) / 2, (maxDimension_.y - extentY) / 2};
    // Half the size difference, 3 pixels, taken off both coordinates centres the larger icon on
    // its place.
    const double homeShift = (HOME_ICON_SIZE - ICON_SIZE) / 2;
    if (shows(social_)) {
        social_.icon->move(p.x, p.y);
        // The position advances only past icons that are shown, so a missing rank leaves no gap.
        p = p.add(posOffset_);
    }
    if (shows(home_)) {
        home_.icon->move(p.x - homeShift, p.y - homeShift);
        p = p.add(posOffset_);
    }
    if (shows(famous_)) famous_.icon->move(p.x, p.y);
}

void HighestSymbol::showToolTip() {
    // Closing the old one first keeps this symbol to a single tooltip.
    hideToolTip();
    if (toolTipText_.empty()) return;
    const Point at = localToGlobal({width(), height() / 2});
    toolTip_ = platform::ToolTipManager::getInstance().createToolTip(toolTipText_, at.x, at.y, Text(), this);
}

void HighestSymbol::hideToolTip() {
    if (!toolTip_) return;
    // The member is emptied before the manager is called, so a nested call would find nothing left
    // to destroy.
    auto tip = std::move(toolTip_);
    toolTip_.reset();
    platform::ToolTipManager::getInstance().destroyToolTip(tip);
}

void HighestSymbol::dispose() {
    // The listeners go first, so that no rollover can open a new tooltip while the rest is taken
    // down.
    pointer_.clear();
    hideToolTip();
    toolTipText_ = Text();
    removeAllChildren();
    if (auto parent = this->parent()) parent->removeChild(this);
    social_.icon.reset();
    home_.icon.reset();
    famous_.icon.reset();
}

}  // namespace kalvo
