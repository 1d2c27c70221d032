"""The calendar clock of a program under test, set by preloading the
faketime library straight into it.

The `faketime` wrapper is not used: it keeps a semaphore and a shared
memory segment named after its own process id, and a wrapper killed with
its tmux server leaves them behind; once the ids come round again a new
wrapper finds the name taken and refuses to start the program."""

import glob
import os

_LIBRARY_PATTERNS = (
    "/usr/lib/*/faketime/libfaketime.so.1",
    "/usr/lib/faketime/libfaketime.so.1",
    "/usr/local/lib/faketime/libfaketime.so.1",
    "/usr/lib64/faketime/libfaketime.so.1",
)


def library():
    """The faketime library's path, or None when it is not installed."""
    for pattern in _LIBRARY_PATTERNS:
        found = sorted(glob.glob(pattern))
        if found:
            return found[0]
    return None


def clock_env(moment):
    """Environment that starts the program's calendar clock at the moment
    ("1996-02-06 00:00:00") and lets it run on; the monotonic clock is left
    alone so key timing works as ever. None when faketime is missing."""
    path = library()
    if path is None:
        return None
    # A sanitizer build must tolerate a library loaded before its runtime.
    asan = ":".join(o for o in (os.environ.get("ASAN_OPTIONS"), "verify_asan_link_order=0") if o)
    return {
        "LD_PRELOAD": path,
        "FAKETIME": "@" + moment,
        "FAKETIME_DONT_FAKE_MONOTONIC": "1",
        "ASAN_OPTIONS": asan,
    }


def forget(pid):
    """Remove what the library keeps under a process's id once it is gone:
    a program killed at the end of a test never runs the library's own
    clean-up, and /dev/shm would fill with its names."""
    for name in ("faketime_shm_%d" % pid, "sem.faketime_sem_%d" % pid):
        try:
            os.unlink(os.path.join("/dev/shm", name))
        except OSError:
            pass
