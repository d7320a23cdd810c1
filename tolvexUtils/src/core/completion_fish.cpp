/*
 * Builds the fish completion script as text: the engine filled with the program's function name
 * and lists, its registration, and a wrapper for Rscript. When fish asks for candidates, the main
 * function walks the words before the cursor to learn scope, open option values and operand count,
 * then prints one candidate per line, with a tab and a description where it has one. Choices and
 * option names are printed without comparing them to the typed word, as fish does that matching.
 * Helpers declared with --no-scope-shadowing read and set the caller's variables, so they depend
 * on being called from the main function.
 */
#include "completion_fish.h"

#include <string>

#include "completion_tables.h"

namespace tolvex {

namespace {

// One walk in the shell's own language: the words before the cursor decide
// the scope (top level or a command), whether options have ended, and
// whether the current word is the value of an option or which operand it
// fills. "@FN@" stands for the function name, "@DATA@" for the arrays.
const char *const kFishEngine = R"FISH(
# A negative number is a value unless the scope declares a digit option.
function @FN@_optionlike --no-scope-shadowing
    string match -q -- '-?*' $argv[1]; or return 1
    test $scope -ge 0; and test $digit_opt[(math $scope + 1)] = 1; and return 0
    not string match -qr -- '^-([0-9]+\.?[0-9]*|\.[0-9]+)([eE][-+]?[0-9]+)?$' $argv[1]
end

# Sets o to the row of an option of the current scope, or 0.
function @FN@_find --no-scope-shadowing
    set o 0
    for r in (seq (count $opt_name))
        if test $opt_scope[$r] = $scope; and test "$opt_name[$r]" = "$argv[1]"
            set o $r
            return
        end
    end
end

# Sets p to the row of the operand that the n-th operand word fills, or 0.
function @FN@_operand --no-scope-shadowing
    set -l n $argv[1]
    set p 0
    for r in (seq (count $opd_scope))
        test $opd_scope[$r] = $scope; or continue
        if test $opd_kind[$r] != 1; or test $n -lt $opd_count[$r]
            set p $r
            return
        end
        set n (math $n - $opd_count[$r])
    end
end

# Option o has just been given; the argument is 1 when its first value came with it.
function @FN@_takes --no-scope-shadowing
    switch $opt_kind[$o]
        case 1
            set pending (math $opt_count[$o] - $argv[1])
            set option $o
        case 2
            set greedy 1
            set option $o
    end
end

# Prints the choices in slice from/len, or else what kind $argv[5] says
# (0 files, 1 files matching the expression $argv[6] and directories, 2
# directories, 3 nothing, 5 the tool's answers for key $argv[6]), each
# after a prefix.
function @FN@_offer --no-scope-shadowing
    set -l from $argv[1]
    set -l len $argv[2]
    if test $len -gt 0
        for c in $choice[$from..(math $from + $len - 1)]
            printf '%s\n' "$argv[4]$c"
        end
    else if test "$argv[5]" = 5
        for c in (@FN@_ask "$argv[6]" "$argv[3]")
            printf '%s\n' "$argv[4]$c"
        end
    else if test "$argv[5]" != 3
        for f in (__fish_complete_path $argv[3])
            # Each comes as the path, a tab and a description.
            set -l path (string split -m 1 \t -- $f)[1]
            set -l shown (string replace -r '^~/' "$HOME/" -- $path)
            if test "$argv[5]" = 2; and not test -d "$shown"
                continue
            end
            if test "$argv[5]" = 1; and not test -d "$shown"
                string match -qr -- $argv[6] (string replace -r '.*/' '' -- $path); or continue
            end
            printf '%s\n' "$argv[4]$f"
        end
    end
end

# The tool itself answers, within two seconds where `timeout` exists; the
# word typed goes over in a variable, as data. A tool that fails offers
# nothing.
function @FN@_ask --no-scope-shadowing
    set -l runner $words[1]
    set -q _tolvex_runner[1]; and set runner $_tolvex_runner
    set runner (string replace -r '^~/' "$HOME/" -- $runner)
    set -l command ''
    test $scope -gt 0; and set command $cmd_name[$scope]
    set -l limit
    type -q timeout; and set limit timeout 2
    set -l out (env TOLVEXARG_COMPLETE_ENTRY=$argv[1] TOLVEXARG_COMPLETE_COMMAND=$command \
        TOLVEXARG_COMPLETE_WORD=$argv[2] $limit $runner </dev/null 2>/dev/null)
    or return 0
    string match -v -- '' $out
end

# Whether option row $argv[1] is offered: not when given already (unless
# its values add up), nor when an exclusive partner was given.
function @FN@_offerable --no-scope-shadowing
    set -l n $opt_entry[$argv[1]]
    if contains -- $n $given; and test $opt_rep[$argv[1]] = 0
        return 1
    end
    for x in (seq (count $excl_a))
        if test $excl_a[$x] = $n; and contains -- $excl_b[$x] $given
            return 1
        end
        if test $excl_b[$x] = $n; and contains -- $excl_a[$x] $given
            return 1
        end
    end
    return 0
end

function @FN@_options --no-scope-shadowing
    for r in (seq (count $opt_name))
        test $opt_scope[$r] = $scope; and @FN@_offerable $r; and printf '%s\n' $opt_name[$r]
    end
end

function @FN@
@DATA@
    set -l words (commandline -opc)
    set -l cur (commandline -ct)
    set -l scope 0
    set -l chosen 0
    set -l ended 0
    set -l pending 0
    set -l greedy 0
    set -l option 0
    set -l operands 0
    set -l o 0
    set -l p 0
    set -l given

