#pragma once

namespace kalvo {

namespace platform {
class MouseEvent;
}

// What an administrator's click on a product asks for: Ctrl+Alt its information
// (ShopAdminEvent::OPEN_PRODUCT_INFO), with Shift its editor (OPEN_PRODUCT_EDITOR); null for any
// other click, and for everyone without EDIT_OBJECTS or SHOW_DEBUG_INFO or while the feature
// "administration" is off.
const char* shopAdminRequestOf(const platform::MouseEvent& click);

}  // namespace kalvo
