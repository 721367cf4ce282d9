#pragma once

namespace kalvo {

// Implemented by references to separately stored repository objects: object walks never enter
// them, since what they point to is stored and published on its own.
class IObjectReference {
public:
    virtual ~IObjectReference() = default;
};

}  // namespace kalvo
