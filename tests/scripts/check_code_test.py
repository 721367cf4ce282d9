"""Tests of scripts/check-code on small trees: a clean one, and files that each plant one fault."""

import importlib.machinery
import os
import shutil
import subprocess
import sys
import tempfile
import types
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.join(HERE, "..", "..")
SCRIPT = os.path.join(REPO, "scripts", "check-code")

# What the check lets pass: failures said, rethrown or handed on; a component's listeners on itself; a
# listener whose subscription is kept; the faults' own words inside comments and texts; steps described next to
# their number, and numbers that are no steps (times, dates, a sentence going on to the next line).
CLEAN = r'''#include "Sample.h"

namespace kalvo {

void Sample::run() {
    try {
        step();
    } catch (const Error& e) {
        log().warn("step failed: {0}", {Value(e.message())});
    }
    try {
        step();
    } catch (...) {
        swallow(log(), "a step that fails changes nothing");
    }
    try {
        step();
    } catch (...) {
        cleanUp();
        throw;
    }
    try {
        step();
    } catch (...) {
        responder_->fault(std::current_exception());
    }
    try {
        step();
    } catch (const std::exception& e) {
        failed(e.what());
    }
    try {
        step();
    } catch (const kalvo::Error&) {
        swallow(log(), "a step that fails changes nothing");
    }
    addEventListener(Text("click"), [this](Event&) { clicked(); }).detach();
    this->addEventListener(Text("close"), [this](Event&) { closed(); }).detach();
    kept_ = other_->addEventListener(Text("change"), [this](Event&) { changed(); });
    other_->addEventListener(Text("up"), [this](Event&) { up(); }, weak_from_this()).detach();
    other_->addEventListener(Text("down"), [this](Event&) { down(); }, weakOwner).detach();
    other_->addEventListener(Text("change"), [weak = weak_](Event&) { changedLater(weak); }).detach();
    // catch (...) {} in a comment counts for nothing, nor "catch (...) {}" in a text.
    const char* text = "try { x(); } catch (...) {}";
    use(text, '{');
    // 4. Stubs bound to this room are made afresh.
    // 10: the first room, unless the host named one
    loop->advance(1500);  // 16500
    const double day = 1262131200000.0;  // 2009-12-30
    // While dragged it shows 200,1,1, well placed
    // 25,25,25.
    const char* step = "// 7.";
    use(day, step);
    on(weakly(weak, [](Sample* self, Event& e) {
        self->close();
        e.stopPropagation();
    }));
    on(weaklyGuarded(weak, [transaction](Sample& s) { return s.transaction_ == transaction; }, &Sample::again));
    // A loop over weak observers calls no one back; a member's collaborator is locked for the one call.
    for (const auto& watcher : watchers_)
        if (auto live = watcher.lock()) live->changed();
    if (auto rpc = rpc_.lock()) rpc->flush();
    // if (auto self = weak.lock()) in a comment counts for nothing, nor remote<Shop>() here.
    const char* call = "if (auto self = weak.lock()) remoteService<Shop>(\"Shop\")";
    use(call);
}

void Sample::load() {
    if (auto shop = remote<ShopService>()) shop->getProducts(responder(&Sample::loaded, nullptr));
    // A member looks contexts up and sets the texts it declared; its sentences for the log stay.
    if (auto gui = Contexts::available(contexts::GuiManager)) gui->show(available<IUserHost>(contexts::User));
    title_->setText(texts::profile::blockedUsers());
    failed(Text("The profile could not be loaded."));
}

// Telling kinds of a held error apart drops nothing: it is still held.
Text describe(const std::exception_ptr& held) {
    try {
        std::rethrow_exception(held);
    } catch (const Error& e) {
        return e.message();
    } catch (const std::exception&) {
        return Text("outside error");
    } catch (...) {
        return Text("unknown error");
    }
}

}  // namespace kalvo
'''

