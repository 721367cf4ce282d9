# The generator of call interfaces (tools/codegen): declarations in the source tree, C++ in
# ${PROJECT_BINARY_DIR}/generated, never committed.

set(KALVO_CODEGEN_DIR ${PROJECT_SOURCE_DIR}/tools/codegen)
set(KALVO_GENERATED_DIR ${PROJECT_BINARY_DIR}/generated)

# kalvo_generate_calls(<out-var> DIRS <dir>... [ROOT <dir>] [REGISTRY <path>] [REGISTRY_NAMESPACE <ns>])
#
# Globs *.calls below ROOT/<dir> for each DIRS entry (ROOT defaults to src/) and adds one
# command that generates all of them in one run: A/B/X.calls gives generated/A/B/X.gen.h,
# X.gen.cpp and X.fwd.h, plus the registry generated/<REGISTRY>.gen.h/.gen.cpp
# (default callproxy/AllInterfaces, functions in namespace REGISTRY_NAMESPACE, default kalvo).
# Sets <out-var> to every output; add them to the target that compiles them.
function(kalvo_generate_calls out_var)
  cmake_parse_arguments(ARG "" "ROOT;REGISTRY;REGISTRY_NAMESPACE" "DIRS" ${ARGN})
  if(NOT ARG_ROOT)
    set(ARG_ROOT ${PROJECT_SOURCE_DIR}/src)
  endif()
  if(NOT ARG_REGISTRY)
    set(ARG_REGISTRY callproxy/AllInterfaces)
  endif()
  if(NOT ARG_REGISTRY_NAMESPACE)
    set(ARG_REGISTRY_NAMESPACE kalvo)
  endif()

  set(declarations)
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${ARG_ROOT}/${dir}/*.calls)
    list(APPEND declarations ${found})
  endforeach()
  list(SORT declarations)
  if(NOT declarations)
    set(${out_var} "" PARENT_SCOPE)
    return()
  endif()

  set(outputs ${KALVO_GENERATED_DIR}/${ARG_REGISTRY}.gen.h ${KALVO_GENERATED_DIR}/${ARG_REGISTRY}.gen.cpp)
  foreach(decl IN LISTS declarations)
    file(RELATIVE_PATH rel ${ARG_ROOT} ${decl})
    string(REGEX REPLACE "\\.calls$" "" stem ${rel})
    list(APPEND outputs
      ${KALVO_GENERATED_DIR}/${stem}.gen.h
      ${KALVO_GENERATED_DIR}/${stem}.gen.cpp
      ${KALVO_GENERATED_DIR}/${stem}.fwd.h)
  endforeach()

  file(GLOB_RECURSE generator CONFIGURE_DEPENDS ${KALVO_CODEGEN_DIR}/codegen.py ${KALVO_CODEGEN_DIR}/kgen/*.py)
  file(RELATIVE_PATH shown ${PROJECT_SOURCE_DIR} ${ARG_ROOT})
  # The generator rewrites only outputs whose content changed; Ninja's restat then spares
  # every compile that a declaration change does not reach.
  add_custom_command(
    OUTPUT ${outputs}
    COMMAND ${Python3_EXECUTABLE} -B ${KALVO_CODEGEN_DIR}/codegen.py
            --root ${ARG_ROOT} --out ${KALVO_GENERATED_DIR}
            --registry ${ARG_REGISTRY} --registry-namespace ${ARG_REGISTRY_NAMESPACE}
            ${declarations}
    DEPENDS ${declarations} ${generator}
    COMMENT "Generating call interfaces from ${shown}/*.calls"
    VERBATIM)
  set(${out_var} ${outputs} PARENT_SCOPE)
endfunction()

# kalvo_generate_wire(<out-var> DIRS <dir>... [ROOT <dir>] [REGISTRY <path>])
#
# Globs *.wire below ROOT/<dir> for each DIRS entry (ROOT defaults to src/) and adds one command
# that generates all of them in one run: A/B/X.wire gives generated/A/B/X.gen.h, X.gen.cpp and
# X.fwd.h, plus the alias table class generated/<REGISTRY>.gen.h/.gen.cpp (default
# domain/DefaultClassMappings; the class is named after the registry's file name).
# Sets <out-var> to every output; add them to the target that compiles them.
function(kalvo_generate_wire out_var)
  cmake_parse_arguments(ARG "" "ROOT;REGISTRY" "DIRS" ${ARGN})
  if(NOT ARG_ROOT)
    set(ARG_ROOT ${PROJECT_SOURCE_DIR}/src)
  endif()
  if(NOT ARG_REGISTRY)
    set(ARG_REGISTRY domain/DefaultClassMappings)
  endif()

  set(declarations)
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${ARG_ROOT}/${dir}/*.wire)
    list(APPEND declarations ${found})
  endforeach()
  list(SORT declarations)
  if(NOT declarations)
    set(${out_var} "" PARENT_SCOPE)
    return()
  endif()

  set(outputs ${KALVO_GENERATED_DIR}/${ARG_REGISTRY}.gen.h ${KALVO_GENERATED_DIR}/${ARG_REGISTRY}.gen.cpp)
  foreach(decl IN LISTS declarations)
    file(RELATIVE_PATH rel ${ARG_ROOT} ${decl})
    string(REGEX REPLACE "\\.wire$" "" stem ${rel})
    list(APPEND outputs
      ${KALVO_GENERATED_DIR}/${stem}.gen.h
      ${KALVO_GENERATED_DIR}/${stem}.gen.cpp
      ${KALVO_GENERATED_DIR}/${stem}.fwd.h)
  endforeach()

  file(GLOB_RECURSE generator CONFIGURE_DEPENDS ${KALVO_CODEGEN_DIR}/codegen.py ${KALVO_CODEGEN_DIR}/kgen/*.py)
  file(RELATIVE_PATH shown ${PROJECT_SOURCE_DIR} ${ARG_ROOT})
  add_custom_command(
    OUTPUT ${outputs}
    COMMAND ${Python3_EXECUTABLE} -B ${KALVO_CODEGEN_DIR}/codegen.py
            --root ${ARG_ROOT} --out ${KALVO_GENERATED_DIR} --registry ${ARG_REGISTRY}
            ${declarations}
    DEPENDS ${declarations} ${generator}
    COMMENT "Generating wire classes from ${shown}/*.wire"
    VERBATIM)
  set(${out_var} ${outputs} PARENT_SCOPE)
endfunction()
