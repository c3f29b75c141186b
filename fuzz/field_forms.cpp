// The readers of the forms the field writes (well identifiers in every
// form, keywords, words, fractions, pasted punctuation, NTS areas) and the
// detection of a value's system, fed any text: folding and tokenising stay
// inside the text; a location that reads is written in its canonical form
// and as a well identifier, and both read back to it; a text that does not
// read gives a short message; detection gives a result or a reason, never
// a number that is not one. A description changed by one token reads to
// the place the new text says, fails, or reads to the same place naming
// the inserted noise word: never another place in silence.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "notation/converter.h"
#include "notation/nts_notation.h"
#include "notation/text_tokens.h"
#include "notation/township_notation.h"

using namespace ostrel;
using namespace ostrel::fuzz;

namespace {

void Tokens(std::string_view text) {
  const std::string folded = FoldText(text);
  Require(folded.size() <= text.size(), "folding grew the text");
  for (char c : folded) Require(!(c >= 'a' && c <= 'z'), "a lower-case letter after folding");
  std::size_t last = 0;
  for (const TextToken& t : Tokenise(folded)) {
    Require(t.begin >= last && t.begin < t.end && t.end <= folded.size(), "token out of place");
    Require(t.text == std::string_view(folded).substr(t.begin, t.end - t.begin), "token text");
    last = t.end;
  }
}

void RequireMessage(const std::string& error, std::string_view text) {
  Require(!error.empty(), "rejected without a message: " + std::string(text));
  Require(error.size() < 400, "a long message: " + error);
}

void OneTokenChanged(std::string_view text, const TownshipLocation& read);

void Township(std::string_view text) {
  TownshipLocation first;
  std::string error;
  if (!ReadTownship(text, first, error)) return RequireMessage(error, text);
  const std::string canonical = WriteTownship(first);
  TownshipLocation second;
  Require(ReadTownship(canonical, second, error), "'" + canonical + "' does not read: " + error);
  Require(WriteTownship(second) == canonical, "'" + canonical + "' reads as " + WriteTownship(second));
  OneTokenChanged(text, first);
  if (first.lsd == 0) return;
  for (bool compact : {false, true}) {
    const std::string well = WriteTownshipWell(first, compact);
    TownshipLocation again;
    Require(ReadTownship(well, again, error), "well '" + well + "' does not read: " + error);
    Require(WriteTownshipWell(again, compact) == well, "well '" + well + "' reads differently");
  }
}

// The numbers a text holds, each as its value.
std::vector<int> NumbersOf(std::string_view text) {
  std::vector<int> numbers;
  const std::string folded = FoldText(text);
  for (const TextToken& t : Tokenise(folded))
    if (t.kind == TextToken::Number && t.value >= 0) numbers.push_back(t.value);
  return numbers;
}

// A description changed by one token (inserted, dropped or doubled, where
// the text's hash says) reads to the place the new text says, or fails, or
// reads to the same place with an inserted noise word named as ignored:
// never another place in silence. Another place is the new text's own
// when each of its numbers is written in that text.
void OneTokenChanged(std::string_view text, const TownshipLocation& read) {
  static constexpr std::string_view kNoise[] = {"PAD", "WELL", "UWI", "ABANDONED", "(NAME)"};
  static constexpr std::string_view kParts[] = {"SEC", "TWP", "7", "NE", "N.W.", "W4",
                                                "QUARTER", "1/2", "GARBAGE", "SEC 3", "CC"};
  std::size_t hash = std::hash<std::string_view>{}(text);
  std::vector<std::size_t> blanks{0, text.size()};
  for (std::size_t k = 0; k < text.size(); ++k)
    if (text[k] == ' ') blanks.push_back(k);
  const std::size_t at = blanks[hash % blanks.size()];
  hash /= blanks.size();
  std::string changed(text);
  std::string_view word;
  bool noise = false;
  switch (hash % 3) {
    case 0:
      noise = (hash / 3) % 2 == 0;
      word = noise ? kNoise[(hash / 6) % std::size(kNoise)] : kParts[(hash / 6) % std::size(kParts)];
      changed.insert(at, " " + std::string(word) + " ");
      break;
    default: {  // drop or double the blank-separated word starting at the blank
      std::size_t begin = at;
      while (begin < text.size() && text[begin] == ' ') ++begin;
      const std::size_t end = std::min(text.find(' ', begin), text.size());
      if (begin >= end) return;
      const std::string token(text.substr(begin, end - begin));
      if (hash % 3 == 1) changed.erase(begin, end - begin);
      else changed.insert(begin, token + " ");
    }
  }
  TownshipLocation after;
  std::string error;
  if (!ReadTownship(changed, after, error)) return;
  TownshipLocation before = read;
  before.ignored.clear();
  after.ignored.clear();
  if (WriteTownship(after) == WriteTownship(before)) {
    if (noise) {
      std::string shown = FoldText(word);
      if (shown.front() == '(') shown = shown.substr(1, shown.size() - 2);
      TownshipLocation named;
      ReadTownship(changed, named, error);
      Require(named.ignored.find(shown) != std::string::npos,
              "'" + changed + "' passed over " + shown + " without naming it");
    }
    return;
  }
  Require(!noise, "'" + changed + "' moved to " + WriteTownship(after) + " by a noise word");
  const std::vector<int> numbers = NumbersOf(changed);
  // A part that changed is written as a number in the new text (the
  // others, such as a meridian in words, are the old text's).
  // The first meridian may be written in letters alone ("EPM", "WPM").
  const bool lettered = after.meridian == 1 && FoldText(changed).find("PM") != std::string::npos;
  const int now[] = {after.lsd, after.section, after.township, after.range, after.meridian};
  const int was[] = {before.lsd, before.section, before.township, before.range, before.meridian};
  for (std::size_t k = 0; k < std::size(now); ++k) {
    const int part = now[k];
    if (part == 0 || part == was[k] || (k == 4 && lettered)) continue;
    bool written = false;
    for (int n : numbers) written = written || n == part;
    Require(written, "'" + changed + "' reads as " + WriteTownship(after) +
                         ", a number the text does not write (from '" + std::string(text) + "')");
  }
}

void Nts(std::string_view text) {
  NtsLocation first;
  std::string error;
  if (!ReadNts(text, first, error)) return RequireMessage(error, text);
  const std::string canonical = WriteNts(first);
  NtsLocation second;
  Require(ReadNts(canonical, second, error), "'" + canonical + "' does not read: " + error);
  Require(WriteNts(second) == canonical && second.extent == first.extent,
          "'" + canonical + "' reads as " + WriteNts(second));
  if (first.extent != 0 || !first.quarter) return;
  for (bool compact : {false, true}) {
    const std::string well = WriteNtsWell(first, compact);
    NtsLocation again;
    Require(ReadNts(well, again, error), "well '" + well + "' does not read: " + error);
    Require(WriteNtsWell(again, compact) == well, "well '" + well + "' reads differently");
  }
}

void Detect(std::string_view text) {
  static const Converter converter = [] {
    ConvertOptions o;
    o.detect = true;
    o.to = System::LatLon;
    Converter c;
    std::string error;
    Require(Converter::Make(o, c, error), "detection does not set up: " + error);
    return c;
  }();
  const ConvertResult r = converter.Convert(text);
  if (!r.ok()) return RequireMessage(r.error, text);
  Require(r.note.rfind("from ", 0) == 0, "no detected system in the note: " + r.note);
  for (const std::string& v : r.values)
    Require(!IsWrittenNonNumber(v), "'" + v + "' from " + std::string(text));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  Tokens(text);
  switch (data[0] % 3) {
    case 0: Township(text); break;
    case 1: Nts(text); break;
    default: Detect(text); break;
  }
  return 0;
}
