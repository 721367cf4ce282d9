#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kalvo::platform {
class DisplayObject;
class Runtime;
}  // namespace kalvo::platform

namespace kalvo::dualPlayerNextGen {

// The loadable games linked into the client, by name. A game file is data: a short text that
// names one of them; no code of a downloaded file ever runs. One registry per runtime.
class DualPlayerGameRegistry {
public:
    // Makes the game's main object: a display object that provides IDualPlayerGame.
    using Factory = std::function<std::shared_ptr<platform::DisplayObject>()>;

    static DualPlayerGameRegistry& of(platform::Runtime& runtime);
    static DualPlayerGameRegistry& current();

    // Registers (or replaces) the game of that name. Throws Error for a name that no game file
    // could carry (empty, or other than letters, digits, "_" and "-").
    void add(std::string_view name, Factory factory);
    void remove(std::string_view name);
    bool has(std::string_view name) const;

    // The game name a game file's text carries: the text without surrounding blanks, when it is
    // a valid name; none otherwise.
    static std::optional<std::string> nameInFile(std::string_view text);
    // A new game of the file's text; throws Error naming what is wrong when the text names no
    // registered game.
    std::shared_ptr<platform::DisplayObject> create(std::string_view fileText) const;

    static bool validName(std::string_view name);

private:
    std::map<std::string, Factory, std::less<>> factories_;
};

}  // namespace kalvo::dualPlayerNextGen
