/*
 * Writes a small game's class list and its configurations, well-formed and broken, into the
 * repository.
 */
#include "support/world/GameFiles.h"

#include "support/world/services/RepositoryService.h"

namespace kalvo::testing {

std::string GameFiles::xmlText() {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<game rows=\"6\" columns=\"7\"><rule win=\"4\"/></game>\n";
}

std::string GameFiles::jsonText() {
    return R"({"rows": 6, "columns": 7, "colours": ["red", "yellow"], "timeout": 2.5, "ranked": true})";
}

std::string GameFiles::libraryText() {
    // Holds three names among a comment line, an empty line and a name padded with blanks, so a
    // reader has to skip and trim to get just the three.
    return std::string("# four in a row\n") + board + "\n\n  " + stone + "  \n" + unbuilt + "\n";
}

void GameFiles::put(RepositoryService& repository) {
    repository.put(classLibrary, libraryText());
    repository.put(xmlConfig, xmlText());
    repository.put(jsonConfig, jsonText());
    repository.put(blankXmlConfig, " " + xmlText());
    // Ends after a key, with no value and no closing brace.
    repository.put(malformedJsonConfig, R"({"rows": 6, "columns": )");
    // The rule element is still open when game closes.
    repository.put(malformedXmlConfig, "<?xml version=\"1.0\"?>\n<game rows=\"6\"><rule></game>");
}

}  // namespace kalvo::testing
