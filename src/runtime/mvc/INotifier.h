#pragma once

#include <memory>

namespace kalvo {

class IContextFacade;

// Anything that sees its context through the per-context facade.
class INotifier {
public:
    virtual ~INotifier() = default;
    virtual std::shared_ptr<IContextFacade> facade() const = 0;
    virtual void setFacade(std::shared_ptr<IContextFacade> facade) = 0;
};

}  // namespace kalvo
