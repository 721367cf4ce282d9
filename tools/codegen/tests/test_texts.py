"""Tests of ".texts" declarations, the feature lines of ".calls" files, and the check that refuses
the literal keys, bundle names and switch names that they declare."""

import contextlib
import io
import os
import shutil
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

from kgen.diagnostics import CodegenError  # noqa: E402
from kgen.main import generate, main  # noqa: E402
from kgen.text_literals import findings_in  # noqa: E402
from test_calls import TempTree  # noqa: E402


def read(tree, rel):
    with open(os.path.join(tree.out, rel), encoding="utf-8") as f:
        return f.read()


class TextsTest(unittest.TestCase):
    def test_a_bundle_may_span_files_and_each_file_gets_the_accessors_of_its_keys(self):
        tree = TempTree(self)
        paths = [
            tree.write("a/World.texts", '# the shared bundle\nbundle world\ntext title\ntext greeting/2\n'),
            tree.write("b/More.texts", 'bundle world\ntext tabTitle "tab.title"\nbundle flags "LibAssets.flags"\ntext de\n'),
        ]
        generate(paths, tree.root, tree.out, registry="texts/Texts")
        registry = read(tree, "texts/Texts.gen.h")
        self.assertIn('#include "platform/ui/resources/TextRef.h"', registry)
        self.assertIn('namespace flags { inline constexpr std::string_view BUNDLE = "LibAssets.flags"; }\n'
                      'namespace world { inline constexpr std::string_view BUNDLE = "world"; }\n', registry)
        world = read(tree, "a/World.texts.h")
        self.assertIn('#include "texts/Texts.gen.h"', world)
        self.assertIn('inline constexpr std::string_view greeting = "greeting";', world)
        # Accessor objects: called they look the text up, given to a control they stay bound.
        self.assertIn("inline constexpr TextRef<2> greeting{BUNDLE, keys::greeting};", world)
        self.assertIn("inline constexpr TextRef<0> title{BUNDLE, keys::title};", world)
        self.assertNotIn("tabTitle", world)
        more = read(tree, "b/More.texts.h")
        self.assertIn('inline constexpr std::string_view tabTitle = "tab.title";', more)
        self.assertIn("namespace kalvo::texts::flags {", more)

    def test_an_english_text_stands_in_for_the_accessor_and_for_keys_known_at_run_time(self):
        tree = TempTree(self)
        paths = [
            tree.write("a/Shop.texts", 'bundle shop\ntext noItems = "No items"\ntext left/1 "items.left" = "{0} left"\n'
                       'text plain\n'),
            tree.write("b/World.texts", 'bundle world\ntext changeNow = "Change \\"now\\""\n'),
        ]
        generate(paths, tree.root, tree.out, registry="texts/Texts")
        shop = read(tree, "a/Shop.texts.h")
        self.assertIn('inline constexpr TextRef<0> noItems{BUNDLE, keys::noItems, "No items"};', shop)
        self.assertIn('inline constexpr TextRef<1> left{BUNDLE, keys::left, "{0} left"};', shop)
        self.assertIn("inline constexpr TextRef<0> plain{BUNDLE, keys::plain};", shop)
        self.assertIn("std::string_view english(std::string_view bundle, std::string_view key);",
                      read(tree, "texts/Texts.gen.h"))
        # One table of every bundle, by bundle and then key (the lookup searches it by halves).
        table = read(tree, "texts/Texts.gen.cpp")
        rows = [line.strip() for line in table.splitlines() if line.startswith('    {"')]
        self.assertEqual(rows, ['{"shop", "items.left", "{0} left"},', '{"shop", "noItems", "No items"},',
                                '{"world", "changeNow", "Change \\"now\\""},'])
        self.assertIn("std::array<EnglishRow, 3>", table)

    def test_bad_text_declarations_are_errors_at_their_line(self):
        cases = [
            ({"a.texts": "text title\n"}, "a.texts:1", "a 'text' line belongs under a 'bundle' line"),
            ({"a.texts": "bundle b\ntext title\n", "b.texts": "bundle b\n\ntext title\n"}, "b.texts:3",
             "duplicate text 'title' in bundle b: already declared at"),
            ({"a.texts": 'bundle b\ntext title\ntext header "title"\n'}, "a.texts:3", "duplicate text 'title' in bundle b"),
            ({"a.texts": "bundle b\ntext delete\n"}, "a.texts:2", "'delete' cannot name a text"),
            ({"a.texts": "bundle b\ntext BUNDLE\n"}, "a.texts:2", "'BUNDLE' cannot name a text"),
            ({"a.texts": "bundle b\ntext Text\n"}, "a.texts:2", "'Text' cannot name a text"),
            ({"a.texts": "bundle b\ntext TextRef\n"}, "a.texts:2", "'TextRef' cannot name a text"),
            ({"a.texts": "bundle new\n"}, "a.texts:1", "'new' cannot name a bundle"),
            ({"a.texts": 'bundle resources "res"\n'}, "a.texts:1", "'resources' cannot name a bundle"),
            ({"a.texts": "bundle b\ntext title/x\n"}, "a.texts:2", "expected the number of parameters after '/'"),
            ({"a.texts": 'bundle b "one"\n', "b.texts": 'bundle b "two"\n'}, "b.texts:1", 'bundle b is "one"'),
            ({"a.texts": 'bundle b "one"\nbundle c "one"\n'}, "a.texts:2", 'bundle "one" is already declared as b'),
            ({"a.texts": "bundle b\n  text title\n"}, "a.texts:2", "a .texts line is not indented"),
            ({"a.texts": "bundle b\nkey title\n"}, "a.texts:2", "unknown declaration 'key'"),
            ({"a.texts": "bundle b\ntext title =\n"}, "a.texts:2", "expected the English text after '='"),
            ({"a.texts": "bundle b\ntext title = plain\n"}, "a.texts:2", "expected the English text after '='"),
            ({"a.texts": "bundle english\n"}, "a.texts:1", "'english' cannot name a bundle"),
        ]
        for files, where, message in cases:
            with self.subTest(files=files):
                tree = TempTree(self)
                paths = [tree.write(rel, text) for rel, text in files.items()]
                with self.assertRaises(CodegenError) as ctx:
                    generate(paths, tree.root, tree.out, registry="texts/Texts")
                self.assertIn(f"{where}: error: {message}", str(ctx.exception))


