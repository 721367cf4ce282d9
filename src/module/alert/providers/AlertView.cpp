/*
 * Lays out one alert of fixed size and keeps it in step with its provider. createChildren builds
 * the empty controls once and then calls fill, which reads the provider's look and sets texts,
 * picture and buttons; showLook repeats only that last step. A click runs back through clickButton
 * to the provider's press, and a true answer closes the alert. closed_ makes the close event go
 * out once and stops later clicks.
 */
#include "module/alert/providers/AlertView.h"

#include "module/alert/providers/AlertProvider.h"
#include "platform/display/MouseEvent.h"
#include "platform/events/Event.h"
#include "platform/ui/containers/Box.h"
#include "platform/ui/controls/Label.h"
#include "platform/util/WeakSelf.h"
#include "uikit/view/controls/Button.h"
#include "uikit/view/images/LazyImage.h"
#include "uikit/view/images/ProfileImage.h"

namespace kalvo {

namespace {

// 4 * 2 + 50 = 58: the picture with padding on both sides. The title is then 240 - 58 - 20 = 162
// wide.
constexpr double kTextLeft = AlertView::PADDING * 2 + AlertView::PICTURE_SIZE;
constexpr double kTitleHeight = 18;
constexpr double kButtonHeight = 22;

}  // namespace

AlertView::AlertView(std::shared_ptr<AlertProvider> provider) : provider_(std::move(provider)) {
    setWidth(WIDTH);
    setHeight(HEIGHT);
    setClipContent(true);
}

AlertView::~AlertView() = default;

void AlertView::createChildren() {
    Canvas::createChildren();
    userPicture_ = std::make_shared<ProfileImage>();
    userPicture_->size = Text("S");
    userPicture_->move(PADDING, PADDING);
    userPicture_->setWidth(PICTURE_SIZE);
    userPicture_->setHeight(PICTURE_SIZE);
    addChild(userPicture_);
    picture_ = std::make_shared<LazyImage>();
    picture_->move(PADDING, PADDING);
    picture_->setWidth(PICTURE_SIZE);
    picture_->setHeight(PICTURE_SIZE);
    addChild(picture_);

    title_ = std::make_shared<platform::Label>();
    title_->setStyle(Text("fontWeight"), Value(Text("bold")));
    title_->setSelectable(false);
    title_->move(kTextLeft, PADDING - 2);
    title_->setWidth(WIDTH - kTextLeft - CLOSE_RESERVE);
    title_->setHeight(kTitleHeight);
    addChild(title_);

    text_ = std::make_shared<platform::TextControl>();
    text_->setSelectable(false);
    text_->move(kTextLeft, PADDING + kTitleHeight);
    text_->setWidth(WIDTH - kTextLeft - PADDING);
    // 96 - 12 - 18 - 22 = 44. The text runs from 22 to 66 and the button row starts at 70, one
    // padding below it.
    text_->setHeight(HEIGHT - PADDING * 3 - kTitleHeight - kButtonHeight);
    addChild(text_);

    buttonRow_ = std::make_shared<platform::HBox>();
    buttonRow_->setStyle(Text("horizontalGap"), Value(4));
    buttonRow_->move(kTextLeft, HEIGHT - PADDING - kButtonHeight);
    buttonRow_->setWidth(WIDTH - kTextLeft - PADDING);
    buttonRow_->setHeight(kButtonHeight);
    addChild(buttonRow_);

    fill();
}

void AlertView::showLook() {
    if (!title_) return;  // not made yet: the first fill reads the look
    fill();
}

void AlertView::fill() {
    // One copy of the look serves the whole fill, so labels and picture belong to the same moment.
    const AlertLook look = provider_->look();
    title_->setText(look.title);
    text_->setText(look.text);
    // A profile picture wins over a plain one; with neither, both stay hidden.
    const bool ofUser = look.pictureProfileId > 0;
    userPicture_->setVisible(ofUser);
    if (ofUser) userPicture_->setProfileId(static_cast<uint32_t>(look.pictureProfileId));
    picture_->setVisible(!ofUser && !look.picture.isNull());
    if (!ofUser && !look.picture.isNull()) picture_->setSource(Value(look.picture));

    // Goes together with the removal of the old buttons, so clicks_ holds one entry for each
    // button now shown.
    clicks_.clear();
    while (buttonRow_->numChildren() > 0) buttonRow_->removeChildAt(0);
    for (std::size_t i = 0; i < look.buttons.size(); ++i) {
        auto button = std::make_shared<uikit::Button>();
        button->setLabel(look.buttons[i]);
        button->setHeight(kButtonHeight);
        buttonRow_->addChild(button);
        clicks_.push_back(button->addEventListener(Text(platform::MouseEvent::CLICK),
                                                   platform::weakly(this, &AlertView::clickButton, i)));
    }
}

std::vector<std::shared_ptr<platform::UIComponent>> AlertView::buttons() const {
    std::vector<std::shared_ptr<platform::UIComponent>> out;
    // Empty until createChildren has made the row.
    if (!buttonRow_) return out;
    for (int i = 0; i < buttonRow_->numChildren(); ++i)
        if (auto c = std::dynamic_pointer_cast<platform::UIComponent>(buttonRow_->getChildAt(i))) out.push_back(c);
    return out;
}

void AlertView::clickButton(std::size_t index) {
    if (closed_) return;
    if (provider_->press(index)) close();
}

void AlertView::close() {
    if (closed_) return;
    // Set before the event goes out, so a listener that calls close again ends at the check above.
    closed_ = true;
    dispatchEvent(std::make_shared<platform::Event>(Text(CLOSE), true));
}

}  // namespace kalvo