    for w in $words[2..-1]
        if test $pending -gt 0
            set pending (math $pending - 1)
            continue
        end
        if test $greedy = 1; and not @FN@_optionlike $w
            continue
        end
        set greedy 0
        if test $ended = 0; and test "$w" = --
            set ended 1
            continue
        end
        if test $ended = 0; and @FN@_optionlike $w
            # A long name, or a declared single-dash name of several
            # letters ("-pc"), is one option; any other single-dash word is
            # a cluster.
            set -l name (string split -m 1 -- = $w)[1]
            @FN@_find $name
            if string match -q -- '--*' $w; or begin; string match -q -- '-??*' $name; and test $o -gt 0; end
                if test $o -gt 0
                    set -a given $opt_entry[$o]
                    if string match -q -- '*=*' $w
                        @FN@_takes 1
                    else
                        @FN@_takes 0
                    end
                end
            else
                set -l letters (string split -- '' (string sub -s 2 -- $w))
                for j in (seq (count $letters))
                    @FN@_find -$letters[$j]
                    test $o = 0; and break
                    set -a given $opt_entry[$o]
                    test $opt_kind[$o] = 0; and continue
                    if test $opt_kind[$o] != 3
                        if test $j -lt (count $letters)
                            @FN@_takes 1
                        else
                            @FN@_takes 0
                        end
                    end
                    break
                end
            end
        else if test $scope = 0; and test (count $cmd_name) -gt 0; and test $chosen = 0
            set chosen 1
            set scope -1
            set ended 0
            set -l index (contains -i -- $w $cmd_name)
            and set scope $index
        else
            @FN@_operand $operands
            set operands (math $operands + 1)
            if test $p -gt 0; and test $opd_kind[$p] = 4
                set ended 1
            end
        end
    end

