#pragma once

#include <cstddef>
#include <string_view>
#include <unordered_map>

#include "platform/value/Object.h"

namespace kalvo::platform {

// Adds members in arrival order; a name that comes twice keeps its place and takes the later
// value. Large member lists are indexed, so hostile input with many names is not quadratic.
class MemberAdder {
public:
    explicit MemberAdder(MemberBag& bag) : bag_(bag) {}
    void add(const Text& name, Value v) {
        auto& entries = bag_.entries();
        if (!indexed_ && entries.size() >= kIndexFrom) {
            for (std::size_t i = 0; i < entries.size(); ++i) index_.try_emplace(entries[i].first.view(), i);
            indexed_ = true;
        }
        if (indexed_) {
            auto [it, inserted] = index_.try_emplace(name.view(), entries.size());
            if (!inserted) {
                entries[it->second].second = std::move(v);
                return;
            }
            bag_.append(name, std::move(v));
            return;
        }
        for (auto& e : entries) {
            if (e.first.view() == name.view()) {
                e.second = std::move(v);
                return;
            }
        }
        bag_.append(name, std::move(v));
    }

private:
    static constexpr std::size_t kIndexFrom = 16;
    MemberBag& bag_;
    std::unordered_map<std::string_view, std::size_t> index_;
    bool indexed_ = false;
};

}  // namespace kalvo::platform
