#pragma once

#include <functional>
#include <memory>

#include "platform/util/Subscription.h"
#include "uikit/view/windows/StandardDialog.h"

namespace kalvo {

class Gift;
class ILineItem;

// Tells the user that another user's gift has arrived, with the gift's title. Its button ends the
// acceptance: the dialog hands itself to the finishing function, once, which takes it off the
// screen and finishes with its item and gift.
class UserToUserGiftModal : public StandardDialog {
public:
    using Finish = std::function<void(const std::shared_ptr<UserToUserGiftModal>&)>;

    UserToUserGiftModal(std::shared_ptr<ILineItem> lineItem, std::shared_ptr<Gift> gift, Finish finish);
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::shared_ptr<ILineItem>& lineItem() const { return lineItem_; }
    const std::shared_ptr<Gift>& gift() const { return gift_; }
    void close();

private:
    std::shared_ptr<ILineItem> lineItem_;
    std::shared_ptr<Gift> gift_;
    Finish finish_;
    Subscription clicked_;
};

}  // namespace kalvo
