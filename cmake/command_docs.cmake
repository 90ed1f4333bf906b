# Writes the manual page omra(1) (compressed, as Debian installs manual pages) and the bash
# completion from the program's own command table: run as
#   cmake -DOMRA=path/to/omra -DOUT=dir -P command_docs.cmake
set(ENV{QT_QPA_PLATFORM} offscreen)
file(MAKE_DIRECTORY ${OUT})
execute_process(COMMAND ${OMRA} help --man OUTPUT_FILE ${OUT}/omra.1 RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "omra help --man failed: ${failed}")
endif()
execute_process(COMMAND gzip -9 -n -f ${OUT}/omra.1 RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "gzip of omra.1 failed: ${failed}")
endif()
execute_process(COMMAND ${OMRA} help --bash-completion OUTPUT_FILE ${OUT}/omra RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "omra help --bash-completion failed: ${failed}")
endif()
