#pragma once

#include <memory>
#include <string_view>
#include <unordered_map>

#include "platform/value/Object.h"

namespace kalvo::platform {

// The texts and other values of one bundle name in one locale ("de_DE", "toolbar"), by key.
class ResourceBundle : public Object {
public:
    ResourceBundle(Text locale, Text bundleName) : locale_(std::move(locale)), bundleName_(std::move(bundleName)) {}

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const Text& locale() const { return locale_; }
    const Text& bundleName() const { return bundleName_; }
    // Null when the bundle has no such key.
    const Value* find(std::string_view key) const;
    void set(Text key, Value value) { content_[std::move(key)] = std::move(value); }
    std::size_t size() const { return content_.size(); }

    void forEachOwnChild(const std::function<void(const Value&)>& visit) const override;
    void unlink() override;

private:
    Text locale_;
    Text bundleName_;
    std::unordered_map<Text, Value> content_;
};

using ResourceBundlePtr = std::shared_ptr<ResourceBundle>;

}  // namespace kalvo::platform

namespace kalvo {
using platform::ResourceBundle;
using platform::ResourceBundlePtr;
}  // namespace kalvo
