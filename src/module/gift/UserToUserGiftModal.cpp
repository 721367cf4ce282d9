/*
 * Shows the gift's title in a dialog and passes the dialog on to the finishing function when its
 * button is clicked.
 */
#include "module/gift/UserToUserGiftModal.h"

#include <utility>

#include "domain/Shared.gen.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "platform/events/Event.h"
#include "uikit/model/DialogTextProvider.h"

namespace kalvo {

UserToUserGiftModal::UserToUserGiftModal(std::shared_ptr<ILineItem> lineItem, std::shared_ptr<Gift> gift, Finish finish)
    : lineItem_(std::move(lineItem)), gift_(std::move(gift)), finish_(std::move(finish)) {
    const auto& product = lineItem_ ? lineItem_->product() : nullptr;
    const auto& attributes = product ? product->attributes() : nullptr;
    // A missing item, product or attribute set leaves the title an empty Value, and the dialog is
    // still built.
    const Value title = attributes ? attributes->get("title") : Value();
    setCopyText(std::make_shared<DialogTextProvider>(Text("toolbar"), Text("giftReceived"), std::vector<Value>{title},
                                                     title.isText() ? title.asText() : Text("")));
    clicked_ = addEventListener(Text(DIALOG_BUTTON_CLICKED), [this](platform::Event&) { close(); });
}

void UserToUserGiftModal::close() {
    // Taking the function out before calling it makes a second close() return without effect, even
    // one made from inside the function.
    auto finish = std::exchange(finish_, nullptr);
    if (!finish) return;
    finish(std::static_pointer_cast<UserToUserGiftModal>(shared_from_this()));
}

}  // namespace kalvo
