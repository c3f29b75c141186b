# Writes the help2man section of `ostrel convert --help` to OUTPUT, so the
# manual page carries the command's notations and options word for word.
# Usage: cmake -DOSTREL=<tool> -DOUTPUT=<file> -P ConvertHelpSection.cmake
execute_process(COMMAND ${OSTREL} convert --help OUTPUT_VARIABLE help RESULT_VARIABLE code)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "ostrel convert --help failed")
endif()
string(REPLACE "\\" "\\e" help "${help}")
# A line starting with a period or an apostrophe would be a request.
string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" help "${help}")
file(WRITE ${OUTPUT} "[CONVERT]\n.nf\n${help}.fi\n")
