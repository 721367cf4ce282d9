#pragma once

#include <memory>

#include "platform/value/Object.h"
#include "runtime/logging/IKalvoLogger.h"

namespace kalvo {

// The client's logger as a clip receives it: an untyped object whose functions "log",
// "debug" ... "fatalWithFault" and value "category" the clip finds by name.
class ClipLoggerObject : public Object {
public:
    explicit ClipLoggerObject(std::shared_ptr<IKalvoLogger> logger);

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::shared_ptr<IKalvoLogger>& logger() const { return logger_; }

private:
    std::shared_ptr<IKalvoLogger> logger_;
};

}  // namespace kalvo
