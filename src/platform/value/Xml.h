#pragma once

#include "platform/value/Object.h"

namespace kalvo::platform {

// An E4X XML value, kept as its text: the client reads and writes it, it does not query it.
class Xml : public Object {
public:
    explicit Xml(Text text = Text("")) : text_(std::move(text)) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    const Text& text() const { return text_; }
    void setText(Text t) { text_ = std::move(t); }
    Text toString() const override { return text_; }

private:
    Text text_;
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::Xml;
}  // namespace kalvo
