"""A CUPS scheduler of the test's own, for the printing tests.

It runs in the foreground with its own configuration, spool, cache, state
and log folders and a local socket, all inside a temporary folder; it
listens on no network port and touches no service of the machine. Its one
printer is a PDF printer that writes each job to a file the test reads, and
it keeps every job's document in its spool (PreserveJobFiles), so a test
sees both what the spooler was given and what it printed. The program
reaches it through CUPS_SERVER, set to the socket.

Run as root, the scheduler runs its filters as the unprivileged user lp, so
the folder is opened to others for reading and passing through; run as any
other user, everything runs as that user.
"""

import ctypes
import glob
import os
import re
import shutil
import signal
import subprocess
import tempfile
import time
import unittest

SBIN = "/usr/sbin:/usr/bin:/bin"
PDF_PPD = "/usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd"
# What the tests need; scripts/deps.sh installs each of them.
NEEDED = {
    "cupsd": "cups-daemon",
    "lp": "cups-client",
    "lpadmin": "cups-client",
    "lpstat": "cups-client",
    "pdfinfo": "poppler-utils",
    "pdffonts": "poppler-utils",
    "pdftotext": "poppler-utils",
}
TEXT_FILTER = "/usr/lib/cups/filter/texttopdf"

CUPSD_CONF = """\
Listen {socket}
LogLevel info
MaxLogSize 0
WebInterface No
Browsing No
BrowseLocalProtocols none
DefaultAuthType None
PreserveJobFiles Yes
PreserveJobHistory Yes
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
"""

CUPS_FILES_CONF = """\
FileDevice Yes
ServerRoot {root}/etc
RequestRoot {root}/spool
TempDir {root}/spool/tmp
CacheDir {root}/cache
StateDir {root}/state
ErrorLog {root}/log/error_log
AccessLog {root}/log/access_log
PageLog {root}/log/page_log
"""


class CupsFailure(AssertionError):
    pass


def _end_with_the_test():
    """In the scheduler before it starts: it ends when the test's process
    does, even one killed by a time-out that runs no clean-up."""
    try:
        ctypes.CDLL(None, use_errno=True).prctl(1, signal.SIGTERM)  # PR_SET_PDEATHSIG
    except (OSError, AttributeError):
        pass


def missing_tools():
    """The Debian packages of the tools that are not installed."""
    missing = set()
    for tool, package in NEEDED.items():
        if shutil.which(tool, path=SBIN) is None:
            missing.add(package)
    if not os.path.exists(PDF_PPD) or not os.access(TEXT_FILTER, os.X_OK):
        missing.add("cups-filters")
    return sorted(missing)


