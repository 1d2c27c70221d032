"""quarlo apr through the real binary, without a terminal: Appendix J's
worked examples and the EU's, the tolerance of a disclosed APR with its
exit status, and the refusals with theirs."""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True  # no caches beside the sources


class Apr(unittest.TestCase):
    binary = None

    def setUp(self):
        self.cwd = tempfile.mkdtemp(prefix="qe2e-apr-")
        self.addCleanup(shutil.rmtree, self.cwd, True)

    def run_quarlo(self, *args):
        """No terminal at all: no TERM, stdin empty, stdout and stderr pipes."""
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": self.cwd, "LC_ALL": "C.UTF-8"}
        return subprocess.run([self.binary, "apr"] + list(args), cwd=self.cwd, env=env, stdin=subprocess.DEVNULL,
                              capture_output=True, timeout=60)

    def test_the_published_examples(self):
        cases = [
            ("(c)(1)(i)", ["--amount-financed", "5000.00", "--funded", "01/10/1978",
                           "--payments", "24x230.00@02/10/1978", "--method", "us"], b"apr: 9.69\n"),
            ("(c)(1)(ii), both rates", ["--amount-financed", "6000", "--funded", "02/10/1978",
                                        "--payments", "36x200@04/01/1978"], b"apr: 11.82\naprc: 12.46\n"),
            ("(c)(1)(iii)", ["--amount-financed", "5000", "--funded", "1978-02-23", "--method", "us",
                             "--payments", "24x219.17@03/01/1978/semi-monthly"], b"apr: 10.34\n"),
            ("(c)(2)(i)", ["--amount-financed", "5000", "--funded", "01/10/1978", "--method", "us",
                           "--payments", "250@02/10/1978", "--payments", "23x230@03/10/1978"], b"apr: 10.08\n"),
            ("the EU's", ["--amount-financed", "1000", "--funded", "1994-01-01", "--method", "eu",
                          "--payments", "1200@1995-07-01"], b"aprc: 12.96\n"),
        ]
        for what, args, out in cases:
            with self.subTest(what):
                done = self.run_quarlo(*args)
                self.assertEqual((done.returncode, done.stdout, done.stderr), (0, out, b""))

    def test_a_disclosed_apr_outside_the_tolerance_is_status_3(self):
        stream = ["--amount-financed", "5000", "--funded", "01/10/1978", "--payments", "24x230@02/10/1978",
                  "--method", "us"]
        within = self.run_quarlo(*stream, "--disclosed-apr", "9.75")
        self.assertEqual((within.returncode, within.stderr), (0, b""))
        self.assertEqual(within.stdout,
                         b"apr: 9.69\ndisclosed APR 9.75 is within the tolerance of 1/8 point (APR 9.69)\n")
        outside = self.run_quarlo(*stream, "--disclosed-apr", "9.50")
        self.assertEqual((outside.returncode, outside.stderr), (3, b""))
        self.assertEqual(outside.stdout,
                         b"apr: 9.69\ndisclosed APR 9.50 is outside the tolerance of 1/8 point (APR 9.69)\n")

    def test_refusals_and_their_exit_statuses(self):
        stream = ["--amount-financed", "1000", "--funded", "01/01/1996"]
        cases = [
            ("a payment before the funding", stream + ["--payments", "12x100@12/01/1995"], 1,
             b"quarlo: a payment falls before the funded date\n"),
            ("above 1000%", stream + ["--payments", "12x1000@02/01/1996"], 1,
             b"quarlo: the annual percentage rate exceeds 1000%\n"),
            ("no payment", stream, 2, b"quarlo apr: no payment: give each line of the payment schedule with "
                                      b"--payments\nUsage: quarlo apr "),
            ("a line that does not read", stream + ["--payments", "12@x"], 2, b"quarlo apr: --payments: "),
        ]
        for what, args, status, err in cases:
            with self.subTest(what):
                done = self.run_quarlo(*args)
                self.assertEqual((done.returncode, done.stdout), (status, b""))
                self.assertTrue(done.stderr.startswith(err), done.stderr)

    def test_help(self):
        done = self.run_quarlo("--help")
        self.assertEqual((done.returncode, done.stderr), (0, b""))
        self.assertTrue(done.stdout.startswith(b"Usage: quarlo apr --amount-financed A --funded DATE\n"))
        self.assertTrue(all(len(line) <= 80 for line in done.stdout.decode().splitlines()))


def main():
    parser = argparse.ArgumentParser(add_help=False)
    parser.add_argument("--binary", required=True)
    args, rest = parser.parse_known_args()
    if not os.access(args.binary, os.X_OK):
        sys.exit("not an executable program: %s" % args.binary)
    Apr.binary = os.path.abspath(args.binary)
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
