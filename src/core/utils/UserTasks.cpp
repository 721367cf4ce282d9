/*
 * Passes trigger names to the user task manager through a callback that Contexts::resolve runs at
 * once or later. The callback owns what it needs, and a small shared record tells it whether the
 * reporting call is still running. That decides whether a failure goes back to the caller or into
 * the log.
 */
#include "core/utils/UserTasks.h"

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "platform/log/Swallow.h"
#include "platform/value/Error.h"
#include "runtime/context/Contexts.h"

namespace kalvo {

void reportUserTasks(std::initializer_list<std::string_view> triggers, std::string_view caller, TaskFailure failure) {
    // Built before resolving, because the callback may run after the caller's list and views are
    // gone. The same holds for the copy of the caller's name.
    std::vector<Text> names;
    std::string what = std::string(caller) + " error while taskCompleted";
    for (const auto trigger : triggers) {
        names.emplace_back(trigger);
        what += ' ';
        what += trigger;
    }
    // Only a failure during this call has a caller to reach.
    struct Report {
        bool inCall = true;
        std::exception_ptr failure;
    };
    // Shared, since a late callback still reads inCall after this function has returned.
    auto report = std::make_shared<Report>();
    Contexts::resolve({Text(contexts::UserTaskManager)}, [report, names = std::move(names), what,
                                                          category = std::string(caller),
                                                          failure](const std::vector<Value>& proxies) {
        auto tasks = proxies.empty() ? nullptr : proxies.front().as<CallProxy>();
        if (!tasks) return;
        try {
            // The first failure leaves the loop, so the triggers after it are not reported.
            for (const auto& name : names) tasks->as<IUserTaskManager>().taskCompleted(name);
        } catch (...) {
            // The error is stored, not thrown here, so it does not pass through the code that runs
            // the callback; it is rethrown below once resolve has returned.
            if (failure == TaskFailure::rethrow && report->inCall)
                report->failure =
                    std::make_exception_ptr(Error(platform::errorMessage(std::current_exception()).str() + " " + what));
            else
                swallow(category, what, LogEventLevel::WARN);
        }
    });
    // From now on a failure is logged even with rethrow, as nobody would read the stored one.
    report->inCall = false;
    if (report->failure) std::rethrow_exception(report->failure);
}

}  // namespace kalvo
