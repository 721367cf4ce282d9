#pragma once

namespace kalvo {

// An inventory information that can tell whether its product's implementation holds its object
// already, making a repository product from its uri when it has none.
class IInventoryInfoImplData {
public:
    virtual ~IInventoryInfoImplData() = default;
    // Without a product and a uri: "product missing", or false when quiet.
    virtual bool hasImplData(bool quiet = false) = 0;
};

}  // namespace kalvo
