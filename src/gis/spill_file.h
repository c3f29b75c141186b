// What outgrows memory while a large layer is written (the boxes of its
// spatial index, the rows of the index's tables) goes to a temporary file
// in the output's folder, where the layer itself is going: the file is
// removed from the folder as soon as it is made, so nothing is left behind
// whatever becomes of the process, and its space is given back when it is
// closed.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace ostrel::gis {

class SpillFile {
 public:
  SpillFile() = default;
  ~SpillFile() { Close(); }
  SpillFile(const SpillFile&) = delete;
  SpillFile& operator=(const SpillFile&) = delete;
  SpillFile(SpillFile&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  SpillFile& operator=(SpillFile&& other) noexcept {
    if (this != &other) {
      Close();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }

  // Makes the file in the folder ("" : the current one). False with the
  // system's reason.
  bool Open(const std::string& folder, std::string& error);
  bool IsOpen() const { return fd_ >= 0; }
  // Whole reads and writes at an offset; false with the system's reason
  // (a read past the end: "the temporary file is short").
  bool WriteAt(std::uint64_t offset, const void* data, std::size_t size, std::string& error);
  bool ReadAt(std::uint64_t offset, void* data, std::size_t size, std::string& error);
  void Close();

 private:
  int fd_ = -1;
};

// Items appended in order and read back in order: in memory up to a number
// of them, all of them in a SpillFile beyond it. Items are plain bytes
// (trivially copyable). A write that fails is kept and reported by Read
// (and Failed), so that the writer of a layer fails whole at its end.
template <class T>
class SpillList {
  static_assert(std::is_trivially_copyable_v<T>);

 public:
  // 24 MB of items in memory by default.
  static constexpr std::size_t kMemoryBytes = std::size_t{24} << 20;

  explicit SpillList(std::string folder = "", std::size_t memoryItems = kMemoryBytes / sizeof(T))
      : folder_(std::move(folder)), memoryItems_(memoryItems) {}

  void Add(const T& item) {
    ++size_;
    if (!file_.IsOpen() && error_.empty()) {
      if (memory_.size() < memoryItems_) {
        memory_.push_back(item);
        return;
      }
      Spill();
    }
    buffer_.push_back(item);
    if (buffer_.size() >= kBufferItems) Flush();
  }

  std::uint64_t Size() const { return size_; }
  const std::string& Folder() const { return folder_; }
  bool Spilled() const { return file_.IsOpen() || !error_.empty(); }
  const std::string& Failed() const { return error_; }
  // The items, when they are all in memory (not Spilled).
  std::vector<T>& InMemory() { return memory_; }

  // Calls visit(items, count) on the items in order, a run at a time;
  // false with the reason when the file could not be written or read
  // (or visit returned false, its reason in error).
  template <class Visit>
  bool Read(Visit&& visit, std::string& error) {
    if (!file_.IsOpen() && error_.empty()) return memory_.empty() || visit(memory_.data(), memory_.size());
    if (!Flush()) {
      error = error_;
      return false;
    }
    std::vector<T> run(kBufferItems);
    for (std::uint64_t at = 0; at < size_; at += run.size()) {
      const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(run.size(), size_ - at));
      if (!file_.ReadAt(at * sizeof(T), run.data(), count * sizeof(T), error)) return false;
      if (!visit(static_cast<const T*>(run.data()), count)) return false;
    }
    return true;
  }

  // Forgets the items and gives back their memory and file.
  void Clear() {
    std::vector<T>().swap(memory_);
    std::vector<T>().swap(buffer_);
    file_.Close();
    size_ = written_ = 0;
  }

 private:
  static constexpr std::size_t kBufferItems = (std::size_t{1} << 16) / sizeof(T) + 1;

  void Spill() {
    if (!file_.Open(folder_, error_)) return;
    buffer_.swap(memory_);
    Flush();
    std::vector<T>().swap(buffer_);
  }
  bool Flush() {
    if (error_.empty() && !buffer_.empty() &&
        file_.WriteAt(written_ * sizeof(T), buffer_.data(), buffer_.size() * sizeof(T), error_))
      written_ += buffer_.size();
    buffer_.clear();
    return error_.empty();
  }

  std::string folder_;
  std::size_t memoryItems_;
  std::vector<T> memory_;
  std::vector<T> buffer_;
  SpillFile file_;
  std::uint64_t size_ = 0;
  std::uint64_t written_ = 0;
  std::string error_;
};

}  // namespace ostrel::gis
