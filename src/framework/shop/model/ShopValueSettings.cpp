#include "framework/shop/model/ShopValueSettings.h"

#include "platform/value/PerRuntime.h"

namespace kalvo {

ShopValueSettings& ShopValueSettings::current() {
    return platform::perRuntime<ShopValueSettings>();
}

}  // namespace kalvo
