#include "parser.h"

#include <cstring>
#include <initializer_list>

#include "tokenizer.h"

namespace tolvex {

namespace {

const char kOutOfMemory[] = "Error: out of memory";
const char kHelpOption[] = "-h";
const char kLongHelpOption[] = "--help";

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

// One pass over the command line, left to right. The first help request or
// error met stops it; what can only be missed at the end is checked last.
class CommandLineReader {
 public:
  CommandLineReader(const Specification &specification, ResultStore &store,
                    std::string &errorLine) noexcept
      : spec_(specification), store_(store), errorLine_(errorLine) {}

  Status read();

 private:
  Status readLongOption(const Token &token);
  Status readShortCluster(std::string_view cluster);
  Status takeValues(EntryId entry, std::string_view typedName, const char *attached);
  void takeOperand(std::string_view argument);
  Status checkNothingMissing();
  Status checkOperands();

  Status reject(std::initializer_list<std::string_view> parts);
  Status rejectUnknown(std::string_view typedName);
  Status rejectTooFewValues(std::string_view typedName, const Arity &arity);

  bool hasNext() const noexcept { return next_ < store_.argumentCount(); }
  std::string_view peek() const noexcept { return store_.argument(next_); }

  const Specification &spec_;
  ResultStore &store_;
  std::string &errorLine_;

