#include "parser.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "suggest.h"
#include "tokenizer.h"
#include "utf8.h"
#include "usage_line.h"

namespace tolvex {

namespace {

const char kOutOfMemory[] = "Error: out of memory";
const char kHelpOption[] = "-h";
const char kLongHelpOption[] = "--help";
const char kVersionOption[] = "--version";
const char kShortVersionOption[] = "-V";

// Every name of an entry in declared order, "-c/--column", as a message
// about an option the user left out names it: any of them would have done.
// A pair by its positive form.
std::string allNames(const Entry &entry) {
  std::string_view written = namesOf(entry);
  std::string names;
  for (std::size_t start = 0; start <= written.size();) {
    std::size_t bar = std::min(written.find('|', start), written.size());
    std::string_view name = written.substr(start, bar - start);
    if (!names.empty()) names += '/';
    if (name.substr(0, 7) == "--[no-]") {
      names += "--";
      name.remove_prefix(7);
    }
    names.append(name);
    start = bar + 1;
  }
  return names;
}

// A short option as its lookup key: '-' then one character of a cluster.
class ShortName {
 public:
  explicit ShortName(std::string_view character) noexcept
      : length_(1 + character.size()) {
    text_[0] = '-';
    std::memcpy(text_ + 1, character.data(), character.size());
  }
  std::string_view view() const noexcept { return std::string_view(text_, length_); }

 private:
  char text_[5];  // a UTF-8 character takes at most 4 bytes
  std::size_t length_;
};

// A level above the one being read, whose options its user may have typed
// after the command word.
struct LevelAbove {
  const Specification *specification;
  bool answersVersion;
};

// One pass over the command line, left to right. The first help request or
// error met stops it; what can only be missed at the end is checked last.
class CommandLineReader {
 public:
  // `above`: the levels of a tool above this one, whose options a user may
  // have typed after their command word.
  CommandLineReader(const Specification &specification, ResultStore &store,
                    std::string &errorLine, bool answerVersion, HelpTopic &topic,
                    const std::vector<LevelAbove> *above = nullptr) noexcept
      : spec_(specification),
        store_(store),
        errorLine_(errorLine),
        answerVersion_(answerVersion),
        topic_(topic),
        above_(above) {
    findUnboundedOperand();
  }

  Status read();

 private:
  Status readLongOption(const Token &token);
  Status readShortCluster(std::string_view cluster);
  Token severalLetterOption(std::string_view cluster) const noexcept;
  Status takeValues(EntryId entry, std::string_view typedName, const char *attached,
                    std::uint32_t typed);
  bool namesDeclaredOption(std::string_view argument) const noexcept;
  void takeOperand(const char *argument);
  bool remainderOpen() const noexcept;
  void takeRemainder(const char *first);
  void findUnboundedOperand() noexcept;
  void distributeHeldOperands();
  std::size_t neededAfter(std::size_t at, bool requiredOnly) const noexcept;
  Status checkNothingMissing();
  Status checkOperands();

  Status askedFor(HelpTopic topic) noexcept;
  Status reject(std::initializer_list<std::string_view> parts);
  Status rejectUnknown(std::string_view typedName);
  Status rejectUnknownInCluster(std::string_view cluster, std::string_view letter);
  Status rejectTooFewValues(std::string_view typedName, const Arity &arity);

  bool hasNext() const noexcept { return next_ < store_.argumentCount(); }
  std::string_view peek() const noexcept { return store_.argument(next_); }

  const Specification &spec_;
  ResultStore &store_;
  std::string &errorLine_;
  bool answerVersion_;
  HelpTopic &topic_;
  const std::vector<LevelAbove> *above_;