class FeaturesTest(unittest.TestCase):
    def test_feature_lines_of_every_file_become_constants_in_declaration_order(self):
        tree = TempTree(self)
        paths = [tree.write("a.calls", "feature mobile\ninterface IA\n"),
                 tree.write("b.calls", 'feature installed "installedApplication"\n')]
        generate(paths, tree.root, tree.out, features="callproxy/Features")
        header = read(tree, "callproxy/Features.gen.h")
        self.assertIn('    static constexpr Switch mobile{"mobile"};\n'
                      '    static constexpr Switch installed{"installedApplication"};\n', header)
        self.assertIn("inline constexpr Switch mobile = Declared::mobile;\n"
                      "inline constexpr Switch installed = Declared::installed;\n", header)
        self.assertIn("std::array<Switch, 2> all = {\n    mobile,\n    installed,\n};", header)

    @unittest.skipUnless(shutil.which("c++"), "needs a C++ compiler")
    def test_only_a_declared_switch_reaches_a_typed_call(self):
        tree = TempTree(self)
        paths = [tree.write("a.calls", 'feature mobile\nfeature installed "installedApplication"\n')]
        generate(paths, tree.root, tree.out, features="callproxy/Features")
        head = ('#include "callproxy/Features.gen.h"\n'
                "bool on(kalvo::features::Switch s) { return !s.name().empty(); }\n")
        cases = [
            ("kalvo::features::installed", True),
            ('kalvo::features::Switch{"mobile"}', False),
            ('{"mobile"}', False),
            ('"mobile"', False),
            ('std::string_view("mobile")', False),
        ]
        for argument, compiles in cases:
            with self.subTest(argument=argument):
                user = tree.write("user.cpp", head + f"bool x = on({argument});\n"
                                  "static_assert(kalvo::features::installed.name() == \"installedApplication\");\n"
                                  "static_assert(kalvo::features::all[0] == kalvo::features::mobile);\n")
                done = subprocess.run(["c++", "-std=c++20", "-fsyntax-only", "-Wall", "-Werror", "-I", tree.out, user],
                                      capture_output=True, text=True)
                self.assertEqual(done.returncode == 0, compiles, done.stderr)

    def test_bad_feature_lines_are_errors(self):
        cases = [
            ({"a.calls": "feature mobile\n"}, None, "a.calls:1", "feature lines need a header to go to: give --features"),
            ({"a.calls": "feature mobile\n", "b.calls": "feature mobile\n"}, "F", "b.calls:1", "duplicate feature 'mobile'"),
            ({"a.calls": 'feature a "x"\nfeature b "x"\n'}, "F", "a.calls:2", 'feature b: "x" is not a new switch name'),
            ({"a.calls": "feature all\n"}, "F", "a.calls:1", "'all' cannot name a feature switch"),
            ({"a.calls": "feature Switch\n"}, "F", "a.calls:1", "'Switch' cannot name a feature switch"),
            ({"a.calls": "feature on\n"}, "F", "a.calls:1", "'on' cannot name a feature switch"),
        ]
        for files, features, where, message in cases:
            with self.subTest(files=files):
                tree = TempTree(self)
                paths = [tree.write(rel, text) for rel, text in files.items()]
                with self.assertRaises(CodegenError) as ctx:
                    generate(paths, tree.root, tree.out, features=features)
                self.assertIn(f"{where}: error: {message}", str(ctx.exception))


KEYS = {"roulette": {"windowTitle": "windowTitle", "tab.title": "tabTitle"}}
NAMESPACES = {"roulette": "roulette"}
FEATURES = {"installedApplication": "installed"}


