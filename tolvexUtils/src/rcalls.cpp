// R's view of a pair of specification texts, read by the same code that the
// parser uses, so the grammar has one implementation only.
//
// R errors unwind with longjmp, which would skip C++ destructors: the C++
// work happens in helpers that return before any R allocation, and what
// the R values are built from lives in static storage, which unwinding
// never needs to destroy.
#include "rcalls.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <cstring>
#include <optional>

#include <R_ext/Utils.h>
#include <string>
#include <string_view>

#include <vector>

#include "checks_call.h"
#include "model_call.h"
#include "core/spec.h"
#include "core/suggest.h"
#include "core/usage_line.h"
#include "core/values.h"
#include "shared_parser.h"

namespace {

enum class Reading { Ok, Malformed, NoMemory };

tolvex::Specification declared;
std::string_view malformedEntry;
std::string generatedLine;
std::vector<std::string> placeholders;
std::vector<std::string> suggestions;

void requireString(SEXP x, const char *what) {
  if (TYPEOF(x) != STRSXP || XLENGTH(x) != 1 || STRING_ELT(x, 0) == NA_STRING)
    Rf_error("`%s` must be a single non-NA string", what);
}

Reading readDeclared(SEXP required, SEXP optional) noexcept {
  try {
    bool ok = declared.read(R_CHAR(STRING_ELT(required, 0)),
                            R_CHAR(STRING_ELT(optional, 0)), malformedEntry);
    return ok ? Reading::Ok : Reading::Malformed;
  } catch (...) {
    return Reading::NoMemory;
  }
}

// False for a name that no entry has, which `unknown` then holds.
bool placeholdersFrom(SEXP metavar, const char *&unknown) noexcept {
  try {
    placeholders.assign(declared.entryCount(), std::string());
    SEXP names = Rf_getAttrib(metavar, R_NamesSymbol);
    for (R_xlen_t i = 0; i < XLENGTH(metavar); ++i) {
      const char *name = R_CHAR(STRING_ELT(names, i));
      tolvex::EntryId entry = declared.find(name);
      if (entry == tolvex::kNoEntry) {
        unknown = name;
        return false;
      }
      placeholders[entry] = R_CHAR(STRING_ELT(metavar, i));
    }
    return true;
  } catch (...) {
    unknown = nullptr;
    return false;
  }
}

bool generateLine(const char *prog) noexcept {
  try {
    generatedLine = tolvex::usageLine(declared, prog, placeholders);
    return true;
  } catch (...) {
    return false;
  }
}

SEXP text(std::string_view view) {
  return Rf_mkCharLenCE(view.data(), static_cast<int>(view.size()), CE_NATIVE);
}

}  // namespace

namespace {

// Reads the texts and the placeholders for usage_line(); false for
// malformed texts, which the parser reports.
bool readForUsage(SEXP required, SEXP optional, SEXP metavar) {
  requireString(required, "required");
  requireString(optional, "optional");
  if (TYPEOF(metavar) != STRSXP ||
      (XLENGTH(metavar) > 0 && Rf_isNull(Rf_getAttrib(metavar, R_NamesSymbol))))
    Rf_error("`metavar` must be a named character vector");
  Reading reading = readDeclared(required, optional);
  if (reading == Reading::Malformed) return false;
  const char *unknown = nullptr;
  if (reading == Reading::Ok && !placeholdersFrom(metavar, unknown)) {
    if (!unknown) Rf_error("out of memory");
    Rf_error("`metavar` names '%s', which is not declared", unknown);
  }
  if (reading == Reading::NoMemory) Rf_error("out of memory");
  return true;
}

}  // namespace

// NA for malformed texts: the caller then lets the parser report them.
SEXP usage_line(SEXP required, SEXP optional, SEXP prog, SEXP metavar) {
  requireString(required, "required");
  requireString(optional, "optional");
  requireString(prog, "prog");
  if (!readForUsage(required, optional, metavar)) return Rf_ScalarString(NA_STRING);
  if (!generateLine(R_CHAR(STRING_ELT(prog, 0)))) Rf_error("out of memory");
  return Rf_ScalarString(text(generatedLine));
}

