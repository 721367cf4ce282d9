/*
 * Gives a test a client runtime of its own and small members that run the test's callbacks. The
 * fixture builds the launch parameters, then the proxy repository, then the facade, and ends the
 * facade before the repository. Tests fill the parameters' map, reach contexts through manager(),
 * and hand in mediators and proxies whose initialize and dispose run a function the test may set.
 */
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "callproxy/CallProxy.h"
#include "callproxy/GeneratedCallProxy.h"
#include "callproxy/ProxyRepository.h"
#include "platform/log/Log.h"
#include "platform/value/Runtime.h"
#include "runtime/context/ContextManager.h"
#include "runtime/context/Contexts.h"
#include "runtime/mvc/ControllerMediator.h"
#include "runtime/mvc/KalvoFacade.h"

namespace kalvo::testing {

// The map is read at each call, so a value set after the facade was built reaches later lookups; a
// missing name answers a default Text.
class MapParameters : public ILaunchParameters {
public:
    std::map<std::string, std::string> values;
    Text parameter(std::string_view name) const override {
        auto it = values.find(std::string(name));
        return it == values.end() ? Text() : Text(it->second);
    }
};

// A fresh client runtime per test: the proxy class, the client facade and its registries,
// and a capture of the developer trace.
class CoreTest : public ::testing::Test {
protected:
    CoreTest() {
        parameters = std::make_shared<MapParameters>();
        repository = std::make_unique<ProxyRepository>(&GeneratedCallProxy::make);
        facade = std::make_unique<KalvoFacade>(parameters, Value(), 0);
        // Subscribed last, so traces from building the facade are not collected.
        traceSub = Log::instance().onTrace([this](const Text& t) { traces.push_back(t.str()); });
    }
    ~CoreTest() override {
        // Ends first because its handler writes to traces through this; the facade then goes while
        // the repository still exists.
        traceSub.reset();
        facade.reset();
        repository.reset();
    }

    ContextManager& manager() { return facade->getContextManager(); }

    // Declared first, so it is destroyed after every other member.
    Runtime runtime;
    std::shared_ptr<MapParameters> parameters;
    std::unique_ptr<ProxyRepository> repository;
    std::unique_ptr<KalvoFacade> facade;
    std::vector<std::string> traces;
    Subscription traceSub;
};

// A mediator built from callbacks, for tests that need members with a few lines of behaviour.
class LambdaMediator : public ControllerMediator {
public:
    LambdaMediator(Text name, std::vector<const InterfaceDesc*> interests)
        : name_(std::move(name)), interests_(std::move(interests)) {}
    Text getMediatorName() const override { return name_; }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return interests_; }
    void initialize() override {
        // Calling an unset std::function would throw, hence the test.
        if (onInitialize) onInitialize();
    }
    void dispose() override {
        if (onDispose) onDispose();
    }
    std::function<void()> onInitialize;
    std::function<void()> onDispose;

private:
    Text name_;
    std::vector<const InterfaceDesc*> interests_;
};

class NamedProxy : public Proxy {
public:
    explicit NamedProxy(Text name) : name_(std::move(name)) {}
    Text getProxyName() const override { return name_; }
    void initialize() override {
        if (onInitialize) onInitialize();
    }
    void dispose() override {
        if (onDispose) onDispose();
    }
    std::function<void()> onInitialize;
    std::function<void()> onDispose;

private:
    Text name_;
};

}  // namespace kalvo::testing
