# The generator of call interfaces (tools/codegen): declarations in the source tree, C++ in
# ${PROJECT_BINARY_DIR}/generated, never committed.

set(KALVO_CODEGEN_DIR ${PROJECT_SOURCE_DIR}/tools/codegen)
set(KALVO_GENERATED_DIR ${PROJECT_BINARY_DIR}/generated)
# The generator's own files: every generating or checking command reruns when one changes.
file(GLOB_RECURSE KALVO_CODEGEN_SCRIPTS CONFIGURE_DEPENDS ${KALVO_CODEGEN_DIR}/codegen.py ${KALVO_CODEGEN_DIR}/kgen/*.py)

# What both declaration kinds share: globs *.<EXT> below ROOT/<dir> for each DIRS entry, names
# every output at configure time (A/B/X.<EXT> gives generated/A/B/X.gen.h, X.gen.cpp and X.fwd.h,
# a .wire file also X.api.h, a .calls file also X.rec.h and X.rec.cpp, plus generated/<REGISTRY>.gen.h/.gen.cpp) and adds one command that generates all of them in
# one run. The generator rewrites only outputs whose content changed; Ninja's restat then spares
# every compile that a declaration change does not reach.
function(_kalvo_generate out_var)
  cmake_parse_arguments(ARG "" "EXT;WHAT;ROOT;REGISTRY" "DIRS;EXCLUDE;EXTRA;OUTPUTS;DEPENDS" ${ARGN})
  set(declarations)
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${ARG_ROOT}/${dir}/*.${ARG_EXT})
    list(APPEND declarations ${found})
  endforeach()
  foreach(dir IN LISTS ARG_EXCLUDE)
    list(FILTER declarations EXCLUDE REGEX "^${ARG_ROOT}/${dir}/")
  endforeach()
  list(SORT declarations)
  if(NOT declarations)
    set(${out_var} "" PARENT_SCOPE)
    return()
  endif()

  set(outputs ${KALVO_GENERATED_DIR}/${ARG_REGISTRY}.gen.h ${KALVO_GENERATED_DIR}/${ARG_REGISTRY}.gen.cpp ${ARG_OUTPUTS})
  foreach(decl IN LISTS declarations)
    file(RELATIVE_PATH rel ${ARG_ROOT} ${decl})
    string(REGEX REPLACE "\\.${ARG_EXT}$" "" stem ${rel})
    list(APPEND outputs
      ${KALVO_GENERATED_DIR}/${stem}.gen.h
      ${KALVO_GENERATED_DIR}/${stem}.gen.cpp
      ${KALVO_GENERATED_DIR}/${stem}.fwd.h)
    if(ARG_EXT STREQUAL "wire")
      list(APPEND outputs ${KALVO_GENERATED_DIR}/${stem}.api.h)
    else()
      list(APPEND outputs ${KALVO_GENERATED_DIR}/${stem}.rec.h ${KALVO_GENERATED_DIR}/${stem}.rec.cpp)
    endif()
  endforeach()

  file(RELATIVE_PATH shown ${PROJECT_SOURCE_DIR} ${ARG_ROOT})
  add_custom_command(
    OUTPUT ${outputs}
    COMMAND ${Python3_EXECUTABLE} -B ${KALVO_CODEGEN_DIR}/codegen.py
            --root ${ARG_ROOT} --out ${KALVO_GENERATED_DIR} --registry ${ARG_REGISTRY} ${ARG_EXTRA}
            ${declarations}
    DEPENDS ${declarations} ${KALVO_CODEGEN_SCRIPTS} ${ARG_DEPENDS}
    COMMENT "Generating ${ARG_WHAT} from ${shown}/*.${ARG_EXT}"
    VERBATIM)
  set(${out_var} ${outputs} PARENT_SCOPE)
endfunction()

# The *.wire files below <root>/<dir> for each dir, and the generator arguments that read them.
function(_kalvo_context files_var args_var root)
  set(files)
  set(args)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${root}/${dir}/*.wire)
    list(SORT found)
    list(APPEND files ${found})
  endforeach()
  foreach(file IN LISTS files)
    list(APPEND args --context ${file})
  endforeach()
  set(${files_var} ${files} PARENT_SCOPE)
  set(${args_var} ${args} PARENT_SCOPE)
endfunction()

# The *.texts files below <root>, all of them in one run since a bundle may span folders: A/B/X.texts
# gives generated/A/B/X.texts.h (the accessors of its keys), and the run generated/<registry>.gen.h
# (every bundle's name and the one lookup of the runtime's locale bundles) and <registry>.gen.cpp
# (the declared English texts, for keys known only at run time). Sets <files_var> to the
# declarations and <out_var> to the outputs.
function(_kalvo_generate_texts out_var files_var root registry)
  file(GLOB_RECURSE declarations CONFIGURE_DEPENDS ${root}/*.texts)
  list(SORT declarations)
  set(${files_var} ${declarations} PARENT_SCOPE)
  if(NOT declarations)
    set(${out_var} "" PARENT_SCOPE)
    return()
  endif()
  set(outputs ${KALVO_GENERATED_DIR}/${registry}.gen.h ${KALVO_GENERATED_DIR}/${registry}.gen.cpp)
  foreach(decl IN LISTS declarations)
    file(RELATIVE_PATH rel ${root} ${decl})
    string(REGEX REPLACE "\\.texts$" "" stem ${rel})
    list(APPEND outputs ${KALVO_GENERATED_DIR}/${stem}.texts.h)
  endforeach()
  file(RELATIVE_PATH shown ${PROJECT_SOURCE_DIR} ${root})
  add_custom_command(
    OUTPUT ${outputs}
    COMMAND ${Python3_EXECUTABLE} -B ${KALVO_CODEGEN_DIR}/codegen.py
            --root ${root} --out ${KALVO_GENERATED_DIR} --registry ${registry} ${declarations}
    DEPENDS ${declarations} ${KALVO_CODEGEN_SCRIPTS}
    COMMENT "Generating text accessors from ${shown}/*.texts"
    VERBATIM)
  set(${out_var} ${outputs} PARENT_SCOPE)
endfunction()

# The constants are the only spelling of a context name: a stamp that is made only while no C++
# file below <root> (but not below <root>/<exempt dir>) writes a literal "com.kalvo::Name", the
# full name of a context that a .calls file below <root>/<dir> declares, or any literal given to a
# context lookup. Put the stamp among a target's sources so that the target builds after the check.
# With CHECK, the C++ files below that folder are checked instead of those below <root>; with
# DECLARED_ONLY, only the literals that a declared constant spells are refused.
function(_kalvo_check_context_literals stamp_var root contexts)
  cmake_parse_arguments(ARG "DECLARED_ONLY" "CHECK" "DIRS;EXEMPT;TEXTS" ${ARGN})
  set(checked ${root})
  if(ARG_CHECK)
    set(checked ${ARG_CHECK})
  endif()
  set(mode)
  if(ARG_DECLARED_ONLY)
    set(mode --declared-only)
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${checked}/*.h ${checked}/*.hpp ${checked}/*.cpp ${checked}/*.cc
    ${checked}/*.inc)
  set(declarations)
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${root}/${dir}/*.calls)
    list(APPEND declarations ${found})
  endforeach()
  list(SORT declarations)
  list(APPEND declarations ${ARG_TEXTS})
  set(exempt_args)
  foreach(dir IN LISTS ARG_EXEMPT)
    list(APPEND exempt_args --exempt ${dir})
  endforeach()
  set(stamp ${KALVO_GENERATED_DIR}/${contexts}.checked)
  file(RELATIVE_PATH shown ${PROJECT_SOURCE_DIR} ${checked})
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${Python3_EXECUTABLE} -B ${KALVO_CODEGEN_DIR}/codegen.py --root ${root} --out ${KALVO_GENERATED_DIR}
            --check-literals ${checked} ${mode} ${exempt_args} --stamp ${stamp} ${declarations}
    DEPENDS ${sources} ${declarations} ${KALVO_CODEGEN_SCRIPTS}
    COMMENT "Checking ${shown} for literal context names, bundle keys and switch names"
    VERBATIM)
  set(${stamp_var} ${stamp} PARENT_SCOPE)
endfunction()

# kalvo_generate_calls(<out-var> DIRS <dir>... [ROOT <dir>] [REGISTRY <path>] [REGISTRY_NAMESPACE <ns>]
#                      [CONTEXT <dir>...] [CONTEXTS <path> [EXEMPT <dir>...]] [FEATURES <path>] [TEXTS <path>])
#
# The call interfaces of *.calls below ROOT/<dir> (ROOT defaults to src/), with the registry
# generated/<REGISTRY> (default callproxy/AllInterfaces, functions in namespace REGISTRY_NAMESPACE,
# default kalvo). The *.wire files below ROOT/<CONTEXT dir> say where the wire classes that externs
# name are declared. With CONTEXTS, the context lines become the constants of
# generated/<CONTEXTS>.gen.h, and every C++ file below ROOT (but not below ROOT/<EXEMPT dir>) is
# checked for literal context names (those of the context lines among them) before the target builds.
# With FEATURES, the feature lines become the constants of generated/<FEATURES>.gen.h. With TEXTS, every
# *.texts file below ROOT generates its accessors (see _kalvo_generate_texts; <TEXTS> names the
# registry), and the check also refuses the literal bundle names, keys and switch names that the
# declarations name. Sets <out-var> to every output; add them to the target that compiles them.
function(kalvo_generate_calls out_var)
  cmake_parse_arguments(ARG "" "ROOT;REGISTRY;REGISTRY_NAMESPACE;CONTEXTS;FEATURES;TEXTS" "DIRS;CONTEXT;EXEMPT" ${ARGN})
  if(NOT ARG_ROOT)
    set(ARG_ROOT ${PROJECT_SOURCE_DIR}/src)
  endif()
  if(NOT ARG_REGISTRY)
    set(ARG_REGISTRY callproxy/AllInterfaces)
  endif()
  if(NOT ARG_REGISTRY_NAMESPACE)
    set(ARG_REGISTRY_NAMESPACE kalvo)
  endif()
  _kalvo_context(context context_args ${ARG_ROOT} ${ARG_CONTEXT})
  set(contexts_args)
  set(contexts_outputs)
  if(ARG_CONTEXTS)
    set(contexts_args --contexts ${ARG_CONTEXTS})
    set(contexts_outputs ${KALVO_GENERATED_DIR}/${ARG_CONTEXTS}.gen.h)
  endif()
  if(ARG_FEATURES)
    list(APPEND contexts_args --features ${ARG_FEATURES})
    list(APPEND contexts_outputs ${KALVO_GENERATED_DIR}/${ARG_FEATURES}.gen.h)
  endif()
  _kalvo_generate(outputs EXT calls WHAT "call interfaces" ROOT ${ARG_ROOT} REGISTRY ${ARG_REGISTRY}
    DIRS ${ARG_DIRS} EXTRA --registry-namespace ${ARG_REGISTRY_NAMESPACE} ${context_args} ${contexts_args}
    OUTPUTS ${contexts_outputs} DEPENDS ${context})
  set(texts)
  if(ARG_TEXTS)
    _kalvo_generate_texts(texts_outputs texts ${ARG_ROOT} ${ARG_TEXTS})
    list(APPEND outputs ${texts_outputs})
  endif()
  if(ARG_CONTEXTS)
    _kalvo_check_context_literals(stamp ${ARG_ROOT} ${ARG_CONTEXTS} DIRS ${ARG_DIRS} EXEMPT ${ARG_EXEMPT} TEXTS ${texts})
    list(APPEND outputs ${stamp})
    # What kalvo_check_declared_literals checks another folder against.
    set_property(GLOBAL PROPERTY KALVO_LITERALS_ROOT ${ARG_ROOT})
    set_property(GLOBAL PROPERTY KALVO_LITERALS_CONTEXTS ${ARG_CONTEXTS})
    set_property(GLOBAL PROPERTY KALVO_LITERALS_DIRS ${ARG_DIRS})
    set_property(GLOBAL PROPERTY KALVO_LITERALS_TEXTS ${texts})
  endif()
  set(${out_var} ${outputs} PARENT_SCOPE)
endfunction()

# kalvo_generate_wire(<out-var> DIRS <dir>... [EXCLUDE <dir>...] [ROOT <dir>] [REGISTRY <path>]
#                     [SERVICES <path>] [CONTEXT <dir>...] [REGISTER <function>])
#
# The wire classes of *.wire below ROOT/<dir> (ROOT defaults to src/) but not below ROOT/<EXCLUDE dir>, with the alias table class
# generated/<REGISTRY> (default domain/DefaultClassMappings; the class is named after the
# registry's file name) and, with SERVICES, the service name table generated/<SERVICES>.gen.h (the
# struct is named after its file). The *.wire files below ROOT/<CONTEXT dir> are read, not
# generated: a library's client classes extend the wire classes of another run. With REGISTER, the
# registry also declares <function>(Runtime&), which registers the type bridges, members and start-up
# hooks of the files' `bridges`, `members` and `startup` lines (kalvo_write_module_list calls it).
# Sets <out-var> to every output; add them to the target that compiles them.
function(kalvo_generate_wire out_var)
  cmake_parse_arguments(ARG "" "ROOT;REGISTRY;SERVICES;REGISTER" "DIRS;EXCLUDE;CONTEXT" ${ARGN})
  if(NOT ARG_ROOT)
    set(ARG_ROOT ${PROJECT_SOURCE_DIR}/src)
  endif()
  if(NOT ARG_REGISTRY)
    set(ARG_REGISTRY domain/DefaultClassMappings)
  endif()
  _kalvo_context(context context_args ${ARG_ROOT} ${ARG_CONTEXT})
  set(services_args)
  set(services_outputs)
  if(ARG_SERVICES)
    set(services_args --services ${ARG_SERVICES})
    set(services_outputs ${KALVO_GENERATED_DIR}/${ARG_SERVICES}.gen.h)
  endif()
  if(ARG_REGISTER)
    list(APPEND services_args --register ${ARG_REGISTER})
  endif()
  set(extra EXTRA ${context_args} ${services_args} OUTPUTS ${services_outputs} DEPENDS ${context})
  _kalvo_generate(outputs EXT wire WHAT "wire classes" ROOT ${ARG_ROOT} REGISTRY ${ARG_REGISTRY} DIRS ${ARG_DIRS}
    EXCLUDE ${ARG_EXCLUDE} ${extra})
  if(ARG_REGISTER AND outputs)
    # Start-up calls every library's register function, in the order CMake declares them (a library
    # without .wire files has none).
    set_property(GLOBAL APPEND PROPERTY KALVO_REGISTER_FUNCTIONS ${ARG_REGISTER})
  endif()
  set(${out_var} ${outputs} PARENT_SCOPE)
endfunction()

# kalvo_write_module_list(<out-var>)
# Writes generated/app/AllModules.gen.cpp: registerAllModules(Runtime&) (app/AllModules.h) calls the
# register function of every library generated with REGISTER so far, in declaration order, so no
# start-up code lists the libraries by hand. The file is rewritten only when the list changes.
function(kalvo_write_module_list out_var)
  get_property(functions GLOBAL PROPERTY KALVO_REGISTER_FUNCTIONS)
  set(declarations "")
  set(calls "")
  foreach(function IN LISTS functions)
    string(APPEND declarations "void ${function}(Runtime& runtime);\n")
    string(APPEND calls "    ${function}(runtime);\n")
  endforeach()
  set(out ${KALVO_GENERATED_DIR}/app/AllModules.gen.cpp)
  file(GENERATE OUTPUT ${out} CONTENT
"// Generated by cmake/Codegen.cmake from the libraries' REGISTER functions; do not edit.\n\
#include \"app/AllModules.h\"\n\n\
namespace kalvo {\n\n\
${declarations}\n\
void registerAllModules(Runtime& runtime) {\n\
${calls}}\n\n\
}  // namespace kalvo\n")
  set(${out_var} ${out} PARENT_SCOPE)
endfunction()

# kalvo_check_declared_literals(<stamp-var> <dir>)
#
# The C++ files below <dir> (the tests) spell every context and switch that the run of
# kalvo_generate_calls(... CONTEXTS ...) declares through its constant: a stamp made only while none
# writes such a literal. Names that no declaration has (the registries' own tests make up contexts)
# are left alone, and so are bundles and keys (a test reads what a served bundle holds). Put the
# stamp among a target's sources.
function(kalvo_check_declared_literals stamp_var dir)
  get_property(root GLOBAL PROPERTY KALVO_LITERALS_ROOT)
  get_property(contexts GLOBAL PROPERTY KALVO_LITERALS_CONTEXTS)
  get_property(dirs GLOBAL PROPERTY KALVO_LITERALS_DIRS)
  get_property(texts GLOBAL PROPERTY KALVO_LITERALS_TEXTS)
  if(NOT contexts)
    message(FATAL_ERROR "kalvo_check_declared_literals: no kalvo_generate_calls run with CONTEXTS came first")
  endif()
  file(RELATIVE_PATH name ${PROJECT_SOURCE_DIR} ${dir})
  string(MAKE_C_IDENTIFIER ${name} name)
  _kalvo_check_context_literals(stamp ${root} ${contexts}.${name} DIRS ${dirs} TEXTS ${texts} CHECK ${dir} DECLARED_ONLY)
  set(${stamp_var} ${stamp} PARENT_SCOPE)
endfunction()
