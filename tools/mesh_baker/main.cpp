// Bakes the generated meshes into a resource store folder: mesh_baker OUTPUT_FOLDER.
#include <iostream>
#include <string>

#include "mesh_baker/mesh_baker.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: solar_mesh_baker OUTPUT_FOLDER\n";
    return 2;
  }
  std::string error;
  if (!solar::MeshBaker::WriteAll(argv[1], &error)) {
    std::cerr << "solar_mesh_baker: " << error << '\n';
    return 1;
  }
  return 0;
}
