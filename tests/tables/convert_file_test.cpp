// The convert job followed and stopped from another thread, as the window
// runs it: its counts and first failed rows, and a cancelled run that
// leaves no output and no temporary file, for a text and a GIS output.
#include "tables/convert_file.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "notation/converter.h"
#include "scratch_dir.h"

namespace ostrel::tables {
namespace {

struct Scratch : testing::ScratchDir {
  Scratch() : ScratchDir("ostrel_convert_file_") {}
};

Converter DlsToLatLon() {
  ConvertOptions options;
  options.from = System::Township;
  options.to = System::LatLon;
  Converter converter;
  std::string error;
  EXPECT_TRUE(Converter::Make(options, converter, error)) << error;
  return converter;
}

// A table of wells with a header, every 1000th row one that fails.
std::string Wells(int rows) {
  std::string text = "well,operator\n";
  for (int i = 1; i <= rows; ++i)
    text += (i % 1000 == 0 ? "17-12-034-05W5" : "06-12-034-05W5") + std::string(",op\n");
  return text;
}

int RunJob(FileJob& job, std::string* messages = nullptr) {
  std::istringstream in;
  std::ostringstream out, err;
  const int status = ConvertFile(job, DlsToLatLon(), in, out, err, false);
  if (messages) *messages = err.str();
  return status;
}

TEST(ConvertFile, TheJobKeepsItsCountsAndFirstFailures) {
  Scratch s;
  const std::string input = s.File("wells.csv");
  std::ofstream(input) << Wells(3500);
  FileJob job;
  job.input = input;
  job.output = s.File("out.csv");
  job.table.keepFailures = 2;
  EXPECT_EQ(RunJob(job), 1);
  EXPECT_EQ(job.summary.rows, 3500u);
  EXPECT_EQ(job.summary.converted, 3497u);
  EXPECT_EQ(job.summary.failed, 3u);
  ASSERT_EQ(job.summary.failures.size(), 2u);
  EXPECT_EQ(job.summary.failures[0].row, 1000u);
  EXPECT_EQ(job.summary.failures[1].row, 2000u);
  EXPECT_NE(job.summary.failures[0].error.find("LSD 17"), std::string::npos)
      << job.summary.failures[0].error;
}

TEST(ConvertFile, ACancelledRunWritesNothing) {
  // Cancelled at its first report of progress: no output, no temporary file,
  // and a file of the output's name left as it was.
  for (const char* name : {"out.csv", "out.gpkg"}) {
    Scratch s;
    const std::string input = s.File("wells.csv");
    std::ofstream(input) << Wells(50000);
    std::ofstream(s.File("old.csv")) << "old\n";
    for (const std::string& output : {s.File(name), s.File("old.csv")}) {
      std::atomic<bool> cancel{false};
      FileJob job;
      job.input = input;
      job.output = output;
      if (output.ends_with(".gpkg")) job.geometry = "point";
      job.table.cancel = &cancel;
      job.table.onProgress = [&cancel](std::uint64_t, std::uint64_t) { cancel = true; };
      std::string messages;
      EXPECT_EQ(RunJob(job, &messages), 2) << name;
      EXPECT_EQ(messages, "ostrel: cancelled\n") << name;
    }
    EXPECT_EQ(s.Names(), (std::vector<std::string>{"old.csv", "wells.csv"})) << name;
    std::ifstream old(s.File("old.csv"));
    std::string line;
    std::getline(old, line);
    EXPECT_EQ(line, "old");
  }
}

}  // namespace
}  // namespace ostrel::tables
