#pragma once

// The built program run as a separate process, and the small world it runs against.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "support/smallworld/SmallWorld.h"
#include "support/world/TestWorld.h"

extern char** environ;

namespace kalvo::app {

struct ProgramRun {
    int status = -1;  // the exit status; -1 when it did not exit normally
    std::string out;
    std::string err;
};

inline std::string readAll(const std::filesystem::path& path) {
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Runs the built executable with an argument vector (no shell), in the tests' environment
// (the test fonts alone, the sanitizer suppressions of system libraries).
inline ProgramRun runKalvo(const std::vector<std::string>& args) {
    const auto base = std::filesystem::temp_directory_path() / ("kalvo-run-" + std::to_string(::getpid()));
    const std::string outPath = base.string() + ".out", errPath = base.string() + ".err";
    std::string program = KALVO_APP_EXECUTABLE;
    std::vector<std::string> copies = args;
    std::vector<char*> argv{program.data()};
    for (auto& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ProgramRun run;
    int status = 0;
    if (spawned == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) run.status = WEXITSTATUS(status);
    run.out = readAll(outPath);
    run.err = readAll(errPath);
    std::filesystem::remove(outPath);
    std::filesystem::remove(errPath);
    return run;
}

// The built program against a small world in this process, as the run command starts it.
class SmallWorldRunTest : public ::testing::Test {
protected:
    // With roomChat the world is the run command's, which declares the room chat.
    explicit SmallWorldRunTest(bool roomChat = false) : small{world, roomChat} {
        std::filesystem::create_directories(dir);
    }
    // A failed case keeps its screenshot beside the temporary files, named after the case, and says where.
    ~SmallWorldRunTest() override {
        if (HasFailure() && std::filesystem::exists(shot)) {
            const auto kept = std::filesystem::temp_directory_path() /
                              ("kalvo-failed-" + std::string(current()->test_suite_name()) + "." + current()->name() +
                               "-" + std::to_string(::getpid()) + ".png");
            std::error_code error;
            std::filesystem::copy_file(shot, kept, std::filesystem::copy_options::overwrite_existing, error);
            if (!error) std::cerr << "the failed case's screenshot: " << kept.string() << "\n";
        }
        std::filesystem::remove_all(dir);
    }
    static const ::testing::TestInfo* current() { return ::testing::UnitTest::GetInstance()->current_test_info(); }

    // The lines that kalvo_world writes, over the given client base and connect rules.
    std::string writeSettings(const std::string& name, const std::string& clientBase, const std::string& serviceUrl,
                              const std::vector<std::string>& rules) {
        const auto path = dir / name;
        std::ofstream settings(path);
        settings << "service-url = " << serviceUrl << "\n"
                 << "client-base = " << clientBase << "\n"
                 << "manifest = " << testing::SmallWorld::kManifest << "\n"
                 << "environment = testing\n"
                 << "testing-domain = kalvo.test\n"
                 << "allow-insecure-grants = true\n"
                 << "param.affiliate = kalvo_de\n"
                 << "param.room = " << testing::SmallWorld::kStartRoom << "\n"
                 << "sign-on-token = " << testing::SmallWorld::kSignOnToken << "\n"
                 << "channel-user = " << testing::SmallWorld::kChannelUser << "\n"
                 << "channel-password = " << testing::SmallWorld::kChannelPassword << "\n";
        for (const auto& rule : rules) settings << "connect = " << rule << "\n";
        return path.string();
    }
    // extra: more options, such as the screen's size.
    ProgramRun runHeadless(const std::string& settings, const std::string& frames,
                           const std::vector<std::string>& extra = {}) {
        std::vector<std::string> args{"--settings", settings,       "--stores",    (dir / "stores").string(),
                                      "--headless", "--screenshot", shot.string(), "--frames",
                                      frames};
        args.insert(args.end(), extra.begin(), extra.end());
        return runKalvo(args);
    }
    // Headless with a screenshot taken once the client has settled in its start room, however
    // long the start takes on a busy machine.
    ProgramRun runSettled(const std::string& settings, const std::vector<std::string>& extra = {}) {
        std::vector<std::string> args{"--settings", settings,       "--stores",    (dir / "stores").string(),
                                      "--headless", "--screenshot", shot.string(), "--until-settled"};
        args.insert(args.end(), extra.begin(), extra.end());
        return runKalvo(args);
    }

    testing::TestWorld world;
    testing::SmallWorld small;
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("kalvo-world-" + std::to_string(::getpid()) + "-" +
                                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::path shot = dir / "shot.png";
};

}  // namespace kalvo::app
