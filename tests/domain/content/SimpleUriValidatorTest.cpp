/*
 * Runs a table of URIs through SimpleUriValidator::validate and compares each verdict with the
 * expected one.
 */
#include <gtest/gtest.h>

#include "domain/content/SimpleUriValidator.h"

namespace kalvo {
namespace {

TEST(SimpleUriValidator, AcceptsRepositoryUrisOnlyWithPathsThatStayWhereTheyPoint) {
    struct Case {
        const char* uri;
        bool valid;
    };
    // Dots inside a segment are fine, as in v1.2 or pic.png_0.4213; a segment that consists only
    // of "." or ".." is refused. The scheme is matched with its case, and a line break at the very
    // end is enough to fail.
    const Case cases[] = {
        {"object:/User/001/avatar.cfg", true},
        {"resource:/NEW", true},
        {"resource:/Catalog/a-b_c/pic.png_0.4213", true},
        {"object:/Shared/v1.2/x", true},
        {"object:/", false},  // no path
        {"resource:", false},
        {"file:/User/1", false},
        {"Object:/User/1", false},  // the scheme as written
        {"object:/User/1/../../Shared/x", false},
        {"object:/User/./x", false},
        {"object:/..", false},
        {"object://User/1", false},  // an empty segment
        {"object:/User/1/", false},
        {"object:/User\\1", false},
        {"object:/User/1 x", false},
        {"object:/User/${profileId}/x", false},  // a placeholder left unfilled
        {"resource:/User/caf\xc3\xa9", false},   // letters are ASCII letters
        {"object:/User/1\n", false},
    };
    // Uses EXPECT and prints the URI, so one run reports all wrong verdicts.
    for (const auto& c : cases) EXPECT_EQ(SimpleUriValidator::validate(c.uri), c.valid) << c.uri;
}

}  // namespace
}  // namespace kalvo
