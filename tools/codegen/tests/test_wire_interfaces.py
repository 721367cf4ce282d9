"""Accessor interfaces generated from a class's fields: what is emitted, what is rejected, and that
C++ code using a field through its interface stops compiling once the field is gone."""

import os
import shutil
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from test_wire import Tree  # noqa: E402

from kgen.diagnostics import CodegenError  # noqa: E402
from kgen.main import generate  # noqa: E402

SRC = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "src")

THINGS = """
import IMarker from "x/Marker.h"

class Thing
  field id: int = -1
  field colour: text
  field owner: Holder transient weak
  op describe(depth: int): text
  interface virtual IThing extends IMarker
  field extra: flag

class Holder
  field thing: IThing
"""

GADGETS = """
class Gadget extends Thing
  field id2: int
  interface virtual IGadget extends virtual IThing

# Each interface line covers the members since the previous one.
class Action
  field position: int
  interface IPositioned extends IAct
  field seq: int
  interface IAct

class Widget implements IThing
  field id: int
  field colour: text
  field owner: Holder transient weak
  op describe(depth: int): text
"""


def generate_tree(test, things=THINGS, gadgets=GADGETS):
    t = Tree(test)
    paths = [t.write("domain/Things.wire", things), t.write("domain/Gadgets.wire", gadgets)]
    generate(paths, t.root, t.out, registry="domain/DefaultClassMappings")
    return t


class WireInterfaceTest(unittest.TestCase):
    def test_an_interface_holds_the_accessors_of_the_members_above_it(self):
        t = generate_tree(self)
        api = t.read("domain/Things.api.h")
        self.assertIn('#include "x/Marker.h"', api)
        self.assertIn("class IThing : public IMarker {", api)
        body = api[api.index("class IThing :") :]
        body = body[: body.index("};")]
        self.assertEqual(
            [line.strip() for line in body.splitlines()[2:] if line.strip()],
            [
                "virtual ~IThing() = default;",
                "virtual int32_t id() const = 0;",
                "virtual void setId(int32_t value) = 0;",
                "virtual const Text& colour() const = 0;",
                "virtual void setColour(Text value) = 0;",
                # A weak back-reference is read as the locked pointer.
                "virtual std::shared_ptr<Holder> owner() const = 0;",
                "virtual void setOwner(std::shared_ptr<Holder> value) = 0;",
                "virtual Text describe(int32_t depth) = 0;",
            ],
        )
        self.assertIn("class IThing;", t.read("domain/Things.fwd.h"))
        h = t.read("domain/Things.gen.h")
        self.assertIn('#include "domain/Things.api.h"', h)
        self.assertIn("class Thing : public WireObject, public virtual IThing {", h)
        # An interface-typed field converts through the complete interface.
        self.assertIn("std::shared_ptr<IThing> thing_;", h)
        self.assertIn('#include "domain/Things.api.h"', t.read("domain/Things.gen.cpp"))
        g = t.read("domain/Gadgets.api.h")
        # What a generated base interface declares is not declared again.
        self.assertIn("class IGadget : public virtual IThing {", g)
        self.assertNotIn(" id()", g)
        self.assertIn("virtual int32_t id2() const = 0;", g)
        self.assertIn('#include "domain/Things.api.h"', g)
        gh = t.read("domain/Gadgets.gen.h")
        self.assertIn("class Gadget : public Thing, public virtual IGadget {", gh)
        self.assertIn("class Widget : public WireObject, public IThing {", gh)
        # An own interface that another one extends comes through that one only.
        self.assertIn("class Action : public WireObject, public IPositioned {", gh)
        positioned = g[g.index("class IPositioned :") :]
        positioned = positioned[: positioned.index("};")]
        self.assertIn("position()", positioned)
        self.assertNotIn("seq()", positioned)
        self.assertIn("virtual int32_t seq() const = 0;", g[g.index("class IAct {") :])

    def test_rejected_interfaces(self):
        cases = [
            ("class A\n  field x: int\n  interface IA\nclass B\n  interface IA\n", "duplicate name 'IA'"),
            ("class A\n  interface A2\nclass A2\n", "duplicate name 'A2'"),
            ("class A\n  interface IA extends INope\n", "unknown interface 'INope'"),
            ("class A\n  interface IA extends IB\nclass B\n  interface IB extends IA\n", "cycle of interfaces"),
            ("class A\n  interface Value\n", "'Value' cannot name an interface"),
            ('import IA from "x/IA.h"\nclass A\n  interface IA\n', "'IA' is generated from A: do not import it"),
            ("class A\n  interface IA\n  interface IA\n", "duplicate name 'IA'"),
            ("class A\n  interface IA extends\n", "expected a base interface"),
            ("class A\n  interface IA x\n", "expected"),
            (
                "class A\n  field x: int\n  interface IA\nclass B extends A\n  interface IB extends virtual IA\n",
                "IB extends IA, which A inherits without 'virtual'",
            ),
        ]
        for text, expected in cases:
            with self.subTest(text=text):
                t = Tree(self)
                path = t.write("domain/X.wire", text)
                with self.assertRaises(CodegenError) as cm:
                    generate([path], t.root, t.out, registry="domain/DefaultClassMappings")
                self.assertIn(expected, str(cm.exception))

    def test_a_view_takes_one_write_rule_per_property_of_its_interface(self):
        t = generate_tree(
            self,
            gadgets=GADGETS
            + "view GadgetView of IGadget\n  forward colour\n  refuse id\n  ignore id2\n  own owner\n",
        )
        h = t.read("domain/Gadgets.gen.h")
        body = h[h.index("class GadgetView :") :]
        body = body[: body.index("};")]
        self.assertIn("class GadgetView : public virtual IGadget {", body)
        lines = [line.strip() for line in body.splitlines()]
        for expected in [
            "const Text& colour() const override { return decoratee_->colour(); }",
            "void setColour(Text value) override { decoratee_->setColour(std::move(value)); }",
            "int32_t id() const override { return decoratee_->id(); }",
            "void setId(int32_t) override { refuseWrite(); }",
            "void setId2(int32_t) override {}",
            "Text describe(int32_t depth) override { return decoratee_->describe(depth); }",
        ]:
            self.assertIn(expected, lines)
        # An "own" property is left to the hand-written subclass.
        self.assertNotIn("owner", body)
        self.assertIn('void GadgetView::refuseWrite() { throw Error(Text("access denied")); }', t.read("domain/Gadgets.gen.cpp"))

    def test_rejected_views(self):
        base = "class A\n  field x: int\n  field y: int\n  interface IA\n"
        cases = [
            (base + "view V of IA\n  forward x\n", "view V: no rule for y"),
            (base + "view V of IA\n  forward x, y, z\n", "IA has no property 'z'"),
            (base + "view V of IA\n  forward x\n  refuse x, y\n", "property 'x' of view V has a rule already"),
            (base + "view V of IB\n", "'IB' is no generated interface of the run"),
            (base + "view V of IA\n  allow x, y\n", "unknown rule 'allow'"),
            (base + "view A of IA\n  own x, y\n", "the name is taken"),
        ]
        for text, expected in cases:
            with self.subTest(text=text):
                t = Tree(self)
                path = t.write("domain/X.wire", text)
                with self.assertRaises(CodegenError) as cm:
                    generate([path], t.root, t.out, registry="domain/DefaultClassMappings")
                self.assertIn(expected, str(cm.exception))


