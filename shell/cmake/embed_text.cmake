# Writes OUTPUT: a header holding the text of INPUT as the constant NAME.
file(READ ${INPUT} content)
set(delim "zembrola_embed")
file(WRITE ${OUTPUT} "// Generated from ${INPUT}; do not edit.\n#pragma once\nnamespace zembrola::generated {\ninline constexpr const char ${NAME}[] = R\"${delim}(${content})${delim}\";\n}\n")
