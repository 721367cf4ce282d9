/*
 * Maps a game name, read from the text of a downloaded file, to a factory linked into the client.
 * The names pass one check on both sides: add refuses a name that validName rejects, and create
 * reads its name through nameInFile, which applies the same check, before it looks up the factory.
 * So a registered name is one that a file can carry.
 */
#include "module/dualPlayerNextGen/controller/DualPlayerGameRegistry.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "platform/display/DisplayObject.h"
#include "platform/value/Error.h"
#include "platform/value/Runtime.h"

namespace kalvo::dualPlayerNextGen {

namespace {

constexpr std::size_t kMaxNameLength = 64;

bool blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

}  // namespace

DualPlayerGameRegistry& DualPlayerGameRegistry::of(platform::Runtime& runtime) {
    return runtime.lazy<DualPlayerGameRegistry>([] { return std::make_shared<DualPlayerGameRegistry>(); });
}

DualPlayerGameRegistry& DualPlayerGameRegistry::current() {
    return of(Runtime::current());
}

bool DualPlayerGameRegistry::validName(std::string_view name) {
    // With the limit at 64, a name of 64 characters passes and one of 65 fails.
    if (name.empty() || name.size() > kMaxNameLength) return false;
    // The cast is needed because std::isalnum is undefined for a negative char, which bytes above
    // 127 can be.
    return std::all_of(name.begin(), name.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-'; });
}

void DualPlayerGameRegistry::add(std::string_view name, Factory factory) {
    if (!validName(name)) throw Error("not a game name: \"" + std::string(name) + "\"");
    if (!factory) throw Error("the game " + std::string(name) + " needs a factory");
    factories_.insert_or_assign(std::string(name), std::move(factory));
}

void DualPlayerGameRegistry::remove(std::string_view name) {
    if (auto it = factories_.find(name); it != factories_.end()) factories_.erase(it);
}

bool DualPlayerGameRegistry::has(std::string_view name) const {
    return factories_.find(name) != factories_.end();
}

std::optional<std::string> DualPlayerGameRegistry::nameInFile(std::string_view text) {
    // A byte-order mark and blank lines around the name are no part of it.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    // The text " quiz\n" gives "quiz", but "quiz two" gives none, because only outer blanks were
    // cut.
    if (!validName(text)) return std::nullopt;
    return std::string(text);
}

std::shared_ptr<platform::DisplayObject> DualPlayerGameRegistry::create(std::string_view fileText) const {
    const auto name = nameInFile(fileText);
    if (!name) throw Error(std::string("the game file names no game"));
    const auto it = factories_.find(*name);
    if (it == factories_.end()) throw Error("no game " + *name + " in this client");
    auto game = it->second();
    if (!game) throw Error("the game " + *name + " could not be made");
    return game;
}

}  // namespace kalvo::dualPlayerNextGen