class TextLiteralsTest(unittest.TestCase):
    def test_only_literals_of_what_is_declared_are_refused(self):
        cases = [
            # A declared bundle given as a literal, and its keys given with it.
            ('r.getString(Text("roulette"), Text("windowTitle"));',
             [("roulette", "bundle name", "getString"), ("windowTitle", "bundle key", "getString")]),
            ('r.getObject("roulette", "tab.title");',
             [("roulette", "bundle name", "getObject"), ("tab.title", "bundle key", "getObject")]),
            ('r.getString(Text(texts::roulette::BUNDLE), Text("windowTitle"), {});',
             [("windowTitle", "bundle key", "getString")]),
            ('r.getString(Text(texts::roulette::BUNDLE), Text("nope"));',
             [("nope", "key not declared in bundle roulette", "getString")]),
            # The run-time lookup with its English stand-in: a literal key has its accessor.
            ('localeText("roulette", "windowTitle", {});',
             [("roulette", "bundle name", "localeText"), ("windowTitle", "bundle key", "localeText")]),
            ('localeText(texts::roulette::BUNDLE, key, {});', []),
            # A literal that is only a part of the key: the key is built at run time.
            ('findText(texts::roulette::BUNDLE, "window" + std::to_string(n));', []),
            ('r.getString(Text(texts::roulette::BUNDLE), Text("tab.") + name);', []),
            ('findText(texts::roulette::BUNDLE, Text("windowTitle"), {});', [("windowTitle", "bundle key", "findText")]),
            # A constant that spells a declared bundle's name.
            ('static constexpr const char* BUNDLE = "roulette";', [("roulette", "bundle name", None)]),
            ('constexpr std::string_view ROULETTE_BUNDLE{"roulette"};', [("roulette", "bundle name", None)]),
            # Declared switches given to the switch host.
            ('host.haveFeature("installedApplication");', [("installedApplication", "feature switch", "haveFeature")]),
            ('FeatureHost::getInstance().disableFeature(std::string("installedApplication"));',
             [("installedApplication", "feature switch", "disableFeature")]),
            # Not refused: undeclared bundles and switches, bundles the check cannot tell, other calls, comments.
            ('r.getString(Text("snapshot"), Text("windowTitle"));', []),
            ('r.getString(Text(KalvoModuleSnapshot::BUNDLE), Text("windowTitle"));', []),
            ('host.enableFeature("mobile");', []),
            ('addBadge(badge, "roulette"); auto k = "windowTitle";', []),
            ('// r.getString(Text("roulette"), Text("windowTitle"));\n/* haveFeature("installedApplication") */', []),
            ('r.getString(texts::roulette::BUNDLE, keys::windowTitle);', []),
        ]
        for source, expected in cases:
            with self.subTest(source=source):
                found = findings_in(source, KEYS, NAMESPACES, FEATURES)
                self.assertEqual([(f.name, f.what, f.call) for f in found], expected)

    def test_the_fix_names_the_generated_spelling(self):
        found = findings_in('x.getString(Text("roulette"), Text("tab.title"));\nh.enableFeature("installedApplication");',
                            KEYS, NAMESPACES, FEATURES)
        self.assertEqual([(f.line, f.fix) for f in found], [
            (1, "write texts::roulette::BUNDLE or its accessors"),
            (1, "write texts::roulette::tabTitle()"),
            (2, "write features::installed (callproxy/Features.gen.h)"),
        ])

    def test_command_line_refuses_declared_literals_and_stamps_once_they_are_gone(self):
        tree = TempTree(self)
        calls = tree.write("a/A.calls", "feature mobile\n")
        texts = tree.write("a/A.texts", "bundle roulette\ntext windowTitle\n")
        source = tree.write("a/A.cpp", 'auto t = rm.getString(Text("roulette"), Text("windowTitle"));\n'
                                       'bool m = host.haveFeature("mobile");\n')
        stamp = os.path.join(tree.out, "Contexts.checked")
        args = ["--root", tree.root, "--out", tree.out, "--check-literals", tree.root, "--stamp", stamp, calls, texts]
        err = io.StringIO()
        with contextlib.redirect_stderr(err):
            self.assertEqual(main(args), 1)
        self.assertEqual(err.getvalue().splitlines(), [
            f'{source}:1: error: literal bundle name "roulette" given to getString(): '
            "write texts::roulette::BUNDLE or its accessors",
            f'{source}:1: error: literal bundle key "windowTitle" given to getString(): write texts::roulette::windowTitle()',
            f'{source}:2: error: literal feature switch "mobile" given to haveFeature(): '
            "write features::mobile (callproxy/Features.gen.h)",
        ])
        self.assertFalse(os.path.exists(stamp))
        tree.write("a/A.cpp", "auto t = texts::roulette::windowTitle();\nbool m = host.haveFeature(features::mobile);\n")
        self.assertEqual(main(args), 0)
        self.assertTrue(os.path.exists(stamp))


if __name__ == "__main__":
    unittest.main()
