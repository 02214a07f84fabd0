# Script run after each build of a GoogleTest program: lists its tests and writes one
# CTest test per group of them that runs in one process. A group is the tests of one
# suite, or of one suite and one parameter value ("Models/PageTest.*/L"), so that a
# suite can keep what it sets up (a logged-on session) for all its tests of a model.
#
#   cmake -DPROGRAM=<program> -DOUTPUT=<file> -DWORKDIR=<folder> -DTIMEOUT=<s> -P VaroTestGroups.cmake
#
# The CTest name of a group is its GoogleTest filter: run one group alone with
#   <program> --gtest_filter='<name>'
# Each group is labelled with its program's name: ctest -L transfer_tests runs that program's groups.

execute_process(
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ${PROGRAM} --gtest_list_tests
  WORKING_DIRECTORY ${WORKDIR}
  OUTPUT_VARIABLE _listing
  ERROR_VARIABLE _errors
  RESULT_VARIABLE _result
  TIMEOUT 120)
if(NOT _result EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --gtest_list_tests failed (${_result}):\n${_listing}${_errors}")
endif()

# The listing: "Suite." lines, then "  Test" lines; parameter comments ("  # GetParam()
# = ...") and anything that could split a CMake list are dropped first.
string(REGEX REPLACE "[ \t]+#[^\n]*" "" _listing "${_listing}")
string(REGEX REPLACE "[][;\\]" "_" _listing "${_listing}")
string(REPLACE "\n" ";" _lines "${_listing}")

set(_groups "")
set(_suite "")
foreach(_line IN LISTS _lines)
  if(_line MATCHES "^([^ ].*)\\.$")
    set(_suite "${CMAKE_MATCH_1}")
  elseif(_line MATCHES "^  ([^ ].*)$" AND NOT _suite STREQUAL "")
    set(_test "${CMAKE_MATCH_1}")
    # A disabled test runs only when another test asks for it by name.
    if(_test MATCHES "^DISABLED_")
      continue()
    endif()
    if(_test MATCHES "/([^/]+)$")
      set(_group "${_suite}.*/${CMAKE_MATCH_1}")
    else()
      set(_group "${_suite}.*")
    endif()
    list(FIND _groups "${_group}" _known)
    if(_known EQUAL -1)
      list(APPEND _groups "${_group}")
    endif()
  endif()
endforeach()

if(NOT _groups)
  message(FATAL_ERROR "${PROGRAM} lists no tests")
endif()

get_filename_component(_label ${PROGRAM} NAME)
set(_script "")
foreach(_group IN LISTS _groups)
  string(APPEND _script
    "add_test([==[${_group}]==] [==[${PROGRAM}]==] [==[--gtest_filter=${_group}]==])\n"
    "set_tests_properties([==[${_group}]==] PROPERTIES WORKING_DIRECTORY [==[${WORKDIR}]==]"
    " ENVIRONMENT QT_QPA_PLATFORM=offscreen TIMEOUT ${TIMEOUT} LABELS ${_label})\n")
endforeach()
file(WRITE ${OUTPUT} "${_script}")
