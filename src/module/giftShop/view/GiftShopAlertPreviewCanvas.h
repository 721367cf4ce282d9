#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/ui/containers/Canvas.h"
#include "platform/util/Subscription.h"

namespace kalvo {
class FormBase;
class KalvoTextAreaInputMX;
class LazyQueuedImage;
class Reflector;
namespace platform {
class Label;
}
}  // namespace kalvo

namespace kalvo::giftShop {

// The message dialog of the gift shop: the receiver in the head, the chosen product's picture
// with its mirror image, and the message field with its counter. The field is the form's
// "field_descriptionClient": the gift form's validators attach to it.
//
// The field starts with the default message and the counter hidden; focus in on the default
// message empties it and shows the counter, focus out on an empty field restores it. Only the
// user's edits write the message into the form.
class GiftShopAlertPreviewCanvas : public platform::Canvas {
public:
    static constexpr const char* MESSAGE_FIELD = "field_descriptionClient";

    GiftShopAlertPreviewCanvas();
    ~GiftShopAlertPreviewCanvas() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const Text& receiverName() const { return receiverName_; }
    void setReceiverName(const Text& name);
    const Text& ownerName() const { return ownerName_; }
    void setOwnerName(const Text& name) { ownerName_ = name; }
    const Value& imageUrl() const { return imageUrl_; }
    void setImageUrl(const Value& source);

    const std::shared_ptr<FormBase>& form() const { return form_; }
    // Detaches the form there was (its validators go), then attaches this one: initialised with
    // the field's text, its validators made on this view, its maximum message length read.
    void setForm(std::shared_ptr<FormBase> form);
    uint32_t field_recipientProfileId() const { return recipientProfileId_; }
    void setField_recipientProfileId(uint32_t id) { recipientProfileId_ = id; }

    int32_t maxCharLength() const { return maxCharLength_; }
    void setMaxCharLength(int32_t n);
    int32_t charLength() const { return charLength_; }
    void setCharLength(int32_t n);
    int32_t charactersLeft() const { return charactersLeft_; }
    void setCharactersLeft(int32_t n);

    const std::shared_ptr<KalvoTextAreaInputMX>& messageField() const { return field_; }
    const std::shared_ptr<platform::Label>& head() const { return head_; }
    const std::shared_ptr<platform::Label>& charactersLeftLabel() const { return counter_; }
    const std::shared_ptr<LazyQueuedImage>& leftImage() const { return leftImage_; }
    const std::shared_ptr<Reflector>& reflector() const { return reflector_; }

    // The default message in the current locale.
    static Text defaultMessage();
    // The maximum message length the form's class declares: its first "MaxLengthConstraint", 0
    // without one.
    static int32_t declaredMaxLength(const FormBase& form);

    void dispose();

    // What the field does on focus in, focus out and an edit by the user.
    void messageFocusIn();
    void messageFocusOut();
    void messageEdited();

protected:
    void createChildren() override;
    void updateDisplayList(double w, double h) override;

private:
    void showCounter(bool shown);

    Text receiverName_;
    Text ownerName_;
    Value imageUrl_;
    std::shared_ptr<FormBase> form_;
    uint32_t recipientProfileId_ = 0;
    int32_t maxCharLength_ = 0;
    int32_t charLength_ = 0;
    int32_t charactersLeft_ = 0;
    std::shared_ptr<platform::Label> head_;
    std::shared_ptr<LazyQueuedImage> leftImage_;
    std::shared_ptr<Reflector> reflector_;
    std::shared_ptr<KalvoTextAreaInputMX> field_;
    std::shared_ptr<platform::Label> counter_;
    std::vector<Subscription> fieldListeners_;
};

}  // namespace kalvo::giftShop
