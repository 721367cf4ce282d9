#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "domain/WorldServices.gen.h"
#include "platform/log/Log.h"
#include "platform/value/ItemPendingError.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

// The generic resolver of a room object's server-managed resource (named under "id" in the
// object's properties): fetches it through the manageable-resource cache and hands out its
// localized attributes. While the cache context or the resource is not there yet, getResources
// throws one pending-data error (from the pool) through which every waiting caller is answered,
// in the order they asked; the error then goes back to the pool.
class WorldGenericResourceResolveMediator : public ControllerMediator, public virtual IWorldGenericResourceResolver {
public:
    static constexpr std::string_view NAME = "WorldGenericResourceResolveMediator";
    static constexpr std::string_view CACHE = contexts::ManageabaleResourceCache;
    static constexpr std::string_view PRIME_FAULT_CODE = "0";

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getMediatorName() const override { return Text(NAME); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override {
        return {&IWorldGenericResourceResolver::desc};
    }
    void initialize() override;
    void dispose() override;

    std::shared_ptr<ClassObject> resourceClass() override;
    std::shared_ptr<PrimeType> primeType() override;
    // The resource the cache last answered at once, or none.
    Value resources() override;
    std::shared_ptr<Object> getResources(std::shared_ptr<Object> localesMap = nullptr) override;

    const Text& identifier() const { return identifier_; }
    void setIdentifier(Text value) { identifier_ = std::move(value); }

protected:
    virtual const ClassInfo& resourceClassInfo() const;
    virtual std::shared_ptr<PrimeType> primeTypeValue() const;
    const std::shared_ptr<GenericManageableResource>& resource() const { return resources_; }

private:
    const Logger& log() const;
    void cacheResolved(const std::vector<Value>& proxies);
    void cacheArrived(std::shared_ptr<CallProxy> cache);
    void cacheAnswered(bool ok, const Value& answer);
    // Hands every waiting caller the result (or the fault) and returns the error to the pool.
    void answerWaiting(const Value& payload, bool ok);

    Text identifier_;
    std::shared_ptr<CallProxy> cache_;
    std::shared_ptr<GenericManageableResource> resources_;
    std::shared_ptr<GenericManageableResource> waitingRequest_;
    std::optional<ItemPendingError> pending_;
    bool disposed_ = false;
};

// A result event carrying value, and a fault event with code and text: what pending-data
// responders receive.
Value resolverResult(Value value);
Value resolverFault(const Text& code, const Text& text);

}  // namespace kalvo
