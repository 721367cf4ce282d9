// The small world's looks, saved by the client itself the first time a test or a run needs them:
// smallworld_avatars (built, never run by the build) saves each look into a folder of the build
// tree named by the checksum of what the save depends on, so the looks are made once per build tree
// and again only when the declarations or the looks change. A save that fails fails the test or
// the run that needed it, with the end of the save's log, instead of the build.
#include "support/smallworld/SavedLooks.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/smallworld/AvatarProducts.h"
#include "support/smallworld/PetWindows.h"
#include "support/smallworld/SmallWorld.h"

extern char** environ;

namespace kalvo::testing {

namespace {

// FNV-1a: the cache key only has to change when its input does.
struct Checksum {
    uint64_t value = 0xcbf29ce484222325ull;
    void add(const void* data, std::size_t n) {
        for (const auto* p = static_cast<const unsigned char*>(data); n--; ++p) value = (value ^ *p) * 0x100000001b3ull;
    }
    void add(const std::string& text) { add(text.data(), text.size() + 1); }
    std::string hex() const {
        char buf[17];
        std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(value));
        return buf;
    }
};

// What a saved look depends on besides the client: the declaration file the saving client starts
// with, the looks themselves, the pets' looks and the figures their products dress.
std::string looksKey() {
    Checksum sum;
    const auto declaration = SmallWorld::declarationFile(SmallWorld::defaultMembers());
    sum.add(declaration.data(), declaration.size());
    for (const auto& look : SmallWorld::looks()) {
        sum.add(std::to_string(look.userId));
        sum.add(SmallWorld::avatarPath(look.userId));
        sum.add(look.name);
        for (const auto& garment : look.garments) sum.add(garment);
    }
    for (const auto& pet : PetWindows::looks()) {
        sum.add(pet.petId);
        sum.add(PetWindows::lookPath(pet.ownerId));
        for (const char* part : {pet.name, pet.ownerName, pet.type, pet.body, pet.head}) sum.add(part);
    }
    sum.add(AvatarProducts::figureData());
    return sum.hex();
}

std::string lastLines(const std::filesystem::path& file, std::size_t count) {
    std::ifstream in(file);
    std::deque<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(std::move(line));
        if (lines.size() > count) lines.pop_front();
    }
    std::string out;
    for (const auto& line : lines) out += line + "\n";
    return out;
}

// Runs the saving program (no shell) with its output in log; its exit status, -1 when it did not
// exit normally.
int runSaver(const std::string& program, const std::filesystem::path& out, const std::filesystem::path& log) {
    std::string programCopy = program, outArg = out.string();
    char* argv[] = {programCopy.data(), outArg.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// Holds an exclusive lock on a file for its life: test programs run side by side, and only one of
// them saves the looks.
class FileLock {
public:
    explicit FileLock(const std::filesystem::path& file) : fd_(::open(file.c_str(), O_RDWR | O_CREAT, 0600)) {
        if (fd_ < 0 || ::flock(fd_, LOCK_EX) != 0)
            throw std::runtime_error("small world: cannot lock " + file.string());
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    ~FileLock() { ::close(fd_); }

private:
    int fd_;
};

}  // namespace

std::string ensureSavedLooks(const std::string& cache, const std::string& program) {
    const std::filesystem::path root(cache);
    const std::string key = looksKey();
    const std::filesystem::path folder = root / key;
    if (std::filesystem::is_directory(folder)) return folder.string();
    std::filesystem::create_directories(root);
    const FileLock lock(root / (key + ".lock"));
    if (std::filesystem::is_directory(folder)) return folder.string();
    // Saved beside the folder and renamed into place whole: a folder that exists is complete.
    const std::filesystem::path partial = root / (key + ".partial-" + std::to_string(::getpid()));
    const std::filesystem::path log = root / (key + ".log");
    std::filesystem::remove_all(partial);
    const int status = runSaver(program, partial, log);
    if (status != 0) {
        std::filesystem::remove_all(partial);
        throw std::runtime_error("small world: saving the looks with " + program + " failed (status " +
                                 std::to_string(status) + "); the end of " + log.string() + ":\n" + lastLines(log, 40));
    }
    if (!std::filesystem::is_directory(partial))
        throw std::runtime_error("small world: " + program + " saved no folder of looks; the end of " + log.string() +
                                 ":\n" + lastLines(log, 40));
    std::filesystem::rename(partial, folder);
    return folder.string();
}

std::string SmallWorld::savedLooksFolder() {
#if defined(KALVO_SMALLWORLD_LOOKS) && defined(KALVO_SMALLWORLD_AVATARS_EXECUTABLE)
    // Once per process: the folder does not move while the program runs.
    static const std::string folder = ensureSavedLooks(KALVO_SMALLWORLD_LOOKS, KALVO_SMALLWORLD_AVATARS_EXECUTABLE);
    return folder;
#else
    throw std::runtime_error("small world: this program was built without a place for the saved looks");
#endif
}

}  // namespace kalvo::testing
