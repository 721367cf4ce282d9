#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "support/world/TestWorld.h"

namespace kalvo::testing {

// The product lookup of "ShopService": "getProductsBySku" answers, in the order asked, a product
// for each SKU known here, whose implementation reference names the repository uri given; SKUs
// without one are left out. A request can be held until TestWorld::release(key).
class ShopProductsService {
public:
    explicit ShopProductsService(TestWorld& world);

    void setProductUri(const std::string& sku, const std::string& uri);
    // Requests arriving from now on wait for release(key).
    void holdRequests(const std::string& key);
    // The SKUs of every request, in order of arrival.
    std::vector<std::vector<std::string>> requests() const;

private:
    mutable std::mutex mutex_;
    std::map<std::string, std::string> uris_;
    std::string holdKey_;
    std::vector<std::vector<std::string>> requests_;
};

}  // namespace kalvo::testing
