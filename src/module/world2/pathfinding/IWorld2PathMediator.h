#pragma once

#include <memory>
#include <string_view>

#include "runtime/mvc/IControllerMediator.h"

namespace kalvo {

// The member "PathMediator" of a shown room's context as the room view and the room editor see
// it: they make it, and the editor switches the path grid's editing form.
class IWorld2PathMediator {
public:
    static constexpr std::string_view NAME = "PathMediator";

    virtual ~IWorld2PathMediator() = default;
    virtual void drawEditing() = 0;
    virtual void hideEditing() = 0;
};

// A new path member for a room context.
std::shared_ptr<IControllerMediator> makeWorld2PathMediator();

}  // namespace kalvo