SEXP declared_entries(SEXP required, SEXP optional) {
  requireString(required, "required");
  requireString(optional, "optional");
  Reading reading = readDeclared(required, optional);
  if (reading == Reading::NoMemory) Rf_error("out of memory");
  if (reading == Reading::Malformed)
    Rf_error("invalid argument specification: %.*s",
             static_cast<int>(malformedEntry.size()), malformedEntry.data());

  R_xlen_t count = static_cast<R_xlen_t>(declared.entryCount());
  const char *fields[] = {"names",    "operand",        "required",  "least",
                          "unbounded", "optional_value", "remainder", "negatable", ""};
  SEXP result = PROTECT(Rf_mkNamed(VECSXP, fields));
  SEXP names = SET_VECTOR_ELT(result, 0, Rf_allocVector(STRSXP, count));
  SEXP operand = SET_VECTOR_ELT(result, 1, Rf_allocVector(LGLSXP, count));
  SEXP isRequired = SET_VECTOR_ELT(result, 2, Rf_allocVector(LGLSXP, count));
  SEXP least = SET_VECTOR_ELT(result, 3, Rf_allocVector(INTSXP, count));
  SEXP unbounded = SET_VECTOR_ELT(result, 4, Rf_allocVector(LGLSXP, count));
  SEXP optionalValue = SET_VECTOR_ELT(result, 5, Rf_allocVector(LGLSXP, count));
  SEXP remainder = SET_VECTOR_ELT(result, 6, Rf_allocVector(LGLSXP, count));
  SEXP negatable = SET_VECTOR_ELT(result, 7, Rf_allocVector(LGLSXP, count));
  for (R_xlen_t i = 0; i < count; ++i) {
    const tolvex::Entry &entry = declared.entry(static_cast<tolvex::EntryId>(i));
    SET_STRING_ELT(names, i, text(tolvex::namesOf(entry)));
    LOGICAL(operand)[i] = entry.operand;
    LOGICAL(isRequired)[i] = entry.required;
    INTEGER(least)[i] = entry.arity.least;
    LOGICAL(unbounded)[i] = entry.arity.unbounded;
    LOGICAL(optionalValue)[i] = entry.arity.attachedOnly;
    LOGICAL(remainder)[i] = entry.arity.remainder;
    LOGICAL(negatable)[i] = entry.negatable;
  }
  UNPROTECT(1);
  return result;
}

// ---- The latest parse -----------------------------------------------------------

namespace {

const tolvex::Parser &parsed() noexcept { return sharedParser(); }

// The parse's level that answers the name last looked up: of a tool's
// levels, the deepest that declares it, unless the list of a level's own
// values pins that level.
std::size_t answering = 0;

// The entry `name` declares in the latest parse, or none while no parse is
// in effect. Only the first element of `name` counts, as in the module.
tolvex::NameMatch lookUp(SEXP name) noexcept {
  answering = 0;
  if (!parsed().ready() || TYPEOF(name) != STRSXP || XLENGTH(name) < 1) return {};
  const char *typed = R_CHAR(STRING_ELT(name, 0));
  auto [level, match] = currentLevel().locate(typed);
  answering = level;
  return match;
}

const tolvex::ResultStore &answeringStore() noexcept { return parsed().storeAt(answering); }
const tolvex::Specification &answeringSpecification() noexcept {
  return parsed().specificationAt(answering);
}
const std::string *answeringEnvironment(tolvex::EntryId entry) noexcept {
  return environmentValue(answering, entry);
}

SEXP valueOrNA(const char *value) {
  return value ? Rf_mkString(value) : Rf_ScalarString(NA_STRING);
}

}  // namespace

