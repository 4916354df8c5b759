"""Examples of the coroutine shapes scripts/check-coroutines refuses, and of their mended forms.

  python3 check_coroutines_test.py <path of scripts/check-coroutines>
"""

import importlib.machinery
import importlib.util
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = None
check = None


def load(path):
    loader = importlib.machinery.SourceFileLoader("check_coroutines", path)
    spec = importlib.util.spec_from_loader("check_coroutines", loader)
    module = importlib.util.module_from_spec(spec)
    loader.exec_module(module)
    return module


def findings(body):
    """The rules the check reports for `body` inside a coroutine, with the line of each."""
    source = "QCoro::Task<void> Owner::work(Element element)\n{\n" + body + "\n}\n"
    with tempfile.NamedTemporaryFile("w", suffix=".cpp", delete=False) as f:
        f.write(source)
    try:
        return [(line - 2, rule) for line, rule in check.check_file(f.name)]
    finally:
        os.unlink(f.name)


# (name, body, expected findings as (line within the body, rule))
REFUSED = [
    ("await in an if condition",
     "if (!co_await waitForResolution())\n    co_return;", [(1, "condition")]),
    ("await in an if initialiser",
     "if (const auto page = co_await shownPage(pid)) {\n    use(*page);\n}", [(1, "condition")]),
    ("await after && in an if",
     "if (cached && co_await isShown(*cached))\n    co_return;", [(1, "condition")]),
    ("await in a while condition",
     "while (!co_await ready())\n    ++tries;", [(1, "condition")]),
    ("await in a do-while condition",
     "do {\n    ++tries;\n} while (co_await again());", [(3, "condition")]),
    ("await in the range of a for",
     "for (const auto& child : co_await children(element))\n    visit(child);",
     [(1, "condition")]),
    ("await in a switch",
     "switch (co_await role(element)) {\ncase 1:\n    break;\n}", [(1, "condition")]),
    ("await in an else if spread over lines",
     "if (a) {\n    b();\n} else if (const auto name =\n               co_await text(\n"
     "                   element)) {\n    use(*name);\n}", [(4, "condition")]),
    ("await after &&",
     "const bool shown = cached && co_await isShown(*cached);", [(1, "conditional")]),
    ("await before ||",
     "const bool known = co_await isKnown(element) || fallback;", [(1, "conditional")]),
    ("await in a branch of ?:",
     "const int n = many ? co_await count(element) : 0;", [(1, "conditional")]),
    ("await in a condition of ?:",
     "co_return (co_await isShown(element)) ? 1 : 2;", [(1, "conditional")]),
    ("await inside parentheses of an && operand",
     "total += ready && (co_await count(element)).value_or(0);", [(1, "conditional")]),
    ("lambda with a copy capture",
     "const auto answers = co_await worker->run([probe] {\n    return probe(1);\n});",
     [(1, "lambda")]),
    ("lambda with a reference capture",
     "co_await actor.run([&] { ranOn = QThread::currentThread(); });", [(1, "lambda")]),
    ("lambda with an init capture, on the next line",
     "auto result =\n    co_await worker->run(\n        [fn = std::move(fn)]() mutable { return fn(); });",
     [(3, "lambda")]),
    ("lambda beside the awaited call",
     "co_return transform(co_await load(), [this](int v) { return v + offset; });",
     [(1, "lambda")]),
    ("braced temporary as an argument",
     "const auto card = co_await facts.card(Request{url, locale});", [(1, "braced")]),
    ("braced list as an argument",
     "co_await store.write({first, second});", [(1, "braced")]),
    ("templated braced temporary",
     "co_await run(QList<QString>{a, b});", [(1, "braced")]),
    ("braced temporary holding the awaited value",
     "found.append({element, (co_await text(element)).value_or(QString())});", [(1, "braced")]),
    ("awaiter built in braces",
     "co_await detail::ActorCallAwaiter<R>{state.get()};", [(1, "temporary")]),
    ("awaiter built in parentheses",
     "co_await TimerAwaiter(timer.get(), delay);", [(1, "temporary")]),
    ("two shapes in one statement",
     "if (co_await run([probe] { return 1; }))\n    co_return;", [(1, "condition"), (1, "lambda")]),
]

