#include "toolkit/runtime_error.h"

#include <cerrno>

namespace tk {

std::string ErrorDescription(RuntimeError error) {
  switch (error) {
    case RuntimeError::IllegalFunctionCall:
      return "Illegal function call";
    case RuntimeError::Overflow:
      return "Overflow";
    case RuntimeError::TypeMismatch:
      return "Type mismatch";
    case RuntimeError::OutOfMemory:
      return "Out of memory";
    case RuntimeError::DivisionByZero:
      return "Division by zero";
    case RuntimeError::DeviceTimeout:
      return "Device timeout";
    case RuntimeError::DeviceFault:
      return "Device fault";
    case RuntimeError::OutOfPaper:
      return "Out of paper";
    case RuntimeError::BadFileNameOrNumber:
      return "Bad file name or number";
    case RuntimeError::FileNotFound:
      return "File not found";
    case RuntimeError::BadFileMode:
      return "Bad file mode";
    case RuntimeError::FileAlreadyOpen:
      return "File already open";
    case RuntimeError::DeviceIOError:
      return "Device I/O error";
    case RuntimeError::FileAlreadyExists:
      return "File already exists";
    case RuntimeError::BadRecordLength:
      return "Bad record length";
    case RuntimeError::DiskFull:
      return "Disk full";
    case RuntimeError::InputPastEndOfFile:
      return "Input past end of file";
    case RuntimeError::BadFileName:
      return "Bad file name";
    case RuntimeError::TooManyFiles:
      return "Too many files";
    case RuntimeError::DeviceUnavailable:
      return "Device unavailable";
    case RuntimeError::PermissionDenied:
      return "Permission denied";
    case RuntimeError::DiskNotReady:
      return "Disk not ready";
    case RuntimeError::PathFileAccessError:
      return "Path/File access error";
    case RuntimeError::PathNotFound:
      return "Path not found";
  }
  return "Application-defined or object-defined error";
}

RuntimeError ErrorFromErrno(int osError) {
  switch (osError) {
    case ENOENT:
      return RuntimeError::FileNotFound;
    case ENOTDIR:
    case ELOOP:
      return RuntimeError::PathNotFound;
    // A file we may not write, or a directory where a file should be.
    case EACCES:
    case EPERM:
    case EISDIR:
    case EXDEV:
    case EOPNOTSUPP:
      return RuntimeError::PathFileAccessError;
    // A read-only file system is the write-protected disk of old, which
    // always read "Permission denied"; a running program's file is held
    // like a locked file, which read the same.
    case EROFS:
    case ETXTBSY:
      return RuntimeError::PermissionDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return RuntimeError::DiskFull;
    case EMFILE:
    case ENFILE:
      return RuntimeError::TooManyFiles;
    case EIO:
      return RuntimeError::DeviceIOError;
    case ENXIO:
    case ENODEV:
    case ESTALE:
      return RuntimeError::DeviceUnavailable;
    case ENOMEDIUM:
      return RuntimeError::DiskNotReady;
    // A busy device is in practice the printer port: "try again" is what
    // the user needs to hear, and the printer lets them retry.
    case EBUSY:
    case EAGAIN:
    case ETIMEDOUT:
      return RuntimeError::DeviceTimeout;
    case ENAMETOOLONG:
    case EINVAL:
      return RuntimeError::BadFileName;
    case EBADF:
      return RuntimeError::BadFileNameOrNumber;
    case EEXIST:
      return RuntimeError::FileAlreadyExists;
    case ENOMEM:
      return RuntimeError::OutOfMemory;
    // What has no better word is most often a failing disk or device.
    default:
      return RuntimeError::DeviceIOError;
  }
}

bool IsDeviceNotReady(RuntimeError error) {
  switch (error) {
    case RuntimeError::DeviceTimeout:
    case RuntimeError::DeviceFault:
    case RuntimeError::OutOfPaper:
    case RuntimeError::DeviceIOError:
    case RuntimeError::DeviceUnavailable:
    case RuntimeError::DiskNotReady:
      return true;
    default:
      return false;
  }
}

}  // namespace tk
