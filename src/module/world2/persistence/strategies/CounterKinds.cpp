/*
 * Describes three counter kinds as tables handed to the CounterStrategy base, which does the work
 * for all of them. Each constructor states which places to declare, which transients entry must
 * exist, which product attributes to convert and which hints to offer. The click counter also sets
 * a flag that switches the base to different rules. No constructor here sets an editor factory, so
 * a kind offers an editor only after setEditorFactory has been called on it.
 */
#include "module/world2/persistence/strategies/MAVOneCounter.h"
#include "module/world2/persistence/strategies/OneCounter.h"
#include "module/world2/persistence/strategies/TwoCounters.h"

namespace kalvo {

namespace {

// The hint tables keep string views, not copies, so every text placed in them must live as long as
// the strategy. Constants and literals do; a text built at run time would leave a dangling view.
constexpr std::string_view MAX_VALUE = "contains the max value for the counter";
constexpr std::string_view DEFAULT_ACTION_TEXT =
    "Contains the Default Action Text. If empty, no rollover bubble should be displayed.";
constexpr std::string_view ACTION_TEXT_EDIT_ALLOW = "0/1 defining whether change of Action Text by User is allowed";

}  // namespace

// The three ways of naming differ on purpose. Places carry the "transients." prefix, counterState
// is the bare key looked up inside the transients map, and the rules use the property name left
// after "client." or "shared." is cut off. So "shared.counterMaxValue" with the text "25" is
// stored as the number 25 under counterMaxValue. The completionFamePoints hint only documents a
// server attribute, which is never copied to the object. The designated initializers must follow
// the field order of Kind.
OneCounter::OneCounter()
    : CounterStrategy({.type = TYPE,
                       .places = {"transients.text", "transients.counter"},
                       .counterState = "counter",
                       .rules = {.wholeNumbers = {"counterMaxValue"}, .flags = {"actionTextEditAllow"}},
                       .hints = {
                           {"shared.counterMaxValue", "Number", MAX_VALUE},
                           {"client.defaultActionText", "Text", DEFAULT_ACTION_TEXT},
                           {"client.actionTextEditAllow", "0 or 1", ACTION_TEXT_EDIT_ALLOW},
                           {"server.completionFamePoints", "Number",
                            "Contains the number of Fame Points to be given to owner on reaching "
                            "persistentCounterMaxValue"},
                       }}) {}

// Both counters are declared, but counter1 alone decides whether the state counts as lost. While
// counter1 has an entry nothing is declared again, whatever counter2 holds; once it is absent, the
// text and both counters are declared together.
TwoCounters::TwoCounters()
    : CounterStrategy(
          {.type = TYPE,
           .places = {"transients.text", "transients.counter1", "transients.counter2"},
           .counterState = "counter1",
           .rules = {.wholeNumbers = {"counter1MaxValue", "counter2MaxValue"}, .flags = {"actionTextEditAllow"}},
           .hints = {
               {"shared.counter1MaxValue", "Number", MAX_VALUE},
               {"shared.counter2MaxValue", "Number", MAX_VALUE},
               {"client.defaultActionText", "Text", DEFAULT_ACTION_TEXT},
               {"client.actionTextEditAllow", "0 or 1", ACTION_TEXT_EDIT_ALLOW},
           }}) {}

// Setting clickCounter makes the base refuse an add without sku, use the container's path for add
// and remove, and offer no editor. The type column of the hints is only shown to people:
// conversion follows the rules lists alone. For example "shared.mavAccelCost" with "10" becomes
// the number 10 and "shared.mavAllowVirality" with "1" becomes true, while "shared.ownerOnly" is
// in neither list and stays the text "1", so its readers must compare text. A new numeric or 0/1
// attribute therefore needs an entry in the rules as well as a hint.
MAVOneCounter::MAVOneCounter()
    : CounterStrategy(
          {.type = TYPE,
           .places = {"transients.counter"},
           .counterState = "counter",
           .rules = {.wholeNumbers = {"price", "mavCompletionFPs", "mavCounterMaxVal", "mavAccelCost"},
                     .flags = {"mavAllowVirality", "actionTextEditAllow"}},
           .hints =
               {
                   {"client.mavChooseActText", "Number",
                    "The text that animates user to click on object.\nHow close to goal should be communicated via "
                    "variable {0} that can be used in Text."},
                   {"shared.mavCounterMaxVal", "Number", "number of clicks before object reaches final state"},
                   {"server.mavCompletionFPs", "Number",
                    "How many fame points are given to the owner when object reaches final state (optional)."},
                   {"shared.mavAllowVirality", "0 or 1", "Boolean (0/1). Is virality flow possible for this object."},
                   {"shared.mavAccelCost", "Number", "How many coins does acceleration action cost?"},
                   {"server.mavAccelFactor", "Number",
                    "Defines how many activity actions one acceleration is worth.\n"
                    "If this value == 1, acceleration pathway is not available for the object."},
                   {"server.repeatTime", "Number",
                    "Time in seconds that must expire before a given user\n"
                    " can carry out acitivity or moneztization again for an object."},
                   {"client.mavActName", "String", "Text on activity button"},
                   {"client.mavAccelName", "String",
                    "Text on acceleration button + window title if empty acceleartion is not possible"},
                   {"shared.mavObjectCompleteText", "String",
                    "Contains 1 variable. Username. FP are hardcoded into the resource.\n"
                    "Also used in userroom activity messages."},
                   {"shared.mavActCompleteText", "String",
                    "Shown if user clicks an object and time since last action is less than repeatTime.\n"
                    "Used in bubble in client but also in ViralityLandingPage Blocked."},
                   {"client.mavAccelText", "String", "Shown in accelerationDialog."},
                   {"client.mavAccelTitle", "String", "Shown as title in accelerationDialog."},
                   {"client.mavViralityText", "String", "Shown on viralityDialog"},
                   {"client.mavFacebookFeedformName", "String", "Name of Post"},
                   {"client.mavFbFeedPicURL", "String", "Link to picture on webserver. Picture is added manually."},
                   {"server.mavVLPText1", "String", "NO DESCRIPTION AVAILABLE"},
                   {"server.mavLogAct", "String", "Shown in user room on acitivity.\nUse {0} notation for username"},
                   {"server.mavLogAccel", "String",
                    "Shown in user room on Acceleration.\nUse {0} notation for username"},
                   {"server.mavEmailSubject", "String",
                    "This text can be refrenced via a new varaible in the template for MAV complete mails."},
                   {"server.mavEmailBody", "String",
                    "This text can be refrenced via a new varaible in the template for MAV complete mails."},
                   {"client.mavTriggerName", "String", "The Trigger Name."},
                   {"shared.ownerOnly", "String", "Set to 1 when only owner is allowed to click"},
               },
           .clickCounter = true}) {}

}  // namespace kalvo
