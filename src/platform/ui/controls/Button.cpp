/*
 * Turns pointer events into a state name, and that name into a skin under a centred label and
 * icon. The listeners keep the phase and the selection, skinState() folds them into the name, and
 * updateDisplayList() picks the skin by it or lets drawOwnSkin() choose colours. Label and style
 * changes only mark the text as stale; commitProperties() brings the field up to date, and
 * measure() calls it early if the text is still stale, so that the size fits the label about to be
 * shown.
 */
#include "platform/ui/controls/Button.h"

#include <algorithm>
#include <cmath>

#include "platform/display/MouseEvent.h"
#include "platform/display/Stage.h"
#include "platform/ui/controls/ControlSupport.h"
#include "platform/util/WeakSelf.h"

namespace kalvo::platform {

namespace {

constexpr double kDefaultPaddingX = 10;
constexpr double kDefaultPaddingY = 2;
constexpr double kDefaultGap = 2;

}  // namespace

Button::Button() {
    setButtonMode(true);
    // The button's own registrations live as long as it does.
    addEventListener(Text(MouseEvent::ROLL_OVER), [this](Event&) {
        pointerOver_ = true;
        // A press that left the button and comes back shows as down again, because pressed_ lasts
        // until the release.
        setPhase(pressed_ ? Phase::Down : Phase::Over);
    }).detach();
    addEventListener(Text(MouseEvent::ROLL_OUT), [this](Event&) {
        pointerOver_ = false;
        // Leaving changes only the look; the press itself goes on.
        setPhase(Phase::Up);
    }).detach();
    addEventListener(Text(MouseEvent::MOUSE_DOWN), [this](Event&) {
        if (!enabled()) return;
        pressed_ = true;
        setPhase(Phase::Down);
        // A release anywhere ends the press, also off the button.
        if (Stage* s = stage())
            stageRelease_ = s->addEventListener(
                Text(MouseEvent::MOUSE_UP),
                [this](Event&) {
                    pressed_ = false;
                    // The release may come from anywhere on the stage, so pointerOver_ decides
                    // which state follows.
                    setPhase(pointerOver_ ? Phase::Over : Phase::Up);
                    stageRelease_.reset();
                },
                weakOf(this));
    }).detach();
    addEventListener(Text(MouseEvent::CLICK), [this](Event&) { onClick(); }).detach();
}

Button::~Button() = default;

void Button::setLabel(const Text& label) {
    // Ends the declared label first, or the next change of the runtime's texts would replace the
    // one given here.
    declaredLabel_ = BoundText();
    showLabel(label);
}

void Button::setLabel(texts::TextRef<0> label) {
    declaredLabel_ = BoundText(label, [this](const Text& shown) { showLabel(shown); });
}

void Button::showLabel(const Text& label) {
    // The same text costs no new pass. A different one needs all three: the field's content, the
    // measured size and the centred position depend on it.
    if (label == label_) return;
    label_ = label;
    labelChanged_ = true;
    invalidateProperties();
    invalidateSize();
    invalidateDisplayList();
}

void Button::setIcon(const Value& icon) {
    DisplayObjectPtr next = createDisplayObject(icon);
    if (next == icon_) return;
    // The icon may have been moved to another parent since, and then it is no longer this button's
    // to remove.
    if (icon_ && icon_->parentRaw() == this) removeChild(icon_);
    icon_ = std::move(next);
    // Before initialization the icon is only stored, and createChildren() adds it.
    if (icon_ && initialized()) addChild(icon_);
    invalidateSize();
    invalidateDisplayList();
}

void Button::setToggle(bool v) {
    toggle_ = v;
    // A button that no longer toggles could not be deselected by a click, so the selection is
    // cleared, without a "change".
    if (!v) setSelected(false);
}

void Button::setSelected(bool v) {
    if (v == selected_) return;
    selected_ = v;
    invalidateDisplayList();
}

void Button::setEnabled(bool v) {
    UIComponent::setEnabled(v);
    setMouseEnabled(v);
    setMouseChildren(v);
    // A disabled button gets no pointer events, so it would miss the roll-out and need not hear
    // the release. The press and hover are cleared by hand, or they would still be set when it is
    // enabled again.
    if (!v) {
        pressed_ = false;
        pointerOver_ = false;
        phase_ = Phase::Up;
        stageRelease_.reset();
    }
    labelChanged_ = true;
    invalidateProperties();
}

Text Button::skinState() const {
    // Disabled wins over down, and down over over. For a selected button the first letter is
    // raised and the prefix added: "over" becomes "selectedOver".
    const char* name = !enabled() ? "disabled" : phase_ == Phase::Down ? "down" : phase_ == Phase::Over ? "over" : "up";
    if (!selected_) return Text(name);
    std::string s = name;
    s[0] = static_cast<char>(s[0] - 'a' + 'A');
    return Text("selected" + s);
}

void Button::setPhase(Phase p) {
    if (p == phase_) return;
    phase_ = p;
    invalidateDisplayList();
}

void Button::onClick() {
    if (!enabled() || !toggle_) return;
    // Flipped before the dispatch, so that "change" listeners read the new value.
    selected_ = !selected_;
    invalidateDisplayList();
    dispatchEvent(std::make_shared<Event>(Text(Event::CHANGE)));
}

void Button::styleChanged(const Text& name) {
    UIComponent::styleChanged(name);
    // The ending "kin" matches both "skin" and names such as "upSkin"; an empty name clears the
    // skins as well. currentSkin_ is kept, because updateDisplayList() needs it to take the old
    // skin off.
    if (name.empty() || name.view().ends_with("kin")) skins_.clear();
    labelChanged_ = true;
    invalidateProperties();
}

void Button::createChildren() {
    field_ = std::make_shared<TextField>();
    field_->setSelectable(false);
    // The pointer passes through the text, so its events go to the button.
    field_->setMouseEnabled(false);
    // The field's size follows its text; updateDisplayList() reads that size to centre the label.
    field_->setAutoSize(TextFieldAutoSize::Left);
    addChild(field_);
    if (icon_) addChild(icon_);
}

void Button::commitProperties() {
    // Without a field the mark stays set, so the text is filled in by a later call, after
    // createChildren().
    if (!labelChanged_ || !field_) return;
    labelChanged_ = false;
    field_->setDefaultTextFormat(textFormatFromStyles(*this));
    field_->setText(label_);
}

void Button::measure() {
    if (labelChanged_) commitProperties();
    double labelW = 0, labelH = 0;
    if (!label_.empty()) {
        labelW = std::ceil(field_->textWidth()) + 2 * TextField::kGutter;
        labelH = std::ceil(field_->textHeight()) + 2 * TextField::kGutter;
    }
    double iconW = icon_ ? icon_->width() : 0, iconH = icon_ ? icon_->height() : 0;
    // The gap counts only between an icon and a label. An icon of 16 by 16 alone, with the default
    // paddings, measures 10 + 16 + 10 = 36 wide and 16 + 2 + 2 = 20 high.
    double gap = (icon_ && labelW > 0) ? getStyleNumber("horizontalGap", kDefaultGap) : 0;
    double w = getStyleNumber("paddingLeft", kDefaultPaddingX) + iconW + gap + labelW +
               getStyleNumber("paddingRight", kDefaultPaddingX);
    double h = std::max(labelH, iconH) + getStyleNumber("paddingTop", kDefaultPaddingY) +
               getStyleNumber("paddingBottom", kDefaultPaddingY);
    setMeasuredWidth(w);
    setMeasuredHeight(h);
    setMeasuredMinWidth(w);
    setMeasuredMinHeight(h);
}

// Finds the skin of a state: the one made before, else the state's own style, else "skin". The
// result is null when there is neither.
DisplayObjectPtr Button::skinFor(const Text& state) {
    if (auto it = skins_.find(state); it != skins_.end()) return it->second;
    Value v = getStyle(state.str() + "Skin");
    if (v.isNullish()) v = getStyle("skin");
    DisplayObjectPtr skin = createDisplayObject(v);
    // A skin that is a component takes its styles from this button.
    if (auto* c = dynamic_cast<UIComponent*>(skin.get()))
        c->setStyleSource(std::static_pointer_cast<UIComponent>(shared_from_this()));
    // Null is kept too, so a state without a skin is not looked up again until a skin style
    // changes.
    skins_[state] = skin;
    return skin;
}

void Button::updateDisplayList(double w, double h) {
    DisplayObjectPtr skin = skinFor(skinState());
    if (skin != currentSkin_) {
        if (currentSkin_ && currentSkin_->parentRaw() == this) removeChild(currentSkin_);
        currentSkin_ = skin;
        // Index 0 keeps the skin beneath the label and the icon.
        if (skin) addChildAt(skin, 0);
    }
    graphics().clear();
    if (skin) {
        // Components are given a size to lay themselves out in; other display objects have their
        // width and height set.
        if (auto* c = dynamic_cast<UIComponent*>(skin.get()))
            c->setActualSize(w, h);
        else {
            skin->setWidth(w);
            skin->setHeight(h);
        }
        // The skin draws; an invisible fill still takes the pointer over the whole button.
        graphics().beginFill(0, 0);
        graphics().drawRect(0, 0, w, h);
        graphics().endFill();
    } else {
        drawOwnSkin(w, h);
    }

    double labelW = label_.empty() ? 0 : field_->width();
    double labelH = label_.empty() ? 0 : field_->height();
    double iconW = icon_ ? icon_->width() : 0, iconH = icon_ ? icon_->height() : 0;
    double gap = (icon_ && labelW > 0) ? getStyleNumber("horizontalGap", kDefaultGap) : 0;
    double pl = getStyleNumber("paddingLeft", kDefaultPaddingX), pr = getStyleNumber("paddingRight", kDefaultPaddingX);
    double room = w - pl - pr;
    // With a width of 100, paddings of 10 and a label of 40, the room is 80 and the content starts
    // at 10 + 20 = 30. Content wider than the room starts at the left padding and runs over to the
    // right.
    double left = pl + std::max(0.0, (room - (iconW + gap + labelW)) / 2);
    if (icon_) {
        icon_->setX(std::round(left));
        icon_->setY(std::round((h - iconH) / 2));
    }
    field_->setX(std::round(left + iconW + gap));
    field_->setY(std::round((h - labelH) / 2));
}

void Button::drawOwnSkin(double w, double h) {
    Graphics& g = graphics();
    double border = getStyleNumber("borderThickness", 1);
    double corner = getStyleNumber("cornerRadius", 0);
    uint32_t fill0 = 0xFFFFFF, fill1 = 0xFFFFFF;
    // Fewer than two colours count as none, and both fills stay white. The mask keeps the 24
    // colour bits.
    if (auto colors = getStyle("fillColors").as<Array>(); colors && colors->length() >= 2) {
        fill0 = static_cast<uint32_t>(colors->items()[0].asNumber()) & 0xFFFFFF;
        fill1 = static_cast<uint32_t>(colors->items()[1].asNumber()) & 0xFFFFFF;
    }
    Text state = skinState();
    if (state == "over") {
        fill0 = fill1 = styleColor(*this, "rollOverColor", fill0);
    } else if (state != "up" && state != "disabled") {
        // Takes each remaining name: "down", the selected states, "selectedDisabled" among them,
        // and names a subclass adds.
        fill0 = fill1 = styleColor(*this, "selectionColor", fill0);
    }
    double alpha = enabled() ? 1 : 0.5;
    // Takes a radius and passes on twice its value, the full width of the corner's ellipse: a
    // radius of 4 is drawn with 8.
    auto rect = [&](double x, double y, double rw, double rh, double r) {
        if (r > 0)
            g.drawRoundRect(x, y, rw, rh, 2 * r);
        else
            g.drawRect(x, y, rw, rh);
    };
    if (border > 0) {
        g.beginFill(styleColor(*this, "borderColor", 0), alpha);
        rect(0, 0, w, h, corner);
        g.endFill();
    }
    double iw = std::max(0.0, w - 2 * border), ih = std::max(0.0, h - 2 * border);
    // Equal colours need no gradient. Otherwise a quarter turn makes it run downwards, from fill0
    // at the top to fill1 at the bottom, over the area inside the border.
    if (fill0 == fill1) {
        g.beginFill(fill0, alpha);
    } else {
        Matrix m;
        m.createGradientBox(iw, ih, M_PI / 2, border, border);
        g.beginGradientFill(GradientType::Linear, {fill0, fill1}, {alpha, alpha}, {0, 255}, m);
    }
    // The inner radius is smaller by the border, which keeps the edge even around the corners: 6
    // with a border of 1 leaves 5.
    rect(border, border, iw, ih, std::max(0.0, corner - border));
    g.endFill();
}

}  // namespace kalvo::platform
