#pragma once

#include "platform/value/Value.h"

namespace kalvo {

// Settings of the remote-call layer, one set per runtime; the host sets them before start-up
// creates the remote-call manager, which reads them when it builds its channels.
class RPCSettings {
public:
    static RPCSettings& getInstance();  // of the current runtime, made on first use

    // The operator's domain word: a broker host is one of the operator's when a label is
    // followed by "." and this word (or ".dev." and it); that label is the server's id.
    Text operatorDomainWord{"kalvo"};
};

}  // namespace kalvo