USER = """
#include "domain/Gadgets.gen.h"
#include "domain/Things.gen.h"

namespace kalvo {

// A hand-written implementation of the generated interface, as client code has.
class Handmade : public Widget {
public:
    Text describe(int32_t depth) override { return depth ? colour() : Text{}; }
};

inline Text colourOf(const std::shared_ptr<IThing>& thing) { return thing->colour(); }

inline void use() {
    std::shared_ptr<IThing> a = std::make_shared<Thing>();
    std::shared_ptr<IThing> b = std::make_shared<Handmade>();
    std::shared_ptr<IGadget> c = std::make_shared<Gadget>();
    std::shared_ptr<IAct> act = std::make_shared<Action>();
    c->setColour(colourOf(a));
    b->setId(c->id2());
}

}  // namespace kalvo
"""


@unittest.skipUnless(shutil.which("c++"), "needs a C++ compiler")
class WireInterfaceCompileTest(unittest.TestCase):
    def compile(self, t):
        marker = os.path.join(t.root, "x", "Marker.h")
        os.makedirs(os.path.dirname(marker), exist_ok=True)
        with open(marker, "w", encoding="utf-8") as f:
            f.write("#pragma once\nnamespace kalvo {\nclass IMarker {\npublic:\n    virtual ~IMarker() = default;\n};\n}\n")
        user = os.path.join(t.root, "user.cpp")
        with open(user, "w", encoding="utf-8") as f:
            f.write(USER)
        cmd = ["c++", "-std=c++20", "-fsyntax-only", "-Wall", "-Werror", "-I", t.out, "-I", t.root, "-I", SRC, user]
        return subprocess.run(cmd, capture_output=True, text=True)

    def test_removing_a_field_breaks_the_code_that_uses_it(self):
        done = self.compile(generate_tree(self))
        self.assertEqual(done.returncode, 0, done.stderr)
        without = THINGS.replace("  field colour: text\n", "")
        done = self.compile(generate_tree(self, things=without))
        self.assertNotEqual(done.returncode, 0)
        self.assertRegex(done.stderr, r"IThing.* has no member named .colour")


