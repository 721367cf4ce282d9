// Stand-ins, linked weakly, for the balance, counter and notice parts of the controller that
// UserControllerCounters.cpp and UserControllerNotices.cpp define: their definitions replace
// these, and this file goes once they are in the same tree.
#include "module/user/UserController.h"
#include "platform/value/Error.h"

// A weak definition gives way at link time to an ordinary one of the same function instead of
// clashing with it as a duplicate symbol. The attribute is GCC and Clang syntax.
#define KALVO_WEAK __attribute__((weak))

namespace kalvo {

namespace {
// Being noreturn is what lets the int32_t and bool members below end in this call without a return
// statement. It has to throw on every path for that promise to hold.
[[noreturn]] void unbuilt(const char* name) {
    // unbuilt("manipulateBalance") throws an Error reading "accessing abstract method
    // manipulateBalance".
    throw Error(std::string("accessing abstract method ") + name);
}
}  // namespace

KALVO_WEAK void UserController::updateTransientBalance(std::shared_ptr<TransientBalance>) {
    unbuilt("updateTransientBalance");
}
KALVO_WEAK int32_t UserController::manipulateBalance(int32_t) {
    unbuilt("manipulateBalance");
}
KALVO_WEAK void UserController::addToPendingBalanceDelta(int32_t) {
    unbuilt("addToPendingBalanceDelta");
}
KALVO_WEAK void UserController::addToPendingDimesDelta(int32_t) {
    unbuilt("addToPendingDimesDelta");
}
KALVO_WEAK bool UserController::decrementEnergyDirectly(uint32_t) {
    unbuilt("decrementEnergyDirectly");
}
KALVO_WEAK bool UserController::decrementHelpsDirectly(uint32_t) {
    unbuilt("decrementHelpsDirectly");
}

// These four return quietly instead of throwing, so a caller that starts or cancels them in
// passing carries on as if there had been nothing to do.
KALVO_WEAK void UserController::fetchTransientBalance() {}
KALVO_WEAK void UserController::cancelTransientBalanceRetry() {}
KALVO_WEAK void UserController::startHelpsTimer() {}
KALVO_WEAK void UserController::disposeHelpsTimer() {}

// Defines one weak handler that ignores its message and throws. The name is also turned into a
// string by #name, so the text of the error cannot drift from the method. Each name used below
// must be declared in UserController with this same signature, or the definition does not compile.
#define KALVO_UNBUILT_HANDLER(name)                              \
    KALVO_WEAK void UserController::name(const PushedMessage&) { \
        unbuilt(#name);                                          \
    }
KALVO_UNBUILT_HANDLER(handleTransientBalanceChanged)
KALVO_UNBUILT_HANDLER(handleDimesBalanceChanged)
KALVO_UNBUILT_HANDLER(handleGroupCoinsBalanceChanged)
KALVO_UNBUILT_HANDLER(handleEnergyChanged)
KALVO_UNBUILT_HANDLER(handleHomeValueChanged)
KALVO_UNBUILT_HANDLER(handleFunctionalItemIncremented)
KALVO_UNBUILT_HANDLER(handleFamePointsChanged)
KALVO_UNBUILT_HANDLER(handleSocialPointsChanged)
KALVO_UNBUILT_HANDLER(handleTaskCompleted)
KALVO_UNBUILT_HANDLER(handleHelpInfoChanged)
KALVO_UNBUILT_HANDLER(handleBadgeUpdate)
KALVO_UNBUILT_HANDLER(handleMyProfileChanged)
KALVO_UNBUILT_HANDLER(handleOnlineStatusChanged)
KALVO_UNBUILT_HANDLER(handleNewEmailVerified)
KALVO_UNBUILT_HANDLER(handleBlackListEntryAdded)
KALVO_UNBUILT_HANDLER(handleBlackListEntryRemoved)
KALVO_UNBUILT_HANDLER(handleBlackListedByUser)
KALVO_UNBUILT_HANDLER(handleUserNotification)
KALVO_UNBUILT_HANDLER(handleUserRoomEntered)
KALVO_UNBUILT_HANDLER(handleUserProfileVisited)
KALVO_UNBUILT_HANDLER(handleReprimand)
KALVO_UNBUILT_HANDLER(handleActivityEnvelope)
KALVO_UNBUILT_HANDLER(handleAvatarContestResult)

}  // namespace kalvo
