# Usage: bash drive.bash SCRIPT < lines
# Completes each line read from standard input with the function that the
# sourced script registered for the line's first word, and prints what it
# offers, one candidate a line, then a line "--END--".
complete_line() {
  local line=$1 t fn
  COMP_LINE=$line
  COMP_POINT=${#line}
  COMP_WORDS=()
  local -a toks
  read -ra toks <<< "$line"
  for t in "${toks[@]}"; do
    # Like readline, '=' and ':' separate words of their own.
    while [[ -n $t ]]; do
      [[ $t =~ ^([=:]+|[^=:]+)(.*)$ ]]
      COMP_WORDS+=("${BASH_REMATCH[1]}")
      t=${BASH_REMATCH[2]}
    done
  done
  [[ -z $line || $line == *[[:space:]] ]] && COMP_WORDS+=("")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  fn=$(complete -p -- "${COMP_WORDS[0]}")
  fn=${fn#*-F }
  fn=${fn%% *}
  COMPREPLY=()
  "$fn"
  # The replies are quoted for the command line: read back as bash would.
  local reply
  local -a words
  for reply in "${COMPREPLY[@]}"; do
    eval "words=($reply)"
    printf "%s\n" "${words[0]}"
  done
}
source "$1"
while IFS= read -r line; do
  complete_line "$line"
  echo --END--
done
