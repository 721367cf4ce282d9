#pragma once

#include <memory>
#include <string_view>

#include "platform/value/Object.h"

namespace kalvo {
class ICommonLinkInfo;
}

namespace kalvo::billing {

class PaymentProvider;

// Makes the record of a payment method from the method table and the signed-on user's common
// links, which hold the providers' addresses.
class PaymentProviderList : public Object {
public:
    explicit PaymentProviderList(std::shared_ptr<ICommonLinkInfo> commonLinks);

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // A new record on every call (two calls never share one); none for an identifier outside the
    // table.
    std::shared_ptr<PaymentProvider> getPaymentProvider(std::string_view identifier) const;

    // A common link followed by a suffix that starts a query ("?name=..."): the suffix joins with
    // "&" when the link has a query of its own. None when the server sent no such link, so no
    // payment opens a bare suffix.
    static Text joinAddress(const Text& link, std::string_view suffix);

private:
    std::shared_ptr<ICommonLinkInfo> commonLinks_;
};

}  // namespace kalvo::billing
