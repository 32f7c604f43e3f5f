# Runs the texture baker into the resource store. It re-runs only when the baker or one of its
# inputs changes; delete the stamp to bake again (for example after the network came back).
# SOLAR_CACHE (environment) chooses the package cache, ~/.cache/solar by default.
set(SOLAR_TEXTURE_STAMP ${CMAKE_BINARY_DIR}/texture_baker.stamp)
set(_baker_rings ${CMAKE_SOURCE_DIR}/tools/texture_baker/ring_features.tsv)
add_custom_command(
  OUTPUT ${SOLAR_TEXTURE_STAMP}
  COMMAND texture_baker --data ${CMAKE_SOURCE_DIR}/assets/SolarSystemData.txt
          --rings ${_baker_rings} --out ${SOLAR_RESOURCES_DIR} --stamp ${SOLAR_TEXTURE_STAMP}
  DEPENDS texture_baker ${CMAKE_SOURCE_DIR}/assets/SolarSystemData.txt ${_baker_rings}
  COMMENT "Baking textures and the star catalogue into the resource store"
  USES_TERMINAL
  VERBATIM)