if __name__ == "__main__":
    unittest.main()


class WireImplTest(unittest.TestCase):
    def test_a_client_class_gets_its_class_info_and_factory_from_one_line(self):
        t = Tree(self)
        paths = [
            t.write("domain/shop/Shop.wire", "class Item\n  field id: int\nimpl ItemImpl of Item\n"),
            t.write(
                "domain/shop/More.wire",
                'impl FancyItemImpl of ItemImpl package "com.kalvo.shop" unbound\n',
            ),
        ]
        generate(paths, t.root, t.out, registry="domain/DefaultClassMappings")
        cpp = t.read("domain/shop/Shop.gen.cpp")
        self.assertIn('#include "domain/shop/ItemImpl.h"', cpp)
        body = cpp[cpp.index("const ClassInfo& ItemImpl::classInfoStatic()") :]
        body = body[: body.index("return info;")]
        self.assertIn('.qualifiedName = "com.kalvo.domain::ItemImpl",', body)
        self.assertIn(".alias = Item::ALIAS,", body)
        self.assertIn(".base = &Item::classInfoStatic(),", body)
        self.assertIn("std::make_shared<ItemImpl>()", body)
        more = t.read("domain/shop/More.gen.cpp")
        # A client class of a client class: its base's class info, the wire class's alias.
        self.assertIn('.qualifiedName = "com.kalvo.shop::FancyItemImpl",', more)
        self.assertIn(".alias = Item::ALIAS,", more)
        self.assertIn(".base = &ItemImpl::classInfoStatic(),", more)
        self.assertIn('#include "domain/shop/Shop.gen.h"', more)
        # The alias table lists wire classes only; the client classes bind under their aliases.
        self.assertNotIn("ItemImpl", t.read("domain/DefaultClassMappings.gen.h"))
        reg = t.read("domain/DefaultClassMappings.gen.cpp")
        self.assertIn('{"com.kalvo.domain.Item", &::kalvo::ItemImpl::classInfoStatic},', reg)
        self.assertNotIn("FancyItemImpl", reg)

    def test_member_lines_and_bindings_of_a_client_class(self):
        t = Tree(self)
        paths = [
            t.write("domain/Tags.wire", "class Tag\n  field id: int\nclass Resource\n"),
            t.write(
                "domain/shop/Shop.wire",
                """
                class Item
                  field id: int
                  field tags: map transient
                  field tag: Tag
                impl ItemImpl of Item binds Resource, Item
                  field tags: map transient get heldTags
                  field tag: Tag set setMigratedTag
                  field label: text
                impl PlainTagImpl of Tag
                """,
            ),
        ]
        generate(paths, t.root, t.out, registry="domain/DefaultClassMappings")
        cpp = t.read("domain/shop/Shop.gen.cpp")
        body = cpp[cpp.index("const ClassInfo& ItemImpl::classInfoStatic()") :]
        body = body[: body.index("return info;")]
        # Accessors of the client class: named ones, or the wire classes' convention.
        for row in (
            '{"tags", "map", true,',
            "static_cast<const ItemImpl&>(o).heldTags()",
            'static_cast<ItemImpl&>(o).setTags(wireFrom<std::shared_ptr<Object>>(v, "map"))',
            '{"tag", "Tag", false,',
            "static_cast<const ItemImpl&>(o).tag()",
            'static_cast<ItemImpl&>(o).setMigratedTag(wireFrom<std::shared_ptr<Tag>>(v, "com.kalvo.domain::Tag"))',
            '{"label", "text", false,',
            'static_cast<ItemImpl&>(o).setLabel(wireFrom<Text>(v, "text"))',
            ".properties = properties,",
        ):
            self.assertIn(row, body)
        self.assertLess(body.index('"tags"'), body.index('"tag"'))
        self.assertLess(body.index('"tag"'), body.index('"label"'))
        self.assertIn('#include "domain/Tags.gen.h"', cpp)
        plain = cpp[cpp.index("const ClassInfo& PlainTagImpl::classInfoStatic()") :]
        self.assertNotIn("properties", plain[: plain.index("return info;")])
        # Bindings in declaration order: a "binds" list in its own order, others under the root's alias.
        reg = t.read("domain/DefaultClassMappings.gen.cpp")
        rows = [
            '{"com.kalvo.domain.Resource", &::kalvo::ItemImpl::classInfoStatic},',
            '{"com.kalvo.domain.Item", &::kalvo::ItemImpl::classInfoStatic},',
            '{"com.kalvo.domain.Tag", &::kalvo::PlainTagImpl::classInfoStatic},',
        ]
        self.assertEqual([reg.index(r) for r in rows], sorted(reg.index(r) for r in rows))
        self.assertIn('#include "domain/shop/ItemImpl.h"', reg)
        self.assertIn("return kClientClasses;", reg)
        self.assertIn("registry.registerAlias(e.alias, e.classInfo());", reg[reg.index("::registerClientClasses(") :])

    def test_rejected_client_classes(self):
        cases = [
            ("impl AImpl of Nope\n", "unknown class 'Nope' of AImpl"),
            ("enum E: X Y\nimpl EImpl of E\n", "EImpl cannot extend the enum E"),
            ("impl AImpl of BImpl\nimpl BImpl of AImpl\n", "cycle of client classes"),
            ("class A\nimpl A of A\n", "duplicate name 'A'"),
            ("class A\nimpl AImpl A\n", "expected 'of'"),
            ("  field x: int\nclass A\n", "belongs under"),
            ("class A\nimpl AImpl of A\n  op x()\n", "unknown member 'op' of a client class"),
            ("class A\nimpl AImpl of A\n  field x: Nope\n", "unknown type 'Nope'"),
            ("class A\nimpl AImpl of A\n  field x: int\n  field x: text\n", "duplicate field 'x' in AImpl"),
            ("class A\nimpl AImpl of A\n  field x: int set delete\n", "'delete' cannot name a field or accessor"),
            ("class A\nimpl AImpl of A\n  field x: int weak\n", "'weak' does not belong on a client class's field"),
            ("class A\nimpl AImpl of A\n  field x: int get a get b\n", "'get' is given twice"),
            ("class A\nimpl AImpl of A binds Nope\n", "AImpl binds 'Nope', which is no wire class or form"),
            ("enum E: X\nclass A\nimpl AImpl of A binds E\n", "AImpl binds 'E', which is no wire class or form"),
            ("class A\nimpl AImpl of A binds A unbound\n", "unexpected"),
            ("class A\nimpl AImpl of A\nimpl BImpl of AImpl\n", 'alias "com.kalvo.domain.A" is bound to AImpl already'),
            ("class A\nclass B\nimpl AImpl of A\nimpl BImpl of B binds A\n", 'alias "com.kalvo.domain.A" is bound'),
        ]
        for text, expected in cases:
            with self.subTest(text=text):
                t = Tree(self)
                path = t.write("domain/X.wire", text)
                with self.assertRaises(CodegenError) as cm:
                    generate([path], t.root, t.out, registry="domain/DefaultClassMappings")
                self.assertIn(expected, str(cm.exception))


