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
#                   [PER_CASE <gtest patterns...>] LIBS <deps...>)
# One test executable from the .cpp files of the current test folder and the listed subfolders,
# under the CTest label of the source folder it mirrors (`ctest -L corvalib`). The executable runs
# whole as one CTest test; the cases matching a PER_CASE pattern (Suite.* or Suite.case) are left
# out of it and run one process each, for cases that need a process of their own (a library
# loaded once per process). MAIN selects the shared main: plain (no Qt), core (QCoreApplication)
# or widgets (an offscreen QApplication with the Qt services installed).
function(tess_folder_tests name)
  cmake_parse_arguments(A "" "LABEL;MAIN" "SUBFOLDERS;PER_CASE;LIBS" ${ARGN})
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
  add_executable(${name} ${srcs} $<TARGET_OBJECTS:tess_test_sanitizer_options>)
  target_link_libraries(${name} PRIVATE tess_test_main_${A_MAIN} ${A_LIBS} GTest::gtest GTest::gmock)
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  set(environment "QT_QPA_PLATFORM=offscreen")

  set(excluded "")
  if(A_PER_CASE)
    list(JOIN A_PER_CASE ":" per_case)
    set(excluded "-${per_case}")
    gtest_discover_tests(${name}
      TEST_FILTER ${per_case}
      DISCOVERY_MODE PRE_TEST
      WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin
      PROPERTIES ENVIRONMENT "${environment}" LABELS ${A_LABEL} TIMEOUT 120)
  endif()
  if(per_case STREQUAL "*")
    return()
  endif()
  add_test(NAME ${A_LABEL}.${name} COMMAND ${name} --gtest_filter=*${excluded}
           WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
  set_tests_properties(${A_LABEL}.${name} PROPERTIES ENVIRONMENT "${environment}" LABELS ${A_LABEL}
                       TIMEOUT 600)
endfunction()
