// The toolkit's standard run-time errors by their classic numbers, and the
// descriptions that file and printer messages carry as their titles or texts.
#pragma once

#include <string>

namespace tk {

enum class RuntimeError : int {
  IllegalFunctionCall = 5,
  Overflow = 6,
  TypeMismatch = 13,
  OutOfMemory = 7,
  DivisionByZero = 11,
  DeviceTimeout = 24,
  DeviceFault = 25,
  OutOfPaper = 27,
  BadFileNameOrNumber = 52,
  FileNotFound = 53,
  BadFileMode = 54,
  FileAlreadyOpen = 55,
  DeviceIOError = 57,
  FileAlreadyExists = 58,
  BadRecordLength = 59,
  DiskFull = 61,
  InputPastEndOfFile = 62,
  BadFileName = 64,
  TooManyFiles = 67,
  DeviceUnavailable = 68,
  PermissionDenied = 70,
  DiskNotReady = 71,
  PathFileAccessError = 75,
  PathNotFound = 76,
};

// Any other number gives "Application-defined or object-defined error".
std::string ErrorDescription(RuntimeError error);

// The run-time error to report for an operating system error number.
RuntimeError ErrorFromErrno(int osError);

// The printer cannot take output now: the user may fix it and retry.
bool IsDeviceNotReady(RuntimeError error);

}  // namespace tk