// Last wins for an option of fixed arity repeated: the first value of its
// last occurrence ("-o a -o b" gives "b"); an optional attached value gives
// the last one given; anything else its first value. An entry the command
// line did not give answers the value its variable gave, if any.
SEXP parsed_get(SEXP name) {
  tolvex::NameMatch match = lookUp(name);
  if (match.entry == tolvex::kNoEntry) return R_NilValue;
  const tolvex::Arity &arity = answeringSpecification().entry(match.entry).arity;
  const tolvex::ResultStore &store = answeringStore();
  std::size_t count = store.valueCount(match.entry);
  if (count == 0) {
    const std::string *supplied = answeringEnvironment(match.entry);
    return supplied ? Rf_ScalarString(text(*supplied)) : Rf_ScalarString(NA_STRING);
  }
  std::size_t position = 1;
  bool fixedOption = !answeringSpecification().entry(match.entry).operand &&
                     !arity.unbounded && arity.least > 0;
  if (fixedOption) position = count - static_cast<std::size_t>(arity.least) + 1;
  if (arity.attachedOnly) position = count;
  return valueOrNA(store.value(match.entry, static_cast<int>(position)));
}

SEXP parsed_values(SEXP name) {
  tolvex::NameMatch match = lookUp(name);
  if (match.entry == tolvex::kNoEntry) return R_NilValue;
  const tolvex::ResultStore &store = answeringStore();
  R_xlen_t count = static_cast<R_xlen_t>(store.valueCount(match.entry));
  if (count == 0) {
    const std::string *supplied = answeringEnvironment(match.entry);
    if (supplied) return Rf_ScalarString(text(*supplied));
  }
  SEXP values = PROTECT(Rf_allocVector(STRSXP, count));
  for (R_xlen_t i = 0; i < count; ++i)
    SET_STRING_ELT(values, i, Rf_mkChar(store.value(match.entry, static_cast<int>(i + 1))));
  UNPROTECT(1);
  return values;
}

// TRUE when the entry occurred; a pair answers by its last form, asked by
// its "--no-" name the opposite. `absent` (a logical) answers for an entry
// not given, unless its variable gave a value (read as true or false), a
// pair's "--no-" name getting the opposite.
SEXP parsed_flag(SEXP name, SEXP absent) {
  tolvex::NameMatch match = lookUp(name);
  if (match.entry == tolvex::kNoEntry) return R_NilValue;
  const tolvex::ResultStore &store = answeringStore();
  if (!store.present(match.entry)) {
    const std::string *supplied = answeringEnvironment(match.entry);
    int otherwise = Rf_asLogical(absent);
    if (supplied) {
      std::optional<bool> truth = tolvex::readLogical(*supplied);
      otherwise = truth ? *truth : NA_LOGICAL;
    }
    if (match.negated && otherwise != NA_LOGICAL) otherwise = !otherwise;
    return Rf_ScalarLogical(otherwise);
  }
  if (!answeringSpecification().entry(match.entry).negatable) return Rf_ScalarLogical(1);
  return Rf_ScalarLogical(store.lastNegated(match.entry) == match.negated);
}

SEXP parsed_count(SEXP name) {
  tolvex::NameMatch match = lookUp(name);
  if (match.entry == tolvex::kNoEntry) return R_NilValue;
  std::size_t count = answeringStore().occurrences(match.entry);
  return Rf_ScalarInteger(count > INT_MAX ? INT_MAX : static_cast<int>(count));
}

namespace {

// What R's as.numeric() counts as blank: C's white space.
bool isBlank(const char *text) {
  for (; *text; ++text)
    if (!std::isspace(static_cast<unsigned char>(*text))) return false;
  return true;
}

}  // namespace

// As.numeric() reads a text with R_strtod() and allows blanks after it; a
// text it makes NA of is no number.
std::optional<double> readNumberAsR(const char *text) {
  if (isBlank(text)) return std::nullopt;
  char *end = nullptr;
  double value = R_strtod(text, &end);
  if (end == text || !isBlank(end) || ISNA(value)) return std::nullopt;
  return value;
}

namespace {

// "42", "-3", "+7": digits only, within the integer range (R's NA excluded).
int textToInteger(const char *text) {
  return tolvex::readInteger(text).value_or(NA_INTEGER);
}

// As the core reads numbers (R's own reader, installed when the package
// loads): NA for anything else, "NA" included; NaN stays NaN.
double textToDouble(const char *text) {
  return tolvex::readDouble(text).value_or(NA_REAL);
}

int textToLogical(const char *text) {
  std::optional<bool> value = tolvex::readLogical(text);
  return value ? (*value ? 1 : 0) : NA_LOGICAL;
}

}  // namespace

