// The declaration model on its own: a table of declarations, each either
// refused with the message a script author sees or read into the entries
// that every reader of the model then relies on.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "model.h"

using tolvex::DeclarationError;
using tolvex::DeclarationInput;
using tolvex::DefaultInput;
using tolvex::Model;
using tolvex::ValueType;

namespace {

// Builds an integer default with one entry in `texts`, `shown` and `missing` for each string
// given: integers({"1", "2"}) has two of each, and none is marked missing.
DefaultInput integers(std::vector<std::string> texts) {
  DefaultInput value;
  value.type = ValueType::Integer;
  value.shown = texts;
  // The size is read before `texts` is moved from below. After the move the vector may be empty,
  // and `missing` would then no longer have one flag for each value.
  value.missing.assign(texts.size(), false);
  value.texts = std::move(texts);
  value.description = "an integer vector";
  return value;
}

DefaultInput logical(bool x) {
  DefaultInput value;
  value.type = ValueType::Logical;
  // The assignment runs from the right, so the one-element list goes into `shown` first and is
  // then copied into `texts`. Both hold the same unquoted word.
  value.texts = value.shown = {x ? "TRUE" : "FALSE"};
  value.missing = {false};
  value.description = "a logical vector";
  return value;
}

DefaultInput text(std::string x) {
  DefaultInput value;
  value.type = ValueType::Text;
  // The quoted form is made while `x` still has its contents, because the next line moves them
  // out. For text("a"), `shown` holds the letter inside double quotes and `texts` holds the bare
  // letter.
  value.shown = {"\"" + x + "\""};
  value.texts = {std::move(x)};
  value.missing = {false};
  value.description = "a character vector";
  return value;
}

// A single value flagged as missing. It carries a type but no usable value, which lets a case
// check that the type alone is taken from it.
DefaultInput missingDouble() {
  DefaultInput value;
  value.type = ValueType::Double;
  value.texts = {""};
  value.shown = {"NA"};
  value.missing = {true};
  return value;
}

// Sets only the texts. A case that needs the choices to carry a type of their own sets `type` on
// the result afterwards.
tolvex::ChoicesInput choices(std::vector<std::string> texts) {
  tolvex::ChoicesInput allowed;
  allowed.texts = std::move(texts);
  return allowed;
}

// Fills in a range with its written bounds. The type defaults to double; a case passes
// ValueType::Integer when the range itself has to make the entry an integer.
tolvex::RangeInput range(double low, double high, ValueType type = ValueType::Double) {
  tolvex::RangeInput bounds;
  bounds.type = type;
  bounds.low = low;
  bounds.high = high;
  // Order decides usability here: range(2, 1) is marked unusable, while equal bounds still pass.
  bounds.usable = low <= high;
  // The cast drops any fraction, so 0.5 would be written as 0. Use this helper only with whole,
  // finite bounds that fit in a long long, as the table does.
  bounds.lowShown = std::to_string(static_cast<long long>(low));
  bounds.highShown = std::to_string(static_cast<long long>(high));
  return bounds;
}

// Supplies the part shared by all the cases, the two declaration texts and a program name. The
// other fields stay as DeclarationInput sets them until a case's `edit` changes them.
DeclarationInput texts(std::string required, std::string optional) {
  DeclarationInput input;
  input.required = std::move(required);
  input.optional = std::move(optional);
  input.prog = "tool";
  return input;
}

using Edit = std::function<void(DeclarationInput &)>;
using Expectation = std::function<bool(const Model &)>;

// One row of the table. A row with a refusal leaves `holds` empty, since main calls it only when
// the model was built. A row without a refusal must provide `holds`, because calling an empty
// std::function throws std::bad_function_call, which main does not catch.
struct Case {
  const char *title;
  const char *required;
  const char *optional;
  // May be empty when the texts alone make the case; main tests it before the call.
  Edit edit;
  std::string refusal;  // empty: the model must be read, and `holds` true
  Expectation holds;
};

// Looks an entry up by one of its names and passes the id straight on without a check, so a case
// must ask for a name that it declares. The reference belongs to the model and must not outlive
// it.
const tolvex::DeclaredEntry &entryNamed(const Model &model, const char *name) {
  return model.entry(model.find(name));
}

// The table is built on the first call and kept for the life of the program, so the returned
// reference stays valid. A new case is only a new row, since main takes the count from the loop.
const std::vector<Case> &cases() {
  static const std::vector<Case> table = {
      // Keys resolve through any alias; each entry takes one key per kind.
      {"a key no entry has, with the nearest name", "", "--count:1",
       [](DeclarationInput &d) { d.defaults = {{"--cont", integers({"1"})}}; },
       "`defaults` names '--cont', which is not declared. Did you mean '--count'?", {}},
      {"an empty key", "", "-n:1",
       [](DeclarationInput &d) { d.help = {{"", "what"}}; },
       "`help` names '', which is not declared", {}},
      {"one entry through two aliases", "", "-m|--method:1",
       [](DeclarationInput &d) {
         // The two lists differ, yet the expected message is about the keys: both aliases lead to
         // the same entry, which may be given choices once.
         d.choices = {{"-m", choices({"a"})}, {"--method", choices({"a", "b"})}};
       },
       "`choices` names one entry twice: '-m' and '--method'", {}},
      {"a pair through both of its forms", "", "--[no-]color",
       [](DeclarationInput &d) { d.defaults = {{"--color", logical(true)},
                                               {"--no-color", logical(false)}}; },
       "`defaults` names one entry twice: '--color' and '--no-color'", {}},
      {"an exclusive group naming one entry twice", "", "-v|--verbose -q",
       [](DeclarationInput &d) { d.exclusive = {{"-v", "--verbose"}}; },
       "`exclusive` names one entry twice: '-v' and '--verbose'", {}},

      // Defaults.
      {"a flag's default must be a logical", "", "-v",
       [](DeclarationInput &d) { d.defaults = {{"-v", integers({"1"})}}; },
       "the default of '-v' must be TRUE or FALSE: it takes no value", {}},
      {"one value for an entry of one", "", "-n:1",
       [](DeclarationInput &d) { d.defaults = {{"-n", integers({"1", "2"})}}; },
       "the default of '-n' must be one integer, double, character or logical value, "
       "not an integer vector",
       {}},
      {"several values for an entry of several", "", "-n:+",
       [](DeclarationInput &d) { d.defaults = {{"-n", integers({"1", "2"})}}; }, "",
       [](const Model &m) {
         const auto &e = entryNamed(m, "-n");
         // Checks the inferred type together with the number of values, so a default cut down to
         // its first value would fail.
         return e.typed && e.type == ValueType::Integer && e.defaultValue &&
                e.defaultValue->texts.size() == 2;
       }},
      {"a --no- key gives the pair its opposite", "", "--[no-]color",
       [](DeclarationInput &d) { d.defaults = {{"--no-color", logical(true)}}; }, "",
       [](const Model &m) {
         const auto &e = entryNamed(m, "--color");
         // TRUE was given for --no-color, so the entry reached through --color must hold FALSE.
         // Both `texts` and `shown` are checked, since turning only one of them round would leave
         // the value and its written form in disagreement.
         return e.defaultValue && e.defaultValue->texts[0] == "FALSE" &&
                e.defaultValue->shown[0] == "FALSE";
       }},
      {"a declared --no- option keeps its own default", "", "--no-cache",
       [](DeclarationInput &d) { d.defaults = {{"--no-cache", logical(true)}}; }, "",
       [](const Model &m) { return entryNamed(m, "--no-cache").defaultValue->texts[0] == "TRUE"; }},
      {"NA declares the type without a default", "", "--scale:1",
       [](DeclarationInput &d) { d.defaults = {{"--scale", missingDouble()}}; }, "",
       [](const Model &m) {
         const auto &e = entryNamed(m, "--scale");
         // All three parts matter: the type comes from the missing double, but no default value
         // may be kept from it.
         return e.typed && e.type == ValueType::Double && !e.defaultValue;
       }},

      // Ranges and choices.
      {"a range on a flag", "", "-v",
       [](DeclarationInput &d) { d.ranges = {{"-v", range(0, 1)}}; },
       "`range` names '-v', which takes no value", {}},
      {"a range upside down", "", "-n:1",
       [](DeclarationInput &d) { d.ranges = {{"-n", range(2, 1)}}; },
       "the range of '-n' must be two numbers, the lower one first", {}},
      {"a range on a text entry", "", "-n:1",
       [](DeclarationInput &d) {
         // The default makes the entry text, and that is what the range on the next line clashes
         // with. The range itself is well formed, so the refusal can only come from the type.
         d.defaults = {{"-n", text("a")}};
         d.ranges = {{"-n", range(0, 1)}};
       },
       "the range of '-n' needs a number, but its default is character", {}},
      {"a default outside its range", "", "-n:1",
       [](DeclarationInput &d) {
         // 5 lies above the upper bound of 3, while both declarations are valid taken separately.
         d.defaults = {{"-n", integers({"5"})}};
         d.ranges = {{"-n", range(0, 3)}};
       },
       "the default of '-n' is not between 0 and 3", {}},
      {"a range alone types the entry", "", "-n:1",
       [](DeclarationInput &d) { d.ranges = {{"-n", range(1, 9, ValueType::Integer)}}; }, "",
       [](const Model &m) {
         const auto &e = entryNamed(m, "-n");
         // No default is given, so the integer type can come only from the range. The text also
         // shows that the bounds survive as 1 and 9.
         return e.typed && e.type == ValueType::Integer && e.range &&
                e.range->text() == "between 1 and 9";
       }},
      {"choices on a flag", "", "-v",
       [](DeclarationInput &d) { d.choices = {{"-v", choices({"a"})}}; },
       "`choices` names '-v', which takes no value", {}},
      {"choices of an integer entry that are no integers", "", "-n:1",
       [](DeclarationInput &d) {
         d.defaults = {{"-n", integers({"1"})}};
         // 1 matches the default and reads as an integer, so 1.5 is what brings the refusal.
         d.choices = {{"-n", choices({"1", "1.5"})}};
       },
       "the choices of '-n' must be integer values", {}},
      {"a default among its choices as a value of its type", "", "-n:1",
       [](DeclarationInput &d) {
         d.defaults = {{"-n", integers({"1"})}};
         // Membership is judged by value and not by spelling: 01 reads as the integer 1 and so
         // covers the default 1. Both choices must still be there afterwards, hence the size of 2.
         d.choices = {{"-n", choices({"01", "2"})}};
       },
       "", [](const Model &m) { return entryNamed(m, "-n").choices->size() == 2; }},
      {"a default not among its choices", "", "-m:1",
       [](DeclarationInput &d) {
         d.defaults = {{"-m", text("slow")}};
         d.choices = {{"-m", choices({"fast", "exact"})}};
       },
       "the default of '-m' is not one of its choices", {}},

      // Variables.
      {"a variable with '=' in its name", "", "-n:1",
       [](DeclarationInput &d) { d.env = {{"-n", std::string("A=B")}}; },
       "the variable of '-n' must be a name without '=', not 'A=B'", {}},
      {"a variable for a required entry", "-n:1", "",
       [](DeclarationInput &d) { d.env = {{"-n", std::string("N")}}; },
       "`env` names '-n', which is required: declare it optional", {}},
      {"a variable for an entry of two values", "", "-p:2",
       [](DeclarationInput &d) { d.env = {{"-p", std::string("P")}}; },
       "`env` names '-p', which does not take one value", {}},
      {"variables listed in declared order", "", "-a:1 -b:1",
       [](DeclarationInput &d) {
         // The keys are given in the reverse of the declared order, so a list that merely followed
         // them would come out as 1, 0 and fail.
         d.env = {{"-b", std::string("B")}, {"-a", std::string("A")}};
       },
       "",
       [](const Model &m) {
         return m.fromEnvironment() == std::vector<tolvex::EntryId>{0, 1};
       }},

      // Declared types, counts and repeats; contradictions refused.
      {"a declared type without a default", "", "-n:1",
       [](DeclarationInput &d) { d.types = {{"-n", std::string("integer")}}; }, "",
       [](const Model &m) {
         // A declared type marks the entry as typed by itself, and must not bring a default into
         // being.
         return m.entry(0).typed && m.entry(0).type == ValueType::Integer &&
                !m.entry(0).defaultValue;
       }},
      {"a type R does not name", "", "-n:1",
       [](DeclarationInput &d) { d.types = {{"-n", std::string("int")}}; },
       "the type of '-n' must be \"character\", \"integer\", \"double\" or \"logical\", "
       "not 'int'", {}},
      {"a default of another type that reads as the declared one", "", "-n:1 -t:1",
       [](DeclarationInput &d) {
         d.types = {{"-n", std::string("logical")}, {"-t", std::string("character")}};
         // Both defaults arrive as integers and are converted to the declared types: 1 becomes the
         // logical TRUE, and 7 becomes the text 7.
         d.defaults = {{"-n", integers({"1"})}, {"-t", integers({"7"})}};
       }, "",
       [](const Model &m) {
         return m.entry(0).type == ValueType::Logical &&
                m.entry(0).defaultValue->texts == std::vector<std::string>{"TRUE"} &&
                m.entry(1).type == ValueType::Text &&
                m.entry(1).defaultValue->texts == std::vector<std::string>{"7"};
       }},
      {"a default that does not read as the declared type", "", "-n:1",
       [](DeclarationInput &d) {
         d.types = {{"-n", std::string("integer")}};
         // Unlike the integers of the case before, this word cannot be read as the declared type,
         // so it is refused and not converted.
         d.defaults = {{"-n", text("many")}};
       },
       "the default of '-n' must be integer, as its type", {}},
      {"a flag typed other than logical", "", "-v",
       [](DeclarationInput &d) { d.types = {{"-v", std::string("double")}}; },
       "the type of '-v' must be \"logical\": it takes no value", {}},
      {"choices of a type type an entry that has none", "", "-k:1 -m:1 -n:1",
       [](DeclarationInput &d) {
         tolvex::ChoicesInput numbers = choices({"1", "2", "3"});
         numbers.type = ValueType::Integer;
         tolvex::ChoicesInput words = choices({"a"});
         words.type = ValueType::Text;
         // Three outcomes in one case: integer choices type -k, text choices leave -m untyped, and
         // -n keeps the type of its text default although its choices are integers.
         d.choices = {{"-k", numbers}, {"-m", words}, {"-n", numbers}};
         d.defaults = {{"-n", text("2")}};
       }, "",
       [](const Model &m) {
         // Entries 0, 1 and 2 are -k, -m and -n, in the order of the optional text and not of the
         // keys.
         return m.entry(0).typed && m.entry(0).type == ValueType::Integer &&
                !m.entry(1).typed && m.entry(2).type == ValueType::Text;
       }},
      {"a counted flag is an integer, its default a whole number", "", "-v -w",
       [](DeclarationInput &d) {
         d.counted = {{"-v", true}, {"-w", true}};
         // Only -w gets a default, so -v shows that counting alone is enough to make a flag an
         // integer.
         d.defaults = {{"-w", integers({"2"})}};
       }, "",
       [](const Model &m) {
         return m.entry(0).counted && m.entry(0).type == ValueType::Integer &&
                m.entry(1).defaultValue->texts == std::vector<std::string>{"2"};
       }},
      {"a count of an option that takes a value", "", "-n:1",
       [](DeclarationInput &d) { d.counted = {{"-n", true}}; },
       "`count` names '-n', which takes a value: only a flag counts how often it is given",
       {}},
      {"a count of a pair", "", "--[no-]color",
       [](DeclarationInput &d) { d.counted = {{"--color", true}}; },
       "`count` names '--color', which is a --[no-] pair: only a flag counts how often it "
       "is given", {}},
      {"a counted flag with TRUE for a default", "", "-v",
       [](DeclarationInput &d) {
         d.counted = {{"-v", true}};
         // TRUE is what an ordinary flag accepts; once the flag is counted, the same value is
         // refused.
         d.defaults = {{"-v", logical(true)}};
       },
       "the default of '-v' must be one whole number: it counts how often it is given", {}},
      {"a counted flag with a variable", "", "-v",
       [](DeclarationInput &d) {
         d.counted = {{"-v", true}};
         d.env = {{"-v", std::string("V")}};
       },
       "`env` names '-v', which counts how often it is given", {}},
      {"a repeated option keeps several defaults", "", "--tag:1",
       [](DeclarationInput &d) {
         d.multiple = {{"--tag", true}};
         // The next case gives the same two values without `multiple` and is refused, so the pair
         // of cases pins down that `multiple` is what permits several defaults here.
         d.defaults = {{"--tag", integers({"1", "2"})}};
       }, "",
       [](const Model &m) {
         return m.entry(0).multiple && m.entry(0).defaultValue->texts.size() == 2;
       }},
      {"several defaults of an option not declared multiple", "", "--tag:1",
       [](DeclarationInput &d) { d.defaults = {{"--tag", integers({"1", "2"})}}; },
       "the default of '--tag' must be one integer, double, character or logical value, "
       "not an integer vector", {}},
      {"multiple for an option of two values", "", "-p:2",
       [](DeclarationInput &d) { d.multiple = {{"-p", true}}; },
       "`multiple` names '-p', which does not take exactly one value each time it is given",
       {}},
      {"multiple for an operand", "file", "",
       [](DeclarationInput &d) { d.multiple = {{"file", true}}; },
       "`multiple` names 'file', an operand: one that takes several words is written "
       "'file:+'", {}},
      {"a default on a required option", "-o:1", "",
       [](DeclarationInput &d) { d.defaults = {{"-o", text("x")}}; },
       "the default of '-o' is never used: '-o' is required; declare it optional", {}},
      {"a default on a required operand", "file", "",
       [](DeclarationInput &d) { d.defaults = {{"file", text("x")}}; },
       "the default of 'file' is never used: 'file' is required; declare it optional", {}},
      {"a type alone on a required operand", "file", "",
       [](DeclarationInput &d) { d.defaults = {{"file", missingDouble()}}; }, "",
       [](const Model &m) { return m.entry(0).type == ValueType::Double; }},
      {"an empty placeholder", "", "-o:1",
       [](DeclarationInput &d) { d.metavar = {{"-o", std::string("")}}; },
       "the placeholder (`metavar`) of '-o' must not be empty", {}},
      {"a blank placeholder", "", "-o:1",
       [](DeclarationInput &d) { d.metavar = {{"-o", std::string(" ")}}; },
       "the placeholder (`metavar`) of '-o' must not be empty", {}},
      {"a variable and a default for an optional operand before a required one",
       "src:? dest", "",
       [](DeclarationInput &d) {
         // The operand is optional although a required one follows it. It must accept both a
         // variable and a default, and keep the two side by side.
         d.env = {{"src", std::string("SRC")}};
         d.defaults = {{"src", text("here")}};
       }, "",
       [](const Model &m) { return m.entry(0).env && m.entry(0).defaultValue; }},

      // The texts themselves.
      {"malformed texts leave the other declarations unjudged", "--x:q", "",
       [](DeclarationInput &d) { d.help = {{"--nothing", "what"}}; }, "",
       [](const Model &m) { return m.malformed() && m.entryCount() == 0; }},
      {"a pair answers to its own names last", "", "--[no-]color|-c", {}, "",
       [](const Model &m) {
         // The text puts the pair first and -c last, but the aliases are expected the other way
         // round, with the positive form of the pair ahead of the negative one.
         return entryNamed(m, "-c").aliases ==
                std::vector<std::string>{"-c", "--color", "--no-color"};
       }},
      {"a description is the page's, no entry's help", "", "-v",
       [](DeclarationInput &d) { d.description = "about"; }, "",
       [](const Model &m) { return *m.description() == "about" && !m.entry(0).help; }},

      // Sections and deprecation notes of the help page.
      {"an empty section", "", "-v",
       [](DeclarationInput &d) { d.section = {{"-v", std::string()}}; },
       "the section of '-v' must not be empty", {}},
      {"a section for an entry not declared", "", "-v",
       [](DeclarationInput &d) { d.section = {{"--verbose", std::string("Output")}}; },
       "`section` names '--verbose', which is not declared", {}},
      {"a deprecation of one entry twice", "", "-o|--output:1",
       [](DeclarationInput &d) {
         d.deprecated = {{"-o", std::string("a")}, {"--output", std::string("b")}};
       },
       "`deprecated` names one entry twice: '-o' and '--output'", {}},
      {"listed in the order sections name them, then in the texts' order", "file",
       "-a -b -c",
       [](DeclarationInput &d) {
         // -c comes before -a although it is declared after it, and -a is given no heading. The
         // case thus separates the order of listing from the heading.
         d.section = {{"-c", std::string("Output")}, {"-a", std::nullopt}};
       },
       "",
       [](const Model &m) {
         // Ids count the required text first: file is 0, then -a is 1, -b is 2 and -c is 3. The
         // two named in `section` lead as 3, 1; the rest follow in id order as 0, 2.
         return m.listed() == std::vector<tolvex::EntryId>{3, 1, 0, 2} &&
                *entryNamed(m, "-c").section == "Output" && !entryNamed(m, "-a").section;
       }},
      {"a section of NA orders the entry alone, under no heading", "file", "-a",
       [](DeclarationInput &d) { d.section = {{"-a", std::nullopt}}; }, "",
       [](const Model &m) {
         // With file as 0 and -a as 1, naming -a is enough to move it ahead of the operand, even
         // without a heading.
         return m.listed() == std::vector<tolvex::EntryId>{1, 0} && !m.entry(1).section;
       }},
      {"a deprecated entry keeps its note", "", "--output:1",
       [](DeclarationInput &d) { d.deprecated = {{"--output", std::string("use --out")}}; }, "",
       [](const Model &m) { return *m.entry(0).deprecated == "use --out"; }},
  };
  return table;
}

}  // namespace

