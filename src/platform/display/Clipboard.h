#pragma once

#include <memory>

#include "platform/value/Runtime.h"
#include "platform/value/Text.h"

namespace kalvo::platform {

// The clipboard as plain text. A desktop window installs the system's in the runtime; until
// then one held in memory serves the runtime's text fields.
class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual Text text() { return text_; }
    virtual void setText(const Text& t) { text_ = t; }

    // The runtime's clipboard; null without a runtime.
    static Clipboard* current() {
        Runtime* rt = Runtime::currentOrNull();
        if (!rt) return nullptr;
        return &rt->lazy<Clipboard>([] { return std::make_shared<Clipboard>(); });
    }

private:
    Text text_ = Text("");
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::Clipboard;
}  // namespace kalvo
