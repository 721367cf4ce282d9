#pragma once

#include <string>

namespace kalvo::testing {

class RepositoryService;

// The files of a game placed in a room, stored in the test world's repository: its class
// library (a list of class names) and game configurations in each form the client meets.
struct GameFiles {
    static constexpr const char* classLibrary = "resource:/Games/fourwins/classes.txt";
    static constexpr const char* xmlConfig = "resource:/Games/fourwins/config.xml";
    static constexpr const char* jsonConfig = "resource:/Games/fourwins/config.json";
    // The XML document behind a leading blank: not XML by its first character, and no JSON.
    static constexpr const char* blankXmlConfig = "resource:/Games/fourwins/blank.xml";
    static constexpr const char* malformedJsonConfig = "resource:/Games/fourwins/broken.json";
    static constexpr const char* malformedXmlConfig = "resource:/Games/fourwins/broken.xml";

    // The classes the library lists.
    static constexpr const char* board = "com.kalvo.games.fourwins::Board";
    static constexpr const char* stone = "com.kalvo.games.fourwins::Stone";
    // Listed, but no client class bears the name.
    static constexpr const char* unbuilt = "com.kalvo.games.fourwins::Referee";

    static std::string xmlText();
    static std::string jsonText();
    static std::string libraryText();

    // Puts every file above into the repository.
    static void put(RepositoryService& repository);
};

}  // namespace kalvo::testing
