#pragma once

#include "core/persistence/IPersistenceStrategy.h"

namespace kalvo {

// The functional item: its status is a server property that only the server writes, so its add
// declaration carries no value. It takes its texts and title from the product.
class HLO : public IPersistenceStrategy {
public:
    static constexpr std::string_view TYPE = "HLO";
    static constexpr std::string_view PLACE = "transients.status";
    Text type() const override { return Text(TYPE); }
    // An item whose container has no sku is refused: nothing is declared and it leaves the room.
    ValueList getAddPropertyDeclarations(const std::shared_ptr<Object>& persistable, const Text& path) override;
    ValueList getRemovePropertyDeclarations(const std::shared_ptr<Object>& persistable, const Text& path) override;
    ValueList getUpdatePropertyDeclarations(const std::shared_ptr<Object>&, const Text&) override { return {}; }
    Text getPropertyDeclarationID(const std::shared_ptr<Object>& persistable, const Text& path) override;
    ValueList getAttributeHints() override { return {}; }
    void applyProductAttributes(const std::shared_ptr<Object>& persistable,
                                const std::shared_ptr<Object>& attributes) override;
    void addEditors(const std::shared_ptr<Object>&, const std::shared_ptr<Array>&) override {}
    // A missing transients map or a missing or null status declares the status again.
    ValueList checkStatusAndInjectAddDeclarationsIfMissing(const std::shared_ptr<Object>& persistable) override;
};

}  // namespace kalvo
