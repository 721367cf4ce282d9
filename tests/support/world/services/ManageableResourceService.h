#pragma once

#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "support/world/TestWorld.h"

namespace kalvo::testing {

// "ManageableResourceService": "prime" (prime type, resources) answers a list collection with one
// resource per resource sent, in order, of the class the request named (the first resource's
// alias, "com.kalvo.domain.ProductTag" when it has none), carrying its identifier, the title
// "title of " followed by it, and the other members it was sent with. Identifiers put on
// leaveOut are not answered. Each call is recorded: the prime type's value and the identifiers as
// they arrived. Faults and holds by call number go through TestWorld::script.
class ManageableResourceService {
public:
    static constexpr const char* destination = "ManageableResourceService";

    struct Prime {
        std::string primeType;
        std::vector<std::string> identifiers;
        bool operator==(const Prime&) const = default;
    };

    explicit ManageableResourceService(TestWorld& world);

    void leaveOut(const std::string& identifier);
    std::vector<Prime> primes() const;

private:
    mutable std::mutex mutex_;
    std::set<std::string> leftOut_;
    std::vector<Prime> primes_;
};

}  // namespace kalvo::testing
