/*
 * Turns a modified click on a product into the event type to send, after checking keys, feature
 * and user in that order.
 */
#include "framework/shop/model/ShopAdminRequests.h"

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "core/features/FeatureHost.h"
#include "framework/shop/events/ShopEvents.h"
#include "platform/display/MouseEvent.h"
#include "runtime/context/Contexts.h"

namespace kalvo {

const char* shopAdminRequestOf(const platform::MouseEvent& click) {
    // Tested first, so an ordinary click returns before the user is looked up.
    if (!click.ctrlKey || !click.altKey) return nullptr;
    if (!features::on(features::administration)) return nullptr;
    auto users = Contexts::available(contexts::User);
    auto user = users ? users->as<IUserHost>().authUser() : nullptr;
    // Either privilege admits both requests; Shift alone decides which one is returned.
    if (!user || !(user->hasPrivilege(Text("EDIT_OBJECTS")) || user->hasPrivilege(Text("SHOW_DEBUG_INFO"))))
        return nullptr;
    return click.shiftKey ? ShopAdminEvent::OPEN_PRODUCT_EDITOR : ShopAdminEvent::OPEN_PRODUCT_INFO;
}

}  // namespace kalvo
