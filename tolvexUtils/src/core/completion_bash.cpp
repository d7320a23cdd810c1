/*
 * Builds the bash completion script as text, by filling the program's function name and data
 * arrays into a fixed engine and appending a wrapper for Rscript and two registrations. Nothing is
 * completed here: the work happens in the user's shell at a Tab press. There the main function
 * rejoins the words of the line, walks those before the cursor to fix scope, pending values and
 * operand count, collects candidates in found and files, and _reply turns these into COMPREPLY.
 * The helpers share the main function's variables, so _find has to set o before _takes reads it.
 */
#include "completion_bash.h"

#include <string>

#include "completion_tables.h"

namespace tolvex {

namespace {

// One walk in the shell's own language: the words before the cursor decide
// the scope (top level or a command), whether options have ended, and
// whether the current word is the value of an option or which operand it
// fills. "@FN@" stands for the function name, "@DATA@" for the arrays.
const char *const kBashEngine = R"BASH(
# A negative number is a value unless the scope declares a digit option.
@FN@_optionlike() {
  local number='^-([0-9]+\.?[0-9]*|\.[0-9]+)([eE][-+]?[0-9]+)?$'
  [[ $1 == -?* ]] || return 1
  ((scope >= 0 && digit_opt[scope])) || [[ ! $1 =~ $number ]]
}

# Sets o to the row of an option of the current scope, or -1.
@FN@_find() {
  local r
  o=-1
  for r in "${!opt_name[@]}"; do
    if ((opt_scope[r] == scope)) && [[ ${opt_name[r]} == "$1" ]]; then o=$r; return; fi
  done
}

# Sets p to the row of the operand that the n-th operand word fills, or -1.
@FN@_operand() {
  local n=$1 r
  p=-1
  for r in "${!opd_scope[@]}"; do
    ((opd_scope[r] == scope)) || continue
    if ((opd_kind[r] != 1 || n < opd_count[r])); then p=$r; return; fi
    ((n -= opd_count[r]))
  done
}

# Option o has just been given; `inline` is 1 when its first value came with it.
@FN@_takes() {
  case ${opt_kind[o]} in
    1) pending=$((opt_count[o] - $1)); option=$o ;;
    2) greedy=1; option=$o ;;
  esac
}

