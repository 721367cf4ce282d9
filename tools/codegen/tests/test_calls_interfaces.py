"""The client's own call interfaces (src/callproxy/interfaces): the figures and base lists that
every context relies on, checked from the declarations."""

import glob
import os
import re
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

from kgen.main import parse_all, wire_declared  # noqa: E402
from kgen.parse_common import PENDING  # noqa: E402
from kgen.resolve import resolve  # noqa: E402

SRC = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "src"))
# The framework's own contract of every context; not one of the contexts' call interfaces.
FRAMEWORK = {"IContextDestroyer"}


class ClientInterfacesTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.paths = sorted(glob.glob(os.path.join(SRC, "callproxy", "interfaces", "**", "*.calls"), recursive=True))
        cls.decls = parse_all(cls.paths, SRC)
        wires = sorted(glob.glob(os.path.join(SRC, "domain", "**", "*.wire"), recursive=True))
        cls.model = resolve(cls.decls, wire_declared(wires, SRC), SRC)
        cls.ifaces = [i for d in cls.decls for i in d.interfaces if i.name not in FRAMEWORK]
        cls.by_name = {i.name: i for i in cls.ifaces}
        texts = []
        for path in cls.paths:
            with open(path, encoding="utf-8") as f:
                texts.append(f.read())
        cls.text = "".join(texts)

    def test_counts_of_interfaces_and_entries(self):
        ops = [o for i in self.ifaces for o in i.operations]
        access = {"get": 0, "getset": 0, "set": 0}
        for i in self.ifaces:
            for p in i.properties:
                access[p.access] += 1
        self.assertEqual(len(self.ifaces), 159)
        self.assertEqual(len(ops), 716)
        self.assertEqual(access, {"get": 44, "getset": 24, "set": 2})
        # Entries with at least one default; createUniqueTimeoutBubble takes createTimoutBubble's.
        self.assertEqual(sum(1 for o in ops if any(p.default is not None for p in o.params)), 136)
        self.assertEqual(sum(1 for o in ops if any(p.rest for p in o.params)), 5)
        per_file = {os.path.basename(d.path): len([i for i in d.interfaces if i.name not in FRAMEWORK])
                    for d in self.decls}
        self.assertEqual(per_file, {"Core.calls": 26, "Gui.calls": 10, "World.calls": 40, "Shop.calls": 22,
                                    "Social.calls": 55, "Types.calls": 0, "Features.calls": 0, "PetOverlay.calls": 1,
                                    "RoomShops.calls": 4, "GroupRequests.calls": 1})

    def test_base_lists(self):
        expected = {
            "IAppRating": ["IRoomChangeListener"],
            "IMovementWatcher": ["IMovementFinishedWatcher"],
            "IOtherStageViewController": ["ISaveStageView"],
            "IOwnStageViewController": ["IOtherStageViewController"],
            "IHelpProductCacheController": ["IProductCacheController"],
            "IShopItemQueue": ["IToolBarHeightInformant"],
            "IAlertView": ["IToolBarHeightInformant"],
            "IMessagingPostOffice": ["INotificationEnvelopeRemovalWatcher", "INotificationSyncer"],
            "INotificationHandler": ["INotificationSyncer"],
            "IFacebookController": ["ISocialNetworkController"],
            "IWorldGameObjectResourceResolver": ["IWorldGenericResourceResolver"],
        }
        actual = {i.name: [b.name for b in i.base_ifaces] for i in self.ifaces if i.base_ifaces}
        self.assertEqual(actual, expected)
        self.assertEqual(self.by_name["IUserData"].class_base.cpp_name, "kalvo::platform::EventDispatcher")
        self.assertEqual([i.name for i in self.ifaces if i.class_base is not None], ["IUserData"])
        self.assertEqual(self.by_name["INotificationHandler"].members, [])

    def test_defaults_keep_no_value_apart_from_the_empty_text(self):
        params = {p.name: p.default for p in self._op("IErrorManager", "showErrorText").params}
        self.assertEqual(params["headline"].kind, "null")
        self.assertEqual((params["action"].kind, params["action"].value), ("text", ""))
        self.assertIsNone(params["text"])
        style = self._op("IGuiManager", "addWindowLocalModalDialog").params[2].default
        self.assertEqual(style.value, "blackBackgroundWithAlphaDialog")
        self.assertEqual(self._op("IPropertyManager", "getBundleProp").params[2].default.value, -1)
        self.assertEqual(self._op("IGameController", "offerGame").params[3].default.value, 9)

    def test_shared_names_are_declared_alike(self):
        declaring = {}
        for i in self.ifaces:
            for o in i.operations:
                declaring.setdefault(o.name, []).append(i.name)
        self.assertEqual(sorted(declaring["toString"]),
                         ["IAnalytics", "IGuiManager", "IRPCManager", "IUserController", "IWorldController"])
        self.assertEqual(sorted(declaring["enable"]), ["IGameController", "IMovieClipHelper"])
        self.assertEqual(sorted(declaring["disable"]), ["IGameController", "IMovieClipHelper"])
        self.assertEqual(sorted(declaring["cleanCache"]), ["IHLONeedsPool", "IProductCacheController"])
        self.assertEqual(sorted(declaring["getNextFreeRoomPosition"]), ["IOtherStageViewController", "IStageView"])

    def test_spellings_are_kept(self):
        for iface, op in [("ILockManager", "aquireLock"), ("IBubbleManager", "createTimoutBubble"),
                          ("IBubbleManager", "addTimoutBubble"), ("IYoutube", "updateVisibilty"),
                          ("IActivityEnvelopHandler", "addActivityEnvelop"), ("IUserData", "hasIntristicPrivilege"),
                          ("IRPCManager", "invalidateRoomDependendChannels"), ("IConverterUtil", "getFormatedPrice"),
                          ("IPetShop", "openPetShopWithPetProfilId"), ("ISoundEffect", "playDirectStopableSound")]:
            with self.subTest(op):
                self._op(iface, op)
        for context in ['"com.kalvo::ManageabaleResourceCache"', '"Vuvivevere"', '"com.google::Analytics"',
                        "OtherStageViewMeditor", '"com.kalvo.module.friends::Cooldown"']:
            self.assertIn(context, self.text)

    def test_every_outside_class_has_a_bridge_registered_by_its_own_code(self):
        # The wire model's generated code registers a bridge for each of its classes; every other
        # class's code registers its own, under the C++ qualified name.
        wires = glob.glob(os.path.join(SRC, "domain", "**", "*.wire"), recursive=True)
        generated = {f"kalvo::{name}" for name in wire_declared(wires, SRC) if not name.startswith("I")}
        registered = set()
        for path in glob.glob(os.path.join(SRC, "**", "*.cpp"), recursive=True):
            with open(path, encoding="utf-8") as f:
                registered |= set(re.findall(r'registerType<[^;]*?>\(\s*"([^"]+)"', f.read()))
        unbridged = sorted(
            e.qualified
            for e in self.model.externs.values()
            if e.header != PENDING and e.qualified not in generated and e.qualified not in registered
        )
        self.assertEqual(unbridged, [])
        self.assertIn("kalvo::P2D", {e.qualified for e in self.model.externs.values()})
        self.assertIn("kalvo::platform::DisplayObject", {e.qualified for e in self.model.externs.values()})

    def _op(self, iface, name):
        return next(o for o in self.by_name[iface].operations if o.name == name)


if __name__ == "__main__":
    unittest.main()
