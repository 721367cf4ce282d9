#pragma once

#include <memory>

#include "framework/shopWorld/view/WorldObjectComponentPreview.h"

namespace kalvo {

// The room object preview of interactive objects and boost products: their objects get the
// rewards of the product's interactive-object descriptor, and the object stands on its own line
// above the bottom.
class InteractivePreview : public WorldObjectComponentPreview {
public:
    static constexpr double OWNED_BOTTOM_SPACE = 30;
    static constexpr double CATALOG_BOTTOM_SPACE = 110;

    InteractivePreview();
    ~InteractivePreview() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    void setLineItem(std::shared_ptr<ILineItem> lineItem) override;
    // The descriptor's rewards, or null.
    const std::shared_ptr<Object>& serverAttributes() const { return serverAttributes_; }

protected:
    void updateDisplayList(double w, double h) override;
    // A merged copy: the product's attributes with the rewards over them. The shared product
    // keeps its own, since prices and restrictions are read from them.
    std::shared_ptr<Object> attributesToApply() const override;

private:
    void descriptorArrived(const std::shared_ptr<ILineItem>& lineItem, const Text& sku);

    std::shared_ptr<Object> serverAttributes_;
};

}  // namespace kalvo
