# Debian's stb_image (2022) trusts corrupt JPEG data in places that later stb releases check:
# its decoder takes bits it has not read (the count of bits in hand goes below zero and the next
# refill shifts by more than 31), it looks up a symbol outside its code table, and it lets a
# block's DC value overflow. The copy the loader compiles gets the same checks here. Every check
# must find its place, or the configure step stops.
#   SOLAR_STB_IMAGE_DIR: set to the folder that holds the checked stb_image.h.
file(READ ${SOLAR_STB_DIR}/stb_image.h stb_image)

function(solar_stb_check what find replace)
  string(FIND "${stb_image}" "${find}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "stb_image.h: the place for the check '${what}' is not where it was; "
                        "look at src/platform/resources/stb_image_checks.cmake")
  endif()
  string(REPLACE "${find}" "${replace}" patched "${stb_image}")
  set(stb_image "${patched}" PARENT_SCOPE)
endfunction()

# Reading a value or a run of bits: out of bits after a refill means corrupt data.
solar_stb_check("bits for a value"
  "   if (j->code_bits < n) stbi__grow_buffer_unsafe(j);\n"
  "   if (j->code_bits < n) stbi__grow_buffer_unsafe(j);\n   if (j->code_bits < n) return 0;\n")
solar_stb_check("a single bit"
  "   if (j->code_bits < 1) stbi__grow_buffer_unsafe(j);\n"
  "   if (j->code_bits < 1) stbi__grow_buffer_unsafe(j);\n   if (j->code_bits < 1) return 0;\n")
# The fast AC paths of the baseline and the progressive decoders.
foreach(indent "         " "            ")
  solar_stb_check("the fast AC path"
    "s = r & 15; // combined length\n${indent}j->code_buffer <<= s;"
    "s = r & 15; // combined length\n${indent}if (s > j->code_bits) return stbi__err(\"bad huffman code\", \"Corrupt JPEG\");\n${indent}j->code_buffer <<= s;")
endforeach()

# A damaged code table can give a symbol number outside the table: it is read from memory past it.
solar_stb_check("the symbol number"
  "h->delta[k];\n   STBI_ASSERT("
  "h->delta[k];\n   if (c < 0 || c >= 256) return -1;\n   STBI_ASSERT(")

# A DC value runs up by the differences of corrupt blocks until the sum or its product with the
# quantiser no longer fits (undefined in C); later stb releases refuse such data, as here: the sum
# must fit an int and the product the short it is stored in.
foreach(dc_case "baseline;   ;dequant[0]" "progressive;      ;(1 << j->succ_low)")
  list(GET dc_case 0 what)
  list(GET dc_case 1 indent)
  list(GET dc_case 2 factor)
  set(sum "(long long) j->img_comp[b].dc_pred + diff")
  set(product "(long long) dc * ${factor}")
  solar_stb_check("the ${what} DC value"
    "${indent}dc = j->img_comp[b].dc_pred + diff;\n${indent}j->img_comp[b].dc_pred = dc;\n${indent}data[0] = (short) (dc * ${factor});"
    "${indent}if (${sum} > 2147483647LL || ${sum} < -2147483647LL - 1) return stbi__err(\"bad delta\", \"Corrupt JPEG\");\n${indent}dc = j->img_comp[b].dc_pred + diff;\n${indent}j->img_comp[b].dc_pred = dc;\n${indent}if (${product} > 32767 || ${product} < -32768) return stbi__err(\"bad DC value\", \"Corrupt JPEG\");\n${indent}data[0] = (short) (dc * ${factor});")
endforeach()

set(SOLAR_STB_IMAGE_DIR ${CMAKE_BINARY_DIR}/third_party/stb)
file(WRITE ${CMAKE_BINARY_DIR}/third_party/stb_image.h.new "${stb_image}")
# Copied only when it changed, so that a new configure does not rebuild the decoder.
configure_file(${CMAKE_BINARY_DIR}/third_party/stb_image.h.new ${SOLAR_STB_IMAGE_DIR}/stb_image.h
               COPYONLY)