    if test $pending -gt 0; or begin; test $greedy = 1; and not @FN@_optionlike $cur; end
        @FN@_offer $opt_from[$option] $opt_len[$option] "$cur" '' $opt_comp[$option] "$opt_arg[$option]"
    else if test $ended = 0; and string match -q -- '--*=*' $cur
        set -l parts (string split -m 1 -- = $cur)
        @FN@_find $parts[1]
        if test $o -gt 0; and test $opt_kind[$o] != 0
            @FN@_offer $opt_from[$o] $opt_len[$o] "$parts[2]" "$parts[1]=" $opt_comp[$o] "$opt_arg[$o]"
        end
    else if test $ended = 0; and string match -q -- '-*' $cur
        @FN@_options
    else if test $scope = 0; and test (count $cmd_name) -gt 0; and test $chosen = 0
        for j in (seq (count $cmd_name))
            printf '%s\t%s\n' $cmd_name[$j] $cmd_desc[$j]
        end
    else
        @FN@_operand $operands
        if test $p -gt 0
            @FN@_offer $opd_from[$p] $opd_len[$p] "$cur" '' $opd_comp[$p] "$opd_arg[$p]"
        else if test $scope -ge 0; and test $ended = 0; and test -z "$cur"
            # Nothing but options can follow: offer them without a dash typed.
            @FN@_options
        end
    end
end
)FISH";

// `Rscript [OPTIONS] TOOL ...` completes as `TOOL ...` would, through
// fish's own completion of that line; before the tool, file names.
const char *const kFishRscript = R"FISH(
function _tolvex_rscript
    set -l words (commandline -opc)
    set -l i 2
    while test $i -le (count $words); and string match -q -- '-*' $words[$i]
        set i (math $i + 1)
    end
    if test $i -le (count $words)
        set -g _tolvex_runner $words[1] $words[$i]
        set -l line (string escape -- (string replace -r '.*/' '' -- $words[$i]))
        if test $i -lt (count $words)
            set -a line (string escape -- $words[(math $i + 1)..-1])
        end
        complete -C (string join ' ' -- $line (commandline -ct))
        set -e _tolvex_runner
        return
    end
    __fish_complete_path (commandline -ct)
end
)FISH";

}  // namespace

// A single-dash word that is no declared name is walked letter by letter. In "-vn5", with v of
// kind 0 and n of kind 1 and count 1, v lets the loop go on and n still has a letter after it, so
// _takes 1 leaves pending at 0 and the next word is free. In "-vn" nothing follows n, so _takes 0
// sets pending to 1 and the next word is its value. An option of kind 3 never claims the next
// word, and an unknown letter ends the walk.
std::string fishScript(const CompletionModel &model) {
  // Replaces "@FN@" in the engine and is named again in the registration; if the two differed,
  // fish would call a function that the script does not define.
  std::string fn = functionName(model.program);
  // Quoted once for the uses below, so that a name with a space or a "$" stays one literal
  // argument of "complete -c".
  std::string program = fishQuoted(model.program);
  std::string script = "# fish completion for " + program +
                       ", generated from its declarations.\n"
                       "# Source it, or save it as ~/.config/fish/completions/NAME.fish.\n";
  // Lists in fish count from 1, so a row of 0 means none here, where the bash engine uses -1. A
  // choice slice with from 4 and len 3 is $choice[4..6], and digit_opt is read at scope + 1
  // because the top level is scope 0. A command's scope is its position in cmd_name, just as
  // "contains -i" prints it. For "--format=js" the candidate is printed with its prefix, as
  // "--format=json", because fish replaces the whole token and not only the part after "=".
  script += filledEngine(kFishEngine, fn, fishLists(model, 1, true));
  // The function name is letters, digits and underscores: safe inside the
  // argument that fish evaluates.
  script += "\ncomplete -c " + program + " -e\n";
  // The single quotes keep the command substitution as text while the script is sourced; fish runs
  // it when completions are asked for. "-f" turns off fish's own file names, so files appear only
  // where _offer calls __fish_complete_path, and an entry of kind 3 without choices offers
  // nothing. The "-e" line before it clears earlier entries for the program: "complete" adds to
  // what is there, so old entries would otherwise mix with these.
  script += "complete -c " + program + " -f -a '(" + fn + ")'\n";
  script += kFishRscript;
  // For "Rscript --vanilla dir/tool.R --fo" the wrapper sets the runner to "Rscript dir/tool.R"
  // and asks fish to complete "tool.R --fo", so the entry registered under the bare file name
  // answers. The runner is global because _ask reads it inside that nested completion, and it is
  // erased afterwards so that a direct call of the tool falls back to $words[1]. Finished words
  // are escaped before joining, as "complete -C" parses the line again. Erasing first leaves one
  // entry for Rscript however many tools' scripts are sourced.
  script += "complete -c Rscript -e\ncomplete -c Rscript -f -a '(_tolvex_rscript)'\n";
  return script;
}

}  // namespace tolvex
