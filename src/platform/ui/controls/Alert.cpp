#include "platform/ui/controls/Alert.h"

#include <algorithm>
#include <cmath>

#include "platform/display/MouseEvent.h"
#include "platform/display/Stage.h"
#include "platform/ui/controls/ControlSupport.h"
#include "platform/value/Error.h"

namespace kalvo::platform {

namespace {

Alert::AddPopUp& addPopUp() {
    static Alert::AddPopUp f;
    return f;
}

Alert::RemovePopUp& removePopUp() {
    static Alert::RemovePopUp f;
    return f;
}

}  // namespace

const ClassInfo& CloseEvent::classInfoStatic() {
    static const ClassInfo info({.qualifiedName = "kalvo.ui.events::CloseEvent", .base = &Event::classInfoStatic()});
    return info;
}

Text Alert::yesLabel("Yes");
Text Alert::noLabel("No");
Text Alert::okLabel("OK");
Text Alert::cancelLabel("Cancel");

const ClassInfo& Alert::classInfoStatic() {
    static const ClassInfo info({
        .qualifiedName = "kalvo.ui.controls::Alert",
        .base = &UIComponent::classInfoStatic(),
        .factory = [] { return std::static_pointer_cast<Object>(std::make_shared<Alert>()); },
    });
    return info;
}

Alert::Alert() = default;

void Alert::setPopUpFunctions(AddPopUp add, RemovePopUp remove) {
    addPopUp() = std::move(add);
    removePopUp() = std::move(remove);
}

std::shared_ptr<Alert> Alert::show(const Text& text, const Text& title, uint32_t flags, DisplayObject* parent,
                                   std::function<void(CloseEvent&)> closeHandler, uint32_t defaultButtonFlag) {
    if (!parent || !parent->stage()) throw Error(Text("An alert needs a parent on the screen."));
    auto alert = std::make_shared<Alert>();
    alert->text_ = text;
    alert->title_ = title;
    alert->flags_ = (flags & (YES | NO | OK | CANCEL)) ? flags : (flags | OK);
    alert->defaultButtonFlag_ = defaultButtonFlag;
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

void Alert::defaultAdd(const std::shared_ptr<UIComponent>& popUp, DisplayObject& parent, bool modal) {
    Stage& stage = *parent.stage();
    auto* alert = dynamic_cast<Alert*>(popUp.get());
    if (modal) {
        auto veil = std::make_shared<Sprite>();
        // The veil takes the styles the alert sees (the sheet's "global" ones by default).
        veil->graphics().beginFill(styleColor(*popUp, "modalTransparencyColor", 0xDDDDDD),
                                   popUp->getStyleNumber("modalTransparency", 0.5));
        veil->graphics().drawRect(0, 0, stage.stageWidth(), stage.stageHeight());
        veil->graphics().endFill();
        stage.addChild(veil);
        if (alert) alert->veil_ = veil;
    }
    stage.addChild(popUp);
    popUp->validateNow();
    // Centred on the stage, on whole pixels.
    popUp->move(std::round((stage.stageWidth() - popUp->width()) / 2),
                std::round((stage.stageHeight() - popUp->height()) / 2));
}

void Alert::defaultRemove(const std::shared_ptr<UIComponent>& popUp) {
    auto* alert = dynamic_cast<Alert*>(popUp.get());
    if (alert && alert->veil_) {
        if (auto* p = alert->veil_->parentRaw()) p->removeChild(alert->veil_);
        alert->veil_.reset();
    }
    if (auto* p = popUp->parentRaw()) p->removeChild(popUp);
}

void Alert::close(int detail) {
    if (closed_) return;
    closed_ = true;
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
    const std::pair<uint32_t, const Text*> kinds[] = {
        {YES, &yesLabel}, {NO, &noLabel}, {OK, &okLabel}, {CANCEL, &cancelLabel}};
    for (auto [flag, label] : kinds) {
        if ((flags_ & flag) == 0) continue;
        auto b = std::make_shared<Button>();
        b->setLabel(*label);
        b->setMinWidth(kButtonWidth);
        b->addEventListener(Text(MouseEvent::CLICK), [this, flag = flag](Event&) {
             close(static_cast<int>(flag));
         }).detach();
        addChild(b);
        buttons_.emplace_back(flag, b);
    }
}

double Alert::titleHeight() const {
    return title_.empty() ? 0 : titleLabel_->getExplicitOrMeasuredHeight() + kPadding / 2;
}

void Alert::measure() {
    double textW = message_->measuredWidth();
    if (textW > kMaxTextWidth && std::isnan(message_->explicitWidth())) {
        // Wider texts wrap; the message measures again at this width in the next pass.
        message_->setExplicitWidth(kMaxTextWidth);
        textW = kMaxTextWidth;
    }
    double rowW = 0, rowH = 0;
    for (const auto& [flag, b] : buttons_) {
        rowW += b->getExplicitOrMeasuredWidth() + (rowW > 0 ? kPadding : 0);
        rowH = std::max(rowH, b->getExplicitOrMeasuredHeight());
    }
    double w = std::max({textW, rowW, titleLabel_->measuredWidth()}) + 2 * kPadding;
    double h = kPadding + titleHeight() + message_->getExplicitOrMeasuredHeight() + kPadding + rowH + kPadding;
    setMeasuredWidth(std::ceil(w));
    setMeasuredHeight(std::ceil(h));
}

void Alert::updateDisplayList(double w, double h) {
    Graphics& g = graphics();
    g.clear();
    double border = getStyleNumber("borderThickness", 1);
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
    message_->move(kPadding, y);
    message_->setActualSize(w - 2 * kPadding, message_->getExplicitOrMeasuredHeight());
    y += message_->getExplicitOrMeasuredHeight() + kPadding;

    double rowW = 0;
    for (const auto& [flag, b] : buttons_) rowW += b->getExplicitOrMeasuredWidth() + (rowW > 0 ? kPadding : 0);
    double x = std::round((w - rowW) / 2);
    for (const auto& [flag, b] : buttons_) {
        b->move(x, y);
        b->setActualSize(b->getExplicitOrMeasuredWidth(), b->getExplicitOrMeasuredHeight());
        x += b->getExplicitOrMeasuredWidth() + kPadding;
    }
}

}  // namespace kalvo::platform
