/*
 * Builds a program's zsh completion script from a header, an engine filled with the model's
 * tables, a helper for Rscript and the lines that register both. In the shell, the engine's main
 * function walks the words before the cursor and keeps its state in local variables: the scope,
 * the option still taking values, the operands counted and the options given. Its helpers read and
 * set these through zsh's dynamic scoping, so they work only when called from it. What the walk
 * leaves behind decides whether values, options, commands or operands are offered.
 */
#include "completion_zsh.h"

#include <string>

#include "completion_tables.h"

namespace tolvex {

namespace {

// One walk in the shell's own language: the words before the cursor decide
// the scope (top level or a command), whether options have ended, and
// whether the current word is the value of an option or which operand it
// fills. "@FN@" stands for the function name, "@DATA@" for the arrays.
const char *const kZshEngine = R"ZSH(
# A negative number is a value unless the scope declares a digit option.
@FN@_optionlike() {
  [[ $1 == -?* ]] || return 1
  ((scope >= 0 && digit_opt[scope + 1])) ||
    [[ ! $1 =~ '^-([0-9]+\.?[0-9]*|\.[0-9]+)([eE][-+]?[0-9]+)?$' ]]
}

# Sets o to the row of an option of the current scope, or 0.
@FN@_find() {
  local r
  o=0
  for ((r = 1; r <= $#opt_name; r++)); do
    if ((opt_scope[r] == scope)) && [[ $opt_name[r] == "$1" ]]; then o=$r; return; fi
  done
}

# Sets p to the row of the operand that the n-th operand word fills, or 0.
@FN@_operand() {
  local n=$1 r
  p=0
  for ((r = 1; r <= $#opd_scope; r++)); do
    ((opd_scope[r] == scope)) || continue
    if ((opd_kind[r] != 1 || n < opd_count[r])); then p=$r; return; fi
    ((n -= opd_count[r]))
  done
}

# Option o has just been given; the argument is 1 when its first value came with it.
@FN@_takes() {
  case $opt_kind[o] in
    1) pending=$((opt_count[o] - $1)); option=$o ;;
    2) greedy=1; option=$o ;;
  esac
}

# Offers the choices in slice from/len, or else what kind $3 says (0
# files, 1 files matching the pattern $4, 2 directories, 3 nothing, 5 the
# tool's answers for key $4).
@FN@_offer() {
  if (($2 > 0)); then
    compadd -- "${(@)choice[$1,$1 + $2 - 1]}"
  else
    case $3 in
      1) _files -g "$4" ;;
      2) _files -/ ;;
      3) ;;
      5) @FN@_ask "$4" ;;
      *) _files ;;
    esac
  fi
}

