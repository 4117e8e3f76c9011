# tess_folder_library(<target> [QT] LIBS <deps...>)
# One static library from the .cpp files of the current folder (main.cpp excluded).
# A folder without sources yet becomes an interface library, so dependents still link.
function(tess_folder_library name)
  cmake_parse_arguments(A "QT" "" "LIBS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER srcs EXCLUDE REGEX "/main\\.cpp$")
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${A_LIBS})
    if(A_QT)
      set_target_properties(${name} PROPERTIES AUTOMOC ON)
    endif()
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${A_LIBS})
  endif()
endfunction()

# tess_folder_tests(<name> [QT] LIBS <deps...>)
# One test executable from the .cpp files of the current test folder; every GoogleTest case
# becomes its own CTest entry and runs in its own process, so library state never leaks
# between cases. QT selects the shared main that creates an offscreen QApplication.
function(tess_folder_tests name)
  cmake_parse_arguments(A "QT" "" "LIBS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  if(A_QT)
    target_link_libraries(${name} PRIVATE tess_test_main_qt)
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
  else()
    target_link_libraries(${name} PRIVATE tess_test_main_plain)
  endif()
  target_link_libraries(${name} PRIVATE ${A_LIBS} GTest::gtest GTest::gmock)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;${TESS_SANITIZER_ENV}"
               TIMEOUT 120)
endfunction()
