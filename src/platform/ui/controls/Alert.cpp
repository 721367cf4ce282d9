/*
 * Builds a message box, puts it on the screen and reports how it was closed. show() fills in the
 * alert before handing it to the add function, because createChildren() reads those fields to make
 * the parts. measure() and updateDisplayList() add up the same gaps separately, so a change to the
 * spacing in one needs the same change in the other. A button click ends in close(), which calls
 * the remove function and then dispatches the event. The labels and both functions are held per
 * runtime.
 */
#include "platform/ui/controls/Alert.h"

#include <algorithm>
#include <cmath>

#include "platform/display/MouseEvent.h"
#include "platform/display/Stage.h"
#include "platform/ui/controls/ControlSupport.h"
#include "platform/ui/managers/PopUpManager.h"
#include "platform/value/Error.h"
#include "platform/value/PerRuntime.h"

namespace kalvo::platform {

namespace {

// An empty add or remove means that the pop-up manager does that step.
struct AlertSettings {
    Alert::Labels labels;
    Alert::AddPopUp add;
    Alert::RemovePopUp remove;
};

AlertSettings& settings() {
    return perRuntime<AlertSettings>();
}

Alert::AddPopUp& addPopUp() {
    return settings().add;
}

Alert::RemovePopUp& removePopUp() {
    return settings().remove;
}

}  // namespace

Alert::Labels& Alert::labels() {
    return settings().labels;
}

Alert::Alert() = default;

// Empty functions bring the pop-up manager back. The remove function is looked up when an alert
// closes, so an alert that is already open is taken down by the newest one.
void Alert::setPopUpFunctions(AddPopUp add, RemovePopUp remove) {
    addPopUp() = std::move(add);
    removePopUp() = std::move(remove);
}

std::shared_ptr<Alert> Alert::show(const Text& text, const Text& title, uint32_t flags, DisplayObject* parent,
                                   std::function<void(CloseEvent&)> closeHandler, const ClassInfo* iconClass,
                                   uint32_t defaultButtonFlag) {
    // The parent defaults to null, so a call that leaves it out ends here too.
    if (!parent || !parent->stage()) throw Error(Text("An alert needs a parent on the screen."));
    auto alert = std::make_shared<Alert>();
    alert->text_ = text;
    alert->title_ = title;
    // NONMODAL alone names no button, so 0x8000 becomes 0x8004 and the alert still gets an OK
    // button to close it.
    alert->flags_ = (flags & (YES | NO | OK | CANCEL)) ? flags : (flags | OK);
    alert->defaultButtonFlag_ = defaultButtonFlag;
    alert->iconClass_ = iconClass;
    // The listener is detached so that it outlasts this call. Its cast is unchecked: whatever is
    // dispatched on an alert as "close" must be a CloseEvent.
    if (closeHandler)
        alert
            ->addEventListener(Text(CloseEvent::CLOSE),
                               [handler = std::move(closeHandler)](Event& e) { handler(static_cast<CloseEvent&>(e)); })
            .detach();
    bool modal = (flags & NONMODAL) == 0;
    if (addPopUp())
        addPopUp()(alert, *parent, modal);
    else
        defaultAdd(alert, *parent, modal);
    return alert;
}

// The parent must be owned by a shared_ptr, since shared_from_this() throws otherwise.
void Alert::defaultAdd(const std::shared_ptr<UIComponent>& popUp, DisplayObject& parent, bool modal) {
    PopUpManager::addPopUp(popUp, std::static_pointer_cast<DisplayObject>(parent.shared_from_this()), modal);
    PopUpManager::centerPopUp(popUp);
}

void Alert::defaultRemove(const std::shared_ptr<UIComponent>& popUp) {
    PopUpManager::removePopUp(popUp);
}

SpritePtr Alert::veil() const {
    return PopUpManagerImpl::getInstance().modalWindow(this);
}

// Works once per alert. The flag is set before anything else runs, so a second call, even one made
// by the remove function or a "close" listener, returns at once and the event is dispatched a
// single time.
void Alert::close(int detail) {
    if (closed_) return;
    closed_ = true;
    // Removal may drop the last outside reference; this one keeps the alert alive until the event
    // has been dispatched.
    auto self = std::static_pointer_cast<Alert>(shared_from_this());
    if (removePopUp())
        removePopUp()(self);
    else
        defaultRemove(self);
    dispatchEvent(std::make_shared<CloseEvent>(Text(CloseEvent::CLOSE), detail));
}

void Alert::createChildren() {
    titleLabel_ = std::make_shared<Label>();
    titleLabel_->setText(title_);
    titleLabel_->setStyle(Text("fontWeight"), Value("bold"));
    addChild(titleLabel_);
    message_ = std::make_shared<TextControl>();
    message_->setText(text_);
    addChild(message_);
    // A class without a factory gives no icon, while one that makes something other than a display
    // object throws.
    if (iconClass_ && iconClass_->factory()) {
        icon_ = std::dynamic_pointer_cast<DisplayObject>(iconClass_->factory()());
        if (!icon_) throw Error(Text("An alert's icon class must make a display object."));
        addChild(icon_);
    }
    // The labels are read once, here, so later changes to them reach only alerts whose children
    // are not made yet. The order of this table is the order of the row, whatever the flags: YES |
    // CANCEL is 9 and gives Yes, then Cancel.
    const Labels& names = labels();
    const std::pair<uint32_t, const Text*> kinds[] = {
        {YES, &names.yes}, {NO, &names.no}, {OK, &names.ok}, {CANCEL, &names.cancel}};
    for (auto [flag, label] : kinds) {
        if ((flags_ & flag) == 0) continue;
        auto b = std::make_shared<Button>();
        b->setLabel(*label);
        b->setMinWidth(kButtonWidth);
        partListeners_.push_back(b->addEventListener(Text(MouseEvent::CLICK),
                                                     [this, flag = flag](Event&) { close(static_cast<int>(flag)); }));
        addChild(b);
        buttons_.emplace_back(flag, b);
    }
}

double Alert::iconSpace() const {
    return icon_ ? icon_->width() + kPadding : 0;
}

// Adds half a padding between title and body: a label 18 high takes 18 + 5 = 23. An empty title
// takes no room at all.
double Alert::titleHeight() const {
    return title_.empty() ? 0 : titleLabel_->getExplicitOrMeasuredHeight() + kPadding / 2;
}

void Alert::measure() {
    double textW = message_->measuredWidth();
    // A NaN explicit width means that none was set, so the limit is applied once and a width
    // already given is left alone.
    if (textW > kMaxTextWidth && std::isnan(message_->explicitWidth())) {
        // Wider texts wrap; the message measures again at this width in the next pass.
        message_->setExplicitWidth(kMaxTextWidth);
        textW = kMaxTextWidth;
    }
    double rowW = 0, rowH = 0;
    for (const auto& [flag, b] : buttons_) {
        // The gap goes before each button but the first: two buttons 60 wide make 60 + 10 + 60 =
        // 130.
        rowW += b->getExplicitOrMeasuredWidth() + (rowW > 0 ? kPadding : 0);
        rowH = std::max(rowH, b->getExplicitOrMeasuredHeight());
    }
    const double bodyH = std::max(message_->getExplicitOrMeasuredHeight(), icon_ ? icon_->height() : 0.0);
    double w = std::max({iconSpace() + textW, rowW, titleLabel_->measuredWidth()}) + 2 * kPadding;
    // With a title label 18 high, a body of 40 and buttons of 22, this is 10 + 23 + 40 + 10 + 22 +
    // 10 = 115.
    double h = kPadding + titleHeight() + bodyH + kPadding + rowH + kPadding;
    setMeasuredWidth(std::ceil(w));
    setMeasuredHeight(std::ceil(h));
}

void Alert::updateDisplayList(double w, double h) {
    Graphics& g = graphics();
    g.clear();
    double border = getStyleNumber("borderThickness", 1);
    // The border is a full rectangle in its colour, with the background painted over all but its
    // edge. The inner size stops at 0 when the alert is smaller than two borders.
    g.beginFill(styleColor(*this, "borderColor", 0));
    g.drawRect(0, 0, w, h);
    g.endFill();
    g.beginFill(styleColor(*this, "backgroundColor", 0xFFFFFF));
    g.drawRect(border, border, std::max(0.0, w - 2 * border), std::max(0.0, h - 2 * border));
    g.endFill();

    double y = kPadding;
    titleLabel_->setVisible(!title_.empty());
    if (!title_.empty()) {
        titleLabel_->move(kPadding, y);
        titleLabel_->setActualSize(w - 2 * kPadding, titleLabel_->getExplicitOrMeasuredHeight());
        y += titleHeight();
    }
    if (icon_) {
        icon_->setX(kPadding);
        icon_->setY(y);
    }
    message_->move(kPadding + iconSpace(), y);
    message_->setActualSize(w - 2 * kPadding - iconSpace(), message_->getExplicitOrMeasuredHeight());
    y += std::max(message_->getExplicitOrMeasuredHeight(), icon_ ? icon_->height() : 0.0) + kPadding;

    double rowW = 0;
    for (const auto& [flag, b] : buttons_) rowW += b->getExplicitOrMeasuredWidth() + (rowW > 0 ? kPadding : 0);
    // Centres the row: at a width of 300 a row of 130 starts at 85, and its second button at 85 +
    // 60 + 10 = 155.
    double x = std::round((w - rowW) / 2);
    for (const auto& [flag, b] : buttons_) {
        b->move(x, y);
        b->setActualSize(b->getExplicitOrMeasuredWidth(), b->getExplicitOrMeasuredHeight());
        x += b->getExplicitOrMeasuredWidth() + kPadding;
    }
}

}  // namespace kalvo::platform
