/*
 * Checks the path from a failed system call to the words shown: ErrorFromErrno turns an errno
 * value into a RuntimeError, and ErrorDescription turns that into text. IsDeviceNotReady
 * separately sorts the errors into those that mean a device is not ready and others. The tests are
 * tables of inputs with expected results and share no state.
 */
#include "toolkit/runtime_error.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

using tk::RuntimeError;

// What the user reads when a file or device operation fails.
TEST(RuntimeError, OperatingSystemErrorsGiveTheStandardDescriptions) {
  // Several errno values may share one error: EACCES, EPERM and EISDIR all give
  // PathFileAccessError, while EROFS gives PermissionDenied. EPROTO stands for codes without a
  // closer match, which become a device I/O error.
  struct Case {
    int osError;
    RuntimeError error;
    const char* description;
  } cases[] = {
      {ENOENT, RuntimeError::FileNotFound, "File not found"},
      {ENOTDIR, RuntimeError::PathNotFound, "Path not found"},
      {EACCES, RuntimeError::PathFileAccessError, "Path/File access error"},
      {EPERM, RuntimeError::PathFileAccessError, "Path/File access error"},
      {EISDIR, RuntimeError::PathFileAccessError, "Path/File access error"},
      {EROFS, RuntimeError::PermissionDenied, "Permission denied"},
      {ETXTBSY, RuntimeError::PermissionDenied, "Permission denied"},
      {ENOSPC, RuntimeError::DiskFull, "Disk full"},
      {EDQUOT, RuntimeError::DiskFull, "Disk full"},
      {EMFILE, RuntimeError::TooManyFiles, "Too many files"},
      {ENFILE, RuntimeError::TooManyFiles, "Too many files"},
      {EIO, RuntimeError::DeviceIOError, "Device I/O error"},
      {ENXIO, RuntimeError::DeviceUnavailable, "Device unavailable"},
      {ENODEV, RuntimeError::DeviceUnavailable, "Device unavailable"},
      {ENOMEDIUM, RuntimeError::DiskNotReady, "Disk not ready"},
      {EBUSY, RuntimeError::DeviceTimeout, "Device timeout"},
      {EAGAIN, RuntimeError::DeviceTimeout, "Device timeout"},
      {ENAMETOOLONG, RuntimeError::BadFileName, "Bad file name"},
      {EINVAL, RuntimeError::BadFileName, "Bad file name"},
      {EBADF, RuntimeError::BadFileNameOrNumber, "Bad file name or number"},
      {EEXIST, RuntimeError::FileAlreadyExists, "File already exists"},
      {ENOMEM, RuntimeError::OutOfMemory, "Out of memory"},
      {EPROTO, RuntimeError::DeviceIOError, "Device I/O error"},  // no better word
  };
  for (const Case& c : cases) {
    // Names the failing row, as neither the error nor its text identifies the errno value when
    // rows share them.
    SCOPED_TRACE(c.osError);
    EXPECT_EQ(tk::ErrorFromErrno(c.osError), c.error);
    // The text is taken from the mapped result, not from c.error, so both steps are tested
    // together.
    EXPECT_EQ(tk::ErrorDescription(tk::ErrorFromErrno(c.osError)), c.description);
  }
}

TEST(RuntimeError, DescriptionsByNumber) {
  // The numbers are written out because they are part of what is tested: renumbering an enumerator
  // would change the text found here.
  struct Case {
    int number;
    const char* description;
  } cases[] = {
      {24, "Device timeout"},
      {25, "Device fault"},
      {27, "Out of paper"},
      {52, "Bad file name or number"},
      {55, "File already open"},
      {62, "Input past end of file"},
      {71, "Disk not ready"},
      {75, "Path/File access error"},
      {0, "Application-defined or object-defined error"},
      {999, "Application-defined or object-defined error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    // The cast also lets through 0 and 999, which have no description of their own and must give
    // the general text.
    EXPECT_EQ(tk::ErrorDescription(static_cast<RuntimeError>(c.number)), c.description);
  }
}

TEST(RuntimeError, PrinterNotReady) {
  for (RuntimeError error :
       {RuntimeError::DeviceTimeout, RuntimeError::DeviceFault, RuntimeError::OutOfPaper, RuntimeError::DeviceIOError,
        RuntimeError::DeviceUnavailable, RuntimeError::DiskNotReady}) {
    // The number is added to the message because the loop has no trace to show which error failed.
    EXPECT_TRUE(tk::IsDeviceNotReady(error)) << static_cast<int>(error);
  }
  // These are faults of the file or its name, or a full disk, and must not be taken for a device
  // that is not ready.
  for (RuntimeError error : {RuntimeError::FileNotFound, RuntimeError::DiskFull, RuntimeError::PathFileAccessError,
                             RuntimeError::BadFileName}) {
    EXPECT_FALSE(tk::IsDeviceNotReady(error)) << static_cast<int>(error);
  }
}

}  // namespace
