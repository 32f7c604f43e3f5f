/*
 * Writes canned assets below a root folder, with one subfolder per kind of asset. The Add methods
 * choose the folder, the extension and the contents, and all of them end in Write, which creates
 * the folder when needed and replaces a file of the same name.
 */
#include "support/store_fixture.h"

#include <fstream>

namespace solar::testing {
namespace {

// A 1 x 1 RGBA PNG, grey and opaque.
constexpr char kPixelPng[] =
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x01\x00\x00"
    "\x00\x01\x08\x06\x00\x00\x00\x1f\x15\xc4\x89\x00\x00\x00\x0d\x49\x44\x41\x54\x78\x9c\x63"
    "\x68\x68\x68\xf8\x0f\x00\x05\x84\x02\x80\x8c\xcd\x66\x26\x00\x00\x00\x00\x49\x45\x4e\x44"
    "\xae\x42\x60\x82";

constexpr char kTriangleObj[] =
    "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 0 1\nvn 0 0 1\nf 1/1/1 2/2/1 3/3/1\n";

}  // namespace

StoreFixture::StoreFixture(std::filesystem::path root) : root_(std::move(root)) {}

void StoreFixture::Write(const std::string& folder, const std::string& file,
                         const std::string& text) const {
  std::filesystem::create_directories(root_ / folder);
  // The stream is a temporary, so the file is closed before Write returns; binary mode keeps
  // picture bytes from being changed as line ends.
  std::ofstream(root_ / folder / file, std::ios::binary) << text;
}

void StoreFixture::AddTexture(const std::string& name) const {
  // The length is given because the data holds zero bytes, where a plain char pointer would stop;
  // minus 1 drops the literal's closing zero.
  Write("Texture", name + ".png", std::string(kPixelPng, sizeof(kPixelPng) - 1));
}

void StoreFixture::AddDamagedTexture(const std::string& name) const {
  std::string png(kPixelPng, sizeof(kPixelPng) - 1);
  // The header and the end stay whole; the compressed pixels lose their stream header.
  png[42] = '\x9d';
  Write("Texture", name + ".png", png);
}

void StoreFixture::AddMesh(const std::string& name) const {
  Write("Mesh", name + ".obj", kTriangleObj);
}

void StoreFixture::AddMaterial(const std::string& name, const std::string& shader,
                               const std::string& extraLines) const {
  Write("Material", name + ".mat", "shader " + shader + "\ncolor 1 1 1 1\n" + extraLines);
}

}  // namespace solar::testing