// Texts to "integer", "double" or "logical" values, NA where a text does
// not convert.
SEXP convert_values(SEXP text, SEXP type) {
  if (TYPEOF(text) != STRSXP) Rf_error("`text` must be a character vector");
  requireString(type, "type");
  const char *kind = R_CHAR(STRING_ELT(type, 0));
  SEXPTYPE target = std::strcmp(kind, "integer") == 0   ? INTSXP
                    : std::strcmp(kind, "double") == 0  ? REALSXP
                    : std::strcmp(kind, "logical") == 0 ? LGLSXP
                                                         : NILSXP;
  if (target == NILSXP) Rf_error("`type` must be \"integer\", \"double\" or \"logical\"");
  R_xlen_t count = XLENGTH(text);
  SEXP values = PROTECT(Rf_allocVector(target, count));
  for (R_xlen_t i = 0; i < count; ++i) {
    SEXP element = STRING_ELT(text, i);
    const char *one = element == NA_STRING ? "NA" : R_CHAR(element);
    if (target == INTSXP)
      INTEGER(values)[i] = textToInteger(one);
    else if (target == REALSXP)
      REAL(values)[i] = textToDouble(one);
    else
      LOGICAL(values)[i] = textToLogical(one);
  }
  UNPROTECT(1);
  return values;
}

SEXP parsed_error(void) { return Rf_mkString(parsed().errorLine().c_str()); }

SEXP parsed_help_topic(void) {
  switch (parsed().helpTopic()) {
    case tolvex::HelpTopic::Help:
      return Rf_mkString("help");
    case tolvex::HelpTopic::Version:
      return Rf_mkString("version");
    case tolvex::HelpTopic::None:
      break;
  }
  return Rf_mkString("");
}

SEXP parsed_drop(void) {
  currentLevel().dropParse();
  return R_NilValue;
}

namespace {

// A single whole number from `low` to `high`; nothing for anything else.
std::optional<std::size_t> wholeNumber(SEXP x, double low, double high) {
  if ((TYPEOF(x) != INTSXP && TYPEOF(x) != REALSXP) || XLENGTH(x) != 1) return std::nullopt;
  double value = Rf_asReal(x);
  if (!(value >= low && value <= high) || value != std::floor(value)) return std::nullopt;
  return static_cast<std::size_t>(value);
}

}  // namespace

SEXP parsed_continue(SEXP levels) {
  std::optional<std::size_t> kept = wholeNumber(levels, 0, 1e6);
  if (!kept) Rf_error("`levels` must be a single whole number, 0 or more");
  continueParse(*kept);
  return R_NilValue;
}

SEXP parsed_level(SEXP level) {
  ParseLevel &current = currentLevel();
  if (Rf_isNull(level)) {
    current.pinned = ParseLevel::kEveryLevel;
    return R_NilValue;
  }
  if (!current.parser.ready()) Rf_error("no parse is in effect");
  std::size_t levels = current.parser.levelCount();
  std::optional<std::size_t> at = wholeNumber(level, 1, static_cast<double>(levels));
  if (!at)
    Rf_error("`level` must be NULL or the number of a level of the latest parse, 1 to %d",
             static_cast<int>(levels));
  current.pinned = *at - 1;
  return R_NilValue;
}

SEXP answer_version_once(SEXP answer) {
  sharedParser().answerVersionOnce(Rf_asLogical(answer) == 1);
  return R_NilValue;
}

SEXP quiet_mistakes(SEXP quiet) {
  return Rf_ScalarLogical(setQuietMistakes(Rf_asLogical(quiet) == 1) ? TRUE : FALSE);
}

// The value at a 1-based position, NA past the last or below 1.
SEXP parsed_at(SEXP name, SEXP position) {
  tolvex::NameMatch match = lookUp(name);
  if (match.entry == tolvex::kNoEntry) return R_NilValue;
  int at = Rf_asInteger(position);
  if (at == NA_INTEGER) return Rf_ScalarString(NA_STRING);
  // A variable's value stands in for the command line's: it is the first.
  if (at == 1 && answeringStore().valueCount(match.entry) == 0) {
    const std::string *supplied = answeringEnvironment(match.entry);
    if (supplied) return Rf_ScalarString(text(*supplied));
  }
  return valueOrNA(answeringStore().value(match.entry, at));
}

