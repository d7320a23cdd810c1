// R values in, a model out. The values are read without allocating anything
// in R; the model is built in a function that catches every exception, and
// R objects are made only once it has returned and nothing with a
// destructor is left on the stack.
#include "model_call.h"

#include "core/entry_form.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

namespace {

using tolvex::DeclarationInput;
using tolvex::Keyed;
using tolvex::Model;
using tolvex::ValueType;

using Handle = std::shared_ptr<const Model>;

// Where the R side puts each part of a declaration.
enum Field {
  kRequired, kOptional, kHelp, kDefaults, kDefaultsShown, kChoices, kExclusive, kMetavar,
  // kRangeShown is no longer read: the model writes the bounds itself.
  kDescription, kVersion, kProg, kEpilog, kRange, kRangeShown, kEnv, kOneOf, kCommands,
  kSection, kDeprecated, kComplete, kTypes, kCounted, kMultiple, kChoiceTypes,
  kFieldCount
};

SEXP tag() {
  static SEXP symbol = Rf_install("tolvex_model");
  return symbol;
}

std::string textOf(SEXP element) {
  return std::string(R_CHAR(element), static_cast<std::size_t>(LENGTH(element)));
}

std::optional<std::string> optionalText(SEXP x) {
  if (TYPEOF(x) != STRSXP || XLENGTH(x) != 1 || STRING_ELT(x, 0) == NA_STRING)
    return std::nullopt;
  return textOf(STRING_ELT(x, 0));
}

std::string keyOf(SEXP names, R_xlen_t i) {
  if (TYPEOF(names) != STRSXP || STRING_ELT(names, i) == NA_STRING) return {};
  return textOf(STRING_ELT(names, i));
}

Keyed<std::optional<std::string>> keyedTexts(SEXP x) {
  Keyed<std::optional<std::string>> keyed;
  if (TYPEOF(x) != STRSXP) return keyed;
  SEXP names = Rf_getAttrib(x, R_NamesSymbol);
  for (R_xlen_t i = 0; i < XLENGTH(x); ++i) {
    SEXP value = STRING_ELT(x, i);
    keyed.emplace_back(keyOf(names, i), value == NA_STRING ? std::optional<std::string>()
                                                           : textOf(value));
  }
  return keyed;
}

std::vector<std::string> texts(SEXP x) {
  std::vector<std::string> out;
  if (TYPEOF(x) != STRSXP) return out;
  for (R_xlen_t i = 0; i < XLENGTH(x); ++i)
    out.push_back(STRING_ELT(x, i) == NA_STRING ? "NA" : textOf(STRING_ELT(x, i)));
  return out;
}

// As a message names what it refuses: "a list", "a double vector of length 2".
std::string described(SEXP x) {
  if (x == R_NilValue) return "NULL";
  if (Rf_isFactor(x)) return "a factor";
  const char *type = nullptr;
  switch (TYPEOF(x)) {
    case STRSXP: type = "a character vector"; break;
    case LGLSXP: type = "a logical vector"; break;
    case INTSXP: type = "an integer vector"; break;
    case REALSXP: type = "a double vector"; break;
    case CPLXSXP: type = "a complex vector"; break;
    case VECSXP: type = "a list"; break;
    case CLOSXP: case BUILTINSXP: case SPECIALSXP: type = "a function"; break;
    default: break;
  }
  std::string text = type ? type : std::string("an object of type ") +
                                       R_CHAR(Rf_type2str(TYPEOF(x)));
  if (Rf_isVectorAtomic(x) && XLENGTH(x) != 1)
    text += " of length " + std::to_string(static_cast<long long>(XLENGTH(x)));
  return text;
}

std::string exactNumber(double x) {
  if (std::isnan(x)) return "NaN";
  if (std::isinf(x)) return x > 0 ? "Inf" : "-Inf";
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.17g", x);
  return buffer;
}

tolvex::DefaultInput defaultOf(SEXP value, SEXP shown) {
  tolvex::DefaultInput input;
  input.description = described(value);
  input.shown = texts(shown);
  input.other = OBJECT(value) != 0;
  R_xlen_t count = Rf_isVectorAtomic(value) ? XLENGTH(value) : 0;
  switch (TYPEOF(value)) {
    case INTSXP:
      input.type = ValueType::Integer;
      for (R_xlen_t i = 0; i < count; ++i) {
        int x = INTEGER(value)[i];
        input.missing.push_back(x == NA_INTEGER);
        input.texts.push_back(x == NA_INTEGER ? "" : std::to_string(x));
      }
      break;
    case REALSXP:
      input.type = ValueType::Double;
      for (R_xlen_t i = 0; i < count; ++i) {
        double x = REAL(value)[i];
        input.missing.push_back(R_IsNA(x));
        input.texts.push_back(R_IsNA(x) ? "" : exactNumber(x));
      }
      break;
    case LGLSXP:
      input.type = ValueType::Logical;
      for (R_xlen_t i = 0; i < count; ++i) {
        int x = LOGICAL(value)[i];
        input.missing.push_back(x == NA_LOGICAL);
        input.texts.push_back(x == NA_LOGICAL ? "" : x ? "TRUE" : "FALSE");
      }
      break;
    case STRSXP:
      input.type = ValueType::Text;
      for (R_xlen_t i = 0; i < count; ++i) {
        SEXP x = STRING_ELT(value, i);
        input.missing.push_back(x == NA_STRING);
        input.texts.push_back(x == NA_STRING ? "" : textOf(x));
      }
      break;
    default:
      input.other = true;
  }
  if (input.shown.size() != input.texts.size()) input.shown = input.texts;
  return input;
}

// The R side hands choices over as texts (numbers as R prints them) where
// they are plain vectors without NA.
tolvex::ChoicesInput choicesOf(SEXP value, const std::string &type) {
  tolvex::ChoicesInput input;
  input.usable = TYPEOF(value) == STRSXP && XLENGTH(value) > 0;
  input.texts = texts(value);
  for (ValueType each : {ValueType::Text, ValueType::Integer, ValueType::Double,
                         ValueType::Logical})
    if (type == tolvex::typeName(each)) input.type = each;
  return input;
}

// Names only: each entry named is declared so.
Keyed<bool> namedEntries(SEXP x) {
  Keyed<bool> keyed;
  for (std::string &name : texts(x)) keyed.emplace_back(std::move(name), true);
  return keyed;
}

// `c(low, high)`, or `list(c(low, high), closed = c(FALSE, TRUE))` for
// bounds that are not themselves allowed. The bounds are shown as the model
// writes them: exactly enough to be read back.
tolvex::RangeInput rangeOf(SEXP value) {
  tolvex::RangeInput input;
  if (TYPEOF(value) == VECSXP && !OBJECT(value)) {
    SEXP names = Rf_getAttrib(value, R_NamesSymbol);
    if (XLENGTH(value) != 2 || TYPEOF(names) != STRSXP ||
        std::strcmp(R_CHAR(STRING_ELT(names, 0)), "") != 0 ||
        std::strcmp(R_CHAR(STRING_ELT(names, 1)), "closed") != 0) {
      input.usable = false;
      return input;
    }
    SEXP closed = VECTOR_ELT(value, 1);
    R_xlen_t count = TYPEOF(closed) == LGLSXP && !OBJECT(closed) ? XLENGTH(closed) : 0;
    input.closedUsable = count == 1 || count == 2;
    for (R_xlen_t i = 0; i < count; ++i)
      if (LOGICAL(closed)[i] == NA_LOGICAL) input.closedUsable = false;
    if (input.closedUsable) {
      input.lowClosed = LOGICAL(closed)[0] != 0;
      input.highClosed = LOGICAL(closed)[count - 1] != 0;
    }
    value = VECTOR_ELT(value, 0);
  }
  bool number = (TYPEOF(value) == INTSXP || TYPEOF(value) == REALSXP) && !OBJECT(value) &&
                XLENGTH(value) == 2;
  if (!number) {
    input.usable = false;
    return input;
  }
  input.type = TYPEOF(value) == INTSXP ? ValueType::Integer : ValueType::Double;
  double bounds[2];
  for (int i = 0; i < 2; ++i) {
    if (TYPEOF(value) == INTSXP)
      bounds[i] = INTEGER(value)[i] == NA_INTEGER ? NAN : INTEGER(value)[i];
    else
      bounds[i] = REAL(value)[i];
  }
  input.usable = !std::isnan(bounds[0]) && !std::isnan(bounds[1]) && bounds[0] <= bounds[1];
  input.low = bounds[0];
  input.high = bounds[1];
  return input;
}

std::vector<std::vector<std::string>> groupsOf(SEXP x) {
  std::vector<std::vector<std::string>> groups;
  if (TYPEOF(x) != VECSXP) return groups;
  for (R_xlen_t i = 0; i < XLENGTH(x); ++i) groups.push_back(texts(VECTOR_ELT(x, i)));
  return groups;
}

// Each as the R side encodes it: the kind's name, then the pattern or the
// words. A kind nothing knows is taken as no declaration at all.
tolvex::CompleteInput completeOf(SEXP value) {
  tolvex::CompleteInput input;
  std::vector<std::string> parts = texts(value);
  if (parts.empty()) return input;
  const std::string &kind = parts.front();
  if (kind == "pattern") {
    input.kind = tolvex::CompleteKind::Pattern;
    if (parts.size() > 1) input.pattern = parts[1];
  } else if (kind == "dir") {
    input.kind = tolvex::CompleteKind::Directories;
  } else if (kind == "none") {
    input.kind = tolvex::CompleteKind::Nothing;
  } else if (kind == "words") {
    input.kind = tolvex::CompleteKind::Words;
    input.words.assign(parts.begin() + 1, parts.end());
  } else if (kind == "function") {
    input.kind = tolvex::CompleteKind::Callback;
  } else {
    throw tolvex::DeclarationError(
        "`complete` must give each entry a file pattern, \"dir\", \"none\", words or a "
        "function");
  }
  return input;
}

// The rows of a list of commands: each a name and its line.
std::vector<std::pair<std::string, std::string>> commandRowsOf(SEXP commands) {
  std::vector<std::pair<std::string, std::string>> rows;
  for (R_xlen_t i = 0; TYPEOF(commands) == VECSXP && i < XLENGTH(commands); ++i) {
    std::vector<std::string> row = texts(VECTOR_ELT(commands, i));
    row.resize(2);
    rows.emplace_back(row[0], row[1]);
  }
  return rows;
}

DeclarationInput inputOf(SEXP declaration) {
  DeclarationInput input;
  auto part = [&](Field field) { return VECTOR_ELT(declaration, field); };
  input.required = optionalText(part(kRequired)).value_or("");
  input.optional = optionalText(part(kOptional)).value_or("");
  for (auto &item : keyedTexts(part(kHelp)))
    input.help.emplace_back(item.first, std::move(item.second));
  for (auto &item : keyedTexts(part(kMetavar)))
    input.metavar.emplace_back(item.first, std::move(item.second));
  input.env = keyedTexts(part(kEnv));
  SEXP defaults = part(kDefaults), shown = part(kDefaultsShown);
  SEXP names = Rf_getAttrib(defaults, R_NamesSymbol);
  if (TYPEOF(defaults) == VECSXP) input.defaults.reserve(XLENGTH(defaults));
  for (R_xlen_t i = 0; TYPEOF(defaults) == VECSXP && i < XLENGTH(defaults); ++i)
    input.defaults.emplace_back(
        keyOf(names, i),
        defaultOf(VECTOR_ELT(defaults, i),
                  TYPEOF(shown) == VECSXP && i < XLENGTH(shown) ? VECTOR_ELT(shown, i)
                                                                : R_NilValue));
  SEXP choices = part(kChoices);
  names = Rf_getAttrib(choices, R_NamesSymbol);
  std::vector<std::string> choiceTypes = texts(part(kChoiceTypes));
  for (R_xlen_t i = 0; TYPEOF(choices) == VECSXP && i < XLENGTH(choices); ++i)
    input.choices.emplace_back(
        keyOf(names, i),
        choicesOf(VECTOR_ELT(choices, i),
                  static_cast<std::size_t>(i) < choiceTypes.size() ? choiceTypes[i] : ""));
  SEXP ranges = part(kRange);
  names = Rf_getAttrib(ranges, R_NamesSymbol);
  for (R_xlen_t i = 0; TYPEOF(ranges) == VECSXP && i < XLENGTH(ranges); ++i)
    input.ranges.emplace_back(keyOf(names, i), rangeOf(VECTOR_ELT(ranges, i)));
  input.exclusive = groupsOf(part(kExclusive));
  input.oneOf = groupsOf(part(kOneOf));
  input.description = optionalText(part(kDescription));
  input.version = optionalText(part(kVersion));
  input.epilog = optionalText(part(kEpilog));
  input.prog = optionalText(part(kProg)).value_or("R");
  input.commands = commandRowsOf(part(kCommands));
  input.section = keyedTexts(part(kSection));
  input.deprecated = keyedTexts(part(kDeprecated));
  SEXP complete = part(kComplete);
  names = Rf_getAttrib(complete, R_NamesSymbol);
  for (R_xlen_t i = 0; TYPEOF(complete) == VECSXP && i < XLENGTH(complete); ++i)
    input.complete.emplace_back(keyOf(names, i), completeOf(VECTOR_ELT(complete, i)));
  input.types = keyedTexts(part(kTypes));
  input.counted = namedEntries(part(kCounted));
  input.multiple = namedEntries(part(kMultiple));
  return input;
}


// Where the R side puts each field of an entry's record.
enum RecordField {
  rText, rOperand, rHelp, rDefault, rShown, rChoices, rChoiceType, rMetavar, rRange, rEnv,
  rDest, rRequired, rFlag, rCount, rType, rMultiple, rSection, rChecked, rDeprecated,
  rComplete, rRecordFieldCount
};

// Where the R side puts each part of what a tool declares besides its
// entries.
enum ToolField {
  tExclusive, tOneOf, tDescription, tVersion, tProg, tEpilog, tReserved, tWhere, tCommands,
  tToolFieldCount
};

bool isTrue(SEXP x) {
  return TYPEOF(x) == LGLSXP && XLENGTH(x) == 1 && LOGICAL(x)[0] == TRUE;
}

// The labels of a list of groups ("" where a group has none).
std::vector<std::string> labelsOf(SEXP groups) {
  std::vector<std::string> labels;
  if (TYPEOF(groups) != VECSXP) return labels;
  SEXP names = Rf_getAttrib(groups, R_NamesSymbol);
  for (R_xlen_t i = 0; i < XLENGTH(groups); ++i) labels.push_back(keyOf(names, i));
  return labels;
}

// Fields of the wrong kind read as not given: the R side has checked them.
tolvex::EntryRecord recordOf(SEXP x) {
  tolvex::EntryRecord record;
  auto part = [&](RecordField field) { return VECTOR_ELT(x, field); };
  record.text = optionalText(part(rText)).value_or("");
  record.operand = isTrue(part(rOperand));
  record.help = optionalText(part(rHelp));
  if (part(rDefault) != R_NilValue) record.defaultValue = defaultOf(part(rDefault), part(rShown));
  if (part(rChoices) != R_NilValue || part(rChoiceType) != R_NilValue)
    record.choices = choicesOf(part(rChoices), optionalText(part(rChoiceType)).value_or(""));
  record.metavar = optionalText(part(rMetavar));
  if (part(rRange) != R_NilValue) record.range = rangeOf(part(rRange));
  record.env = optionalText(part(rEnv));
  record.dest = optionalText(part(rDest));
  record.required = isTrue(part(rRequired));
  record.flag = isTrue(part(rFlag));
  record.count = isTrue(part(rCount));
  record.type = optionalText(part(rType));
  record.multiple = isTrue(part(rMultiple));
  record.section = optionalText(part(rSection));
  record.checked = isTrue(part(rChecked));
  record.deprecated = optionalText(part(rDeprecated));
  if (part(rComplete) != R_NilValue) record.complete = completeOf(part(rComplete));
  return record;
}

tolvex::ToolRecord toolOf(SEXP x) {
  tolvex::ToolRecord tool;
  auto part = [&](ToolField field) { return VECTOR_ELT(x, field); };
  tool.exclusive = groupsOf(part(tExclusive));
  tool.oneOf = groupsOf(part(tOneOf));
  tool.exclusiveLabels = labelsOf(part(tExclusive));
  tool.oneOfLabels = labelsOf(part(tOneOf));
  tool.description = optionalText(part(tDescription));
  tool.version = optionalText(part(tVersion));
  tool.prog = optionalText(part(tProg)).value_or("R");
  tool.epilog = optionalText(part(tEpilog));
  tool.reserved = texts(part(tReserved));
  tool.where = optionalText(part(tWhere)).value_or("");
  tool.commands = commandRowsOf(part(tCommands));
  return tool;
}

struct DeclaredEntries {
  Handle model;
  tolvex::EntryForm form;
};

DeclaredEntries *buildFromEntries(SEXP records, SEXP tool, std::string *&error) noexcept {
  try {
    std::vector<tolvex::EntryRecord> read;
    read.reserve(static_cast<std::size_t>(XLENGTH(records)));
    for (R_xlen_t i = 0; i < XLENGTH(records); ++i)
      read.push_back(recordOf(VECTOR_ELT(records, i)));
    auto declared = std::make_unique<DeclaredEntries>();
    declared->form = tolvex::formEntries(read, toolOf(tool));
    declared->model = Model::build(declared->form.input);
    return declared.release();
  } catch (const tolvex::DeclarationError &refused) {
    error = new (std::nothrow) std::string(refused.what());
  } catch (...) {
    error = nullptr;
  }
  return nullptr;
}

// Heap-held so that nothing with a destructor outlives this function on
// the stack; `error` is set instead when the declarations are refused.
Handle *build(SEXP declaration, std::string *&error) noexcept {
  try {
    return new Handle(Model::build(inputOf(declaration)));
  } catch (const tolvex::DeclarationError &refused) {
    error = new (std::nothrow) std::string(refused.what());
  } catch (const std::bad_alloc &) {
    error = nullptr;
  } catch (...) {
    error = nullptr;
  }
  return nullptr;
}

void finalize(SEXP pointer) {
  delete static_cast<Handle *>(R_ExternalPtrAddr(pointer));
  R_ClearExternalPtr(pointer);
}

}  // namespace

