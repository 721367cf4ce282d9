# Shared helpers: every library and test executable of the project is made through these,
# so warnings, include paths and test discovery are the same everywhere.

set(KALVO_WARNINGS -Wall -Wextra -Wpedantic -Werror)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  # g++ 12 reports false -Wrestrict overlaps inside std::string at -O3 (GCC bug 105329).
  list(APPEND KALVO_WARNINGS -Wno-restrict)
endif()
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  # The generated wire classes mark their operations override but not the field accessors that
  # implement an accessor interface; clang (the fuzz preset) wants all or none.
  # Call interfaces declare a toString operation beside the const one of every object, and a few
  # forward declarations say class for a struct: g++ does not warn of either.
  list(APPEND KALVO_WARNINGS -Wno-inconsistent-missing-override -Wno-overloaded-virtual -Wno-mismatched-tags)
endif()

# kalvo_library(<name> DIRS <dir>... [EXCLUDE <dir>...] [DEPS <target>...] [EXTRA_SOURCES <file>...])
# Takes every .cpp below the listed source folders, but none below an EXCLUDE folder.
function(kalvo_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;EXCLUDE;DEPS;EXTRA_SOURCES" ${ARGN})
  set(sources)
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  foreach(dir IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "^${PROJECT_SOURCE_DIR}/src/${dir}/")
  endforeach()
  if(NOT sources AND NOT ARG_EXTRA_SOURCES)
    # A folder with no code yet: an interface target keeps the layer graph whole.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src ${PROJECT_BINARY_DIR}/generated)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(${name} ${sources} ${ARG_EXTRA_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src ${PROJECT_BINARY_DIR}/generated)
  target_compile_options(${name} PRIVATE ${KALVO_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# What every test process sees: set through env(1) as the tests' launcher, so discovery and
# runs get the same environment (a list in the ENVIRONMENT property reaches discovered tests cut
# at its first entry).
set(KALVO_TEST_LAUNCHER /usr/bin/env
  SDL_VIDEODRIVER=dummy
  # The order check would refuse the socket check's preloaded library (tests/checks), which
  # replaces no allocation function.
  ASAN_OPTIONS=detect_leaks=1:verify_asan_link_order=0
  LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp
  UBSAN_OPTIONS=print_stacktrace=1
  KALVO_SHARED_DIR=${PROJECT_SOURCE_DIR}/../shared
  KALVO_SOURCE_DIR=${PROJECT_SOURCE_DIR}
  FONTCONFIG_FILE=${PROJECT_SOURCE_DIR}/tests/platform/render/fonts.conf
  # No test reaches the desktop's session bus (and so its keyring); the keyring tests start their own.
  DBUS_SESSION_BUS_ADDRESS=disabled:)

# A test's label says what its cases start: a file whose cases start the test world or any
# loopback server (or run one of the built programs that do) is end-to-end; every other file's
# cases open no socket and are unit tests (scripts/check-unit-sockets holds them to it). A file is
# end-to-end when its name says EndToEnd or when KALVO_E2E_TEST_FILES (paths below tests/, set
# by tests/CMakeLists.txt) lists it.

# kalvo_test(<name> DIRS <dir>... DEPS <target>...)
# GoogleTest executables for one library, taking every .cpp below tests/<dir>: <name> (which ends
# in _tests) holds the unit files and is labelled unit, <name> with _e2e_tests for _tests holds
# the end-to-end files and is labelled e2e; a program with no files is not made. The ctest names
# are the cases' own, whichever program holds them.
function(kalvo_test name)
  cmake_parse_arguments(ARG "" "" "DIRS;DEPS" ${ARGN})
  if(NOT name MATCHES "_tests$")
    message(FATAL_ERROR "kalvo_test(${name}): a test program's name ends in _tests")
  endif()
  set(sources)
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  set(unit_sources)
  set(e2e_sources)
  foreach(source IN LISTS sources)
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR}/tests ${source})
    get_filename_component(file_name ${source} NAME)
    if(file_name MATCHES "EndToEnd" OR relative IN_LIST KALVO_E2E_TEST_FILES)
      list(APPEND e2e_sources ${source})
    else()
      list(APPEND unit_sources ${source})
    endif()
  endforeach()
  string(REGEX REPLACE "_tests$" "_e2e_tests" e2e_name ${name})
  kalvo_test_program(${name} unit "${unit_sources}" "${ARG_DEPS}")
  kalvo_test_program(${e2e_name} e2e "${e2e_sources}" "${ARG_DEPS}")
endfunction()

# kalvo_test_programs(<out> <name>): the programs kalvo_test(<name> ...) made, for settings that
# both need.
function(kalvo_test_programs out name)
  string(REGEX REPLACE "_tests$" "_e2e_tests" e2e_name ${name})
  set(programs)
  foreach(program IN ITEMS ${name} ${e2e_name})
    if(TARGET ${program})
      list(APPEND programs ${program})
    endif()
  endforeach()
  set(${out} ${programs} PARENT_SCOPE)
endfunction()

function(kalvo_test_program name label sources deps)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_options(${name} PRIVATE ${KALVO_WARNINGS} ${KALVO_TEST_PROGRAM_FLAGS})
  target_link_libraries(${name} PRIVATE ${deps} kalvo_test_support GTest::gtest GTest::gmock GTest::gtest_main)
  set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "${KALVO_TEST_LAUNCHER}")
  # One process per case, each case a test of its own: the end-to-end cases each start their own
  # world; a unit case can be run alone by its name. The cases are listed right after the link,
  # beside the rest of the build, rather than one program after another when ctest starts.
  gtest_discover_tests(${name}
    DISCOVERY_MODE POST_BUILD
    DISCOVERY_TIMEOUT 120
    PROPERTIES LABELS ${label})
  if(label STREQUAL "unit")
    # The whole program in one process as well, which the test command runs: a unit case takes
    # milliseconds, a start under the sanitizers about 0.3 s. Its label does not match "unit".
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES LABELS whole-program)
  endif()