  std::size_t next_ = 0;  // the next argument not yet read
  bool optionsEnded_ = false;
  std::size_t operandAt_ = 0;    // the operand (in fill order) now taking values
  std::size_t operandFill_ = 0;  // how many it has
  const char *firstUnexpected_ = nullptr;
};

Status CommandLineReader::read() {
  while (hasNext()) {
    std::string_view argument = store_.argument(next_++);
    if (optionsEnded_) {
      takeOperand(argument);
      continue;
    }
    Token token = classifyArgument(argument, spec_.negativeNumbersAreOptions());
    Status status = Status::Ok;
    switch (token.kind) {
      case ArgumentKind::Operand:
        takeOperand(argument);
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
  return checkNothingMissing();
}

Status CommandLineReader::readLongOption(const Token &token) {
  EntryId entry = spec_.find(token.name);
  if (entry == kNoEntry)
    return token.name == kLongHelpOption ? Status::Help : rejectUnknown(token.name);
  store_.markPresent(entry);
  if (spec_.entry(entry).arity.takesValues())
    return takeValues(entry, token.name, token.inlineValue);
  if (token.inlineValue)
    return reject({"option '", token.name, "' takes no value"});
  return Status::Ok;
}

// "-vofile": flags up to the first option that takes values, which gets
// the rest of the cluster as its first value.
Status CommandLineReader::readShortCluster(std::string_view cluster) {
  for (std::size_t at = 0; at < cluster.size();) {
    std::size_t length = characterLength(cluster, at);
    ShortName name(cluster.substr(at, length));
    at += length;
    EntryId entry = spec_.find(name.view());
    if (entry == kNoEntry)
      return name.view() == kHelpOption ? Status::Help : rejectUnknown(name.view());
    store_.markPresent(entry);
    if (spec_.entry(entry).arity.takesValues()) {
      const char *rest = at < cluster.size() ? cluster.data() + at : nullptr;
      return takeValues(entry, name.view(), rest);
    }
  }
  return Status::Ok;
}

// A fixed arity takes its arguments whatever they look like; an unbounded
// one stops at the first argument that looks like an option (or "--").
Status CommandLineReader::takeValues(EntryId entry, std::string_view typedName,
                                     const char *attached) {
  const Arity &arity = spec_.entry(entry).arity;
  std::size_t taken = 0;
  if (attached) {
    store_.addValue(entry, attached);
    ++taken;
  }
  std::size_t least = static_cast<std::size_t>(arity.least);
  if (!arity.unbounded) {
    if (store_.argumentCount() - next_ < least - taken)
      return rejectTooFewValues(typedName, arity);
    for (; taken < least; ++taken) store_.addValue(entry, store_.argument(next_++).data());
    return Status::Ok;
  }
  for (; hasNext() && !looksLikeOption(peek(), spec_.negativeNumbersAreOptions()); ++taken)
    store_.addValue(entry, store_.argument(next_++).data());
  return taken < least ? rejectTooFewValues(typedName, arity) : Status::Ok;
}

// Operands fill in declared order; each takes its arity before the next
// starts, and an unbounded last one takes all the rest.
void CommandLineReader::takeOperand(std::string_view argument) {
  const std::vector<EntryId> &operands = spec_.operands();
  if (operandAt_ == operands.size()) {
    if (!firstUnexpected_) firstUnexpected_ = argument.data();
    return;
  }
  EntryId entry = operands[operandAt_];
  store_.addValue(entry, argument.data());
  store_.markPresent(entry);
  const Arity &arity = spec_.entry(entry).arity;
  if (!arity.unbounded && ++operandFill_ == static_cast<std::size_t>(arity.least)) {
    ++operandAt_;
    operandFill_ = 0;
  } else if (arity.unbounded) {
    ++operandFill_;
  }
}

Status CommandLineReader::checkNothingMissing() {
  for (EntryId id = 0; id < spec_.entryCount(); ++id) {
    const Entry &entry = spec_.entry(id);
    if (entry.required && !entry.operand && !store_.present(id))
      return reject({"missing required option '", entry.firstName, "'"});
  }
  Status status = checkOperands();
  if (status != Status::Ok) return status;
  if (firstUnexpected_) return reject({"unexpected argument '", firstUnexpected_, "'"});
  return Status::Ok;
}

// Only the operand still filling can fall short: the ones before it are
// full and the ones after it are empty, and optional if it is.
Status CommandLineReader::checkOperands() {
  const std::vector<EntryId> &operands = spec_.operands();
  if (operandAt_ == operands.size()) return Status::Ok;
  const Entry &entry = spec_.entry(operands[operandAt_]);
  bool shortOfArity = operandFill_ < static_cast<std::size_t>(entry.arity.least);
  if (shortOfArity && (entry.required || operandFill_ > 0))
    return reject({"missing argument '", entry.firstName, "'"});
  return Status::Ok;
}

Status CommandLineReader::reject(std::initializer_list<std::string_view> parts) {
  errorLine_.assign("Error: ");
  for (std::string_view part : parts) errorLine_.append(part);
  return Status::Usage;
}

Status CommandLineReader::rejectUnknown(std::string_view typedName) {
  return reject({"unknown option '", typedName, "'"});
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
  ready_ = false;
  try {
    return parseOrThrow(argc, argv, required, optional);
  } catch (...) {
    // Nothing in here throws but the allocators.
    return Outcome{Status::NoMemory, kOutOfMemory, false};
  }
}

Outcome Parser::parseOrThrow(int argc, const char *const *argv, const char *required,
                             const char *optional) {
  std::string_view malformed;
  if (!specification_.read(required, optional, malformed)) {
    errorLine_.assign("Error: invalid argument specification: ").append(malformed);
    return fail(Status::BadSpecification, false);
  }
  store_.reset(argc, argv, specification_.entryCount());
  Status status = CommandLineReader(specification_, store_, errorLine_).read();
  if (status != Status::Ok) return fail(status, true);
  store_.seal();
  ready_ = true;
  return Outcome{};
}

Outcome Parser::fail(Status status, bool showUsage) const noexcept {
  return Outcome{status, status == Status::Help ? "" : errorLine_.c_str(), showUsage};
}

const char *Parser::value(std::string_view name, int position) const noexcept {
  if (!ready_) return nullptr;
  EntryId entry = specification_.find(name);
  return entry == kNoEntry ? nullptr : store_.value(entry, position);
}

bool Parser::present(std::string_view name) const noexcept {
  if (!ready_) return false;
  EntryId entry = specification_.find(name);
  return entry != kNoEntry && store_.present(entry);
}

}  // namespace tolvex