ALLOWED = [
    ("await on its own line, then tested",
     "const bool resolved = co_await waitForResolution();\nif (!resolved)\n    co_return;"),
    ("await into a named optional, then tested",
     "const auto page = co_await shownPage(pid);\nif (page)\n    use(*page);"),
    ("await beside a named flag",
     "const bool shown = co_await isShown(*cached);\nif (cached && shown)\n    co_return;"),
    ("named callable",
     "auto work = [probe] { return probe(1); };\nconst auto answers = co_await worker->run("
     "std::move(work));"),
    ("lambda without captures",
     "co_await actor->run([] { return 1; });"),
    ("&& and ?: inside the arguments",
     "const auto n = co_await count(a && b, many ? 1 : 2);"),
    ("&& declaring a reference",
     "auto&& value = co_await produce();"),
    ("structured binding",
     "const auto& [first, second] = co_await pair();"),
    ("named awaiter",
     "detail::ActorCallAwaiter<R> awaiter{state.get()};\nco_await awaiter;"),
    ("function of a class",
     "const auto path = co_await Provider::searchAddressField(element);"),
    ("function of a namespace",
     "co_await QCoro::sleepFor(std::chrono::milliseconds(1));"),
    ("moved task",
     "auto task = worker->run(std::move(work));\nco_return co_await std::move(task);"),
    ("braced value made apart",
     "const Request request{url, locale};\nconst auto card = co_await facts.card(request);"),
    ("lambda body that awaits on its own lines",
     "auto task = [](Owner* self) -> QCoro::Task<void> {\n    const bool ok = co_await self->ready();"
     "\n    if (ok)\n        self->go();\n};\nco_await task(this);"),
    ("conditions without awaits around an await",
     "if (a && b) {\n    const auto n = co_await count(element);\n    total += n;\n}"),
    ("awaits in comments and strings",
     "// if (co_await x) is what we avoid\nconst char* note = \"if (co_await x)\";\n"
     "const auto raw = R\"(while (co_await y))\";"),
    ("braced list in a range for without an await",
     "for (int v : {1, 2, 3})\n    total += v;\nco_await flush();"),
]


class CheckCoroutinesTest(unittest.TestCase):
    def test_refuses_each_shape(self):
        for name, body, expected in REFUSED:
            with self.subTest(name):
                self.assertEqual(findings(body), expected)

    def test_lets_mended_forms_through(self):
        for name, body in ALLOWED:
            with self.subTest(name):
                self.assertEqual(findings(body), [])

    def test_reads_macro_bodies(self):
        body = ("#define PASS_ON(call) \\\n    { \\\n        if (auto failure = co_await enter(call)) \\\n"
                "            co_return; \\\n    }\n")
        self.assertEqual(findings(body), [(3, "condition")])

    def test_exit_status_and_output(self):
        with tempfile.TemporaryDirectory() as folder:
            bad = os.path.join(folder, "Bad.cpp")
            good = os.path.join(folder, "Good.cpp")
            with open(bad, "w") as f:
                f.write("QCoro::Task<void> f()\n{\n    if (co_await g())\n        h();\n}\n")
            with open(good, "w") as f:
                f.write("QCoro::Task<void> f()\n{\n    const bool ok = co_await g();\n}\n")
            refused = subprocess.run([sys.executable, SCRIPT, bad, good], capture_output=True,
                                     text=True, cwd=folder)
            self.assertEqual(refused.returncode, 1)
            self.assertEqual(refused.stdout.splitlines()[0].split(": ")[:2], ["Bad.cpp:3", "condition"])
            self.assertNotIn("Good.cpp", refused.stdout)
            passed = subprocess.run([sys.executable, SCRIPT, good], capture_output=True, text=True,
                                    cwd=folder)
            self.assertEqual((passed.returncode, passed.stdout), (0, ""))


if __name__ == "__main__":
    SCRIPT = os.path.abspath(sys.argv.pop(1))
    check = load(SCRIPT)
    unittest.main()
