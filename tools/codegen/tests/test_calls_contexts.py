"""Tests of the context lines of ".calls" files and of the check that refuses literal context names."""

import contextlib
import io
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

from kgen.context_literals import find_context_literals, findings_in, literals_in  # noqa: E402
from kgen.diagnostics import CodegenError  # noqa: E402
from kgen.main import generate, main  # noqa: E402
from test_calls import TempTree, problems_of  # noqa: E402


class ContextLinesTest(unittest.TestCase):
    def test_context_lines_of_every_file_become_constants_in_declaration_order(self):
        tree = TempTree(self)
        paths = [
            tree.write("core/Core.calls", """
                context RPCManager answers IRPCManager, IMessaging
                interface IRPCManager
                interface IMessaging
                context Adopter
                context WorldBus "com.kalvo.bus::World" answers IMessaging
                """),
            tree.write("gui/Gui.calls", "context GuiManager answers IGui\ninterface IGui\ncontext Main \"Vuvivevere\"\n"),
        ]
        generate(paths, tree.root, tree.out, contexts="callproxy/Contexts")
        with open(os.path.join(tree.out, "callproxy/Contexts.gen.h"), encoding="utf-8") as f:
            header = f.read()
        self.assertIn("namespace kalvo::contexts {", header)
        self.assertIn(
            "// answers IRPCManager, IMessaging\n"
            'inline constexpr std::string_view RPCManager = "com.kalvo::RPCManager";\n'
            'inline constexpr std::string_view Adopter = "com.kalvo::Adopter";\n'
            "// answers IMessaging\n"
            'inline constexpr std::string_view WorldBus = "com.kalvo.bus::World";\n'
            "// answers IGui\n"
            'inline constexpr std::string_view GuiManager = "com.kalvo::GuiManager";\n'
            'inline constexpr std::string_view Main = "Vuvivevere";\n',
            header,
        )
        self.assertIn("std::array<std::string_view, 5> all = {\n    RPCManager,\n    Adopter,\n    WorldBus,\n"
                      "    GuiManager,\n    Main,\n};", header)

    def test_a_run_without_context_lines_still_writes_an_empty_table(self):
        tree = TempTree(self)
        generate([tree.write("a.calls", "interface IA\n")], tree.root, tree.out, contexts="Contexts")
        with open(os.path.join(tree.out, "Contexts.gen.h"), encoding="utf-8") as f:
            self.assertIn("std::array<std::string_view, 0> all = {\n};", f.read())

    def test_bad_context_lines_are_errors_at_their_line(self):
        cases = [
            ({"a.calls": "context User answers IUser\n"}, "a.calls:1", "unknown interface 'IUser' answered in context User"),
            ({"a.calls": "interface IA\ncontext A answers IA, IA\n"}, "a.calls:2", "context A names 'IA' twice"),
            ({"a.calls": "context User\n", "b.calls": "# again\ncontext User\n"}, "b.calls:2",
             "duplicate context 'User': already declared at"),
            ({"a.calls": "context all\n"}, "a.calls:1", "'all' cannot name a context"),
            ({"a.calls": "context new\n"}, "a.calls:1", "'new' cannot name a context"),
            ({"a.calls": "context com.kalvo::User\n"}, "a.calls:1", "unexpected"),
            ({"a.calls": "context User answers\n"}, "a.calls:1", "an interface the context answers"),
            ({"a.calls": "context\n"}, "a.calls:1", "the context name"),
            ({"a.calls": 'context Bus "com.kalvo.bus::World"\n', "b.calls": '# again\ncontext World2Bus "com.kalvo.bus::World"\n'},
             "b.calls:2", 'duplicate context name "com.kalvo.bus::World": context Bus at'),
            ({"a.calls": 'context User\ncontext Me "com.kalvo::User"\n'}, "a.calls:2",
             'duplicate context name "com.kalvo::User": context User at'),
            ({"a.calls": 'context Bus "com.kalvo.bus::World"\ncontext Bus "com.kalvo.bus::User"\n'}, "a.calls:2",
             "duplicate context 'Bus': already declared at"),
            ({"a.calls": 'context Bus ""\n'}, "a.calls:1", 'context Bus: "" is not a context name'),
            ({"a.calls": 'context Bus "com.kalvo.bus:: World"\n'}, "a.calls:1", "is not a context name"),
            ({"a.calls": 'interface IA\ncontext Bus answers IA "com.kalvo.bus::World"\n'}, "a.calls:2", "unexpected"),
            ({"a.calls": 'context "com.kalvo.bus::World"\n'}, "a.calls:1", "the context name"),
            ({"a.calls": 'context Bus "a::B" "c::D"\n'}, "a.calls:1", 'unexpected "c::D"'),
        ]
        for files, where, message in cases:
            with self.subTest(files):
                tree = TempTree(self)
                paths = [tree.write(rel, text) for rel, text in files.items()]
                with self.assertRaises(CodegenError) as ctx:
                    generate(paths, tree.root, tree.out, contexts="Contexts")
                self.assertIn(f"{where}: error:", str(ctx.exception))
                self.assertIn(message, str(ctx.exception))

    def test_context_lines_without_a_header_to_go_to_are_an_error(self):
        text, _ = problems_of(self, {"a.calls": "interface IA\n\ncontext User\n"})
        self.assertIn("a.calls:3: error: context lines need a header to go to", text)


