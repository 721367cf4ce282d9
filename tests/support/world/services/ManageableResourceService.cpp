/*
 * Answers prime calls by sending each resource back with a title made from its identifier, and
 * records what was asked. Identifiers a test has left out are missing from the answer but still
 * appear in the record.
 */
#include "support/world/services/ManageableResourceService.h"

#include "platform/value/Coerce.h"
#include "support/world/WorldValues.h"

namespace kalvo::testing {

namespace {

// Gives a class name only for objects that arrived as UnknownAliasObject; others yield the empty
// string.
std::string aliasOf(const Value& object) {
    if (auto unknown = object.as<UnknownAliasObject>()) return unknown->alias().str();
    return {};
}

}  // namespace

ManageableResourceService::ManageableResourceService(TestWorld& world) {
    world.setHandler(destination, "prime", [this](const WorldCall& call) {
        std::lock_guard lock(mutex_);
        Prime prime;
        if (!call.arguments.empty()) prime.primeType = textOf(memberOf(call.arguments[0], "val"));
        auto answer = std::make_shared<platform::ArrayCollection>();
        for (const Value& resource : call.arguments.size() > 1 ? itemsOf(call.arguments[1]) : ValueList{}) {
            const std::string id = textOf(memberOf(resource, "identifier"));
            // Recorded before the left-out check, so primes() shows each identifier requested, not
            // just those answered.
            prime.identifiers.push_back(id);
            if (leftOut_.count(id)) continue;
            std::string alias = aliasOf(resource);
            // A resource without an alias is answered as a product tag.
            if (alias.empty()) alias = "com.kalvo.domain.ProductTag";
            // The resource comes back with its identifier as it arrived, its title, and the rest of
            // what was sent (a tag keeps its label and picture).
            std::vector<std::pair<std::string, Value>> rest;
            // Identifier and title are skipped because they are set anew below; copying them too
            // would supply each of them twice.
            if (auto sent = resource.as<UnknownAliasObject>())
                for (const auto& name : sent->sealedNames())
                    if (name != "identifier" && name != "title") rest.emplace_back(name.str(), sent->get(name.view()));
            answer->addItem(withMembers(
                typedObject(alias, {{"identifier", Value(Text(id))}, {"title", Value(Text("title of " + id))}}),
                std::move(rest)));
        }
        // Stored once per call, even when no resources were sent.
        primes_.push_back(std::move(prime));
        return WorldReply::ok(Value(answer));
    });
}

// Affects later prime calls only; there is no way here to put an identifier back.
void ManageableResourceService::leaveOut(const std::string& identifier) {
    std::lock_guard lock(mutex_);
    leftOut_.insert(identifier);
}

std::vector<ManageableResourceService::Prime> ManageableResourceService::primes() const {
    std::lock_guard lock(mutex_);
    return primes_;
}

}  // namespace kalvo::testing
