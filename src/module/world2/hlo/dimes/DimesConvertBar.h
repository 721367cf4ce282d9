#pragma once

#include <cstdint>

#include "platform/ui/UIComponent.h"

namespace kalvo {

// One choice of an exchange or bundle window: the amount to exchange, or a bundle's price in
// coins and its id. Its "convertDimes" bubbles to the window, naming the bar as target.
class DimesConvertBar : public platform::UIComponent {
public:
    static constexpr const char* CONVERT_DIMES = "convertDimes";

    int32_t coins = 0;
    Text bundleId;

    // Dispatches "convertDimes" from the bar.
    void convert();
};

}  // namespace kalvo
