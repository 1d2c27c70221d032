"""The Debian package: built from a Release build of this source tree with
cpack, unpacked with dpkg-deb into a scratch root, and the unpacked program
run from there: its --version, a schedule, and its help text, which it finds
beside itself (share/quarlo next to its bin/) with no path of the build in
it. Lintian has nothing to say of it, and a second build of the same source
in another folder gives the same bytes."""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True  # no caches beside the sources
import tmux_harness as h  # noqa: E402

SOURCE = None
VERSION = None
CXX = None
JOBS = "8"  # the machine is shared with other builds


def run(*argv, cwd=None, env=None):
    done = subprocess.run(argv, cwd=cwd, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if done.returncode != 0:
        raise AssertionError("%s failed (%d):\n%s" % (" ".join(argv), done.returncode, done.stdout[-4000:]))
    return done.stdout


def package(source, build):
    """Builds the package in the folder; its path."""
    configure = ["cmake", "-S", source, "-B", build, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release",
                 "-DBUILD_TESTING=OFF", "-DQUARLO_BENCH=OFF"]
    if CXX:
        configure.append("-DCMAKE_CXX_COMPILER=" + CXX)
    run(*configure)
    run("cmake", "--build", build, "-j", JOBS)
    run("cpack", "-G", "DEB", cwd=build)
    debs = [name for name in os.listdir(build) if name.endswith(".deb")]
    if len(debs) != 1:
        raise AssertionError("cpack made %r" % debs)
    return os.path.join(build, debs[0])


class Package(h.E2ETestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.mkdtemp(prefix="qpkg-")
        cls.build = os.path.join(cls.scratch, "build")
        cls.deb = package(SOURCE, cls.build)
        cls.root = os.path.join(cls.scratch, "root")
        run("dpkg-deb", "-x", cls.deb, cls.root)
        cls.program = os.path.join(cls.root, "usr", "bin", "quarlo")
        h.E2ETestCase.binary = cls.program

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.scratch, ignore_errors=True)

    def field(self, name):
        return run("dpkg-deb", "-f", self.deb, name).strip()

    def test_the_package_holds_the_program_its_manual_help_and_documents(self):
        listed = run("dpkg-deb", "-c", self.deb)
        files = {line.split()[-1] for line in listed.splitlines() if not line.startswith("d")}
        self.assertEqual(files, {
            "./usr/bin/quarlo",
            "./usr/share/man/man1/quarlo.1.gz",
            "./usr/share/bash-completion/completions/quarlo",
            "./usr/share/quarlo/QUARLO.HLP",
            "./usr/share/doc/quarlo/README.md",
            "./usr/share/doc/quarlo/CHANGELOG.md",
            "./usr/share/doc/quarlo/changelog.gz",
            "./usr/share/doc/quarlo/copyright",
        }, listed)
        # One version: the project's, in the package, the program and the manual.
        self.assertEqual(self.field("Package"), "quarlo")
        self.assertEqual(self.field("Version"), VERSION)
        manual = run("zcat", os.path.join(self.root, "usr/share/man/man1/quarlo.1.gz"))
        self.assertIn('"quarlo %s"' % VERSION, manual.splitlines()[2])
        # The libraries it needs, as dpkg-shlibdeps worked them out.
        depends = self.field("Depends")
        self.assertRegex(depends, r"\blibc6 \(>= [0-9.]+\)")
        self.assertRegex(depends, r"\blibtinfo6\b")
        with open(os.path.join(self.root, "usr/share/quarlo/QUARLO.HLP"), "rb") as got, \
                open(os.path.join(SOURCE, "help/data/QUARLO.HLP"), "rb") as want:
            self.assertEqual(got.read(), want.read())

    def test_lintian_finds_nothing_to_say(self):
        # Errors, warnings and the informational tags alike: the hardening
        # flags, the compressed manual page, the Debian changelog and
        # copyright, a well-formed maintainer.
        # (Lintian leaves a cache folder in its temporary folder: ours.)
        done = subprocess.run(["lintian", "--display-info", "--fail-on", "error,warning", self.deb],
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                              env=dict(os.environ, TMPDIR=self.scratch))
        tags = [line for line in done.stdout.splitlines() if re.match(r"[EWIXP]: ", line)]
        self.assertEqual((done.returncode, tags), (0, []), done.stdout)
        # The changelog in Debian's form names the package's own version.
        changelog = os.path.join(self.scratch, "changelog")
        with open(changelog, "w") as f:
            f.write(run("zcat", os.path.join(self.root, "usr/share/doc/quarlo/changelog.gz")))
        self.assertEqual(run("dpkg-parsechangelog", "-l", changelog, "-S", "Version").strip(), VERSION)
        self.assertEqual(run("dpkg-parsechangelog", "-l", changelog, "-S", "Maintainer").strip(),
                         self.field("Maintainer"))

    def test_a_second_build_in_another_folder_gives_the_same_bytes(self):
        again = package(SOURCE, os.path.join(self.scratch, "another build"))
        with open(self.deb, "rb") as first, open(again, "rb") as second:
            self.assertTrue(first.read() == second.read(), "two builds of one source gave different packages")

    def test_the_unpacked_program_runs_and_carries_no_path_of_the_build(self):
        self.assertEqual(run(self.program, "--version"), "quarlo %s\n" % VERSION)
        csv = run(self.program, "schedule", "--no-preferences", "--amount", "10000", "--rate", "12", "--term",
                  "12", "--first-due", "1996-03-01", "--yes", "--format", "csv", cwd=self.scratch)
        rows = csv.splitlines()
        self.assertEqual(len(rows), 13, csv)
        self.assertEqual(rows[0], "Number,Due Date,Payment,Interest,Principal,Balance")
        self.assertEqual(rows[1], "1,1996-03-01,888.49,100.00,788.49,9211.51")
        self.assertTrue(rows[-1].startswith("12,1997-02-01,") and rows[-1].endswith(",0.00"), rows[-1])
        with open(self.program, "rb") as f:
            program = f.read()
        for path in (os.path.realpath(SOURCE), os.path.realpath(self.build)):
            self.assertNotIn(path.encode(), program, "the program names " + path)

    def test_the_unpacked_program_finds_its_help_beside_it(self):
        s = self.session().start_program()
        s.dismiss_welcome()
        s.send_keys("M-h")
        s.wait_for_text("Contents", "Program Overview")
        s.send_keys("c")
        screen = s.wait_for_text("Help: Contents")
        s.check(not screen.contains("not found"), "the help text was not found", screen)
        s.check(not os.path.exists(os.path.join(s.cwd, "QUARLO.HLP")), "a help text in the current directory")


def main():
    global SOURCE, VERSION, CXX
    parser = argparse.ArgumentParser(add_help=False)
    parser.add_argument("--source", required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--cxx")
    args, rest = parser.parse_known_args()
    SOURCE, VERSION, CXX = os.path.abspath(args.source), args.version, args.cxx
    for tool in ("cmake", "ninja", "cpack", "dpkg-deb", "dpkg-shlibdeps", "dpkg-parsechangelog", "lintian", "tmux"):
        if shutil.which(tool) is None:
            sys.exit("%s is needed to build and check the package (scripts/deps.sh installs it)" % tool)
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