# A member (it derives from Notifier, here through Mediator), a proxy's inline call, the folder that makes
# the calls, and a file allowed to call.
CLEAN_TREE = {
    "src/core/Sample.cpp": CLEAN,
    "src/core/Sample.h": "#pragma once\n\nnamespace kalvo {\n\nclass Mediator : public Notifier {};\n"
                         "class Sample final : public Mediator, public virtual ISample {\n    void run();\n"
                         "    void load();\n};\n\n}  // namespace kalvo\n",
    "src/core/SampleProxy.h": "#pragma once\n\nclass SampleProxy : public kalvo::Proxy {\n    void f() {\n"
                              "        auto s = remoteService<Shop>(\"Shop\");\n    }\n};\nclass Proxy : public Notifier {};\n",
    "src/core/rpc/Services.cpp": "std::shared_ptr<S> service() {\n    return rpc().getRemoteService(Text(\"S\"));\n}\n",
    # A loader on the list of files allowed to call.
    "src/module/groups/model/GroupImageLoader.cpp": "void Loader::load() {\n    auto s = remoteService<Shop>(\"Shop\");\n}\n",
    # A non-view class on the allowed list makes its own server calls.
    "src/app/KalvoVM.cpp": "void KalvoVM::onClientShutdown() {\n    rpc_->getRemoteService(Text(\"Auth\"));\n}\n",
    # A view is handed what it draws; it names a lookup's type, logs in sentences and shows declared texts with
    # their English stand-in; the platform, below the texts, labels its own controls.
    "src/core/Panel.h": "#pragma once\n\nclass DisplayObject {};\nclass Canvas : public DisplayObject {};\n"
                        "class Panel : public Canvas {\n    Contexts::ResolveCallback done_;\n"
                        "    void show(const Text& name) {\n        log().info(\"Panel shown for good\");\n"
                        "        label_->setText(orEnglish(texts::profile::unblock(), \"Unblock\"));\n"
                        "        name_->setText(name);\n        setStyleName(\"Title\");\n    }\n};\n",
    "src/platform/ui/Alert.cpp": "void Alert::build() {\n    ok_->setLabel(\"OK\");\n}\n",
}

