# cmake -DCPACK=... -DCONFIG=.../CPackConfig.cmake -DDPKG_DEB=... -DDPKG=... -DROBOTCHECK=...
#       -DSCRIPT=... -DEXPECT=... -DWORK=... -P PackageDeb.cmake
foreach(tool DPKG_DEB DPKG)
  if(NOT ${tool})
    message(FATAL_ERROR "${tool} not found: the package cannot be built and unpacked")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/out ${WORK}/root ${WORK}/home ${WORK}/xdg)

# gzip: the test binary is large and xz would take most of the test's time.
execute_process(COMMAND ${CPACK} --config ${CONFIG} -G DEB -B ${WORK}/out -D CPACK_DEBIAN_COMPRESSION_TYPE=gzip
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cpack failed (${rc}):\n${out}")
endif()
file(GLOB debs ${WORK}/out/gloamwick_*.deb)
list(LENGTH debs count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one gloamwick_*.deb in ${WORK}/out, found: ${debs}\n${out}")
endif()

execute_process(COMMAND ${DPKG_DEB} -c ${debs} OUTPUT_VARIABLE listing RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "dpkg-deb -c ${debs} failed")
endif()
foreach(path ./usr/bin/gloamwick ./usr/share/gloamwick/book/application.xml
             ./usr/share/gloamwick/book/languages/en.xml ./usr/share/applications/gloamwick.desktop
             ./usr/share/icons/hicolor/256x256/apps/gloamwick.png)
  string(FIND "${listing}" " ${path}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the package lacks ${path}; it holds:\n${listing}")
  endif()
endforeach()
execute_process(COMMAND ${DPKG_DEB} -f ${debs} Package Architecture Depends OUTPUT_VARIABLE fields)
if(NOT fields MATCHES "Depends:[^\n]*libsdl2-2\\.0-0[^\n]*" OR NOT fields MATCHES "libpango")
  message(FATAL_ERROR "the package's dependencies do not come from the libraries it links:\n${fields}")
endif()
message(STATUS "${debs}\n${fields}")
string(REPLACE "\n" ";" lines "${listing}")
set(shown "")
foreach(line IN LISTS lines)
  if(line MATCHES "\\./usr/(bin/|share/applications/|share/icons/.*png|share/gloamwick/book/[^/]*/?$)")
    string(APPEND shown "${line}\n")
  endif()
endforeach()
message(STATUS "dpkg-deb -c (the executable, desktop entry, icon and the book's top level):\n${shown}")

execute_process(COMMAND ${DPKG} -x ${debs} ${WORK}/root RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "dpkg -x ${debs} failed")
endif()

# The unpacked reader finds its own book, not the source tree's it was built from.
execute_process(COMMAND ${WORK}/root/usr/bin/gloamwick --help OUTPUT_VARIABLE help RESULT_VARIABLE rc)
file(REAL_PATH ${WORK}/root real_root)
string(FIND "${help}" "${real_root}/usr/share/gloamwick/book)" at)
if(NOT rc EQUAL 0 OR at EQUAL -1)
  message(FATAL_ERROR "the unpacked gloamwick does not default to its installed book:\n${help}")
endif()

# No --book, no --data: the book beside the executable, the data in $XDG_DATA_HOME.
execute_process(COMMAND ${CMAKE_COMMAND} -E env HOME=${WORK}/home XDG_DATA_HOME=${WORK}/xdg
                        ${WORK}/root/usr/bin/gloamwick --script ${SCRIPT}
                WORKING_DIRECTORY ${WORK} OUTPUT_FILE ${WORK}/state.jsonl ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the unpacked gloamwick failed (${rc}):\n${err}")
endif()
execute_process(COMMAND ${ROBOTCHECK} ${EXPECT} ${WORK}/state.jsonl RESULT_VARIABLE rc)
file(READ ${WORK}/state.jsonl states)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the unpacked gloamwick's state differs from ${EXPECT}:\n${states}\n${err}")
endif()
file(GLOB_RECURSE stored RELATIVE ${WORK}/xdg ${WORK}/xdg/*)
if(NOT stored MATCHES "^gloamwick/")
  message(FATAL_ERROR "nothing stored under \$XDG_DATA_HOME/gloamwick: ${stored}")
endif()
string(SUBSTRING "${states}" 0 300 head)
message(STATUS "the unpacked gloamwick, no --book, printed: ${head}...\nstored: ${stored}")
