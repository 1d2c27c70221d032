/*
 * Carries a printout by one of two ways, settled in Open: through the print job, or, for a file to
 * be replaced, gathered in `replacement_` until Close writes it in one go. Write opens the stream
 * itself when needed, Close completes the printout and Abandon drops it. An empty optional means
 * success, and toolkit errors become a PrinterFailure through FailureOf.
 */
#include "windows/shared/print_job_stream.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "charset/cp437.h"
#include "files/safe_file.h"
#include "toolkit/message_box.h"
#include "toolkit/print_handover.h"

namespace quarlo {

void TakePortTargetsFromEnvironment() {
  for (int port = 1; port <= 3; ++port) {
    const char* target = std::getenv(("QUARLO_LPT" + std::to_string(port)).c_str());
    tk::SetPortTarget(port, target ? target : "");
  }
}

void TakePrintTimeoutFromEnvironment() {
  const char* text = std::getenv("QUARLO_PRINT_TIMEOUT");
  char* end = nullptr;
  const double seconds = text ? std::strtod(text, &end) : 0;
  // The number must take up the whole text: "45" gives 45, while "45s" stops strtod at the s and
  // passes 0, as an unset variable does.
  tk::SetPrintTimeout(text && end != text && *end == '\0' ? seconds : 0);
}

PrinterFailure FailureOf(tk::RuntimeError error, std::string detail) {
  return {tk::IsDeviceNotReady(error) ? PrinterFailureKind::NotReady : PrinterFailureKind::Other,
          tk::ErrorDescription(error), std::move(detail)};
}

std::string PrinterErrorText(const PrinterFailure& failure) {
  return failure.detail.empty() ? failure.description : failure.description + tk::NL + failure.detail;
}

std::optional<PrinterFailure> PrintJobStream::Open() {
  if (opened_) return std::nullopt;
  // Decided once for each opening, since Write and Close must follow the same way. A port is not
  // replaced, even when its name matches.
  replacing_ = !destination_.empty() && destination_ == tk::FileToReplace() && !tk::PortOf(destination_);
  if (!replacing_) {
    if (auto e = job_.open()) return FailureOf(*e, job_.complaint());
    opened_ = true;
    return std::nullopt;
  }
  // What would only fail once the whole report is written fails now: a
  // directory, or a directory that is not there.
  const std::string path = cp437::OsName(destination_);
  struct stat info {};
  // A stat that fails is no error here, as the file may not exist yet.
  if (::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return FailureOf(tk::ErrorFromErrno(EISDIR));
  const std::size_t slash = path.rfind('/');
  if (slash != std::string::npos) {
    // For "/a.txt" the slash is at 0 and the part before it is empty, so the root is named
    // outright; "/tmp/a.txt" gives "/tmp". A name without a slash lies in the current directory
    // and skips this check.
    const std::string dir = slash == 0 ? "/" : path.substr(0, slash);
    if (::stat(dir.c_str(), &info) != 0) return FailureOf(tk::RuntimeError::PathNotFound);
  }
  replacement_.clear();
  opened_ = true;
  return std::nullopt;
}

std::optional<PrinterFailure> PrintJobStream::Write(std::string_view bytes) {
  // Returns at once when the stream is already open, so each write can call it.
  if (auto failure = Open()) return failure;
  if (replacing_) {
    replacement_.append(bytes);
    return std::nullopt;
  }
  if (auto e = job_.write(bytes)) return FailureOf(*e, job_.complaint());
  return std::nullopt;
}

std::optional<PrinterFailure> PrintJobStream::Close() {
  if (!opened_) return std::nullopt;
  if (replacing_) {
    // A failure returns with the stream still open and the contents kept, so another Close tries
    // the same replacement again.
    if (const int error = files::ReplaceFileContents(destination_, replacement_))
      return FailureOf(tk::ErrorFromErrno(error));
    // Replaced once: the next print to the file adds to it.
    tk::SetFileToReplace("");
  } else {
    // Remembers whether this hand-over showed the notice, so that one it did not show is not
    // closed below.
    bool shown = false;
    const tk::HandoverEnd end = tk::HandOverLive(job_, [&] {
      if (!notice_.show) return;
      notice_.show();
      shown = true;
    });
    if (shown && notice_.close) notice_.close();
    switch (end.kind) {
      case tk::HandoverEnd::Kind::Done:
        break;
      case tk::HandoverEnd::Kind::Failed:
        // A failure that names no error is told as a device fault.
        return FailureOf(end.error.value_or(tk::RuntimeError::DeviceFault), job_.complaint());
      case tk::HandoverEnd::Kind::Stalled:
        return FailureOf(tk::RuntimeError::DeviceTimeout, job_.complaint());
      case tk::HandoverEnd::Kind::Cancelled:
        // Cancelling ends the stream, so a further Close does nothing. A failed or stalled
        // hand-over leaves it open, and Close can be called again.
        opened_ = false;
        return PrinterFailure{PrinterFailureKind::Cancelled, kPrintCancelled, job_.complaint()};
    }
  }
  opened_ = false;
  replacement_.clear();
  return std::nullopt;
}

void PrintJobStream::Abandon() {
  job_.abandon();
  opened_ = false;
  replacement_.clear();
}

}  // namespace quarlo
