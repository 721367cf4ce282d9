"""Tests of the form support of the ".wire" generator: recording setters, sorted checksum,
constraint tags, initForm and backing records."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

from kgen.main import generate  # noqa: E402
import test_wire  # noqa: E402

RECORD = """
class Room
  field isrn: text
  field groups: collection
"""


class WireFormTest(unittest.TestCase):
    errors = test_wire.WireGeneratorTest.errors

    def build(self, text):
        t = test_wire.Tree(self)
        paths = [t.write("domain/Room.wire", RECORD), t.write("domain/forms/F.wire", text)]
        generate(paths, t.root, t.out, registry="domain/DefaultClassMappings")
        return t.read("domain/forms/F.gen.h"), t.read("domain/forms/F.gen.cpp")

    def test_form_setters_record_checksum_sorts_by_code_unit_and_tags_keep_their_order(self):
        h, cpp = self.build(
            """
            form RoomForm
              const FORM_DESTINATION: text = "RoomManagementService"
              const FORM_METHOD: text = "updateRoom"
              field isrn: text
              field isWorld2: flag
              field groupId: text check MaxLengthConstraint(value = "24") check NotBlankConstraint
              field groups: list
            """
        )
        self.assertIn("class RoomForm : public FormBase", h)
        self.assertIn('void setIsrn(Text value) { isrn_ = std::move(value); recordChange("isrn"); }', h)
        self.assertIn('std::string_view formDestination() const override { return "RoomManagementService"; }', h)
        self.assertIn("void initForm(Text isrn, bool isWorld2, Text groupId, std::shared_ptr<Array> groups);", h)
        feed = [line.strip() for line in cpp.split("RoomForm::buildChecksum")[1].split("return builder")[0].splitlines()
                if "addUnknown" in line]
        self.assertEqual(
            feed,
            [f"builder.addUnknown(wireValue({n}_));" for n in ("groupId", "groups", "isWorld2", "isrn")],
        )
        tags = cpp.split("kRoomFormConstraints[] = {")[1].split("};")[0]
        self.assertLess(tags.index("MaxLengthConstraint"), tags.index("NotBlankConstraint"))
        self.assertIn('std::string_view("24", 2)', cpp)
        # The template's sent members travel with the data properties.
        props = cpp.split("properties[] = {")[1].split("};")[0]
        order = [n for n in ("validateOnlyChangedProperties", "commitEvenIfNothingChanged", "isrn", "changedProperties")]
        self.assertEqual(sorted(order, key=props.index), order)

    def test_a_form_names_the_fault_strategy_of_its_commit(self):
        strategies = "class ServiceFaultStrategy\n  const REPLAY: int = 0\n  const NO_REPLAY: int = 5\n"
        t = test_wire.Tree(self)
        paths = [
            t.write("domain/Room.wire", RECORD + strategies),
            t.write("domain/forms/F.wire", "form Creation strategy NO_REPLAY\n  field isrn: text\nform Update\n  field isrn: text\n"),
        ]
        generate(paths, t.root, t.out, registry="domain/DefaultClassMappings")
        h = t.read("domain/forms/F.gen.h")
        creation = h[h.index("class Creation :") : h.index("class Update :")]
        self.assertIn("std::optional<int32_t> commitFaultStrategy() const override { return 5; }", creation)
        self.assertEqual(h.count("commitFaultStrategy"), 1, "a form without its own strategy keeps the stub's")
        cases = {
            "form A strategy NOPE\n  field x: int\n": "strategy 'NOPE' of A is no int constant of ServiceFaultStrategy",
            "class B strategy NO_REPLAY\n  field x: int\n": "does not belong on a class header",
        }
        for text, expected in cases.items():
            with self.subTest(text=text):
                self.assertIn(expected, self.errors({"domain/Room.wire": RECORD + strategies, "domain/forms/X.wire": text}))

    def test_a_nul_in_a_tag_argument_is_kept(self):
        _, cpp = self.build(
            """
            form F
              field g: text check InvalidCharactersConstraint(value = "\\u0000-,", displayedInvalidCharacters = "x")
            """
        )
        self.assertIn('std::string_view("\\000-,", 3)', cpp)

    def test_backing_record_mirrors_fields_in_init_and_on_success(self):
        h, cpp = self.build(
            """
            form RoomForm
              backing Room
              field isrn: text mirror
              field templateUri: text
              field groups: collection mirror
            """
        )
        self.assertIn("void initForm(std::shared_ptr<Room> record, Text templateUri);", h)
        init = cpp.split("RoomForm::initForm")[1].split("\n}\n")[0]
        self.assertLess(init.index("setTemplateUri(std::move(templateUri))"), init.index("setIsrn(record->isrn())"))
        self.assertIn("setRecordChanges(true)", init)
        self.assertIn("backingRecord_->setGroups(groups_);", cpp)

    def test_mirror_needs_a_backing_record_with_that_field_of_that_type(self):
        cases = {
            "form F\n  field isrn: text mirror\n": "declares no 'backing'",
            "form F\n  backing Room\n  field other: text mirror\n": "is no field of Room",
            "form F\n  backing Room\n  field groups: list mirror\n": "is list; Room has collection",
            "form F\n  backing Nothing\n  field isrn: text\n": "no wire class with fields",
        }
        for text, message in cases.items():
            with self.subTest(text=text):
                self.assertIn(message, self.errors({"domain/Room.wire": RECORD, "domain/forms/F.wire": text}))


if __name__ == "__main__":
    unittest.main()
