#include <gtest/gtest.h>

#include <memory>

#include "core/shop/ProductHost.h"
#include "platform/value/Runtime.h"

namespace kalvo {
namespace {

class NoRpc : public IRPCManager::Unbuilt {};

TEST(ProductHost, OnePerRuntimeConfiguredOnceAndAnnouncingLanguageChanges) {
    Runtime runtime;
    ProductHost& host = ProductHost::getInstance();
    EXPECT_EQ(&ProductHost::getInstance(), &host);

    auto rpc = std::make_shared<NoRpc>();
    auto stage = std::make_shared<Stage>();
    host.configure(rpc, stage);
    EXPECT_EQ(host.rpcManager(), rpc);
    EXPECT_EQ(host.stage(), stage);

    int heard = 0;
    auto sub = host.addEventListener(Text("languageChanged"), [&](Event&) { ++heard; });
    host.changeLanguage();
    host.changeLanguage();
    EXPECT_EQ(heard, 2);

    Runtime second;
    EXPECT_NE(&ProductHost::getInstance(), &host);
}

}  // namespace
}  // namespace kalvo
