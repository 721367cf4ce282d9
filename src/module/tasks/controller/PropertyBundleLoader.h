#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/value/Object.h"

namespace kalvo {

// Ensures a list of property bundles through "com.kalvo::PropertyManager" and calls its callback
// once, when every bundle has loaded or failed. A bundle that fails is logged and counts as
// loaded. The loader keeps itself alive while bundles are outstanding.
class PropertyBundleLoader : public Object {
public:
    static constexpr const char* kFaultCode = "IllegalState.PropertyLoadError";
    static constexpr const char* kShortMessage = "Error while loading property bundle";

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // Starts loading; the callback may run before this returns when nothing has to wait.
    static std::shared_ptr<PropertyBundleLoader> load(std::vector<std::string> bundles, std::function<void()> done);

private:
    void start();
    void completed(const std::string& bundle);
    void failed(const std::string& bundle, const Value& fault);

    std::vector<std::string> waiting_;
    std::function<void()> done_;
    std::shared_ptr<PropertyBundleLoader> self_;
};

}  // namespace kalvo
