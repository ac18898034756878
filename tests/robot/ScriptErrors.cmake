# cmake -DGLOAMWICK=... -DWORK=... -P ScriptErrors.cmake
# Each faulty script must fail with a message naming its file and line.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(cases
  "frames 2\nfly 3\n|bad.robot:2: unknown command 'fly'"
  "frames 2\n\n# fine\nframes two\n|bad.robot:4: frame count is not a whole number from 0: 'two'"
  "tap 10\n|bad.robot:1: usage: tap X Y"
  "tilt sideways\n|bad.robot:1: unknown pose 'sideways'"
  "frames 1\nshot .\n|bad.robot:2: cannot write the shot"
)
foreach(c ${cases})
  string(FIND "${c}" "|" bar)
  string(SUBSTRING "${c}" 0 ${bar} script)
  math(EXPR after "${bar} + 1")
  string(SUBSTRING "${c}" ${after} -1 want)
  string(REPLACE "\\n" "\n" script "${script}")
  file(WRITE ${WORK}/bad.robot "${script}")
  execute_process(COMMAND ${GLOAMWICK} --script bad.robot --data ${WORK}/data WORKING_DIRECTORY ${WORK}
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(rc EQUAL 0)
    message(FATAL_ERROR "a faulty script passed:\n${script}")
  endif()
  string(FIND "${err}" "${want}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "for the script\n${script}\nexpected the message '${want}', got:\n${err}")
  endif()
endforeach()
