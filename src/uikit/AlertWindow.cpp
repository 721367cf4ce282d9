/*
 * Builds a message window from top to bottom, each part placed by the measured height of the one
 * above, and reports button presses to a handler as a number. The window is built once, in create;
 * showOver and close only add it to a parent and remove it. Button sprites, detail values and
 * click subscriptions are filled in the same loop, so one index fits all three.
 */
#include "uikit/AlertWindow.h"

#include <algorithm>
#include <cmath>

#include "platform/display/MouseEvent.h"
#include "platform/display/Stage.h"

namespace kalvo {

namespace {

TextFieldPtr makeField(const Text& text, bool bold, double width) {
    auto field = std::make_shared<TextField>();
    TextFormat format = field->defaultTextFormat();
    format.bold = bold;
    format.size = bold ? 14.0 : 12.0;
    field->setDefaultTextFormat(format);
    field->setFieldSize(width, 20);
    field->setWordWrap(true);
    field->setMultiline(true);
    // The height of 20 is only a starting value: build reads fieldHeight() afterwards to place
    // whatever comes below the field.
    field->setAutoSize(TextFieldAutoSize::Left);
    field->setText(text.isNull() ? Text("") : text);
    return field;
}

}  // namespace

const ClassInfo& AlertWindow::classInfoStatic() {
    static const ClassInfo info({.qualifiedName = "com.kalvo.uikit::AlertWindow", .base = &Sprite::classInfoStatic()});
    return info;
}

std::shared_ptr<AlertWindow> AlertWindow::create(const Text& title, const Text& text, std::vector<Button> buttons) {
    // build calls shared_from_this(), so a shared_ptr must own the window first; this work cannot
    // move into the constructor.
    auto window = std::make_shared<AlertWindow>();
    window->build(title, text, std::move(buttons));
    return window;
}

void AlertWindow::build(const Text& title, const Text& text, std::vector<Button> buttons) {
    const double inner = kWidth - 2 * kPadding;
    title_ = makeField(title, true, inner);
    title_->setName(Text("title"));
    title_->setX(kPadding);
    title_->setY(kPadding);
    addChild(title_);

    text_ = makeField(text, false, inner);
    text_->setName(Text("text"));
    text_->setX(kPadding);
    text_->setY(kPadding + title_->fieldHeight() + 6);
    addChild(text_);

    const double rowY = text_->y() + text_->fieldHeight() + kPadding;
    // There is one gap fewer than there are buttons, hence the final -8. Two buttons take 2 * 88 -
    // 8 = 168, so the first starts at (320 - 168) / 2 = 76 and the second at 164.
    const double rowWidth = static_cast<double>(buttons.size()) * (kButtonWidth + 8) - 8;
    double x = (kWidth - rowWidth) / 2;
    // The window owns its buttons and their subscriptions, so a strong pointer in the click
    // handler could keep the window alive through itself.
    std::weak_ptr<AlertWindow> weak = std::static_pointer_cast<AlertWindow>(shared_from_this());
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        auto button = std::make_shared<Sprite>();
        button->setName(Text("button" + std::to_string(i)));
        button->setButtonMode(true);
        button->graphics().lineStyle(1, 0x666666);
        button->graphics().beginFill(0xE8E8E8);
        button->graphics().drawRoundRect(0, 0, kButtonWidth, kButtonHeight, 6, 6);
        button->graphics().endFill();
        auto label = makeField(buttons[i].label, false, kButtonWidth - 4);
        label->setSelectable(false);
        label->setMouseEnabled(false);
        label->setX(2);
        label->setY(3);
        button->addChild(label);
        button->setX(x);
        button->setY(rowY);
        x += kButtonWidth + 8;
        clicks_.push_back(button->addEventListener(Text(MouseEvent::CLICK), [weak, i](Event&) {
            if (auto self = weak.lock()) self->press(i);
        }));
        addChild(button);
        buttonSprites_.push_back(std::move(button));
        details_.push_back(buttons[i].detail);
    }

    // The frame is drawn last because its height is known only once the texts and the button row
    // are placed.
    const double height = rowY + (buttons.empty() ? 0 : kButtonHeight) + kPadding;
    graphics().lineStyle(1, 0x444444);
    graphics().beginFill(0xFFFFFF);
    graphics().drawRoundRect(0, 0, kWidth, height, 10, 10);
    graphics().endFill();
}

void AlertWindow::press(std::size_t index) {
    // An index without a button is ignored, which matters because press is public.
    if (index >= details_.size()) return;
    // The handler may close the window and drop the last reference to it.
    auto keep = shared_from_this();
    if (handler_) handler_(details_[index]);
}

void AlertWindow::showOver(DisplayObjectContainer& parent) {
    parent.addChild(std::static_pointer_cast<DisplayObject>(shared_from_this()));
    // The stage is asked for after addChild, since the window reaches it through its parent. A
    // stage 1000 wide gives x = 340; one 300 wide would give -10, which is raised to 0 to keep the
    // left edge visible.
    if (Stage* stage = this->stage()) {
        setX(std::max(0.0, std::floor((stage->stageWidth() - kWidth) / 2)));
        setY(std::max(0.0, std::floor((stage->stageHeight() - height()) / 2)));
    }
}

void AlertWindow::close() {
    if (auto p = parent()) p->removeChild(this);
}

}  // namespace kalvo