class PrivateCups:
    """One scheduler with one PDF printer, the default queue."""

    def __init__(self, printer="PDF", timeout=20.0 * float(os.environ.get("QUARLO_E2E_TIMEOUT_SCALE", "1"))):
        missing = missing_tools()
        if missing:
            raise CupsFailure("the printing tests need %s (scripts/deps.sh installs them)" % ", ".join(missing))
        self.root = tempfile.mkdtemp(prefix="qcups-")
        self.printer = printer
        self.timeout = timeout
        self.socket = os.path.join(self.root, "cups.sock")
        self.output = os.path.join(self.root, "out", printer + ".pdf")
        self.process = None
        for folder in ("etc", "spool", "spool/tmp", "cache", "state", "log", "out"):
            os.makedirs(os.path.join(self.root, folder), exist_ok=True)
        if os.geteuid() == 0:
            # The filters run as lp and must reach the temporary folder and
            # the printer's description inside.
            for folder, _, _ in os.walk(self.root):
                os.chmod(folder, 0o755)
        self.cupsd_conf = os.path.join(self.root, "etc", "cupsd.conf")
        self.files_conf = os.path.join(self.root, "etc", "cups-files.conf")
        with open(self.cupsd_conf, "w") as f:
            f.write(CUPSD_CONF.format(socket=self.socket))
        with open(self.files_conf, "w") as f:
            f.write(CUPS_FILES_CONF.format(root=self.root))

    # --- the clients --------------------------------------------------------

    def env(self):
        env = {k: v for k, v in os.environ.items() if not k.startswith("CUPS_")}
        env.update({"CUPS_SERVER": self.socket, "PATH": SBIN, "LC_ALL": "C.UTF-8", "LANG": "C.UTF-8"})
        env["HOME"] = self.root  # no lpoptions of the caller's
        return env

    def client(self, *argv, check=True):
        done = subprocess.run(list(argv), env=self.env(), stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                              universal_newlines=True, timeout=self.timeout)
        if check and done.returncode != 0:
            raise CupsFailure("%s failed (%d): %s%s\n%s" % (" ".join(argv), done.returncode, done.stdout,
                                                          done.stderr, self.log_tail()))
        return done.stdout

    def log_tail(self, lines=30):
        try:
            with open(os.path.join(self.root, "log", "error_log"), errors="replace") as f:
                return "the scheduler's log ends:\n" + "".join(f.readlines()[-lines:])
        except OSError:
            return "the scheduler wrote no log"

    # --- starting and stopping ----------------------------------------------

    def start(self):
        """Starts the scheduler and adds the PDF printer. Skips the test,
        with the scheduler's own words, only when it cannot start here."""
        env = self.env()
        self.process = subprocess.Popen(
            [shutil.which("cupsd", path=SBIN), "-f", "-c", self.cupsd_conf, "-s", self.files_conf],
            env=env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
            universal_newlines=True, start_new_session=True, preexec_fn=_end_with_the_test)
        deadline = time.monotonic() + self.timeout
        while True:
            if self.process.poll() is not None:
                said = self.process.stdout.read()
                self.process = None
                raise unittest.SkipTest("the CUPS scheduler cannot start on this machine: %s\n%s" %
                                        (said.strip(), self.log_tail(10)))
            if os.path.exists(self.socket):
                running = subprocess.run(["lpstat", "-r"], env=env, stdout=subprocess.PIPE,
                                         stderr=subprocess.DEVNULL, universal_newlines=True)
                if running.returncode == 0 and "not running" not in running.stdout:
                    break
            if time.monotonic() > deadline:
                self.stop()
                raise unittest.SkipTest("the CUPS scheduler did not answer within %gs\n%s" %
                                        (self.timeout, self.log_tail(10)))
            time.sleep(0.05)
        self.client("lpadmin", "-p", self.printer, "-E", "-v", "file://" + self.output, "-P", PDF_PPD)
        self.client("lpadmin", "-d", self.printer)
        return self

    def stop(self):
        if self.process is not None:
            try:
                os.killpg(self.process.pid, signal.SIGTERM)
                self.process.wait(timeout=10)
            except (ProcessLookupError, subprocess.TimeoutExpired):
                try:
                    os.killpg(self.process.pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass
                self.process.wait()
            self.process.stdout.close()
            self.process = None
        shutil.rmtree(self.root, ignore_errors=True)

    # --- what it was given and what it printed ------------------------------

    def wait_for_completed_jobs(self, count):
        """Waits until `count` jobs have been printed; fails with the log
        when one is stopped or the time runs out."""
        deadline = time.monotonic() + self.timeout
        while True:
            done = self.client("lpstat", "-W", "completed", "-o", self.printer, check=False).splitlines()
            if len(done) >= count and os.path.exists(self.output):
                return
            status = self.client("lpstat", "-p", self.printer, check=False)
            if "disabled" in status:
                raise CupsFailure("the printer stopped: %s\n%s" % (status, self.log_tail()))
            if time.monotonic() > deadline:
                raise CupsFailure("%d job(s) completed of %d after %gs: %s\n%s" % (
                    len(done), count, self.timeout, self.client("lpstat", "-o", check=False), self.log_tail()))
            time.sleep(0.1)

    def documents(self):
        """The documents of the jobs the spooler was given, as bytes, in the
        order of the jobs."""
        paths = sorted(glob.glob(os.path.join(self.root, "spool", "d*-001")))
        out = []
        for path in paths:
            with open(path, "rb") as f:
                out.append(f.read())
        return out

    def job_titles(self):
        """The titles of the jobs printed, in order, as the scheduler's page
        log records them (a job given none is "(stdin)")."""
        try:
            with open(os.path.join(self.root, "log", "page_log"), "rb") as f:
                lines = f.read().decode("utf-8").splitlines()
        except OSError:
            return []
        # printer user job [time] page copies billing host NAME media sides;
        # a job's last line counts its pages as "total".
        titles = []
        for line in lines:
            m = re.match(r"\S+ \S+ \d+ \[[^]]*\] total \S+ \S+ \S+ (.*) \S+ \S+$", line)
            if m:
                titles.append(m.group(1))
        return titles

    def pdf_pages(self):
        info = subprocess.run(["pdfinfo", self.output], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                              universal_newlines=True, check=True).stdout
        for line in info.splitlines():
            if line.startswith("Pages:"):
                return int(line.split()[1])
        raise CupsFailure("pdfinfo gave no page count:\n" + info)

    def pdf_fonts(self):
        """The fonts the printout draws with (none for a printout of nothing)."""
        listing = subprocess.run(["pdffonts", self.output], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                 universal_newlines=True, check=True).stdout.splitlines()
        return [line.split()[0] for line in listing[2:] if line.strip()]

    def marks_on_page(self, page):
        """How many characters a page of the printout shows: 0 on a blank
        page. The text filter's embedded fonts carry no map back to the
        characters, so what pdftotext reads is not the text, but there is
        one mark for each character printed."""
        text = subprocess.run(["pdftotext", "-f", str(page), "-l", str(page), self.output, "-"],
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=True).stdout
        return len(bytes(b for b in text if b not in b" \t\r\n\f"))
