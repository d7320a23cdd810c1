# Completes each line read from standard input through fish's own entry
# point and prints the candidates without their descriptions, one a line,
# then "--END--". Usage: fish --no-config drive.fish SCRIPT < lines
source $argv[1]
while read -l line
    for candidate in (complete -C "$line")
        string split -m 1 -f 1 \t -- $candidate
    end
    echo -- --END--
end
