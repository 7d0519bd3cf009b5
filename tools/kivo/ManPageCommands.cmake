# Writes OUTPUT, a help2man include file whose COMMANDS section is every
# command's own --help text (from `kivo help --all`), so the man page and
# the help cannot disagree. Run with -DTOOL=... -DOUTPUT=...
execute_process(COMMAND "${TOOL}" help --all OUTPUT_VARIABLE help RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${TOOL} help --all failed: ${failed}")
endif()
# roff: a backslash is \e, and a line may not start with a control character.
string(REPLACE "\\" "\\e" help "${help}")
string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" help "${help}")
# Each command's heading in bold; the text as it is, unfilled.
string(REGEX REPLACE "(^|\n)kivo ([a-z]+)\n" "\\1.fi\n.SS kivo \\2\n.nf\n" help "${help}")
file(WRITE "${OUTPUT}" "[COMMANDS]\n${help}.fi\n")
