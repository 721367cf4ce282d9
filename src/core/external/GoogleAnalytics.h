#pragma once

#include <memory>

#include "callproxy/interfaces/social/Social.gen.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

// Where analytics events end up. No analytics service is reachable from this client, so the
// one it ships with drops them; another build (or a test) gives a sink that sends or records.
class AnalyticsEventSink {
public:
    virtual ~AnalyticsEventSink() = default;
    // label and value may be null.
    virtual void logEvent(const Text& category, const Text& action, const Text& label, const Text& value) = 0;
};

class DroppingAnalyticsEventSink : public AnalyticsEventSink {
public:
    void logEvent(const Text&, const Text&, const Text&, const Text&) override {}
};

// The member "GoogleAnalytics" of "com.google::Analytics": hands every event to its sink.
// Callers rely on nothing coming back, so a failing sink is only traced.
class GoogleAnalytics : public Mediator, public IGoogleAnalytics {
public:
    static constexpr const char* NAME = "GoogleAnalytics";

    explicit GoogleAnalytics(std::shared_ptr<AnalyticsEventSink> sink = nullptr);

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getMediatorName() const override { return Text(NAME); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IGoogleAnalytics::desc}; }
    void initialize() override {}
    void dispose() override {}

    void logEvent(Text category, Text action, Text label = Text(), Text value = Text()) override;

    void setSink(std::shared_ptr<AnalyticsEventSink> sink);
    const std::shared_ptr<AnalyticsEventSink>& sink() const { return sink_; }

private:
    std::shared_ptr<AnalyticsEventSink> sink_;
};

}  // namespace kalvo
