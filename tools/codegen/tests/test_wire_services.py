"""Tests of the service stubs that ".wire" declarations generate: operation lines and their marks."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

from kgen.diagnostics import CodegenError  # noqa: E402
from kgen.main import generate  # noqa: E402
from test_wire import Tree  # noqa: E402

STRATEGIES = "class ServiceFaultStrategy\n  const REPLAY: int = 0\n  const LOGOUT: int = 1\n"


class WireServiceTest(unittest.TestCase):
    def run_gen(self, files):
        t = Tree(self)
        paths = [t.write(rel, text) for rel, text in files.items()]
        generate(paths, t.root, t.out, registry="domain/DefaultClassMappings")
        return t

    def errors(self, text):
        t = Tree(self)
        path = t.write("domain/S.wire", STRATEGIES + text)
        with self.assertRaises(CodegenError) as cm:
            generate([path], t.root, t.out, registry="domain/DefaultClassMappings")
        return str(cm.exception)

    def test_operations_forward_in_order_with_their_marks(self):
        t = self.run_gen(
            {
                "domain/A.wire": STRATEGIES + "class Item\n  field id: int\n",
                "domain/services/S.wire": """
                service Shop
                  op purchase(tag: text, item: Item, more: list) strategy LOGOUT error 29
                  op log(record: Item) uninterceptable
                  op clear()
                  op delete(paths: collection)
                service Empty
                """,
            }
        )
        h = t.read("domain/services/S.gen.h")
        self.assertIn("class Shop : public KalvoService {", h)
        self.assertIn('static constexpr std::string_view NAME = "Shop";', h)
        self.assertIn(
            "void purchase(std::shared_ptr<IResponder> responder, Text tag, std::shared_ptr<Item> item, "
            "std::shared_ptr<Array> more);",
            h,
        )
        self.assertIn("void clear(std::shared_ptr<IResponder> responder);", h)
        self.assertIn("void delete_(std::shared_ptr<IResponder> responder, std::shared_ptr<ArrayCollection> paths);", h)
        self.assertIn('#include "domain/A.fwd.h"', h)
        cpp = t.read("domain/services/S.gen.cpp")
        self.assertIn('#include "domain/A.gen.h"', cpp)  # Item and ServiceFaultStrategy complete
        self.assertIn('{"purchase", true, 29, ServiceFaultStrategy::LOGOUT, {kShopParameters + 0, 3},', cpp)
        self.assertIn('{"log", false, 0, 0, {kShopParameters + 3, 1},', cpp)
        self.assertIn('{"clear", true, 0, 0, {},', cpp)
        self.assertIn('{"delete", true, 0, 0, {kShopParameters + 4, 1},', cpp)
        self.assertIn('"com.kalvo.domain::Item",', cpp)
        self.assertIn("forward(kShopOperations[0], std::move(responder), {wireValue(tag), wireValue(item), wireValue(more)});", cpp)
        self.assertIn("forward(kShopOperations[2], std::move(responder), {});", cpp)
        self.assertIn("std::span<const ServiceOperation> Empty::operations() const { return {}; }", cpp)
        self.assertIn('.qualifiedName = "com.kalvo.domain.services::Shop"', cpp)

    def test_another_form_of_an_operation_is_sent_under_its_name_with_its_marks(self):
        t = self.run_gen(
            {
                "domain/A.wire": STRATEGIES + "class Item\n  field id: int\n",
                "domain/services/S.wire": """
                service Shop
                  op purchase(tag: text, item: Item, more: list) strategy LOGOUT error 29
                  op purchaseRequests(tag: text, requests: list) strategy LOGOUT error 29 as "purchase"
                """,
            }
        )
        h = t.read("domain/services/S.gen.h")
        self.assertIn("void purchaseRequests(std::shared_ptr<IResponder> responder, Text tag, std::shared_ptr<Array> requests);", h)
        cpp = t.read("domain/services/S.gen.cpp")
        self.assertIn('{"purchase", true, 29, ServiceFaultStrategy::LOGOUT, {kShopParameters + 3, 2},', cpp)
        self.assertIn("static_cast<Shop&>(s).purchaseRequests(", cpp)
        self.assertIn("forward(kShopOperations[1], std::move(responder), {wireValue(tag), wireValue(requests)});", cpp)

    def test_operation_errors(self):
        cases = {
            "service S\n  op a(x: int) strategy NOPE\n": "strategy 'NOPE' of S.a is no int constant of ServiceFaultStrategy",
            "service S\n  op a() error \"x\"\n": "error code of S.a: a text does not fit int32_t",
            "service S\n  op a() error 1.5\n": "error code of S.a",
            "service S\n  op a(): int\n": "a service operation has no result",
            "service S\n  op a() uninterceptable uninterceptable\n": "'uninterceptable' is given twice",
            "service S\n  op a() retry\n": "unknown mark 'retry'",
            "service S\n  op a()\n  op a(x: int)\n": "duplicate name 'a' in S",
            "service S\n  op name()\n": "'name' cannot name an operation of a stub",
            "service S\n  op a(responder: int)\n": "'responder' of a is the stub's own first parameter",
            "service S\n  op a(x: Unknown)\n": "unknown type 'Unknown'",
            "class C\n  op a() uninterceptable\n": "unexpected 'uninterceptable'",
            "service S\n  op b() as \"a\"\n": "S.b is sent as 'a', which no operation above it declares",
            "service S\n  op a() error 29\n  op b() as \"a\"\n": "S.b is sent as 'a' and needs its marks",
            "service S\n  op a()\n  op b() as 7\n": "'as' takes the name of the operation sent",
        }
        for text, expected in cases.items():
            with self.subTest(text=text):
                self.assertIn(expected, self.errors(text))


if __name__ == "__main__":
    unittest.main()


class ServiceTableTest(unittest.TestCase):
    def test_the_service_table_names_every_service_and_the_room_bound_ones(self):
        t = Tree(self)
        paths = [
            t.write("domain/services/A.wire", "service Zeta\nservice Room bound\n  op enter(id: int)\n"),
            t.write("domain/services/B.wire", "service Alpha\nservice Video bound\n"),
        ]
        generate(paths, t.root, t.out, registry="domain/DefaultClassMappings", services="domain/services/Names")
        h = t.read("domain/services/Names.gen.h")
        self.assertIn("struct Names {", h)
        self.assertIn('static constexpr std::string_view Zeta = "Zeta";', h)
        # Declaration order across the run's files.
        listed = h[h.index("all = {") : h.index("};", h.index("all = {"))]
        self.assertEqual([w.strip(" ,") for w in listed.splitlines()[1:] if w.strip()], ["Zeta", "Room", "Alpha", "Video"])
        self.assertIn("std::array<std::string_view, 2> roomBound = {Room, Video};", h)
        # Without a table asked for, none is written.
        t2 = Tree(self)
        generate([t2.write("domain/S.wire", "service Zeta\n")], t2.root, t2.out, registry="domain/DefaultClassMappings")
        self.assertFalse(os.path.exists(os.path.join(t2.out, "domain/services/Names.gen.h")))

    def test_bound_belongs_to_services(self):
        t = Tree(self)
        path = t.write("domain/X.wire", "class A bound\n  field x: int\n")
        with self.assertRaises(CodegenError) as cm:
            generate([path], t.root, t.out, registry="domain/DefaultClassMappings")
        self.assertIn("'bound' does not belong on a class header", str(cm.exception))
