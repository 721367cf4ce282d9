"""Tests of the ".calls" generator: grammar, cross-file checks, emitted C++ and rewrites."""

import contextlib
import io
import os
import sys
import tempfile
import textwrap
import unittest

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

from kgen.calls_emitter import CallsEmitter  # noqa: E402
from kgen.diagnostics import CodegenError  # noqa: E402
from kgen.main import generate, main, parse_all  # noqa: E402
from kgen.resolve import resolve  # noqa: E402

FIXTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fixtures")


class TempTree:
    """Declaration files written into a temporary source root."""

    def __init__(self, test):
        self.dir = tempfile.TemporaryDirectory()
        test.addCleanup(self.dir.cleanup)
        self.root = os.path.join(self.dir.name, "src")
        self.out = os.path.join(self.dir.name, "out")

    def write(self, rel, text):
        """Writes text as given, or dedented when it opens with a line break (a triple-quoted block)."""
        if text.startswith("\n"):
            text = textwrap.dedent(text)[1:]
        path = os.path.join(self.root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        return path


def load(paths, root):
    decls = parse_all(paths, root)
    return decls, resolve(decls)


def problems_of(test, files):
    """Generates the given {rel: text} files and returns the error text."""
    tree = TempTree(test)
    paths = [tree.write(rel, text) for rel, text in files.items()]
    with test.assertRaises(CodegenError) as ctx:
        generate(paths, tree.root, tree.out)
    return str(ctx.exception), tree


class GrammarFixtureTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        paths = [os.path.join(FIXTURES, "grammar_base.calls"), os.path.join(FIXTURES, "grammar.calls")]
        cls.decls, cls.model = load(paths, FIXTURES)
        cls.base, cls.main = cls.decls
        emitter = CallsEmitter(cls.model)
        cls.base_out = emitter.outputs(cls.base)
        cls.out = emitter.outputs(cls.main)
        cls.registry = emitter.registry("callproxy/AllInterfaces")

    def op(self, iface, name):
        return next(o for o in self.model.interfaces[iface].operations if o.name == name)

    def test_declarations_are_read_as_written(self):
        self.assertEqual(self.base.package, "com.kalvo.sample")
        self.assertEqual(
            [(i.name, i.cpp_name, i.header) for i in self.base.imports],
            [
                ("EventDispatcher", "kalvo::platform::EventDispatcher", "platform/events/EventDispatcher.h"),
                ("LogMessage", "LogMessage", "domain/LogMessage.gen.h"),
                ("ServiceInfo", "ServiceInfo", "domain/LogMessage.gen.h"),
            ],
        )
        self.assertEqual(self.model.constants["Level.FATAL"].value.value, 100)
        self.assertEqual(self.model.constants["Level.NAME"].value.value, "fatal")
        join = self.model.interfaces["IJoin"]
        self.assertEqual([b.name for b in join.base_ifaces], ["ILeft", "IRight"])
        self.assertEqual([m.name for m in join.members], ["defaults", "log", "callRemote", "peer", "total"])
        self.assertEqual(
            [(p.name, p.access) for i in ("ILeft", "IRight", "IJoin") for p in self.model.interfaces[i].properties],
            [("label", "getset"), ("secret", "set"), ("total", "get")],
        )
        log = self.op("IJoin", "log")
        self.assertEqual((log.params[1].type, log.params[1].rest, log.result), ("args...", True, "uint"))
        self.assertEqual(self.op("IJoin", "callRemote").result, "-")
        self.assertEqual(self.op("IRoot", "send").result, "-")
        self.assertEqual(self.model.interfaces["IRoot"].qualified_name(), "com.kalvo.sample::IRoot")
        self.assertEqual(join.qualified_name(), "kalvo::IJoin")

    def test_every_default_kind_becomes_its_cpp_default_and_descriptor_value(self):
        header = self.out["grammar.gen.h"]
        source = self.out["grammar.gen.cpp"]
        expected = {
            "none": ("Text none = Text()", "&nullDefault"),
            "empty": ('Text empty = Text("")', "&emptyTextDefault"),
            "word": ('Text word = Text("say \\"hi\\"\\n")', None),
            "count": ("int32_t count = -1", "&intDefaultMinus1"),
            "mask": ("int32_t mask = 16", "&intDefault16"),
            "big": ("uint32_t big = 4000000000u", "&uintDefault4000000000"),
            "ratio": ("double ratio = 2.5", None),
            "whole": ("double whole = 3.0", None),
            "missing": ("double missing = std::numeric_limits<double>::quiet_NaN()", "&nanDefault"),
            "yes": ("bool yes = true", "&trueDefault"),
            "no": ("bool no = false", "&falseDefault"),
            "anything": ("Value anything = Value::null()", "&nullDefault"),
            "anyNumber": ("Value anyNumber = Value(7)", "&intDefault7"),
            "anyReal": ("Value anyReal = Value(1.5)", None),
            "anyText": ('Value anyText = Value(Text(""))', "&emptyTextDefault"),
            "items": ("std::shared_ptr<Array> items = nullptr", "&nullDefault"),
            "level": ("int32_t level = 100 /* Level.FATAL */", "&intDefault100"),
            "caption": ('Text caption = Text("fatal") /* Level.NAME */', None),
            "half": ("double half = 0.5 /* Level.RATIO */", None),
        }
        for name, (argument, fn) in expected.items():
            with self.subTest(name):
                self.assertIn(argument, header)
                if fn:
                    self.assertRegex(source, rf'\{{"{name}", "\w+", {fn}, false\}}')
        for body in (
            '() { return Value(Text("say \\"hi\\"\\n")); }',
            "() { return Value(2.5); }",
            "() { return Value(3.0); }",  # a whole number in a real slot stays a double
            "() { return Value(0.5); }",  # a constant's value
            "Value nanDefault() { return Value(std::numeric_limits<double>::quiet_NaN()); }",
            "Value uintDefault4000000000() { return Value::fromUint(4000000000u); }",
        ):
            self.assertIn(body, source)
        self.assertEqual(source.count("Value nullDefault()"), 1)  # one function per distinct default
        self.assertIn('{"name", "text", nullptr, false}', source)
        self.assertIn('{"rest", "args...", nullptr, true}', source)
        self.assertIn("#include <limits>", header)

    def test_classes_stub_and_unbuilt_cover_the_whole_base_closure(self):
        header = self.out["grammar.gen.h"]
        self.assertIn("class IJoin : public virtual ILeft, public virtual IRight {", header)
        self.assertIn("    virtual uint32_t log(Text message, Args rest = {}) = 0;", header)
        self.assertIn("    virtual void setLabel(Text value) = 0;", header)
        self.assertIn("    virtual Text label() = 0;", header)
        self.assertNotIn("secret()", header)  # write-only: no getter
        self.assertNotIn("setTotal", header)  # read-only: no setter
        stub = header[header.index("class IJoin::Stub final : public IJoin {") :]
        stub = stub[: stub.index("};")]
        unbuilt = header[header.index("class IJoin::Unbuilt : public virtual IJoin {") :]
        unbuilt = unbuilt[: unbuilt.index("};")]
        closure = ["defaults(", "log(", "callRemote(", "peer(", "total(", "left(", "label(", "setLabel(",
                   "ping(", "send(", "dispatcher(", "right(", "setSecret("]
        for name in closure:
            with self.subTest(name):
                self.assertEqual(stub.count(" " + name), 1)  # once, even though IRoot is reached twice
                self.assertEqual(unbuilt.count(" " + name), 1)
        self.assertIn("int32_t left(int32_t level = 100 /* Level.FATAL */) override;", stub)  # defaults kept
        self.assertIn("int32_t left(int32_t level) override;", unbuilt)
        source = self.out["grammar.gen.cpp"]
        self.assertIn('calls::throwAbstract("secret");', source)
        self.assertIn('calls::checkArgumentCount("log", args.size(), 1, calls::unlimited);', source)
        self.assertIn('calls::checkArgumentCount("defaults", args.size(), 1, 20);', source)
        self.assertIn('calls::callWithRest(*proxy_, "callRemote", {\n'
                      '        calls::Convert<Text>::box(service),\n'
                      '        calls::Convert<std::shared_ptr<IResponder>>::box(responder)\n'
                      '    }, rest);', source)
        self.assertIn('{"label", "text", Access::ReadWrite, &ILeft_get_label, &ILeft_set_label},', source)
        self.assertIn('{"secret", "any", Access::WriteOnly, nullptr, &IRight_set_secret},', source)
        self.assertIn('{"total", "real", Access::ReadOnly, &IJoin_get_total, nullptr},', source)
        self.assertIn("constexpr const InterfaceDesc* IJoin_bases[] = {&ILeft::desc, &IRight::desc};", source)
        self.assertIn('constinit const InterfaceDesc IJoin::desc{"kalvo::IJoin", IJoin_bases, IJoin_ops, IJoin_props, &IJoin_cast};',
                      source)

    def test_outside_types_are_forward_declared_in_headers_and_included_in_sources(self):
        base_h = self.base_out["grammar_base.gen.h"]
        self.assertIn("namespace kalvo::platform {\nclass EventDispatcher;\n}", base_h)
        self.assertIn("class LogMessage;", base_h)
        self.assertIn("std::shared_ptr<platform::EventDispatcher> dispatcher()", base_h)
        self.assertNotIn("EventDispatcher.h", base_h)
        self.assertNotIn("ServiceInfo", base_h)  # imported but unused
        self.assertIn('#include "platform/events/EventDispatcher.h"', self.base_out["grammar_base.gen.cpp"])
        header, source = self.out["grammar.gen.h"], self.out["grammar.gen.cpp"]
        self.assertIn('#include "grammar_base.gen.h"', header)  # bases complete
        self.assertNotIn("LogMessage.gen.h", header)
        # The stub of inherited operations converts their types too, so the source completes them.
        self.assertIn('#include "platform/events/EventDispatcher.h"', source)
        self.assertIn('#include "domain/LogMessage.gen.h"', source)
        self.assertEqual(self.out["grammar.fwd.h"].count("class "), 3)

    def test_recording_doubles_log_every_call_and_answer_from_the_script(self):
        header = self.out["grammar.rec.h"]
        source = self.out["grammar.rec.cpp"]
        self.assertIn('#include "callproxy/CallLog.h"\n#include "grammar.gen.h"', header)
        self.assertIn("template <>\nclass Recording<IJoin> : public virtual IJoin {", header)
        self.assertIn("    explicit Recording(std::shared_ptr<CallLog> log);", header)
        # Every operation of the closure, once: a double answers the whole interface.
        for op in ("left", "right", "send", "defaults", "log", "callRemote", "peer", "total", "label", "setLabel"):
            with self.subTest(op):
                self.assertRegex(header.split("class Recording<IJoin>")[1].split("};")[0], rf"\b{op}\(")
        self.assertIn(
            '    calls::record(*recordLog_, "log", {calls::Convert<Text>::box(message)}, rest);\n'
            '    if (const Value* answer_ = recordLog_->answerFor("log")) return calls::Convert<uint32_t>::unbox(*answer_);\n'
            "    return {};\n",
            source,
        )
        # A void operation only records; a write records and answers later reads; a read only answers.
        self.assertRegex(source, r'void Recording<IJoin>::callRemote\([^)]*\) \{\n    calls::record\([^\n]*, rest\);\n\}')
        self.assertIn(
            '    calls::record(*recordLog_, "setLabel", {calls::Convert<Text>::box(value)});\n'
            '    recordLog_->answer("label", calls::Convert<Text>::box(value));\n',
            source,
        )
        self.assertIn(
            'double Recording<IJoin>::total() {\n'
            '    if (const Value* answer_ = recordLog_->answerFor("total")) return calls::Convert<double>::unbox(*answer_);',
            source,
        )
        self.assertNotIn("Recording", self.out["grammar.gen.h"])  # only the tests that use them include them

    def test_registry_lists_every_interface_by_both_names_sorted(self):
        source = self.registry["callproxy/AllInterfaces.gen.cpp"]
        self.assertIn('#include "grammar.gen.h"', source)
        self.assertIn('#include "grammar_base.gen.h"', source)
        names = [line.split('"')[1] for line in source.splitlines() if line.startswith('    {"')]
        self.assertEqual(names, sorted(names))
        self.assertIn("com.kalvo.sample::IRoot", names)
        self.assertIn("IJoin", names)
        self.assertIn("const InterfaceDesc* findInterface(std::string_view name);",
                      self.registry["callproxy/AllInterfaces.gen.h"])


class DefaultsTest(unittest.TestCase):
    def test_defaults_that_do_not_fit_their_type_are_errors_at_their_line(self):
        cases = [
            ("x: int = null", "null does not fit int32_t"),
            ("x: flag = 1", "a number does not fit bool"),
            ("x: text = 5", "a number does not fit Text"),
            ("x: uint = -1", "-1 is out of the range of uint32_t"),
            ("x: int = 2147483648", "out of the range of int32_t"),
            ("x: list = \"\"", "only null fits std::shared_ptr<Array>"),
            ("x: int = NaN", "NaN does not fit int32_t"),
            ("x: real = \"x\"", "a text does not fit double"),
            ("x: int = C.LABEL", "a text does not fit int32_t"),
            ("x: int = C.MISSING", "unknown constant 'C.MISSING'"),
            ("x: int = 1, y: int", "parameter 'y' of f needs a default"),
        ]
        for params, message in cases:
            with self.subTest(params):
                text, _ = problems_of(self, {"a.calls": f"""
                    const C
                      LABEL: text = "l"
                    interface IA
                      op f({params})
                    """})
                self.assertIn("a.calls:4: error:", text)
                self.assertIn(message, text)


class ErrorsTest(unittest.TestCase):
    def test_unknown_type_names_file_and_line(self):
        text, _ = problems_of(self, {"x/a.calls": """
            interface IA
              op f(a: int,
                   b: Unknown): -
              get g: Missing
            """})
        self.assertIn("x/a.calls:3: error: unknown type 'Unknown'", text)
        self.assertIn("x/a.calls:4: error: unknown type 'Missing'", text)

    def test_imports_are_seen_only_by_their_file(self):
        text, _ = problems_of(self, {
            "a.calls": 'import LogMessage from "domain/LogMessage.gen.h"\ninterface IA\n  op f(m: LogMessage)\n',
            "b.calls": "interface IB\n  op g(m: LogMessage)\n",
        })
        self.assertIn("b.calls:2: error: unknown type 'LogMessage'", text)
        self.assertNotIn("a.calls", text)

    def test_duplicate_names_name_both_places(self):
        cases = [
            ({"a.calls": "interface IA\n", "b.calls": "# again\ninterface IA\n"}, "b.calls:2", "a.calls:1"),
            ({"a.calls": "interface IA\n  op f()\n  get f: int\n"}, "a.calls:3", "a.calls:2"),
            ({"a.calls": "interface IA\n  op setX()\n  getset x: int\n"}, "a.calls:3", "a.calls:2"),
            ({"a.calls": "interface IA\n  op f(a: int, a: text)\n"}, "a.calls:2", "a.calls:2"),
            ({"a.calls": "const C\n  A: int = 1\n  A: int = 2\n"}, "a.calls:3", "a.calls:2"),
            ({"a.calls": "interface text\n"}, "a.calls:1", "built-in type"),
        ]
        for files, where, first in cases:
            with self.subTest(files):
                text, _ = problems_of(self, files)
                self.assertIn(f"{where}: error: duplicate", text)
                self.assertIn(first, text)

    def test_cycle_of_bases_is_reported_once_where_it_closes(self):
        text, _ = problems_of(self, {
            "a.calls": "interface IA extends IB\n\ninterface IC extends IA\n",
            "b.calls": "# the other half\ninterface IB extends IA\n",
        })
        self.assertEqual(text.count("cycle of bases"), 1)
        self.assertIn("b.calls:2: error: cycle of bases: IA extends IB extends IA", text)
        text, _ = problems_of(self, {"a.calls": "interface IA extends IA\n"})
        self.assertIn("a.calls:1: error: cycle of bases: IA extends IA", text)

    def test_syntax_and_shape_errors(self):
        cases = [
            ("  op f()\n", 1, "indented line belongs under"),
            ("interface IA\n  op f(rest: args..., a: int)\n", 2, "must be the last parameter"),
            ("interface IA extends IZ\n", 1, "unknown interface 'IZ'"),
            ("interface IA\n  op f(a: int = )\n", 2, "expected a default value"),
            ('interface IA\n  op f(a: text = "open)\n', 2, "unterminated text literal"),
            ("interface IA\n  op f(a: int\n\n", 2, "unclosed '('"),
            ("interface IA\n  op delete()\n", 2, "'delete' cannot name"),
            ("interface IA\n  op proxy()\n", 2, "'proxy' cannot name"),
            ("interface IA\n  field x: int\n", 2, "unknown member 'field'"),
            ("interface IA\n  op f(a: int) extra\n", 2, "unexpected 'extra'"),
            ("interface IA\npackage a.b\n", 2, "'package' comes once"),
            ("interface IA\n  op f(a: int = 1 2)\n", 2, "expected ','"),
            ("interface IA\n  op f(a: int = 1 + 2)\n", 2, "unexpected character '+'"),
        ]
        for src, line, message in cases:
            with self.subTest(src):
                text, _ = problems_of(self, {"a.calls": src})
                self.assertIn(f"a.calls:{line}: error:", text)
                self.assertIn(message, text)

    def test_inherited_operations_with_clashing_results_are_an_error(self):
        text, _ = problems_of(self, {"a.calls": """
            interface IA
              op f(): int
            interface IB
              op f(): text
            interface IC extends IA, IB
            """})
        self.assertIn("a.calls:5: error: IC inherits 'f' with different results", text)

    def test_every_problem_of_a_run_is_reported_and_nothing_written(self):
        text, tree = problems_of(self, {
            "a.calls": "interface IA\n  op f(a: Nope)\n",
            "b.calls": "interface IB\n  get g: Nada\n",
        })
        self.assertIn("a.calls:2", text)
        self.assertIn("b.calls:2", text)
        self.assertFalse(os.path.exists(tree.out))

    def test_command_line_reports_errors_on_stderr_with_status_1(self):
        tree = TempTree(self)
        bad = tree.write("a.calls", "interface IA\n  op f(a: Nope)\n")
        err = io.StringIO()
        with contextlib.redirect_stderr(err):
            self.assertEqual(main(["--root", tree.root, "--out", tree.out, bad]), 1)
        self.assertIn("a.calls:2: error: unknown type 'Nope'", err.getvalue())


class RewriteTest(unittest.TestCase):
    def setUp(self):
        self.tree = TempTree(self)
        self.a = self.tree.write("core/A.calls", "interface IA\n  op f(): int\n")
        self.b = self.tree.write("core/B.calls", "interface IB\n  op g(x: IA = null)\n")

    def run_generator(self):
        return sorted(os.path.relpath(p, self.tree.out) for p in generate([self.a, self.b], self.tree.root, self.tree.out))

    def age_outputs(self):
        for dirpath, _, names in os.walk(self.tree.out):
            for n in names:
                os.utime(os.path.join(dirpath, n), (1_000_000, 1_000_000))

    def rewritten(self):
        out = []
        for dirpath, _, names in os.walk(self.tree.out):
            for n in names:
                path = os.path.join(dirpath, n)
                if os.stat(path).st_mtime != 1_000_000:
                    out.append(os.path.relpath(path, self.tree.out))
        return sorted(out)

    def test_only_outputs_whose_content_changed_are_rewritten(self):
        first = self.run_generator()
        self.assertEqual(first, sorted([
            "callproxy/AllInterfaces.gen.cpp", "callproxy/AllInterfaces.gen.h",
            "core/A.fwd.h", "core/A.gen.cpp", "core/A.gen.h", "core/A.rec.cpp", "core/A.rec.h",
            "core/B.fwd.h", "core/B.gen.cpp", "core/B.gen.h", "core/B.rec.cpp", "core/B.rec.h",
        ]))
        self.age_outputs()
        self.assertEqual(self.run_generator(), [])
        self.assertEqual(self.rewritten(), [])

        # A new operation changes A's class, body and recording double, not its forward
        # declarations, B (which only names IA) or the registry.
        self.tree.write("core/A.calls", "interface IA\n  op f(): int\n  op h()\n")
        changed = ["core/A.gen.cpp", "core/A.gen.h", "core/A.rec.cpp", "core/A.rec.h"]
        self.assertEqual(self.run_generator(), changed)
        self.assertEqual(self.rewritten(), changed)

        # A new interface reaches the forward declarations and the registry as well.
        self.age_outputs()
        self.tree.write("core/A.calls", "interface IA\n  op f(): int\n  op h()\ninterface IA2\n")
        self.assertEqual(self.run_generator(), [
            "callproxy/AllInterfaces.gen.cpp", "core/A.fwd.h", "core/A.gen.cpp", "core/A.gen.h",
            "core/A.rec.cpp", "core/A.rec.h",
        ])

    def test_outputs_mirror_the_source_relative_path(self):
        self.run_generator()
        with open(os.path.join(self.tree.out, "core/B.gen.h"), encoding="utf-8") as f:
            header = f.read()
        self.assertIn('#include "core/A.fwd.h"', header)  # a named type is declared, not completed
        self.assertIn('#include "core/B.fwd.h"', header)
        self.assertIn("from core/B.calls", header)
        with open(os.path.join(self.tree.out, "core/B.gen.cpp"), encoding="utf-8") as f:
            self.assertIn('#include "core/A.gen.h"', f.read())

    def test_a_change_in_a_base_reaches_the_stubs_of_extending_interfaces(self):
        self.tree.write("core/B.calls", "interface IB extends IA\n")
        self.run_generator()
        self.age_outputs()
        self.tree.write("core/A.calls", "interface IA\n  op f(): int\n  op h()\n")
        self.assertEqual(self.run_generator(), [
            "core/A.gen.cpp", "core/A.gen.h", "core/A.rec.cpp", "core/A.rec.h",
            "core/B.gen.cpp", "core/B.gen.h", "core/B.rec.cpp", "core/B.rec.h",
        ])


if __name__ == "__main__":
    unittest.main()
