// Every context the client looks up is declared in the small world, and every name the client
// calls on the world bus is registered there by a member of a declared context: otherwise the
// run shows a feature that never comes, or "calling not registered function" on the terminal.
// g++ 12 sees the standard library's regex automaton read uninitialised state where it does not.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/SilentNames.h"
#include "core/scripting/Script.h"
#include "framework/avatarShop/controller/ShopAvatarPreviewMediator.h"
#include "framework/games/controller/GameController.h"
#include "module/slotMachine/SlotMachineObjectMediator.h"
#include "module/world2/objects/composites/RouletteTableMediator.h"
#include "platform/value/Runtime.h"
#include "runtime/context/ContextDeclarationFile.h"
#include "support/smallworld/SmallWorld.h"

namespace kalvo {
namespace {

using testing::SmallWorld;

// The contexts start-up makes itself, with their one member, without a declaration.
const std::set<std::string> kMadeByStartUp{std::string(contexts::RPCManager), std::string(contexts::ProfileManager),
                                           std::string(contexts::SoundManager)};

// Contexts the small world's desktop client never reaches, or names that are prefixes of names
// made at run time, each with why.
const std::map<std::string, std::string> kKnowinglyAbsent{
    {std::string(contexts::DeveloperLogger),
     "asked for only while it is there; a player's client has no developer log"},
    {std::string(contexts::Adopter), "made by the adoption utility with its adopter, never from a declaration"},
    {std::string(contexts::Behavior), "the installed application's restart switch (desktop and mobile apps)"},
    {std::string(contexts::AppRating), "the app stores' rating (mobile apps), called only while it exists"},
    {std::string(contexts::SSOProfileImageCropAndUpload), "the profile picture upload, which has no service here"},
    {std::string(contexts::ProfileImageCropAndUpload), "the profile picture upload, which has no service here"},
    {std::string(contexts::OwnProfileWindow),
     "a prefix: the own profile window's context is named after it and the id"},
    {std::string(contexts::TopBarEnlarged), "the enlarged top bar of the video offers, which the small world lacks"},
    {std::string(contexts::ProductInformation), "the administration's product pages (content editors only)"},
    {std::string(contexts::EditorHost), "the object editor (content editors only)"},
    {std::string(contexts::FacebookController), "the social network edition"},
    {std::string(contexts::SocialNetworkFriendsLoader), "the social network edition"},
    {std::string(contexts::WorldRoom), "a prefix: the world names each room's context after it and the room id"},
};

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The client's sources, path and text.
std::vector<std::pair<std::string, std::string>> sources() {
    std::vector<std::pair<std::string, std::string>> files;
    const char* root = std::getenv("KALVO_SOURCE_DIR");
    if (!root) return files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(std::filesystem::path(root) / "src")) {
        const auto ext = entry.path().extension();
        if (entry.is_regular_file() && (ext == ".cpp" || ext == ".h"))
            files.emplace_back(entry.path().lexically_relative(root).string(), readFile(entry.path()));
    }
    return files;
}

std::vector<std::smatch> matches(const std::string& text, const std::regex& pattern) {
    std::vector<std::smatch> out;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator(); ++it)
        out.push_back(*it);
    return out;
}

// The small world of the run command, read back from its declaration file: the context names,
// the short class names of their members, and the names their scripts register on a bus.
struct Declared {
    std::set<std::string> contexts;
    std::set<std::string> memberClasses;
    std::set<std::string> scriptedInterests;
};

Declared declared() {
    const auto bytes = SmallWorld::declarationFile(SmallWorld::defaultMembers(), {}, /*roomChat=*/true,
                                                   SmallWorld::Options{.streamBar = true, .dailyBonus = true});
    Runtime runtime;
    registerDeclarationClasses(runtime.classes());
    const DeclarationFile file = readDeclarationFile(bytes, runtime.classes());
    Declared out;
    // The scripts print their words quoted: ("add" "com.kalvo.x::Member").
    const std::regex add(R"re(\("?add"? "[^"]*::(\w+)"\))re");
    const std::regex agent(R"re(\("?addNotificationAgent"? "(\w+)")re");
    for (const auto& d : file.declarations) {
        out.contexts.insert(d->name.str());
        for (const auto& [state, record] : d->states)
            for (const auto& handler : record.handlers) {
                const std::string script = printScriptTree(handler.second);
                for (const auto& m : matches(script, add)) out.memberClasses.insert(m[1]);
                for (const auto& m : matches(script, agent)) out.scriptedInterests.insert(m[1]);
            }
    }
    return out;
}

