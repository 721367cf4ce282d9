#pragma once

#include <memory>

#include "platform/value/Object.h"
#include "platform/value/Value.h"
#include "runtime/mvc/IContextFacade.h"
#include "runtime/mvc/IProxy.h"

namespace kalvo {

// What lets a room, a room object, an avatar or a pet be the member "Model" of its own context:
// the context registers the decoded object itself, and commands and strategies reach that context
// through the object's facade.
class WorldModelMember : public virtual IProxy {
public:
    static constexpr std::string_view MODEL_NAME = "Model";

    std::shared_ptr<IContextFacade> facade() const override { return facade_; }
    void setFacade(std::shared_ptr<IContextFacade> facade) override { facade_ = std::move(facade); }
    Text getProxyName() const override { return Text(MODEL_NAME); }
    // The model's data arrives decoded; the views and controllers of its context build on it.
    void initialize() override {}
    void dispose() override {}

private:
    std::shared_ptr<IContextFacade> facade_;
};

// The context that a model (a room, a room object, an avatar) joined as its "Model", or null.
inline std::shared_ptr<IContextFacade> contextOfModel(const Object* model) {
    auto* member = dynamic_cast<const WorldModelMember*>(model);
    return member ? member->facade() : nullptr;
}

}  // namespace kalvo
