#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <unordered_map>

#include "platform/value/Object.h"

namespace kalvo::platform {

// Adds members in arrival order; a name that comes twice keeps its place and takes the later
// value. Large member lists are indexed, so hostile input with many names is not quadratic.
class MemberAdder {
public:
    explicit MemberAdder(MemberBag& bag) : bag_(bag) {}
    void add(Text name, Value&& v) {
        auto& entries = bag_.entries();
        if (index_ || entries.size() >= kIndexFrom) [[unlikely]]
            return addIndexed(std::move(name), std::move(v));
        for (auto& e : entries) {
            // Names read from one table are often the same text: identity answers first.
            if (e.first.sameAs(name) || e.first.view() == name.view()) {
                e.second = std::move(v);
                return;
            }
        }
        bag_.append(std::move(name), std::move(v));
    }

private:
    [[gnu::noinline]] void addIndexed(Text name, Value&& v) {
        auto& entries = bag_.entries();
        if (!index_) {
            index_ = std::make_unique<std::unordered_map<std::string_view, std::size_t>>();
            for (std::size_t i = 0; i < entries.size(); ++i) index_->try_emplace(entries[i].first.view(), i);
        }
        auto [it, inserted] = index_->try_emplace(name.view(), entries.size());
        if (!inserted) {
            entries[it->second].second = std::move(v);
            return;
        }
        bag_.append(std::move(name), std::move(v));
    }

    static constexpr std::size_t kIndexFrom = 16;
    MemberBag& bag_;
    // Made only for long member lists: most objects have a few members.
    std::unique_ptr<std::unordered_map<std::string_view, std::size_t>> index_;
};

}  // namespace kalvo::platform
