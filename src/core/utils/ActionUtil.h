#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

class IKalvoLogger;

// The member "ActionUtil" of "com.kalvo::ActionUtil": runs action links ("action://", a verb
// and "/"-separated parts, see Action) and plain web links.
//
// Every verb is carried out by a call into another context, by name: at once for the verbs that
// call a context (an undefined context ends the link with the registry's error), after loading
// for the verbs that wait for one (nothing happens when it fails to load), or through the world
// bus. Web links open in a new browser window; "callJS" calls a page function only when the
// hosting page can be scripted and the name is on the deployment's list of allowed page
// functions. The member compares no levels: callers that lock a link compare getRequiredLevel
// with the user's level themselves.
class ActionUtil : public ControllerMediator, public IActionUtil {
public:
    static constexpr std::string_view CONTEXT = contexts::ActionUtil;
    static constexpr std::string_view NAME = "ActionUtil";
    static constexpr std::string_view CALLER_TASK = "callerTask";
    static constexpr std::string_view CALLER_ADVERTISEMENT = "callerAdvertisement";
    static constexpr std::string_view PREFIX = "action://";

    ActionUtil();
    ~ActionUtil() override;

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getMediatorName() const override { return Text(NAME); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IActionUtil::desc}; }
    // Becomes the live instance and fills the table of required levels.
    void initialize() override;
    // Stops being the live instance.
    void dispose() override;

    // Runs the link, trimmed. Throws Error "<link> action not found" for a text that is neither
    // an action link nor an http or https link; errors of the contexts called pass through.
    void executeAction(Text actionLink, Text callerId = Text()) override;
    // Part 0 of getActionParts.
    Text getMainAction(Text actionLink) override;
    // The link without its first nine characters, split at every "/"; nothing is trimmed or joined.
    std::shared_ptr<Array> getActionParts(Text actionLink) override;
    // The least user level for the link's verb, -1 for a verb without one.
    int32_t getRequiredLevel(Text actionLink) override;

    // executeAction on the live instance; Error "Action Util context not available." without one.
    static void execute(Text actionLink, Text callerId = Text());

    // "%" with two hexadecimal digits and "%u" with four become the character of that code;
    // every other text stays as it is.
    static std::string unescape(std::string_view text);

    using Parts = std::vector<std::string>;
    // The parts of an action link after "action://": split at "/", a part ending in a backslash
    // joined with the next one by a plain "/".
    static Parts splitLink(std::string_view afterPrefix);

private:
    using Verb = void (ActionUtil::*)(const Parts&, const Text&);
    struct VerbRow {
        std::string_view verb;
        Verb run;  // null: no effect
    };
    static const std::vector<VerbRow>& verbs();

    void openWebLink(std::string_view link);

    void callJS(const Parts& parts, const Text& callerId);
    void event(const Parts& parts, const Text& callerId);
    void openShop(const Parts& parts, const Text& callerId);
    void roomChooser(const Parts& parts, const Text& callerId);
    void profile(const Parts& parts, const Text& callerId);
    void joinRoom(const Parts& parts, const Text& callerId);
    void joinRoomAndHelpHlo(const Parts& parts, const Text& callerId);
    void stageView(const Parts& parts, const Text& callerId);
    void billing(const Parts& parts, const Text& callerId);
    void activityStream(const Parts& parts, const Text& callerId);
    void messages(const Parts& parts, const Text& callerId);
    void vipScreen(const Parts& parts, const Text& callerId);
    void socialNetworkInvite(const Parts& parts, const Text& callerId);
    void avatarContest(const Parts& parts, const Text& callerId);
    void buyNow(const Parts& parts, const Text& callerId);
    void chat(const Parts& parts, const Text& callerId);
    void gift(const Parts& parts, const Text& callerId);
    void interaction(const Parts& parts, const Text& callerId);
    void requestGame(const Parts& parts, const Text& callerId);
    void joinInitialRoom(const Parts& parts, const Text& callerId);
    void highscore(const Parts& parts, const Text& callerId);

    std::shared_ptr<IKalvoLogger> log_;
    std::map<std::string, int32_t, std::less<>> requiredLevels_;
};

}  // namespace kalvo