// The name the value at `position` was given by, as the user typed it; NA
// for an operand's value, or when there is no such value.
SEXP parsed_typed_name(SEXP name, SEXP position) {
  tolvex::NameMatch match = lookUp(name);
  if (match.entry == tolvex::kNoEntry) return R_NilValue;
  int at = Rf_asInteger(position);
  std::string_view typed =
      at == NA_INTEGER ? std::string_view() : answeringStore().typedName(match.entry, at);
  return typed.empty() ? Rf_ScalarString(NA_STRING) : Rf_ScalarString(text(typed));
}

namespace {

bool suggestFor(const tolvex::Specification &specification, const char *name) noexcept {
  try {
    suggestions = tolvex::suggestNames(specification, name);
    return true;
  } catch (...) {
    return false;
  }
}

// Every equally near name, or NA.
SEXP suggested() {
  if (suggestions.empty()) return Rf_ScalarString(NA_STRING);
  SEXP names = PROTECT(Rf_allocVector(STRSXP, static_cast<R_xlen_t>(suggestions.size())));
  for (std::size_t i = 0; i < suggestions.size(); ++i)
    SET_STRING_ELT(names, static_cast<R_xlen_t>(i), text(suggestions[i]));
  UNPROTECT(1);
  return names;
}

}  // namespace

// The names declared in the texts nearest to `name`, NA when none is near
// (or the texts do not read).
SEXP suggest_name(SEXP name, SEXP required, SEXP optional) {
  requireString(name, "name");
  requireString(required, "required");
  requireString(optional, "optional");
  Reading reading = readDeclared(required, optional);
  if (reading == Reading::NoMemory) Rf_error("out of memory");
  if (reading == Reading::Malformed) return Rf_ScalarString(NA_STRING);
  if (!suggestFor(declared, R_CHAR(STRING_ELT(name, 0)))) Rf_error("out of memory");
  return suggested();
}

// The same against the latest parse; NA while none is in effect. An NA
// name is the text "NA", as the queries look it up.
SEXP parsed_suggestion(SEXP name) {
  if (TYPEOF(name) != STRSXP || XLENGTH(name) < 1) Rf_error("`name` must be a string");
  if (!parsed().ready()) return Rf_ScalarString(NA_STRING);
  // Of a tool's parse, the names of the last command's level.
  if (!suggestFor(parsed().specificationAt(parsed().levelCount() - 1), R_CHAR(STRING_ELT(name, 0))))
    Rf_error("out of memory");
  return suggested();
}

// ---- Shortcuts for R callers --------------------------------------------------------
//
// A package's R functions ask in loops and tests, where a few R-level calls
// around each question cost more than the answer. These answer in one call
// when the question needs nothing else, and decline with NULL otherwise
// (a text that needs converting to the session's encoding, an undeclared
// name, an argument of the wrong kind, no parse): the caller then takes its
// general path, which converts, complains or looks elsewhere.

namespace {

// Marked UTF-8 or Latin-1 texts may need converting first; unmarked (ASCII
// among them) and "bytes" texts go as they are.
bool asIs(SEXP text) {
  cetype_t encoding = Rf_getCharCE(text);
  return encoding == CE_NATIVE || encoding == CE_BYTES;
}

bool allAsIs(SEXP texts) {
  R_xlen_t count = XLENGTH(texts);
  for (R_xlen_t i = 0; i < count; i++)
    if (!asIs(STRING_ELT(texts, i))) return false;
  return true;
}

bool isText(SEXP x) {
  return TYPEOF(x) == STRSXP && XLENGTH(x) == 1 && STRING_ELT(x, 0) != NA_STRING &&
         asIs(STRING_ELT(x, 0));
}

bool isName(SEXP name) {
  return TYPEOF(name) == STRSXP && XLENGTH(name) >= 1 && asIs(STRING_ELT(name, 0));
}

}  // namespace

SEXP ask_texts(SEXP args, SEXP required, SEXP optional, SEXP usage) {
  return Rf_ScalarLogical(TYPEOF(args) == STRSXP && XLENGTH(args) <= INT_MAX &&
                          isText(required) && isText(optional) &&
                          (Rf_isNull(usage) || isText(usage)) && allAsIs(args));
}

