/*
 * The constructor makes all three folders at once because the Add methods only open files inside
 * them, and an ofstream does not create missing folders. The destructor then deletes the whole
 * tree.
 */
#include "scratch_store.h"

#include <unistd.h>

#include <fstream>
#include <system_error>

namespace solar {
namespace {

constexpr char kPixelPng[] =
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x01\x00"
    "\x00\x00\x01\x08\x06\x00\x00\x00\x1f\x15\xc4\x89\x00\x00\x00\x0d\x49\x44\x41\x54\x78"
    "\x9c\x63\x68\x68\x68\xf8\x0f\x00\x05\x84\x02\x80\x8c\xcd\x66\x26\x00\x00\x00\x00\x49"
    "\x45\x4e\x44\xae\x42\x60\x82";

}  // namespace

ScratchStore::ScratchStore(const std::string& purpose)
    : root_(std::filesystem::temp_directory_path() /
            ("solar-" + purpose + "-" + std::to_string(::getpid()))) {
  for (const char* folder : {"Texture", "Mesh", "Material"}) {
    std::filesystem::create_directories(root_ / folder);
  }
}

ScratchStore::~ScratchStore() {
  // With an error_code, remove_all reports a file system failure there instead of throwing, which
  // in a destructor would end the program.
  std::error_code ignored;
  std::filesystem::remove_all(root_, ignored);
}

void ScratchStore::AddMesh(const std::string& name) const {
  std::ofstream(root_ / "Mesh" / (name + ".obj"))
      << "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 0 0 1\nf 1 3 2\nf 1 2 4\nf 1 4 3\nf 2 3 4\n";
}

void ScratchStore::AddTexture(const std::string& name) const {
  // The picture contains zero bytes, so its length is passed explicitly; sizeof also counts the
  // literal's closing zero, hence the minus one.
  std::ofstream(root_ / "Texture" / (name + ".png"), std::ios::binary)
      << std::string(kPixelPng, sizeof(kPixelPng) - 1);
}

void ScratchStore::AddMaterial(const std::string& name) const {
  std::ofstream(root_ / "Material" / (name + ".mat")) << "shader lit\ncolor 0.6 0.6 0.6 1\n";
}

}  // namespace solar
