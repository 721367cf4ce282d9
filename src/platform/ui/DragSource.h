#pragma once

#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/value/Object.h"
#include "platform/value/Value.h"

namespace kalvo::platform {

// The data a drag carries, each piece under a format name; a drop target reads the format it
// understands. Adding a format again replaces its data.
class DragSource : public Object {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    void addData(Value data, Text format);
    bool hasFormat(std::string_view format) const;
    // Undefined for a format the source does not carry.
    Value dataForFormat(std::string_view format) const;
    // In the order they were first added.
    std::vector<Text> formats() const;

private:
    std::vector<std::pair<Text, Value>> data_;
};

using DragSourcePtr = std::shared_ptr<DragSource>;

}  // namespace kalvo::platform

namespace kalvo {
using platform::DragSource;
using platform::DragSourcePtr;
}  // namespace kalvo
