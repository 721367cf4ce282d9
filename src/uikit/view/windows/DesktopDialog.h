#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kalvo {

// One desktop file dialog ("zenity") in its own process, detached, its answer read through a
// pipe on the loop, so the loop never waits on the user. The answer is the dialog's first line
// (empty when the user cancelled). Dropping the dialog drops a pending answer.
class DesktopDialog : public std::enable_shared_from_this<DesktopDialog> {
public:
    static constexpr const char* kProgram = "zenity";
    using Answered = std::function<void(const std::string& firstLine)>;

    DesktopDialog();
    ~DesktopDialog();
    // Whether a program of that name lies on PATH.
    static bool onPath(const std::string& program);
    // Starts the dialog with the arguments after the program's name; false when it cannot be
    // started (then nothing is called back).
    bool start(const std::vector<std::string>& arguments, Answered answered);
    bool pending() const { return fd_ >= 0; }

private:
    void readable(int fd, unsigned events);
    void finish();

    int fd_ = -1;
    struct Watch;
    std::unique_ptr<Watch> watch_;
    std::string answer_;
    Answered answered_;
};

}  // namespace kalvo
