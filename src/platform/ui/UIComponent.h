#pragma once

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/display/Sprite.h"
#include "platform/ui/IFlexDisplayObject.h"
#include "platform/ui/State.h"
#include "platform/ui/ValidationResult.h"
#include "platform/ui/resources/BoundText.h"
#include "platform/ui/style/CSSStyleDeclaration.h"
#include "platform/value/Value.h"

namespace kalvo::platform {

class LayoutManager;
class StyleManager;

// The base of every component of the UI framework.
//
// Life cycle: the first time the component is added to a parent while a runtime is current
// (or when initialize() is called) it makes its children once (createChildren), dispatches
// "initialize", and invalidates itself. The runtime's layout manager then validates it once
// per frame in three phases: commitProperties (parents before children), measure (children
// before parents), and updateDisplayList with the component's size (parents before
// children). After its first full validation it dispatches "creationComplete", once. A direct
// child added or removed measures and lays out the component again.
//
// Sizes: width and height set through setWidth/setHeight are explicit and win over the
// measured size; a percent size asks the parent for a share of its room; the parent gives the
// actual size with setActualSize. NaN means "not set" for every explicit and percent size.
// A component whose parent is not a component takes its own explicit or measured size.
//
// Styles, by precedence: inline (setStyle), the style source's styles when there is one,
// the declarations named by styleName (".name"),
// the type selectors of the class and its bases ("Button", then "UIComponent"), for the
// inheriting style names the value of the nearest component parent, and last "global".
//
// Also the part forms rely on: named members (a view's fields by id), values of its own
// properties that validators read, and an invalid state showing one error message.
class UIComponent : public Sprite, public IFlexDisplayObject {
public:
    static constexpr double DEFAULT_MAX_WIDTH = 10000;
    static constexpr double DEFAULT_MAX_HEIGHT = 10000;
    // What a component measures when it has nothing of its own to measure.
    static constexpr double DEFAULT_MEASURED_WIDTH = 160;
    static constexpr double DEFAULT_MEASURED_HEIGHT = 22;
    static constexpr double DEFAULT_MEASURED_MIN_WIDTH = 40;
    static constexpr double DEFAULT_MEASURED_MIN_HEIGHT = 22;
    static constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

    UIComponent();
    ~UIComponent() override;

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // --- life cycle
    // Makes the children (once) and starts validation; children that are components are
    // initialized with it. Called on the first add to a parent; safe to call again.
    void initialize();
    bool initialized() const { return initialized_; }
    // Whether "creationComplete" has been dispatched.
    bool creationCompleted() const { return creationCompleted_; }

    void invalidateProperties();
    void invalidateSize();
    void invalidateDisplayList();
    // The parent component measures and lays out again (when this one takes part in layout).
    void invalidateParentSizeAndDisplayList();
    // Validates this component and its descendants at once, whatever frame it is.
    void validateNow();
    // Runs fn at the start of the next frame, before its validation pass; dropped when this
    // component is gone by then.
    void callLater(std::function<void()> fn);
    // Whether each phase still has work to do for this component.
    bool invalidPropertiesFlag() const { return invalidProperties_; }
    bool invalidSizeFlag() const { return invalidSize_; }
    bool invalidDisplayListFlag() const { return invalidDisplayList_; }

    // The phases as the layout manager runs them.
    void validateProperties();
    // True when the measured size changed.
    bool validateSize();
    void validateDisplayList();

    // --- geometry
    // Shadow the display object's own: a component's size is what its layout gave it.
    double width() const { return width_; }
    double height() const { return height_; }
    // Sets the explicit size and, unless NaN (which only clears it), the actual size.
    void setWidth(double w);
    void setHeight(double h);
    // Dispatch "xChanged" / "yChanged" on a change; a value that is not finite is ignored.
    void setX(double v);
    void setY(double v);
    void move(double x, double y);
    // Dispatch "scaleXChanged" / "scaleYChanged" on a change, as x and y do.
    void setScaleX(double v);
    void setScaleY(double v);
    // Dispatches "show" or "hide" on a change, so overlays that follow the component hide
    // with it.
    void setVisible(bool v);
    void setActualSize(double w, double h);

