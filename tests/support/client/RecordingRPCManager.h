/*
 * Appends each remote call to one vector in the order made, whichever of the two entry points it
 * came through. Nothing is sent and no responder is answered here: a test takes the responder from
 * the record and answers it when it chooses.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "domain/services/IKalvoRPCManager.h"

namespace kalvo::testing {

// A remote-call manager that only records what the stubs hand it.
class RecordingRPCManager : public IKalvoRPCManager {
public:
    struct Call {
        std::string destination;
        std::string operation;
        std::shared_ptr<IResponder> responder;
        ValueList args;
        // True for callRemoteMethod, false for callRemoteMethodUninterceptable; otherwise both
        // record alike.
        bool interceptable;
    };
    std::vector<Call> calls;

    void callRemoteMethod(Text destination, Text operation, std::shared_ptr<IResponder> responder, Args args) override {
        calls.push_back({destination.str(), operation.str(), std::move(responder), {args.begin(), args.end()}, true});
    }
    void callRemoteMethodUninterceptable(Text destination, Text operation, std::shared_ptr<IResponder> responder,
                                         Args args) override {
        calls.push_back({destination.str(), operation.str(), std::move(responder), {args.begin(), args.end()}, false});
    }
};

}  // namespace kalvo::testing
