/*
 * Shows the gift message form: header, product picture with its mirror, text field and character
 * counter. The controls are made in the constructor, so the setters can be used before
 * createChildren puts them on display and attaches the field's listeners. setForm seeds the form
 * with the field's text and reads its length limit; from then on messageEdited copies each edit
 * into the form and recomputes the counter from that limit. The recipient's profile id has to be
 * set before setForm, which is where it is read. dispose undoes the listeners, the validators and
 * the picture.
 */
#include "module/giftShop/view/GiftShopAlertPreviewCanvas.h"

#include <algorithm>

#include "domain/forms/FormBase.h"
#include "domain/forms/FormValidationUtil.h"
#include "domain/forms/Forms.gen.h"
#include "module/giftShop/GiftShop.texts.h"
#include "platform/display/FocusEvent.h"
#include "platform/ui/controls/Label.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Coerce.h"
#include "uikit/model/SoftKeyboardUtil.h"
#include "uikit/view/controls/KalvoTextAreaInputMX.h"
#include "uikit/view/images/LazyImage.h"
#include "uikit/view/images/Reflector.h"

namespace kalvo::giftShop {

namespace {

constexpr double WIDTH = 400;
constexpr double HEAD_HEIGHT = 28;
constexpr double PICTURE = 120;

}  // namespace

GiftShopAlertPreviewCanvas::GiftShopAlertPreviewCanvas() {
    setWidth(WIDTH);
    // Two picture heights, one for the picture and one for the space below it, plus the head: 2 *
    // 120 + 28 = 268.
    setHeight(2 * PICTURE + HEAD_HEIGHT);
    head_ = std::make_shared<platform::Label>();
    head_->setName(Text("head"));
    head_->setTruncateToFit(true);
    leftImage_ = std::make_shared<LazyQueuedImage>();
    leftImage_->setName(Text("leftImage"));
    leftImage_->setScaleContent(false);
    leftImage_->setMouseEnabled(false);
    reflector_ = std::make_shared<Reflector>();
    reflector_->setName(Text("reflector"));
    field_ = std::make_shared<KalvoTextAreaInputMX>();
    field_->setName(Text(MESSAGE_FIELD));
    field_->setText(defaultMessage());
    // The form's validators find the message field by this name, before and after the children exist.
    setMember(Text(MESSAGE_FIELD), field_);
    counter_ = std::make_shared<platform::Label>();
    counter_->setName(Text("charactersLeftLabel"));
    counter_->setVisible(false);
    setReceiverName(Text(""));
    setCharactersLeft(0);
}

GiftShopAlertPreviewCanvas::~GiftShopAlertPreviewCanvas() = default;

void GiftShopAlertPreviewCanvas::createChildren() {
    platform::Canvas::createChildren();
    for (const platform::DisplayObjectPtr& child :
         std::initializer_list<platform::DisplayObjectPtr>{head_, leftImage_, reflector_, field_, counter_})
        addChild(child);
    reflector_->setTarget(leftImage_);
    fieldListeners_.push_back(field_->addEventListener(Text(platform::FocusEvent::FOCUS_IN),
                                                       weakly(this, &GiftShopAlertPreviewCanvas::messageFocusIn)));
    fieldListeners_.push_back(field_->addEventListener(Text(platform::FocusEvent::FOCUS_OUT),
                                                       weakly(this, &GiftShopAlertPreviewCanvas::messageFocusOut)));
    fieldListeners_.push_back(
        field_->addEventListener(Text(Event::CHANGE), weakly(this, &GiftShopAlertPreviewCanvas::messageEdited)));
}

void GiftShopAlertPreviewCanvas::updateDisplayList(double w, double h) {
    platform::Canvas::updateDisplayList(w, h);
    head_->move(8, 4);
    head_->setActualSize(w - 16, HEAD_HEIGHT - 8);
    leftImage_->move(8, HEAD_HEIGHT + 4);
    reflector_->move(8, HEAD_HEIGHT + 4 + PICTURE);
    reflector_->setActualSize(PICTURE, PICTURE / 2);
    field_->move(PICTURE + 20, HEAD_HEIGHT + 4);
    field_->setActualSize(w - PICTURE - 28, PICTURE);
    counter_->move(PICTURE + 20, HEAD_HEIGHT + 8 + PICTURE);
    counter_->setActualSize(w - PICTURE - 28, 20);
}

Text GiftShopAlertPreviewCanvas::defaultMessage() {
    return texts::shop::giftDefaultMessageText();
}

void GiftShopAlertPreviewCanvas::setReceiverName(const Text& name) {
    receiverName_ = name;
    head_->setText(texts::shop::giftShopPreviewHeader(name));
}

void GiftShopAlertPreviewCanvas::setImageUrl(const Value& source) {
    imageUrl_ = source;
    leftImage_->setSource(source);
    reflector_->invalidateDisplayList();
}

void GiftShopAlertPreviewCanvas::setMaxCharLength(int32_t n) {
    if (n == maxCharLength_) return;
    const int32_t old = maxCharLength_;
    maxCharLength_ = n;
    dispatchPropertyChange(Text("maxCharLength"), Value(old), Value(n));
}

void GiftShopAlertPreviewCanvas::setCharLength(int32_t n) {
    if (n == charLength_) return;
    const int32_t old = charLength_;
    charLength_ = n;
    dispatchPropertyChange(Text("charLength"), Value(old), Value(n));
}

void GiftShopAlertPreviewCanvas::setCharactersLeft(int32_t n) {
    charactersLeft_ = n;
    counter_->setText(texts::shop::giftMaxCharcters(n));
}

// The first MaxLengthConstraint settles the result: if it has no "value" argument, the answer is 0
// and later constraints are not looked at. A value of "300" comes back as 300.
int32_t GiftShopAlertPreviewCanvas::declaredMaxLength(const FormBase& form) {
    for (const FormConstraint& constraint : form.constraintTags()) {
        if (constraint.tag != "MaxLengthConstraint") continue;
        for (const FormConstraintArg& arg : constraint.args)
            if (arg.name == "value") return platform::toInt32(Value(Text(arg.value)));
        return 0;
    }
    return 0;
}

void GiftShopAlertPreviewCanvas::setForm(std::shared_ptr<FormBase> form) {
    // This has to come before form_ is overwritten, as afterwards the old form can no longer be
    // reached from here. A null form ends after this step, and the limit and the counter keep
    // their last values.
    if (form_) FormValidationUtil::removeFormValidators(*form_);
    form_ = std::move(form);
    if (!form_) return;
    const Text message = field_->text();
    // The two forms take the recipient differently: the user form as a number, the pet form as
    // text, where id 0 becomes an empty text and 25 becomes "25".
    if (auto user = std::dynamic_pointer_cast<GiftUser2UserForm>(form_))
        user->initForm(static_cast<int32_t>(recipientProfileId_), message, Text(""));
    else if (auto pet = std::dynamic_pointer_cast<GiftUser2PetForm>(form_))
        pet->initForm(recipientProfileId_ == 0 ? Text("") : Text(std::to_string(recipientProfileId_)), message,
                      Text(""));
    FormValidationUtil::createFormValidators(*form_, platform::weakOf<platform::UIComponent>(this).lock());
    const int32_t max = declaredMaxLength(*form_);
    setMaxCharLength(max);
    // The full limit is shown whatever the field holds; it fits the default message, which focus
    // in empties before the counter appears.
    setCharactersLeft(max);
}

void GiftShopAlertPreviewCanvas::showCounter(bool shown) {
    counter_->setVisible(shown);
}

// The default message stands in for an empty field and is recognised by comparing texts. Anything
// else is the user's own message and stays, with the counter as it was.
void GiftShopAlertPreviewCanvas::messageFocusIn() {
    if (field_->text() != defaultMessage()) return;
    field_->setText(Text(""));
    showCounter(true);
}

void GiftShopAlertPreviewCanvas::messageFocusOut() {
    const Text text = field_->text();
    if (!text.isNull() && !text.empty()) return;
    field_->setText(defaultMessage());
    showCounter(false);
}

void GiftShopAlertPreviewCanvas::messageEdited() {
    const Text text = field_->text();
    const auto length = static_cast<int32_t>(text.isNull() ? 0 : text.utf16Length());
    // Length counts UTF-16 units, so a character outside the basic plane takes two. With a limit
    // of 100, a length of 30 leaves 70, and 110 leaves 0 rather than -10, while charLength still
    // becomes 110.
    setCharactersLeft(std::max(maxCharLength_ - length, 0));
    setCharLength(length);
    if (auto user = std::dynamic_pointer_cast<GiftUser2UserForm>(form_))
        user->setDescriptionClient(text);
    else if (auto pet = std::dynamic_pointer_cast<GiftUser2PetForm>(form_))
        pet->setDescriptionClient(text);
}

void GiftShopAlertPreviewCanvas::dispose() {
    fieldListeners_.clear();
    if (field_) SoftKeyboardUtil::unwatch(*field_);
    // The validators are removed while form_ still holds the form; a second call finds it null and
    // skips this.
    if (form_) FormValidationUtil::removeFormValidators(*form_);
    form_.reset();
    receiverName_ = Text();
    imageUrl_ = Value();
    if (leftImage_) leftImage_->setSource(Value());
}

}  // namespace kalvo::giftShop
