#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/remoting/Fault.h"

namespace kalvo {

// What the remote-call manager does with the fault of an interceptable call, by its code. The
// rows are tried from the top; rows of whole codes come before rows of kinds (the text up to
// the first "."), and a row may also ask something of the fault string.
class FaultTable {
public:
    enum class Action {
        TemporarilyUnavailable,  // count; the responder at the third, else the fault strategy
        DeliveryInDoubt,         // mobile: as TemporarilyUnavailable; elsewhere nothing at all
        StrategyWithFailOver,    // the fault strategy with forced fail-over
        MessageSend,             // maybe the policy file; then as ChannelCallFailed
        ChannelCallFailed,       // the responder and, in some cases, a server log entry
        NoDestination,           // forget the remote object and issue the call again
        ResponderThenFatal,      // the responder; then the code unless the default was prevented
        FatalThenResponder,      // the code; then the responder
        Responder,
        Nothing,
        FatalOnly,  // the code; the responder is not called
    };
    enum class Match { Code, Kind, Any };

    struct Row {
        Match match;
        std::string_view text;                      // the code or the kind; unused for Any
        bool (*condition)(const platform::Fault&);  // null: always
        Action action;
        int32_t errorCode = 0;
        bool extendedDataAsData = false;  // the fault message's extended data goes with the code
    };

    static std::span<const Row> rows();
    // The first row that holds for the fault (the last row holds for every fault).
    static const Row& find(const platform::Fault& fault);

    // A fault string naming a message client the server no longer knows: "Client ", five runs
    // (each possibly empty) of letters, digits or underscores joined by "-", " not registered.".
    static bool namesUnregisteredClient(std::string_view faultString);
    // The three host labels of a channel security error of the broker endpoint in the detail,
    // joined by "."; empty when the detail reports none.
    static std::string securityErrorHost(std::string_view faultDetail);
};

}  // namespace kalvo
