// A tool with commands as R holds it: the tree of its levels' models, made
// once when the tool is declared; a parse of the tool's command line walks
// it in one pass, and one call reads that parse back: its checks, its
// deprecations and every level's values. The C++ work runs in noexcept
// helpers that keep what R needs in static storage, so that no R error
// unwinds through frames that own anything.
#include "command_call.h"

#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "checks_call.h"
#include "core/checks.h"
#include "core/command_tree.h"
#include "core/deprecation.h"
#include "model_call.h"
#include "rcalls.h"
#include "shared_parser.h"

namespace {

using Tree = std::shared_ptr<const tolvex::CommandNode>;

SEXP tag() {
  static SEXP symbol = Rf_install("tolvexUtils_command_tree");
  return symbol;
}

void finalize(SEXP pointer) {
  delete static_cast<Tree *>(R_ExternalPtrAddr(pointer));
  R_ClearExternalPtr(pointer);
}

const Tree *treeOf(SEXP x) noexcept {
  if (TYPEOF(x) != EXTPTRSXP || R_ExternalPtrTag(x) != tag()) return nullptr;
  auto *tree = static_cast<Tree *>(R_ExternalPtrAddr(x));
  return tree && *tree ? tree : nullptr;
}

const Tree &requireTree(SEXP x) {
  const Tree *tree = treeOf(x);
  if (!tree) Rf_error("`tree` must be a tool's commands made by command_tree()");
  return *tree;
}

// Why a tree was refused, for the R error raised once nothing is owned.
std::string refusal;

bool isText(SEXP x) { return TYPEOF(x) == STRSXP; }

// A level: list(model, words, children, results, groups), its commands'
// levels in `children` beside their `words`; `results` the names in the
// list of values keyed by an entry's name, `groups` the members of each
// named group keyed by its name.
// Deeper than any tool needs, and shallow enough for the stack that reads it.
constexpr int kDeepestLevel = 1000;

Tree readNode(SEXP node, const std::string &where, int depth) {
  if (depth > kDeepestLevel) {
    refusal = "commands are nested more than " + std::to_string(kDeepestLevel) + " levels deep";
    return nullptr;
  }
  if (TYPEOF(node) != VECSXP || XLENGTH(node) != 5) {
    refusal = "each level must be a list of 5 parts" + where;
    return nullptr;
  }
  std::shared_ptr<const tolvex::Model> model = sharedModelOf(VECTOR_ELT(node, 0));
  SEXP words = VECTOR_ELT(node, 1), children = VECTOR_ELT(node, 2);
  SEXP results = VECTOR_ELT(node, 3), groups = VECTOR_ELT(node, 4);
  if (!model || model->malformed()) {
    refusal = "each level needs a model of well-formed texts" + where;
    return nullptr;
  }
  if (!isText(words) || TYPEOF(children) != VECSXP || XLENGTH(words) != XLENGTH(children)) {
    refusal = "each level's words and children must pair up" + where;
    return nullptr;
  }
  auto level = std::make_shared<tolvex::ToolLevel>(model);
  if (XLENGTH(words) > 0 && (model->find(tolvex::kCommandWord) == tolvex::kNoEntry ||
                             model->find(tolvex::kCommandArguments) == tolvex::kNoEntry)) {
    refusal = "a level with commands must declare 'command' and 'rest'" + where;
    return nullptr;
  }
  for (R_xlen_t i = 0; i < XLENGTH(words); ++i) {
    std::string word = R_CHAR(STRING_ELT(words, i));
    Tree child = readNode(VECTOR_ELT(children, i), where + " " + word, depth + 1);
    if (!child) return nullptr;
    if (!level->add(word, std::move(child))) {
      refusal = "the command '" + word + "' is given twice" + where;
      return nullptr;
    }
  }
  std::vector<tolvex::ResultSlot> slots;
  SEXP keys = Rf_getAttrib(results, R_NamesSymbol);
  if (!isText(results) || (XLENGTH(results) > 0 && !isText(keys))) {
    refusal = "each level's results must be a named character vector" + where;
    return nullptr;
  }
  for (R_xlen_t i = 0; i < XLENGTH(results); ++i) {
    tolvex::EntryId id = model->find(R_CHAR(STRING_ELT(keys, i)));
    if (id == tolvex::kNoEntry) {
      refusal = std::string("results name '") + R_CHAR(STRING_ELT(keys, i)) +
                "', which is not declared" + where;
      return nullptr;
    }
    slots.push_back({id, R_CHAR(STRING_ELT(results, i))});
  }
  std::vector<tolvex::Group> named;
  SEXP labels = Rf_getAttrib(groups, R_NamesSymbol);
  if (TYPEOF(groups) != VECSXP || (XLENGTH(groups) > 0 && !isText(labels))) {
    refusal = "each level's groups must be a named list" + where;
    return nullptr;
  }
  for (R_xlen_t g = 0; g < XLENGTH(groups); ++g) {
    tolvex::Group group;
    group.label = R_CHAR(STRING_ELT(labels, g));
    SEXP members = VECTOR_ELT(groups, g);
    for (R_xlen_t k = 0; isText(members) && k < XLENGTH(members); ++k) {
      tolvex::EntryId id = model->find(R_CHAR(STRING_ELT(members, k)));
      if (id == tolvex::kNoEntry) continue;
      group.names.emplace_back(R_CHAR(STRING_ELT(members, k)));
      group.ids.push_back(id);
    }
    named.push_back(std::move(group));
  }
  level->listAs(std::move(slots), std::move(named));
  return level;
}

Tree *buildTree(SEXP node) noexcept {
  try {
    Tree tree = readNode(node, "", 0);
    return tree ? new Tree(std::move(tree)) : nullptr;
  } catch (...) {
    refusal = "out of memory while reading the commands";
    return nullptr;
  }
}

// ---- Reading a parse back -------------------------------------------------------

enum class Read { Passed, Refused, NoMemory };

// What the checks found, and the level they found it at.
std::string problemText;
std::size_t problemLevel = 0;
std::vector<std::string> warnings;

// Every level checked against its model, the tool's first: the first
// problem drops the parse. Passed, each level answers from its model.
Read checkLevels(ParseLevel &level, const Tree &tree) noexcept {
  const tolvex::Parser &parser = level.parser;
  warnings.clear();
  try {
    std::vector<std::vector<std::optional<std::string>>> fromEnvironment;
    for (std::size_t at = 0; at < parser.levelCount(); ++at) {
      const tolvex::Model &model = tolvex::ToolLevel::of(*parser.nodeAt(at)).model();
      tolvex::CheckResult result = tolvex::checkParse(
          model, parser.specificationAt(at), parser.storeAt(at), environmentVariable);
      if (result.problem) {
        problemText = tolvex::describe(model, *result.problem);
        problemLevel = at;
        level.dropParse();
        return Read::Refused;
      }
      fromEnvironment.push_back(std::move(result.fromEnvironment));
    }
    for (std::size_t at = 0; at < parser.levelCount(); ++at)
      for (std::string &line :
           tolvex::deprecationWarnings(tolvex::ToolLevel::of(*parser.nodeAt(at)).model(),
                                       parser.storeAt(at)))
        warnings.push_back(std::move(line));
    level.forgetChecks();
    for (std::size_t at = 0; at < parser.levelCount(); ++at)
      level.setChecks(at, tolvex::ToolLevel::of(*parser.nodeAt(at)).sharedModel(),
                      std::move(fromEnvironment[at]));
    return Read::Passed;
  } catch (...) {
    level.dropParse();
    return Read::NoMemory;
  }
}

SEXP textsOf(const std::vector<std::string> &from, std::size_t count) {
  SEXP out = PROTECT(Rf_allocVector(STRSXP, static_cast<R_xlen_t>(count)));
  for (std::size_t i = 0; i < count; ++i)
    SET_STRING_ELT(out, static_cast<R_xlen_t>(i), mkText(from[i]));
  UNPROTECT(1);
  return out;
}

const char *topicOf(tolvex::HelpTopic topic) {
  switch (topic) {
    case tolvex::HelpTopic::Help:
      return "help";
    case tolvex::HelpTopic::Version:
      return "version";
    case tolvex::HelpTopic::None:
      break;
  }
  return "";
}

// The tool's values, then `command`, the words given, then each command
// level's values in order: one list.
SEXP allValues(const tolvex::Parser &parser, SEXP path) {
  std::size_t levels = parser.levelCount();
  SEXP parts = PROTECT(Rf_allocVector(VECSXP, static_cast<R_xlen_t>(levels)));
  R_xlen_t total = 1;
  for (std::size_t at = 0; at < levels; ++at) {
    const tolvex::ToolLevel &node = tolvex::ToolLevel::of(*parser.nodeAt(at));
    SEXP values = levelValues(at, node.model(), node.results(), node.groups());
    SET_VECTOR_ELT(parts, static_cast<R_xlen_t>(at), values);
    total += XLENGTH(values);
  }
  SEXP all = PROTECT(Rf_allocVector(VECSXP, total));
  SEXP names = PROTECT(Rf_allocVector(STRSXP, total));
  R_xlen_t next = 0;
  for (std::size_t at = 0; at < levels; ++at) {
    SEXP values = VECTOR_ELT(parts, static_cast<R_xlen_t>(at));
    SEXP labels = Rf_getAttrib(values, R_NamesSymbol);
    for (R_xlen_t i = 0; i < XLENGTH(values); ++i, ++next) {
      SET_VECTOR_ELT(all, next, VECTOR_ELT(values, i));
      SET_STRING_ELT(names, next, STRING_ELT(labels, i));
    }
    if (at == 0) {
      SET_VECTOR_ELT(all, next, path);
      SET_STRING_ELT(names, next++, Rf_mkChar(tolvex::kCommandWord));
    }
  }
  Rf_setAttrib(all, R_NamesSymbol, names);
  UNPROTECT(3);
  return all;
}

}  // namespace

