// The ordered pipeline of a table: this thread reads lines into batches,
// workers convert the batches side by side, and one writer puts them out in
// their input order. With one worker the reading thread converts and writes
// each batch itself.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <iosfwd>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "tables/progress_bar.h"
#include "tables/table_batch.h"
#include "tables/table_lines.h"

namespace ostrel::tables {

// Converts the batches handed on and writes them in order of their sequence
// numbers (0, 1, 2, ...), keeping written batches for the reader to fill again.
class Pipeline {
 public:
  // workers: 1 converts and writes every batch at Submit, on the caller's
  // thread; more start that many workers and a writer.
  Pipeline(const RowLayout& layout, const RowConverter& convert, std::ostream& out,
           const RowSink& sink, unsigned workers);

  ~Pipeline() { Finish(); }

  // Hands a batch on; waits while too many batches are in flight.
  void Submit(std::unique_ptr<Batch> batch);

  // Waits until every batch handed on is written, and ends the threads.
  void Finish();

  // An empty batch: one already written when there is one, else a new one.
  std::unique_ptr<Batch> Spare();

  std::uint64_t rowsWritten() const { return rowsWritten_.load(); }
  std::uint64_t failed() const { return failed_; }
  // Blank lines passed over (not rows).
  std::uint64_t skipped() const { return skipped_; }
  bool writeFailed() const { return writeFailed_; }
  const std::string& writeMessage() const { return writeMessage_; }
  // The first failed rows (the layout's keepFailures), numbered among the
  // data rows.
  const std::vector<RowFailure>& failures() const { return failures_; }

 private:
  void Work();
  void Write();
  // Writes a converted batch, counts its rows and empties it.
  void Put(Batch& batch);

  const RowLayout& layout_;
  const RowConverter& convert_;
  std::ostream& out_;
  const RowSink& sink_;
  std::string writeMessage_;  // writer thread only until Finish
  std::size_t limit_;
  std::mutex mutex_;
  std::condition_variable work_, done_, space_;
  std::deque<std::unique_ptr<Batch>> todo_;
  std::map<std::uint64_t, std::unique_ptr<Batch>> converted_;
  std::vector<std::unique_ptr<Batch>> spare_;  // written, ready for more lines
  std::size_t inFlight_ = 0;
  bool closing_ = false;
  bool workersDone_ = false;
  std::vector<std::thread> workers_;
  std::thread writer_;
  std::atomic<std::uint64_t> rowsWritten_{0};
  std::uint64_t failed_ = 0;  // writer thread only until Finish
  std::uint64_t skipped_ = 0;  // writer thread only until Finish
  bool writeFailed_ = false;  // writer thread only until Finish
  std::vector<RowFailure> failures_;  // writer thread only until Finish
  std::uint64_t rowsBefore_ = 0;  // rows of the batches written (writer thread only until Finish)
};

// The reading end of the pipeline: lines gathered into batches of
// kBatchLines, each handed on when full (the progress redrawn and reported
// then) and the last one at the end; no more once the run is cancelled.
class BatchFeed {
 public:
  BatchFeed(Pipeline& pipeline, LineReader& reader, TableProgress& progress,
            const TableOptions& options)
      : pipeline_(pipeline), reader_(reader), progress_(progress), options_(options) {}

  // Adds one line (without its line end).
  void Add(std::string_view line);
  // Adds every line left in the reader and hands on the last batch.
  void AddRest();
  // The lines added.
  std::uint64_t rows() const { return rows_; }

 private:
  void SubmitWhenFull();

  Pipeline& pipeline_;
  LineReader& reader_;
  TableProgress& progress_;
  const TableOptions& options_;
  std::unique_ptr<Batch> batch_ = std::make_unique<Batch>();
  std::uint64_t sequence_ = 0;
  std::uint64_t rows_ = 0;
};

}  // namespace ostrel::tables
