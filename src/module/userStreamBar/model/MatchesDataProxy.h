#pragma once

#include <memory>
#include <string_view>

#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

class FriendListDataMutable;
class MatchesDataMutable;
class UserStreamBarSubViewDescriptorMutable;

// The member "MatchesDataProxy": the matches' pool and shown list and the sub-view's descriptor
// (10 rows by default), made at its start and dropped at its end.
class MatchesDataProxy : public Proxy {
public:
    static constexpr std::string_view NAME = "MatchesDataProxy";

    MatchesDataProxy();
    ~MatchesDataProxy() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getProxyName() const override { return Text(NAME); }
    void initialize() override;
    void dispose() override;

    const std::shared_ptr<UserStreamBarSubViewDescriptorMutable>& description() const { return description_; }
    const std::shared_ptr<MatchesDataMutable>& data() const { return data_; }

private:
    std::shared_ptr<UserStreamBarSubViewDescriptorMutable> description_;
    std::shared_ptr<MatchesDataMutable> data_;
};

// The member "FriendListDataProxy": the friends sub-view's data and descriptor.
class FriendListDataProxy : public Proxy {
public:
    static constexpr std::string_view NAME = "FriendListDataProxy";

    FriendListDataProxy();
    ~FriendListDataProxy() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getProxyName() const override { return Text(NAME); }
    void initialize() override;
    void dispose() override;

    const std::shared_ptr<UserStreamBarSubViewDescriptorMutable>& description() const { return description_; }
    const std::shared_ptr<FriendListDataMutable>& data() const { return data_; }

private:
    std::shared_ptr<UserStreamBarSubViewDescriptorMutable> description_;
    std::shared_ptr<FriendListDataMutable> data_;
};

}  // namespace kalvo