const tolvex::Model *modelOf(SEXP x) noexcept {
  if (TYPEOF(x) != EXTPTRSXP || R_ExternalPtrTag(x) != tag()) return nullptr;
  auto *handle = static_cast<Handle *>(R_ExternalPtrAddr(x));
  return handle ? handle->get() : nullptr;
}

std::shared_ptr<const tolvex::Model> sharedModelOf(SEXP x) noexcept {
  if (!modelOf(x)) return nullptr;
  return *static_cast<Handle *>(R_ExternalPtrAddr(x));
}

namespace {

// The message of a refused declaration as an R string; no message means
// memory ran out.
SEXP refusal(std::string *error) {
  if (!error) Rf_error("out of memory while reading the declarations");
  SEXP message = PROTECT(Rf_allocVector(STRSXP, 1));
  // Leaks the message only if R cannot allocate it.
  SET_STRING_ELT(message, 0, Rf_mkCharLenCE(error->data(), static_cast<int>(error->size()),
                                            CE_NATIVE));
  delete error;
  UNPROTECT(1);
  return message;
}

void dropDeclared(SEXP keeper) {
  delete static_cast<DeclaredEntries *>(R_ExternalPtrAddr(keeper));
  R_ClearExternalPtr(keeper);
}

SEXP textVector(const std::vector<std::string> &from) {
  SEXP vector = PROTECT(Rf_allocVector(STRSXP, static_cast<R_xlen_t>(from.size())));
  for (std::size_t i = 0; i < from.size(); ++i)
    SET_STRING_ELT(vector, static_cast<R_xlen_t>(i), mkText(from[i]));
  UNPROTECT(1);
  return vector;
}

SEXP pointerTo(Handle *handle) {
  SEXP pointer = PROTECT(R_MakeExternalPtr(handle, tag(), R_NilValue));
  R_RegisterCFinalizerEx(pointer, finalize, TRUE);
  UNPROTECT(1);
  return pointer;
}

}  // namespace