// Runs each case through the same path: build the input, apply the edit, try to build the model,
// then compare. A failing case is printed and the loop goes on, so one run reports them all.
int main() {
  int passed = 0, failed = 0;
  for (const Case &c : cases()) {
    DeclarationInput input = texts(c.required, c.optional);
    if (c.edit) c.edit(input);
    // Fresh for each case and left empty unless the build is refused, so that an empty string
    // means a model exists.
    std::string refused;
    std::shared_ptr<const Model> model;
    try {
      // Only DeclarationError counts as a refusal. An exception of another type is not caught here
      // and ends the run.
      model = Model::build(input);
    } catch (const DeclarationError &error) {
      refused = error.what();
    }
    // The order protects the null pointer. If an unexpected refusal left `model` null, the first
    // comparison is already false and `holds` is not called. When the texts agree and are empty,
    // the model was built and can be dereferenced.
    bool ok = refused == c.refusal && (refused.empty() ? c.holds(*model) : true);
    if (ok) {
      ++passed;
    } else {
      ++failed;
      // Empty quotes in this line mean that the model was built, and that either a refusal was
      // expected or `holds` was false.
      std::printf("FAIL %s: refused with '%s'\n", c.title, refused.c_str());
    }
  }
  std::printf("%d passed, %d failed\n", passed, failed);
  // The exit status is how a test runner learns of a failure, so any failed case must give a
  // nonzero value.
  return failed == 0 ? 0 : 1;
}
