/*
 * Gives a display object deferred validation, sizing, style lookup, view states, tooltips and form
 * values. Setters that affect layout store the value and mark this component, its parent or both
 * dirty for properties, size or display list; the matching validate method clears the mark and
 * does the work. Until initialize() has run the marks only collect, and it then hands them to the
 * LayoutManager. Changes of measured size travel up to the direct parent, while changes of
 * inheriting styles travel down through the children. NaN stands for "not set" in the explicit,
 * percent, minimum and maximum sizes.
 */
#include "platform/ui/UIComponent.h"

#include <sstream>
#include <utility>

#include "platform/events/PropertyChangeEvent.h"
#include "platform/ui/LayoutManager.h"
#include "platform/ui/ToolTipManager.h"
#include "platform/ui/style/StyleManager.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Coerce.h"
#include "platform/value/Error.h"
#include "platform/value/Runtime.h"

namespace kalvo::platform {

namespace {

// NaN compares unequal to itself, so a plain == would treat setting an unset size to NaN again as
// a change and invalidate the layout each time. Here two NaNs count as equal.
bool same(double a, double b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}

// Anything that is not a number becomes NaN, with no conversion: the string "12" gives NaN too.
// What that does depends on the setter: the position setters ignore it, and the size setters take
// it as "not set".
double number(const Value& v) {
    return v.isNumber() ? v.asNumber() : UIComponent::NaN;
}

// The getter and setter are template arguments, so the two lambdas capture nothing. The casts to
// UIComponent are unchecked: the property may only be used on objects of this class or one derived
// from it.
template <double (UIComponent::*Get)() const, void (UIComponent::*Set)(double)>
PropertyInfo numberProperty(std::string_view name) {
    return {name, "Number", true, [](const Object& o) { return Value((static_cast<const UIComponent&>(o).*Get)()); },
            [](Object& o, const Value& v) { (static_cast<UIComponent&>(o).*Set)(number(v)); }};
}

// The names "minWidth", "minHeight", "maxWidth" and "maxHeight" lead to the explicit limits, so
// reading one gives NaN while no limit is set.
const PropertyInfo kProperties[] = {
    {"x", "Number", true, [](const Object& o) { return Value(static_cast<const UIComponent&>(o).x()); },
     [](Object& o, const Value& v) { static_cast<UIComponent&>(o).setX(number(v)); }},
    {"y", "Number", true, [](const Object& o) { return Value(static_cast<const UIComponent&>(o).y()); },
     [](Object& o, const Value& v) { static_cast<UIComponent&>(o).setY(number(v)); }},
    numberProperty<&UIComponent::width, &UIComponent::setWidth>("width"),
    numberProperty<&UIComponent::height, &UIComponent::setHeight>("height"),
    numberProperty<&UIComponent::explicitWidth, &UIComponent::setExplicitWidth>("explicitWidth"),
    numberProperty<&UIComponent::explicitHeight, &UIComponent::setExplicitHeight>("explicitHeight"),
    numberProperty<&UIComponent::percentWidth, &UIComponent::setPercentWidth>("percentWidth"),
    numberProperty<&UIComponent::percentHeight, &UIComponent::setPercentHeight>("percentHeight"),
    numberProperty<&UIComponent::explicitMinWidth, &UIComponent::setExplicitMinWidth>("minWidth"),
    numberProperty<&UIComponent::explicitMinHeight, &UIComponent::setExplicitMinHeight>("minHeight"),
    numberProperty<&UIComponent::explicitMaxWidth, &UIComponent::setExplicitMaxWidth>("maxWidth"),
    numberProperty<&UIComponent::explicitMaxHeight, &UIComponent::setExplicitMaxHeight>("maxHeight"),
    {"alpha", "Number", true, [](const Object& o) { return Value(static_cast<const UIComponent&>(o).alpha()); },
     [](Object& o, const Value& v) {
         // Unlike the sizes, alpha has no unset state, so a value that is not a number leaves the
         // present alpha alone.
         if (double a = number(v); !std::isnan(a)) static_cast<UIComponent&>(o).setAlpha(a);
     }},
    {"visible", "Boolean", true, [](const Object& o) { return Value(static_cast<const UIComponent&>(o).visible()); },
     [](Object& o, const Value& v) { static_cast<UIComponent&>(o).setVisible(toBoolean(v)); }},
    {"enabled", "Boolean", true, [](const Object& o) { return Value(static_cast<const UIComponent&>(o).enabled()); },
     [](Object& o, const Value& v) { static_cast<UIComponent&>(o).setEnabled(toBoolean(v)); }},
    {"includeInLayout", "Boolean", true,
     [](const Object& o) { return Value(static_cast<const UIComponent&>(o).includeInLayout()); },
     [](Object& o, const Value& v) { static_cast<UIComponent&>(o).setIncludeInLayout(toBoolean(v)); }},
    {"styleName", "String", true, [](const Object& o) { return Value(static_cast<const UIComponent&>(o).styleName()); },
     [](Object& o, const Value& v) { static_cast<UIComponent&>(o).setStyleName(v.asText()); }},
    {"currentState", "String", true,
     [](const Object& o) { return Value(static_cast<const UIComponent&>(o).currentState()); },
     [](Object& o, const Value& v) { static_cast<UIComponent&>(o).setCurrentState(v.asText()); }},
    {"toolTip", "String", true, [](const Object& o) { return Value(static_cast<const UIComponent&>(o).toolTip()); },
     [](Object& o, const Value& v) { static_cast<UIComponent&>(o).setToolTip(v.asText()); }},
};

}  // namespace

// Class info written by hand: its property table is code.
const ClassInfo& UIComponent::classInfoStatic() {
    static const ClassInfo info({
        .qualifiedName = "UIComponent",
        .base = &Sprite::classInfoStatic(),
        .factory = [] { return std::static_pointer_cast<Object>(std::make_shared<UIComponent>()); },
        .properties = kProperties,
    });
    return info;
}

UIComponent::UIComponent() {
    // The component's own registrations: they live as long as the component does.
    addEventListener(Text(Event::ADDED), [this](Event& e) {
        // The same listener hears this component being added and descendants being added below it;
        // the event's target tells the two apart.
        if (e.target() == this)
            onAdded();
        else
            childrenChanged(e);
    }).detach();
    addEventListener(Text(Event::REMOVED), [this](Event& e) { childrenChanged(e); }).detach();
}

// Works for additions and removals alike. For a removal the event must arrive while the child
// still has this component as its parent, or the parent test below drops it.
void UIComponent::childrenChanged(Event& e) {
    // Only a direct child that takes part in layout changes this component's size.
    auto* child = dynamic_cast<DisplayObject*>(e.target());
    // Events from deeper descendants and from the component itself end here. A grandchild matters
    // only through its own parent, which passes a changed measured size upward in validateSize().
    if (!child || child == this || child->parentRaw() != this) return;
    // Plain display objects have no includeInLayout flag, so they go on to the invalidation.
    if (auto* c = dynamic_cast<UIComponent*>(child); c && !c->includeInLayout()) return;
    invalidateSize();
    invalidateDisplayList();
}

UIComponent::~UIComponent() = default;

LayoutManager& UIComponent::layoutManager() const {
    return LayoutManager::getInstance();
}

// --- life cycle

void UIComponent::onAdded() {
    // Outside a runtime (a form's fields in a unit test) nothing validates.
    if (!initialized_) {
        // With no current runtime the component stays uninitialized, and its dirty marks wait for
        // a later initialize(), for example from validateNow().
        if (Runtime::currentOrNull()) initialize();
        return;
    }
    // A component moved under another parent takes its inherited styles from there.
    styleChanged(Text());
    notifyStyleChangeInChildren(Text());
}

// Runs once per component. The component must already be owned by a shared_ptr, because
// registration calls shared_from_this(); that rules out calling this from the constructor.
void UIComponent::initialize() {
    if (initialized_) return;
    createChildren();
    // Children that initialized themselves on being added return at once from this call. The loop
    // reaches those that were added while there was no current runtime. Children are thus
    // initialized and registered before their parent.
    for (const DisplayObjectPtr& child : children())
        if (auto* c = dynamic_cast<UIComponent*>(child.get())) c->initialize();
    initialized_ = true;
    StyleManager::getInstance().registerComponent(std::static_pointer_cast<UIComponent>(shared_from_this()));
    LayoutManager& lm = layoutManager();
    // Marks set before this point were never queued, and a further invalidate call would return
    // early on seeing them. Without these three lines such a component would keep its marks and
    // never be validated.
    if (invalidProperties_) lm.invalidateProperties(*this);
    if (invalidSize_) lm.invalidateSize(*this);
    if (invalidDisplayList_) lm.invalidateDisplayList(*this);
    lm.creationPending(*this);
    // A state chosen before initialization is applied only now, once createChildren() has made the
    // children its overrides may work on.
    if (stateChangePending_) commitCurrentState();
    dispatchIfListened("initialize");
}

// The flag merges repeated calls into one queue entry until validateProperties() clears it. Before
// initialization only the flag is set, and initialize() does the queuing. The size and display
// list versions work the same way.
void UIComponent::invalidateProperties() {
    if (invalidProperties_) return;
    invalidProperties_ = true;
    if (initialized_) layoutManager().invalidateProperties(*this);
}

void UIComponent::invalidateSize() {
    if (invalidSize_) return;
    invalidSize_ = true;
    if (initialized_) layoutManager().invalidateSize(*this);
}

void UIComponent::invalidateDisplayList() {
    if (invalidDisplayList_) return;
    invalidDisplayList_ = true;
    if (initialized_) layoutManager().invalidateDisplayList(*this);
}

// Looks at the direct parent only: inside a plain container nothing is passed on, even if a
// component stands further up. A component left out of layout does not disturb its parent either.
void UIComponent::invalidateParentSizeAndDisplayList() {
    if (!includeInLayout_) return;
    if (UIComponent* p = dynamic_cast<UIComponent*>(parentRaw())) {
        p->invalidateSize();
        p->invalidateDisplayList();
    }
}

// Initialization comes first because it is the step that queues marks collected earlier.
void UIComponent::validateNow() {
    if (!initialized_) initialize();
    layoutManager().validateClient(*this);
}

void UIComponent::callLater(std::function<void()> fn) {
    layoutManager().callLater(weakOf(this), std::move(fn));
}

void UIComponent::validateProperties() {
    if (!invalidProperties_) return;
    // Cleared before the work, so that an invalidation made from inside commitProperties() sets
    // the mark again and is queued rather than lost. validateSize() and validateDisplayList() keep
    // the same order.
    invalidProperties_ = false;
    commitProperties();
}

// Returns whether a measured size or measured minimum differs from before. The old values are
// saved first because measure() and the limits overwrite the fields in place.
bool UIComponent::validateSize() {
    if (!invalidSize_) return false;
    invalidSize_ = false;
    double oldW = measuredWidth_, oldH = measuredHeight_;
    double oldMinW = measuredMinWidth_, oldMinH = measuredMinHeight_;
    // Measuring is skipped only when both explicit sizes are set. With just one of them set, the
    // other still has to come from measure().
    if (std::isnan(explicitWidth_) || std::isnan(explicitHeight_)) measure();
    // The limits apply to the measured size, not to an explicit one. The maximum is applied after
    // the minimum and wins a conflict: a measured width of 50 with minimum 80 and maximum 60 goes
    // to 80, then to 60.
    if (!std::isnan(explicitMinWidth_) && measuredWidth_ < explicitMinWidth_) measuredWidth_ = explicitMinWidth_;
    if (!std::isnan(explicitMaxWidth_) && measuredWidth_ > explicitMaxWidth_) measuredWidth_ = explicitMaxWidth_;
    if (!std::isnan(explicitMinHeight_) && measuredHeight_ < explicitMinHeight_) measuredHeight_ = explicitMinHeight_;
    if (!std::isnan(explicitMaxHeight_) && measuredHeight_ > explicitMaxHeight_) measuredHeight_ = explicitMaxHeight_;
    bool changed = !same(oldW, measuredWidth_) || !same(oldH, measuredHeight_) || !same(oldMinW, measuredMinWidth_) ||
                   !same(oldMinH, measuredMinHeight_);
    if (dynamic_cast<UIComponent*>(parentRaw()) == nullptr) {
        // Nobody lays out a component outside a component: it takes its own size.
        setActualSize(getExplicitOrMeasuredWidth(), getExplicitOrMeasuredHeight());
    } else if (changed) {
        // The parent is troubled only when a measurement really changed, which stops the climb at
        // the first ancestor whose own size stays the same. A changed explicit size needs no test
        // here, since its setter has already invalidated the parent.
        invalidateParentSizeAndDisplayList();
    }
    return changed;
}

void UIComponent::validateDisplayList() {
    if (!invalidDisplayList_) return;
    invalidDisplayList_ = false;
    updateDisplayList(width_, height_);
}

// Counts every container above, plain ones included. A component without a parent is at level 0,
// and one inside a container that itself has no parent is at level 1.
int UIComponent::nestLevel() const {
    int level = 0;
    for (const DisplayObjectContainer* p = parentRaw(); p; p = p->parentRaw()) ++level;
    return level;
}

// Skips plain containers, so inherited styles pass through them. This differs from
// invalidateParentSizeAndDisplayList(), which stops at the direct parent.
UIComponent* UIComponent::parentComponent() const {
    for (DisplayObjectContainer* p = parentRaw(); p; p = p->parentRaw())
        if (auto* c = dynamic_cast<UIComponent*>(p)) return c;
    return nullptr;
}

// The event object is made only when there is a listener, so frequent changes such as moves cost
// no allocation otherwise.
void UIComponent::dispatchIfListened(const char* type) {
    if (hasEventListener(type)) dispatchEvent(std::make_shared<Event>(Text(type)));
}

// --- geometry

void UIComponent::setX(double v) {
    // A position that is not a number would poison every transform below: ignored.
    if (!std::isfinite(v) || v == x()) return;
    Sprite::setX(v);
    dispatchIfListened("xChanged");
}

void UIComponent::setY(double v) {
    if (!std::isfinite(v) || v == y()) return;
    Sprite::setY(v);
    dispatchIfListened("yChanged");
}

void UIComponent::move(double x, double y) {
    setX(x);
    setY(y);
}

void UIComponent::setScaleX(double v) {
    if (v == scaleX()) return;
    Sprite::setScaleX(v);
    dispatchIfListened("scaleXChanged");
}

void UIComponent::setScaleY(double v) {
    if (v == scaleY()) return;
    Sprite::setScaleY(v);
    dispatchIfListened("scaleYChanged");
}

void UIComponent::setVisible(bool v) {
    if (v == visible()) return;
    Sprite::setVisible(v);
    dispatchIfListened(v ? "show" : "hide");
}

// Sets the size actually taken up and leaves the explicit and percent sizes as they are, so a
// layout can call it without turning its result into a request. A widthChanged listener still sees
// the old height when both change; "resize" comes after both are stored.
void UIComponent::setActualSize(double w, double h) {
    bool changed = false;
    if (!same(w, width_)) {
        width_ = w;
        changed = true;
        dispatchIfListened("widthChanged");
    }
    if (!same(h, height_)) {
        height_ = h;
        changed = true;
        dispatchIfListened("heightChanged");
    }
    if (!changed) return;
    invalidateDisplayList();
    // Whoever lays things out over this component (the room view's panning) re-centres on it.
    dispatchIfListened("resize");
}

// The actual width follows at once instead of waiting for validation. NaN only withdraws the
// explicit width: the actual width stays as it was until a layout sets another.
void UIComponent::setWidth(double w) {
    setExplicitWidth(w);
    if (!std::isnan(w)) setActualSize(w, height_);
}

void UIComponent::setHeight(double h) {
    setExplicitHeight(h);
    if (!std::isnan(h)) setActualSize(width_, h);
}

void UIComponent::setExplicitWidth(double w) {
    if (same(w, explicitWidth_)) return;
    explicitWidth_ = w;
    // Explicit and percent width exclude each other, and the one set last wins: with 50 percent in
    // force, an explicit 200 clears the percentage. Setting NaN clears only the explicit width.
    if (!std::isnan(w)) percentWidth_ = NaN;
    invalidateSize();
    invalidateParentSizeAndDisplayList();
}

void UIComponent::setExplicitHeight(double h) {
    if (same(h, explicitHeight_)) return;
    explicitHeight_ = h;
    if (!std::isnan(h)) percentHeight_ = NaN;
    invalidateSize();
    invalidateParentSizeAndDisplayList();
}

// The counterpart of setExplicitWidth(): a percentage drops the explicit width. Only the parent is
// invalidated, as the share is for it to work out.
void UIComponent::setPercentWidth(double p) {
    if (same(p, percentWidth_)) return;
    percentWidth_ = p;
    if (!std::isnan(p)) explicitWidth_ = NaN;
    invalidateParentSizeAndDisplayList();
}

void UIComponent::setPercentHeight(double p) {
    if (same(p, percentHeight_)) return;
    percentHeight_ = p;
    if (!std::isnan(p)) explicitHeight_ = NaN;
    invalidateParentSizeAndDisplayList();
}

void UIComponent::setExplicitMinWidth(double w) {
    if (same(w, explicitMinWidth_)) return;
    explicitMinWidth_ = w;
    invalidateSize();
    invalidateParentSizeAndDisplayList();
}

void UIComponent::setExplicitMinHeight(double h) {
    if (same(h, explicitMinHeight_)) return;
    explicitMinHeight_ = h;
    invalidateSize();
    invalidateParentSizeAndDisplayList();
}

void UIComponent::setExplicitMaxWidth(double w) {
    if (same(w, explicitMaxWidth_)) return;
    explicitMaxWidth_ = w;
    invalidateSize();
    invalidateParentSizeAndDisplayList();
}

void UIComponent::setExplicitMaxHeight(double h) {
    if (same(h, explicitMaxHeight_)) return;
    explicitMaxHeight_ = h;
    invalidateSize();
    invalidateParentSizeAndDisplayList();
}

void UIComponent::setIncludeInLayout(bool v) {
    if (v == includeInLayout_) return;
    includeInLayout_ = true;  // the parent must hear of it either way
    invalidateParentSizeAndDisplayList();
    includeInLayout_ = v;
}

void UIComponent::setEnabled(bool v) {
    if (v == enabled_) return;
    enabled_ = v;
    invalidateDisplayList();
}

// --- styles

void UIComponent::setStyleName(const Text& name) {
    if (name == styleName_) return;
    styleName_ = name;
    // The name is a list separated by whitespace: "big red" gives the selectors ".big" and ".red".
    // Their order matters, since findStyle() takes the first one that has the style.
    classSelectors_.clear();
    std::istringstream names(name.str());
    std::string one;
    while (names >> one) classSelectors_.emplace_back("." + one);
    styleChanged(Text());
    notifyStyleChangeInChildren(Text());
}

Value UIComponent::inlineStyle(std::string_view name) const {
    auto it = inlineStyles_.find(name);
    return it == inlineStyles_.end() ? Value() : it->second;
}

// The source is held weakly. Once it is gone, lookups carry on with this component's own
// selectors.
void UIComponent::setStyleSource(const std::shared_ptr<UIComponent>& source) {
    if (source.get() == styleSource()) return;
    styleSource_ = source;
    styleChanged(Text());
}

Value UIComponent::getStyle(std::string_view name) const {
    const StyleManager* sm = nullptr;
    return findStyle(name, sm);
}

// The search runs from inline styles to the style source, class selectors, class names, the parent
// for inheriting styles, and last the global declaration. The manager is fetched when first needed
// and handed along by reference, so one lookup through several components fetches it once, and an
// inline hit not at all.
Value UIComponent::findStyle(std::string_view name, const StyleManager*& manager) const {
    if (auto it = inlineStyles_.find(name); it != inlineStyles_.end()) return it->second;
    if (auto source = styleSource_.lock()) {
        // The source answers with its own full search, including its parents and the global
        // declaration. Whatever it finds comes before this component's class selectors.
        Value v = source->findStyle(name, manager);
        if (!v.isUndefined()) return v;
    }
    if (!manager) manager = &StyleManager::getInstance();
    const StyleManager& sm = *manager;
    for (const Text& selector : classSelectors_)
        if (const CSSStyleDeclaration* d = sm.findDeclaration(selector))
            if (const Value* v = d->findStyle(name)) return *v;
    // Goes from the most derived class down to UIComponent and stops there, so a declaration for a
    // subclass overrides one for its base.
    for (const ClassInfo* ci = &classInfo(); ci; ci = ci->base()) {
        if (const CSSStyleDeclaration* d = sm.findDeclaration(ci->simpleName()))
            if (const Value* v = d->findStyle(name)) return *v;
        if (ci == &UIComponent::classInfoStatic()) break;
    }
    if (sm.isInheritingStyle(name)) {
        // The parent's answer is final even when undefined, because its search ends with the
        // global declaration itself. The lookup below therefore serves styles that do not inherit
        // and components with no component above them.
        if (UIComponent* p = parentComponent()) return p->findStyle(name, manager);
    }
    if (const CSSStyleDeclaration* d = sm.findDeclaration(StyleManager::GLOBAL))
        if (const Value* v = d->findStyle(name)) return *v;
    return Value();
}

double UIComponent::getStyleNumber(std::string_view name, double fallback) const {
    Value v = getStyle(name);
    return v.isNumber() ? v.asNumber() : fallback;
}

// An inheriting style can alter any descendant, so all components below are told. Another style
// reaches only the direct children that use this component as their style source.
void UIComponent::setStyle(const Text& name, Value value) {
    inlineStyles_[name] = std::move(value);
    styleChanged(name);
    if (StyleManager::getInstance().isInheritingStyle(name))
        notifyStyleChangeInChildren(name);
    else
        notifyStyleDependents(name);
}

void UIComponent::clearStyle(const Text& name) {
    if (inlineStyles_.erase(name) == 0) return;
    styleChanged(name);
    if (StyleManager::getInstance().isInheritingStyle(name))
        notifyStyleChangeInChildren(name);
    else
        notifyStyleDependents(name);
}

void UIComponent::notifyStyleDependents(const Text& name) {
    std::vector<DisplayObjectPtr> kids = children();
    for (const DisplayObjectPtr& child : kids)
        if (auto* c = dynamic_cast<UIComponent*>(child.get()); c && c->styleSource() == this) c->styleChanged(name);
}

// An empty name, as passed after a new style name, a new source or a new parent, means that any
// style may have changed. Here each change is taken to affect both measuring and drawing.
void UIComponent::styleChanged(const Text&) {
    invalidateSize();
    invalidateDisplayList();
}

namespace {

// styleChanged on the components below a container, through plain containers at any depth.
void notifyComponentsBelow(const DisplayObjectContainer& container, const Text& name) {
    // A snapshot: styleChanged may add or remove children.
    std::vector<DisplayObjectPtr> kids = container.children();
    // A component hears of the change before those below it. The snapshot's pointers also keep
    // each child alive if an earlier call removes it.
    for (const DisplayObjectPtr& child : kids) {
        if (auto* c = dynamic_cast<UIComponent*>(child.get())) {
            c->styleChanged(name);
            notifyComponentsBelow(*c, name);
        } else if (auto* plain = dynamic_cast<DisplayObjectContainer*>(child.get())) {
            notifyComponentsBelow(*plain, name);
        }
    }
}

}  // namespace

void UIComponent::notifyStyleChangeInChildren(const Text& name) {
    notifyComponentsBelow(*this, name);
}

// --- states

std::vector<OverridePtr> UIComponent::stateOverrides(const Text& name) const {
    // Collects the overrides of a state and the states it is based on, base first, so that a
    // derived state's overrides apply on top. If C is based on B and B on A, the chain is C, B, A
    // and the result lists A, B, C. An empty name gives no overrides.
    std::vector<OverridePtr> out;
    std::vector<const platform::State*> chain;
    Text at = name;
    while (!at.empty()) {
        const platform::State* found = nullptr;
        for (const platform::State& s : states_)
            if (s.name == at) found = &s;
        if (!found) throw Error(Text("Undefined state '" + at.str() + "'."));
        // Without this test a loop such as A based on B based on A would never end.
        for (const platform::State* seen : chain)
            if (seen == found) throw Error(Text("State '" + name.str() + "' is based on itself."));
        chain.push_back(found);
        at = found->basedOn;
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        out.insert(out.end(), (*it)->overrides.begin(), (*it)->overrides.end());
    return out;
}

void UIComponent::setCurrentState(const Text& name) {
    Text target = name.isNull() ? Text("") : name;
    // Before initialization currentState_ may be chosen but not yet applied; the pending flag
    // keeps such a request from being taken as done.
    if (target == currentState_ && !stateChangePending_) return;
    stateOverrides(target);  // an unknown name fails before anything changes
    currentState_ = target;
    stateChangePending_ = true;
    if (initialized_) commitCurrentState();
}

void UIComponent::commitCurrentState() {
    stateChangePending_ = false;
    // Compares with what is really applied: going to a state and back before initialization ends
    // here, with no events and no overrides touched.
    if (currentState_ == appliedState_) return;
    // Resolved before anything is removed, so an error thrown here leaves the applied overrides in
    // place.
    std::vector<OverridePtr> next = stateOverrides(currentState_);
    Text old = appliedState_;
    if (hasEventListener(StateChangeEvent::CURRENT_STATE_CHANGING))
        dispatchEvent(
            std::make_shared<StateChangeEvent>(Text(StateChangeEvent::CURRENT_STATE_CHANGING), old, currentState_));
    // Removed in the reverse of the order applied, so that where two overrides touch the same
    // thing the later one is undone first.
    for (auto it = appliedOverrides_.rbegin(); it != appliedOverrides_.rend(); ++it) (*it)->remove(*this);
    appliedOverrides_.clear();
    for (const OverridePtr& o : next) {
        o->apply(*this);
        appliedOverrides_.push_back(o);
    }
    appliedState_ = currentState_;
    if (hasEventListener(StateChangeEvent::CURRENT_STATE_CHANGE))
        dispatchEvent(
            std::make_shared<StateChangeEvent>(Text(StateChangeEvent::CURRENT_STATE_CHANGE), old, currentState_));
}

void UIComponent::dispatchPropertyChange(const Text& property, const Value& oldValue, const Value& newValue) {
    if (!hasEventListener(PropertyChangeEvent::PROPERTY_CHANGE)) return;
    dispatchEvent(PropertyChangeEvent::createUpdateEvent(this, property, oldValue, newValue));
}

// --- forms

void UIComponent::setMember(const Text& id, DisplayObjectPtr member) {
    members_[id] = std::move(member);
}

// An unknown id gives null, not an error.
DisplayObjectPtr UIComponent::member(const Text& id) const {
    auto it = members_.find(id);
    return it == members_.end() ? nullptr : it->second;
}

void UIComponent::setToolTip(const Text& t) {
    // Replaces any earlier bound text, so the plain text is the one now declared.
    declaredToolTip_ = BoundText();
    showToolTip(t);
}

void UIComponent::setToolTip(texts::TextRef<0> t) {
    // The callback holds a bare pointer to this component; the BoundText that holds it is a member
    // of the same component.
    declaredToolTip_ = BoundText(t, [this](const Text& shown) { showToolTip(shown); });
}

void UIComponent::showToolTip(const Text& t) {
    // The manager is told both texts, and the field already holds the new one when the call is
    // made.
    Text old = std::exchange(toolTip_, t);
    ToolTipManager::getInstance().registerToolTip(*this, old, toolTip_);
}

// A property never set reads as null, whereas a missing style reads as undefined.
Value UIComponent::value(const Text& property) const {
    auto it = values_.find(property);
    return it == values_.end() ? Value::null() : it->second;
}

void UIComponent::setValue(const Text& property, Value v) {
    values_[property] = std::move(v);
}

// Only the first error is kept; later ones are ignored. Results without an error, or an empty
// list, clear both the message and the property.
void UIComponent::applyValidationResults(const Text& property, const std::vector<ValidationResult>& results) {
    for (const ValidationResult& r : results) {
        if (r.isError) {
            // An error without a message becomes a single space, so that errorString_ is not empty
            // and the failure can still be told from a valid state.
            errorString_ = r.errorMessage.empty() ? Text(" ") : r.errorMessage;
            invalidProperty_ = property;
            return;
        }
    }
    errorString_ = Text();
    invalidProperty_ = Text();
}

}  // namespace kalvo::platform
