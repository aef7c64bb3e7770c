#!/bin/sh
# The layers as the build draws them: the table's rules include nothing of
# the flow, the screens, the speech or the desktop, and no file of the game
# above the platform layer includes Qt. The build already fails on a Qt
# include there; this names a stray include of a higher layer too.
set -eu
cd "$(dirname "$0")/.."
status=0
bad=$(grep -rnE '#include *[<"](flow|screens|speech|app)/' src/table || true)
if [ -n "$bad" ]; then
    echo "The rules reach above themselves:"
    echo "$bad"
    status=1
fi
# The plain helpers sit at the platform's top level; its folders (window,
# sound, files, process) are all out of the rules' reach.
bad=$(grep -rnE '#include *"platform/' src/table |
    grep -vE '"platform/(random_source|rounding)\.h"' || true)
if [ -n "$bad" ]; then
    echo "The rules use the platform beyond its plain helpers:"
    echo "$bad"
    status=1
fi
bad=$(grep -rnE '#include *<Q' src/table src/flow src/screens src/speech || true)
if [ -n "$bad" ]; then
    echo "The game includes Qt:"
    echo "$bad"
    status=1
fi
exit $status
