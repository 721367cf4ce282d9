#pragma once

#include <memory>

#include "callproxy/Contexts.gen.h"
#include "core/hlo/HLOUtil.h"
#include "core/utils/ConverterUtil.h"
#include "support/hlo/HLOStandIns.h"
#include "support/ui/BubbleFixture.h"

namespace kalvo::testing {

// The bubble test stage with the neighbours of functional-item bubbles: the product cache, the
// descriptor pool and the inventory as stand-ins whose data the test hands out, the real utility
// and converter contexts, and the locale texts the bubbles show.
class HLOTest : public BubbleTest {
protected:
    HLOTest() {
        client.context(contexts::HLOFIProductCache, cache);
        client.context(contexts::HLONeedsPool, pool);
        client.context(contexts::FunctionalItemInventory, inventory);
        client.context(contexts::HLOUtil, std::make_shared<HLOUtil>());
        client.context(contexts::ConverterUtil, std::make_shared<ConverterUtil>());
        client.texts("world", {{"reqItems", "Needed:"},
                               {"reqItemsTra", "Hand over:"},
                               {"interactiveTime", "Runs for"},
                               {"hloHelpProgress", "{0} of {1} helps missing"},
                               {"hloClickNow", "Click now!"},
                               {"timeRestriction", "Wait {0}"},
                               {"hloSteps", "{0} of {1} steps"}});
        client.texts("shop", {{"UniqueLimitedItemsItemsLeft", "Still {0} of {1} available and only 1x buyable"},
                              {"UniqueItemBought", "You already own this product."},
                              {"LimitedSoldOut", "This product is no longer available"},
                              {"LimitedItemsItemsLeft", "{0} out of {1} products left"},
                              {"UniqueItemBuyable", "Only 1x buyable"}});
        client.texts("toolbar", {{"timeDay", "d"}, {"timeHour", "h"}, {"timeMinute", "min"}, {"timeSecond", "s"}});
    }

    std::shared_ptr<ProductCacheStandIn> cache = std::make_shared<ProductCacheStandIn>();
    std::shared_ptr<NeedsPoolStandIn> pool = std::make_shared<NeedsPoolStandIn>();
    std::shared_ptr<FunctionalItemsStandIn> inventory = std::make_shared<FunctionalItemsStandIn>();
};

}  // namespace kalvo::testing