    double explicitWidth() const { return explicitWidth_; }
    double explicitHeight() const { return explicitHeight_; }
    void setExplicitWidth(double w);
    void setExplicitHeight(double h);
    double percentWidth() const { return percentWidth_; }
    double percentHeight() const { return percentHeight_; }
    // Clears the explicit size on that axis.
    void setPercentWidth(double p);
    void setPercentHeight(double p);
    double measuredWidth() const { return measuredWidth_; }
    double measuredHeight() const { return measuredHeight_; }
    void setMeasuredWidth(double w) { measuredWidth_ = w; }
    void setMeasuredHeight(double h) { measuredHeight_ = h; }
    double measuredMinWidth() const { return measuredMinWidth_; }
    double measuredMinHeight() const { return measuredMinHeight_; }
    void setMeasuredMinWidth(double w) { measuredMinWidth_ = w; }
    void setMeasuredMinHeight(double h) { measuredMinHeight_ = h; }
    double explicitMinWidth() const { return explicitMinWidth_; }
    double explicitMinHeight() const { return explicitMinHeight_; }
    double explicitMaxWidth() const { return explicitMaxWidth_; }
    double explicitMaxHeight() const { return explicitMaxHeight_; }
    void setExplicitMinWidth(double w);
    void setExplicitMinHeight(double h);
    void setExplicitMaxWidth(double w);
    void setExplicitMaxHeight(double h);
    // The explicit bound when set, else the measured minimum (or the default maximum).
    double minWidth() const { return std::isnan(explicitMinWidth_) ? measuredMinWidth_ : explicitMinWidth_; }
    double minHeight() const { return std::isnan(explicitMinHeight_) ? measuredMinHeight_ : explicitMinHeight_; }
    double maxWidth() const { return std::isnan(explicitMaxWidth_) ? DEFAULT_MAX_WIDTH : explicitMaxWidth_; }
    double maxHeight() const { return std::isnan(explicitMaxHeight_) ? DEFAULT_MAX_HEIGHT : explicitMaxHeight_; }
    void setMinWidth(double w) { setExplicitMinWidth(w); }
    void setMinHeight(double h) { setExplicitMinHeight(h); }
    void setMaxWidth(double w) { setExplicitMaxWidth(w); }
    void setMaxHeight(double h) { setExplicitMaxHeight(h); }
    double getExplicitOrMeasuredWidth() const { return std::isnan(explicitWidth_) ? measuredWidth_ : explicitWidth_; }
    double getExplicitOrMeasuredHeight() const {
        return std::isnan(explicitHeight_) ? measuredHeight_ : explicitHeight_;
    }

    // Whether the parent's layout places and sizes this component.
    bool includeInLayout() const { return includeInLayout_; }
    void setIncludeInLayout(bool v);
    bool enabled() const { return enabled_; }
    virtual void setEnabled(bool v);
    // Whether the pop-up manager shows this component as a pop-up (it sets and clears it).
    bool isPopUp() const { return isPopUp_; }
    void setIsPopUp(bool v) { isPopUp_ = v; }

    // Depth below the topmost display parent (which is 0): the order of the passes.
    int nestLevel() const;
    // The nearest display parent that is a component, or null.
    UIComponent* parentComponent() const;

    // --- styles
    const Text& styleName() const { return styleName_; }
    // One class selector name, or several separated by spaces (the first that has a style wins).
    void setStyleName(const Text& name);
    // A component whose styles stand in for this one's class selectors (a skin takes its
    // owner's this way, inheriting or not). Held weakly; null: none.
    void setStyleSource(const std::shared_ptr<UIComponent>& source);
    UIComponent* styleSource() const { return styleSource_.lock().get(); }
    // Undefined when no declaration gives the style.
    Value getStyle(std::string_view name) const;
    void setStyle(const Text& name, Value value);
    void clearStyle(const Text& name);
    // The style set on this component itself; undefined when none is.
    Value inlineStyle(std::string_view name) const;
    // The number of a style, or fallback when the style is not a number.
    double getStyleNumber(std::string_view name, double fallback = NaN) const;
    // A style changed (empty name: any or all of them). The base measures and draws again.
    virtual void styleChanged(const Text& name);
    // styleChanged on every component below this one.
    void notifyStyleChangeInChildren(const Text& name);

