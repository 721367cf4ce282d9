#pragma once

#include "platform/remoting/AbstractConsumer.h"

namespace kalvo::platform {

// A subscriber to one subtopic (or to the whole destination) with an optional selector.
class Consumer : public AbstractConsumer {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const Text& subtopic() const { return subtopic_; }
    // Takes effect with the next subscribe.
    void setSubtopic(Text subtopic) { subtopic_ = std::move(subtopic); }
    const Text& selector() const { return selector_; }
    void setSelector(Text selector) { selector_ = std::move(selector); }

    void subscribe() override;

private:
    Text subtopic_;
    Text selector_;
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::Consumer;
}  // namespace kalvo