# The tool itself answers, within two seconds where `timeout` exists; the
# word typed goes over in a variable, as data. A tool that fails offers
# nothing.
@FN@_ask() {
  local command= limit= out
  local -a runner got
  if (($#_tolvex_runner)); then runner=("${(@)_tolvex_runner}"); else runner=("${(Q)words[1]}"); fi
  runner=("${(@)runner/#\~\//$HOME/}")
  ((scope > 0)) && command=$cmd_name[scope]
  (($+commands[timeout])) && limit=1
  out=$(TOLVEXARG_COMPLETE_ENTRY=$1 TOLVEXARG_COMPLETE_COMMAND=$command \
    TOLVEXARG_COMPLETE_WORD=$cur ${limit:+timeout} ${limit:+2} "${(@)runner}" </dev/null 2>/dev/null) ||
    return 0
  got=("${(@f)out}")
  got=("${(@)got:#}")
  (($#got)) && compadd -- "${(@)got}"
}

# Whether option row $1 is offered: not when given already (unless its
# values add up), nor when an exclusive partner was given.
@FN@_offerable() {
  local n=$opt_entry[$1] x
  [[ $given == *" $n "* ]] && ((!opt_rep[$1])) && return 1
  for ((x = 1; x <= $#excl_a; x++)); do
    ((excl_a[x] == n)) && [[ $given == *" $excl_b[x] "* ]] && return 1
    ((excl_b[x] == n)) && [[ $given == *" $excl_a[x] "* ]] && return 1
  done
  return 0
}

@FN@_options() {
  local r
  local -a names
  for ((r = 1; r <= $#opt_name; r++)); do
    ((opt_scope[r] == scope)) && @FN@_offerable $r && names+=("$opt_name[r]")
  done
  compadd -- "${(@)names}"
}

# Runs with the options the completion system set (no `emulate`): its
# helpers such as _files need them, and they are sane for this code.
@FN@() {
@DATA@
  local scope=0 chosen=0 ended=0 pending=0 greedy=0 option=0 operands=0 given=' '
  local o=0 p=0 j k w cur=${(Q)PREFIX}
  local -a shown

  for ((k = 2; k < CURRENT; k++)); do
    w=${(Q)words[k]}
    if ((pending > 0)); then ((pending--)); continue; fi
    if ((greedy)) && ! @FN@_optionlike "$w"; then continue; fi
    greedy=0
    if ((!ended)) && [[ $w == -- ]]; then ended=1; continue; fi
    if ((!ended)) && @FN@_optionlike "$w"; then
      # A long name, or a declared single-dash name of several letters
      # ("-pc"), is one option; any other single-dash word is a cluster.
      @FN@_find "${w%%=*}"
      if [[ $w == --* ]] || { [[ ${w%%=*} == -??* ]] && ((o > 0)); }; then
        if ((o > 0)); then
          given+="$opt_entry[o] "
          if [[ $w == *=* ]]; then @FN@_takes 1; else @FN@_takes 0; fi
        fi
      else
        for ((j = 2; j <= $#w; j++)); do
          @FN@_find "-$w[j]"
          ((o == 0)) && break
          given+="$opt_entry[o] "
          if ((opt_kind[o] != 0)); then
            if ((opt_kind[o] != 3)); then
              if ((j < $#w)); then @FN@_takes 1; else @FN@_takes 0; fi
            fi
            break
          fi
        done
      fi
    elif ((scope == 0 && $#cmd_name > 0 && !chosen)); then
      chosen=1 scope=-1 ended=0
      j=${cmd_name[(Ie)$w]}
      ((j > 0)) && scope=$j
    else
      @FN@_operand $operands
      ((operands++))
      ((p > 0 && opd_kind[p] == 4)) && ended=1
    fi
  done

  if ((pending > 0)) || { ((greedy)) && ! @FN@_optionlike "$cur"; }; then
    @FN@_offer $opt_from[option] $opt_len[option] $opt_comp[option] "$opt_arg[option]"
  elif ((!ended)) && [[ $cur == --*=* ]]; then
    @FN@_find "${cur%%=*}"
    if ((o > 0 && opt_kind[o] != 0)); then
      compset -P '*='
      cur=${cur#*=}
      @FN@_offer $opt_from[o] $opt_len[o] $opt_comp[o] "$opt_arg[o]"
    fi
  elif ((!ended)) && [[ $cur == -* ]]; then
    @FN@_options
  elif ((scope == 0 && $#cmd_name > 0 && !chosen)); then
    for ((j = 1; j <= $#cmd_name; j++)); do
      shown+=("$cmd_name[j]${cmd_desc[j]:+  -- $cmd_desc[j]}")
    done
    compadd -l -d shown -- "${(@)cmd_name}"
  else
    @FN@_operand $operands
    if ((p > 0)); then
      @FN@_offer $opd_from[p] $opd_len[p] $opd_comp[p] "$opd_arg[p]"
    elif ((scope >= 0 && !ended)) && [[ -z $cur ]]; then
      # Nothing but options can follow: offer them without a dash typed.
      @FN@_options
    fi
  fi
}
)ZSH";

// `Rscript [OPTIONS] TOOL ...` completes as TOOL does when the completion
// system knows TOOL (sourced, or in $fpath), else file names.
const char *const kZshRscript = R"ZSH(
_tolvex_rscript() {
  local i=2 w fn
  while ((i < CURRENT)) && [[ $words[i] == -* ]]; do ((i++)); done
  if ((i < CURRENT)); then
    w=${(Q)words[i]}
    fn=$_comps[${w:t}]
    if [[ -n $fn && $fn != _tolvex_rscript ]]; then
      local -a _tolvex_runner
      _tolvex_runner=("${(Q)words[1]}" "${w/#\~\//$HOME/}")
      shift $((i - 1)) words
      ((CURRENT -= i - 1))
      $fn
      return
    fi
  fi
  _files
}
)ZSH";

}  // namespace

std::string zshScript(const CompletionModel &model) {
  // The engine's functions all start with this name, so the scripts of several tools can be loaded
  // in one shell without replacing each other's helpers. The name must be the same in the engine
  // and in the registration at the end. Only _tolvex_rscript is shared: each script defines it
  // with the same text.
  std::string fn = functionName(model.program);
  std::string script;
  // compinit looks for the "#compdef" tag on the first line of a file in $fpath, so nothing may be
  // added to the script before it. Rscript is named as well, which lets one autoloaded file answer
  // for both commands. Without a plain name the line is left out, and the script then binds itself
  // only when sourced.
  if (plainProgramName(model.program)) script += "#compdef " + model.program + " Rscript\n";
  script += "# zsh completion for " + posixQuoted(model.program) +
            ", generated from its declarations.\n"
            "# Source it after compinit, or save it as _NAME in a folder of $fpath.\n";
  // Slices start at 1 because zsh arrays do: if the first option has three choices it gets from 1
  // and length 3, read as choice[1,3], and the next slice starts at 4. Option numbers in
  // opt_entry, excl_a and excl_b still count from 0, as they are only compared with one another.
  // The false keeps patterns as globs, which _files -g takes. In the walk, a two-value option
  // given as --x=a leaves pending at 2 - 1 = 1, so the next word is passed over as its value, even
  // one with a leading dash.
  script += filledEngine(kZshEngine, fn, posixArrays(model, 1, false));
  // Added without filledEngine(), since this part holds no placeholders. It finds the tool's
  // function through $_comps, so it also serves tools whose completion came from elsewhere.
  script += kZshRscript;
  // compdef reads "x=y.R" as the command "x" completed like "y.R": such a
  // name goes into the table of bindings directly.
  std::string bind = model.program.find('=') == std::string::npos
                         ? "compdef " + fn + " " + posixQuoted(model.program)
                         : "() { _comps[$1]=" + fn + " } " + posixQuoted(model.program);
  // When zsh autoloads the file, its body runs as the first completion call, so it has to pass the
  // arguments on at once, with $service telling which of the two commands is being completed. When
  // the file is sourced there is nothing to complete yet, and the two functions are only bound to
  // their commands.
  script += "\nif [[ ${zsh_eval_context[-1]} == loadautofunc ]]; then\n"
            "  if [[ $service == Rscript ]]; then _tolvex_rscript \"$@\"; else " + fn +
            " \"$@\"; fi\nelse\n  " + bind + "\n  compdef _tolvex_rscript Rscript\nfi\n";
  return script;
}

}  // namespace tolvex
