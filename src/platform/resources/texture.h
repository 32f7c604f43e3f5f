#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "platform/resources/image.h"

namespace solar {

// A picture that materials and raw images draw. Loaded textures are assets: they live for the
// whole program and are shared by pointer. The renderer uploads each one once.
//
// A texture from the store knows its size at once but decodes its pixels only when they are
// first asked for, so a catalogue of many large maps costs memory only for those drawn; once
// the GPU holds a copy, the renderer lets the CPU pixels go.
class Texture {
 public:
  // Decodes the pixels; nullopt when they cannot be decoded.
  using Decoder = std::function<std::optional<Image>()>;

  Texture() = default;
  Texture(std::string name, Image image)
      : name_(std::move(name)),
        width_(image.width),
        height_(image.height),
        image_(std::move(image)),
        decoded_(true),
        decodes_(!image_.Empty()) {}
  Texture(std::string name, int width, int height, Decoder decoder)
      : name_(std::move(name)), width_(width), height_(height), decoder_(std::move(decoder)) {}
  virtual ~Texture() = default;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  virtual int Width() const { return width_; }
  virtual int Height() const { return height_; }
  // The CPU pixels, decoded on first use; empty for a render texture, whose pixels live on the
  // GPU, and for a file whose pixels turned out not to decode.
  const Image& Pixels() const;
  // Whether the pixels decode (tried at once when they have not been yet); a render texture
  // always counts as drawable.
  bool Decodes() const;
  // Frees the CPU pixels of a texture that can decode them again.
  void ReleasePixels() const;
  // The function that decodes the pixels from the file, for decoding them elsewhere (on a
  // worker thread) without touching this texture; empty for pictures held in memory and for
  // files that turned out not to decode.
  Decoder DecoderCopy() const { return decoder_; }

  // The next smaller member of the texture's family ("Name-Hi" -> "-Mi" -> "-Lo"), linked by
  // the resource store; null for the smallest and for textures of no family. A renderer may
  // upload it in place of this one where the screen cannot show more.
  const Texture* Coarser() const { return coarser_; }
  // The smallest member of the family (this texture when it has no smaller one).
  const Texture& Smallest() const {
    const Texture* smallest = this;
    // Links lead only to smaller members; the bound guards against a loop all the same.
    for (int step = 0; step < 8 && smallest->coarser_ != nullptr; ++step) {
      smallest = smallest->coarser_;
    }
    return *smallest;
  }
  void SetCoarser(const Texture* coarser) { coarser_ = coarser; }

  // A picture whose file is fetched on first use (in the browser): until settled() says it is
  // there, Pixels() is empty and the renderer draws the smallest member of its family instead.
  void AwaitFile(std::function<bool()> settled) { settled_ = std::move(settled); }
  // False while the file is on its way; asks for it the first time.
  bool Arrived() const;
  // True until the file has been seen to arrive; does not ask for it.
  bool AwaitsFile() const { return settled_ != nullptr; }

  // A render texture is drawn into by a camera rather than loaded.
  virtual bool IsRenderTarget() const { return false; }

 private:
  std::string name_;
  int width_ = 0;
  int height_ = 0;
  mutable Decoder decoder_;
  mutable Image image_;
  mutable bool decoded_ = false;
  // Known once the first decode was tried; kept when the pixels are let go.
  mutable std::optional<bool> decodes_;
  const Texture* coarser_ = nullptr;
  mutable std::function<bool()> settled_;
};

}  // namespace solar
