#pragma once

#include <string>
#include <utility>
#include <vector>

#include "support/world/TestWorld.h"

namespace kalvo::testing {

// The locale files of the client's own files on a listener of the world: one properties file per
// bundle and locale, at "<base><locale>/<bundle>_<locale>.properties" (base as the client's base
// path and locale folder give it, "/client/locale/" by default).
class LocaleFiles {
public:
    using Entries = std::vector<std::pair<std::string, std::string>>;

    LocaleFiles(TestWorld& world, std::string host, std::string base = "/client/locale/");

    void add(const std::string& locale, const std::string& bundle, const Entries& entries);
    // Requests for the file wait until release (hold before the client asks).
    void hold(const std::string& locale, const std::string& bundle);
    void release(const std::string& locale, const std::string& bundle);
    // How many times the client asked for the file (served or not).
    int requestCount(const std::string& locale, const std::string& bundle) const;
    std::string pathOf(const std::string& locale, const std::string& bundle) const;

    // The entries as a properties text, with the escapes the format needs.
    static std::string text(const Entries& entries);

private:
    TestWorld& world_;
    std::string host_;
    std::string base_;
};

}  // namespace kalvo::testing
