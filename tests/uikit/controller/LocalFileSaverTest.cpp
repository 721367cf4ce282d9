// The desktop's file dialogs: the save dialog writes the bytes only to the path the dialog
// answers, a cancel writes nothing, and the open dialog still hands over the chosen file; both
// run a stand-in "zenity" from PATH that prints its arguments and a scripted answer.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/loop/EventLoop.h"
#include "platform/loop/ManualClock.h"
#include "platform/value/Runtime.h"
#include "uikit/controller/LocalFileRetriever.h"
#include "uikit/controller/LocalFileSaver.h"

namespace kalvo {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes unchanged. A file that does not exist reads as an empty string.
std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Gives each test a folder of its own, named after the process and the test, so parallel runs do
// not see each other's scripts or results. The folder and the changed PATH are both undone in the
// destructor.
class DesktopDialogsTest : public ::testing::Test {
protected:
    DesktopDialogsTest() {
        // The dialogs deliver their answers through the loop, so it is installed before a test
        // creates one.
        platform::EventLoop::install(runtime, loop);
        folder = fs::temp_directory_path() / ("kalvo-dialogs-" + std::to_string(::getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder / "bin");
        oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
        setenv("PATH", ((folder / "bin").string() + ":" + oldPath).c_str(), 1);
    }
    ~DesktopDialogsTest() override {
        setenv("PATH", oldPath.c_str(), 1);
        fs::remove_all(folder);
    }
    // The stand-in dialog: writes its arguments to a file, then prints the answer.
    void dialogAnswers(const std::string& answer) {
        // The answer becomes the format string of the script's second printf. A "\\n" in the test
        // is therefore a backslash and an n in the script and is printed as a line end, while an
        // answer must not hold a percent sign or a quote. An empty answer prints nothing, which
        // stands for a cancel.
        const fs::path script = folder / "bin" / "zenity";
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << (folder / "args").string() << "'\nprintf '"
                              << answer << "'\n";
        // The stream creates an ordinary file; without the execute permission the script could not
        // be started.
        fs::permissions(script, fs::perms::owner_all);
    }
    // The script prints one argument per line, so an argument containing spaces remains one entry.
    std::vector<std::string> arguments() const {
        std::vector<std::string> lines;
        std::istringstream in(readAll(folder / "args"));
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    // Keeps the loop turning until the condition holds, with a limit so that a missing answer
    // fails the test instead of hanging it.
    bool wait(const std::function<bool()>& done) { return loop->runUntil(done, 10000); }

    Runtime runtime;
    // Declared after the runtime, so the scope is left before the runtime is destroyed.
    Runtime::Scope scope{runtime};
    std::shared_ptr<platform::EventLoop> loop =
        std::make_shared<platform::EventLoop>(std::make_shared<platform::ManualClock>(), 3);
    fs::path folder;
    std::string oldPath;
};

TEST_F(DesktopDialogsTest, TheSaveDialogWritesTheBytesToTheAnsweredPathOnly) {
    const fs::path target = folder / "picked.jpg";
    dialogAnswers(target.string() + "\\n");
    auto saver = std::make_shared<DesktopFileSaver>();
    // The slashes are dropped from the suggested name, so "../kalvo/snap.jpg" reaches the dialog
    // as "..kalvosnap.jpg" and cannot point to another folder.
    saver->save({1, 2, 3, 250}, Text("../kalvo/snap.jpg"));
    ASSERT_TRUE(wait([&] { return fs::exists(target); }));
    // The byte 250 (0xFA) is not valid text on its own, so it shows that the bytes are written as
    // they are.
    EXPECT_EQ(readAll(target), std::string("\x01\x02\x03\xFA"));
    EXPECT_EQ(arguments(), (std::vector<std::string>{"--file-selection", "--save", "--confirm-overwrite",
                                                     "--filename=..kalvosnap.jpg"}));
    EXPECT_FALSE(fs::exists(folder / "kalvo"));
}

TEST_F(DesktopDialogsTest, ACancelledOrUnwritableSaveWritesNothing) {
    dialogAnswers("");
    auto saver = std::make_shared<DesktopFileSaver>();
    saver->save({1, 2, 3}, Text("kalvo-snapshot.jpg"));
    // The arguments file proves that the dialog ran; without this wait, the test could pass before
    // anything had happened.
    ASSERT_TRUE(wait([&] { return fs::exists(folder / "args"); }));
    // Absence cannot be waited for, so the loop gets twenty more short runs in which a wrong write
    // would show up.
    for (int i = 0; i < 20; ++i) loop->runUntil([] { return false; }, 5);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2) << "bin and args only";
    // A path that cannot be written is a failure, never a saved file.
    EXPECT_FALSE(DesktopFileSaver::writeTo((folder / "no" / "such" / "dir.jpg").string(), {1}));
    EXPECT_FALSE(DesktopFileSaver::writeTo("", {1}));
}

TEST_F(DesktopDialogsTest, TheOpenDialogStillHandsOverTheChosenFile) {
    const fs::path chosen = folder / "chosen.png";
    std::ofstream(chosen, std::ios::binary) << "PNGBYTES";
    dialogAnswers(chosen.string() + "\\n");
    auto retriever = std::make_shared<DesktopFileRetriever>();
    std::shared_ptr<ByteArray> got;
    retriever->retrieveFileLocally([&](std::shared_ptr<ByteArray> bytes) { got = std::move(bytes); },
                                   {{Text("images"), Text("*.jpeg;*.png")}});
    ASSERT_TRUE(wait([&] { return got != nullptr; }));
    EXPECT_EQ(std::string(got->view().begin(), got->view().end()), "PNGBYTES");
    // The filter's semicolon becomes a space, and the description is put before the patterns with
    // a bar.
    EXPECT_EQ(arguments(), (std::vector<std::string>{"--file-selection", "--file-filter=images | *.jpeg *.png"}));
}

// A taker that fails on the user's bytes ends neither the loop nor later choices.
TEST_F(DesktopDialogsTest, ATakerThatFailsOnTheChosenFileLeavesTheClientRunning) {
    const fs::path chosen = folder / "chosen.jpg";
    std::ofstream(chosen, std::ios::binary) << "not a picture";
    dialogAnswers(chosen.string() + "\\n");
    auto retriever = std::make_shared<DesktopFileRetriever>();
    int calls = 0;
    const auto failing = [&](std::shared_ptr<ByteArray>) {
        // Counted before the throw, so the waits below can see that the taker was reached.
        ++calls;
        throw std::runtime_error("no picture");
    };
    retriever->retrieveFileLocally(failing, {{Text("images"), Text("*.jpg")}});
    // The exception must not come out of the loop that calls the taker. The second retrieval then
    // shows that the same retriever still delivers files.
    ASSERT_NO_THROW(ASSERT_TRUE(wait([&] { return calls == 1; })));
    retriever->retrieveFileLocally(failing, {{Text("images"), Text("*.jpg")}});
    ASSERT_NO_THROW(ASSERT_TRUE(wait([&] { return calls == 2; })));
}

}  // namespace
}  // namespace kalvo
