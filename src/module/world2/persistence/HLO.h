#pragma once

#include "module/world2/persistence/IPersistenceStrategy.h"

namespace kalvo {

// The functional item: its status is a server property that only the server writes.
class HLO : public IPersistenceStrategy {
public:
    static constexpr std::string_view TYPE = "HLO";
    Text type() const override { return Text(TYPE); }
    void applyProductAttributes(const std::shared_ptr<Object>& persistable,
                                const std::shared_ptr<Object>& attributes) override;
    // A functional item without a status (no transients, or a null status) declares its status
    // place again, with a null value: the server creates the status. An item whose container has
    // no SKU is refused: nothing is declared for it.
    ValueList checkStatusAndInjectAddDeclarationsIfMissing(const std::shared_ptr<Object>& persistable) override;
};

}  // namespace kalvo
