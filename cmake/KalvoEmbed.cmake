# kalvo_embed_text(<target> <file> <symbol>)
# Builds a text file into a library: a generated source defines
#   namespace kalvo::embedded { extern const char <symbol>[]; extern const unsigned long <symbol>Size; }
# remade whenever the file changes. Run as a script (cmake -P) it writes that source.
# kalvo_embed_binary(<target> <file> <symbol>) does the same for bytes (a file the build may
# itself make): extern const unsigned char <symbol>[]; extern const unsigned long <symbol>Size;
if(CMAKE_SCRIPT_MODE_FILE)
  file(READ "${EMBED_INPUT}" hex HEX)
  string(LENGTH "${hex}" hex_length)
  math(EXPR size "${hex_length} / 2")
  if(EMBED_BINARY)
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    file(WRITE "${EMBED_OUTPUT}.tmp"
      "// Made from ${EMBED_INPUT} at build time.\n"
      "namespace kalvo::embedded {\n"
      "extern const unsigned char ${EMBED_SYMBOL}[];\n"
      "extern const unsigned long ${EMBED_SYMBOL}Size;\n"
      "// One byte past the data, so that an empty file still makes an array.\n"
      "const unsigned char ${EMBED_SYMBOL}[] = {${bytes}0};\n"
      "const unsigned long ${EMBED_SYMBOL}Size = ${size};\n"
      "}  // namespace kalvo::embedded\n")
    file(RENAME "${EMBED_OUTPUT}.tmp" "${EMBED_OUTPUT}")
    return()
  endif()
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
  file(WRITE "${EMBED_OUTPUT}.tmp"
    "// Made from ${EMBED_INPUT} at build time.\n"
    "namespace kalvo::embedded {\n"
    "extern const char ${EMBED_SYMBOL}[];\n"
    "extern const unsigned long ${EMBED_SYMBOL}Size;\n"
    "const char ${EMBED_SYMBOL}[] = {${bytes}'\\0'};\n"
    "const unsigned long ${EMBED_SYMBOL}Size = ${size};\n"
    "}  // namespace kalvo::embedded\n")
  file(RENAME "${EMBED_OUTPUT}.tmp" "${EMBED_OUTPUT}")
  return()
endif()

set(KALVO_EMBED_SCRIPT ${CMAKE_CURRENT_LIST_FILE})
function(kalvo_embed_text target file symbol)
  set(out ${PROJECT_BINARY_DIR}/generated/embedded/${symbol}.cpp)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DEMBED_INPUT=${file} -DEMBED_OUTPUT=${out} -DEMBED_SYMBOL=${symbol}
      -P ${KALVO_EMBED_SCRIPT}
    DEPENDS ${file} ${KALVO_EMBED_SCRIPT}
    COMMENT "Embedding ${file}")
  target_sources(${target} PRIVATE ${out})
endfunction()

function(kalvo_embed_binary target file symbol)
  set(out ${PROJECT_BINARY_DIR}/generated/embedded/${symbol}.cpp)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DEMBED_INPUT=${file} -DEMBED_OUTPUT=${out} -DEMBED_SYMBOL=${symbol} -DEMBED_BINARY=1
      -P ${KALVO_EMBED_SCRIPT}
    DEPENDS ${file} ${KALVO_EMBED_SCRIPT}
    COMMENT "Embedding ${file}")
  target_sources(${target} PRIVATE ${out})
endfunction()
