"""Tests of client class lines in ".wire" files: `class Name: Base ...` gives the class info of a
hand-written class that is no wire class."""

import os
import shutil
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

from kgen.diagnostics import CodegenError  # noqa: E402
from kgen.main import generate  # noqa: E402
from test_wire import Tree  # noqa: E402

REGISTRY = "module/x/XClientClasses"
SRC = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "src")

HEADERS = {
    "module/x/Manager.h": "class Manager : public Object {\n  public:\n    static const ClassInfo& classInfoStatic();\n};\n",
    "module/x/views/Views.h": "class BaseView : public Object {};\nclass RoomView final : public BaseView {};\n",
    "module/x/Stray.h": "class Stray;\nclass Stray : public Object {};\n",  # a forward declaration is no declaration
    "platform/Sprite.h": "namespace kalvo::platform { class Sprite {}; }\n",
}


class WireClientTest(unittest.TestCase):
    def run_gen(self, wire, headers=HEADERS, context=(), register=None):
        t = Tree(self)
        for rel, text in headers.items():
            t.write(rel, text)
        path = t.write("module/x/ClientClasses.wire", wire)
        ctx = [t.write(rel, text) for rel, text in context]
        generate([path], t.root, t.out, registry=REGISTRY, context=ctx, register=register)
        return t

    def errors(self, wire, headers=HEADERS):
        with self.assertRaises(CodegenError) as cm:
            self.run_gen(wire, headers)
        return str(cm.exception)

    def test_each_form_gives_its_class_info(self):
        t = self.run_gen(
            """
            package "com.kalvo.module.x"
            import kalvo::platform::Sprite from "platform/Sprite.h"
            class Manager: Object factory
            class BaseView: Object package "com.kalvo.x.view" dynamic
            class RoomView: BaseView factory
            class Stray: Sprite named "Vector.<Stray>"
            """
        )
        cpp = t.read("module/x/ClientClasses.gen.cpp")
        # The header that declares each class, found below the file's folder; the base's import.
        for inc in ("module/x/Manager.h", "module/x/views/Views.h", "module/x/Stray.h", "platform/Sprite.h"):
            self.assertIn(f'#include "{inc}"', cpp)
        self.assertNotIn("domain/support", cpp, "a file of client classes needs no wire support")

        def body(name):
            start = cpp.index(f"const ClassInfo& {name}::classInfoStatic() {{")
            return cpp[start : cpp.index("return info;", start)]

        for name, qualified, base, factory, dynamic in [
            ("Manager", "com.kalvo.module.x::Manager", "::kalvo::platform::Object", True, False),
            ("BaseView", "com.kalvo.x.view::BaseView", "::kalvo::platform::Object", False, True),
            ("RoomView", "com.kalvo.module.x::RoomView", "::kalvo::BaseView", True, False),
            ("Stray", "Vector.<Stray>", "::kalvo::platform::Sprite", False, False),
        ]:
            with self.subTest(name):
                b = body(name)
                self.assertIn(f'.qualifiedName = "{qualified}",', b)
                self.assertIn(f".base = &{base}::classInfoStatic(),", b)
                self.assertEqual(f"std::make_shared<{name}>()" in b, factory)
                self.assertEqual(".dynamic = true," in b, dynamic)
                self.assertIn(f"static_assert(std::is_base_of_v<{base}, {name}>,", cpp)
        self.assertIn('"module/x/ClientClasses.wire:5: RoomView does not derive from its declared base BaseView"', cpp)

    def test_a_qualified_base_names_a_class_of_the_same_name_in_another_namespace(self):
        headers = dict(HEADERS, **{"module/x/Button.h": "namespace kalvo::uikit {\nclass Button : public platform::Button {};\n}\n",
                                   "platform/Button.h": "namespace kalvo::platform { class Button {}; }\n"})
        t = self.run_gen('namespace uikit\nimport kalvo::platform::Button from "platform/Button.h"\n'
                         "class Button: platform::Button factory\n", headers)
        self.assertIn(".base = &::kalvo::platform::Button::classInfoStatic(),", t.read("module/x/ClientClasses.gen.cpp"))
        # Two imports of one name: each class names its own, and the bare name is refused.
        two = 'import kalvo::platform::Button from "platform/Button.h"\nimport kalvo::uikit::Button from "module/x/Button.h"\n'
        t = self.run_gen(two + "class Manager: uikit::Button\nclass Stray: platform::Button\n", headers)
        cpp = t.read("module/x/ClientClasses.gen.cpp")
        self.assertIn("static_assert(std::is_base_of_v<::kalvo::uikit::Button, Manager>,", cpp)
        self.assertIn("static_assert(std::is_base_of_v<::kalvo::platform::Button, Stray>,", cpp)
        self.assertIn("base 'Button' of Manager is ambiguous", self.errors(two + "class Manager: Button\n", headers))

    def test_a_namespace_line_places_the_classes(self):
        t = self.run_gen("namespace platform\nclass Manager: Object\n")
        cpp = t.read("module/x/ClientClasses.gen.cpp")
        self.assertIn("namespace kalvo::platform {\n\n// Manager:", cpp)
        self.assertIn('.qualifiedName = "Manager",', cpp)  # no package: the plain name

    def test_a_base_may_be_a_client_class_of_the_context(self):
        t = self.run_gen(
            "class Manager: Lower\n",
            context=[("uikit/ClientClasses.wire", "namespace uikit\nclass Lower: Object\n")],
        )
        self.assertIn(".base = &::kalvo::uikit::Lower::classInfoStatic(),", t.read("module/x/ClientClasses.gen.cpp"))

    def test_refusals_name_file_and_line(self):
        for wire, expected in [
            ("class Manager: Nowhere\n", "ClientClasses.wire:1: error: unknown base 'Nowhere' of Manager"),
            ("class Manager: Object\nclass Manager: Object\n", "ClientClasses.wire:2: error: class 'Manager' is declared twice"),
            ("class Manager: Manager\n", "ClientClasses.wire:1: error: cycle of client classes: Manager is its own base"),
            ("class Manager: BaseView\nclass BaseView: Manager\n", "error: cycle of client classes: BaseView"),
            ("class Manager: platform::Manager\n", "unknown base 'platform::Manager' of Manager"),
            ("class Missing: Object\n", "ClientClasses.wire:1: error: no header below module/x/ declares class Missing"),
            ("class Manager: Object named \"a\" package \"b\"\n", "'package' and 'named' exclude each other"),
            ("class Manager: Object factory factory\n", "'factory' is given twice"),
            ("class Manager: Object sealed\n", "'sealed' does not belong on a client class"),
            ("class Manager: Object\npackage \"a.b\"\n", "ClientClasses.wire:2: error: 'package' comes before"),
        ]:
            with self.subTest(wire):
                self.assertIn(expected, self.errors(wire))
        both = dict(HEADERS, **{"module/x/other/Manager.h": "class Manager : public Object {};\n"})
        self.assertIn("several headers declare class Manager", self.errors("class Manager: Object\n", both))
        t = self.run_gen("class Manager: Object from \"module/x/Manager.h\"\n", both)
        self.assertIn('#include "module/x/Manager.h"', t.read("module/x/ClientClasses.gen.cpp"))

    def test_the_member_lines_give_the_librarys_registration_in_order(self):
        headers = dict(HEADERS, **{"module/x/hand/Written.h": "namespace kalvo::uikit {\nclass Written : public Object {};\n"
                                                   "template <int> class Network : public Object {};\nusing Named = Network<1>;\n}\n"})
        t = self.run_gen("class Manager: Object factory\nmembers Manager, Written\nmembers RoomView, Named\n", headers,
                         register="registerX")
        h, cpp = t.read(f"{REGISTRY}.gen.h"), t.read(f"{REGISTRY}.gen.cpp")
        self.assertIn("void registerX(Runtime& runtime);", h)
        # A client class of the run, and hand-written ones (a template's class by its alias) found
        # below the folder, in their namespaces.
        self.assertIn(
            "const ClassInfo& (*const kMembers[])() = {\n    &::kalvo::Manager::classInfoStatic,\n"
            "    &::kalvo::uikit::Written::classInfoStatic,\n    &::kalvo::RoomView::classInfoStatic,\n"
            "    &::kalvo::uikit::Named::classInfoStatic,\n};", cpp)
        for inc in ("module/x/hand/Written.h", "module/x/views/Views.h", "core/module/BuiltinModuleInfo.h"):
            self.assertIn(f'#include "{inc}"', cpp)
        body = cpp[cpp.index("void registerX(Runtime& runtime) {"):]
        self.assertIn("BuiltinModuleInfo::addClass(classInfo());", body)
        self.assertIn("runtime.classes().registerClass(classInfo());", body)
        # Without a function name the run has the member list only.
        t = self.run_gen("members Manager\n")
        self.assertNotIn("(Runtime& runtime)", t.read(f"{REGISTRY}.gen.h"))
        for wire, expected in [
            ("members Manager, Manager\n", "ClientClasses.wire:1: error: member 'Manager' is listed twice"),
            ("members Nobody\n", "ClientClasses.wire:1: error: unknown member 'Nobody': no class of this run, and no header"),
        ]:
            with self.subTest(wire):
                self.assertIn(expected, self.errors(wire))

    def test_the_register_function_calls_bridges_then_members_then_startup_hooks(self):
        t = self.run_gen("class Manager: Object factory\nbridges registerXBridges\nstartup hookX\nmembers Manager\n"
                         "bridges registerYBridges\nstartup hookY\n", register="registerX")
        cpp = t.read(f"{REGISTRY}.gen.cpp")
        self.assertIn('#include "callproxy/TypeBridge.h"', cpp)
        self.assertIn("void registerXBridges(TypeBridges& bridges);\nvoid registerYBridges(TypeBridges& bridges);\n"
                      "void hookX(Runtime& runtime);\nvoid hookY(Runtime& runtime);\n", cpp)
        body = cpp[cpp.index("void registerX(Runtime& runtime) {"):]
        body = body[:body.index("\n}\n")]
        # Bridges first (nothing crosses a call interface before them), hooks after the members.
        order = ["registerXBridges(TypeBridges::of(runtime));", "registerYBridges(TypeBridges::of(runtime));",
                 "BuiltinModuleInfo::addClass", "hookX(runtime);", "hookY(runtime);"]
        self.assertEqual(sorted(order, key=body.index), order)
        # A run without hooks names no type bridges.
        self.assertNotIn("TypeBridges::of", self.run_gen("members Manager\n", register="registerX").read(f"{REGISTRY}.gen.cpp"))
        for wire, register, expected in [
            ("bridges f\nbridges f\n", "registerX", "ClientClasses.wire:2: error: bridges function 'f' is listed twice"),
            ("startup g, g\n", "registerX", "ClientClasses.wire:1: error: startup function 'g' is listed twice"),
            ("bridges f\n", None, "ClientClasses.wire:1: error: 'bridges f' needs a run with --register"),
            ("startup g\n", None, "ClientClasses.wire:1: error: 'startup g' needs a run with --register"),
        ]:
            with self.subTest(wire):
                with self.assertRaises(CodegenError) as cm:
                    self.run_gen(wire, register=register)
                self.assertIn(expected, str(cm.exception))
    @unittest.skipUnless(shutil.which("g++"), "needs the C++ compiler")
    def test_the_compiler_refuses_a_class_without_the_named_base(self):
        headers = {
            "module/x/Manager.h": '#include "platform/value/Object.h"\nnamespace kalvo {\n'
            "class Other : public Object { public: static const ClassInfo& classInfoStatic(); };\n"
            "class Manager : public Object { public: static const ClassInfo& classInfoStatic(); };\n}\n",
        }
        for base, refused in [("Object", False), ("Other", True)]:
            with self.subTest(base):
                t = self.run_gen(f"class Other: Object from \"module/x/Manager.h\"\nclass Manager: {base}\n", headers)
                run = subprocess.run(
                    ["g++", "-std=c++20", "-fsyntax-only", "-I", t.root, "-I", t.out, "-I", SRC,
                     os.path.join(t.out, "module/x/ClientClasses.gen.cpp")],
                    capture_output=True, text=True)
                self.assertEqual(run.returncode != 0, refused, run.stderr)
                if refused:
                    self.assertIn("module/x/ClientClasses.wire:2: Manager does not derive from its declared base Other",
                                  run.stderr)


if __name__ == "__main__":
    unittest.main()
