/*
 * Exercises how a form records changed properties, commits through a remote call manager and turns
 * the answer or the fault back into events. The fixture configures FormUtil with a recording
 * manager, so a commit becomes an entry in manager->calls, and a test plays the server by calling
 * the stored responder or by handing a fault to updateFault. Events reach the tests through watch,
 * which has to run before commitForm because an unchanged form reports within that very call.
 * FormUtil::configure is static, so what one test sets stays in force until the next fixture
 * configures it anew.
 */
#include <gtest/gtest.h>

#include "domain/forms/FormEvent.h"
#include "domain/forms/FormUtil.h"
#include "domain/forms/Forms.gen.h"
#include "domain/support/WireConvert.h"
#include "platform/remoting/ErrorMessage.h"
#include "platform/remoting/Fault.h"
#include "platform/remoting/FaultEvent.h"
#include "platform/value/Runtime.h"
#include "support/client/RecordingRPCManager.h"

namespace kalvo {
namespace {

// Gives the name of the violation's class for the fault display.
class Violation : public Object {
public:
    explicit Violation(std::string_view name) : info_({.qualifiedName = name}) {}
    // Returns a reference into this object, so the class info is valid only while the violation
    // lives.
    const ClassInfo& classInfo() const override { return info_; }

private:
    ClassInfo info_;
};

struct FormFixture : ::testing::Test {
    FormFixture() {
        // The callback reads the manager member when it is called, not when it is configured. It
        // captures this, so it must not run once the fixture is gone.
        FormUtil::configure({
            .rpcManager = [this] { return manager; },
            .localeText =
                [](const Text& bundle, const Text& key, const Value& p) {
                    // Makes the lookup visible in the result: bundle "toolbar", key "validation_X"
                    // and parameter "128" give "toolbar/validation_X{128}". A parameter that is no
                    // text shows as "none".
                    return bundle + "/" + key + "{" + (p.isText() ? p.asText() : Text("none")) + "}";
                },
            .propertyForComponent = [](const UIComponentPtr&) { return Text("text"); },
        });
    }
    Runtime runtime;
    // Members are built in this order and destroyed in reverse, so the scope opens on a finished
    // runtime, and the manager and the events are created and released while both still exist.
    Runtime::Scope scope{runtime};
    std::shared_ptr<testing::RecordingRPCManager> manager = std::make_shared<testing::RecordingRPCManager>();
    std::vector<std::shared_ptr<FormEvent>> events;
    std::vector<Subscription> subs;
    // Keeps a clone of each event, since the handler gets only a reference that need not outlive
    // the dispatch. The cast is unchecked and relies on FormEvent being the class dispatched under
    // these two types.
    void watch(FormBase& form) {
        for (const char* type : {FormEvent::COMMITED, FormEvent::COMMITFAULT}) {
            subs.push_back(form.addEventListener(
                Text(type), [this](Event& e) { events.push_back(std::static_pointer_cast<FormEvent>(e.clone())); }));
        }
    }
};

std::vector<std::string> names(const FormBase& f) {
    std::vector<std::string> out;
    // Keeps the order of the list, because the tests compare order as well as content.
    for (const Text& t : f.changedPropertyNames()) out.push_back(t.str());
    return out;
}

TEST_F(FormFixture, RecordingStartsAtInitFormAndListsEachNameOnceInOrderOfFirstChange) {
    auto form = std::make_shared<LoginForm>();
    form->setEmail(Text("before@init"));
    EXPECT_TRUE(names(*form).empty());
    form->initForm(Text(), Text(), false, false, 0);
    // The values handed to initForm do not count as changes either.
    EXPECT_TRUE(names(*form).empty());
    form->setPassword(Text("x"));
    form->setEmail(Text("a@b.c"));
    form->setPassword(Text("x"));  // the same value is recorded too, once
    EXPECT_EQ(names(*form), (std::vector<std::string>{"password", "email"}));
}

TEST_F(FormFixture, UnchangedFormCommitsWithoutSendingAndReportsAtOnce) {
    auto form = std::make_shared<StageViewNameUpdateForm>();
    form->initForm(7, Text("house"));
    watch(*form);
    EXPECT_TRUE(form->commitForm());
    EXPECT_TRUE(manager->calls.empty());
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]->type().view(), FormEvent::COMMITED);
    // The event is already there when commitForm returns. As no server answered, its result is
    // null, and the form is not left in the committing state.
    EXPECT_TRUE(events[0]->result.isNullish());
    EXPECT_TRUE(form->isNotCommitting());

    form->setCommitEvenIfNothingChanged(true);
    EXPECT_TRUE(form->commitForm());
    ASSERT_EQ(manager->calls.size(), 1u);
    // The flag makes the same unchanged form send. It stays committing because the recorded
    // responder is never called here.
    EXPECT_FALSE(form->isNotCommitting());
}

TEST_F(FormFixture, ChangedFormSendsItsDestinationOperationInterceptablyAndResultEndsTheCommit) {
    auto form = std::make_shared<LoginForm>();
    form->initForm(Text(), Text(), false, false, 0);
    // Needed for the call below: without a change after initForm, commitForm would report success
    // and send nothing.
    form->setEmail(Text("a@b.c"));
    watch(*form);
    ASSERT_TRUE(form->commitForm());
    ASSERT_EQ(manager->calls.size(), 1u);
    const auto& call = manager->calls[0];
    EXPECT_EQ(call.destination, "AuthenticationService");
    EXPECT_EQ(call.operation, "getFirebaseToken");
    EXPECT_TRUE(call.interceptable);
    ASSERT_EQ(call.args.size(), 1u);
    // Compared by identity: the sole argument is the form object itself.
    EXPECT_EQ(call.args[0].asObject().get(), form.get());
    EXPECT_FALSE(form->isNotCommitting());
    // Plays the server's answer. The text given here comes back as the result of the one event.
    call.responder->result(Value(Text("answer")));
    EXPECT_TRUE(form->isNotCommitting());
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]->result.asText().view(), "answer");
}