  std::size_t next_ = 0;  // the next argument not yet read
  bool optionsEnded_ = false;
  std::size_t operandAt_ = 0;    // the operand (in fill order) now taking values
  std::size_t operandFill_ = 0;  // how many it has
  const char *firstUnexpected_ = nullptr;
  // An unbounded operand followed by operands of fixed arity ("src:+ dest"),
  // or a "?" operand ("src:? dest"), cannot know its share until the end:
  // its arguments, and those of the operands after it, wait here.
  std::size_t heldFrom_ = kNoEntry;  // its place in fill order, if any
  std::vector<const char *> held_;
};

// The first operand whose share depends on how many words come: a "?" one,
// or an unbounded one with operands after it.
void CommandLineReader::findUnboundedOperand() noexcept {
  const std::vector<EntryId> &operands = spec_.operands();
  for (std::size_t at = 0; at < operands.size(); ++at) {
    const Arity &arity = spec_.entry(operands[at]).arity;
    if (arity.attachedOnly || (arity.unbounded && at + 1 < operands.size())) {
      heldFrom_ = at;
      return;
    }
  }
}

Status CommandLineReader::read() {
  while (hasNext()) {
    if (remainderOpen()) {
      takeRemainder(store_.argument(next_++).data());
      break;
    }
    std::string_view argument = store_.argument(next_++);
    if (optionsEnded_) {
      takeOperand(argument.data());
      continue;
    }
    Token token = classifyArgument(argument, spec_.negativeNumbersAreOptions());
    Status status = Status::Ok;
    switch (token.kind) {
      case ArgumentKind::Operand:
        takeOperand(argument.data());
        break;
      case ArgumentKind::EndOfOptions:
        optionsEnded_ = true;
        break;
      case ArgumentKind::LongOption:
        status = readLongOption(token);
        break;
      case ArgumentKind::ShortCluster:
        status = readShortCluster(token.cluster);
        break;
    }
    if (status != Status::Ok) return status;
  }
  distributeHeldOperands();
  return checkNothingMissing();
}

Status CommandLineReader::readLongOption(const Token &token) {
  NameMatch match = spec_.match(token.name);
  if (match.entry == kNoEntry) {
    if (token.name == kLongHelpOption) return askedFor(HelpTopic::Help);
    if (answerVersion_ && token.name == kVersionOption) return askedFor(HelpTopic::Version);
    return rejectUnknown(token.name);
  }
  EntryId entry = match.entry;
  store_.markPresent(entry, match.negated);
  std::uint32_t typed = store_.noteTypedName(token.name);
  store_.noteGivenAs(entry, typed);
  const Arity &arity = spec_.entry(entry).arity;
  if (!arity.takesValues() && !(token.inlineValue && arity.attachedOnly)) {
    if (token.inlineValue) return reject({"option '", token.name, "' takes no value"});
    return Status::Ok;
  }
  if (arity.takesValues()) return takeValues(entry, token.name, token.inlineValue, typed);
  store_.addValue(entry, token.inlineValue, typed);
  return Status::Ok;
}

// "-pc" or "-pc=1000" naming a declared single-dash name of several
// characters, read as a long option would be; otherwise an operand token.
Token CommandLineReader::severalLetterOption(std::string_view cluster) const noexcept {
  Token token;
  if (!spec_.declaresSeveralLetterShorts()) return token;
  // The cluster is the argument after its '-', which is just before it.
  std::string_view word(cluster.data() - 1, cluster.size() + 1);
  std::size_t equals = word.find('=');
  std::string_view name = word.substr(0, equals);
  if (name.size() < 3 || characterLength(name, 1) == name.size() - 1 ||
      spec_.find(name) == kNoEntry)
    return token;
  token.kind = ArgumentKind::LongOption;
  token.name = name;
  if (equals != std::string_view::npos) token.inlineValue = word.data() + equals + 1;
  return token;
}

// "-vofile": flags up to the first option that takes values, which gets
// the rest of the cluster as its first value; an '=' right after that
// option only separates ("-o=file", "-vo=file"), as after a long name. A
// declared name of several characters ("-pc") is matched whole first.
Status CommandLineReader::readShortCluster(std::string_view cluster) {
  Token whole = severalLetterOption(cluster);
  if (whole.kind == ArgumentKind::LongOption) return readLongOption(whole);
  for (std::size_t at = 0; at < cluster.size();) {
    std::size_t length = characterLength(cluster, at);
    ShortName name(cluster.substr(at, length));
    at += length;
    EntryId entry = spec_.find(name.view());
    if (entry == kNoEntry) {
      if (name.view() == kHelpOption) return askedFor(HelpTopic::Help);
      // The short form of the built-in --version, so not when the script
      // has a --version of its own.
      if (answerVersion_ && name.view() == kShortVersionOption &&
          spec_.find(kVersionOption) == kNoEntry)
        return askedFor(HelpTopic::Version);
      return rejectUnknownInCluster(cluster, name.view());
    }
    store_.markPresent(entry);
    std::uint32_t typed = store_.noteTypedName(name.view());
    store_.noteGivenAs(entry, typed);
    const Arity &arity = spec_.entry(entry).arity;
    bool equals = at < cluster.size() && cluster[at] == '=';
    if (equals) ++at;
    const char *rest = at < cluster.size() || equals ? cluster.data() + at : nullptr;
    if (arity.takesValues()) return takeValues(entry, name.view(), rest, typed);
    if (arity.attachedOnly && rest) {
      store_.addValue(entry, rest, typed);
      return Status::Ok;
    }
    if (equals) return reject({"option '", name.view(), "' takes no value"});
  }
  return Status::Ok;
}

// True when the parser would read `argument` as options the script
// declared: "--name", "--name=x", or a cluster whose letters are declared up
// to the first that takes a value. Such a word is never another option's
// value: "--out -v" most likely lost the file name, and writing to a file
// named "-v" would hide that. "--out=-v" still says it.
bool CommandLineReader::namesDeclaredOption(std::string_view argument) const noexcept {
  Token token = classifyArgument(argument, spec_.negativeNumbersAreOptions());
  if (token.kind == ArgumentKind::LongOption) return spec_.match(token.name).entry != kNoEntry;
  if (token.kind != ArgumentKind::ShortCluster) return false;
  std::string_view cluster = token.cluster;
  if (severalLetterOption(cluster).kind == ArgumentKind::LongOption) return true;
  for (std::size_t at = 0; at < cluster.size();) {
    std::size_t length = characterLength(cluster, at);
    EntryId entry = spec_.find(ShortName(cluster.substr(at, length)).view());
    if (entry == kNoEntry) return false;
    const Arity &arity = spec_.entry(entry).arity;
    if (arity.takesValues() || arity.attachedOnly) return true;
    at += length;
    // "-v=x" of a flag is refused as that flag's, as "--verbose=x" is.
    if (at < cluster.size() && cluster[at] == '=') return true;
  }
  return true;
}

// A fixed arity takes its arguments whatever they look like, unless one
// names a declared option; an unbounded one stops at the first argument
// that looks like an option (or "--").
Status CommandLineReader::takeValues(EntryId entry, std::string_view typedName,
                                     const char *attached, std::uint32_t typed) {
  const Arity &arity = spec_.entry(entry).arity;
  std::size_t taken = 0;
  if (attached) {
    store_.addValue(entry, attached, typed);
    ++taken;
  }
  std::size_t least = static_cast<std::size_t>(arity.least);
  if (!arity.unbounded) {
    if (store_.argumentCount() - next_ < least - taken)
      return rejectTooFewValues(typedName, arity);
    for (; taken < least; ++taken) {
      if (namesDeclaredOption(peek())) return rejectTooFewValues(typedName, arity);
      store_.addValue(entry, store_.argument(next_++).data(), typed);
    }
    return Status::Ok;
  }
  for (; hasNext() && !looksLikeOption(peek(), spec_.negativeNumbersAreOptions()); ++taken)
    store_.addValue(entry, store_.argument(next_++).data(), typed);
  return taken < least ? rejectTooFewValues(typedName, arity) : Status::Ok;
}

// Operands fill in declared order; each takes its arity before the next
// starts, and an unbounded one takes all the rest but what the operands
// after it need.
void CommandLineReader::takeOperand(const char *argument) {
  const std::vector<EntryId> &operands = spec_.operands();
  if (operandAt_ == heldFrom_) {
    held_.push_back(argument);
    return;
  }
  if (operandAt_ == operands.size()) {
    if (!firstUnexpected_) firstUnexpected_ = argument;
    return;
  }
  EntryId entry = operands[operandAt_];
  const Arity &arity = spec_.entry(entry).arity;
  if (arity.remainder) {
    takeRemainder(argument);
    return;
  }
  store_.addValue(entry, argument);
  store_.markPresent(entry);
  if (!arity.unbounded && ++operandFill_ == static_cast<std::size_t>(arity.least)) {
    ++operandAt_;
    operandFill_ = 0;
  } else if (arity.unbounded) {
    ++operandFill_;
  }
}

// A remainder starts at the first argument that is an operand, or at once
// when the operands before it are full: a command word's own options
// ("tool sub --flag") belong to the command, not to the tool.
bool CommandLineReader::remainderOpen() const noexcept {
  const std::vector<EntryId> &operands = spec_.operands();
  return operandAt_ > 0 && operandAt_ < operands.size() &&
         spec_.entry(operands[operandAt_]).arity.remainder;
}

void CommandLineReader::takeRemainder(const char *first) {
  EntryId entry = spec_.operands()[operandAt_];
  store_.addValue(entry, first);
  store_.markPresent(entry);
  while (hasNext()) {
    store_.addValue(entry, store_.argument(next_++).data());
    store_.markPresent(entry);
  }
}

// Values the operands after `at` cannot do without: those of every one
// (an unbounded operand leaves them room), or of the required ones alone
// (a "?" operand takes a word only when they still get theirs).
std::size_t CommandLineReader::neededAfter(std::size_t at, bool requiredOnly) const noexcept {
  const std::vector<EntryId> &operands = spec_.operands();
  std::size_t needed = 0;
  for (++at; at < operands.size(); ++at) {
    const Entry &entry = spec_.entry(operands[at]);
    if (!requiredOnly || entry.required)
      needed += static_cast<std::size_t>(entry.arity.least);
  }
  return needed;
}

// The held words, now that all are known, in declared order: a "?" operand
// gets one when the required operands after it still get theirs; an
// unbounded one all but what the operands after it need (none when there is
// not enough for them: they fill in order); a fixed one its arity.
void CommandLineReader::distributeHeldOperands() {
  if (heldFrom_ == kNoEntry) return;
  const std::vector<EntryId> &operands = spec_.operands();
  std::size_t next = 0;
  for (std::size_t at = heldFrom_; at < operands.size() && next < held_.size(); ++at) {
    const Arity &arity = spec_.entry(operands[at]).arity;
    std::size_t left = held_.size() - next;
    std::size_t share;
    if (arity.attachedOnly) {
      share = left > neededAfter(at, true) ? 1 : 0;
    } else if (arity.unbounded) {
      std::size_t needed = neededAfter(at, false);
      share = left > needed ? left - needed : 0;
    } else {
      share = std::min(left, static_cast<std::size_t>(arity.least));
    }
    for (; share > 0; --share, ++next) {
      store_.addValue(operands[at], held_[next]);
      store_.markPresent(operands[at]);
    }
  }
  if (next < held_.size() && !firstUnexpected_) firstUnexpected_ = held_[next];
  heldFrom_ = kNoEntry;
}

Status CommandLineReader::checkNothingMissing() {
  for (EntryId id = 0; id < spec_.entryCount(); ++id) {
    const Entry &entry = spec_.entry(id);
    if (entry.required && !entry.operand && !store_.present(id))
      return reject({"missing required option '", allNames(entry), "'"});
  }
  Status status = checkOperands();
  if (status != Status::Ok) return status;
  if (firstUnexpected_) return reject({"unexpected argument '", firstUnexpected_, "'"});
  return Status::Ok;
}

// An operand falls short when it has fewer values than its arity and is
// required or has some values (an optional one given in part).
Status CommandLineReader::checkOperands() {
  for (EntryId id : spec_.operands()) {
    const Entry &entry = spec_.entry(id);
    std::size_t fill = store_.occurrences(id);
    if (fill < static_cast<std::size_t>(entry.arity.least) && (entry.required || fill > 0))
      return reject({"missing argument '", entry.firstName, "'"});
  }
  return Status::Ok;
}

Status CommandLineReader::askedFor(HelpTopic topic) noexcept {
  topic_ = topic;
  return Status::Help;
}

Status CommandLineReader::reject(std::initializer_list<std::string_view> parts) {
  errorLine_.assign("Error: ");
  for (std::string_view part : parts) errorLine_.append(part);
  return Status::Usage;
}

Status CommandLineReader::rejectUnknown(std::string_view typedName) {
  reject({"unknown option '", typedName, "'"});
  if (above_)
    for (const LevelAbove &level : *above_)
      if (levelAnswers(*level.specification, level.answersVersion, typedName)) {
        errorLine_.append("\n'").append(typedName).append("' belongs before the command");
        break;
      }
  std::vector<std::string_view> builtIn;
  if (spec_.find(kLongHelpOption) == kNoEntry) builtIn.push_back(kLongHelpOption);
  if (answerVersion_ && spec_.find(kVersionOption) == kNoEntry)
    builtIn.push_back(kVersionOption);
  std::string suggestion = didYouMean(suggestNames(spec_, typedName, builtIn));
  if (!suggestion.empty()) errorLine_.append("\n").append(suggestion);
  return Status::Usage;
}

// "-pd" beside "-pc" and "-pm": the word was most likely one of those
// names mistyped, not a cluster of letters; it is reported whole, with
// them. Any other cluster is reported by its unknown letter ("-q" of "-vq").
Status CommandLineReader::rejectUnknownInCluster(std::string_view cluster,
                                                 std::string_view letter) {
  if (spec_.declaresSeveralLetterShorts()) {
    std::string_view word(cluster.data() - 1, cluster.size() + 1);
    word = word.substr(0, word.find('='));
    std::vector<std::string> near;
    for (std::string &name : suggestNames(spec_, word))
      if (name[1] != '-' && characterLength(name, 1) != name.size() - 1)
        near.push_back(std::move(name));
    if (!near.empty()) {
      reject({"unknown option '", word, "'"});
      errorLine_.append("\n").append(didYouMean(near));
      return Status::Usage;
    }
  }
  return rejectUnknown(letter);
}

Status CommandLineReader::rejectTooFewValues(std::string_view typedName,
                                             const Arity &arity) {
  std::string count = std::to_string(arity.least);
  return reject({"option '", typedName, "' needs ", arity.unbounded ? "at least " : "",
                 count, arity.least == 1 ? " value" : " values"});
}

}  // namespace

Outcome Parser::parse(int argc, const char *const *argv, const char *required,
                      const char *optional) noexcept {
  std::size_t kept = keptByNext();
  bool continuing = kept > 0;
  continueAfter_ = 0;
  ready_ = false;
  helpTopic_ = HelpTopic::None;
  errorLine_.clear();
  answeringVersion_ = answerVersion_;
  answerVersion_ = false;
  if (continuing) {
    armedTool_.reset();
    commandLevels_.resize(kept - 1);
    if (commandPath_.size() > kept - 1) commandPath_.resize(kept - 1);
  } else {
    tool_ = std::move(armedTool_);
    armedTool_.reset();
    commandLevels_.clear();
    commandPath_.clear();
    textsLevel_ = 0;
    topAnswersVersion_ = answeringVersion_;
  }
  try {
    return continuing ? continueOrThrow(argc, argv, required, optional)
                      : parseOrThrow(argc, argv, required, optional);
  } catch (...) {
    // Nothing in here throws but the allocators.
    return Outcome{Status::NoMemory, kOutOfMemory, false};
  }
}

// The levels kept are sealed and stay as they are; only the new one is
// read, with every level above it as the place an option may belong.
Outcome Parser::continueOrThrow(int argc, const char *const *argv, const char *required,
                                const char *optional) {
  std::vector<LevelAbove> above;
  for (std::size_t at = 0; at < levelCount(); ++at)
    above.push_back({&specificationAt(at), levelAnswersVersion(at)});
  commandLevels_.push_back(std::make_unique<CommandLevel>());
  textsLevel_ = levelCount() - 1;
  CommandLevel &level = *commandLevels_.back();
  level.specification = std::make_unique<Specification>();
  level.answersVersion = answeringVersion_;
  std::string_view malformed;
  if (!level.specification->read(required, optional, malformed)) {
    errorLine_.assign("Error: invalid argument specification: ").append(malformed);
    return fail(Status::BadSpecification, false);
  }
  const Specification &own = *level.specification;
  level.store.reset(argc, argv, own.entryCount());
  Status status =
      CommandLineReader(own, level.store, errorLine_, answeringVersion_, helpTopic_, &above)
          .read();
  if (status != Status::Ok) return fail(status, true);
  level.store.seal();
  ready_ = true;
  return Outcome{};
}

Outcome Parser::parseOrThrow(int argc, const char *const *argv, const char *required,
                             const char *optional) {
  std::string_view malformed;
  if (!specification_.read(required, optional, malformed)) {
    errorLine_.assign("Error: invalid argument specification: ").append(malformed);
    return fail(Status::BadSpecification, false);
  }
  // A tool's commands go with the tool's own texts only.
  if (tool_ && (tool_->declarations().required() != (required ? required : "") ||
                tool_->declarations().optional() != (optional ? optional : "")))
    tool_.reset();
  store_.reset(argc, argv, specification_.entryCount());
  Status status = CommandLineReader(specification_, store_, errorLine_, answeringVersion_,
                                    helpTopic_).read();
  if (status != Status::Ok) return fail(status, true);
  store_.seal();
  if (tool_) {
    status = readCommands();
    if (status != Status::Ok) return fail(status, true);
  }
  ready_ = true;
  return Outcome{};
}

namespace {

// "help", "help -h" and "help help" are about the level itself.
bool asksForItsOwnHelp(const std::vector<const char *> &rest) {
  if (rest.empty()) return true;
  std::string_view first = rest.front();
  return first == kHelpOption || first == kLongHelpOption || first == "help";
}

}  // namespace

// The command word of each level that has commands chooses the level
// below, which reads the arguments after the word. A level's own options
// come before its word, so a level is read whole before the next starts.
Status Parser::readCommands() {
  const CommandNode *node = tool_.get();
  // A version option the script declares itself answers before the command
  // word is asked for, as the built-in one does.
  if (node->declarations().answersVersion()) {
    EntryId own = specification_.find(kVersionOption);
    if (own != kNoEntry && store_.present(own)) {
      helpTopic_ = HelpTopic::Version;
      return Status::Help;
    }
  }
  std::vector<LevelAbove> above;
  const Specification *specification = &specification_;
  const ResultStore *store = &store_;
  static const char kHelpWord[] = "help";
  while (node->hasCommands()) {
    above.push_back({&node->declarations().specification(),
                     node->declarations().answersVersion()});
    EntryId wordEntry = specification->find(kCommandWord);
    EntryId restEntry = specification->find(kCommandArguments);
    const char *word = wordEntry == kNoEntry ? nullptr : store->value(wordEntry, 1);
    if (!word) {
      errorLine_.assign("Error: missing command");
      return Status::Usage;
    }
    std::vector<const char *> rest;
    if (restEntry != kNoEntry)
      for (std::size_t at = 1; at <= store->valueCount(restEntry); ++at)
        rest.push_back(store->value(restEntry, static_cast<int>(at)));
    std::string_view chosen = word;
    const CommandNode *next = node->child(chosen);
    if (!next && chosen == kHelpWord) {
      if (asksForItsOwnHelp(rest)) {
        helpTopic_ = HelpTopic::Help;
        return Status::Help;
      }
      // "help remote add" is "remote help add"; "help log" is "log --help".
      chosen = rest.front();
      next = node->child(chosen);
      if (next && rest.size() > 1 && next->hasCommands())
        rest.front() = kHelpWord;
      else
        rest.assign(1, kLongHelpOption);
    }
    if (!next) return rejectCommand(*node, chosen);
    commandPath_.emplace_back(chosen);
    commandLevels_.push_back(std::make_unique<CommandLevel>());
    CommandLevel &level = *commandLevels_.back();
    level.node = next;
    const Specification &own = next->declarations().specification();
    level.store.reset(static_cast<int>(rest.size()), rest.data(), own.entryCount());
    Status status =
        CommandLineReader(own, level.store, errorLine_, false, helpTopic_, &above).read();
    if (status != Status::Ok) return status;
    level.store.seal();
    node = next;
    specification = &own;
    store = &level.store;
  }
  return Status::Ok;
}

Status Parser::rejectCommand(const CommandNode &level, std::string_view word) {
  errorLine_.assign("Error: unknown command '").append(word).append("'");
  std::vector<std::string> words = level.words();
  if (!level.child("help")) words.emplace_back("help");
  std::string suggestion = didYouMean(suggestWords(word, words));
  if (!suggestion.empty()) errorLine_.append("\n").append(suggestion);
  return Status::Usage;
}

const Specification &Parser::specificationAt(std::size_t level) const noexcept {
  if (level == 0) return specification_;
  const CommandLevel &command = *commandLevels_[level - 1];
  return command.node ? command.node->declarations().specification() : *command.specification;
}

bool Parser::levelAnswersVersion(std::size_t level) const noexcept {
  const CommandNode *node = nodeAt(level);
  if (node) return node->declarations().answersVersion();
  return level == 0 ? topAnswersVersion_ : commandLevels_[level - 1]->answersVersion;
}

const ResultStore &Parser::storeAt(std::size_t level) const noexcept {
  return level == 0 ? store_ : commandLevels_[level - 1]->store;
}

const CommandNode *Parser::nodeAt(std::size_t level) const noexcept {
  return level == 0 ? tool_.get() : commandLevels_[level - 1]->node;
}

std::pair<std::size_t, NameMatch> Parser::locate(std::string_view name) const noexcept {
  for (std::size_t level = commandLevels_.size(); level > 0; --level) {
    NameMatch match = specificationAt(level).match(name);
    if (match.entry != kNoEntry) return {level, match};
  }
  return {0, specification_.match(name)};
}

Outcome Parser::fail(Status status, bool showUsage) const noexcept {
  return Outcome{status, status == Status::Help ? "" : errorLine_.c_str(), showUsage};
}

const char *Parser::value(std::string_view name, int position) const noexcept {
  if (!ready_) return nullptr;
  auto [level, match] = locate(name);
  return match.entry == kNoEntry ? nullptr : storeAt(level).value(match.entry, position);
}

bool Parser::present(std::string_view name) const noexcept {
  if (!ready_) return false;
  auto [level, match] = locate(name);
  return match.entry != kNoEntry && storeAt(level).present(match.entry);
}

}  // namespace tolvex