# planted fault -> (file text, the line and rule it must give)
FAULTS = {
    "empty": ("void f() {\n    try {\n        g();\n    } catch (const Error&) {\n    }\n}\n", 4, "empty-catch"),
    "comment only": ("void f() {\n    try { g(); } catch (ItemPendingError&) {\n        // still loading\n    }\n}\n",
                     2, "empty-catch"),
    "blind": ("int f() {\n    try {\n        return g();\n    } catch (...) {\n        return -1;\n    }\n}\n",
              4, "blind-catch"),
    "quiet std::exception": ("T* f() {\n    try {\n        return g();\n    } catch (const std::exception&) {\n"
                             "        return nullptr;\n    }\n}\n", 4, "quiet-catch"),
    "quiet kalvo::Error silenced by a cast": ("void f() {\n    try { g(); } catch (const kalvo::Error& e) {\n"
                                              "        (void)e;\n        done_ = false;\n    }\n}\n",
                                              2, "quiet-catch"),
    "blind after a try that does more than rethrow a held error": (
        "Text f(std::exception_ptr held) {\n    try {\n        std::rethrow_exception(held);\n        g();\n"
        "    } catch (...) {\n        return Text();\n    }\n}\n", 5, "blind-catch"),
    "detached this": ("void W::f() {\n    button_->addEventListener(Text(\"click\"),\n"
                      "        [this](Event&) { clicked(); }).detach();\n}\n", 2, "detached-this"),
    "detached all by reference": ("void W::f() {\n    stage()->addEventListener(Text(\"up\"), [&](Event&) { up(); })\n"
                                  "        .detach();\n}\n", 2, "detached-this"),
    "bare step": ("void f() {\n    g();\n    // 7.\n    h();\n}\n", 3, "bare-step"),
    "bare step range": ("void f() {\n    // 4. to 8.\n    g();\n}\n", 2, "bare-step"),
    "bare steps listed": ("void f() {\n    // 2.1, 2.2\n    g();\n}\n", 2, "bare-step"),
    "bare step after code": ("void f() {\n    g();  // 3)\n}\n", 2, "bare-step"),
    "bare step in a block comment": ("void f() {\n    /* 5. */ g();\n}\n", 2, "bare-step"),
    "bare step word": ("void f() {\n    // Step 6\n    g();\n}\n", 2, "bare-step"),
    "bare step below a finished sentence": ("void f() {\n    // 18. The manager finds the facade.\n    // 19.\n"
                                            "    g();\n}\n", 3, "bare-step"),
    "bare step below code below an open sentence": ("void f() {\n    // the next call goes\n    g();\n    // 7.\n"
                                                    "    h();\n}\n", 4, "bare-step"),
    "weak guard": ("void W::f() {\n    on([weak](Event&) {\n        if (auto self = weak.lock()) self->g();\n    });\n}\n",
                   3, "weak-guard"),
    "weak guard with a comment two lines above": (
        "void W::f() {\n    // shown once\n    x();\n    on([weak] { if (const auto self = weak.lock()) self->g(); });\n}\n",
        4, "weak-guard"),
    "server call in a view": ("void GroupView::send() {\n    auto s = remoteService<GroupService>(GroupService::NAME);\n}\n",
                              2, "view-remote"),
    "server call in a free helper": ("namespace {\nstd::shared_ptr<S> service() {\n"
                                     "    return rpc().getRemoteService(Text(\"S\"));\n}\n}  // namespace\n",
                                     3, "view-remote"),
    "server call in a view's inline method": ("class View : public Canvas {\n    void f() { remote<S>(); }\n};\n",
                                              2, "view-remote", "src/core/View.h"),
    "server call in a method after a member's class": (
        "class Helper : public Sample {};\nclass Sprite {};\nvoid Sprite::f() {\n    remote<S>();\n}\n",
        4, "view-remote"),
    # The allowed data source's own call passes; the view beside it in the same file does not.
    "server call in a view beside an allowed data source": (
        "class RepositoryFolders : public ITreeDataDescriptor {\n    void list() { remote<S>(); }\n};\n"
        "class ORTree : public Tree {\n    void f() { remote<S>(); }\n};\n",
        5, "view-remote", "src/uikit/view/controls/ORTree.cpp"),
    # Every spelling of a weak guard: if-init with a test, a statement then a test, other names, a cast.
    "weak guard in the if-init form with a guard": (
        "void M::f() {\n    load([weak, transaction](Answer a) {\n"
        "        if (auto self = weak.lock(); self && self->transaction_ == transaction) self->done(a);\n    });\n}\n",
        3, "weak-guard"),
    "weak guard as a statement then a test": (
        "void M::f() {\n    on([weak = weak_from_this()](Event&) {\n        auto self = weak.lock();\n"
        "        if (!self) return;\n        self->g();\n    });\n}\n", 3, "weak-guard"),
    "weak lock of another name in a lambda": (
        "void M::f() {\n    on([held = std::weak_ptr<View>(view_)]() mutable -> bool {\n"
        "        if (const auto& shown = held.lock()) return shown->hide();\n        return false;\n    });\n}\n",
        3, "weak-guard"),
    "weak lock of a member in a lambda": (
        "void M::f() {\n    later([this] { auto owner = owner_.lock(); });\n}\n", 2, "weak-guard"),
    "weak guard through a cast in a method": (
        "void M::answered(std::weak_ptr<Object> weakOwner) {\n"
        "    auto self = std::dynamic_pointer_cast<M>(weakOwner.lock());\n    if (self) self->g();\n}\n",
        2, "weak-guard"),
    "weak lock with its type spelled out": (
        "void M::f() {\n    on([weak] {\n        std::shared_ptr<M> self = weak.lock();\n        if (self) self->g();\n"
        "    });\n}\n", 3, "weak-guard"),
    "a lambda made to lock for the guards after it": (
        "void M::f(std::weak_ptr<M> weak) {\n    auto self = [weak] { return weak.lock(); };\n"
        "    load([self] { if (auto s = self()) s->g(); });\n}\n", 2, "weak-guard"),
    "context lookup in a view's method": (
        "class Tile : public Canvas {\n    void open();\n};\nvoid Tile::open() {\n"
        "    if (auto gui = Contexts::available(contexts::GuiManager)) gui->show();\n}\n", 5, "view-context"),
    "context lookup in a view's inline method": (
        "class Tile : public Panel {\n    void load() {\n        Contexts::resolve({Text(contexts::Shop)}, done_);\n"
        "    }\n};\n", 3, "view-context", "src/core/Tile.h"),
    "English label handed to a button": ("void Dialog::build() {\n    button_->setLabel(Text(\"Unblock\"));\n}\n",
                                          2, "literal-text"),
    "English title handed as a plain literal": ("void Dialog::build() {\n    setTitle(\"OK\");\n}\n",
                                                2, "literal-text"),
    "English sentence in a view": (
        "class Blocked : public Canvas {\n    void empty() { addLine(\"Nobody is blocked.\"); }\n};\n",
        2, "literal-text"),
    "bare step in a test": ("TEST(A, B) {\n    // 2. and 3.\n    g();\n}\n", 2, "bare-step",
                            "tests/core/FaultTest.cpp"),
}


