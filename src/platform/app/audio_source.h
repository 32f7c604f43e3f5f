#pragma once

#include <string>

#include "platform/core/behaviour.h"

namespace solar {

struct AudioClip;

// Plays a clip of the resource store from its object, looping it without a seam when asked.
// Silent, and otherwise just the same, where there is no sound (see AudioDevice).
class AudioSource : public Behaviour {
 public:
  // An Ogg Vorbis file of the store, such as "Audio/Music".
  std::string clipPath;
  bool loop = true;
  // 0 silent … 1 as recorded.
  float volume = 1.0f;
  bool playOnStart = true;

  void Start() override;
  void Play();
  void Stop();
  // Sounding now (false when there is no device).
  bool IsPlaying() const;
  // The decoded clip, or null when it is missing or not Vorbis.
  const AudioClip* Clip();

 protected:
  void OnDestroy() override;

 private:
  unsigned source_ = 0;
  const AudioClip* clip_ = nullptr;
  bool clipLoaded_ = false;
};

}  // namespace solar
