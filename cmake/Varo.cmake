# Shared build helpers.

# CTest's time limit of a test group, a fuzz replay or a benchmark's run: it only ends one
# that hangs, and leaves a loaded machine (twice its cores busy beside the suite) room to
# finish what still moves. Kept above the dialogs' guard (platform/ui/ScriptedDialogs.h,
# 20 minutes), which names a stuck test before CTest ends it.
set(VARO_TEST_TIMEOUT 1800)

# Adds every C++ source directly in the calling folder to TARGET.
# Each folder lists itself this way, so adding a file needs no CMake edit.
function(varo_sources TARGET)
  file(GLOB _srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c
       ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(_srcs)
    target_sources(${TARGET} PRIVATE ${_srcs})
  endif()
endfunction()

# Adds every subfolder of the calling folder that has a CMakeLists.txt.
function(varo_add_subfolders)
  file(GLOB _children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT _children)
  foreach(_c ${_children})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${_c} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${_c}/CMakeLists.txt)
      add_subdirectory(${_c})
    endif()
  endforeach()
endfunction()

# Copies a data folder's contents next to the programs at build time; an optional
# third argument names the subfolder there that receives them.
function(varo_copy_beside_program NAME SOURCE)
  set(_dest ${VARO_BIN_DIR})
  if(ARGC GREATER 2)
    set(_dest ${VARO_BIN_DIR}/${ARGV2})
  endif()
  add_custom_target(${NAME} ALL
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${SOURCE} ${_dest}
    COMMENT "Copying ${NAME} beside the programs")
endfunction()

# One GoogleTest program per test folder: every .cpp below the calling folder, plus the
# shared fixtures of the tests/support/<area> folders named in SUPPORT. CTest runs it
# as groups of tests, one process per suite (and parameter value): see VaroTestGroups.cmake.
function(varo_test_program NAME)
  cmake_parse_arguments(T "" "" "LIBS;SUPPORT" ${ARGN})
  file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(NOT _srcs)
    return()
  endif()
  foreach(_area ${T_SUPPORT})
    file(GLOB _support CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/support/${_area}/*.cpp
         ${PROJECT_SOURCE_DIR}/tests/support/${_area}/*.h)
    list(APPEND _srcs ${_support})
  endforeach()
  add_executable(${NAME} ${_srcs})
  target_link_libraries(${NAME} PRIVATE varo_test_support ${T_LIBS} GTest::gtest GTest::gmock)
  # Linked at a fixed address: CTest starts a test program once per group, and with the
  # sanitizers a position-independent one has over a million relocations to write (and their
  # pages to copy) at every start, a third of a small group's time.
  if(NOT VARO_FUZZ)
    target_link_options(${NAME} PRIVATE -no-pie)
  endif()

  set(_groups ${CMAKE_CURRENT_BINARY_DIR}/${NAME}_groups.cmake)
  add_custom_command(TARGET ${NAME} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${NAME}> -DOUTPUT=${_groups}
            -DWORKDIR=${CMAKE_CURRENT_BINARY_DIR} -DTIMEOUT=${VARO_TEST_TIMEOUT}
            -P ${PROJECT_SOURCE_DIR}/cmake/VaroTestGroups.cmake
    BYPRODUCTS ${_groups}
    COMMENT "Listing the test groups of ${NAME}"
    VERBATIM)
  set(_include ${CMAKE_CURRENT_BINARY_DIR}/${NAME}_include.cmake)
  file(WRITE ${_include}
    "if(EXISTS [==[${_groups}]==])\n"
    "  include([==[${_groups}]==])\n"
    "else()\n"
    "  add_test(${NAME}_NOT_BUILT ${NAME}_NOT_BUILT)\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${_include})
endfunction()

# A library whose sources come from its folders; the generated empty unit lets a
# library exist before its first source lands.
function(varo_library NAME TYPE)
  set(_empty ${CMAKE_BINARY_DIR}/varo_empty_unit.cpp)
  if(NOT EXISTS ${_empty})
    file(WRITE ${_empty} "// intentionally empty\n")
  endif()
  add_library(${NAME} ${TYPE} ${_empty})
endfunction()
