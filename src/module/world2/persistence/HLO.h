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
};

}  // namespace kalvo
