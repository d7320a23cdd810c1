# Completes each line read from standard input in an interactive zsh run
# under a pseudo-terminal, pressing Tab after the line, and prints the
# candidates that the completion offered, one a line, then "--END--".
# Usage: zsh drive.zsh SCRIPT < lines
zmodload zsh/zpty
script=$1
out=$(mktemp -d)
trap 'zpty -d shell 2>/dev/null; rm -rf $out' EXIT

zpty shell zsh -f -i
buffer=
# Waits for the text `mark` in the shell's output, keeping what followed it;
# 1 after a minute without it (a loaded machine may take seconds to start
# zsh and its completion system).
await() {
  local chunk deadline=$((SECONDS + 60))
  while ((SECONDS < deadline)); do
    if [[ $buffer == *"$1"* ]]; then buffer=${buffer#*"$1"}; return 0; fi
    if zpty -rt shell chunk; then
      buffer+=$chunk
    else
      sleep 0.02
    fi
  done
  print -u2 "zsh did not answer: $buffer"
  return 1
}

setup=(
  "PS1='> '; PS2=; RPS1=; unsetopt beep; bindkey -e; LISTMAX=1000"
  "autoload -Uz compinit; compinit -u -D"
  "source ${(q)script}"
  # Says when the line editor reads keys again, and after which line's
  # set-up: keys typed before that reach the terminal's own line editing,
  # where Tab completes nothing and Ctrl-U erases what was typed.
  'zle-line-init() { print -rn -- "@@ready${TOLVEX_OUT:t}@@"; }; zle -N zle-line-init'
  # Records what each call offers after matching, then offers it as usual;
  # calls that collect matches for their caller pass through untouched.
  'compadd() { if ((${@[(I)-[OAD]]})); then builtin compadd "$@"; return; fi; local -a m; builtin compadd -O m "$@"; print -rl -- $m >> $TOLVEX_OUT; builtin compadd "$@"; }'
)
for line in $setup; do zpty -w shell $line; done
zpty -w shell 'print -r -- "@@$((0))@@"'
await '@@0@@' || exit 1

n=0
while IFS= read -r line; do
  ((n++))
  zpty -w shell "TOLVEX_OUT=$out/$n; : > \$TOLVEX_OUT"
  await "@@ready$n@@" || exit 1
  zpty -w -n shell "$line"$'\t'
  zpty -w -n shell $'\C-e\C-u'
  zpty -w shell "print -r -- \"@@\$(($n))@@\""
  await "@@$n@@" || exit 1
  [[ -s $out/$n ]] && cat $out/$n
  print -r -- --END--
done