class LiteralCheckTest(unittest.TestCase):
    def test_whole_literal_names_in_code_are_found_at_their_line(self):
        cases = [
            ('auto u = Contexts::get("com.kalvo::User");\n', [(1, "com.kalvo::User")]),
            ('\n\nf("com.kalvo::RPCManager", "com.kalvo::User");\n', [(3, "com.kalvo::RPCManager"), (3, "com.kalvo::User")]),
            ('auto r = R"(com.kalvo::User)";\n', [(1, "com.kalvo::User")]),
            ('/* a\n  line */ g(\n"com.kalvo::World");\n', [(3, "com.kalvo::World")]),
            ('auto s = "a \\" b";\nh("com.kalvo::Alert");\n', [(2, "com.kalvo::Alert")]),
            ("int n = 1'000; auto c = 'x';\nh(\"com.kalvo::Alert\");\n", [(2, "com.kalvo::Alert")]),
            ('// Answered in "com.kalvo::User".\n', []),
            ('/* "com.kalvo::User" */\n', []),
            ('auto s = "(loadContext \\"com.kalvo::User\\")";\n', []),
            ('auto s = std::string("com.kalvo::") + name;\n', []),
            ('auto s = "com.kalvo.world2::MAVManager";\n', []),
            ('auto s = "com.kalvo::user.name";\n', []),
            ('auto r = R"x(say ")" "com.kalvo::User")x";\n', []),
        ]
        for text, expected in cases:
            with self.subTest(text):
                self.assertEqual(literals_in(text), expected)

    def test_declared_full_names_and_literals_given_to_lookups_are_found(self):
        declared = {"com.kalvo.bus::World", "Vuvivevere"}
        cases = [
            # A declared full name of any prefix, wherever it stands.
            ('constexpr std::string_view kWorldBus = "com.kalvo.bus::World";\n', [(1, "com.kalvo.bus::World", None)]),
            ('static constexpr const char* WORLD_BUS =\n    "com.kalvo.bus::World";\n', [(2, "com.kalvo.bus::World", None)]),
            ('std::string main = "Vuvivevere";\n', [(1, "Vuvivevere", None)]),
            # Any literal given directly to a lookup, declared or not.
            ('if (Contexts::has("com.kalvo.chat::Chat")) Contexts::get("com.kalvo.chat::Chat");\n',
             [(1, "com.kalvo.chat::Chat", "has"), (1, "com.kalvo.chat::Chat", "get")]),
            ('auto a = Contexts::available("com.google::Analytics");\n', [(1, "com.google::Analytics", "available")]),
            ('auto a = available<IAnalytics>("com.google::Analytics");\n', [(1, "com.google::Analytics", "available")]),
            ('auto u = context<IUser>(\n    "com.kalvo::User");\n', [(2, "com.kalvo::User", "context")]),
            ('auto r = availableContext("com.kalvo.world::Room" + id);\n', [(1, "com.kalvo.world::Room", "availableContext")]),
            ('Contexts::resolve({Text("com.kalvo.games::SportBets"), "x"}, done);\n',
             [(1, "com.kalvo.games::SportBets", "resolve"), (1, "x", "resolve")]),
            ('facade()->createContext(name, std::string("Base"));\n', [(1, "Base", "createContext")]),
            ('f->watchContextInitialization(u8"Chat", ok, fail);\n', [(1, "Chat", "watchContextInitialization")]),
            ('runtime.contexts().get("com.kalvo.bus::World");\n', [(1, "com.kalvo.bus::World", "get")]),
            # The same words on other receivers, a literal that is not the argument itself, and
            # a name built around a literal are not lookups.
            ('auto v = body->get("com.google::Analytics"); m.has("com.kalvo.chat::Chat");\n', []),
            ('auto c = Contexts::get(prefix + "com.kalvo.chat::Chat");\n', []),
            ('Contexts::get(contexts::WorldBus); available(Text(name) + "x");\n', []),
            ('auto s = available;\nf("com.google::Analytics");\n', []),
            # A class's qualified name and a logger's name are not context names.
            ('static const ClassInfo info({.qualifiedName = "com.kalvo.bus::World", .base = &B::classInfoStatic()});\n', []),
            ('static const ClassInfo info(ClassInfo::Init{.qualifiedName = "Vuvivevere"});\n', []),
            ('static const ClassInfo info(\n    platform::componentClassInit<W>("com.kalvo.bus::World", U::classInfoStatic()));\n', []),
            ('static const auto log = LogUtil::getLogger("com.kalvo.bus::World");\n', []),
            ('auto g = [] { return ClassInfo::Init{}; };\nauto k = "com.kalvo.bus::World";\n', [(2, "com.kalvo.bus::World", None)]),
        ]
        for text, expected in cases:
            with self.subTest(text):
                self.assertEqual([(f.line, f.name, f.call) for f in findings_in(text, declared)], expected)

    def test_the_tree_check_skips_exempt_folders_and_generated_files(self):
        tree = TempTree(self)
        tree.write("module/user/User.cpp", 'void f() {\n  get("com.kalvo::User");\n}\n')
        tree.write("module/user/notes.txt", '"com.kalvo::User"\n')
        tree.write("module/chat/Chat.cpp", 'auto c = "com.kalvo::User";\n')
        tree.write("callproxy/Contexts.gen.h", 'inline constexpr std::string_view User = "com.kalvo::User";\n')
        found = find_context_literals(tree.root, ["module/chat"])
        self.assertEqual(
            [(os.path.relpath(p, tree.root), f.line, f.name) for p, f in found],
            [("module/user/User.cpp", 2, "com.kalvo::User")],
        )

    def test_command_line_names_file_and_line_and_stamps_only_a_clean_tree(self):
        tree = TempTree(self)
        calls = tree.write("a/A.calls", 'context WorldBus "com.kalvo.bus::World"\n')
        source = tree.write("a/A.cpp", 'int x;\nauto u = "com.kalvo::User";\nauto b = "com.kalvo.bus::World";\n'
                                       'auto c = Contexts::available("com.kalvo.chat::Chat");\n')
        stamp = os.path.join(tree.out, "Contexts.checked")
        args = ["--root", tree.root, "--out", tree.out, "--check-literals", tree.root, "--stamp", stamp, calls]
        err = io.StringIO()
        with contextlib.redirect_stderr(err):
            self.assertEqual(main(args), 1)
        self.assertEqual(err.getvalue().splitlines(), [
            f'{source}:2: error: literal context name "com.kalvo::User": declare it (context User) and write contexts::User'
            " (callproxy/Contexts.gen.h)",
            f'{source}:3: error: literal context name "com.kalvo.bus::World": write contexts::WorldBus (callproxy/Contexts.gen.h)',
            f'{source}:4: error: literal context name "com.kalvo.chat::Chat" given to available(): declare the context'
            " with a context line and write its constant (callproxy/Contexts.gen.h)",
        ])
        self.assertFalse(os.path.exists(stamp))
        tree.write("a/A.cpp", "int x;\nauto u = contexts::User;\nauto c = Contexts::available(contexts::WorldBus);\n")
        self.assertEqual(main(args), 0)
        self.assertTrue(os.path.exists(stamp))

    def test_a_declared_only_check_refuses_only_what_a_constant_spells(self):
        tree = TempTree(self)
        calls = tree.write("a/A.calls", 'context User "com.kalvo::User"\nfeature mobile\n')
        source = tree.write("t/T.cpp", 'auto u = Contexts::get("com.kalvo::User");\n'
                                       'auto m = Contexts::get("t::Made");\nauto g = "com.kalvo::Gone";\n'
                                       'void f() { host.enableFeature("mobile"); host.enableFeature("other"); }\n')
        stamp = os.path.join(tree.out, "Tests.checked")
        args = ["--root", tree.root, "--out", tree.out, "--check-literals", os.path.join(tree.root, "t"),
                "--declared-only", "--stamp", stamp, calls]
        err = io.StringIO()
        with contextlib.redirect_stderr(err):
            self.assertEqual(main(args), 1)
        self.assertEqual([line.split(" error: ")[1].rsplit(": write", 1)[0] for line in err.getvalue().splitlines()], [
            'literal feature switch "mobile" given to enableFeature()',
            'literal context name "com.kalvo::User" given to get()',
        ])
        self.assertFalse(os.path.exists(stamp))
        tree.write("t/T.cpp", 'auto u = Contexts::get(contexts::User);\nauto m = Contexts::get("t::Made");\n'
                              'auto g = "com.kalvo::Gone";\nvoid f() { host.enable(features::mobile); }\n')
        self.assertEqual(main(args), 0)
        self.assertTrue(os.path.exists(stamp))

    def test_command_line_reports_a_broken_declaration_file_and_stamps_nothing(self):
        tree = TempTree(self)
        calls = tree.write("a/A.calls", "context\n")
        tree.write("a/A.cpp", "int x;\n")
        stamp = os.path.join(tree.out, "Contexts.checked")
        err = io.StringIO()
        with contextlib.redirect_stderr(err):
            self.assertEqual(main(["--root", tree.root, "--out", tree.out, "--check-literals", tree.root,
                                   "--stamp", stamp, calls]), 1)
        self.assertIn(f"{calls}:1: error:", err.getvalue())
        self.assertFalse(os.path.exists(stamp))


if __name__ == "__main__":
    unittest.main()
