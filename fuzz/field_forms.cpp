// The readers of the forms the field writes (well identifiers in every
// form, keywords, words, fractions, pasted punctuation, NTS areas) and the
// detection of a value's system, fed any text: folding and tokenising stay
// inside the text; a location that reads is written in its canonical form
// and as a well identifier, and both read back to it; a text that does not
// read gives a short message; detection gives a result or a reason, never
// a number that is not one.
#include <cstdint>
#include <string>
#include <string_view>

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

void Township(std::string_view text) {
  TownshipLocation first;
  std::string error;
  if (!ReadTownship(text, first, error)) return RequireMessage(error, text);
  const std::string canonical = WriteTownship(first);
  TownshipLocation second;
  Require(ReadTownship(canonical, second, error), "'" + canonical + "' does not read: " + error);
  Require(WriteTownship(second) == canonical, "'" + canonical + "' reads as " + WriteTownship(second));
  if (first.lsd == 0) return;
  for (bool compact : {false, true}) {
    const std::string well = WriteTownshipWell(first, compact);
    TownshipLocation again;
    Require(ReadTownship(well, again, error), "well '" + well + "' does not read: " + error);
    Require(WriteTownshipWell(again, compact) == well, "well '" + well + "' reads differently");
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
