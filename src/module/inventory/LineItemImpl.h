#pragma once

#include "domain/catalogue/Catalogue.gen.h"

namespace kalvo {

// The client class of owned items: every line item the server sends once the inventory runs is
// one, and so is every item the inventory packages for a purchase.
class LineItemImpl : public LineItem {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

}  // namespace kalvo