SEXP ask_get(SEXP name) { return isName(name) ? parsed_get(name) : R_NilValue; }

SEXP ask_values(SEXP name) { return isName(name) ? parsed_values(name) : R_NilValue; }

SEXP ask_count(SEXP name) { return isName(name) ? parsed_count(name) : R_NilValue; }

SEXP ask_flag(SEXP name, SEXP absent) {
  if (!isName(name) || TYPEOF(absent) != LGLSXP || XLENGTH(absent) != 1) return R_NilValue;
  return parsed_flag(name, absent);
}

// A position must be one whole number within the integer range.
SEXP ask_at(SEXP name, SEXP position) {
  if (!isName(name) || Rf_isObject(position)) return R_NilValue;
  bool whole = false;
  if (TYPEOF(position) == REALSXP && XLENGTH(position) == 1) {
    double at = REAL(position)[0];
    whole = !ISNAN(at) && std::fabs(at) <= INT_MAX && at == std::trunc(at);
  } else if (TYPEOF(position) == INTSXP && XLENGTH(position) == 1) {
    whole = INTEGER(position)[0] != NA_INTEGER;
  }
  return whole ? parsed_at(name, position) : R_NilValue;
}

namespace {

// A text of the latest parse as a value of the declared type; the checks
// have made sure it converts.
SEXP typedValue(tolvex::ValueType type, const char *value) {
  switch (type) {
    case tolvex::ValueType::Integer:
      return Rf_ScalarInteger(textToInteger(value));
    case tolvex::ValueType::Double:
      return Rf_ScalarReal(textToDouble(value));
    case tolvex::ValueType::Logical:
      return Rf_ScalarLogical(textToLogical(value));
    case tolvex::ValueType::Text:
      break;
  }
  return Rf_mkString(value);
}

SEXP typedMissing(tolvex::ValueType type) {
  switch (type) {
    case tolvex::ValueType::Integer:
      return Rf_ScalarInteger(NA_INTEGER);
    case tolvex::ValueType::Double:
      return Rf_ScalarReal(NA_REAL);
    case tolvex::ValueType::Logical:
      return Rf_ScalarLogical(NA_LOGICAL);
    case tolvex::ValueType::Text:
      break;
  }
  return Rf_ScalarString(NA_STRING);
}

// A flag's declared default, or FALSE: what it answers when not given.
int flagDefault(const tolvex::DeclaredEntry &entry) {
  if (!entry.defaultValue || entry.type != tolvex::ValueType::Logical ||
      entry.defaultValue->texts.size() != 1 || entry.defaultValue->missing[0])
    return 0;
  return entry.defaultValue->texts[0] == "TRUE";
}

}  // namespace

// The answers of a parse checked against its model, in one call, for
// arg_get() without a default (`as_flag` FALSE) and arg_flag() (TRUE):
// a typed entry's value converted, its first declared default when
// absent, NA of its type when given without a value; a flag as
// parsed_flag() answers with its declared default; an untyped entry its
// text. NULL to decline: no model, a name it does not declare or that
// needs converting first.
SEXP ask_declared(SEXP name, SEXP as_flag) {
  if (!isName(name)) return R_NilValue;
  tolvex::NameMatch match = lookUp(name);
  const tolvex::Model *model = currentLevel().modelAt(answering);
  if (!model || match.entry == tolvex::kNoEntry || match.entry >= model->entryCount())
    return R_NilValue;
  const tolvex::DeclaredEntry &entry = model->entry(match.entry);
  bool supplied = answeringEnvironment(match.entry) != nullptr;
  if (entry.counted && Rf_asLogical(as_flag) != 1) {
    // How often it was given; its declared default when not at all.
    std::size_t count = answeringStore().occurrences(match.entry);
    if (count == 0 && entry.defaultValue && !entry.defaultValue->missing[0])
      return typedValue(entry.type, entry.defaultValue->texts[0].c_str());
    return Rf_ScalarInteger(count > INT_MAX ? INT_MAX : static_cast<int>(count));
  }
  if (Rf_asLogical(as_flag) == 1 || (entry.flag && (entry.typed || supplied)))
    return parsed_flag(name, Rf_ScalarLogical(flagDefault(entry)));
  if (!entry.typed) return parsed_get(name);
  SEXP text = PROTECT(parsed_get(name));
  SEXP answer;
  if (STRING_ELT(text, 0) != NA_STRING)
    answer = typedValue(entry.type, R_CHAR(STRING_ELT(text, 0)));
  else if (answeringStore().present(match.entry) || !entry.defaultValue ||
           entry.defaultValue->missing[0])
    answer = typedMissing(entry.type);
  else
    answer = typedValue(entry.type, entry.defaultValue->texts[0].c_str());
  UNPROTECT(1);
  return answer;
}

