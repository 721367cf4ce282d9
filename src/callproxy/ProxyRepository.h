#pragma once

#include <functional>
#include <memory>

#include "callproxy/CallProxy.h"
#include "callproxy/GeneratedCallProxy.h"  // declared here before; includers still rely on that

namespace kalvo {

// Holds the class from which every context makes its call proxy.
class ProxyRepository {
public:
    using ProxyClass = std::function<std::shared_ptr<CallProxy>(std::shared_ptr<IContextFacade>)>;
    // The most arguments a class can be made with reflectively.
    static constexpr std::size_t kMaxReflectiveArguments = 10;

    explicit ProxyRepository(ProxyClass proxyClass);
    ~ProxyRepository();
    ProxyRepository(const ProxyRepository&) = delete;
    ProxyRepository& operator=(const ProxyRepository&) = delete;

    static ProxyRepository& getInstance();
    const ProxyClass& getGeneratedProxy() const { return class_; }
    std::shared_ptr<CallProxy> makeProxy(std::shared_ptr<IContextFacade> facade) const {
        return class_(std::move(facade));
    }
    // Makes an instance from an argument list (the facade); the count must fit the constructor.
    std::shared_ptr<CallProxy> create(Args arguments) const;

private:
    ProxyClass class_;
};

}  // namespace kalvo