TEST_F(FormFixture, WithoutRegistryCommitFailsAndStaysNotCommitting) {
    // Replaces the fixture's callbacks with an empty configuration, so a changed form has no
    // manager to send through. commitForm then returns false and dispatches neither of the two
    // watched events.
    FormUtil::configure({});
    auto form = std::make_shared<LoginForm>();
    form->initForm(Text(), Text(), false, false, 0);
    form->setEmail(Text("a@b.c"));
    watch(*form);
    EXPECT_FALSE(form->commitForm());
    EXPECT_TRUE(form->isNotCommitting());
    EXPECT_TRUE(events.empty());
}

TEST_F(FormFixture, CommitAtDestinationSendsExtrasAfterTheFormEvenWithoutChanges) {
    auto form = std::make_shared<LoginForm>();
    Value extras[] = {Value(1), Value(Text("two"))};
    // The form was neither initialised nor changed, yet it is sent. The arguments are the form,
    // then 1, then "two".
    ASSERT_TRUE(FormUtil::commitFormAtDestination(*form, Text("AdminService"), Text("updateProfile"), extras));
    ASSERT_EQ(manager->calls.size(), 1u);
    ASSERT_EQ(manager->calls[0].args.size(), 3u);
    EXPECT_EQ(manager->calls[0].args[1].asInt(), 1);
    EXPECT_EQ(manager->calls[0].args[2].asText().view(), "two");
    // Unlike commitForm, this route leaves the form not committing although its call is still
    // unanswered.
    EXPECT_TRUE(form->isNotCommitting());
}

TEST_F(FormFixture, FaultShowsEachViolationWithTheParameterOfTheTagOnThatProperty) {
    auto form = std::make_shared<UserRoomUpdateForm>();
    auto view = std::make_shared<UIComponent>();
    auto description = std::make_shared<UIComponent>();
    auto name = std::make_shared<UIComponent>();
    // Components are found by "field_" plus the property name, so a violation under "description"
    // lands on "field_description".
    view->setMember(Text("field_description"), description);
    view->setMember(Text("field_name"), name);
    form->setFormUIComponent(view);
    form->setName(Text("n"));
    watch(*form);

    auto extended = makeObject();
    extended->members().set(Text("description"),
                            Value(std::make_shared<Violation>("com.kalvo.domain::MaxLengthConstraintViolation")));
    extended->members().set(Text("name"),
                            Value(std::make_shared<Violation>("com.kalvo.domain::EmailUniqueConstraintViolation")));
    // The view has no "field_sku", so this violation has nowhere to appear. The other two must
    // still be shown and the event still dispatched.
    extended->members().set(Text("sku"),
                            Value(std::make_shared<Violation>("com.kalvo.domain::NotBlankConstraintViolation")));
    auto message = std::make_shared<ErrorMessage>();
    message->extendedData = Value(extended);
    auto fault = FaultEvent::fromErrorMessage(message, nullptr);
    form->updateFault(Value(std::static_pointer_cast<Object>(fault)));

    // The part of the class name after "::" ends the text key. The 128 comes from the tag on
    // description, while name has no matching tag and so passes no parameter.
    EXPECT_EQ(description->errorString().view(), "toolbar/validation_MaxLengthConstraintViolation{128}");
    EXPECT_EQ(name->errorString().view(), "toolbar/validation_EmailUniqueConstraintViolation{none}");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]->type().view(), FormEvent::COMMITFAULT);
    EXPECT_EQ(events[0]->extendedData.asObject().get(), extended.get());
    EXPECT_TRUE(form->isNotCommitting());
}

TEST_F(FormFixture, DeepSearchSkipsChildrenThatAreNoUIComponents) {
    auto view = std::make_shared<UIComponent>();
    auto drawing = std::make_shared<Sprite>();
    auto box = std::make_shared<UIComponent>();
    auto field = std::make_shared<UIComponent>();
    field->setName(Text("field_name"));
    // Added before the box, so the search meets the plain sprite first and has to step over it.
    view->addChild(drawing);
    view->addChild(box);
    box->addChild(field);
    // The field is a grandchild, view to box to field, so only the deep search reaches it. A null
    // root gives null.
    EXPECT_EQ(FormUtil::getUIComponent(view, Text("field_name"), true), field);
    EXPECT_EQ(FormUtil::getUIComponent(view, Text("field_name"), false), nullptr);
    EXPECT_EQ(FormUtil::getUIComponent(nullptr, Text("field_name"), true), nullptr);
}

TEST_F(FormFixture, ChecksumFeedsDataPropertiesSortedByName) {
    StageViewNameUpdateForm form;
    form.initForm(5, Text("villa"));
    ChecksumBuilder fromForm;
    form.buildChecksum(fromForm);
    ChecksumBuilder expected;
    // The text goes in before the number although initForm takes the number first, because the
    // property names set the order. The integer is fed in its wire form.
    expected.addUnknown(Value(Text("villa"))).addUnknown(wireValue(int32_t{5}));
    EXPECT_EQ(fromForm.checksumValues, expected.checksumValues);
}

}  // namespace
}  // namespace kalvo