namespace {

// Every value of an entry, of its declared type: its default when the
// command line and its variable gave none.
SEXP typedValues(const tolvex::DeclaredEntry &entry, SEXP name) {
  SEXP texts = PROTECT(parsed_values(name));
  SEXP answer = texts;
  tolvex::EntryId id = lookUp(name).entry;
  if (!entry.typed || entry.type == tolvex::ValueType::Text) {
    if (XLENGTH(texts) == 0 && entry.typed && entry.defaultValue &&
        !answeringStore().present(id))
      answer = typedDefault(entry);
  } else if (XLENGTH(texts) == 0 && entry.defaultValue && !answeringStore().present(id)) {
    answer = typedDefault(entry);
  } else {
    answer = convert_values(texts, Rf_mkString(tolvex::typeName(entry.type)));
  }
  UNPROTECT(1);
  return answer;
}

// The last `keep` values, as a repeated option of fixed arity answers.
SEXP lastValues(SEXP values, R_xlen_t keep) {
  R_xlen_t count = XLENGTH(values);
  if (count <= keep) return values;
  SEXP kept = PROTECT(Rf_allocVector(TYPEOF(values), keep));
  for (R_xlen_t i = 0; i < keep; ++i) {
    R_xlen_t from = count - keep + i;
    switch (TYPEOF(values)) {
      case STRSXP: SET_STRING_ELT(kept, i, STRING_ELT(values, from)); break;
      case INTSXP: INTEGER(kept)[i] = INTEGER(values)[from]; break;
      case REALSXP: REAL(kept)[i] = REAL(values)[from]; break;
      default: LOGICAL(kept)[i] = LOGICAL(values)[from]; break;
    }
  }
  UNPROTECT(1);
  return kept;
}

// One entry's element of the list of values: a flag TRUE or FALSE, a
// counted one how often, an option kept `multiple` every value, an entry of
// one value at a time that value, any other every value (those of the last
// occurrence of a repeated option of fixed arity); NULL when absent with no
// variable and no default.
SEXP entryValue(const tolvex::DeclaredEntry &entry, const tolvex::Entry &shape, SEXP name) {
  if (entry.counted) return ask_declared(name, Rf_ScalarLogical(FALSE));
  if (entry.flag) return ask_declared(name, Rf_ScalarLogical(TRUE));
  tolvex::EntryId id = lookUp(name).entry;
  if (answeringStore().occurrences(id) == 0 && !answeringEnvironment(id) && !entry.defaultValue)
    return R_NilValue;
  if (entry.multiple) return typedValues(entry, name);
  const tolvex::Arity &arity = shape.arity;
  if (arity.attachedOnly || (!arity.unbounded && arity.least == 1))
    return ask_declared(name, Rf_ScalarLogical(FALSE));
  SEXP values = typedValues(entry, name);
  if (shape.operand || arity.unbounded || arity.remainder) return values;
  PROTECT(values);
  values = lastValues(values, arity.least);
  UNPROTECT(1);
  return values;
}

}  // namespace

