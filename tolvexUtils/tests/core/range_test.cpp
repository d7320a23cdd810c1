// Ranges and the numbers they are checked with: how a range reads in a
// message, which values it holds, how its bounds are written, and the
// reader of numbers that both the checks and the answers use.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "model.h"
#include "values.h"

using tolvex::DeclarationError;
using tolvex::DeclarationInput;
using tolvex::Model;

namespace {

const double kInf = std::numeric_limits<double>::infinity();

// Shared by all the checks: `expect` is the one place that changes them, and main reads them once
// the checks are done.
int passed = 0, failed = 0;

// Records a result without stopping, so a caller that cannot go on after a failure has to leave by
// itself, as checkRanges does with `continue`.
void expect(bool ok, const std::string &what) {
  if (ok) {
    ++passed;
  } else {
    ++failed;
    std::printf("FAIL %s\n", what.c_str());
  }
}

// The values are kept as strings so that they pass through readDouble, the way typed values do,
// before the range judges them.
struct RangeCase {
  double low, high;
  bool lowClosed, highClosed;
  std::string text;  // as a message says what a value must be
  std::vector<const char *> inside, outside;
};

const std::vector<RangeCase> &rangeCases() {
  // An infinite bound that is included drops out of the text, but one that is excluded is named,
  // as in "less than Inf". NaN is outside even the range from -Inf to Inf, and -0 is outside an
  // open bound of 0 because the two compare equal.
  static const std::vector<RangeCase> table = {
      {0, 1, true, true, "between 0 and 1", {"0", "1", "0.5"}, {"-0.01", "1.5", "NaN"}},
      {1, kInf, true, true, "at least 1", {"1", "1e300", "Inf"}, {"0.99", "-Inf", "NaN"}},
      {-kInf, 10, true, true, "at most 10", {"10", "-Inf", "-1e300"}, {"10.5", "Inf"}},
      {0, 1, false, true, "greater than 0 and at most 1", {"1", "1e-300"}, {"0", "-0"}},
      {0, 1, true, false, "at least 0 and less than 1", {"0"}, {"1"}},
      {0, 1, false, false, "greater than 0 and less than 1", {"0.5"}, {"0", "1"}},
      {0, kInf, false, true, "greater than 0", {"1e-300", "Inf"}, {"0"}},
      {1, kInf, true, false, "at least 1 and less than Inf", {"1e300"}, {"Inf"}},
      {-kInf, 0, true, false, "less than 0", {"-Inf", "-1"}, {"0"}},
      {-kInf, kInf, true, true, "a number", {"-Inf", "Inf", "0"}, {"NaN"}},
      {3, 3, true, true, "between 3 and 3", {"3"}, {"3.0000000001"}},
      // Bounds are written exactly enough to tell them apart, and a bound
      // typed as written is in the range.
      {0, 0.1234568, true, true, "between 0 and 0.1234568", {"0.1234568"}, {"0.12345681"}},
      {0, 0.12345679, true, true, "between 0 and 0.12345679", {"0.12345679"}, {"0.1234568"}},
      {0, 362.7621015, true, true, "between 0 and 362.7621015", {"362.7621015"},
       {"362.76210150001"}},
      {0.1, 0.30000000000000004, true, true, "between 0.1 and 0.30000000000000004",
       {"0.30000000000000004"}, {"0.3000000000000001", "0.09999999999999999"}},
      {1e-300, 1e300, true, true, "between 1e-300 and 1e+300", {"1e-300"}, {"0"}},
      {0, 1e6, true, true, "between 0 and 1000000", {"1000000"}, {"1000000.5"}},
      {-2.5, -0.5, true, true, "between -2.5 and -0.5", {"-.5"}, {"-0.4"}},
  };
  return table;
}

// Sets the bounds and whether each is included, and leaves the other fields as RangeInput has
// them.
tolvex::RangeInput rangeInput(double low, double high, bool lowClosed, bool highClosed) {
  tolvex::RangeInput range;
  range.low = low;
  range.high = high;
  range.lowClosed = lowClosed;
  range.highClosed = highClosed;
  return range;
}

// Returns the model, or null with the message in `refused`. On success `refused` is not touched,
// so callers pass in an empty string.
std::shared_ptr<const Model> modelWith(const tolvex::RangeInput &range,
                                       std::string &refused) {
  DeclarationInput input;
  input.optional = "-x:1";
  input.ranges = {{"-x", range}};
  try {
    return Model::build(input);
  } catch (const DeclarationError &error) {
    refused = error.what();
  }
  return nullptr;
}

void checkRanges() {
  for (const RangeCase &c : rangeCases()) {
    std::string refused;
    auto model = modelWith(rangeInput(c.low, c.high, c.lowClosed, c.highClosed), refused);
    if (!model) {
      expect(false, c.text + ": refused with '" + refused + "'");
      // Without a model there is no range to ask; the failure is already counted, and the next row
      // can still be checked.
      continue;
    }
    // A reference into the model, which `model` keeps alive until the end of this pass.
    const tolvex::Range &range = *model->entry(0).range;
    expect(range.text() == c.text, "'" + range.text() + "', expected '" + c.text + "'");
    for (const char *value : c.inside) {
      std::optional<double> x = tolvex::readDouble(value);
      expect(x && range.holds(*x), c.text + " holds " + value);
    }
    for (const char *value : c.outside) {
      std::optional<double> x = tolvex::readDouble(value);
      // The text must read as a number before being outside counts. An unreadable value therefore
      // fails the check instead of passing as not held.
      expect(x && !range.holds(*x), c.text + " does not hold " + value);
    }
  }
}

struct Refusal {
  const char *title;
  tolvex::RangeInput range;
  std::string message;
};

void checkRefusals() {
  tolvex::RangeInput badClosed = rangeInput(0, 1, true, true);
  badClosed.closedUsable = false;
  std::vector<Refusal> refusals = {
      {"equal bounds, one open", rangeInput(2, 2, true, false),
       "the range of '-x' holds no number: its bounds are equal and not both included"},
      {"closed given as something else", badClosed,
       "`closed` of the range of '-x' must be TRUE or FALSE, or one for each bound"},
  };
  for (const Refusal &r : refusals) {
    std::string refused;
    // The returned model is not needed: if the range were accepted, `refused` would stay empty and
    // the comparison below would fail.
    modelWith(r.range, refused);
    expect(refused == r.message, std::string(r.title) + ": refused with '" + refused + "'");
  }
  // A default is judged by the open bound too.
  DeclarationInput input;
  input.optional = "-x:1";
  tolvex::DefaultInput zero;
  zero.type = tolvex::ValueType::Double;
  zero.texts = zero.shown = {"0"};
  zero.missing = {false};
  input.defaults = {{"-x", zero}};
  // The lower bound is open, so the default 0 sits exactly on the value left out. With a closed
  // bound it would be accepted.
  input.ranges = {{"-x", rangeInput(0, 1, false, true)}};
  std::string refused;
  try {
    Model::build(input);
  } catch (const DeclarationError &error) {
    refused = error.what();
  }
  expect(refused == "the default of '-x' is not greater than 0 and at most 1",
         "a default on an open bound: refused with '" + refused + "'");
}

// The built-in reader, for programs that put in none of their own.
void checkBuiltInReader() {
  struct Reading {
    const char *text;
    std::optional<double> value;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  std::vector<Reading> readings = {
      {"42", 42},   {" 1.5\t", 1.5}, {"-2e3", -2000}, {"+.5", 0.5},  {"0x10", 16},
      {"Inf", kInf}, {"-infinity", -kInf}, {"NaN", nan}, {"NA", std::nullopt},
      {"", std::nullopt}, {"  ", std::nullopt}, {"1 2", std::nullopt}, {"abc", std::nullopt},
      {"nan(1)", std::nullopt}, {"1,5", std::nullopt},
  };
  for (const Reading &r : readings) {
    std::optional<double> got = tolvex::readDouble(r.text);
    // NaN differs from itself, so it needs isnan on both sides. The first comparison makes sure
    // that `r.value` has a number whenever `got` does, which allows it to be dereferenced.
    bool same = got.has_value() == r.value.has_value() &&
                (!got || (std::isnan(*r.value) ? std::isnan(*got) : *got == *r.value));
    expect(same, std::string("the built-in reader reads '") + r.text + "'");
  }
  // The length of 3 carries the text past the NUL, where a plain C string would end after the 1.
  // The literal is split so that the 2 does not join the escape and become a single character.
  expect(!tolvex::readDouble(std::string_view("1\0" "2", 3)), "a NUL inside is no number");
}

// Whatever reader the program puts in reads the checks' numbers, and the
// bounds are written so that it reads them back.
std::optional<double> singlePrecision(const char *text) {
  // Reads as C does, then rounds to single precision: a reader unlike C's.
  char *end = nullptr;
  double value = std::strtod(text, &end);
  // Refuses text in which no number was found, and text with anything left after the number. A
  // trailing space is enough, which the check of "1 " relies on.
  if (end == text || *end) return std::nullopt;
  return static_cast<double>(static_cast<float>(value));
}

void checkInstalledReader() {
  // 0.1 rounded to single precision and widened again, which is a different double from 0.1. That
  // difference shows which reader is in use.
  const double tenth = static_cast<double>(0.1f);
  tolvex::useNumberReader(singlePrecision);
  expect(tolvex::readDouble("0.1") == tenth, "the installed reader reads the values");
  expect(!tolvex::readDouble("1 "), "the installed reader alone decides");
  // Under the single precision reader the short text 0.1 already reads back as this value. The
  // built-in reader needs 0.10000000149011612 for the same number, as checked below.
  expect(tolvex::numberText(tenth) == "0.1", "bounds are written for the installed reader");
  // The reader is a setting for the whole program, so it is put back before the last two checks
  // and for whatever runs later.
  tolvex::useNumberReader(nullptr);
  expect(tolvex::readDouble("0.1") == 0.1, "null puts the built-in reader back");
  expect(tolvex::numberText(tenth) == "0.10000000149011612", "and its texts");
}

}  // namespace

// The checks of the built-in reader run before the one that swaps readers, so they do not depend
// on the swap being undone.
int main() {
  checkRanges();
  checkRefusals();
  checkBuiltInReader();
  checkInstalledReader();
  std::printf("%d passed, %d failed\n", passed, failed);
  return failed == 0 ? 0 : 1;
}
