#include "tables/table_pipeline.h"

#include <algorithm>

namespace ostrel::tables {

Pipeline::Pipeline(const RowLayout& layout, const RowConverter& convert, std::ostream& out,
                   const RowSink& sink, unsigned workers)
    : layout_(layout), convert_(convert), out_(out), sink_(sink) {
  // At least 4, else three per worker: 8 workers allow 24 batches in flight.
  limit_ = std::max<std::size_t>(4, std::size_t(workers) * 3);
  // No thread starts, so writer_ stays unjoinable, which is what Submit and Finish test for this
  // mode.
  if (workers <= 1) return;
  for (unsigned i = 0; i < workers; ++i) workers_.emplace_back([this] { Work(); });
  writer_ = std::thread([this] { Write(); });
}

void Pipeline::Submit(std::unique_ptr<Batch> batch) {
  if (!writer_.joinable()) {
    ConvertBatch(*batch, layout_, convert_);
    Put(*batch);
    spare_.push_back(std::move(batch));
    return;
  }
  std::unique_lock lock(mutex_);
  // Blocks until the writer has put a batch and decremented inFlight_.
  space_.wait(lock, [this] { return inFlight_ < limit_; });
  ++inFlight_;
  todo_.push_back(std::move(batch));
  work_.notify_one();
}

void Pipeline::Finish() {
  {
    std::lock_guard lock(mutex_);
    // A second call, such as the destructor's after an explicit Finish, returns here.
    if (closing_) return;
    closing_ = true;
  }
  if (!writer_.joinable()) return;  // one worker: every batch is written already
  work_.notify_all();
  for (auto& t : workers_) t.join();
  {
    std::lock_guard lock(mutex_);
    // Set only after the joins, so the writer cannot stop while a worker may still add to
    // converted_.
    workersDone_ = true;
  }
  done_.notify_all();
  writer_.join();
}

std::unique_ptr<Batch> Pipeline::Spare() {
  {
    std::lock_guard lock(mutex_);
    if (!spare_.empty()) {
      std::unique_ptr<Batch> batch = std::move(spare_.back());
      spare_.pop_back();
      return batch;
    }
  }
  return std::make_unique<Batch>();
}

void Pipeline::Work() {
  for (;;) {
    std::unique_ptr<Batch> batch;
    {
      std::unique_lock lock(mutex_);
      work_.wait(lock, [this] { return closing_ || !todo_.empty(); });
      if (todo_.empty()) return;
      batch = std::move(todo_.front());
      todo_.pop_front();
    }
    ConvertBatch(*batch, layout_, convert_);
    {
      std::lock_guard lock(mutex_);
      const std::uint64_t seq = batch->sequence;
      converted_.emplace(seq, std::move(batch));
    }
    done_.notify_all();
  }
}

void Pipeline::Write() {
  std::uint64_t next = 0;
  for (;;) {
    std::unique_ptr<Batch> batch;
    {
      std::unique_lock lock(mutex_);
      done_.wait(lock, [&] {
        return converted_.count(next) != 0 || (workersDone_ && converted_.empty());
      });
      auto it = converted_.find(next);
      // Reached only when the workers are done and every converted batch is written.
      if (it == converted_.end()) return;
      batch = std::move(it->second);
      converted_.erase(it);
    }
    Put(*batch);
    ++next;
    {
      std::lock_guard lock(mutex_);
      --inFlight_;
      spare_.push_back(std::move(batch));
    }
    space_.notify_one();
  }
}

void Pipeline::Put(Batch& batch) {
  // After the first failed write nothing more is written, but the counts go on.
  if (!writeFailed_ && !WriteBatch(batch, out_, sink_, writeMessage_)) writeFailed_ = true;
  failed_ += batch.failed;
  skipped_ += batch.skipped;
  for (const RowFailure& f : batch.failures) {
    if (failures_.size() >= layout_.keepFailures) break;
    // A row number runs on from the data rows of earlier batches: rowsBefore_ 1000 and f.row 4
    // give 1005.
    failures_.push_back({rowsBefore_ + f.row + 1, f.error});
  }
  // Skipped blank lines do not count as data rows, but rowsWritten_ includes them.
  rowsBefore_ += batch.ends.size() - batch.skipped;
  rowsWritten_ += batch.ends.size();
  batch.Reset();
}

void BatchFeed::Add(std::string_view line) {
  batch_->text.append(line);
  batch_->ends.push_back(batch_->text.size());
  batch_->text.push_back('\n');
  ++rows_;
  SubmitWhenFull();
}

void BatchFeed::AddRest() {
  while (!Cancelled(options_)) {
    const std::size_t taken =
        reader_.Take(batch_->text, batch_->ends, kBatchLines - batch_->ends.size());
    if (taken == 0) break;
    rows_ += taken;
    SubmitWhenFull();
  }
  // A cancelled run drops the partial batch.
  if (!batch_->ends.empty() && !Cancelled(options_)) {
    batch_->sequence = sequence_++;
    pipeline_.Submit(std::move(batch_));
  }
}

void BatchFeed::SubmitWhenFull() {
  if (batch_->ends.size() == kBatchLines) {
    batch_->sequence = sequence_++;
    pipeline_.Submit(std::move(batch_));
    batch_ = pipeline_.Spare();
    progress_.Update(pipeline_.rowsWritten(), reader_.bytesRead());
    if (options_.onProgress) options_.onProgress(pipeline_.rowsWritten(), reader_.bytesRead());
  }
}

}  // namespace ostrel::tables