namespace {

// A group's member as the list of values names it: without its dashes.
SEXP memberName(std::string_view member) {
  std::size_t dashes = member.find_first_not_of('-');
  return Rf_ScalarString(text(member.substr(dashes == std::string_view::npos ? 0 : dashes)));
}

// The entries `results` names, by id in `model`; an R error for a name it
// does not declare.
std::vector<tolvex::EntryId> resultIds(const tolvex::Model &model, SEXP results) {
  SEXP keys = Rf_getAttrib(results, R_NamesSymbol);
  if (TYPEOF(keys) != STRSXP) Rf_error("`results` must be a named character vector");
  std::vector<tolvex::EntryId> ids(static_cast<std::size_t>(XLENGTH(results)));
  for (R_xlen_t i = 0; i < XLENGTH(results); ++i) {
    ids[static_cast<std::size_t>(i)] = model.find(R_CHAR(STRING_ELT(keys, i)));
    if (ids[static_cast<std::size_t>(i)] == tolvex::kNoEntry)
      Rf_error("`results` names '%s', which is not declared", R_CHAR(STRING_ELT(keys, i)));
  }
  return ids;
}

}  // namespace

SEXP levelValues(std::size_t level, const tolvex::Model &model,
                 const std::vector<tolvex::ResultSlot> &results,
                 const std::vector<tolvex::Group> &groups) {
  const tolvex::Specification &specification = parsed().specificationAt(level);
  const tolvex::ResultStore &store = parsed().storeAt(level);
  R_xlen_t entries = static_cast<R_xlen_t>(results.size());
  R_xlen_t labelled = 0;
  for (const tolvex::Group &group : groups) labelled += !group.label.empty();
  SEXP values = PROTECT(Rf_allocVector(VECSXP, entries + labelled));
  SEXP names = PROTECT(Rf_allocVector(STRSXP, entries + labelled));
  // Each entry's value read from this level, whatever the levels below it
  // declare.
  std::size_t &pinned = currentLevel().pinned;
  std::size_t chosen = pinned;
  pinned = level;
  for (R_xlen_t i = 0; i < entries; ++i) {
    const tolvex::ResultSlot &slot = results[static_cast<std::size_t>(i)];
    SET_STRING_ELT(names, i, mkText(slot.name));
    SEXP name = PROTECT(Rf_ScalarString(mkText(model.entry(slot.id).queryName())));
    SET_VECTOR_ELT(values, i, entryValue(model.entry(slot.id), specification.entry(slot.id), name));
    UNPROTECT(1);
  }
  pinned = chosen;
  R_xlen_t at = entries;
  for (const tolvex::Group &group : groups) {
    if (group.label.empty()) continue;
    SET_STRING_ELT(names, at, mkText(group.label));
    for (std::size_t k = 0; k < group.ids.size(); ++k) {
      if (store.occurrences(group.ids[k]) == 0) continue;
      SET_VECTOR_ELT(values, at, memberName(group.names[k]));
      break;
    }
    ++at;
  }
  Rf_setAttrib(values, R_NamesSymbol, names);
  UNPROTECT(2);
  return values;
}

// The values of the latest parse, checked against `model`, as one named
// list: each entry under its name in the list (in declared order), then
// each named group under its name, the member given without its dashes or
// NULL. `results`, a character vector of names keyed by any name of an
// entry, replaces the model's own list of entries.
SEXP model_values(SEXP pointer, SEXP results) {
  const ParseLevel &level = currentLevel();
  const tolvex::Model *checked = Rf_isNull(pointer)
                                     ? level.modelAt(level.parser.textsLevel())
                                     : &requireModel(pointer);
  // The deepest level checked against it: a dispatch's levels and the
  // command's own may share declarations.
  std::size_t at = level.parser.levelCount();
  while (at > 0 && level.modelAt(at - 1) != checked) --at;
  if (!checked || !level.parser.ready() || at == 0)
    Rf_error("the latest parse was not checked against this model");
  --at;
  if (TYPEOF(results) != STRSXP) {
    std::vector<tolvex::Group> groups;
    for (const auto *list : {&checked->exclusive(), &checked->oneOf()})
      groups.insert(groups.end(), list->begin(), list->end());
    return levelValues(at, *checked, checked->results(), groups);
  }
  std::vector<tolvex::EntryId> ids = resultIds(*checked, results);
  std::vector<tolvex::ResultSlot> slots;
  for (R_xlen_t i = 0; i < XLENGTH(results); ++i)
    slots.push_back({ids[static_cast<std::size_t>(i)], R_CHAR(STRING_ELT(results, i))});
  return levelValues(at, *checked, slots, {});
}
