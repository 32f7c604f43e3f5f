#include "platform/app/audio_source.h"

#include <AL/al.h>

#include <map>
#include <memory>
#include <optional>

#include "platform/app/audio_device.h"
#include "platform/core/runtime.h"
#include "platform/resources/audio_clip.h"
#include "platform/resources/resource_store.h"

namespace solar {
namespace {

// Clips are assets: decoded once per store folder and path, kept for the program's life. (By
// folder, not by store object: a later store may sit at a dead one's address.)
const AudioClip* LoadClip(ResourceStore& store, const std::string& path) {
  static std::map<std::pair<std::string, std::string>, std::unique_ptr<AudioClip>> clips;
  auto [found, inserted] = clips.try_emplace({store.Root().string(), path});
  if (inserted) {
    const std::vector<uint8_t>* bytes = store.Bytes(path);
    std::optional<AudioClip> clip =
        bytes != nullptr ? AudioClip::DecodeVorbis(*bytes, path) : std::nullopt;
    if (clip) found->second = std::make_unique<AudioClip>(std::move(*clip));
  }
  return found->second.get();
}

}  // namespace

void AudioSource::Start() {
  if (playOnStart) Play();
}

const AudioClip* AudioSource::Clip() {
  if (!clipLoaded_) {
    clipLoaded_ = true;
    clip_ = LoadClip(GetRuntime().Resources(), clipPath);
    if (clip_ == nullptr) {
      GetRuntime().GetDiagnostics().Report("audio-clip-missing",
                                           "no Ogg Vorbis clip " + clipPath + " in the store");
    }
  }
  return clip_;
}

void AudioSource::Play() {
  const AudioClip* clip = Clip();
  AudioDevice* device = AudioDevice::Get();
  if (clip == nullptr || device == nullptr) return;
  const ALuint buffer = device->BufferFor(*clip);
  if (buffer == 0) return;
  if (source_ == 0) {
    ALuint source = 0;
    alGenSources(1, &source);
    source_ = source;
  }
  alSourceStop(source_);
  alSourcei(source_, AL_BUFFER, static_cast<ALint>(buffer));
  alSourcei(source_, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  // The music is not placed in the scene: it sounds the same wherever the camera is.
  alSourcei(source_, AL_SOURCE_RELATIVE, AL_TRUE);
  alSourcef(source_, AL_GAIN, volume);
  alSourcePlay(source_);
}

void AudioSource::Stop() {
  if (source_ != 0 && AudioDevice::Current() != nullptr) alSourceStop(source_);
}

bool AudioSource::IsPlaying() const {
  if (source_ == 0 || AudioDevice::Current() == nullptr) return false;
  ALint state = 0;
  alGetSourcei(source_, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING;
}

void AudioSource::OnDestroy() {
  if (source_ == 0 || AudioDevice::Current() == nullptr) return;
  ALuint source = source_;
  alSourceStop(source);
  alDeleteSources(1, &source);
  source_ = 0;
}

}  // namespace solar
