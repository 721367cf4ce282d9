/*
 * Exercises the form records from filling to server reply. initForm copies from a record or from
 * arguments, setters mark properties as changed, commitForm validates and then issues a remote
 * call, and a successful result writes the form back into its record. The fixture replaces the
 * remote side with a recording manager, so a test answers a call itself through the stored
 * responder. Other tests check the validators made from constraint tags and that a password stays
 * out of trace output.
 */
#include <gtest/gtest.h>

#include <string>

#include "domain/forms/FormUtil.h"
#include "domain/forms/FormValidationUtil.h"
#include "domain/forms/Forms.gen.h"
#include "domain/profile/PetProfile.gen.h"
#include "domain/room/RoomDescriptions.gen.h"
#include "platform/log/Log.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Runtime.h"
#include "support/client/RecordingRPCManager.h"

namespace kalvo {
namespace {

struct FormRecords : ::testing::Test {
    FormRecords() {
        // The configuration is shared by all forms, so each test installs its own manager. The
        // lambda captures this and reads the member when called, so it is valid only while the
        // fixture lives.
        FormUtil::configure({.rpcManager = [this] { return manager; },
                             .localeText = nullptr,
                             .propertyForComponent = &FormValidationUtil::getPropertyForComponent});
    }
    Runtime runtime;
    // Must be declared after runtime: members are built in order and destroyed in reverse, so the
    // scope ends before the runtime it refers to.
    Runtime::Scope scope{runtime};
    std::shared_ptr<testing::RecordingRPCManager> manager = std::make_shared<testing::RecordingRPCManager>();
};

TEST_F(FormRecords, PetRenameWritesBackOnlyOnSuccess) {
    auto pet = std::make_shared<BasePetProfile>();
    pet->setProfileId(Text("p1"));
    pet->setName(Text("Rex"));
    auto form = std::make_shared<PetProfileUpdateForm>();
    form->initForm(pet);
    EXPECT_EQ(form->name().view(), "Rex");
    EXPECT_TRUE(form->changedPropertyNames().empty());
    form->setName(Text("Bello"));
    // Committing only records the call. The pet keeps its old name until a reply arrives, which
    // the fault and the result below rely on.
    ASSERT_TRUE(form->commitForm());
    ASSERT_EQ(manager->calls.size(), 1u);
    EXPECT_EQ(manager->calls[0].destination, "ProfileService");
    EXPECT_EQ(manager->calls[0].operation, "updatePetProfile");
    manager->calls[0].responder->fault(Value::null());
    EXPECT_EQ(pet->name().view(), "Rex");
    // A fault leaves the form usable: the same edit can be committed again and becomes calls[1].
    ASSERT_TRUE(form->commitForm());
    manager->calls[1].responder->result(Value::null());
    EXPECT_EQ(pet->name().view(), "Bello");

    auto empty = std::make_shared<PetProfileUpdateForm>();
    // Without a record the form is simply empty, and a later result has to cope with the missing
    // target.
    empty->initForm(nullptr);
    EXPECT_TRUE(empty->name().empty());
    empty->updateResult(Value::null());  // nothing to write into; no crash
}

TEST_F(FormRecords, RoomFormsShareListsWithTheRecordAndWriteEveryMirroredFieldBack) {
    auto record = std::make_shared<ServerRoomDescription>();
    record->setIsrn(Text("1.2.3"));
    record->setDescription(Text("old"));
    record->setTemplateUri(Text("record-uri"));
    record->setGroups(std::make_shared<ArrayCollection>());
    auto form = std::make_shared<PublicRoomUpdateForm>();
    form->initForm(record, Text("arg-uri"));
    // The URI passed as an argument takes precedence over the record's own. It is not written back
    // either, as the last check on the record shows.
    EXPECT_EQ(form->templateUri().view(), "arg-uri");
    EXPECT_EQ(form->isrn().view(), "1.2.3");
    // The same list object, not a copy, so changing the form's list changes the record at once,
    // even before a commit.
    EXPECT_EQ(form->groups().get(), record->groups().get());
    EXPECT_TRUE(form->changedPropertyNames().empty());
    form->setDescription(Text("new"));
    form->setIsrn(Text("9.9.9"));
    form->updateResult(Value::null());
    EXPECT_EQ(record->description().view(), "new");
    EXPECT_EQ(record->isrn().view(), "9.9.9");
    EXPECT_EQ(record->templateUri().view(), "record-uri");

    auto creation = std::make_shared<PublicRoomCreationForm>();
    creation->initForm(nullptr, Text("t"), 3, nullptr, nullptr);
    // With no record there is no range to copy, and NaN stands for that, so it has to be tested
    // with isnan, never with ==.
    EXPECT_TRUE(std::isnan(creation->audioRange()));
    EXPECT_EQ(creation->publicRoomId(), 3u);
}

TEST_F(FormRecords, UserRoomCreationCopiesMirroredFieldsAndTakesTheRestFromArguments) {
    auto record = std::make_shared<ServerRoomDescription>();
    record->setName(Text("Loft"));
    record->setMaxUsers(50);
    auto form = std::make_shared<UserRoomCreationForm>();
    // Name and user limit come from the record. The rest is positional, and the distinct values 4
    // and 2 show that x and slot receive the right arguments.
    form->initForm(record, Text(), nullptr, nullptr, nullptr, 0, 4, 0, Text("sku1"), nullptr, 2);
    EXPECT_EQ(form->name().view(), "Loft");
    EXPECT_EQ(form->maxUsers(), 50u);
    EXPECT_EQ(form->x(), 4);
    EXPECT_EQ(form->slot(), 2u);
    // Values filled in by initForm count as the starting point, not as changes.
    EXPECT_TRUE(form->changedPropertyNames().empty());
}

// Client validation from the constraint tags, on the view's fields.
struct FieldCase {
    const char* property;
    std::string value;
    bool valid;
};

TEST_F(FormRecords, LengthTagsOfTheRenameForms) {
    // Tests both sides of each limit: 3 and 20 characters pass, 2 and 21 fail. Three blanks have
    // an allowed length and still fail, so blank text does not count as a name.
    const FieldCase pet[] = {{"name", "ab", false},
                             {"name", "abc", true},
                             {"name", std::string(20, 'a'), true},
                             {"name", std::string(21, 'a'), false},
                             {"name", "   ", false}};
    for (const FieldCase& c : pet) {
        auto form = std::make_shared<PetProfileUpdateForm>();
        auto view = std::make_shared<UIComponent>();
        auto field = std::make_shared<UIComponent>();
        // The validator finds its field by name, "field_" followed by the property, so this member
        // must exist before the validators are created.
        view->setMember(Text("field_name"), field);
        FormValidationUtil::createFormValidators(*form, view);
        // The text is set after the validators exist, so they must read the field when validating,
        // not when created.
        field->setValue(Text("text"), Value(Text(c.value)));
        EXPECT_EQ(form->validateForm(), c.valid) << c.value;
        EXPECT_EQ(field->invalid(), !c.valid) << c.value;
        EXPECT_EQ(form->formUIComponent(), view);
    }
    const FieldCase house[] = {{"name", "ab", false},
                               {"name", "abc", true},
                               {"name", std::string(50, 'b'), true},
                               {"name", std::string(51, 'b'), false}};
    for (const FieldCase& c : house) {
        auto form = std::make_shared<StageViewNameUpdateForm>();
        auto view = std::make_shared<UIComponent>();
        auto field = std::make_shared<UIComponent>();
        view->setMember(Text("field_name"), field);
        FormValidationUtil::createFormValidators(*form, view);
        field->setValue(Text("text"), Value(Text(c.value)));
        // Here the check goes through commitForm, which validates first and returns false on
        // failure; the failed results stay available afterwards.
        EXPECT_EQ(form->commitForm(), c.valid) << c.value;
        EXPECT_EQ(form->failedValidationResults().empty(), c.valid) << c.value;
    }
}

TEST_F(FormRecords, ValidationOfUnchangedPropertiesIsSkippedOnRequestAndFailureSendsNothing) {
    auto form = std::make_shared<UserRoomUpdateForm>();
    form->initForm(Text(), nullptr, nullptr, nullptr, nullptr, nullptr, Text(), 0, Text(), Text(), nullptr);
    auto view = std::make_shared<UIComponent>();
    auto field = std::make_shared<UIComponent>();
    view->setMember(Text("field_name"), field);
    FormValidationUtil::createFormValidators(*form, view);
    EXPECT_FALSE(form->validateForm());  // a blank name
    EXPECT_FALSE(form->commitForm());
    EXPECT_TRUE(manager->calls.empty());
    // The name is still blank but has not been touched since initForm, so validation now passes
    // over it.
    form->setValidateOnlyChangedProperties(true);
    EXPECT_TRUE(form->validateForm());
    // An empty text differs from the absent text given to initForm, so the name counts as changed
    // and is checked again.
    form->setName(Text(""));
    EXPECT_FALSE(form->validateForm());
    FormValidationUtil::removeFormValidators(*form);
    EXPECT_TRUE(form->validateForm());
}

TEST_F(FormRecords, GroupIdForbiddenCharacters) {
    auto form = std::make_shared<PublicRoomUpdateForm>();
    const FormConstraint* tag = nullptr;
    for (const FormConstraint& c : form->constraintTags()) {
        // Keeps the address of an element beyond the loop, so constraintTags() has to return
        // storage that outlives the call.
        if (c.tag == "InvalidCharactersConstraint") tag = &c;
    }
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(tag->args[0].value.size(), 20u);  // 19 characters, "ÿ" taking two bytes
    for (const char* ok : {"Az09-._", "group.name_1"}) {
        EXPECT_TRUE(FormValidationUtil::satisfies(tag->tag, tag->args, Value(Text(ok)))) << ok;
    }
    for (const char* bad : {"a b", "a/b", "a@b", "a`b", "a\xC3\xA4", "\xC3\xBF", ","}) {
        EXPECT_FALSE(FormValidationUtil::satisfies(tag->tag, tag->args, Value(Text(bad)))) << bad;
    }
    // The explicit length keeps the zero byte in the text. Built from a plain C string, it would
    // end at the zero and be just "a", which is allowed.
    EXPECT_FALSE(FormValidationUtil::satisfies(tag->tag, tag->args, Value(Text(std::string_view("a\0", 2)))));
}

TEST_F(FormRecords, PasswordStaysOutOfChecksumMismatchTraces) {
    std::string traced;
    auto sub = Log::instance().onTrace([&](const Text& line) { traced += line.str(); });
    LoginForm form;
    form.initForm(Text("a@b.c"), Text("hunter2secret"), false, false, 0);
    ChecksumBuilder first;
    form.buildChecksum(first);
    std::vector<int32_t> other = first.checksumValues;
    // Shifts each recorded step by one, so the second pass, built against this list, disagrees at
    // every step, the password's included.
    for (int32_t& v : other) v += 1;
    ChecksumBuilder check(other);
    form.buildChecksum(check);
    // The trace may say that steps differ, but the password itself must not appear in it.
    EXPECT_EQ(traced.find("hunter2secret"), std::string::npos);
}

}  // namespace
}  // namespace kalvo
