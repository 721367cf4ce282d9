// Preloaded into the unit tests by scripts/check-unit-sockets: a process that makes a network
// socket, binds or connects one, or binds a local socket (starts a server of any kind) prints what
// it tried and aborts, so the case that did it fails with the reason. Connecting to a local socket
// stays allowed: the C library's own name lookups do that without the test asking.
#include <arpa/inet.h>
#include <dlfcn.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const char* familyName(int family) {
    switch (family) {
        case AF_INET:
            return "AF_INET";
        case AF_INET6:
            return "AF_INET6";
        case AF_UNIX:
            return "AF_UNIX";
        default:
            return "another family";
    }
}

void describe(const sockaddr* addr, socklen_t len, char* out, size_t size) {
    out[0] = '\0';
    if (!addr || len < sizeof(sa_family_t)) return;
    if (addr->sa_family == AF_INET && len >= sizeof(sockaddr_in)) {
        const auto* in = reinterpret_cast<const sockaddr_in*>(addr);
        char host[INET_ADDRSTRLEN] = "?";
        inet_ntop(AF_INET, &in->sin_addr, host, sizeof host);
        std::snprintf(out, size, " %s:%u", host, ntohs(in->sin_port));
    } else if (addr->sa_family == AF_INET6 && len >= sizeof(sockaddr_in6)) {
        const auto* in6 = reinterpret_cast<const sockaddr_in6*>(addr);
        char host[INET6_ADDRSTRLEN] = "?";
        inet_ntop(AF_INET6, &in6->sin6_addr, host, sizeof host);
        std::snprintf(out, size, " [%s]:%u", host, ntohs(in6->sin6_port));
    } else if (addr->sa_family == AF_UNIX && len > offsetof(sockaddr_un, sun_path)) {
        const auto* un = reinterpret_cast<const sockaddr_un*>(addr);
        size_t pathLen = len - offsetof(sockaddr_un, sun_path);
        // An abstract name starts with a zero byte; show it with an @ as ss(8) does.
        if (un->sun_path[0] == '\0')
            std::snprintf(out, size, " @%.*s", static_cast<int>(pathLen > 1 ? pathLen - 1 : 0), un->sun_path + 1);
        else
            std::snprintf(out, size, " %.*s", static_cast<int>(strnlen(un->sun_path, pathLen)), un->sun_path);
    }
}

[[noreturn]] void refuse(const char* call, int family, const sockaddr* addr, socklen_t len) {
    char where[160];
    describe(addr, len, where, sizeof where);
    char exe[256] = "?";
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n > 0) exe[n] = '\0';
    char line[600];
    int size =
        std::snprintf(line, sizeof line, "no-socket check: %s called %s(%s%s); a case that opens sockets is e2e\n", exe,
                      call, familyName(family), where);
    if (size > 0) {
        ssize_t written = write(STDERR_FILENO, line, static_cast<size_t>(size) < sizeof line ? size : sizeof line - 1);
        (void)written;
    }
    std::abort();
}

bool isNetwork(int family) {
    return family == AF_INET || family == AF_INET6;
}

template <typename Fn>
Fn next(const char* name) {
    return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

int socket(int domain, int type, int protocol) {
    if (isNetwork(domain)) refuse("socket", domain, nullptr, 0);
    static auto real = next<int (*)(int, int, int)>("socket");
    return real(domain, type, protocol);
}

int bind(int fd, const sockaddr* addr, socklen_t len) {
    if (addr && len >= sizeof(sa_family_t) && (isNetwork(addr->sa_family) || addr->sa_family == AF_UNIX))
        refuse("bind", addr->sa_family, addr, len);
    static auto real = next<int (*)(int, const sockaddr*, socklen_t)>("bind");
    return real(fd, addr, len);
}

int connect(int fd, const sockaddr* addr, socklen_t len) {
    if (addr && len >= sizeof(sa_family_t) && isNetwork(addr->sa_family)) refuse("connect", addr->sa_family, addr, len);
    static auto real = next<int (*)(int, const sockaddr*, socklen_t)>("connect");
    return real(fd, addr, len);
}

}  // extern "C"
