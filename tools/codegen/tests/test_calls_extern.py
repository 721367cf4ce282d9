"""Extern classes (converted through type bridges), class bases and the geometry values."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

from kgen.calls_emitter import CallsEmitter  # noqa: E402
from kgen.diagnostics import CodegenError  # noqa: E402
from kgen.main import generate  # noqa: E402
from test_calls import TempTree, load, problems_of  # noqa: E402

TYPES = """
extern class Product from "domain/Product.gen.h"
extern kalvo::platform::DisplayObject, kalvo::platform::Sprite from "platform/display/All.h"
"""

AREA = """
import kalvo::platform::EventDispatcher from "platform/events/EventDispatcher.h"

interface IShop
  op show(view: DisplayObject, product: Product = null): Product
  getset current: Product
  op bounds(target: Sprite): rectangle
  op rest(args: args...)

interface IUser extends EventDispatcher
  get id: int

interface IEmpty
"""


class ExternTest(unittest.TestCase):
    def setUp(self):
        tree = TempTree(self)
        paths = [tree.write("Types.calls", TYPES), tree.write("area/Area.calls", AREA)]
        self.decls, self.model = load(paths, tree.root)
        emitter = CallsEmitter(self.model)
        self.types = emitter.outputs(self.decls[0])
        self.area = emitter.outputs(self.decls[1])

    def test_extern_classes_are_declared_once_for_the_run(self):
        fwd = self.types["Types.fwd.h"]
        self.assertIn("namespace kalvo::platform {\nclass DisplayObject;\nclass Sprite;\n}", fwd)
        self.assertIn("namespace kalvo {\n\nclass Product;\n", fwd)
        header = self.area["area/Area.gen.h"]
        self.assertIn('#include "Types.fwd.h"', header)
        self.assertIn("    virtual std::shared_ptr<Product> show(\n"
                      "            std::shared_ptr<platform::DisplayObject> view,\n"
                      "            std::shared_ptr<Product> product = nullptr) = 0;", header)
        source = self.area["area/Area.gen.cpp"]
        self.assertNotIn("domain/Product.gen.h", source)  # never complete in generated code
        self.assertNotIn("All.h", source)
        self.assertIn('calls::bridgedArg<platform::DisplayObject>("kalvo::platform::DisplayObject", args, 0, '
                      'IShop_show_params)', source)
        self.assertIn('return calls::bridgedTo<Product>("kalvo::Product", self.show(', source)
        self.assertIn('return calls::bridgedFrom<Product>("kalvo::Product", proxy_->getProperty("current"));', source)
        self.assertIn('proxy_->call("rest", args);', source)  # a rest list alone is the argument list

    def test_geometry_values_convert_out_of_line(self):
        header, source = self.area["area/Area.gen.h"], self.area["area/Area.gen.cpp"]
        self.assertIn("virtual platform::Rectangle bounds(std::shared_ptr<platform::Sprite> target) = 0;", header)
        self.assertIn('#include "platform/geom/Rectangle.h"', header)
        self.assertIn('#include "callproxy/interfaces/GeomValues.h"', source)
        self.assertIn("calls::Convert<platform::Rectangle>::unbox(", source)

    def test_a_class_base_makes_an_object_type_without_stub(self):
        header = self.area["area/Area.gen.h"]
        self.assertIn("class IUser : public kalvo::platform::EventDispatcher {", header)
        self.assertIn('#include "platform/events/EventDispatcher.h"', header)
        self.assertNotIn("IUser::Stub", header)
        self.assertIn("class IUser::Unbuilt : public virtual IUser {", header)
        self.assertNotIn("IUser::Stub", self.area["area/Area.gen.cpp"])
        self.assertIn('constinit const InterfaceDesc IUser::desc{"kalvo::IUser", {}, {}, IUser_props, &IUser_cast};',
                      self.area["area/Area.gen.cpp"])
        self.assertIn("class IEmpty {", header)

    def test_mistakes_are_reported_at_their_line(self):
        cases = [
            ({"a.calls": "extern X from \"a.h\"\n", "b.calls": "extern X from \"b.h\"\n"},
             "b.calls:1: error: duplicate name 'X': already declared extern at"),
            ({"a.calls": "extern X from \"a.h\"\n", "b.calls": "import X from \"b.h\"\n"},
             "b.calls:1: error: duplicate name 'X': declared extern at"),
            ({"a.calls": "extern X from \"a.h\"\ninterface I extends X\n"},
             "a.calls:2: error: class base 'X' of I must be complete: import it, not extern"),
            ({"a.calls": "import X, Y from \"a.h\"\ninterface I extends X, Y\n"},
             "a.calls:2: error: I names two class bases: X and Y"),
            ({"a.calls": "import X from \"a.h\"\ninterface I extends X\ninterface J extends I\n"},
             "a.calls:3: error: J cannot extend I: an interface with a class base is not extended"),
            ({"a.calls": "interface I\n  op f(r: rectangle = null)\n"},
             "a.calls:2: error: default of 'r': platform::Rectangle takes no default"),
            ({"a.calls": "extern X\n"}, "a.calls:1: error: extern class X is declared by no .wire file"),
            ({"a.calls": "extern X from \"nope/X.h\"\n"}, 'a.calls:1: error: extern class X: "nope/X.h" does not exist'),
            ({"a.calls": "extern X pending now\n"}, "a.calls:1: error: unexpected 'now'"),
        ]
        for files, expected in cases:
            with self.subTest(expected):
                text, _ = problems_of(self, files)
                self.assertIn(expected, text)

    def test_an_extern_takes_its_header_from_its_declaration(self):
        tree = TempTree(self)
        tree.write("x/Y.h", "namespace kalvo {\nclass Y;  // not this\nclass Y final : public Base {\n};\n}\n")
        tree.write("x/Z.h", "namespace kalvo {\nclass Z;\n}\n")
        context = [tree.write("domain/W.wire", "class W\n  field x: int\n  interface IW\n")]
        cases = [
            ("extern W, IW\nextern Y from \"x/Y.h\"\nextern Later pending\n", None),
            ('extern W from "domain/W.h"\n', 'a.calls:1: error: extern class W is declared in "domain/W.gen.h": leave out'),
            ("extern IW pending\n", 'a.calls:1: error: extern class IW is declared in "domain/W.api.h": it is not pending'),
            ('extern Z from "x/Z.h"\n', 'a.calls:1: error: extern class Z: "x/Z.h" declares no class Z'),
        ]
        for text, expected in cases:
            with self.subTest(text=text):
                paths = [tree.write("a.calls", text)]
                if expected is None:
                    generate(paths, tree.root, tree.out, context=context)
                    continue
                with self.assertRaises(CodegenError) as ctx:
                    generate(paths, tree.root, tree.out, context=context)
                self.assertIn(expected, str(ctx.exception))

    def test_generated_files_of_a_run_are_written(self):
        tree = TempTree(self)
        tree.write("domain/Product.gen.h", "namespace kalvo {\nclass Product {};\n}\n")
        tree.write("platform/display/All.h", "class DisplayObject {\n};\nclass Sprite : public DisplayObject {\n};\n")
        paths = [tree.write("Types.calls", TYPES), tree.write("area/Area.calls", AREA)]
        written = generate(paths, tree.root, tree.out)
        self.assertTrue(any(p.endswith("Types.fwd.h") for p in written))
        self.assertEqual(generate(paths, tree.root, tree.out), [])  # unchanged outputs stay


if __name__ == "__main__":
    unittest.main()