endfunction()

# kalvo_capitalized(<out> <name>): the name with its first letter upper-case, as register
# functions and registries spell a library's name (shopWorld: ShopWorld).
function(kalvo_capitalized out name)
  string(SUBSTRING ${name} 0 1 initial)
  string(TOUPPER ${initial} initial)
  string(SUBSTRING ${name} 1 -1 rest)
  set(${out} ${initial}${rest} PARENT_SCOPE)
endfunction()

# A FACE names existing headers below the library's folder.
function(_kalvo_check_face what root)
  foreach(header IN LISTS ARGN)
    if(NOT EXISTS ${root}/${header})
      message(FATAL_ERROR "${what}: FACE names ${header}, which is not below ${root}")
    endif()
  endforeach()
endfunction()

# kalvo_world2_area(<name> DIRS <dir>... [EXCLUDE <dir>...] [AREAS <area>...] [DEPS <target>...]
#                   [FACE <header>...])
# One library of the world feature, kalvo_world2_<name>: every .cpp below module/world2/<dir> for
# each DIRS entry but none below an EXCLUDE folder, linking kalvo_world2_<area> for each AREAS
# entry, the UI kit, DEPS and the code generated from the area's own .wire files (registry
# module/world2/<name>/<Name>ClientClasses). FACE names the headers beside the interface
# headers that other areas may include; scripts/check-layers reads these calls as plain text, so
# they hold no variables.
function(kalvo_world2_area name)
  cmake_parse_arguments(ARG "" "" "DIRS;EXCLUDE;AREAS;DEPS;FACE" ${ARGN})
  set(root ${PROJECT_SOURCE_DIR}/src/module/world2)
  set(dirs)
  set(excluded)
  foreach(dir IN LISTS ARG_DIRS)
    list(APPEND dirs module/world2/${dir})
  endforeach()
  foreach(dir IN LISTS ARG_EXCLUDE)
    list(APPEND excluded module/world2/${dir})
  endforeach()
  _kalvo_check_face("kalvo_world2_area(${name})" ${root} ${ARG_FACE})
  set(areas)
  foreach(area IN LISTS ARG_AREAS)
    list(APPEND areas kalvo_world2_${area})
  endforeach()
  kalvo_capitalized(Name ${name})
  kalvo_generate_wire(wire DIRS ${dirs} EXCLUDE ${excluded} CONTEXT domain
    REGISTRY module/world2/${name}/${Name}ClientClasses REGISTER registerWorld2${Name})
  kalvo_library(kalvo_world2_${name} DIRS ${dirs} EXCLUDE ${excluded} DEPS ${areas} kalvo_uikit ${ARG_DEPS}
    EXTRA_SOURCES ${wire})
  if(BUILD_SHARED_LIBS AND TARGET kalvo_world2_${name})
    # An area's shared library resolves every symbol from itself and the areas it names, so a
    # call into an area above it fails the link, not only the layer check.
    target_link_options(kalvo_world2_${name} PRIVATE -Wl,--no-undefined)
  endif()
  set_property(GLOBAL APPEND PROPERTY KALVO_WORLD2_AREAS ${name})
endfunction()

# kalvo_framework(<name> [FRAMEWORKS <name>...] [DEPS <target>...] [FACE <header>...])
# One library of the framework tier, kalvo_framework_<name>: every .cpp below framework/<name>, the
# code generated from its .wire files (registry framework/<name>/<Name>ClientClasses, registered by
# register<Name>), linking the UI kit, the framework libraries it builds on (FRAMEWORKS) and DEPS.
# FACE names the headers, beside the interface headers, that features and the libraries built on
# it may include; scripts/check-layers reads these calls as plain text, so they hold no variables.
function(kalvo_framework name)
  cmake_parse_arguments(ARG "" "" "FRAMEWORKS;DEPS;FACE" ${ARGN})
  set(root ${PROJECT_SOURCE_DIR}/src/framework/${name})
  _kalvo_check_face("kalvo_framework(${name})" ${root} ${ARG_FACE})
  set(below)
  foreach(framework IN LISTS ARG_FRAMEWORKS)
    list(APPEND below kalvo_framework_${framework})
  endforeach()
  kalvo_capitalized(Name ${name})
  kalvo_generate_wire(wire DIRS framework/${name} CONTEXT domain
    REGISTRY framework/${name}/${Name}ClientClasses REGISTER register${Name})
  kalvo_library(kalvo_framework_${name} DIRS framework/${name} DEPS ${below} kalvo_uikit ${ARG_DEPS}
    EXTRA_SOURCES ${wire})
  set_property(GLOBAL APPEND PROPERTY KALVO_FRAMEWORKS ${name})
endfunction()
