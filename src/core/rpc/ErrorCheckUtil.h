/*
 * Matches a fault by exact code or by a case-sensitive piece of its detail text, looking at the
 * fault itself before its root cause.
 */
#pragma once

#include "platform/remoting/FaultEvent.h"

namespace kalvo {

// Recognises the broker's report that one client holds two sessions.
struct ErrorCheckUtil {
    static bool isDuplicateSessionError(const Text& code, const Text& detail) {
        return code == "Server.Processing.DuplicateSessionDetected" ||
               (!detail.isNull() && detail.view().find("duplicate HTTP-based FlexSessions") != std::string_view::npos);
    }
    static bool isDuplicateSessionFault(const platform::Fault& fault) {
        if (isDuplicateSessionError(fault.faultCode, fault.faultDetail)) return true;
        // Only one level down is searched; a root cause that is no Fault gives null and the answer
        // is false.
        auto root = fault.rootCause.as<platform::Fault>();
        return root && isDuplicateSessionError(root->faultCode, root->faultDetail);
    }
};

}  // namespace kalvo