class WireContextTest(unittest.TestCase):
    def test_a_run_with_context_generates_only_its_own_files(self):
        t = Tree(self)
        context = [t.write("domain/Model.wire", "class Item\n  field id: int\nservice Shop\nclass Other\nimpl OtherImpl of Other\n")]
        own = [t.write("module/shop/ClientClasses.wire", 'impl ItemImpl of Item package "com.kalvo.shop"\n')]
        generate(own, t.root, t.out, registry="module/shop/ShopClientClasses", services="module/shop/Names",
                 context=context)
        cpp = t.read("module/shop/ClientClasses.gen.cpp")
        self.assertIn('#include "domain/Model.gen.h"', cpp)
        self.assertIn(".alias = Item::ALIAS,", cpp)
        self.assertFalse(os.path.exists(os.path.join(t.out, "domain", "Model.gen.h")))
        registry = t.read("module/shop/ShopClientClasses.gen.h") + t.read("module/shop/ShopClientClasses.gen.cpp")
        # Its own client class binds; the context's wire class gets no constant of its own.
        self.assertNotIn("std::string_view Item", registry)
        self.assertIn('{"com.kalvo.domain.Item", &::kalvo::ItemImpl::classInfoStatic},', registry)
        self.assertNotIn("OtherImpl", registry)
        self.assertNotIn("Shop =", t.read("module/shop/Names.gen.h"))