    // --- view states
    const std::vector<platform::State>& states() const { return states_; }
    void setStates(std::vector<platform::State> states) { states_ = std::move(states); }
    void addState(platform::State state) { states_.push_back(std::move(state)); }
    const Text& currentState() const { return currentState_; }
    // Takes the old state's overrides away and applies the new one's (with the states it is
    // based on first), then dispatches "currentStateChange". Empty: the base state. Throws
    // Error for a name that is not one of the states. Before initialize, it is applied then.
    void setCurrentState(const Text& name);

    // Dispatches "propertyChange" when anyone listens.
    void dispatchPropertyChange(const Text& property, const Value& oldValue, const Value& newValue);

    // --- forms
    // A member declared by id; a view finds its fields this way before searching its children.
    void setMember(const Text& id, DisplayObjectPtr member);
    DisplayObjectPtr member(const Text& id) const;
    bool hasMember(const Text& id) const { return members_.count(id) != 0; }

    // The value a validator reads for a property of this component (its "text", say).
    Value value(const Text& property) const;
    void setValue(const Text& property, Value v);

    // Shows the outcome of a validation: invalid with the message of the first error, else valid.
    void applyValidationResults(const Text& property, const std::vector<ValidationResult>& results);
    bool invalid() const { return !errorString_.empty(); }

    // Text the runtime's tooltip manager shows while the pointer rests on this component.
    const Text& toolTip() const { return toolTip_; }
    // A given text ends a declared one; a declared text is looked up again on every change of
    // the runtime's texts while the component lives.
    void setToolTip(const Text& t);
    void setToolTip(texts::TextRef<0> t);
    const Text& errorString() const { return errorString_; }
    const Text& invalidProperty() const { return invalidProperty_; }

protected:
    // Makes the child parts; runs once.
    virtual void createChildren() {}
    // Applies changed properties; runs in the first phase.
    virtual void commitProperties() {}
    // Sets the measured sizes; skipped when both explicit sizes are set.
    virtual void measure() {}
    // Places and sizes the children, and draws, at the given size.
    virtual void updateDisplayList(double unscaledWidth, double unscaledHeight) {
        (void)unscaledWidth;
        (void)unscaledHeight;
    }
    // Shows a tooltip the component gives itself, keeping a declared one's binding.
    void showToolTip(const Text& t);

private:
    // getStyle with the style manager found once for the whole walk up the parents.
    Value findStyle(std::string_view name, const StyleManager*& sm) const;
    friend class LayoutManager;

    LayoutManager& layoutManager() const;
    void onAdded();
    void childrenChanged(Event& e);
    void dispatchIfListened(const char* type);
    void commitCurrentState();
    // styleChanged on the children that take their styles from this one.
    void notifyStyleDependents(const Text& name);
    // The overrides of the named state, those of the states it is based on first; throws
    // for an unknown name.
    std::vector<OverridePtr> stateOverrides(const Text& name) const;

    bool initialized_ = false;
    bool creationCompleted_ = false;
    bool invalidProperties_ = true;
    bool invalidSize_ = true;
    bool invalidDisplayList_ = true;
    bool includeInLayout_ = true;
    bool enabled_ = true;
    bool isPopUp_ = false;
    bool stateChangePending_ = false;

    double width_ = 0, height_ = 0;
    double explicitWidth_ = NaN, explicitHeight_ = NaN;
    double percentWidth_ = NaN, percentHeight_ = NaN;
    double measuredWidth_ = 0, measuredHeight_ = 0;
    double measuredMinWidth_ = 0, measuredMinHeight_ = 0;
    double explicitMinWidth_ = NaN, explicitMinHeight_ = NaN;
    double explicitMaxWidth_ = NaN, explicitMaxHeight_ = NaN;

    Text styleName_;
    std::vector<Text> classSelectors_;  // ".name" for each name of styleName_
    std::weak_ptr<UIComponent> styleSource_;
    StyleNameMap<Value> inlineStyles_;

    std::vector<platform::State> states_;
    Text currentState_;
    Text appliedState_;
    std::vector<OverridePtr> appliedOverrides_;

    std::unordered_map<Text, DisplayObjectPtr> members_;
    std::unordered_map<Text, Value> values_;
    Text errorString_;
    Text invalidProperty_;
    Text toolTip_;
    // Last: ended before the rest of the component goes.
    BoundText declaredToolTip_;
};

using UIComponentPtr = std::shared_ptr<UIComponent>;

}  // namespace kalvo::platform

namespace kalvo {
using platform::UIComponent;
using platform::UIComponentPtr;
}  // namespace kalvo
