# Writes the help2man sections of `ostrel convert --help` and `ostrel survey
# import --help` to OUTPUT, so the manual page carries the commands'
# notations and options word for word.
# Usage: cmake -DOSTREL=<tool> -DOUTPUT=<file> -P ConvertHelpSection.cmake
set(sections "")
foreach(command "convert" "survey import")
  separate_arguments(args UNIX_COMMAND "${command} --help")
  execute_process(COMMAND ${OSTREL} ${args} OUTPUT_VARIABLE help RESULT_VARIABLE code)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "ostrel ${command} --help failed")
  endif()
  string(REPLACE "\\" "\\e" help "${help}")
  # A line starting with a period or an apostrophe would be a request.
  string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" help "${help}")
  string(TOUPPER "${command}" title)
  string(APPEND sections "[${title}]\n.nf\n${help}.fi\n")
endforeach()
file(WRITE ${OUTPUT} "${sections}")
