#pragma once

#include "core/mvc/INotifier.h"
#include "platform/value/Object.h"

namespace kalvo {

// Holds the facade of the member's context: set just before initialize, cleared on removal.
class Notifier : public Object, public virtual INotifier {
public:
    std::shared_ptr<IContextFacade> facade() const final { return facade_; }
    void setFacade(std::shared_ptr<IContextFacade> facade) final { facade_ = std::move(facade); }

private:
    std::shared_ptr<IContextFacade> facade_;
};

}  // namespace kalvo
