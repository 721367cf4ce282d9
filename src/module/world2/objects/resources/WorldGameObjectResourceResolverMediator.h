#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "module/world2/objects/resources/WorldGenericResourceResolveMediator.h"
#include "platform/media/ApplicationDomain.h"
#include "platform/net/URLLoader.h"

namespace kalvo {

// The resolver of a game placed in a room: beside the localized attributes it loads the game's
// class library and its configuration (XML or JSON), each once, and hands them out under the
// pending-data protocol.
//
// A class library is data here: a text file that lists class names, one a line (blank lines and
// lines starting with "#" are passed over). Its code never runs: getDefinitionByName answers
// a listed name only with a class that the client registered under that name.
class WorldGameObjectResourceResolverMediator : public WorldGenericResourceResolveMediator,
                                                public IWorldGameObjectResourceResolver {
public:
    static constexpr std::string_view NAME = "WorldObjectResourceMediator";
    static constexpr std::string_view GUI_MANAGER = contexts::GuiManager;
    static constexpr std::string_view CLASS_LIBRARY = "classLibrary";
    static constexpr std::string_view CONFIG = "config";
    static constexpr std::string_view NOT_LOCALIZED_TEXT = "load locales before trying to get class definitions";

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getMediatorName() const override { return Text(NAME); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override {
        return {&IWorldGameObjectResourceResolver::desc};
    }
    void initialize() override;
    void dispose() override;

    Value getDefinitionByName(Text name) override;
    Value getConfig() override;

    // The names a class library file lists.
    static std::set<std::string> libraryNames(std::string_view text);

protected:
    const ClassInfo& resourceClassInfo() const override;
    std::shared_ptr<PrimeType> primeTypeValue() const override;

private:
    const Logger& log() const;
    std::shared_ptr<GameObjectResource> gameResource() const;
    // The class registered under a listed name, or null.
    const ClassInfo* definition(const std::string& name) const;
    ItemPendingError& pendingOf(const std::string& name);
    std::shared_ptr<ApplicationDomain> adoptedDomain() const;
    void libraryLoaded(bool ok, const std::string& text);
    void configLoaded(bool ok, const Text& text);
    void answerConfigCallers(bool ok);
    void showIndicator(std::string_view kind);
    void hideIndicator(std::string_view kind);

    std::shared_ptr<CallProxy> gui_;
    // The class library: while it loads, once loaded its names and the code domain it went to.
    bool libraryLoading_ = false;
    std::shared_ptr<ApplicationDomain> libraryDomain_;
    std::shared_ptr<ApplicationDomain> pendingDomain_;  // where the running load goes
    std::set<std::string> libraryNames_;
    std::shared_ptr<Object> libraryOwner_;
    // Waiting callers by definition name, in the order the names were first asked for.
    std::vector<std::pair<std::string, ItemPendingError>> pendingDefinitions_;
    // The configuration: parsed (an XML document or the decoded JSON), loading, loaded once.
    Value config_;
    bool configLoading_ = false;
    bool configLoaded_ = false;
    std::optional<ItemPendingError> configPending_;
    std::shared_ptr<URLLoader> configLoader_;
    std::vector<Subscription> configEvents_;
    std::vector<Subscription> libraryEvents_;
    // The loading indicators this resolver put up, each taken down only by itself.
    std::set<std::string> shownIndicators_;
    bool disposed_ = false;
};

}  // namespace kalvo
