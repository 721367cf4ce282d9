#pragma once

#include <string>

namespace kalvo::testing {

// The folder below cache that holds the small world's saved looks for the current declarations and
// looks; when there is none yet, runs program (as `program FOLDER`) to save them, under a lock that
// programs running side by side share. Throws with the status and the end of the program's log
// when it fails; a failed save leaves no folder behind.
std::string ensureSavedLooks(const std::string& cache, const std::string& program);

}  // namespace kalvo::testing
