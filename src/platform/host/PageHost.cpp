/*
 * Implements the desktop side of the page host, where script calls fail and links go to an
 * external program. A link passes the address check first, then the launcher, which by default is
 * the double fork below.
 */
#include "platform/host/PageHost.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>

namespace kalvo::platform {

bool PageHost::isWebAddress(std::string_view url) {
    auto startsWithNoCase = [&](std::string_view prefix) {
        if (url.size() < prefix.size()) return false;
        for (std::size_t i = 0; i < prefix.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
        return true;
    };
    if (!startsWithNoCase("http://") && !startsWithNoCase("https://")) return false;
    for (char c : url)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
    return true;
}

DesktopPageHost::DesktopPageHost() : launcher_(&DesktopPageHost::spawnDetached) {}

Value DesktopPageHost::call(std::string_view function, Args) {
    throw Error(Text("page function " + std::string(function) + " is not available: the client has no page"));
}

Subscription DesktopPageHost::addCallback(Text, std::function<Value(Args)>) {
    // No page will ever call it.
    return Subscription();
}

bool DesktopPageHost::navigateToUrl(std::string_view url, std::string_view) {
    if (!isWebAddress(url)) return false;
    // An empty launcher makes navigation report false instead of throwing on the call.
    return launcher_ && launcher_({"xdg-open", std::string(url)});
}

bool DesktopPageHost::spawnDetached(const std::vector<std::string>& argv) {
    if (argv.empty()) return false;
    // Everything the children use is prepared before fork: after it, only exec and _exit.
    std::vector<char*> args;
    // The extra slot holds the null pointer that execvp needs as end mark; the other pointers
    // borrow from argv.
    args.reserve(argv.size() + 1);
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        const pid_t grandchild = fork();
        if (grandchild == 0) {
            execvp(args[0], args.data());
            _exit(127);
        }
        // The middle process exits at once, so the wait below is short and the orphaned grandchild
        // is reaped by the system.
        _exit(grandchild < 0 ? 1 : 0);
    }
    int status = 0;
    // A signal may interrupt the wait, so EINTR tries again.
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace kalvo::platform
