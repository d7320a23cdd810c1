// A tool's command line parsed in one pass through its commands: the words
// that choose each level, what each level answers, and the mistakes and
// help requests a level meets, as a table of command lines.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "command_tree.h"
#include "model.h"
#include "parser.h"

namespace {

int passed = 0, failed = 0;

void expect(bool ok, const std::string &what) {
  if (ok) {
    ++passed;
  } else {
    ++failed;
    std::printf("FAIL %s\n", what.c_str());
  }
}

std::shared_ptr<const tolvex::Model> model(std::string required, std::string optional,
                                           bool version = false) {
  tolvex::DeclarationInput input;
  input.required = std::move(required);
  input.optional = std::move(optional);
  input.prog = "tool";
  if (version) input.version = "1.0";
  return tolvex::Model::build(input);
}

// tool [-v|--verbose] {remote [-q] {add NAME [-f] | rm NAME} | log [-n N] | help}
std::shared_ptr<const tolvex::CommandNode> tool() {
  auto remote = std::make_shared<tolvex::CommandNode>(model("", "-q command rest:..."));
  remote->add("add", std::make_shared<tolvex::CommandNode>(model("name", "-f")));
  remote->add("rm", std::make_shared<tolvex::CommandNode>(model("name", "")));
  auto top = std::make_shared<tolvex::CommandNode>(
      model("", "-v|--verbose command rest:...", true));
  top->add("remote", remote);
  top->add("log", std::make_shared<tolvex::CommandNode>(model("", "-n:1")));
  return top;
}

struct Case {
  std::vector<const char *> args;
  tolvex::Status status;
  std::vector<std::string> path;
  std::string error;  // for Usage
  // For Ok: a name and the value it answers at position 1 ("" for present
  // without a value).
  const char *name = nullptr;
  const char *value = nullptr;
};

const std::vector<Case> &cases() {
  using tolvex::Status;
  static const std::vector<Case> table = {
      {{"-v", "remote", "-q", "add", "-f", "origin"}, Status::Ok, {"remote", "add"}, "",
       "name", "origin"},
      // A name answers from the deepest level that declares it.
      {{"-v", "remote", "add", "origin"}, Status::Ok, {"remote", "add"}, "", "-v", ""},
      {{"log", "-n", "3"}, Status::Ok, {"log"}, "", "-n", "3"},
      // After the word, everything is the command's, "--" included.
      {{"remote", "add", "--", "-q"}, Status::Ok, {"remote", "add"}, "", "name", "-q"},
      {{}, Status::Usage, {}, "Error: missing command", nullptr, nullptr},
      {{"remote"}, Status::Usage, {"remote"}, "Error: missing command", nullptr, nullptr},
      {{"remote", "ad"}, Status::Usage, {"remote"},
       "Error: unknown command 'ad'\nDid you mean 'add'?", nullptr, nullptr},
      {{"lg"}, Status::Usage, {}, "Error: unknown command 'lg'\nDid you mean 'log'?", nullptr, nullptr},
      {{"remote", "add"}, Status::Usage, {"remote", "add"}, "Error: missing argument 'name'", nullptr, nullptr},
      // An option of a level above, and the tool's version, belong before
      // the command word; an option no level has does not.
      {{"remote", "add", "x", "-q"}, Status::Usage, {"remote", "add"},
       "Error: unknown option '-q'\n'-q' belongs before the command", nullptr, nullptr},
      {{"remote", "-v", "add", "x"}, Status::Usage, {"remote"},
       "Error: unknown option '-v'\n'-v' belongs before the command", nullptr, nullptr},
      {{"log", "--version"}, Status::Usage, {"log"},
       "Error: unknown option '--version'\n'--version' belongs before the command", nullptr, nullptr},
      {{"log", "-V"}, Status::Usage, {"log"},
       "Error: unknown option '-V'\n'-V' belongs before the command", nullptr, nullptr},
      {{"log", "--bogus"}, Status::Usage, {"log"}, "Error: unknown option '--bogus'", nullptr, nullptr},
      // Help of each level, however it is asked.
      {{"--help"}, Status::Help, {}, "", nullptr, nullptr},
      {{"help"}, Status::Help, {}, "", nullptr, nullptr},
      {{"help", "help"}, Status::Help, {}, "", nullptr, nullptr},
      {{"help", "remote"}, Status::Help, {"remote"}, "", nullptr, nullptr},
      {{"remote", "help"}, Status::Help, {"remote"}, "", nullptr, nullptr},
      {{"help", "remote", "add"}, Status::Help, {"remote", "add"}, "", nullptr, nullptr},
      {{"remote", "help", "add"}, Status::Help, {"remote", "add"}, "", nullptr, nullptr},
      {{"log", "--help"}, Status::Help, {"log"}, "", nullptr, nullptr},
      {{"help", "lg"}, Status::Usage, {}, "Error: unknown command 'lg'\nDid you mean 'log'?", nullptr, nullptr},
      {{"--version"}, Status::Help, {}, "", nullptr, nullptr},
  };
  return table;
}

std::string joined(const std::vector<const char *> &args) {
  std::string out;
  for (const char *arg : args) out.append(out.empty() ? "" : " ").append(arg);
  return out.empty() ? "(nothing)" : out;
}

void checkCases() {
  std::shared_ptr<const tolvex::CommandNode> commands = tool();
  const std::string &required = commands->declarations().required();
  const std::string &optional = commands->declarations().optional();
  for (const Case &c : cases()) {
    tolvex::Parser parser;
    parser.armCommands(commands);
    parser.answerVersionOnce();
    tolvex::Outcome outcome = parser.parse(static_cast<int>(c.args.size()), c.args.data(),
                                           required.c_str(), optional.c_str());
    std::string label = joined(c.args);
    expect(outcome.status == c.status, label + ": status");
    expect(parser.commandPath() == c.path, label + ": the words entered");
    if (c.status == tolvex::Status::Usage)
      expect(parser.errorLine() == c.error, label + ": " + parser.errorLine());
    if (c.name) {
      const char *value = parser.value(c.name, 1);
      bool answered = *c.value ? value && std::string(value) == c.value
                               : parser.present(c.name) && !value;
      expect(answered, label + ": the answer of " + c.name);
    }
  }
}

// The tree goes with the texts of the tool's own level only, and with the
// next parse alone.
void checkArmedOnce() {
  std::shared_ptr<const tolvex::CommandNode> commands = tool();
  const std::string &optional = commands->declarations().optional();
  const char *args[] = {"log", "-n", "3"};
  tolvex::Parser parser;
  parser.armCommands(commands);
  parser.parse(3, args, "", "-x command rest:...");
  expect(parser.tool() == nullptr && parser.ready(), "other texts parse without the commands");
  parser.parse(3, args, "", optional.c_str());
  expect(parser.tool() == nullptr && parser.value("rest", 1) != nullptr,
         "a request is taken by the next parse alone");
  parser.armCommands(commands);
  parser.parse(3, args, "", optional.c_str());
  expect(parser.levelCount() == 2 && parser.value("-n", 1) != nullptr &&
             parser.nodeAt(1) == commands->child("log"),
         "a tool's parse has a level per command");
}

// A parse that goes on below another: the levels kept answer and are named
// where their options belong; one kept fewer replaces the deepest level.
void checkContinued() {
  tolvex::Parser parser;
  const char *global[] = {"-v", "remote", "-q", "add", "origin"};
  parser.answerVersionOnce();
  parser.parse(2, global, "", "-v command rest:...");
  parser.continueNext(1);
  expect(parser.keptByNext() == 1, "a standing parse can be gone on below");
  parser.parse(2, global + 2, "", "-q command rest:...");
  const char *own[] = {"-f", "origin"};
  parser.continueNext(2);
  tolvex::Outcome outcome = parser.parse(2, own, "name", "-f");
  expect(outcome.status == tolvex::Status::Ok && parser.levelCount() == 3 &&
             parser.textsLevel() == 2 && parser.nodeAt(2) == nullptr,
         "a parse below adds a level of its own texts");
  expect(parser.present("-v") && parser.present("-q") && parser.present("-f") &&
             std::string(parser.value("command", 1)) == "add" &&
             std::string(parser.value("name", 1)) == "origin",
         "every level answers what it declares");
  const char *again[] = {"upstream"};
  parser.continueNext(2);
  parser.parse(1, again, "name", "-f");
  expect(parser.levelCount() == 3 && !parser.present("-f") &&
             std::string(parser.value("name", 1)) == "upstream",
         "the deepest level is replaced");
  struct Misplaced {
    const char *typed;
    std::string error;
  };
  for (const Misplaced &m : std::vector<Misplaced>{
           {"-q", "Error: unknown option '-q'\n'-q' belongs before the command"},
           {"--version", "Error: unknown option '--version'\n'--version' belongs before the command"},
           {"-x", "Error: unknown option '-x'"}}) {
    const char *args[] = {m.typed};
    parser.continueNext(2);
    parser.parse(1, args, "", "-f");
    expect(!parser.ready() && parser.errorLine() == m.error, parser.errorLine());
    // A failed parse has nothing to go on below.
    parser.answerVersionOnce();
    parser.parse(2, global, "", "-v command rest:...");
    parser.continueNext(1);
    parser.parse(2, global + 2, "", "-q command rest:...");
  }
  parser.continueNext(5);
  expect(parser.keptByNext() == 0, "a parse of fewer levels than kept starts anew");
}

}  // namespace

int main() {
  checkCases();
  checkArmedOnce();
  checkContinued();
  std::printf("%d passed, %d failed\n", passed, failed);
  return failed == 0 ? 0 : 1;
}
