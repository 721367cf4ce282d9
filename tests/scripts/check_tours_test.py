"""Tests of scripts/check-tours on small trees: a clean tour, and tours that each reach one step too far."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.join(HERE, "..", "..")
SCRIPT = os.path.join(REPO, "scripts", "check-tours")

# What a tour may do: the harness, the world side, gtest and the standard library; press, type, look and read
# the world's records; the forbidden words inside comments and texts count for nothing.
CLEAN = r'''#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/smallworld/SmallWorld.h"
#include "support/tour/Tour.h"
#include "support/world/TestWorld.h"

namespace kalvo::tour {

// No dispatchEvent, no Contexts:: and no ->in( here: a comment says so.
TEST(ChatTour, ALineGoesOut) {
    Tour tour;
    TourClient& smalla = tour.signOn();
    smalla.press("chatInput");
    smalla.type("dispatchEvent -> Contexts::get");
    smalla.key(Key::Enter);
    const auto sent = smalla.waitForCall("RoomService", "chat");
    EXPECT_NE(sent.back().arguments.find("hello"), std::string::npos);
    smalla.waitForText("hello");
}

}  // namespace kalvo::tour
'''

CLEAN_TREE = {"tests/tours/ChatTour.cpp": CLEAN, "src/core/Elsewhere.cpp": "void f() { a->dispatchEvent(e); }\n"}

# name: (tour text, line of the finding, rule)
FAULTS = {
    "an event dispatched on an inner object": (
        "TEST(T, A) {\n    Tour tour;\n    auto& c = tour.signOn();\n"
        "    button.dispatchEvent(std::make_shared<MouseEvent>(MouseEvent::CLICK));\n}\n", 4, "dispatch"),
    "a client header": ('#include "support/tour/Tour.h"\n#include "module/chat/ChatMediator.h"\n', 2, "include"),
    "a client fixture": ('#include "support/client/WorldClient.h"\n', 1, "include"),
    "a UI fixture": ('#include "support/ui/Named.h"\n', 1, "include"),
    "a harness path that climbs out": ('#include "support/tour/../client/WorldClient.h"\n', 1, "include"),
    "a platform header in brackets": ("#include <platform/display/Stage.h>\n", 1, "include"),
    "a context by name": ("void f() {\n    auto c = Contexts::available(\"x\");\n}\n", 2, "contexts"),
    "a member's face": ("void f(Ctx& c) {\n    c.available<IChat>(\"chat\");\n}\n", 2, "available"),
    "code run in the client": ("void f(Client& c) {\n\n    c.in([] { return 1; });\n}\n", 3, "in-client"),
    "a member through a pointer": ("void f(Panel* p) {\n    p->close();\n}\n", 2, "arrow"),
    "a macro": ("#define private public\n", 1, "define"),
}


class CheckToursTest(unittest.TestCase):
    def tree(self, files):
        root = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, root)
        for path, text in files.items():
            os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
            with open(os.path.join(root, path), "w") as f:
                f.write(text)
        return root

    def run_script(self, root):
        done = subprocess.run([sys.executable, SCRIPT, root], capture_output=True, text=True)
        return done.returncode, done.stdout.splitlines()

    def test_clean_tour_passes_and_code_outside_the_tours_is_not_read(self):
        code, lines = self.run_script(self.tree(CLEAN_TREE))
        self.assertEqual((code, lines), (0, ["tour check: clean (1 files)"]))

    def test_each_planted_reach_is_found_at_its_line(self):
        path = "tests/tours/FaultTour.cpp"
        for name, (text, line, rule) in FAULTS.items():
            with self.subTest(name):
                code, lines = self.run_script(self.tree({**CLEAN_TREE, path: text}))
                self.assertEqual(code, 1)
                self.assertEqual([l.split(": ")[:2] for l in lines[:-1]], [[f"{path}:{line}", rule]])
                self.assertEqual(lines[-1], "tour check: 1 finding (2 files)")

    def test_the_projects_tours_pass(self):
        code, lines = self.run_script(REPO)
        self.assertEqual(code, 0, "\n".join(lines))


if __name__ == "__main__":
    unittest.main()
