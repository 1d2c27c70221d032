// Where the fuzz targets of the readers that take a path put their input: a
// private directory made once per run (in memory, under /dev/shm, where the
// machine has it) and removed with its files when the run ends (after a
// crash, by the next run).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// The full name of `name` in the directory.
std::string ScratchPath(const std::string& name);

// Replaces the file `name` in the directory with the bytes; returns its full
// name. Stops the run when the file cannot be written: nothing read after
// that would mean anything.
std::string WriteScratchFile(const std::string& name, const std::uint8_t* data, std::size_t size);

}  // namespace fuzz
