#pragma once

#include <memory>
#include <vector>

#include "callproxy/CallLog.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo::testing {

// A member of the given name that answers interface I by recording every call in a shared log
// ("operation args"), answering from the log's script or the default.
template <class I>
class RecordingMember : public ControllerMediator, public Recording<I> {
public:
    RecordingMember(const char* name, std::shared_ptr<CallLog> log) : Recording<I>(std::move(log)), name_(name) {}
    Text getMediatorName() const override { return Text(name_); }
    void initialize() override {}
    void dispose() override {}
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&I::desc}; }

private:
    const char* name_;
};

}  // namespace kalvo::testing