// `declaration`: the parts in the order of Field. Returns the model, or the
// message of the first mistake found in the declarations as a string.
SEXP declare_model(SEXP declaration) {
  if (TYPEOF(declaration) != VECSXP || XLENGTH(declaration) != kFieldCount)
    Rf_error("`declaration` must be a list of %d parts", static_cast<int>(kFieldCount));
  std::string *error = nullptr;
  Handle *handle = build(declaration, error);
  if (!handle) return refusal(error);
  return pointerTo(handle);
}

// The records of arg_option() and arg_operand() (fields in the order of
// RecordField) and the tool's other declarations (ToolField), built into a
// model in one call. Returns list(model, required, optional, keys, names,
// metavar, reordered): the texts the parser reads, each entry's query
// name and name in the list of values, the placeholders by key, and
// whether the page lists the entries in another order than the texts; or
// the message of the first mistake found as a string.
SEXP declare_entries(SEXP records, SEXP tool) {
  if (TYPEOF(records) != VECSXP) Rf_error("`records` must be a list");
  for (R_xlen_t i = 0; i < XLENGTH(records); ++i) {
    SEXP record = VECTOR_ELT(records, i);
    if (TYPEOF(record) != VECSXP || XLENGTH(record) != rRecordFieldCount)
      Rf_error("each record must be a list of %d fields", static_cast<int>(rRecordFieldCount));
  }
  if (TYPEOF(tool) != VECSXP || XLENGTH(tool) != tToolFieldCount)
    Rf_error("`tool` must be a list of %d parts", static_cast<int>(tToolFieldCount));
  std::string *error = nullptr;
  DeclaredEntries *declared = buildFromEntries(records, tool, error);
  if (!declared) return refusal(error);
  // Held by R from here on, so that an R error cannot leak it; nothing
  // with a destructor is on this function's stack.
  SEXP keeper = PROTECT(R_MakeExternalPtr(declared, R_NilValue, R_NilValue));
  R_RegisterCFinalizerEx(keeper, dropDeclared, TRUE);
  const tolvex::EntryForm &form = declared->form;
  Handle *handle = new (std::nothrow) Handle(declared->model);
  if (!handle) Rf_error("out of memory while reading the declarations");
  const char *fields[] = {"model", "required", "optional", "keys", "names", "metavar",
                          "reordered", ""};
  SEXP result = PROTECT(Rf_mkNamed(VECSXP, fields));
  SET_VECTOR_ELT(result, 0, pointerTo(handle));
  SET_VECTOR_ELT(result, 1, Rf_ScalarString(mkText(form.input.required)));
  SET_VECTOR_ELT(result, 2, Rf_ScalarString(mkText(form.input.optional)));
  SET_VECTOR_ELT(result, 3, textVector(form.keys));
  SET_VECTOR_ELT(result, 4, textVector(form.names));
  R_xlen_t placeholders = static_cast<R_xlen_t>(form.input.metavar.size());
  SEXP metavar = SET_VECTOR_ELT(result, 5, Rf_allocVector(STRSXP, placeholders));
  SEXP keys = PROTECT(Rf_allocVector(STRSXP, placeholders));
  for (R_xlen_t i = 0; i < placeholders; ++i) {
    const auto &item = form.input.metavar[static_cast<std::size_t>(i)];
    SET_STRING_ELT(keys, i, mkText(item.first));
    SET_STRING_ELT(metavar, i, item.second ? mkText(*item.second) : NA_STRING);
  }
  Rf_setAttrib(metavar, R_NamesSymbol, keys);
  SET_VECTOR_ELT(result, 6, Rf_ScalarLogical(form.reordered ? TRUE : FALSE));
  dropDeclared(keeper);
  UNPROTECT(3);
  return result;
}

