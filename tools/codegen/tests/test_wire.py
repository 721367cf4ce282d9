"""Tests of the ".wire" generator: grammar, checks across files, the emitted C++ and the registry."""

import os
import sys
import tempfile
import textwrap
import unittest

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

from kgen.diagnostics import CodegenError  # noqa: E402
from kgen.main import generate  # noqa: E402


class Tree:
    def __init__(self, test):
        self.dir = tempfile.TemporaryDirectory()
        test.addCleanup(self.dir.cleanup)
        self.root = os.path.join(self.dir.name, "src")
        self.out = os.path.join(self.dir.name, "out")

    def write(self, rel, text):
        path = os.path.join(self.root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(textwrap.dedent(text).lstrip("\n"))
        return path

    def read(self, rel):
        with open(os.path.join(self.out, rel), encoding="utf-8") as f:
            return f.read()


class WireGeneratorTest(unittest.TestCase):
    def errors(self, files):
        t = Tree(self)
        paths = [t.write(rel, text) for rel, text in files.items()]
        with self.assertRaises(CodegenError) as cm:
            generate(paths, t.root, t.out, registry="domain/DefaultClassMappings")
        self.assertFalse(os.path.exists(t.out), "nothing is written when a declaration is wrong")
        return str(cm.exception)

    def test_emits_classes_checksum_order_and_the_alias_table(self):
        t = Tree(self)
        a = t.write(
            "domain/A.wire",
            """
            class Base
              field id: int = -1
              field secretWord: text secret
            class Child alias "com.kalvo.server.ChildImpl" extends Base
              field where: P2D = new P2D
              field note: text transient
              field url: text event "urlChanged"
              op checkUrl(): flag
            enum Mood: HAPPY SAD
            form Login
            service Mail
            pushed "com.kalvo.x.Msg"
            pushed "com.kalvo.x.Msg"
            """,
        )
        b = t.write("domain/B.wire", "class P2D clone\n  field x: real = 0\n  field y: real = 0\nclass Bare\n")
        written = generate([a, b], t.root, t.out, registry="domain/DefaultClassMappings")
        self.assertEqual(len(written), 10)
        h = t.read("domain/A.gen.h")
        self.assertIn("class Child : public Base, public WireEventSource {", h)
        self.assertIn('#include "domain/B.fwd.h"', h)
        self.assertIn("int32_t id_ = -1;", h)
        self.assertIn('static constexpr std::string_view ALIAS = "com.kalvo.server.ChildImpl";', h)
        self.assertIn("static const std::shared_ptr<Mood> HAPPY;", h)
        self.assertIn('static constexpr std::string_view SAD_VALUE = "SAD";', h)
        self.assertIn("class Login : public NameOnlyWireObject {", h)
        cpp = t.read("domain/A.gen.cpp")
        # Base first, transient left out, a secret hidden from traces.
        body = cpp[cpp.index("Child::buildChecksum") :]
        body = body[: body.index("return builder;")]
        self.assertEqual(
            [line.strip() for line in body.splitlines()[1:] if line.strip() and not line.strip().startswith("//")],
            ["Base::buildChecksum(builder);", "builder.addUnknown(wireValue(where_));", "builder.addUnknown(wireValue(url_));"],
        )
        self.assertIn("builder.addSecret(wireValue(secretWord_));", cpp)
        self.assertIn('{"note", "text", true,', cpp)
        self.assertIn("holdListenersStrongly();", cpp)
        self.assertIn("where_ = std::make_shared<P2D>();", cpp)
        self.assertIn('throwAbstractMethod("checkUrl")', cpp)
        # Registrations are explicit calls at start-up: a static link drops initialisers of files
        # that nothing references.
        self.assertNotIn("registerType", cpp)
        self.assertNotIn("[[maybe_unused]]", cpp)
        self.assertIn('.qualifiedName = "com.kalvo.domain.forms::Login"', cpp)
        reg_h = t.read("domain/DefaultClassMappings.gen.h")
        self.assertIn('static constexpr std::string_view Login = "com.kalvo.domain.forms.LoginImpl";', reg_h)
        self.assertIn('static constexpr std::string_view Mail = "com.kalvo.domain.services.Mail";', reg_h)
        reg = t.read("domain/DefaultClassMappings.gen.cpp")
        self.assertEqual(reg.count('"com.kalvo.x.Msg",'), 2)
        self.assertLess(reg.index("::kalvo::Base::"), reg.index("::kalvo::Bare::"))
        bridges = reg[reg.index("::registerTypeBridges(TypeBridges& bridges) {") :]
        for name in ("Base", "Child", "Mood", "Login", "Mail", "P2D", "Bare"):  # every kind, every file
            self.assertIn(f'bridges.registerType<::kalvo::{name}>("kalvo::{name}");', bridges)
        # A second run with the same declarations rewrites nothing.
        self.assertEqual(generate([a, b], t.root, t.out, registry="domain/DefaultClassMappings"), [])

    def test_reports_every_problem_with_its_line(self):
        msg = self.errors(
            {
                "domain/A.wire": """
                class A
                  field x: nothing
                  field y: int = "text"
                  field y: int
                  field delete: int
                class B alias "com.kalvo.domain.A"
                class C extends D
                class E extends E
                enum F: X X
                class G implements IUnknown
                """,
                "domain/B.wire": "class A\nclass P clone extends A\n  field z: int\n",
            }
        )
        for expected in [
            "A.wire:2: error: unknown type 'nothing'",
            "A.wire:3: error: default of 'y': a text does not fit int32_t",
            "A.wire:4: error: duplicate name 'y' in A",
            "A.wire:5: error: 'delete' cannot name a field",
            'A.wire:6: error: duplicate alias "com.kalvo.domain.A"',
            "A.wire:7: error: unknown base class 'D'",
            "A.wire:8: error: cycle of bases: E extends E",
            "A.wire:9: error: duplicate name 'X' in F",
            "A.wire:10: error: unknown interface 'IUnknown'",
            "B.wire:1: error: duplicate class 'A'",
        ]:
            self.assertIn(expected, msg)

    def test_grammar_errors(self):
        cases = {
            "class A\n field x: int event \"e\" bindable\n": "either 'event' or 'bindable'",
            "# no header\n  field x: int\n": "an indented line belongs under",
            "class A bogus\n": "'bogus' does not belong on a class header",
            "pushed Foo\n": "expected the server type name as a text",
            "class A\n  field x: int check NotBlank\n": "constraint tags belong to form fields",
            "class Object\n": "'Object' cannot name a wire class",
            "class A\n  field r: Other = new A\n": "unknown type 'Other'",
            "class A\n  field n: int = new A\n": "'new' makes a wire class",
        }
        for text, expected in cases.items():
            with self.subTest(text=text):
                self.assertIn(expected, self.errors({"domain/X.wire": text}))

    def test_named_property_change_virtual_interfaces_and_constant_only_classes(self):
        t = Tree(self)
        a = t.write(
            "domain/A.wire",
            """
            import IShape, IRole from "x/Shapes.h"
            class Pet implements virtual IShape, IRole
              field name: text change "nameChanged"
            class Table
              const PREFIX: text = "LEVEL_"
            """,
        )
        generate([a], t.root, t.out, registry="domain/DefaultClassMappings")
        h = t.read("domain/A.gen.h")
        self.assertIn("class Pet : public WireObject, public virtual IShape, public IRole, public WireEventSource {", h)
        # Constants alone make a typed class, not one declared by name.
        self.assertIn("class Table : public WireObject {", h)
        cpp = t.read("domain/A.gen.cpp")
        self.assertIn('if (!hasEventListener("nameChanged")) {', cpp)
        self.assertIn(
            'dispatchEvent(std::make_shared<PropertyChangeEvent>(Text("nameChanged"), Text(PropertyChangeEvent::UPDATE), '
            'Text("name"), std::move(old), wireValue(name_), this));',
            cpp,
        )
        self.assertIn("holdListenersStrongly();", cpp)
        self.assertIn("ChecksumBuilder& Table::buildChecksum(ChecksumBuilder& builder) const {\n    return builder;", cpp)
        msg = self.errors({"domain/X.wire": 'class A\n  field x: int change "c" bindable\n'})
        self.assertIn("with 'change' has no 'event' or 'bindable' as well", msg)

    def test_weak_back_references_and_sealed_empty_classes(self):
        t = Tree(self)
        a = t.write(
            "domain/A.wire",
            """
            class Room
              field name: text
            class Item
              field parent: Room transient weak event "parentChanged"
              field owner: Room transient weak
            class Record sealed
            """,
        )
        generate([a], t.root, t.out, registry="domain/DefaultClassMappings")
        h = t.read("domain/A.gen.h")
        self.assertIn("std::shared_ptr<Room> parent() const { return parent_.lock(); }", h)
        self.assertIn("std::weak_ptr<Room> parent_;", h)
        self.assertIn("std::weak_ptr<Room> owner_;", h)
        # Sealed: a typed class with no members, not one that keeps what it receives.
        self.assertIn("class Record : public WireObject {", h)
        cpp = t.read("domain/A.gen.cpp")
        self.assertIn("if (wireSame(parent(), value)) return;", cpp)
        self.assertIn("ChecksumBuilder& Record::buildChecksum(ChecksumBuilder& builder) const {\n    return builder;", cpp)
        cases = {
            "class A\n  field n: int transient weak\n": "only a field of a class type can be weak",
            "class A\n  field a: A weak\n": "mark it 'transient' as well",
        }
        for text, expected in cases.items():
            with self.subTest(text=text):
                self.assertIn(expected, self.errors({"domain/X.wire": text}))

    def test_a_layout_takes_the_source_fields_with_the_own_ones_after_the_named_field(self):
        t = Tree(self)
        a = t.write(
            "domain/A.wire",
            """
            class Shared
              field first: int
              field middle: int transient
              field last: flag
              op price(): int
            class Typed layout Shared at middle
              field own: text
            """,
        )
        generate([a], t.root, t.out, registry="domain/DefaultClassMappings")
        cpp = t.read("domain/A.gen.cpp")
        body = cpp[cpp.index("ChecksumBuilder& Typed::buildChecksum") :]
        body = body[: body.index("return builder;")]
        self.assertLess(body.index("first_"), body.index("own_"))
        self.assertLess(body.index("own_"), body.index("last_"))
        self.assertNotIn("middle_", body)
        self.assertIn('Typed::price() { throwAbstractMethod("price"); }', cpp)
        b = t.write(
            "domain/B.wire",
            """
            class Source
              field first: int
              field middle: int
              field sourceOnly: text
              field last: flag
            class Narrow layout Source at middle without first, sourceOnly
              field own: text
            """,
        )
        generate([b], t.root, t.out, registry="domain/DefaultClassMappings")
        cpp = t.read("domain/B.gen.cpp")
        body = cpp[cpp.index("ChecksumBuilder& Narrow::buildChecksum") :]
        body = body[: body.index("return builder;")]
        self.assertLess(body.index("middle_"), body.index("own_"))
        self.assertLess(body.index("own_"), body.index("last_"))
        self.assertNotIn("first_", body)
        self.assertNotIn("sourceOnly_", body)
        self.assertNotIn("Narrow::sourceOnly()", cpp)
        cases = {
            "class A layout Nope at x\n  field y: int\n": "unknown layout class 'Nope'",
            "class S\n  field x: int\nclass A layout S at z\n": "layout class 'S' has no field 'z'",
            "class S\n  field x: int\nclass B layout S at x\nclass A layout B at x\n": "takes its own layout",
            "class S\n  field x: int\nclass A layout S at x without y\n": "has no field 'y' to leave out",
            "class S\n  field x: int\nclass A layout S at x without x\n": "cannot be left out",
            "class S\n  field x: int\n  field y: int\nclass A layout S at x without y, y\n": "left out twice",
        }
        for text, expected in cases.items():
            with self.subTest(text=text):
                self.assertIn(expected, self.errors({"domain/X.wire": text}))

    def test_inspector_hints_are_listed_per_field_in_declaration_order(self):
        t = Tree(self)
        a = t.write(
            "domain/A.wire",
            """
            class Look
              field ids: collection hint Hidden
              field refs: collection hint Editor(editor = "RefEditor", basePath = "object:/Catalog") hint Hidden
              field plain: text
            class Plain
              field x: int
            """,
        )
        generate([a], t.root, t.out, registry="domain/DefaultClassMappings")
        h, cpp = t.read("domain/A.gen.h"), t.read("domain/A.gen.cpp")
        self.assertIn('#include "domain/support/FieldHint.h"', h)
        self.assertEqual(h.count("static std::span<const FieldHint> inspectorHints();"), 1)
        self.assertIn(
            'const FieldHintArg kLookHintArgs1[] = {{"editor", std::string_view("RefEditor", 9)}, '
            '{"basePath", std::string_view("object:/Catalog", 15)}};',
            cpp,
        )
        self.assertIn(
            'const FieldHint kLookHints[] = {\n    {"ids", "Hidden", {}},\n    {"refs", "Editor", kLookHintArgs1},\n'
            '    {"refs", "Hidden", {}},\n};',
            cpp,
        )
        self.assertIn("the inspector hint", self.errors({"domain/A.wire": "class A\n  field x: int hint\n"}))

    def test_a_checksum_line_sets_the_order_of_the_own_sent_fields(self):
        t = Tree(self)
        a = t.write(
            "domain/A.wire",
            """
            class Item
              field config: text
              field seen: flag transient
              field itemId: int
              checksum itemId, config
            """,
        )
        generate([a], t.root, t.out, registry="domain/DefaultClassMappings")
        cpp = t.read("domain/A.gen.cpp")
        self.assertIn(
            "builder.addUnknown(wireValue(itemId_));\n    builder.addUnknown(wireValue(config_));\n    return builder;", cpp
        )
        for text, expected in [
            ("  checksum itemId\n", "leaves out config"),
            ("  checksum itemId, config, seen\n", "names 'seen', which is no sent field of its own"),
            ("  checksum itemId, config, itemId\n", "names 'itemId' twice"),
            ("  checksum itemId, config\n  checksum config, itemId\n", "'checksum' is given twice"),
        ]:
            with self.subTest(text=text):
                src = "class Item\n  field config: text\n  field seen: flag transient\n  field itemId: int\n" + text
                self.assertIn(expected, self.errors({"domain/X.wire": src}))

    def test_a_run_is_of_one_kind(self):
        msg = self.errors({"domain/A.wire": "class A\n", "callproxy/I.calls": "interface I\n"})
        self.assertIn("a run generates either .wire or .calls files", msg)


if __name__ == "__main__":
    unittest.main()
