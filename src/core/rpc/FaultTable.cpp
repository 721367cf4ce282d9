/*
 * Classifies a fault of a remote call by matching its code, and for some rows its fault string,
 * against one constant table read from the top. The first row that holds supplies the action and
 * any error code; carrying them out is left to the caller. The matchers are plain string scans
 * without shared state, so the same fault gives the same row each time. Two of the scans are also
 * offered on their own, one recognising a forgotten message client and one extracting a host from
 * a security error's detail.
 */
#include "core/rpc/FaultTable.h"

#include <array>
#include <cctype>
#include <string>

namespace kalvo {

namespace {

using Action = FaultTable::Action;
using Match = FaultTable::Match;
using Row = FaultTable::Row;

// The cast matters: std::isalnum has undefined behaviour for a negative char, which bytes above
// 127 can be.
bool isWordChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// The prefix is 23 characters long, its trailing space included; a shorter fault string yields a
// shorter substr and simply does not match.
bool noDestination(const platform::Fault& f) {
    return f.faultString.view().substr(0, 23) == "No destination with id ";
}

bool unregisteredClient(const platform::Fault& f) {
    return FaultTable::namesUnregisteredClient(f.faultString.view());
}

bool invalidSession(const platform::Fault& f) {
    return f.faultString == "There was an unhandled failure on the server. The FlexSession is invalid." ||
           f.faultString == "The FlexClient is invalid.";
}

// "Fatal.Kicked" has the kind "Fatal". A code without a dot is its own kind, because find then
// gives npos and substr keeps the whole text.
bool isKindOf(const platform::Fault& f, std::string_view kind) {
    std::string_view code = f.faultCode.view();
    return code.substr(0, code.find('.')) == kind;
}

// Order decides here. "Fatal.Blocked" must stand above the kind "Fatal", and a conditional row
// above the unconditional one with the same text, or it would never be reached. The last row must
// stay unconditional, since find() falls back on it.
constexpr std::array kRows{
    // Whole codes.
    Row{Match::Code, "IllegalState.ServiceTemporarilyUnavailable", nullptr, Action::TemporarilyUnavailable},
    Row{Match::Code, "Client.Error.DeliveryInDoubt", nullptr, Action::DeliveryInDoubt},
    Row{Match::Code, "Call.Failed", nullptr, Action::StrategyWithFailOver},
    Row{Match::Code, "Client.Error.MessageSend", nullptr, Action::MessageSend},
    Row{Match::Code, "Channel.Call.Failed", nullptr, Action::ChannelCallFailed},
    Row{Match::Code, "Channel.Authentication.Error", nullptr, Action::ResponderThenFatal, 11},
    Row{Match::Code, "Server.Processing", noDestination, Action::NoDestination},
    Row{Match::Code, "Fatal.Blocked", nullptr, Action::FatalThenResponder, 9},
    Row{Match::Code, "Fatal.Kicked", nullptr, Action::FatalThenResponder, 25, true},
    Row{Match::Code, "Fatal.AuthenticationFailed", nullptr, Action::ResponderThenFatal, 12},
    Row{Match::Code, "Fatal.NotLoggedIn", nullptr, Action::ResponderThenFatal, 13},
    Row{Match::Code, "Fatal.Unknown", nullptr, Action::ResponderThenFatal, 21},
    Row{Match::Code, "Fatal.WrongSignature", nullptr, Action::FatalThenResponder, 34},
    Row{Match::Code, "Warning.VideoScreenNotConnected", nullptr, Action::Responder},
    Row{Match::Code, "Warning.QuizNotConnected", nullptr, Action::Responder},
    // Kinds.
    Row{Match::Kind, "Fatal", nullptr, Action::ResponderThenFatal, 21},
    Row{Match::Kind, "IllegalState", nullptr, Action::Responder},
    Row{Match::Kind, "IllegalArgument", nullptr, Action::Responder},
    Row{Match::Kind, "FormError", nullptr, Action::Responder},
    Row{Match::Kind, "Warning", unregisteredClient, Action::Nothing},
    Row{Match::Kind, "Warning", nullptr, Action::Responder},
    // Every other kind.
    Row{Match::Any, "", invalidSession, Action::FatalOnly, 22},
    Row{Match::Any, "", nullptr, Action::Responder},
};

}  // namespace

std::span<const Row> FaultTable::rows() {
    return kRows;
}

const Row& FaultTable::find(const platform::Fault& fault) {
    for (const Row& row : kRows) {
        const bool codeHolds = row.match == Match::Any || (row.match == Match::Code && fault.faultCode == row.text) ||
                               (row.match == Match::Kind && isKindOf(fault, row.text));
        // A row whose condition fails does not end the search: "Server.Processing" with another
        // fault string goes on down to the Any rows.
        if (codeHolds && (!row.condition || row.condition(fault))) return row;
    }
    return kRows.back();
}

bool FaultTable::namesUnregisteredClient(std::string_view s) {
    constexpr std::string_view head = "Client ", tail = " not registered.";
    // After a failed attempt the search resumes one character further on, so a later "Client " in
    // the same string still gets its chance.
    for (std::size_t at = s.find(head); at != std::string_view::npos; at = s.find(head, at + 1)) {
        std::size_t i = at + head.size();
        bool ok = true;
        for (int run = 0; run < 5 && ok; ++run) {
            while (i < s.size() && isWordChar(s[i])) ++i;
            // A "-" is required after each of the first four runs and not after the fifth. "Client
            // A1-B2--D4-E5 not registered." matches, its third run being empty; with three dashes
            // it does not.
            if (run < 4) {
                if (i < s.size() && s[i] == '-')
                    ++i;
                else
                    ok = false;
            }
        }
        if (ok && s.substr(i, tail.size()) == tail) return true;
    }
    return false;
}

std::string FaultTable::securityErrorHost(std::string_view d) {
    constexpr std::string_view head = "Channel.Security.Error error Error #2048 url: 'http://";
    constexpr std::string_view tail = ".com/kalvo-services/messagebroker/amf'";
    for (std::size_t at = d.find(head); at != std::string_view::npos; at = d.find(head, at + 1)) {
        std::size_t i = at + head.size();
        const std::size_t start = i;
        bool ok = true;
        // The first label takes word characters alone, the second and third may hold "-" too.
        // Unlike the runs above, a label must not be empty.
        for (int label = 0; label < 3 && ok; ++label) {
            const std::size_t from = i;
            while (i < d.size() && (isWordChar(d[i]) || (label > 0 && d[i] == '-'))) ++i;
            ok = i > from;
            if (ok && label < 2) {
                if (i < d.size() && d[i] == '.')
                    ++i;
                else
                    ok = false;
            }
        }
        // With labels a1, b-2 and c3 the result is "a1.b-2.c3"; the ".com" belongs to the tail and
        // is left out.
        if (ok && d.substr(i, tail.size()) == tail) return std::string(d.substr(start, i - start));
    }
    return {};
}

}  // namespace kalvo