TEST(SmallWorldDeclarationsTest, EveryContextTheClientLooksUpIsDeclaredAndEveryWorldBusCallIsRegistered) {
    const auto files = sources();
    if (files.empty()) GTEST_SKIP() << "KALVO_SOURCE_DIR is not set";
    const Declared small = declared();
    for (const auto& name : SmallWorld::loadedContexts()) EXPECT_TRUE(small.contexts.count(name)) << name;

    // The contexts: the generated table of names, and the few names modules keep themselves
    // (a game's table, a slot machine's, an avatar preview's renderer declaration).
    std::set<std::string> named(contexts::all.begin(), contexts::all.end());
    const std::set<std::string> keptByModules{RouletteTableMediator::ROULETTE_CONTEXT,
                                              SlotMachineObjectMediator::SLOT_MACHINE_CONTEXT,
                                              ShopAvatarPreviewMediator::RENDERER_DECLARATION};
    named.insert(keptByModules.begin(), keptByModules.end());
    // A module's own context constant that this test does not know fails it, so it is checked too.
    const std::regex contextConstant(R"re(constexpr[^=;]*\b\w*(?:CONTEXT|DECLARATION)\w*\s*=\s*"([^"]*::[^"]*)")re");
    std::set<std::string> scanned;
    for (const auto& [path, text] : files)
        for (const auto& m : matches(text, contextConstant)) {
            const std::string name = m[1];
            // Prefixes and suffixes build names per instance (a game's, a window's).
            if (name.starts_with("::") || name.ends_with("::")) continue;
            scanned.insert(name);
            EXPECT_TRUE(keptByModules.count(name) || named.count(name)) << path << " names the context " << name;
        }
    EXPECT_TRUE(scanned.count(RouletteTableMediator::ROULETTE_CONTEXT)) << "the scan finds the modules' constants";
    // The games' declarations share the game controller's prefix.
    EXPECT_TRUE(small.contexts.count(std::string(GameController::GAME_DECLARATION_PREFIX) + "FourWins"));
    for (const auto& name : named) {
        if (kMadeByStartUp.count(name)) continue;
        if (auto absent = kKnowinglyAbsent.find(name); absent != kKnowinglyAbsent.end()) {
            EXPECT_FALSE(small.contexts.count(name)) << name << " is declared now; drop it from the absent list";
            continue;
        }
        EXPECT_TRUE(small.contexts.count(name)) << "the small world does not declare " << name;
    }

    // The world bus: the names called on it, by name or through a call interface's stub...
    const std::regex byName(R"re((?:busCall|(?:[bB]us\w*|WorldBus\))\s*(?:->|\.)\s*call)\(\s*"(\w+)")re");
    const std::regex byStub(R"re((?:[bB]us\w*|WorldBus\))\s*(?:->|\.)\s*as<I\w+>\(\)\s*\.\s*(\w+)\()re");
    const std::regex byAvailableStub(
        R"re((\w+) = available<I\w+>\(contexts::WorldBus\)\)?\s*(?:\{\s*)?(?:if \([^)]*\)\s*)?\1->(\w+)\()re");
    std::map<std::string, std::string> called;  // name -> a file that calls it
    for (const auto& [path, text] : files) {
        // Files that reach the world bus: by its name, or through a helper that hands it out.
        if (text.find("WorldBus") == std::string::npos && text.find("worldBus") == std::string::npos &&
            text.find("WORLD_BUS") == std::string::npos && text.find("busCall(") == std::string::npos)
            continue;
        for (const auto& m : matches(text, byName)) called.emplace(m[1], path);
        for (const auto& m : matches(text, byStub)) called.emplace(m[1], path);
        for (const auto& m : matches(text, byAvailableStub)) called.emplace(m[2], path);
    }
    // The bus's own operations are not relayed.
    called.erase("registerInterest");
    called.erase("unregisterInterest");
    for (const char* name : {"closeRoomChooser", "showRoomChooser", "requestCurrentRoom", "friendshipStatusChange"})
        EXPECT_TRUE(called.count(name)) << "the scan finds the call of " << name;

    // ...and the names that the members of declared contexts register: the texts of every file
    // that registers on a bus and defines a member class of the small world's declarations.
    std::set<std::string> registered = small.scriptedInterests;
    const std::regex literal(R"re("([A-Za-z]\w*)")re");
    const std::regex definedClass(R"re(\b(\w+)::\w+\()re");
    for (const auto& [path, text] : files) {
        if (text.find("registerInterest(") == std::string::npos) continue;
        bool declaredMember = false;
        for (const auto& m : matches(text, definedClass))
            declaredMember = declaredMember || small.memberClasses.count(m[1]);
        if (!declaredMember) continue;
        for (const auto& m : matches(text, literal)) registered.insert(m[1]);
    }
    for (const auto& [name, path] : called) {
        if (isSilentCallName(name)) continue;
        EXPECT_TRUE(registered.count(name))
            << path << " calls \"" << name << "\" on the world bus, which no declared member registers";
    }
}

}  // namespace
}  // namespace kalvo
