// Tables as spreadsheets save them: the separator found from the first
// line, numbers with decimal commas read and written back, text that is
// not UTF-8 read as Windows-1252.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "tables/table_header.h"
#include "tables/table_stream.h"

namespace ostrel::tables {
namespace {

TEST(TableHabits, TheSeparatorIsFoundFromTheFirstLine) {
  struct Case {
    const char* line;
    char delimiter;
  } const cases[] = {
      {"id,lat,lon", ','},
      {"id;lat;lon", ';'},
      {"id\tlat\tlon", '\t'},
      {"id|lat|lon", '|'},
      {"1;51,902534;-114,583525", ';'},    // as many commas as semicolons: the semicolon
      {"\"a;b\",c", ','},                  // a semicolon in quotes does not count
      {"name,remark;with a semicolon,x", ','},
      {"a|b,c", '|'},
      {"NE-11-33-29-W1", ','},             // none at all: a comma
      {"well\tname;x", '\t'},              // a TAB wins, as before
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(TableDelimiter(TableOptions{}, c.line), c.delimiter);
  }
  TableOptions given;
  given.delimiter = '|';
  EXPECT_EQ(TableDelimiter(given, "a;b;c"), '|');
  TableOptions tsv;
  tsv.format = TableFormat::Tsv;
  EXPECT_EQ(TableDelimiter(tsv, "a;b;c"), '\t');
}

// A converter that echoes its two inputs and their sum as a plain decimal.
void EchoAndSum(const std::vector<std::string_view>& in, RowResult& r) {
  const double a = std::stod(std::string(in.at(0))), b = std::stod(std::string(in.at(1)));
  std::ostringstream sum;
  sum.precision(6);
  sum << std::fixed << a + b;
  r.values = {std::string(in[0]), std::string(in[1]), sum.str()};
}

std::string ConvertText(const std::string& input, TableOptions options, std::string* err = nullptr) {
  options.resultNames = {"first", "second", "sum"};
  options.defaultColumnCount = 2;
  options.threads = 1;
  std::istringstream in(input);
  std::ostringstream out, messages;
  TableSummary summary;
  ConvertTable(in, out, messages, options, EchoAndSum, summary);
  if (err != nullptr) *err = messages.str();
  return out.str();
}

TEST(TableHabits, DecimalCommasAreReadAndWrittenBackBesideASemicolon) {
  struct Case {
    const char* what;
    const char* input;
    DecimalComma mode;
    const char* output;
  } const cases[] = {
      {"semicolon: decimal commas", "a;b\n51,5;-114,25\n", DecimalComma::Auto,
       "a;b;first;second;sum;error\n51,5;-114,25;51,5;-114,25;-62,750000;\n"},
      {"comma: decimal points", "a,b\n51.5,-114.25\n", DecimalComma::Auto,
       "a,b,first,second,sum,error\n51.5,-114.25,51.5,-114.25,-62.750000,\n"},
      {"semicolon, points kept", "a;b\n51.5;-114.25\n", DecimalComma::No,
       "a;b;first;second;sum;error\n51.5;-114.25;51.5;-114.25;-62.750000;\n"},
      {"comma, decimal commas forced: quoted", "a,b\n\"51,5\",\"-114,25\"\n", DecimalComma::Yes,
       "a,b,first,second,sum,error\n\"51,5\",\"-114,25\",\"51,5\",\"-114,25\",\"-62,750000\",\n"},
      {"a text with commas is no number", "a;b\n1,2,3;4\n", DecimalComma::Auto,
       "a;b;first;second;sum;error\n1,2,3;4;1,2,3;4;5,000000;\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TableOptions options;
    options.decimalComma = c.mode;
    EXPECT_EQ(ConvertText(c.input, options), c.output);
  }
}

TEST(TableHabits, TextThatIsNotUtf8IsReadAsWindows1252) {
  TableOptions options;
  options.windows1252 = true;
  std::string err;
  // "Montréal" and a right single quote in Windows-1252, past a first block
  // of plain ASCII.
  const std::string padding(100000, ' ');
  EXPECT_EQ(ConvertText("a,b,name\n" + padding + "\n1,2,Montr\xE9" "al \x92" "A\x92\n", options, &err),
            "a,b,name,first,second,sum,error\n1,2,Montr\xC3\xA9" "al \xE2\x80\x99" "A\xE2\x80\x99,1,2,3.000000,\n");
  EXPECT_NE(err.find("read as Windows-1252 and written as UTF-8"), std::string::npos) << err;
  // UTF-8 stays as it is, and a character cut by the end of the first
  // block read is still UTF-8.
  // (the first block is 65536 bytes: the header line, the blanks and their
  // line end, "1,2,Montr" put the character's first byte last in it)
  for (std::size_t cut : {std::size_t(0), std::size_t((1 << 16) - 20)}) {
    SCOPED_TRACE(cut);
    const std::string head = "a,b,name\n" + std::string(cut, ' ') + "\n";
    EXPECT_EQ(ConvertText(head + "1,2,Montr\xC3\xA9" "al\n", options, &err),
              "a,b,name,first,second,sum,error\n1,2,Montr\xC3\xA9" "al,1,2,3.000000,\n");
    EXPECT_EQ(err.find("Windows-1252"), std::string::npos) << err;
  }
}

}  // namespace
}  // namespace ostrel::tables
