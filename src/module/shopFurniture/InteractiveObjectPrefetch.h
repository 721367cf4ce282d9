#pragma once

#include "platform/value/Value.h"

namespace kalvo {

// Fetches ahead what the bubbles of the interactive objects among a page's items need: the
// products into the product cache and their descriptors into the needs pool, each in one call
// and in page order; nothing when the page has none. Items are products or owned items (whose
// product is tested).
void prefetchInteractiveObjects(const ValueList& items);

}  // namespace kalvo
