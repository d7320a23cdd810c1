// .Call routines behind tolvexUtils's own R functions.
#ifndef TOLVEXUTILS_RCALLS_H
#define TOLVEXUTILS_RCALLS_H

#include <Rinternals.h>

#include <cstddef>
#include <optional>
#include <vector>

#include "core/model.h"

// How the parser's checks read numbers once the package is loaded: as R's
// as.numeric() does, so that a value passes its range exactly when the
// number the script gets does.
std::optional<double> readNumberAsR(const char *text);

// The values of the parser's level `level`, checked against `model`, as
// model_values() lists them: each entry of `results` under its name, then
// each group with a label, the member given without its dashes or NULL.
SEXP levelValues(std::size_t level, const tolvex::Model &model,
                 const std::vector<tolvex::ResultSlot> &results,
                 const std::vector<tolvex::Group> &groups);

extern "C" {
SEXP usage_line(SEXP required, SEXP optional, SEXP prog, SEXP metavar);
SEXP declared_entries(SEXP required, SEXP optional);
SEXP terminal_width(void);
SEXP completion_script_model(SEXP shell, SEXP prog, SEXP model, SEXP commands);

// Questions about the latest parse of the shared parser. Each answers NULL
// while no parse is in effect or when `name` is not declared; the caller
// tells the two apart.
SEXP parsed_get(SEXP name);
SEXP parsed_values(SEXP name);
SEXP parsed_flag(SEXP name, SEXP absent);
SEXP parsed_count(SEXP name);
SEXP convert_values(SEXP text, SEXP type);
SEXP parsed_error(void);
SEXP parsed_help_topic(void);
SEXP parsed_drop(void);
SEXP parsed_continue(SEXP levels);
SEXP parsed_level(SEXP level);
SEXP parsed_at(SEXP name, SEXP position);
SEXP parsed_typed_name(SEXP name, SEXP position);
SEXP parsed_suggestion(SEXP name);
SEXP suggest_name(SEXP name, SEXP required, SEXP optional);
SEXP answer_version_once(SEXP answer);
SEXP quiet_mistakes(SEXP quiet);

// The same questions in one call for R callers, declining with NULL where
// the caller's general path must answer.
SEXP ask_texts(SEXP args, SEXP required, SEXP optional, SEXP usage);
SEXP ask_get(SEXP name);
SEXP ask_values(SEXP name);
SEXP ask_count(SEXP name);
SEXP ask_flag(SEXP name, SEXP absent);
SEXP ask_at(SEXP name, SEXP position);
SEXP ask_declared(SEXP name, SEXP as_flag);
}

#endif
