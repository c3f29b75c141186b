/*
 * Keeps one descriptor of a temporary file with no name in its folder: Open makes the file and
 * unlinks it at once, WriteAt and ReadAt move whole buffers at byte offsets, and Close gives the
 * descriptor back, after which the system reclaims the space.
 */
#include "gis/spill_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace ostrel::gis {

bool SpillFile::Open(const std::string& folder, std::string& error) {
  Close();
  std::string name = (folder.empty() ? std::string(".") : folder) + "/.ostrel-spill-XXXXXX";
  // mkostemp replaces the six X in place, hence the writable name.data(); O_CLOEXEC keeps the
  // descriptor out of child processes.
  fd_ = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd_ < 0) {
    error = "cannot make a temporary file in '" + (folder.empty() ? std::string(".") : folder) +
            "': " + std::strerror(errno);
    return false;
  }
  ::unlink(name.c_str());
  return true;
}

bool SpillFile::WriteAt(std::uint64_t offset, const void* data, std::size_t size, std::string& error) {
  const auto* bytes = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = ::pwrite(fd_, bytes, size, static_cast<off_t>(offset));
    // A call cut short by a signal is retried; a short transfer moves the buffer and offset on for
    // another round, and zero bytes counts as failure so the loop ends.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = std::string("cannot write a temporary file: ") + (n < 0 ? std::strerror(errno) : "nothing written");
      return false;
    }
    bytes += n;
    size -= static_cast<std::size_t>(n);
    offset += static_cast<std::uint64_t>(n);
  }
  return true;
}

bool SpillFile::ReadAt(std::uint64_t offset, void* data, std::size_t size, std::string& error) {
  auto* bytes = static_cast<char*>(data);
  while (size > 0) {
    const ssize_t n = ::pread(fd_, bytes, size, static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = std::string("cannot read a temporary file: ") +
              (n < 0 ? std::strerror(errno) : "the temporary file is short");
      return false;
    }
    bytes += n;
    size -= static_cast<std::size_t>(n);
    offset += static_cast<std::uint64_t>(n);
  }
  return true;
}

void SpillFile::Close() {
  // Resetting to -1 makes a second Close, and the destructor after it, do nothing.
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

}  // namespace ostrel::gis