# Offers the choices in slice from/len that start with `value`, or else
# what `kind` says (0 files, 1 files matching the expression `arg` and
# directories, 2 directories, 3 nothing, 5 the tool's answers for key
# `arg`), each after `prefix`.
@FN@_offer() {
  local from=$1 len=$2 value=$3 prefix=$4 kind=${5:-0} arg=$6 c
  if ((len > 0)); then
    for c in "${choice[@]:from:len}"; do
      [[ $c == "$value"* ]] || continue
      found+=("$prefix$c")
    done
  elif ((kind == 5)); then
    @FN@_ask "$arg" "$value" "$prefix"
  elif ((kind == 2)); then
    while IFS= read -r c; do files+=("$prefix$c"); done < <(compgen -d -- "$value")
  elif ((kind != 3)); then
    while IFS= read -r c; do
      if ((kind == 1)) && [[ ! -d $c ]] && ! [[ ${c##*/} =~ $arg ]]; then continue; fi
      files+=("$prefix$c")
    done < <(compgen -f -- "$value")
  fi
}

# The tool itself answers for an entry declared with a function, within two
# seconds where `timeout` exists. The word typed goes over in a variable,
# as data: nothing of it is read by the shell. A tool that fails (not
# found, too slow) offers nothing: what it printed is no answer.
@FN@_ask() {
  local key=$1 value=$2 prefix=$3 c command= limit= i out
  local -a runner=("${words[0]}")
  ((${#_tolvex_runner[@]})) && runner=("${_tolvex_runner[@]}")
  for i in "${!runner[@]}"; do
    [[ ${runner[i]} == '~/'* ]] && runner[i]=$HOME/${runner[i]:2}
  done
  ((scope > 0)) && command=${cmd_name[scope - 1]}
  type timeout >/dev/null 2>&1 && limit=1
  out=$(TOLVEXARG_COMPLETE_ENTRY=$key TOLVEXARG_COMPLETE_COMMAND=$command \
        TOLVEXARG_COMPLETE_WORD=$value ${limit:+timeout 2} "${runner[@]}" </dev/null 2>/dev/null) ||
    return 0
  while IFS= read -r c; do
    [[ -n $c && $c == "$value"* ]] && found+=("$prefix$c")
  done <<< "$out"
}

# Whether option row o is offered: not when given already (unless its
# values add up), nor when an exclusive partner was given.
@FN@_offerable() {
  local n=${opt_entry[$1]} x
  [[ $given == *" $n "* ]] && ((!opt_rep[$1])) && return 1
  for x in "${!excl_a[@]}"; do
    ((excl_a[x] == n)) && [[ $given == *" ${excl_b[x]} "* ]] && return 1
    ((excl_b[x] == n)) && [[ $given == *" ${excl_a[x]} "* ]] && return 1
  done
  return 0
}

# Every reply quoted as the shell reads it back: readline's own file-name
# quoting leaves '$' and a leading '~' alone, which would expand. A file
# name keeps a leading "~/" (the user typed it), a directory gets its '/'
# and stays open; a single word otherwise gets its closing space.
@FN@_reply() {
  local w q path
  COMPREPLY=()
  for w in "${found[@]}"; do
    printf -v q %q "${w:cut}"
    COMPREPLY+=("$q")
  done
  for w in "${files[@]}"; do
    w=${w:cut}
    path=$w
    [[ $path == '~/'* ]] && path=$HOME/${path:2}
    [[ -d $path ]] && w+=/
    if [[ $w == '~/'* ]]; then
      printf -v q %q "${w:2}"
      q="~/$q"
    else
      printf -v q %q "$w"
    fi
    COMPREPLY+=("$q")
  done
  if ((${#COMPREPLY[@]} == 1)) && [[ ${COMPREPLY[0]} != */ ]]; then COMPREPLY[0]+=' '; fi
}

@FN@() {
@DATA@
  local -a words=() found=() files=()
  local piece=${COMP_WORDS[COMP_CWORD]} w i
  # Bash also splits words at '=' and ':'; rejoin what the line shows
  # unseparated, so that --name=value is one word.
  if [[ -n ${COMP_LINE-} ]]; then
    local rest=$COMP_LINE trimmed
    for ((i = 0; i <= COMP_CWORD; i++)); do
      w=${COMP_WORDS[i]}
      trimmed=${rest#"${rest%%[![:space:]]*}"}
      if ((i > 0 && ${#trimmed} == ${#rest})); then
        words[${#words[@]} - 1]+=$w
      else
        words+=("$w")
      fi
      rest=${trimmed:${#w}}
    done
  else
    words=("${COMP_WORDS[@]:0:COMP_CWORD + 1}")
  fi
  # After `Rscript [OPTIONS]`, the line starts at the tool's word.
  if ((${_tolvex_drop:-0} > 0)); then
    local rest=$COMP_LINE trimmed start=0
    words=()
    for ((i = 0; i <= COMP_CWORD; i++)); do
      w=${COMP_WORDS[i]}
      trimmed=${rest#"${rest%%[![:space:]]*}"}
      if ((i > 0 && ${#trimmed} == ${#rest})); then
        words[${#words[@]} - 1]+=$w
      else
        words+=("$w")
      fi
      ((i == _tolvex_drop)) && start=$((${#words[@]} - 1))
      rest=${trimmed:${#w}}
    done
    words=("${words[@]:start}")
  fi
  local cur=${words[${#words[@]} - 1]}
  # Readline replaces only what follows the last '=' or ':', and bash hands
  # a word of those alone as the current word: replies drop what precedes.
  local cut=$((${#cur} - ${#piece}))
  [[ -n $piece && -z ${piece//[=:]/} ]] && cut=${#cur}
  ((cut < 0)) && cut=0

  local scope=0 chosen=0 ended=0 pending=0 greedy=0 option=-1 operands=0 o p j k given=' '
  for ((k = 1; k < ${#words[@]} - 1; k++)); do
    w=${words[k]}
    if ((pending > 0)); then ((pending--)); continue; fi
    if ((greedy)) && ! @FN@_optionlike "$w"; then continue; fi
    greedy=0
    if ((!ended)) && [[ $w == -- ]]; then ended=1; continue; fi
    if ((!ended)) && @FN@_optionlike "$w"; then
      # A long name, or a declared single-dash name of several letters
      # ("-pc"), is one option; any other single-dash word is a cluster.
      @FN@_find "${w%%=*}"
      if [[ $w == --* ]] || { [[ ${w%%=*} == -??* ]] && ((o >= 0)); }; then
        if ((o >= 0)); then
          given+="${opt_entry[o]} "
          if [[ $w == *=* ]]; then @FN@_takes 1; else @FN@_takes 0; fi
        fi
      else
        for ((j = 1; j < ${#w}; j++)); do
          @FN@_find "-${w:j:1}"
          ((o < 0)) && break
          given+="${opt_entry[o]} "
          if ((opt_kind[o] != 0)); then
            if ((opt_kind[o] != 3)); then
              if ((j + 1 < ${#w})); then @FN@_takes 1; else @FN@_takes 0; fi
            fi
            break
          fi
        done
      fi
    elif ((scope == 0 && ${#cmd_name[@]} > 0 && !chosen)); then
      chosen=1 scope=-1 ended=0
      for j in "${!cmd_name[@]}"; do
        [[ ${cmd_name[j]} == "$w" ]] && scope=$((j + 1))
      done
    else
      @FN@_operand $operands
      ((operands++))
      ((p >= 0 && opd_kind[p] == 4)) && ended=1
    fi
  done

  if ((pending > 0)) || { ((greedy)) && ! @FN@_optionlike "$cur"; }; then
    @FN@_offer ${opt_from[option]} ${opt_len[option]} "$cur" '' "${opt_comp[option]}" "${opt_arg[option]}"
  elif ((!ended)) && [[ $cur == --*=* ]]; then
    @FN@_find "${cur%%=*}"
    if ((o >= 0 && opt_kind[o] != 0)); then
      @FN@_offer ${opt_from[o]} ${opt_len[o]} "${cur#*=}" "${cur%%=*}=" "${opt_comp[o]}" "${opt_arg[o]}"
    fi
  elif ((!ended)) && [[ $cur == -* ]]; then
    for o in "${!opt_name[@]}"; do
      ((opt_scope[o] == scope)) && [[ ${opt_name[o]} == "$cur"* ]] && @FN@_offerable $o &&
        found+=("${opt_name[o]}")
    done
  elif ((scope == 0 && ${#cmd_name[@]} > 0 && !chosen)); then
    for w in "${cmd_name[@]}"; do
      [[ $w == "$cur"* ]] && found+=("$w")
    done
  else
    @FN@_operand $operands
    if ((p >= 0)); then
      @FN@_offer ${opd_from[p]} ${opd_len[p]} "$cur" '' "${opd_comp[p]}" "${opd_arg[p]}"
    fi
    # Nothing but options can follow: they are offered once a dash is
    # typed, as readline would otherwise insert their common '-' alone.
  fi
  @FN@_reply
}
)BASH";

// `Rscript [OPTIONS] TOOL ...` completes as TOOL does when TOOL's
// completion was generated here (loaded on demand where bash-completion
// does that); anything else after Rscript completes file names. The same
// in every script, so that defining it again changes nothing.
const char *const kBashRscript = R"BASH(
_tolvex_rscript() {
  local i=1 w spec fn c q
  while ((i < COMP_CWORD)); do
    w=${COMP_WORDS[i]}
    if [[ $w == -* || $w == = || ${COMP_WORDS[i - 1]} == = ]]; then ((i++)); continue; fi
    break
  done
  if ((i < COMP_CWORD)); then
    w=${COMP_WORDS[i]##*/}
    spec=$(complete -p -- "$w" 2>/dev/null)
    if [[ -z $spec ]] && type __load_completion >/dev/null 2>&1; then
      __load_completion "$w" >/dev/null 2>&1
      spec=$(complete -p -- "$w" 2>/dev/null)
    fi
    if [[ $spec == *" -F _tolvex_"* ]]; then
      fn=${spec##*-F }
      fn=${fn%% *}
      _tolvex_runner=("${COMP_WORDS[0]}" "${COMP_WORDS[i]}")
      _tolvex_drop=$i
      "$fn"
      _tolvex_runner=()
      _tolvex_drop=0
      return 0
    fi
  fi
  COMPREPLY=()
  while IFS= read -r c; do
    [[ -d $c ]] && c+=/
    printf -v q %q "$c"
    COMPREPLY+=("$q")
  done < <(compgen -f -- "${COMP_WORDS[COMP_CWORD]}")
  if ((${#COMPREPLY[@]} == 1)) && [[ ${COMPREPLY[0]} != */ ]]; then COMPREPLY[0]+=' '; fi
}
)BASH";

}  // namespace

// With an option --size of kind 1 and count 2, the words "--size 3" before the cursor set pending
// to 2 and then 1, so the current word is completed as a value. "--size=3" reaches the same 1 at
// once, because _takes subtracts the attached value. Kind 2 sets greedy instead, which holds until
// a word that looks like an option. An unknown command word sets scope to -1, and _optionlike then
// reads no digit_opt entry.
std::string bashScript(const CompletionModel &model) {
  // One string names the main function, prefixes helpers such as _find and _offer, and goes into
  // the registration, so the three cannot drift apart. The helpers are global in the user's shell,
  // and this prefix is all that can keep them apart from those of another tool.
  std::string fn = functionName(model.program);
  // The name stands inside a "#" line, where quoting does not hold back a line break. That is why
  // the model must have passed completionScript's checks, which refuse control characters and an
  // empty program name, before it gets here.
  std::string script = "# bash completion for " + posixQuoted(model.program) +
                       ", generated from its declarations.\n"
                       "# Source it, or save it in "
                       "~/.local/share/bash-completion/completions/ under the program's name.\n";
  // The engine counts from 0: a choice slice with from 2 and len 3 takes elements 2, 3 and 4, a
  // row of -1 means none was found, and command row 0 is scope 1 because scope 0 is the top level.
  // The arrays land at the start of the main function, ahead of the walk that reads them. Replies
  // are cut to what readline replaces: for "--format=js" the current piece is "js", so cut is 11 -
  // 2 = 9 and "--format=json" goes back as "json".
  script += filledEngine(kBashEngine, fn, posixArrays(model, 0, true));
  // The replies come quoted and spaced by the function itself, the same in
  // every bash: readline's file-name handling would quote them again, and
  // switching it per reply is what bash 3.2, still the one macOS ships,
  // cannot do.
  script += kBashRscript;
  // "--" keeps a program name that starts with a dash from being read as an option of complete.
  // "nospace" leaves the closing space to _reply, which adds it to a single reply unless that ends
  // in "/", so that a path can be typed on. As no default option is given, an empty COMPREPLY
  // offers nothing instead of falling back to file names. The wrapper recognises a generated
  // completion by " -F _tolvex_" in what "complete -p" prints, so a function name with another
  // prefix would not be found after Rscript.
  script += "\ncomplete -o nospace -F " + fn + " -- " + posixQuoted(model.program) + "\n";
  // For "Rscript --vanilla dir/tool.R --fo" the wrapper skips the dashed word, stops at index 2,
  // looks up "tool.R", and sets _tolvex_drop to 2 and the runner to "Rscript dir/tool.R". The
  // engine then drops the words before the tool, and _ask starts the runner rather than the first
  // word of the line. Both variables are reset after the call; left set, they would make a later
  // direct completion drop words too. This registration replaces an earlier one for Rscript in the
  // same shell.
  script += "complete -o nospace -F _tolvex_rscript Rscript\n";
  return script;
}

}  // namespace tolvex
