# tess_folder_library(<target> [QT] [SUBFOLDERS <dirs...>] [PUBLIC <deps...>] [PRIVATE <deps...>])
# One static library from the .cpp files of the current folder and of the listed subfolders
# (main.cpp excluded). A dependency is PUBLIC only when a header of the folder needs it; every
# other one is PRIVATE, so a folder sees only what it declares and never what its dependencies
# happen to use. A folder without sources yet becomes an interface library of its PUBLIC
# dependencies, so dependents still link.
function(tess_folder_library name)
  cmake_parse_arguments(A "QT" "" "SUBFOLDERS;PUBLIC;PRIVATE" ${ARGN})
  set(srcs)
  foreach(dir . ${A_SUBFOLDERS})
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND srcs ${found})
  endforeach()
  list(FILTER srcs EXCLUDE REGEX "/main\\.cpp$")
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${A_PUBLIC} PRIVATE ${A_PRIVATE})
    if(A_QT)
      set_target_properties(${name} PROPERTIES AUTOMOC ON)
    endif()
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${A_PUBLIC})
  endif()
endfunction()

# tess_folder_tests(<name> LABEL <label> [MAIN plain|core|widgets] [SUBFOLDERS <dirs...>]
#                   [SHARDS <n>] [PER_CASE <gtest patterns...>] LIBS <deps...>)
# One test executable from the .cpp files of the current test folder and the listed subfolders,
# under the CTest label of the source folder it mirrors (`ctest -L corvalib`). The cases run one
# after the other in one process (the test mains reset the environment and the private folders
# between them; fixtures reset the program's state they touch). SHARDS splits them over n
# processes that CTest runs side by side, for executables whose cases mostly wait. Cases matching
# a PER_CASE pattern (Suite.* or Suite.case) run in a process each, for cases about what happens
# once per process. MAIN selects the shared main: plain (no Qt), core (QCoreApplication) or
# widgets (an offscreen QApplication with the Qt services installed).
function(tess_folder_tests name)
  cmake_parse_arguments(A "" "LABEL;MAIN;SHARDS" "SUBFOLDERS;PER_CASE;LIBS" ${ARGN})
  set(srcs)
  foreach(dir . ${A_SUBFOLDERS})
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND srcs ${found})
  endforeach()
  if(NOT srcs)
    return()
  endif()
  if(NOT A_MAIN)
    set(A_MAIN plain)
  endif()
  if(NOT A_SHARDS)
    set(A_SHARDS 1)
  endif()
  add_executable(${name} ${srcs} $<TARGET_OBJECTS:tess_test_sanitizer_options>)
  target_link_libraries(${name} PRIVATE tess_test_main_${A_MAIN} ${A_LIBS} GTest::gtest GTest::gmock)
  set_target_properties(${name} PROPERTIES AUTOMOC ON)

  set(filter "*")
  if(A_PER_CASE)
    list(JOIN A_PER_CASE ":" per_case)
    string(APPEND filter "-${per_case}")
    gtest_discover_tests(${name}
      TEST_FILTER ${per_case}
      DISCOVERY_MODE PRE_TEST
      WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin
      PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen LABELS ${A_LABEL} TIMEOUT 120)
  endif()
  math(EXPR last "${A_SHARDS} - 1")
  foreach(shard RANGE ${last})
    set(test ${A_LABEL}.${name})
    if(A_SHARDS GREATER 1)
      string(APPEND test "/${shard}")
    endif()
    add_test(NAME ${test} COMMAND ${name} --gtest_filter=${filter} WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
    set_tests_properties(${test} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;GTEST_TOTAL_SHARDS=${A_SHARDS};GTEST_SHARD_INDEX=${shard}"
      LABELS ${A_LABEL} TIMEOUT 600)
  endforeach()
endfunction()

# tess_screen_tests(<name> LABEL <label> SETUPS <Suite=file.json...> LIBS <deps...>)
# One test executable of windows from the .cpp files of the current test folder, run once per
# screen set-up: the offscreen platform reads the set-up's JSON file (its screens with their
# place, size and logical DPI) when the QApplication is made, so each set-up runs in a process
# of its own, with the cases of the test suite named after it.
function(tess_screen_tests name)
  cmake_parse_arguments(A "" "LABEL" "SETUPS;LIBS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${srcs} $<TARGET_OBJECTS:tess_test_sanitizer_options>)
  target_link_libraries(${name} PRIVATE tess_test_main_widgets ${A_LIBS} GTest::gtest GTest::gmock)
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  foreach(setup ${A_SETUPS})
    string(REPLACE "=" ";" parts ${setup})
    list(GET parts 0 suite)
    list(GET parts 1 file)
    set(test ${A_LABEL}.${name}.${suite})
    add_test(NAME ${test} COMMAND ${name} --gtest_filter=${suite}.* WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
    set_tests_properties(${test} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen:configfile=${CMAKE_CURRENT_SOURCE_DIR}/${file}"
      LABELS ${A_LABEL} TIMEOUT 600)
  endforeach()
endfunction()

# tess_files_beside_program(<target> <folder> PATTERNS <globs...>)
# Copies the files of the current source folder that match the globs into the folder <folder>
# beside the built program (bin/<folder>), where the program looks for them, and installs them
# into that folder beside the installed program. The program depends on the copies.
function(tess_files_beside_program name folder)
  cmake_parse_arguments(A "" "" "PATTERNS" ${ARGN})
  set(globs)
  foreach(pattern ${A_PATTERNS})
    list(APPEND globs ${CMAKE_CURRENT_SOURCE_DIR}/${pattern})
  endforeach()
  file(GLOB files CONFIGURE_DEPENDS ${globs})
  set(copies)
  foreach(file ${files})
    get_filename_component(file_name ${file} NAME)
    set(copy ${CMAKE_BINARY_DIR}/bin/${folder}/${file_name})
    add_custom_command(OUTPUT ${copy}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${file} ${copy}
      DEPENDS ${file} VERBATIM)
    list(APPEND copies ${copy})
  endforeach()
  add_custom_target(${name} ALL DEPENDS ${copies})
  add_dependencies(tessaline ${name})
  install(FILES ${files} DESTINATION ${TESSALINE_INSTALL_DIR}/${folder})
endfunction()