class CheckCodeTest(unittest.TestCase):
    def tree(self, files):
        root = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, root)
        shutil.copy(os.path.join(REPO, ".clang-format"), root)
        for path, text in files.items():
            os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
            with open(os.path.join(root, path), "w") as f:
                f.write(text)
        return root

    def run_script(self, root, *options, script=SCRIPT):
        done = subprocess.run([sys.executable, script, *options, root], capture_output=True, text=True)
        return done.returncode, done.stdout.splitlines()

    def test_clean_tree_passes(self):
        code, lines = self.run_script(self.tree(CLEAN_TREE))
        self.assertEqual((code, lines), (0, [f"code check: clean ({len(CLEAN_TREE)} files)"]))

    def test_each_planted_fault_is_found_at_its_line(self):
        for name, (text, line, rule, *where) in FAULTS.items():
            path = where[0] if where else "src/core/Fault.cpp"
            with self.subTest(name):
                code, lines = self.run_script(self.tree({**CLEAN_TREE, path: text}))
                self.assertEqual(code, 1)
                self.assertEqual([l.split(": ")[:2] for l in lines[:-1]], [[f"{path}:{line}", rule]])
                self.assertEqual(lines[-1], f"code check: 1 finding ({len(CLEAN_TREE) + 1} files)")

    def test_a_listed_data_source_may_call_the_server_and_its_neighbour_may_not(self):
        text = FAULTS["server call in a free helper"][0]
        listed, neighbour = "src/framework/shop/model/ShopPageableData.cpp", "src/framework/shop/model/OtherData.cpp"
        self.assertEqual(self.run_script(self.tree({**CLEAN_TREE, listed: text}))[0], 0)
        code, lines = self.run_script(self.tree({**CLEAN_TREE, neighbour: text}))
        self.assertEqual((code, [l.split(": ")[:2] for l in lines[:-1]]), (1, [[f"{neighbour}:3", "view-remote"]]))

    def test_a_listed_weak_lock_passes_and_the_one_beside_it_does_not(self):
        loader = importlib.machinery.SourceFileLoader("check_code", SCRIPT)
        check = types.ModuleType(loader.name)
        loader.exec_module(check)
        path = "src/core/Watchers.cpp"
        text = ("void Watchers::each() {\n    auto first = weakFirst_.lock();\n    if (first) first->g();\n"
                "    auto last = weakLast_.lock();\n}\n")
        check.WEAK_LOCK_ALLOWED = {path: {"auto first = weakFirst_.lock()": "the first watcher, read in order"}}
        self.assertEqual([(line, rule) for line, rule, _ in check.check_source(path, text)], [(4, "weak-guard")])

    def test_all_and_count_report_what_the_to_convert_lists_skip(self):
        # A folder that waits for its views' context lookups to be converted (the tree's lists are empty, so a
        # copy of the script lists one); the allow-lists still hold with --all.
        planted = "src/uikit/view/Late.cpp"
        root = self.tree({**CLEAN_TREE, planted: FAULTS["context lookup in a view's method"][0]})
        with open(SCRIPT, encoding="utf-8") as f:
            text = f.read()
        self.assertIn("VIEW_CONTEXT_TO_CONVERT = (\n)", text)
        script = os.path.join(root, "check-code-listed")
        with open(script, "w", encoding="utf-8") as f:
            f.write(text.replace("VIEW_CONTEXT_TO_CONVERT = (\n)", 'VIEW_CONTEXT_TO_CONVERT = (\n    "src/uikit",\n)'))
        files = len(CLEAN_TREE) + 1
        self.assertEqual(self.run_script(root, script=script), (0, [f"code check: clean ({files} files)"]))
        code, lines = self.run_script(root, "--all", script=script)
        self.assertEqual((code, [l.split(": ")[:2] for l in lines[:-1]]), (1, [[f"{planted}:5", "view-context"]]))
        self.assertEqual(self.run_script(root, "--count", script=script),
                         (0, ["view-context: 1 (files: 1)", f"code check, the to-convert lists ignored: 1 findings ({files} files)"]))

    @unittest.skipUnless(shutil.which("clang-format"), "clang-format is not installed")
    def test_format_finds_the_first_line_that_differs_in_every_checked_folder(self):
        formatted = "int f() {\n    return 1;\n}\n"
        root = self.tree({"src/a/A.cpp": formatted, "tests/a/ATest.cpp": "int g() {\n    return 1;\n}\n\nint  h();\n",
                          "tools/t/T.h": formatted, "bench/B.cpp": formatted})
        self.assertEqual(self.run_script(root)[0], 0, "without --format only the code rules run")
        code, lines = self.run_script(root, "--format")
        self.assertEqual(code, 1)
        self.assertEqual([l.split(": ")[:2] for l in lines[:-1]], [["tests/a/ATest.cpp:5", "format"]])


if __name__ == "__main__":
    unittest.main()
