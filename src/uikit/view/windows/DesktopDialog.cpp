/*
 * Runs a desktop dialog program as a separate process and hands its first output line to a
 * callback. start() opens a pipe, forks twice so the program is nobody's child to reap here, and
 * puts the pipe's read end on the event loop. readable() then gathers output until the pipe ends,
 * and finish() takes down the watch, the descriptor and the buffers. A valid fd_ is the one sign
 * that a dialog is pending, and it admits one dialog at a time per object.
 */
#include "uikit/view/windows/DesktopDialog.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <sstream>

#include "platform/loop/EventLoop.h"
#include "platform/util/WeakSelf.h"

namespace kalvo {

namespace {

// A path longer than this is no answer of the dialog.
constexpr std::size_t kMaxAnswer = 16u << 10;

}  // namespace

struct DesktopDialog::Watch {
    platform::WatchHandle handle;
};

DesktopDialog::DesktopDialog() = default;

// Drops a pending answer without calling back. The watch goes before the descriptor is closed, as
// in finish().
DesktopDialog::~DesktopDialog() {
    if (fd_ < 0) return;
    if (watch_ && watch_->handle) platform::EventLoop::current().unwatchFd(watch_->handle);
    close(fd_);
}

bool DesktopDialog::onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    if (!path) return false;
    // Empty PATH entries are skipped: "/usr/bin::/bin" tries only two directories.
    std::stringstream dirs(path);
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0) return true;
    return false;
}

bool DesktopDialog::start(const std::vector<std::string>& arguments, Answered answered) {
    if (fd_ >= 0) return false;
    std::vector<std::string> argv{kProgram};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    // These pointers lead into argv's strings, so argv must stay unchanged until execvp. Both
    // lists are built before the fork, which leaves the child nothing to allocate.
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    int pipeFds[2];
    // O_CLOEXEC keeps both pipe ends out of the started program; the copy dup2 makes on standard
    // output does not carry the flag and stays open.
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return false;
    // The dialog runs detached (its parent exits at once), so nothing waits to reap it.
    const pid_t child = fork();
    if (child < 0) {
        close(pipeFds[0]);
        close(pipeFds[1]);
        return false;
    }
    if (child == 0) {
        const pid_t grandchild = fork();
        if (grandchild == 0) {
            dup2(pipeFds[1], STDOUT_FILENO);
            execvp(args[0], args.data());
            // Reached only when execvp fails. _exit skips the exit handlers and stdio buffers
            // copied from the parent.
            _exit(127);
        }
        _exit(grandchild < 0 ? 1 : 0);
    }
    // The parent must give up its write end, or read() would never report the end of the output.
    close(pipeFds[1]);
    int status = 0;
    // Collects the short-lived middle process; a signal may interrupt the wait, so it is repeated.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // readable() reads until nothing is left, which on a blocking pipe would stall the loop.
    fcntl(pipeFds[0], F_SETFL, fcntl(pipeFds[0], F_GETFL) | O_NONBLOCK);
    fd_ = pipeFds[0];
    answer_.clear();
    answered_ = std::move(answered);
    watch_ = std::make_unique<Watch>();
    watch_->handle =
        platform::EventLoop::current().watchFd(fd_, platform::FdReadable, weakly(this, &DesktopDialog::readable));
    return true;
}

void DesktopDialog::readable(int fd, unsigned) {
    if (fd_ < 0 || fd != fd_) return;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0) {
            // Four full reads of 4096 bytes just reach the limit of 16384; one byte more ends the
            // reading.
            if (answer_.size() + static_cast<std::size_t>(n) > kMaxAnswer) return finish();
            answer_.append(buffer, static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) return;
        // The end: the dialog closed its output.
        const std::string line = answer_.substr(0, answer_.find('\n'));
        // finish() clears answer_ and answered_, so the line and the callback are taken out first.
        // Calling back after finish() lets the callback start the next dialog on this object.
        auto answered = std::move(answered_);
        finish();
        if (answered) answered(line);
        return;
    }
}

void DesktopDialog::finish() {
    if (fd_ < 0) return;
    // Unwatched before the close, since the system may give the same descriptor number to
    // something else.
    platform::EventLoop::current().unwatchFd(watch_->handle);
    close(fd_);
    fd_ = -1;
    watch_.reset();
    answer_.clear();
    answered_ = nullptr;
}

}  // namespace kalvo
