"""Tests of scripts/check-layers on small trees: a clean one, and overlays on it that each plant one fault."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
FIXTURES = os.path.join(HERE, "check-layers")
SCRIPT = os.path.join(HERE, "..", "..", "scripts", "check-layers")
W2 = "src/module/world2/"

# fault overlay -> the findings it must give, as (file:line, rule, a part of the message); nothing else.
CASES = {
    "upward-include": [
        ("src/platform/value/Upward.h:1", "layer-order", "platform includes core"),
        ("src/runtime/events/Loop.h:1", "layer-order", "runtime includes domain (domain/Thing.h)"),
        ("src/uikit/ShopButton.h:1", "layer-order", "uikit includes framework (framework/shop/IShop.h)")],
    "upward-generated": [("src/platform/value/Wire.h:1", "layer-order", "platform includes runtime")],
    "upward-relative": [("src/runtime/context/Relative.h:1", "layer-order", "runtime includes core (core/user/User.h)")],
    "declared-area-cycle": [
        (W2 + "CMakeLists.txt:6", "area-cycle", "objects -> pathfinding (line 6) -> objects (line 4)")],
    "area-face": [(W2 + "room/Sprites.h:1", "area-face", "module/world2/objects/ObjectSprite.h")],
    "area-dependency": [
        (W2 + "objects/RoomUser.h:1", "area-dependency", "includes module/world2/room/RoomImpl.h of area room"),
        (W2 + "objects/RoomUser.h:1", "include-cycle",
         f"objects -> room ({W2}objects/RoomUser.h:1) -> objects ({W2}room/RoomImpl.h:1)")],
    "area-root": [(W2 + "RootShared.h:1", "area-root", "area pathfinding")],
    # Not even an interface header of another feature.
    "feature-include": [("src/module/chat/MemoryInvite.h:2", "feature-include",
                         "module/chat includes module/memory/IMemory.h of feature module/memory")],
    "feature-include-both-ways": [
        ("src/module/activity/Back.h:1", "feature-include",
         "module/activity includes module/alert/CentreData.h of feature module/alert"),
        ("src/module/alert/CentreData.h:1", "feature-include",
         "module/alert includes module/activity/StreamModel.h of feature module/activity")],
    # A feature, or a library that names shop among its FRAMEWORKS, past the face.
    "framework-face": [
        ("src/framework/games/Board.h:1", "framework-face", "framework/games includes framework/shop/ShopPanel.h"),
        ("src/module/chat/AvatarLook.h:1", "framework-face",
         "framework/creatorAvatar/view/AvatarView.h: no interface, nor in the FACE"),
        ("src/module/chat/ShopLook.h:1", "framework-face", "module/chat includes framework/shop/ShopPanel.h")],
    # The games' FACE header, but shop does not build on games.
    "framework-dependency": [("src/framework/shop/Scores.h:1", "framework-dependency",
                              "shop includes framework/games/GameWindow.h of games, not among its FRAMEWORKS")],
    "framework-declaration": [
        ("src/framework/CMakeLists.txt:6", "framework-declaration", "shop: FACE model/Missing.h is no header"),
        ("src/framework/CMakeLists.txt:7", "framework-declaration", "shop: FACE ShopPanel.cpp is no header"),
        ("src/framework/CMakeLists.txt:8", "framework-declaration", "shop: FACE ../games/GameWindow.h is no header"),
        ("src/framework/CMakeLists.txt:9", "framework-declaration", "games names unknown library creatorAvatr"),
        ("src/framework/CMakeLists.txt:10", "framework-declaration", "lobby: no folder src/framework/lobby")],
    "declared-framework-cycle": [("src/framework/CMakeLists.txt:6", "framework-declaration",
                                  "FRAMEWORKS form a cycle: games -> shop (line 6) -> games (line 3)")],
    "undeclared-framework": [
        ("src/framework/Loose.h:1", "framework-undeclared", "framework/Loose.h lies in no framework library"),
        ("src/framework/lobby/view/Lobby.h:1", "framework-undeclared", "no kalvo_framework(lobby)")],
    "framework-includes-feature": [
        ("src/framework/creatorAvatar/view/IChatHost.h:1", "layer-order", "framework includes feature (module/chat/IChat.h)"),
        ("src/framework/shop/ChatLink.h:1", "layer-order", "framework includes feature (module/chat/ChatPanel.h)")],
    "unclaimed-folder": [(W2 + "extra/Extra.h:1", "area-unclaimed", "module/world2/extra")],
    "test-fixture": [
        ("tests/module/chat/ChatTest.cpp:1", "test-fixture", "includes tests/core/CoreHelper.h of another test folder"),
        ("tests/support/client/Stand.h:3", "test-fixture", "Stand.h includes tests/core/CoreHelper.h")],
    # Angle brackets and a .wire file's import read like a quoted include.
    "angle-include": [("src/module/chat/AngleMemory.h:2", "feature-include",
                       "module/chat includes module/memory/IMemory.h of feature module/memory")],
    "wire-import": [("src/module/chat/Chat.wire:2", "feature-include",
                     "module/chat includes module/memory/MemoryWindow.h of feature module/memory")],
    # A face, even an interface, of a library that the feature's (or the area's) target does not link.
    "framework-link": [
        ("src/module/chat/GameLink.h:1", "framework-link",
         "framework/games/GameWindow.h, but kalvo_module_chat does not link kalvo_framework_games"),
        (W2 + "objects/ObjectShop.h:1", "framework-link",
         "framework/shop/IShop.h, but kalvo_world2_objects does not link kalvo_framework_shop")],
    "platform-dependency": [("src/platform/value/Widgets.h:1", "platform-dependency",
                             "kalvo_platform_value includes platform/ui/Widget.h of kalvo_platform_ui, not among its DEPS")],
    "platform-undeclared": [("src/platform/extra/Extra.h:1", "platform-undeclared",
                             "folder platform/extra holds code, but no kalvo_library")],
    # texts/ is built into the runtime.
    "texts-tier": [("src/platform/value/Texts.h:1", "layer-order", "platform includes runtime (texts/Texts.gen.h)")],
    "unknown-area": [
        (W2 + "CMakeLists.txt:10", "area-declaration", "unknown area persistance"),
        (W2 + "persistence/hlo/HloManager.h:1", "area-dependency", "area hlo includes")],
}


class CheckLayersTest(unittest.TestCase):
    def tree(self, overlay=None):
        root = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, root)
        shutil.copytree(os.path.join(FIXTURES, "clean"), root, dirs_exist_ok=True)
        if overlay:
            shutil.copytree(os.path.join(FIXTURES, overlay), root, dirs_exist_ok=True)
        return root

    def run_script(self, root, *options):
        done = subprocess.run([sys.executable, SCRIPT, *options, root], capture_output=True, text=True)
        return done.returncode, done.stdout.splitlines()

    def test_clean_tree_passes(self):
        code, lines = self.run_script(self.tree())
        self.assertEqual((code, lines), (0, ["layer check: clean (36 files)"]))

    def test_each_planted_fault_is_found_at_its_line(self):
        for overlay, expected in CASES.items():
            with self.subTest(overlay):
                code, lines = self.run_script(self.tree(overlay))
                self.assertEqual(code, 1)
                findings = [line.split(": ", 2) for line in lines[:-1]]
                self.assertEqual([f[:2] for f in findings], [[where, rule] for where, rule, _ in expected])
                for (_, _, message), finding in zip(expected, findings):
                    self.assertIn(message, finding[2])
                count = len(expected)
                self.assertRegex(lines[-1], rf"^layer check: {count} finding{'s' if count > 1 else ''} \(\d+ files\)$")

    def test_faces_lists_headers_other_areas_and_features_include(self):
        # Interface headers (pathfinding/IPathFinder.h, room/RoomViewInterfaces.h, framework/shop/IShop.h) need
        # no FACE entry.
        tile, model = "  pathfinding/TileMap.h  # objects", "  objects/ObjectModel.h  # hlo room"
        window, item = "  GameWindow.h  # module/memory", "  model/ShopItem.h  # framework/games module/memory"
        cases = {
            None: [tile, model, item, window],
            "area-face": [tile, model, "  objects/ObjectSprite.h  # room", item, window],
            "area-dependency": [tile, model, "  room/RoomImpl.h  # -; against the order: objects", item, window],
            # Libraries in their declared order: creatorAvatar, shop, games.
            "framework-face": [tile, model, "  view/AvatarView.h  # module/chat; not in FACE",
                               "  ShopPanel.h  # framework/games module/chat; not in FACE", item, window],
            "framework-dependency": [tile, model, item, window + "; against the order: framework/shop"],
        }
        for overlay, expected in cases.items():
            with self.subTest(overlay):
                code, lines = self.run_script(self.tree(overlay), "--faces")
                self.assertEqual(code, 0)
                self.assertEqual([line for line in lines if line.startswith("  ")], expected)


if __name__ == "__main__":
    unittest.main()
