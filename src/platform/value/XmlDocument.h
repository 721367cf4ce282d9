#pragma once

#include "platform/value/Object.h"

namespace kalvo::platform {

// A legacy XML document, kept as its text.
class XmlDocument : public Object {
public:
    explicit XmlDocument(Text text = Text("")) : text_(std::move(text)) {}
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
using platform::XmlDocument;
}  // namespace kalvo
