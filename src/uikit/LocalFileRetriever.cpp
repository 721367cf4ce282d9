/*
 * Lets the user pick a local file in an external chooser program and hands its bytes to a
 * callback. retrieveFileLocally starts the chooser and returns without waiting for the user; the
 * answer comes through a pipe watched by the event loop. readable() gathers it, and at its end
 * reads the named file. pending_ holds everything in flight, and its presence means that a chooser
 * is open. The callback runs only when a file was read, so a cancelled or failed choice is silent
 * to the caller.
 */
#include "uikit/LocalFileRetriever.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/log/Log.h"
#include "platform/loop/EventLoop.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/PerRuntime.h"

namespace kalvo {

namespace {

constexpr const char* kChooser = "zenity";
// A path longer than this is no answer of the chooser.
constexpr std::size_t kMaxAnswer = 16u << 10;

const Logger& logger() {
    return *Log::instance().getLogger("com.kalvo.uikit.LocalFileRetriever");
}

// The per-runtime slot of getInstance, kept alive by the runtime.
struct RetrieverSlot {
    std::shared_ptr<LocalFileRetriever> retriever;
};

RetrieverSlot& slot() {
    return platform::perRuntime<RetrieverSlot>();
}

bool onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::stringstream dirs(path);
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0) return true;
    return false;
}

}  // namespace

// The state of one open chooser. fd is the read end of its pipe; the struct does not close it, so
// finish() or the retriever's destructor must.
struct DesktopFileRetriever::Pending {
    int fd = -1;
    platform::WatchHandle watch;
    std::string answer;
    Callback callback;
};

std::shared_ptr<LocalFileRetriever> LocalFileRetriever::getInstance() {
    auto& held = slot();
    if (!held.retriever) held.retriever = std::make_shared<DesktopFileRetriever>();
    return held.retriever;
}

// Replaces the retriever for the current runtime only. After a null, the next getInstance makes a
// new desktop one.
void LocalFileRetriever::setInstance(std::shared_ptr<LocalFileRetriever> retriever) {
    slot().retriever = std::move(retriever);
}

// Gives null for a path that is missing, no regular file, too large or not readable. An empty file
// gives an empty array, not null.
std::shared_ptr<ByteArray> LocalFileRetriever::readFile(const std::string& path, std::size_t maxBytes) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return nullptr;
    if (static_cast<std::size_t>(info.st_size) > maxBytes) return nullptr;
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    std::vector<uint8_t> bytes(static_cast<std::size_t>(info.st_size));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A file that changed while it was read gives what was there, never more than its size.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return std::make_shared<ByteArray>(std::move(bytes));
}

DesktopFileRetriever::~DesktopFileRetriever() {
    if (!pending_) return;
    // The watch goes before the descriptor is closed, so the loop never watches a number that is
    // closed or already reused.
    if (pending_->watch) platform::EventLoop::current().unwatchFd(pending_->watch);
    close(pending_->fd);
}

// A filter "Images" with extensions "*.png;*.jpg" becomes "--file-filter=Images | *.png *.jpg".
// Filters without any pattern are left out.
std::vector<std::string> DesktopFileRetriever::chooserArguments(const std::vector<Filter>& filters) {
    std::vector<std::string> argv{kChooser, "--file-selection"};
    for (const auto& filter : filters) {
        std::string patterns;
        std::stringstream list(filter.extensions.str());
        for (std::string one; std::getline(list, one, ';');)
            if (!one.empty()) patterns += (patterns.empty() ? "" : " ") + one;
        if (patterns.empty()) continue;
        argv.push_back("--file-filter=" + filter.description.str() + " | " + patterns);
    }
    return argv;
}

void DesktopFileRetriever::retrieveFileLocally(Callback callback, std::vector<Filter> filters) {
    // One chooser at a time: the user answers the one that is open.
    if (pending_) return;
    // Tested up front because a failed exec would only show as an empty answer, just like a
    // cancelled dialog.
    if (!onPath(kChooser)) {
        logger().warn("no local file can be chosen: the file dialog \"zenity\" is not installed");
        return;
    }
    // args only borrows the strings of argv, so argv must outlive it. Both are built before the
    // fork, which leaves the child nothing to allocate.
    const auto argv = chooserArguments(filters);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    int pipeFds[2];
    // Both ends close on exec; the copy that dup2 makes does not, so the chooser gets the pipe as
    // its standard output.
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return;
    // The chooser runs detached (its parent exits at once), so nothing waits to reap it.
    const pid_t child = fork();
    if (child < 0) {
        close(pipeFds[0]);
        close(pipeFds[1]);
        return;
    }
    if (child == 0) {
        const pid_t grandchild = fork();
        if (grandchild == 0) {
            dup2(pipeFds[1], STDOUT_FILENO);
            execvp(args[0], args.data());
            // _exit skips the exit handlers and stream buffers inherited from the parent process.
            _exit(127);
        }
        _exit(grandchild < 0 ? 1 : 0);
    }
    // While the parent held a write end, the pipe would never report its end.
    close(pipeFds[1]);
    int status = 0;
    // Reaps the short-lived middle process. Its status needs no look: if the second fork failed,
    // the pipe has no writer left and reads as an empty answer.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // readable() reads until nothing is left, which on a blocking pipe would stall the event loop.
    fcntl(pipeFds[0], F_SETFL, fcntl(pipeFds[0], F_GETFL) | O_NONBLOCK);
    pending_ = std::make_unique<Pending>();
    pending_->fd = pipeFds[0];
    pending_->callback = std::move(callback);
    // The watch holds the retriever weakly, so an open dialog does not keep it alive.
    auto weak = weakOf(this);
    pending_->watch =
        platform::EventLoop::current().watchFd(pipeFds[0], platform::FdReadable, [weak](int fd, unsigned) {
            if (auto self = weak.lock()) self->readable(fd);
        });
}

void DesktopFileRetriever::readable(int fd) {
    if (!pending_ || fd != pending_->fd) return;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0) {
            // An answer over the limit ends the request without running the callback.
            if (pending_->answer.size() + static_cast<std::size_t>(n) > kMaxAnswer) return finish();
            pending_->answer.append(buffer, static_cast<std::size_t>(n));
            continue;
        }
        // EAGAIN means the pipe is drained for now, and what was read stays in answer. Other
        // errors are handled like the end.
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) return;
        // The end: the chooser closed its output.
        std::string path = pending_->answer.substr(0, pending_->answer.find('\n'));
        // The callback is moved out because finish() destroys pending_. Finishing before it is
        // called lets the callback open another chooser.
        auto callback = std::move(pending_->callback);
        finish();
        if (path.empty() || !callback) return;
        if (auto bytes = readFile(path)) {
            callback(std::move(bytes));
        } else {
            logger().warn("the chosen file cannot be read, or is larger than allowed");
        }
        return;
    }
}

void DesktopFileRetriever::finish() {
    if (!pending_) return;
    platform::EventLoop::current().unwatchFd(pending_->watch);
    close(pending_->fd);
    pending_.reset();
}

}  // namespace kalvo