SEXP command_tree(SEXP node) {
  Tree *tree = buildTree(node);
  if (!tree) Rf_error("%s", refusal.c_str());
  SEXP pointer = PROTECT(R_MakeExternalPtr(tree, tag(), R_NilValue));
  R_RegisterCFinalizerEx(pointer, finalize, TRUE);
  UNPROTECT(1);
  return pointer;
}

// Readies the next parse of the tool's texts to go on into its commands;
// `quiet` leaves its mistakes for the caller to print, `version` answers the
// tool's version.
SEXP arm_commands(SEXP tree, SEXP quiet, SEXP version) {
  const Tree &commands = requireTree(tree);
  sharedParser().armCommands(commands);
  sharedParser().answerVersionOnce(Rf_asLogical(version) == 1);
  setQuietMistakes(Rf_asLogical(quiet) == 1);
  return R_NilValue;
}

// The latest parse of the tool, read back in one call: list(path, error,
// topic, problem, warnings, values). `path`: the words of the commands
// entered, up to the level that help, a mistake or a refused value was met
// at; `error`: the parser's error lines; `topic`: "help" or "version" after
// help; `problem`: what the checks refused (the parse is then dropped);
// `warnings`: the deprecated entries given; `values`: the list of every
// level's values once the parse passed.
SEXP command_result(SEXP tree) {
  const Tree &commands = requireTree(tree);
  ParseLevel &level = currentLevel();
  const tolvex::Parser &parser = level.parser;
  const char *fields[] = {"path", "error", "topic", "problem", "warnings", "values", ""};
  SEXP result = PROTECT(Rf_mkNamed(VECSXP, fields));
  const std::vector<std::string> &words = parser.commandPath();
  if (!parser.ready()) {
    SET_VECTOR_ELT(result, 0, textsOf(words, words.size()));
    SET_VECTOR_ELT(result, 1, Rf_mkString(parser.errorLine().c_str()));
    SET_VECTOR_ELT(result, 2, Rf_mkString(topicOf(parser.helpTopic())));
    UNPROTECT(1);
    return result;
  }
  // Every level one of the tool's: none added below by a parse of its own.
  if (parser.tool() != commands.get() || parser.textsLevel() != 0)
    Rf_error("the latest parse is not one of this tool");
  Read read = checkLevels(level, commands);
  if (read == Read::NoMemory) Rf_error("out of memory while checking the command line");
  if (read == Read::Refused) {
    SET_VECTOR_ELT(result, 0, textsOf(words, problemLevel));
    SET_VECTOR_ELT(result, 3, Rf_ScalarString(mkText(problemText)));
    UNPROTECT(1);
    return result;
  }
  SEXP path = PROTECT(textsOf(words, words.size()));
  SET_VECTOR_ELT(result, 0, path);
  SET_VECTOR_ELT(result, 4, textsOf(warnings, warnings.size()));
  SET_VECTOR_ELT(result, 5, allValues(parser, path));
  warnings.clear();
  UNPROTECT(2);
  return result;
}