const tolvex::Model &requireModel(SEXP x) {
  const Model *model = modelOf(x);
  if (!model) Rf_error("`model` is not a declaration model of this session");
  return *model;
}

SEXP mkText(const std::string &text) {
  return Rf_mkCharLenCE(text.data(), static_cast<int>(text.size()), CE_NATIVE);
}

// A default as the script gave it: of its own type, NA where it was.
SEXP typedDefault(const tolvex::DeclaredEntry &entry) {
  const tolvex::DefaultValue &value = *entry.defaultValue;
  R_xlen_t count = static_cast<R_xlen_t>(value.texts.size());
  SEXPTYPE type = entry.type == ValueType::Integer   ? INTSXP
                  : entry.type == ValueType::Double  ? REALSXP
                  : entry.type == ValueType::Logical ? LGLSXP
                                                     : STRSXP;
  SEXP out = PROTECT(Rf_allocVector(type, count));
  for (R_xlen_t i = 0; i < count; ++i) {
    bool missing = value.missing[i];
    const char *text = value.texts[i].c_str();
    switch (type) {
      case INTSXP:
        INTEGER(out)[i] = missing ? NA_INTEGER : std::atoi(text);
        break;
      case REALSXP:
        REAL(out)[i] = missing ? NA_REAL : R_strtod(text, nullptr);
        break;
      case LGLSXP:
        LOGICAL(out)[i] = missing ? NA_LOGICAL : std::strcmp(text, "TRUE") == 0;
        break;
      default:
        SET_STRING_ELT(out, i, missing ? NA_STRING : mkText(value.texts[i]));
    }
  }
  UNPROTECT(1);
  return out;
}

// Whether the model declares `name` (any alias, either form of a pair).
SEXP model_declares(SEXP pointer, SEXP name) {
  const Model &model = requireModel(pointer);
  if (TYPEOF(name) != STRSXP || XLENGTH(name) != 1 || STRING_ELT(name, 0) == NA_STRING)
    return Rf_ScalarLogical(FALSE);
  SEXP text = STRING_ELT(name, 0);
  std::string_view looked(R_CHAR(text), static_cast<std::size_t>(LENGTH(text)));
  return Rf_ScalarLogical(model.find(looked) != tolvex::kNoEntry ? TRUE : FALSE);
}
