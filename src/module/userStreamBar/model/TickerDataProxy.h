#pragma once

#include <memory>
#include <string_view>

#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

namespace platform {
class ListCollectionView;
}
class UserStreamBarSubViewDescriptor;
class UserStreamBarSubViewDescriptorMutable;

// The member "TickerDataProxy": the ticker's rows (sorted and filtered by the controller) and
// its sub-view descriptor, made at its start and dropped at its end.
class TickerDataProxy : public Proxy {
public:
    static constexpr std::string_view NAME = "TickerDataProxy";

    TickerDataProxy();
    ~TickerDataProxy() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getProxyName() const override { return Text(NAME); }
    void initialize() override;
    void dispose() override;

    std::shared_ptr<UserStreamBarSubViewDescriptor> description() const;
    const std::shared_ptr<platform::ListCollectionView>& tickerCollection() const { return tickerCollection_; }

private:
    std::shared_ptr<UserStreamBarSubViewDescriptorMutable> description_;
    std::shared_ptr<platform::ListCollectionView> tickerCollection_;
};

}  // namespace kalvo
